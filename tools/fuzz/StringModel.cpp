/*
 * Works out, on a plain std::string, what each string operation should leave, so a result can be
 * checked against it. Each function returns a new string or value and leaves its input as it was.
 * A TextArg tells whether the argument was null, the text it held at the call, and whether it was
 * the string's own buffer.
 */
#include "tools/fuzz/StringModel.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fuzz {
namespace model {

namespace {

// With no set given, the C locale's whitespace is trimmed; with a set, exactly its characters are,
// so an empty set trims nothing.
bool IsTrim(char c, const TextArg& set) {
    if (!set.pointer) return std::isspace(static_cast<unsigned char>(c)) != 0;
    return set.text.find(c) != std::string::npos;
}

// Append and Insert leave the string unchanged for a null, empty or own-buffer argument.
bool Ignored(const TextArg& arg) { return !arg.pointer || arg.text.empty() || arg.isOwnBuffer; }

}  // namespace

std::string Append(const std::string& s, const TextArg& arg) { return Ignored(arg) ? s : s + arg.text; }

std::string Insert(const std::string& s, const TextArg& arg, unsigned int position) {
    // A position at or past the end changes nothing: inserting "x" into "ab" at 2 returns "ab",
    // not "abx".
    if (Ignored(arg) || position >= s.size()) return s;
    return s.substr(0, position) + arg.text + s.substr(position);
}

std::string TrimLeft(const std::string& s, const TextArg& set) {
    size_t skip = 0;
    while (skip < s.size() && IsTrim(s[skip], set)) ++skip;
    return s.substr(skip);
}

std::string TrimRight(const std::string& s, const TextArg& set) {
    size_t keep = s.size();
    while (keep > 0 && IsTrim(s[keep - 1], set)) --keep;
    return s.substr(0, keep);
}

std::string Upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Compare(const std::string& s, const TextArg& arg, unsigned int count) {
    // The own buffer always compares equal, and so does a null argument against an empty string.
    if (arg.isOwnBuffer || (!arg.pointer && s.empty())) return true;
    if (s.empty() || !arg.pointer || arg.text.empty()) return false;
    // A count of 0 means the string's length: "abc" against "abcd" compares 3 characters and is
    // equal.
    if (count == 0) count = static_cast<unsigned int>(s.size());
    return std::strncmp(s.c_str(), arg.text.c_str(), count) == 0;
}

long Convert(const std::string& s, int base) {
    // An empty text, or a base other than 0 or 2 to 36, gives 0 before strtol is called.
    if (s.empty() || base < 0 || base == 1 || base > 36) return 0;
    return std::strtol(s.c_str(), nullptr, base);
}

}  // namespace model
}  // namespace fuzz
