#pragma once
// Writes the settings file so that a save is never half done: the values go into a copy of
// the file beside it ("vis_glowmeter.ini.tmp", made from the current file, so comments,
// unknown keys and other sections survive), which is flushed and read back from the disk
// before it takes the file's place in one rename; the file's access list goes with it. Where
// no copy can be made beside the file (a folder that only lets its users write the
// file itself), the values are written into the file in place and read back the same way.
//
//   SettingsFileWriter writer(path);
//   if (writer.Begin()) { writer.Write(...); ...; saved = writer.Commit(); }
//
// Any failure leaves the file as it was (but in place, where that is all there is) and no
// copy behind.
#include <windows.h>

#include "settings/SettingsPath.h"

class SettingsFileWriter {
public:
    explicit SettingsFileWriter(const wchar_t* path);
    ~SettingsFileWriter();  // a writer that did not commit removes its copy
    SettingsFileWriter(const SettingsFileWriter&) = delete;
    SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;

    bool Begin();
    // One value, names and value of any length the profile functions take; a refused write
    // fails the commit.
    void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    // Takes the key's line out of the file (none there is no failure); the read-back checks
    // that the key is gone.
    void Remove(const wchar_t* section, const wchar_t* key);
    // Every value on disk as written, and the file replaced: true. Otherwise false.
    bool Commit();

private:
    bool Remember(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    void Put(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    void Append(const wchar_t* text);  // one text after the others, with room made for it
    bool MakeCopy();
    bool ReadBack() const;
    bool Replace();
    void Discard();

    wchar_t path_[kSettingsPathSize];
    wchar_t copy_[kSettingsPathSize + 8];
    const wchar_t* target_ = nullptr;  // the copy, or the file itself when written in place
    bool failed_ = false;
    bool committed_ = false;
    // What was written, for the read-back: each value as three 8-bit texts one after the
    // other (section, key, value, each NUL-terminated), in a block of the heap; a removed
    // key's value is kRemoved.
    char* written_ = nullptr;
    size_t writtenSize_ = 0;
    size_t writtenCapacity_ = 0;
    int count_ = 0;
};
