# libFuzzer targets over the parsers of outside input. Needs clang; each file in
# tests/fuzz/ is one fuzzer, with its seed corpus in tests/fuzz/corpus/<name>/.

if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message (FATAL_ERROR "TESSARA_BUILD_FUZZERS needs clang (configure with CXX=clang++)")
endif()

file (GLOB tessara_fuzz_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp")

foreach (fuzz_source ${tessara_fuzz_sources})
    get_filename_component (fuzz_name "${fuzz_source}" NAME_WE)
    add_executable (${fuzz_name} "${fuzz_source}")
    target_link_libraries (${fuzz_name} PRIVATE tessara_core)
    target_include_directories (${fuzz_name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_options (${fuzz_name} PRIVATE -fsanitize=fuzzer)
endforeach()
