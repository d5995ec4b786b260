// Fuzz target: CSTR's operations, and the format check of INIFILE's formatted write together
// with the formatting it guards. An input is a script, one operation a line: a name, then
// after one blank its argument, the rest of the line. Numbers are decimal, kept to 32 bits:
//
//   append hello world
//   insert 2 xyz
//   trimright lo
//   format 42 Level %05lu
//
// Two strings take the operations, the current one and the other ("swap" exchanges them).
// Every change is made to a plain std::string beside each as well; after each operation a
// string must hold that text, and a buffer exactly when the text is not empty. A text taken
// from a string's own buffer ("...self N": its text from character N on) gives the result a
// copy of that text would. A format the check takes must format the one value passed and
// nothing else: given other arguments after it, it gives the same text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "support/CSTR.h"
#include "support/IntegerFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Longer texts are not made: doubling a string a few thousand times would only measure memory.
constexpr size_t kLongestText = 4096;

struct Tested {
    CSTR text;
    std::string model;
};

struct Script {
    Tested first;
    Tested second;
    Tested* current = &first;
    Tested* other = &second;
};

// A decimal number at the start of `arg`, kept to its low 32 bits; `rest` is what follows the
// blank after it.
uint32_t Number(const std::string& arg, std::string* rest = nullptr) {
    size_t at = 0;
    const bool negative = at < arg.size() && arg[at] == '-';
    if (negative) ++at;
    uint32_t value = 0;
    for (; at < arg.size() && arg[at] >= '0' && arg[at] <= '9'; ++at)
        value = value * 10u + static_cast<uint32_t>(arg[at] - '0');
    if (rest) *rest = at < arg.size() ? arg.substr(at + 1) : std::string();
    return negative ? 0u - value : value;
}

std::string TextFrom(const CSTR& s, unsigned int index) {
    const char* at = s.String(index);
    return at ? at : "";
}

bool IsTrim(char c, const char* set) {
    if (!set) return std::isspace(static_cast<unsigned char>(c)) != 0;
    return c != '\0' && std::strchr(set, c) != nullptr;
}

void ModelTrim(std::string& text, const char* set, bool left, bool right) {
    if (left) {
        size_t skip = 0;
        while (skip < text.size() && IsTrim(text[skip], set)) ++skip;
        text.erase(0, skip);
    }
    if (right) {
        while (!text.empty() && IsTrim(text.back(), set)) text.pop_back();
    }
}

void Trim(Tested& t, const char* set, bool left, bool right) {
    // The model's set is a copy: the string's own buffer may change under the real one.
    const std::string setCopy = set ? set : "";
    ModelTrim(t.model, set ? setCopy.c_str() : nullptr, left, right);
    if (left && right)
        t.text.Trim(set);
    else if (left)
        t.text.TrimLeft(set);
    else
        t.text.TrimRight(set);
}

void Insert(Tested& t, const char* text, unsigned int position) {
    const bool own = text == t.text.String(0);
    const std::string copy = text ? text : "";
    t.text.Insert(text, position);
    if (!own && position < t.model.size()) t.model.insert(position, copy);
}

void Append(Tested& t, const char* text) {
    const bool own = text == t.text.String(0);
    const std::string copy = text ? text : "";
    t.text.Append(text);
    if (!own) t.model += copy;
}

void Format(Tested& t, uint32_t value, const std::string& format) {
    // As INIFILE::Write does: a text of 256 characters.
    char text[256];
    char again[256];
    if (!IsIntegerFormat(format.c_str(), sizeof text)) return;
    // Other arguments after the value: a format that read them would give another text.
    const int length = std::snprintf(text, sizeof text, format.c_str(), static_cast<unsigned long>(value),
                                     0x11111111UL, 0x22222222UL);
    const int lengthAgain = std::snprintf(again, sizeof again, format.c_str(), static_cast<unsigned long>(value),
                                          0x33333333UL, 0x44444444UL);
    FuzzCheck(length >= 0 && length == lengthAgain && std::strcmp(text, again) == 0,
              "a format the check takes formats the one value and nothing else");
    t.text = text;
    t.model = text;
}

void CheckHolds(const Tested& t) {
    const char* buffer = t.text.String(0);
    FuzzCheck((buffer == nullptr) == (t.text.Length() == 0), "a string has a buffer exactly when it is not empty");
    FuzzCheck(t.text.Length() == t.model.size(), "a string's length is that of its text");
    FuzzCheck(!buffer || std::strcmp(buffer, t.model.c_str()) == 0, "a string holds the text of its operations");
}

