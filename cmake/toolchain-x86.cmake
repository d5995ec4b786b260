# 32-bit Windows (the plug-in Winamp loads), cross-compiled with MinGW-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(GLOWMETER_OBJDUMP i686-w64-mingw32-objdump)
# Its programs run under Wine's 32-bit loader (Debian's wine32:i386, which scripts/bootstrap
# installs); a machine that cannot run 32-bit code skips its tests (tests/CMakeLists.txt).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
