# The plug-in. juce_add_plugin makes "Tessara", a static library holding all of our
# code and the JUCE modules; the VST3 and VST2 targets, the tests and the benchmarks
# all link that one library, so JUCE is compiled once per configuration. The version is
# the project's; the code reads it as JucePlugin_VersionString.

juce_add_plugin (Tessara
    PRODUCT_NAME "Tessara"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Velmora"
    COMPANY_WEBSITE "https://www.velmora.com"
    COMPANY_EMAIL "support@velmora.com"
    PLUGIN_MANUFACTURER_CODE Vlmr
    PLUGIN_CODE Essa
    FORMATS VST3 VST
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx Filter Modulation
    VST2_CATEGORY kPlugCategEffect
    VST3_CAN_REPLACE_VST2 FALSE
    NEEDS_CURL TRUE
    COPY_PLUGIN_AFTER_BUILD ${TESSARA_COPY_PLUGINS}
    VST3_COPY_DIR "$ENV{HOME}/.vst3"
    VST_COPY_DIR "$ENV{HOME}/.vst")

file (GLOB_RECURSE tessara_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/source/*.cpp"
    "${CMAKE_SOURCE_DIR}/source/*.h")
list (SORT tessara_sources)

target_sources (Tessara PRIVATE ${tessara_sources})

target_include_directories (Tessara PUBLIC "${CMAKE_SOURCE_DIR}/source")

target_compile_definitions (Tessara
    PUBLIC
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_MODAL_LOOPS_PERMITTED=$<BOOL:${TESSARA_BUILD_TESTS}>
        JUCE_VST3_CAN_REPLACE_VST2=0)

target_link_libraries (Tessara
    PRIVATE
        tessara_resources
        tessara_compile_options
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::juce_opengl
        PkgConfig::CURL
    PUBLIC
        juce::juce_recommended_config_flags)

# Configurations that only test the library (the sanitizer builds) skip the format
# wrappers; the library itself is the same.
if (NOT TESSARA_BUILD_PLUGIN_FORMATS)
    set_target_properties (Tessara_VST3 Tessara_VST PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# Other targets (tests, benchmarks, fuzzers) compile against the same JUCE headers and
# definitions as the library, without compiling the modules a second time.
add_library (tessara_core INTERFACE)
target_link_libraries (tessara_core INTERFACE Tessara tessara_resources PkgConfig::CURL)
target_include_directories (tessara_core INTERFACE
    $<TARGET_PROPERTY:Tessara,INCLUDE_DIRECTORIES>
    "${CMAKE_BINARY_DIR}/juce_binarydata_tessara_resources/JuceLibraryCode")
target_compile_definitions (tessara_core INTERFACE $<TARGET_PROPERTY:Tessara,COMPILE_DEFINITIONS>)
