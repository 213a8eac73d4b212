# Benchmarks (Google Benchmark): speed and memory figures, never pass/fail timings.

file (GLOB tessara_benchmark_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/benchmarks/*.cpp")

if (tessara_benchmark_sources)
    add_executable (tessara_benchmarks ${tessara_benchmark_sources})
    target_link_libraries (tessara_benchmarks PRIVATE tessara_core benchmark::benchmark tessara_compile_options)
endif()
