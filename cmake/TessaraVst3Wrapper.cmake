# The VST3 wrapper, with one mend. JUCE 7.0.5's wrapper on Linux keeps one entry per
# open editor for the host's run loop, but a closing editor erases every entry of that
# loop at once: the editors still open then get no more events (no input, no repaints,
# no timers) until another editor opens. The VST3 target compiles a patched copy of
# the wrapper, made in the build tree; Debian's JUCE sources stay as they are.

find_program (TESSARA_PATCH_EXECUTABLE patch REQUIRED)

get_target_property (tessara_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set (tessara_wrapper_folder "${tessara_juce_modules}/juce_audio_plugin_client/VST3")
set (tessara_wrapper_patch "${CMAKE_SOURCE_DIR}/cmake/patches/vst3-wrapper-run-loops.patch")
set (tessara_patched_wrapper "${CMAKE_BINARY_DIR}/patched-juce/juce_VST3_Wrapper.cpp")

add_custom_command (OUTPUT "${tessara_patched_wrapper}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/patched-juce"
    COMMAND "${TESSARA_PATCH_EXECUTABLE}" --quiet --force --reject-file=-
        --output "${tessara_patched_wrapper}.new" "${tessara_wrapper_folder}/juce_VST3_Wrapper.cpp"
        "${tessara_wrapper_patch}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${tessara_patched_wrapper}.new" "${tessara_patched_wrapper}"
    DEPENDS "${tessara_wrapper_folder}/juce_VST3_Wrapper.cpp" "${tessara_wrapper_patch}"
    COMMENT "Patching JUCE's VST3 wrapper"
    VERBATIM)

# The wrapper's own includes ("../utility/...") resolve from its original folder.
set_source_files_properties ("${tessara_patched_wrapper}" PROPERTIES
    GENERATED TRUE
    INCLUDE_DIRECTORIES "${tessara_wrapper_folder}")

# The format's source list names the module's entry file, which only includes the
# wrapper: the patched wrapper takes its place.
get_target_property (tessara_vst3_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list (TRANSFORM tessara_vst3_client_sources
    REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$" "${tessara_patched_wrapper}")

if (NOT tessara_patched_wrapper IN_LIST tessara_vst3_client_sources)
    message (FATAL_ERROR "The VST3 wrapper's entry file is not among the VST3 client sources")
endif()

set_target_properties (juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${tessara_vst3_client_sources}")
