#pragma once
// The fuzzer's folder of its own: a copy of the plug-in DLL (loaded from there, so its
// settings file is this folder's vis_glowmeter.ini), the settings file each case writes, and
// whatever else the cases make. The folder's whole content is read before and after a case:
// a run must change no file (the settings file least of all), and no file may appear or go.
#include <windows.h>

#include <map>
#include <string>

namespace fuzz {

// What the settings file is for one case.
struct SettingsFile {
    enum class Kind { kText, kMissing, kFolder, kLocked };
    Kind kind = Kind::kText;
    std::string bytes;  // the file's content (kText, kLocked)
};

// The folder's entries: name to content ("<folder>" for a folder).
using FolderContent = std::map<std::wstring, std::string>;

class Stage {
public:
    // Makes `folder` (when missing) and copies the plug-in beside this program into it. A
    // folder that holds files but no mark of the fuzzer's is not taken (Ok is false): each
    // case empties the folder.
    explicit Stage(const std::wstring& folder);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool Ok() const { return ok_; }
    const std::wstring& Folder() const { return folder_; }
    const std::wstring& DllPath() const { return dll_; }
    const std::wstring& SettingsPath() const { return settings_; }
    std::wstring PathOf(const wchar_t* name) const { return folder_ + L"\\" + name; }

    // Puts the settings file in place as `file` says; a locked one stays held (no sharing)
    // until Release. Everything else the last case made in the folder goes first.
    void Write(const SettingsFile& file);
    void Release();
    // Whether the plug-in can read the settings file (missing counts: its keys have defaults).
    bool SettingsReadable() const;

    // The folder's content but the plug-in DLL.
    FolderContent Read() const;
    // What differs between two readings ("" when nothing does).
    static std::wstring Difference(const FolderContent& before, const FolderContent& after);

private:
    void Clear();

    bool ok_ = false;
    std::wstring folder_;
    std::wstring dll_;
    std::wstring settings_;
    HANDLE lock_ = INVALID_HANDLE_VALUE;
    bool folderSettings_ = false;
};

}  // namespace fuzz
