# The host test: a small host of our own, built on JUCE's VST3 hosting, that loads the
# built Tessara.vst3 bundle the way a DAW does. It has its own copy of the few JUCE
# modules it needs, because hosting is not compiled into the plug-in library.

if (NOT TESSARA_BUILD_PLUGIN_FORMATS)
    return()
endif()

juce_add_console_app (tessara_host_test PRODUCT_NAME "TessaraHostTest")

file (GLOB tessara_host_test_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/host/*.cpp")
target_sources (tessara_host_test PRIVATE ${tessara_host_test_sources} "${CMAKE_SOURCE_DIR}/tests/support/RealInput.cpp")


target_compile_definitions (tessara_host_test PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    TESSARA_PROJECT_VERSION="${PROJECT_VERSION}"
    TESSARA_VST3_BINARY="$<TARGET_FILE:Tessara_VST3>"
    TESSARA_VST2_BINARY="$<TARGET_FILE:Tessara_VST>")

target_include_directories (tessara_host_test PRIVATE "${CMAKE_SOURCE_DIR}/tests")

target_link_libraries (tessara_host_test PRIVATE
    juce::juce_audio_processors
    juce::juce_recommended_config_flags
    GTest::gtest
    X11::X11
    X11::Xtst
    ${CMAKE_DL_LIBS})

add_dependencies (tessara_host_test Tessara_VST3 Tessara_VST)
tessara_use_test_launcher (tessara_host_test)

# As in the unit tests, the "Live" tests drive real input against the refresh: one at a time.
gtest_discover_tests (tessara_host_test
    TEST_FILTER "-Live*"
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS host TIMEOUT 300)
gtest_discover_tests (tessara_host_test
    TEST_FILTER "Live*"
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS host TIMEOUT 300 RUN_SERIAL TRUE)
