#include "settings/SettingsFileWriter.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "support/ProfileText.h"

namespace {

constexpr wchar_t kCopySuffix[] = L".tmp";
constexpr LONGLONG kLargestFile = 64LL * 1024 * 1024;  // far beyond any settings file
constexpr size_t kWrittenBlock = 1024;  // room for the texts of a whole save at once
// What the read-back remembers for a removed key: a text no value written here can be (the
// profile functions take no line ends inside a value).
constexpr wchar_t kRemoved[] = L"\n";
constexpr char kRemovedNarrow[] = "\n";
// A program that reads the file for a moment (the module's own start reading its settings,
// a virus scanner, a backup) may hold it without letting it be replaced: the replacing
// rename is tried again for this long before the save counts as failed.
constexpr DWORD kReplaceTries = 25;
constexpr DWORD kReplaceRetryMs = 10;

// The names and values written here are plain ASCII, as the read-back sees them.
size_t NarrowLength(const wchar_t* text) { return std::wcslen(text) + 1; }

void Narrow(const wchar_t* text, char* narrow) {
    size_t i = 0;
    for (; text[i]; ++i) narrow[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    narrow[i] = '\0';
}

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The whole file in a block of its own (free it), flushed to the disk first; null when it
// can't be opened or read.
char* FlushAndRead(const wchar_t* path, size_t& length) {
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, kSettingsFileSharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size = {};
    char* bytes = nullptr;
    if (FlushFileBuffers(file) && GetFileSizeEx(file, &size) && size.QuadPart < kLargestFile)
        bytes = static_cast<char*>(std::malloc(static_cast<size_t>(size.QuadPart) + 1));
    DWORD got = 0;
    if (bytes && (!ReadFile(file, bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr) || got != size.QuadPart)) {
        std::free(bytes);
        bytes = nullptr;
    }
    CloseHandle(file);
    length = got;
    return bytes;
}

// Gives `to` the access list of `from`, when `from` exists and the system lets it be read;
// otherwise `to` keeps the list it was made with (its folder's).
void CarryAccessList(const wchar_t* from, const wchar_t* to) {
    DWORD needed = 0;
    GetFileSecurityW(from, DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    if (needed == 0) return;
    void* descriptor = std::malloc(needed);
    if (descriptor && GetFileSecurityW(from, DACL_SECURITY_INFORMATION, descriptor, needed, &needed))
        SetFileSecurityW(to, DACL_SECURITY_INFORMATION, descriptor);
    std::free(descriptor);
}

}  // namespace

SettingsFileWriter::SettingsFileWriter(const wchar_t* path) : path_(), copy_() {
    if (!path || std::wcslen(path) >= kSettingsPathSize) {
        failed_ = true;
        return;
    }
    std::wcscpy(path_, path);
    std::wcscpy(copy_, path);
    std::wcscat(copy_, kCopySuffix);
}

SettingsFileWriter::~SettingsFileWriter() {
    if (!committed_) Discard();
    std::free(written_);
}

bool SettingsFileWriter::Begin() {
    if (failed_) return false;
    // A folder in the file's place is never written over.
    const DWORD attributes = GetFileAttributesW(path_);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        failed_ = true;
        return false;
    }
    return MakeCopy();
}

// The copy starts as the current file. When not even an empty file can be made beside it,
// the folder is closed to this user: the file itself is the target.
bool SettingsFileWriter::MakeCopy() {
    HANDLE created = CreateFileW(copy_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_ACCESS_DENIED || !Exists(path_)) return false;
        target_ = path_;
        return true;
    }
    CloseHandle(created);
    if (Exists(path_) && !CopyFileW(path_, copy_, FALSE)) {
        Discard();
        return false;
    }
    // The copy must be writable even when the file is marked read-only; the replacement
    // then fails on the file itself, which is what the user sees.
    SetFileAttributesW(copy_, FILE_ATTRIBUTE_NORMAL);
    target_ = copy_;
    return true;
}

void SettingsFileWriter::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) { Put(section, key, value); }

void SettingsFileWriter::Remove(const wchar_t* section, const wchar_t* key) { Put(section, key, nullptr); }

// A value, or with none the key's removal (a missing key is removed as well as a present one).
void SettingsFileWriter::Put(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (!target_ || failed_) return;
    if (!Remember(section, key, value ? value : kRemoved) || !WritePrivateProfileStringW(section, key, value, target_))
        failed_ = true;
}

// Adds the value to those the read-back checks; false when there is no memory for it.
bool SettingsFileWriter::Remember(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    const size_t needed = NarrowLength(section) + NarrowLength(key) + NarrowLength(value);
    if (writtenCapacity_ - writtenSize_ < needed) {
        const size_t least = writtenSize_ + needed;
        const size_t capacity = writtenCapacity_ * 2 > least ? writtenCapacity_ * 2 : least + kWrittenBlock;
        char* grown = static_cast<char*>(std::realloc(written_, capacity));
        if (!grown) return false;
        written_ = grown;
        writtenCapacity_ = capacity;
    }
    Append(section);
    Append(key);
    Append(value);
    ++count_;
    return true;
}

void SettingsFileWriter::Append(const wchar_t* text) {
    Narrow(text, written_ + writtenSize_);
    writtenSize_ += NarrowLength(text);
}

bool SettingsFileWriter::Commit() {
    if (!target_ || failed_ || !ReadBack()) {
        Discard();
        return false;
    }
    if (target_ == path_) return committed_ = true;
    if (!Replace()) {
        Discard();
        return false;
    }
    return committed_ = true;
}

// What the disk holds now, whatever the profile functions say they wrote.
bool SettingsFileWriter::ReadBack() const {
    size_t length = 0;
    char* bytes = FlushAndRead(target_, length);
    if (!bytes) return false;
    const char* text = ProfileTextOf(bytes, length);
    bool all = true;
    const char* entry = written_;
    for (int i = 0; i < count_ && all; ++i) {
        const char* section = entry;
        const char* key = section + std::strlen(section) + 1;
        const char* expected = key + std::strlen(key) + 1;
        entry = expected + std::strlen(expected) + 1;
        if (std::strcmp(expected, kRemovedNarrow) == 0) {
            char any[1];
            all = !FindProfileValue(text, length, section, key, any, sizeof any);
            continue;
        }
        // One character more than expected, so a longer value on disk shows as different.
        const size_t size = std::strlen(expected) + 2;
        char* value = static_cast<char*>(std::malloc(size));
        all = value && FindProfileValue(text, length, section, key, value, size) && std::strcmp(value, expected) == 0;
        std::free(value);
    }
    std::free(bytes);
    return all;
}

// The copy takes the file's place in one rename, so that at every moment the file is either
// the old one or the new one, never missing (ReplaceFileW is not that everywhere: it may move
// the old file aside first). A rename keeps the copy's own access list, so the file's list
// (which an installer may have set to let every user write the file) is carried over first.
bool SettingsFileWriter::Replace() {
    CarryAccessList(path_, copy_);
    for (DWORD attempt = 1;; ++attempt) {
        if (MoveFileExW(copy_, path_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || attempt == kReplaceTries) return false;
        Sleep(kReplaceRetryMs);
    }
}

void SettingsFileWriter::Discard() {
    if (!copy_[0]) return;
    // The profile functions may keep a file they wrote cached in memory and write it out
    // later: the null write flushes and forgets the copy's cache first, so the copy deleted
    // here is not written back, and the next save's copy of the same name starts from disk.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, copy_);
    // The access list carried over from a read-only file may have made the copy read-only.
    SetFileAttributesW(copy_, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(copy_);
}
