// Fuzz target: the settings file's text as the save's read-back check and the structure reads
// take it. An input is a section name and a key name, each on a line of its own, then the
// bytes of a file:
//
//   GLOBAL
//   Decay
//   [GLOBAL]\r\nDecay=4\r\n...
//
// The file's bytes get a block of their exact size, so a read past them stops the run. The
// named key is looked up into buffers of several sizes, and its value scanned as a number
// list; then every key of the settings table, in each slot, is looked up as the read-back
// check does, and its number forced into the key's range and written as the save writes it.
// Stops the run: any sanitizer report, and a result that breaks a promise: a value terminated
// inside its buffer, cut from the whole value, without line end or leading blank; a number
// list read up to its count only; a number inside its key's range, whose text reads back as
// that number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "settings/SettingsKeys.h"
#include "support/NumberList.h"
#include "support/ProfileText.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The next line of the input (without its '\n'), or the rest of it when no line end follows.
std::string TakeLine(const uint8_t*& data, size_t& size) {
    const void* end = std::memchr(data, '\n', size);
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : size;
    std::string line(reinterpret_cast<const char*>(data), length);
    const size_t taken = end ? length + 1 : length;
    data += taken;
    size -= taken;
    return line;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Looks the key up with a value buffer of exactly valueSize bytes; the value found, or null.
std::unique_ptr<char[]> Find(const char* text, size_t length, const std::string& section, const std::string& key,
                             size_t valueSize, bool& found) {
    std::unique_ptr<char[]> value(valueSize ? new char[valueSize] : nullptr);
    if (valueSize) std::memset(value.get(), 'x', valueSize);
    found = FindProfileValue(text, length, section.c_str(), key.c_str(), value.get(), valueSize);
    if (found && valueSize)
        FuzzCheck(std::memchr(value.get(), '\0', valueSize) != nullptr, "the value is terminated in its buffer");
    return value;
}

// A copy of `text` in a block of its exact size, terminator included.
std::unique_ptr<char[]> ExactCopy(const char* text) {
    const size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

// Every key of the table (the slot keys in one slot), looked up as the save's read-back check
// looks up what it wrote, with room for the longest number text and one character more; a
// value found is taken as the key's number, forced into its range and written back as a save
// writes it.
void LookUpTheTable(const char* text, size_t length, int slotShown) {
    for (const SettingKey& key : kSettingKeys) {
        for (int slot = 0; slot < KeyInstances(key); ++slot) {
            if (IsSlotKey(key) && slot != slotShown) continue;
            char section[16];
            KeySection(key, slot, section, sizeof section);
            const std::unique_ptr<char[]> exactSection = ExactCopy(section);
            const std::unique_ptr<char[]> exactName = ExactCopy(key.name);
            const size_t valueSize = kNumberTextSize + 1;
            std::unique_ptr<char[]> value(new char[valueSize]);
            if (!FindProfileValue(text, length, exactSection.get(), exactName.get(), value.get(), valueSize)) continue;
            if (key.type == KeyType::kText) {
                // What loads (the text as it stands, or the key's default for a text the key
                // refuses) goes whole into the record's field.
                FuzzCheck(std::strlen(ForcedText(key, value.get())) < key.size, "a text that loads fits its field");
                continue;
            }

            long number = static_cast<long>(KeyDefault(key, slot));
            ScanNumberList(value.get(), &number, 1);
            const uint32_t forced = ForcedIntoRange(key, static_cast<uint32_t>(number));
            if (key.ranged) {
                const int64_t seen =
                    key.type == KeyType::kSigned ? static_cast<int64_t>(static_cast<int32_t>(forced)) : forced;
                FuzzCheck(seen >= key.low && seen <= key.high, "a number is forced into its key's range");
            }
            std::unique_ptr<char[]> written(new char[kNumberTextSize]);
            FormatKeyNumber(key, forced, written.get(), kNumberTextSize);
            FuzzCheck(static_cast<uint32_t>(std::strtoll(written.get(), nullptr, 10)) == forced,
                      "a number's text reads back as the number");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string section = TakeLine(data, size);
    const std::string key = TakeLine(data, size);

    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    size_t length = size;
    const char* text = ProfileTextOf(bytes.get(), length);
    FuzzCheck(text >= bytes.get() && length <= size && text + length <= bytes.get() + size,
              "the text lies inside the file's bytes");

    LookUpTheTable(text, length, static_cast<int>(size % kDeviceSlots));

    bool found = false;
    const std::unique_ptr<char[]> whole = Find(text, length, section, key, 256, found);
    if (!found) return 0;
    FuzzCheck(std::strpbrk(whole.get(), "\r\n") == nullptr, "a value holds no line end");
    FuzzCheck(!IsBlank(whole[0]), "a value begins with no blank");

    // A smaller buffer gets the same value, cut to fit; none at all is no fault either.
    for (size_t valueSize : {size_t{0}, size_t{1}, size_t{4}, size_t{16}}) {
        bool again = false;
        const std::unique_ptr<char[]> cut = Find(text, length, section, key, valueSize, again);
        FuzzCheck(again, "a smaller buffer finds the value too");
        FuzzCheck(valueSize == 0 || std::strncmp(cut.get(), whole.get(), valueSize - 1) == 0,
                  "a smaller buffer gets the value cut to fit");
    }

    // The value as the structure reads take it: a font's thirteen numbers at most.
    long numbers[14] = {};
    numbers[13] = 0x5A5A;
    const int read = ScanNumberList(whole.get(), numbers, 13);
    FuzzCheck(read >= 0 && read <= 13 && numbers[13] == 0x5A5A, "a number list is read up to its count only");
    return 0;
}
