# Tools run by hand, whose output is committed: the artwork generator draws the knob
# film strips and the padlock badge into resources/images.

add_executable (tessara_artwork "${CMAKE_SOURCE_DIR}/tools/artwork/ArtworkGenerator.cpp")
target_link_libraries (tessara_artwork PRIVATE tessara_core tessara_compile_options)
