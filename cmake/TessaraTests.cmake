# Unit tests: one GoogleTest binary per source subsystem (tests/<subsystem>/ mirrors
# source/<subsystem>/), all sharing tests/support. Every test runs with HOME and
# XDG_DATA_HOME pointing at a fresh temporary folder of its own (see TestMain.cpp), also
# when a whole test binary runs in one process.
#
# Tests whose suite name ends in "Concurrency" are the threading tests that the
# ThreadSanitizer configuration runs. Tests whose suite name starts with "Live" drive a
# window on the display with real pointer and key events (the X test extension): the
# pointer and the keyboard focus belong to the whole display, so CTest runs those one
# at a time, with nothing else beside them.

include (GoogleTest)
find_package (X11 REQUIRED)

file (GLOB tessara_test_support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")

add_library (tessara_test_support STATIC ${tessara_test_support})
target_link_libraries (tessara_test_support PUBLIC tessara_core GTest::gtest GTest::gmock X11::X11 X11::Xtst tessara_compile_options)
target_include_directories (tessara_test_support PUBLIC "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions (tessara_test_support PUBLIC
    TESSARA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TESSARA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TESSARA_PROJECT_VERSION="${PROJECT_VERSION}")

foreach (subsystem services engine uikit presets editor)
    file (GLOB_RECURSE subsystem_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${subsystem}/*.cpp")

    if (NOT subsystem_tests)
        continue()
    endif()

    set (test_target tessara_${subsystem}_tests)
    add_executable (${test_target} ${subsystem_tests})
    target_link_libraries (${test_target} PRIVATE tessara_test_support)
    gtest_discover_tests (${test_target}
        TEST_FILTER "-Live*"
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${subsystem} TIMEOUT 300)
    gtest_discover_tests (${test_target}
        TEST_FILTER "Live*"
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${subsystem} TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()

include (TessaraHostTest)
