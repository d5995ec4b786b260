// The exported support library as another program calls it: CSTR against its model, INIFILE
// on a file of the fuzzer's folder, and the WinSock loader against its count.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "client/WS32LIB.h"
#include "support/CSTR.h"
#include "support/INIFILE.h"
#include "tools/common/Utf8Text.h"
#include "tools/fuzz/Modes.h"
#include "tools/fuzz/StringModel.h"

namespace fuzz {

namespace {

// There are several strings so that a call can take a pointer into another string's buffer as well
// as into its own.
constexpr int kStrings = 3;
constexpr unsigned kShown = 40;  // characters of a text shown in a finding

// A text for a finding: printable characters as they are, others as \xNN, long ones cut.
std::string Shown(const std::string& text) {
    std::string out = "\"";
    // Shows at most 40 bytes, so a 3000-character text shows its first 40 followed by ...".
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out + (text.size() > kShown ? "...\"" : "\"");
}

// Kinds 0-2 (3 in 10) return a fixed text of blanks, digits or signs. Other kinds build a text of
// a length drawn below 40, or below 3000 for kind 9. Its characters are printable 80% of the time
// and otherwise any byte from 1 to 255, never 0, so the C string can't end early.
std::string RandomText(Random& random) {
    static const char* const kTexts[] = {" ", "  ab \t", "abc", "x", "0x1F", "101", "-123", "  42z", "\t\n\v\f\r"};
    const uint32_t kind = random.Below(10);
    if (kind < 3) return random.Pick(kTexts);
    size_t length = random.Below(kind == 9 ? 3000 : 40);
    std::string text;
    while (text.size() < length) {
        const char c = static_cast<char>(random.Percent(80) ? random.Between(0x20, 0x7E) : random.Between(1, 255));
        text += c;
    }
    return text;
}

// The strings under test and what each must hold.
struct Strings {
    // s[i] is checked against model[i]; the unique_ptr lets steps 14 and 15 swap a newly built
    // string into the slot.
    std::unique_ptr<CSTR> s[kStrings];
    std::string model[kStrings];
    // Keeps each text handed in alive for as long as the string that took it might use it.
    std::vector<std::string> keep;  // texts handed in, alive until the case ends
};

// String(0) is null for an empty CSTR, and that reads here as the empty text.
std::string Holds(const CSTR& s) {
    const char* text = s.String(0);
    return text ? std::string(text) : std::string();
}

// A text argument for a call on string `target`: null, empty, a text of its own, or a pointer
// into the target's own buffer or another string's.
TextArg AnyArg(Strings& strings, int target, Random& random) {
    // Kind 0 (1 in 10) leaves the pointer null. Kinds 1-3 point into a string, 70% of the time the
    // target itself. Kind 4 is an empty kept text, and kinds 5-9 are a random kept text.
    TextArg arg;
    const uint32_t kind = random.Below(10);
    if (kind == 0) return arg;
    if (kind <= 3) {
        const int from = random.Percent(70) ? target : static_cast<int>(random.Below(kStrings));
        const CSTR& source = *strings.s[from];
        // The offset runs up to Length() inclusive, so the pointer may sit at the string's
        // terminating end.
        arg.pointer = source.String(random.Below(source.Length() + 1));
    } else {
        strings.keep.push_back(kind == 4 ? std::string() : RandomText(random));
        arg.pointer = strings.keep.back().c_str();
    }
    // The characters are copied now, so the model sees the argument as it was before the call
    // changes any buffer.
    if (arg.pointer) arg.text = arg.pointer;
    // Flags only a pointer to the very start of the target's buffer; a pointer further into it is
    // not flagged.
    arg.isOwnBuffer = arg.pointer && arg.pointer == strings.s[target]->String(0);
    return arg;
}

// Checks every string against its model (the invariant too: a buffer exactly when the
// length is not 0); a mismatch is reported once and the model takes the string's text.
void CheckStrings(Strings& strings, const std::string& step, Tally& tally) {
    for (int i = 0; i < kStrings; ++i) {
        const CSTR& s = *strings.s[i];
        const std::string holds = Holds(s);
        // A length of 0 with a non-null buffer breaks the invariant, and so does a length of 3
        // holding "ab".
        const bool invariant = (s.Length() == 0) == (s.String(0) == nullptr) && holds.size() == s.Length();
        if (holds == strings.model[i] && invariant) continue;
        tally.Report(Finding::kWrongResult, "CSTR " + std::to_string(i) + " after " + step + " holds " + Shown(holds) +
                                                " (length " + std::to_string(s.Length()) + "), not " +
                                                Shown(strings.model[i]));
        // The model adopts the real text, so a fault is reported once rather than again at every
        // later step.
        strings.model[i] = holds;
    }
}

void StringStep(Strings& strings, Random& random, Context& context) {
    const int t = static_cast<int>(random.Below(kStrings));
    CSTR& s = *strings.s[t];
    std::string& model = strings.model[t];
    // Copied because the step rewrites model, and the messages still need the old text.
    const std::string before = model;
    std::string step;
    // There are 16 operations: 0 Append, 1 Insert, 2-4 the trims, 5-8 the assignments and +=, 9
    // case change, 10 Remove, 11-13 queries, 14 copy and 15 construction.
    const uint32_t op = random.Below(16);
    if (op == 0) {
        const TextArg arg = AnyArg(strings, t, random);
        step = "Append(" + Shown(arg.text) + ")";
        s.Append(arg.pointer);
        model = model::Append(before, arg);
    } else if (op == 1) {
        const TextArg arg = AnyArg(strings, t, random);
        // The position may pass the end by up to 2; model::Insert decides what such a position
        // should give.
        const unsigned position = random.Below(static_cast<uint32_t>(model.size()) + 3);
        step = "Insert(" + Shown(arg.text) + ", " + std::to_string(position) + ")";
        s.Insert(arg.pointer, position);
        model = model::Insert(before, arg, position);
    } else if (op <= 4) {
        const TextArg set = AnyArg(strings, t, random);
        const char* const names[] = {"Trim", "TrimLeft", "TrimRight"};
        step = std::string(names[op - 2]) + "(" + (set.pointer ? Shown(set.text) : "null") + ")";
        if (op == 2) {
            s.Trim(set.pointer);
            // Trim is expected to equal TrimLeft followed by TrimRight with the same set.
            model = model::TrimRight(model::TrimLeft(before, set), set);
        } else if (op == 3) {
            s.TrimLeft(set.pointer);
            model = model::TrimLeft(before, set);
        } else {
            s.TrimRight(set.pointer);
            model = model::TrimRight(before, set);
        }
    } else if (op == 5) {
        const TextArg arg = AnyArg(strings, t, random);
        step = "operator=(" + Shown(arg.text) + ")";
        s = arg.pointer;
        model = arg.text;
    } else if (op == 6) {
        const int from = static_cast<int>(random.Below(kStrings));
        step = "operator=(CSTR " + std::to_string(from) + ")";
        // The model is copied before the assignment, since from may be t itself.
        const std::string source = strings.model[from];
        s = *strings.s[from];
        model = source;
    } else if (op == 7) {
        // Half the values are small, and half are any 32-bit value, including the negative
        // extremes.
        const int value = random.Percent(50) ? random.Between(-1000, 1000) : static_cast<int>(random.Next());
        step = "operator=(" + std::to_string(value) + ")";
        s = value;
        // The expected text is the decimal form of the value, so -123 should hold "-123".
        model = std::to_string(value);
    } else if (op == 8) {
        const int from = static_cast<int>(random.Below(kStrings));
        step = "operator+=(CSTR " + std::to_string(from) + ")";
        TextArg arg;
        arg.pointer = strings.s[from]->String(0);
        arg.text = strings.model[from];
        // When from equals t this is s += s, a string appended to itself.
        arg.isOwnBuffer = from == t;
        s += *strings.s[from];
        model = model::Append(before, arg);
    } else if (op == 9) {
        step = random.Percent(50) ? "Upper" : "Lower";
        if (step == "Upper") {
            s.Convert(true);
            model = model::Upper(before);
        } else {
            s.Convert(false);
            model = model::Lower(before);
        }
    } else if (op == 10) {
        step = "Remove";
        s.Remove();
        model.clear();
    } else if (op == 11) {
        const TextArg arg = AnyArg(strings, t, random);
        // The count is 0 half the time and otherwise below 50; model::Compare gives the expected
        // result for both cases.
        const unsigned count = random.Percent(50) ? 0 : random.Below(50);
        step = "Compare(" + Shown(arg.text) + ", " + std::to_string(count) + ")";
        if (s.Compare(arg.pointer, count) != model::Compare(before, arg, count))
            context.tally.Report(Finding::kWrongResult, "CSTR " + Shown(before) + "." + step + " gave the wrong answer");
    } else if (op == 12) {
        const int base = random.Between(-3, 40);
        step = "Convert(" + std::to_string(base) + ")";
        // The const cast selects the overload that returns a number rather than the one that
        // changes case; bases -3 to 40 include ones outside the usual range.
        if (static_cast<const CSTR&>(s).Convert(base) != model::Convert(before, base))
            context.tally.Report(Finding::kWrongResult, "CSTR " + Shown(before) + "." + step + " gave the wrong number");
    } else if (op == 13) {
        const unsigned index = random.Below(static_cast<uint32_t>(model.size()) + 3);
        step = "String(" + std::to_string(index) + ")";
        const char* at = s.String(index);
        // For "abc", String(3) must point at the empty end, String(4) must be null, and an empty
        // string gives null at every index.
        const bool expected = !model.empty() && index <= model.size();
        if ((at != nullptr) != expected || (at && std::string(at) != model.substr(index)))
            context.tally.Report(Finding::kWrongResult, "CSTR " + Shown(before) + "." + step + " pointed wrong");
    } else if (op == 14) {
        const int from = static_cast<int>(random.Below(kStrings));
        step = "copy of CSTR " + std::to_string(from);
        // The copy is built before the swap releases the old string, so copying a string into its
        // own slot still reads a live source.
        std::unique_ptr<CSTR> copy(new CSTR(*strings.s[from]));
        const std::string source = strings.model[from];
        strings.s[t].swap(copy);
        model = source;
    } else {
        const TextArg arg = AnyArg(strings, t, random);
        step = "construct from " + Shown(arg.text);
        const std::string text = arg.text;  // the argument may point into the string replaced
        // Built before the swap for the same reason as the copy in step 14.
        std::unique_ptr<CSTR> made(new CSTR(arg.pointer));
        strings.s[t].swap(made);
        model = text;
    }
    context.Tell("CSTR " + std::to_string(t) + " " + Shown(before) + "." + step);
    // Every string is checked, not only the target, so a step that writes into another string's
    // buffer is still caught.
    CheckStrings(strings, Shown(before) + "." + step, context.tally);
}

// 60% of names come from the fixed list, which includes names with blanks, brackets, '=' and ';'
// as well as the empty name. The rest are printable text below 60 characters, or 1000-20000
// characters 5% of the time.
std::string AnyName(Random& random) {
    static const char* const kNames[] = {"S", "GLOBAL", "DEVICE0", "k", "Enable", "a b", "[x]", "k=v", ";c", ""};
    if (random.Percent(60)) return random.Pick(kNames);
    std::string name;
    const size_t length = random.Percent(95) ? random.Below(60) : random.Between(1000, 20000);
    while (name.size() < length) name += static_cast<char>(random.Between(0x20, 0x7E));
    return name;
}

// Formats for the Write that takes a format and an unsigned long. Most have one conversion with an
// optional flag and width, drawn from conversions that match the number and others that don't.
std::string AnyFormat(Random& random) {
    static const char* const kConversions[] = {"d", "i", "u", "x", "X", "o", "s", "n", "p", "c", "f", "e", "%", "ld",
                                               "lld", "hd", "*d", ".3d", "I64d", "z", ""};
    std::string format = random.Percent(30) ? "Level " : "";
    const int conversions = random.Percent(85) ? 1 : random.Between(0, 3);
    for (int i = 0; i < conversions; ++i) {
        format += "%";
        if (random.Percent(30)) format += random.Percent(50) ? "0" : "-";
        if (random.Percent(40)) {
            static const char* const kWidths[] = {"2", "8", "255", "256", "400", "4000000", "99999999999999999999"};
            format += random.Pick(kWidths);
        }
        format += random.Pick(kConversions);
    }
    return format;
}

void IniStep(INIFILE& ini, const std::string& file, Random& random, Context& context) {
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) names.push_back(AnyName(random));
    // 3% of the time the section or the key is null.
    const char* section = random.Percent(3) ? nullptr : names[0].c_str();
    const char* key = random.Percent(3) ? nullptr : names[1].c_str();
    const uint32_t op = random.Below(20);
    context.Tell("INIFILE step " + std::to_string(op) + " [" + (section ? Shown(section) : "null") + "] " +
                 (key ? Shown(key) : "null"));
    switch (op) {
        case 0: {
            static const char* const kPaths[] = {"", "missing\\sub\\x.ini", "."};
            if (random.Percent(50)) {
                ini.Open(file.c_str());
            } else if (random.Percent(30)) {
                ini.Open(nullptr);
            } else {
                // Within the fuzzer's folder: a missing subfolder, the folder itself, nothing.
                const std::string path = random.Pick(kPaths);
                // Joins the part of file up to its last backslash with the picked path, so
                // C:\t\exports.ini with "." gives C:\t\.; an empty pick opens "".
                ini.Open(path.empty() ? "" : (file.substr(0, file.rfind('\\') + 1) + path).c_str());
            }
            break;
        }
        case 1:
            // The folder of the program itself: read nothing there, write nothing there.
            ini.OpenLocal(random.Percent(50) ? nullptr : "fuzz-local.ini");
            // Reopens the run's file so that later steps don't work on the local one.
            ini.Open(file.c_str());
            break;
        case 2: ini.Close(); break;
        case 3: ini.Create(section); break;
        case 4: ini.Write(section, key, AnyFormat(random).c_str(), static_cast<unsigned long>(random.Next())); break;
        case 5: {
            // Either a random text or a run of up to 4999 'v' characters.
            const std::string text = random.Percent(80) ? RandomText(random) : std::string(random.Below(5000), 'v');
            ini.Write(section, key, random.Percent(10) ? nullptr : text.c_str());
            break;
        }
        case 6: ini.Write(section, key, static_cast<int>(random.Next())); break;
        case 7: ini.Write(section, key, static_cast<unsigned long>(random.Next())); break;
        case 8: ini.Write(section, key, static_cast<double>(static_cast<int64_t>(random.Next())) / 7.0); break;
        case 9: ini.Write(section, key, static_cast<unsigned char>(random.Next())); break;
        case 10: {
            RECT rect = {static_cast<LONG>(random.Next()), 2, 3, static_cast<LONG>(random.Next())};
            ini.Write(section, key, random.Percent(10) ? nullptr : &rect);
            break;
        }
        case 11: {
            LOGFONTA font = {};
            const std::string face = random.Bytes(sizeof font.lfFaceName);
            std::memcpy(font.lfFaceName, face.data(), sizeof font.lfFaceName);  // maybe unterminated
            font.lfHeight = static_cast<LONG>(random.Next());
            ini.Write(section, key, random.Percent(10) ? nullptr : &font);
            break;
        }
        case 12: {
            const unsigned long colour = static_cast<unsigned long>(random.Next());
            ini.Write(section, key, random.Percent(10) ? nullptr : &colour);
            break;
        }
        case 13: {
            int value = 0;
            ini.Read(section, key, static_cast<int>(random.Next()), random.Percent(10) ? nullptr : &value);
            break;
        }
        case 14: {
            double value = 0;
            ini.Read(section, key, 1.5, random.Percent(10) ? nullptr : &value);
            break;
        }
        case 15: {
            char buffer[300];
            // Filled with 'x' so that bytes the read leaves untouched are never zero.
            std::memset(buffer, 'x', sizeof buffer);
            // The size runs from 0 to 300 and never exceeds the buffer.
            const unsigned size = random.Below(sizeof buffer + 1);
            ini.Read(section, key, random.Percent(20) ? nullptr : "default", random.Percent(5) ? nullptr : buffer, size);
            break;
        }
        case 16: {
            RECT rect = {};
            ini.Read(section, key, random.Percent(10) ? nullptr : &rect);
            break;
        }
        case 17: {
            LOGFONTA font = {};
            ini.Read(section, key, random.Percent(10) ? nullptr : &font);
            break;
        }
        case 18: {
            unsigned long colour = 0;
            ini.Read(section, key, random.Percent(10) ? nullptr : &colour);
            break;
        }
        default: {
            // Exercises copy construction and then copy assignment from the same source, and reads
            // through the copy as unsigned short with a default of 7.
            INIFILE copy(ini);
            copy = ini;
            unsigned short value = 0;
            copy.Read(section, key, static_cast<unsigned short>(7), &value);
            break;
        }
    }
}

// The loader's count as the calls must keep it; the loader is left unloaded at the end.
void LoaderSteps(Random& random, Context& context) {
    // Starts from the count as it is found, not from 0.
    unsigned model = WS32LIB_GetLoadCount();
    const int steps = random.Between(1, 12);
    for (int i = 0; i < steps; ++i) {
        if (random.Percent(55)) {
            context.Tell("WS32LIB_LoadDLL");
            // A load counts only when it returns 0; an unload lowers the count but never below 0.
            if (WS32LIB_LoadDLL() == 0) ++model;
        } else {
            context.Tell("WS32LIB_UnloadDLL");
            WS32LIB_UnloadDLL();
            if (model > 0) --model;
        }
        // After each call, the count, IsLoadDLL and the handle must agree: loaded exactly when the
        // count is not 0.
        const bool loaded = model != 0;
        if (WS32LIB_GetLoadCount() != model || (WS32LIB_IsLoadDLL() != 0) != loaded ||
            (WS32LIB_GetDLLHandle() != nullptr) != loaded)
            context.tally.Report(Finding::kWrongResult, "the WinSock loader says count " +
                                                            std::to_string(WS32LIB_GetLoadCount()) + ", expected " +
                                                            std::to_string(model));
    }
    while (WS32LIB_GetLoadCount() != 0) WS32LIB_UnloadDLL();
    // The count has been brought to 0 above, so wsock32.dll still mapped here is reported.
    if (GetModuleHandleW(L"wsock32.dll"))
        context.tally.Report(Finding::kResourcesLeft, "WinSock still loaded after the loader's last unload");
}

}  // namespace

