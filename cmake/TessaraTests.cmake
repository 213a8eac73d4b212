# Unit tests: one GoogleTest binary per source subsystem (tests/<subsystem>/ mirrors
# source/<subsystem>/), all sharing tests/support. Every test runs with HOME and
# XDG_DATA_HOME pointing at a fresh temporary folder of its own (see TestMain.cpp), also
# when a whole test binary runs in one process.
#
# CTest starts every test process through scripts/run-test.sh, which gives it a virtual
# X display of its own with a window manager: parallel tests never share a pointer, a
# keyboard focus or a clipboard, so one test's window cannot close another's popup menu.
#
# Tests whose suite name ends in "Concurrency" are the threading tests that the
# ThreadSanitizer configuration runs. Tests whose suite name starts with "Live" drive a
# window with real pointer and key events (the X test extension) and wait on the real
# refresh timers: CTest runs those one at a time, with nothing else beside them, so that
# a loaded machine cannot stretch the time between a real event and the refresh.

include (GoogleTest)
find_package (X11 REQUIRED)

# Runs a test binary's tests through the display launcher. GoogleTest's discovery
# prefixes the CROSSCOMPILING_EMULATOR (CMake before 3.29) or the TEST_LAUNCHER (3.29
# on) to every test command.
function (tessara_use_test_launcher target)
    set_target_properties (${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/run-test.sh"
        TEST_LAUNCHER "${CMAKE_SOURCE_DIR}/scripts/run-test.sh")
endfunction()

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
    tessara_use_test_launcher (${test_target})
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
