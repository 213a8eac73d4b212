# Benchmarks (Google Benchmark): speed and memory figures, never pass/fail timings. The
# figures that count are those of a Release build, the flags the plug-in ships with; the
# summary says so when the build is another.

file (GLOB tessara_benchmark_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/benchmarks/*.cpp")

if (tessara_benchmark_sources)
    add_executable (tessara_benchmarks ${tessara_benchmark_sources})
    target_link_libraries (tessara_benchmarks PRIVATE tessara_core benchmark::benchmark tessara_compile_options)
    target_compile_definitions (tessara_benchmarks PRIVATE
        TESSARA_BENCHMARK_BUILD_TYPE="$<IF:$<BOOL:$<CONFIG>>,$<CONFIG>,none>")
endif()
