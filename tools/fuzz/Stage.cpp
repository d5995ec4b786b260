/*
 * Keeps the fuzz folder that holds the plug-in copy and its settings file. The constructor claims
 * the folder, copies the DLL that lies beside the running module into it, and empties it of
 * everything else. Write lays down one case's settings file as absent, as a folder of that name,
 * as text, or as text held open with no sharing, and Release drops that hold. Read snapshots every
 * other entry by name, and Difference compares two snapshots to find the files a case changed.
 */
#include "tools/fuzz/Stage.h"

#include <vector>

#include "support/ModulePath.h"

namespace fuzz {

namespace {

constexpr wchar_t kPluginName[] = L"vis_glowmeter.dll";
constexpr wchar_t kSettingsName[] = L"vis_glowmeter.ini";
constexpr wchar_t kStageMark[] = L".glowmeter-fuzz";
constexpr char kFolderMark[] = "<folder>";

// Opens with every share mode so a file the plug-in still has open can be read. A file that cannot
// be opened reads as "<unreadable>", so it still compares equal with itself across snapshots.
// Reading goes 64 KiB at a time until ReadFile gives zero bytes.
std::string ReadWhole(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file. For empty bytes WriteFile is skipped, and written
    // stays 0, which equals the size, so the empty file counts as written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// A folder whose listing fails counts as empty. The loop stops at the first name other than "."
// and "..".
bool IsEmptyFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (empty && FindNextFileW(search, &found));
    FindClose(search);
    return empty;
}

}  // namespace

Stage::Stage(const std::wstring& folder) : folder_(folder) {
    CreateDirectoryW(folder_.c_str(), nullptr);
    dll_ = PathOf(kPluginName);
    settings_ = PathOf(kSettingsName);
    const bool marked = GetFileAttributesW(PathOf(kStageMark).c_str()) != INVALID_FILE_ATTRIBUTES;
    // Only a folder that is already marked or is empty is taken over, so Clear never deletes files
    // from a folder this code did not set up. Any other folder leaves the constructor before the
    // DLL is copied.
    if (!marked && !IsEmptyFolder(folder_)) return;
    WriteWhole(PathOf(kStageMark), "");
    wchar_t source[MAX_PATH] = L"";
    ok_ = PathBesideModule(nullptr, kPluginName, source, MAX_PATH) && CopyFileW(source, dll_.c_str(), FALSE);
    Clear();
}

Stage::~Stage() {
    if (ok_) Clear();
}

void Stage::Release() {
    if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
    lock_ = INVALID_HANDLE_VALUE;
}

void Stage::Clear() {
    Release();
    // The profile functions keep files they read; a file about to change must be read anew.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, settings_.c_str());
    if (folderSettings_) RemoveDirectoryW(settings_.c_str());
    folderSettings_ = false;
    // Read skips the DLL copy and the mark, so removing every entry it lists leaves just those
    // two.
    for (const auto& entry : Read()) {
        const std::wstring path = PathOf(entry.first.c_str());
        if (entry.second == kFolderMark)
            RemoveDirectoryW(path.c_str());
        else
            DeleteFileW(path.c_str());
    }
}

void Stage::Write(const SettingsFile& file) {
    Clear();
    switch (file.kind) {
        case SettingsFile::Kind::kMissing:
            break;
        case SettingsFile::Kind::kFolder:
            folderSettings_ = CreateDirectoryW(settings_.c_str(), nullptr) != 0;
            break;
        case SettingsFile::Kind::kText:
            WriteWhole(settings_, file.bytes);
            break;
        case SettingsFile::Kind::kLocked:
            WriteWhole(settings_, file.bytes);
            // With share mode 0, every other open of the file fails until Release closes this
            // handle.
            lock_ = CreateFileW(settings_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            break;
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, settings_.c_str());
}

bool Stage::SettingsReadable() const {
    // While the file is held or is a folder, Init and Config do not read the slots and keep the
    // ones they had.
    if (lock_ != INVALID_HANDLE_VALUE || folderSettings_) return false;
    return true;
}

FolderContent Stage::Read() const {
    FolderContent content;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(PathOf(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return content;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || _wcsicmp(name.c_str(), kPluginName) == 0 || name == kStageMark) continue;
        // The held settings file is not opened; it is recorded as "<locked>" instead.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            content[name] = kFolderMark;
        else
            content[name] = lock_ != INVALID_HANDLE_VALUE && PathOf(name.c_str()) == settings_ ? "<locked>"
                                                                                                 : ReadWhole(PathOf(name.c_str()));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return content;
}

// Only the first difference found is reported, as the name followed by " went", " changed" or "
// appeared". An empty string means the two snapshots match.
std::wstring Stage::Difference(const FolderContent& before, const FolderContent& after) {
    for (const auto& entry : before) {
        const auto now = after.find(entry.first);
        if (now == after.end()) return entry.first + L" went";
        if (now->second != entry.second) return entry.first + L" changed";
    }
    for (const auto& entry : after)
        if (before.find(entry.first) == before.end()) return entry.first + L" appeared";
    return L"";
}

}  // namespace fuzz
