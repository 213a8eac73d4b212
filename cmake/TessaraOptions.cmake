# Build switches. The release build (scripts/setup.sh) uses the defaults; the test
# script turns on tests, benchmarks and, per configuration, a sanitizer.

option (TESSARA_BUILD_PLUGIN_FORMATS "Build the VST3 and VST2 plug-ins (and the host test) by default" ON)
option (TESSARA_BUILD_TESTS "Build the unit tests, the gallery and the host test" OFF)
option (TESSARA_BUILD_BENCHMARKS "Build the benchmarks" OFF)
option (TESSARA_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
option (TESSARA_BUILD_TOOLS "Build the artwork generator (run by hand, output committed)" OFF)
option (TESSARA_COPY_PLUGINS "Install the plug-ins into ~/.vst3 and ~/.vst after building" OFF)
set (TESSARA_SANITIZER "" CACHE STRING "Sanitizer for this configuration: empty, 'address', or 'thread'")

set (CMAKE_CXX_STANDARD 17)
set (CMAKE_CXX_STANDARD_REQUIRED ON)
set (CMAKE_CXX_EXTENSIONS OFF)
set (CMAKE_POSITION_INDEPENDENT_CODE ON)
set (CMAKE_EXPORT_COMPILE_COMMANDS ON)

if (NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set (CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