void Run(Script& s, const std::string& name, bool hasArg, const std::string& arg) {
    Tested& t = *s.current;
    Tested& o = *s.other;
    const char* text = hasArg ? arg.c_str() : nullptr;
    std::string rest;
    if (name == "swap") {
        std::swap(s.current, s.other);
    } else if (name == "append") {
        Append(t, text);
    } else if (name == "appendself") {
        Append(t, t.text.String(Number(arg)));
    } else if (name == "add") {
        Append(t, o.text.String(0));
    } else if (name == "addtext") {
        t.text += text;
        if (text) t.model += text;
    } else if (name == "insert") {
        const uint32_t position = Number(arg, &rest);
        Insert(t, rest.c_str(), position);
    } else if (name == "insertself") {
        const uint32_t position = Number(arg, &rest);
        Insert(t, t.text.String(Number(rest)), position);
    } else if (name == "assign") {
        t.text = text;
        t.model = hasArg ? arg : "";
    } else if (name == "assignself") {
        const unsigned int index = Number(arg);
        t.model = TextFrom(t.text, index);
        t.text = t.text.String(index);
    } else if (name == "int") {
        const int value = static_cast<int>(Number(arg));
        t.text = value;
        t.model = std::to_string(value);
    } else if (name == "construct") {
        const int value = static_cast<int>(Number(arg));
        t.text = CSTR(value);
        t.model = std::to_string(value);
    } else if (name == "copy") {
        const CSTR copy(t.text);
        o.text = copy;
        o.model = t.model;
    } else if (name == "set") {
        o.text = t.text;
        o.model = t.model;
    } else if (name == "self") {
        const CSTR& same = t.text;
        t.text = same;
    } else if (name == "remove") {
        t.text.Remove();
        t.model.clear();
    } else if (name == "upper" || name == "lower") {
        const bool upper = name == "upper";
        if (hasArg)
            t.text.Convert(upper);
        else if (upper)
            t.text.Upper();
        else
            t.text.Lower();
        for (char& c : t.model) {
            const int u = static_cast<unsigned char>(c);
            c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
        }
    } else if (name == "trim" || name == "trimleft" || name == "trimright") {
        Trim(t, text, name != "trimright", name != "trimleft");
    } else if (name == "trimself" || name == "trimleftself" || name == "trimrightself") {
        Trim(t, t.text.String(Number(arg)), name != "trimrightself", name != "trimleftself");
    } else if (name == "compare") {
        const uint32_t count = Number(arg, &rest);
        const size_t over = count ? count : t.model.size();
        const bool expected =
            !t.model.empty() && !rest.empty() && std::strncmp(t.model.c_str(), rest.c_str(), over) == 0;
        FuzzCheck(t.text.Compare(rest.c_str(), count) == expected, "Compare follows its rule");
    } else if (name == "equals") {
        // No text at all is the very pointer an empty string holds.
        const bool expected = (!hasArg && t.model.empty()) ||
                              (!t.model.empty() && hasArg && !arg.empty() &&
                               std::strncmp(t.model.c_str(), arg.c_str(), t.model.size()) == 0);
        FuzzCheck((t.text == text) == expected, "== with a text follows Compare's rule");
    } else if (name == "equalsother") {
        const bool expected = (t.model.empty() && o.model.empty()) ||
                              (!t.model.empty() && !o.model.empty() &&
                               std::strncmp(t.model.c_str(), o.model.c_str(), t.model.size()) == 0);
        FuzzCheck((t.text == o.text) == expected, "== with a string follows Compare's rule");
    } else if (name == "number") {
        const CSTR& number = t.text;  // the const Convert: a base, not a case
        number.Convert(static_cast<int>(Number(arg)));
        number.Bit();
        number.Oct();
        number.Dec();
        number.Hex();
    } else if (name == "string") {
        const unsigned int index = Number(arg);
        const char* at = t.text.String(index);
        FuzzCheck((at == nullptr) == (t.model.empty() || index > t.model.size()), "String gives null past the end");
        FuzzCheck(!at || std::strlen(at) == t.model.size() - index, "String points into the text");
    } else if (name == "format") {
        const uint32_t value = Number(arg, &rest);
        Format(t, value, rest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script;
    const char* p = reinterpret_cast<const char*>(data);
    const char* const end = p + size;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lineEnd) lineEnd = end;
        // A NUL ends a text as it ends any C text: the line's name and argument end there too.
        const std::string line(p, static_cast<size_t>(lineEnd - p));
        p = lineEnd + 1;
        const std::string cut = line.substr(0, line.find('\0'));
        const size_t blank = cut.find(' ');
        const std::string name = cut.substr(0, blank);
        const bool hasArg = blank != std::string::npos;
        const std::string arg = hasArg ? cut.substr(blank + 1) : std::string();

        if (script.first.model.size() > kLongestText || script.second.model.size() > kLongestText) break;
        Run(script, name, hasArg, arg);
        CheckHolds(script.first);
        CheckHolds(script.second);
    }
    return 0;
}
