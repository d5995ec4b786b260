#pragma once
// What each CSTR operation must leave, worked out on a std::string: the fuzzer's yardstick
// for the exported string class. Texts taken from a string's own buffer count as copied
// first, but for the one case the class defines otherwise: Append and Insert ignore the very
// pointer the string holds as its buffer.
#include <string>

namespace fuzz {

// An argument text: null, or the characters it held when the call was made, and whether it
// was the very buffer pointer of the string called.
struct TextArg {
    const char* pointer = nullptr;
    std::string text;
    bool isOwnBuffer = false;
};

namespace model {

std::string Append(const std::string& s, const TextArg& arg);
std::string Insert(const std::string& s, const TextArg& arg, unsigned int position);
std::string TrimLeft(const std::string& s, const TextArg& set);
std::string TrimRight(const std::string& s, const TextArg& set);
std::string Upper(const std::string& s);
std::string Lower(const std::string& s);
bool Compare(const std::string& s, const TextArg& arg, unsigned int count);
long Convert(const std::string& s, int base);

}  // namespace model
}  // namespace fuzz
