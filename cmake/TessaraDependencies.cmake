# Third-party packages, all from Debian: JUCE's module sources, libcurl, the fst
# headers for VST2, GoogleTest and Google Benchmark.

find_program (TESSARA_CCACHE ccache)

if (TESSARA_CCACHE)
    set (CMAKE_C_COMPILER_LAUNCHER "${TESSARA_CCACHE}")
    set (CMAKE_CXX_COMPILER_LAUNCHER "${TESSARA_CCACHE}")
endif()

find_package (JUCE 7.0.5 CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)
pkg_check_modules (CURL REQUIRED IMPORTED_TARGET libcurl)

# JUCE's VST2 wrapper includes the VST 2.4 header names; our shim maps them onto fst.
find_path (TESSARA_FST_INCLUDE pluginterfaces/fst/fst.h REQUIRED)
juce_set_vst2_sdk_path ("${CMAKE_CURRENT_LIST_DIR}/vst2-shim")

if (TESSARA_BUILD_TESTS)
    find_package (GTest REQUIRED)
endif()

if (TESSARA_BUILD_BENCHMARKS)
    find_package (benchmark REQUIRED)
endif()