void ExportCase(Context& context, Random& random) {
    // The folder starts with no settings file, and before is the baseline for the check at the
    // end.
    context.stage.Write(SettingsFile{SettingsFile::Kind::kMissing, ""});
    const FolderContent before = context.stage.Read();
    const std::string file = Utf8FromWide(context.stage.PathOf(L"exports.ini").c_str());

    Strings strings;
    for (int i = 0; i < kStrings; ++i) {
        strings.model[i] = RandomText(random);
        strings.s[i].reset(new CSTR(strings.model[i].c_str()));
    }
    INIFILE ini;
    ini.Open(file.c_str());
    const int steps = random.Between(10, 60);
    for (int i = 0; i < steps; ++i) {
        // Each step is armed on its own with the 15 s deadline, so a hang is reported as "an
        // exported call".
        Deadline deadline(context.guard, "an exported call", kCallDeadlineMs);
        // 6 in 10 steps work on strings, 3 in 10 on the INIFILE and 1 in 10 on the loader.
        const uint32_t kind = random.Below(10);
        if (kind < 6)
            StringStep(strings, random, context);
        else if (kind < 9)
            IniStep(ini, file, random, context);
        else
            LoaderSteps(random, context);
    }
    ini.Close();
    // Calling WritePrivateProfileStringA with all arguments null flushes the system's cached copy
    // of the file to disk before the folder is read.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());

    // Only the file the INIFILE calls name may have changed or appeared.
    FolderContent after = context.stage.Read();
    // exports.ini is dropped from the comparison, so writes to it are never counted as a change.
    after.erase(L"exports.ini");
    const std::wstring changed = Stage::Difference(before, after);
    if (!changed.empty()) context.tally.Report(Finding::kFileChanged, Utf8FromWide(changed.c_str()));
}

}  // namespace fuzz
