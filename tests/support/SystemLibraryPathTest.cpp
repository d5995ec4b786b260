// Joining the system folder and a library's name: pure text work, the path that the loads
// from the system folder are made of.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/SystemLibraryPath.h"

namespace {

TEST(SystemLibraryPath, JoinsTheFolderAndABareFileName) {
    struct Row {
        const char* folder;
        const char* name;
        size_t size;         // room for the path
        const char* joined;  // null: refused, and the path is left empty
    };
    const Row rows[] = {
        {"C:\\Windows\\system32", "nvapi.dll", 260, "C:\\Windows\\system32\\nvapi.dll"},
        {"C:\\", "WSOCK32.DLL", 260, "C:\\WSOCK32.DLL"},  // a root folder keeps its one backslash
        {"C:\\W", "a.dll", 11, "C:\\W\\a.dll"},           // exactly fits with its terminator
        {"C:\\W", "a.dll", 10, nullptr},                  // one short
        {"", "nvapi.dll", 260, nullptr},                  // no system folder
        {"C:\\W", "", 260, nullptr},
        {"C:\\W", "..\\nvapi.dll", 260, nullptr},         // names that reach out of the folder
        {"C:\\W", "sub/nvapi.dll", 260, nullptr},
        {"C:\\W", "D:nvapi.dll", 260, nullptr},
        {"C:\\W", "..", 260, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + " + " + row.name);
        char path[260];
        std::memset(path, 'x', sizeof path);
        EXPECT_EQ(JoinSystemLibraryPath(row.folder, std::strlen(row.folder), row.name, path, row.size),
                  row.joined != nullptr);
        EXPECT_STREQ(path, row.joined ? row.joined : "");
    }
    EXPECT_FALSE(JoinSystemLibraryPath("C:\\W", 4, nullptr, nullptr, 0));
}

}  // namespace
