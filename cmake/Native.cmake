# The native lane: the plug-in's code that needs no Windows, built for this machine with
# AddressSanitizer and UndefinedBehaviorSanitizer, its tests from the same sources as under
# Wine, and the libFuzzer targets. Included by the top CMakeLists.txt instead of the Windows
# build whenever the target system is not Windows; the presets named "native" configure,
# build and test it in build/native. Nothing of the plug-in depends on it: the code is the
# same, and only the export marks (support/Export.h) tell the two builds apart.
#
# A sanitizer stops the program at the first fault it sees (-fno-sanitize-recover=all), so
# any report fails the test or the fuzz run that met it; tests/native/SanitizerOptions.cpp
# holds the runtime options every program of the lane starts with.

include(GoogleTest)

set(GLOWMETER_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all)
# A debug build with light optimisation: readable reports, and fast enough to fuzz.
add_compile_options(${GLOWMETER_SANITIZE} -fno-omit-frame-pointer -O1 -g)
add_link_options(${GLOWMETER_SANITIZE})

# The plug-in's sources that need no Windows. A source is listed here once it builds without
# <windows.h>. The kinds of light call the driver through gpu/NvApi.cpp, which loads it from
# the system folder, so they are only compiled (their warnings and the records' layout checks).
set(GLOWMETER_NATIVE_SOURCES
  support/CSTR.cpp support/IntegerFormat.cpp support/NumberList.cpp support/ProfileText.cpp
  support/SystemLibraryPath.cpp settings/PluginCfg.cpp settings/SettingsKeys.cpp plugin/MusicWatch.cpp
  plugin/UpdatePace.cpp plugin/ZoneSchedule.cpp support/CpuFeatures.cpp plugin/PeakScan.cpp plugin/ChannelPeakSse2.cpp)
# The meter's folder needs no Windows at all: the folder's direction (Layers.cmake) lets it
# include nothing but its own headers and the row length (sdk/Waveform.h).
file(GLOB GLOWMETER_METER_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/meter/*.cpp)
list(APPEND GLOWMETER_NATIVE_SOURCES ${GLOWMETER_METER_SOURCES})
set(GLOWMETER_NATIVE_COMPILE_ONLY gpu/BoardLight.cpp gpu/MakeLight.cpp gpu/ZoneLights.cpp)

# How the plug-in's code is built here: as in the DLL, without exceptions, but with run-time
# types, which UndefinedBehaviorSanitizer needs to check the dynamic type of CSTR and its kin
# at every call through a pointer or reference.
add_library(glowmeter_native_product INTERFACE)
target_include_directories(glowmeter_native_product INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(glowmeter_native_product INTERFACE -fno-exceptions)

# glowmeter_native_code(<target> [<options>...]): the sources above as a static library.
function(glowmeter_native_code target)
  add_library(${target} STATIC ${GLOWMETER_NATIVE_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${ARGN})
  target_link_libraries(${target} PRIVATE glowmeter_native_product glowmeter_warnings)
endfunction()

glowmeter_native_code(glowmeter_native)
add_library(glowmeter_native_compile_only OBJECT ${GLOWMETER_NATIVE_COMPILE_ONLY})
target_link_libraries(glowmeter_native_compile_only PRIVATE glowmeter_native_product glowmeter_warnings)

if(NOT GLOWMETER_TESTS)
  return()
endif()
enable_testing()

# GoogleTest from Debian's sources, built with the sanitizers like everything here.
set(GLOWMETER_GTEST_DIR /usr/src/googletest CACHE PATH "GoogleTest source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GLOWMETER_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# glowmeter_native_test(<name> <test sources>...): a test program over the native code; each
# of its tests is a CTest test of its own, named Suite.Test as in the program.
function(glowmeter_native_test name)
  add_executable(${name} ${ARGN} tests/native/SanitizerOptions.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE glowmeter_native gtest gtest_main glowmeter_warnings)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES LABELS unit)
endfunction()

# The test sources that need no Windows; the Wine builds run the same files (tests/support,
# tests/settings, tests/plugin, tests/client).
glowmeter_native_test(native_support
  tests/support/CstrTest.cpp tests/support/IntegerFormatTest.cpp tests/support/NumberListTest.cpp
  tests/support/ProfileTextTest.cpp tests/support/SystemLibraryPathTest.cpp)
glowmeter_native_test(native_settings tests/settings/SettingsKeysTest.cpp)
glowmeter_native_test(native_plugin tests/plugin/MeterMathTest.cpp tests/plugin/MusicWatchTest.cpp
  tests/plugin/UpdatePaceTest.cpp tests/plugin/ZoneScheduleTest.cpp tests/plugin/PeakScanTest.cpp)
glowmeter_native_test(native_client tests/client/LightMessageTest.cpp)
glowmeter_native_test(native_meter tests/meter/MeterDefaultsTest.cpp tests/meter/ResponseTest.cpp
  tests/meter/BandPeaksTest.cpp tests/meter/GainTest.cpp tests/meter/DelayTest.cpp tests/meter/ZoneColourTest.cpp
  tests/meter/MeterSettingsTest.cpp)

# The fuzz targets need clang's libFuzzer.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(STATUS "No fuzz targets: libFuzzer comes with clang, and ${CMAKE_CXX_COMPILER_ID} builds this lane")
  return()
endif()

set(GLOWMETER_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a CTest test")

# The native code again, instrumented for libFuzzer's coverage.
glowmeter_native_code(glowmeter_native_fuzzed -fsanitize=fuzzer-no-link)

# glowmeter_fuzz_target(<name> <sources>...): the libFuzzer program fuzz_<name>, with its seed
# corpus in tests/fuzz/corpus/<name>/ and, when there is one, the dictionary
# tests/fuzz/<name>.dict. build/native/fuzz/<name>/run [libFuzzer options] runs it on that
# corpus, adding what it finds to build/native/fuzz/<name>/corpus/ and writing the input of
# any report into build/native/fuzz/<name>/; CTest runs it for GLOWMETER_FUZZ_SECONDS and
# scripts/native-fuzz for as long as it is asked to.
function(glowmeter_fuzz_target name)
  set(target fuzz_${name})
  set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  add_executable(${target} ${ARGN} tests/native/SanitizerOptions.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE glowmeter_native_fuzzed glowmeter_warnings)

  file(MAKE_DIRECTORY ${work}/corpus)
  set(options "-print_final_stats=1 '-artifact_prefix=${work}/'")
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.dict)
    string(APPEND options " '-dict=${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.dict'")
  endif()
  file(GENERATE OUTPUT ${work}/run
    CONTENT "#!/bin/sh\nexec '$<TARGET_FILE:${target}>' ${options} \"$@\" '${work}/corpus' '${seeds}'\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  add_test(NAME fuzz.${name} COMMAND ${work}/run -max_total_time=${GLOWMETER_FUZZ_SECONDS})
  math(EXPR timeout "${GLOWMETER_FUZZ_SECONDS} + 60")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
  set_property(GLOBAL APPEND PROPERTY GLOWMETER_FUZZ_TARGETS ${name})
endfunction()

# One line a target.
glowmeter_fuzz_target(settings_text tests/fuzz/SettingsTextFuzz.cpp)
glowmeter_fuzz_target(cstr_format tests/fuzz/CstrFormatFuzz.cpp)
glowmeter_fuzz_target(meter tests/fuzz/MeterFuzz.cpp)

# The targets' names, one a line, for scripts/native-fuzz.
get_property(targets GLOBAL PROPERTY GLOWMETER_FUZZ_TARGETS)
list(JOIN targets "\n" targets)
file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${targets}\n")
