# Images and fonts compiled into every deliverable. Add new artwork to resources/
# and it is picked up at the next configure.

file (GLOB_RECURSE tessara_resource_files CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/resources/*.png"
    "${CMAKE_SOURCE_DIR}/resources/*.svg"
    "${CMAKE_SOURCE_DIR}/resources/*.ttf")
list (SORT tessara_resource_files)

juce_add_binary_data (tessara_resources
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES ${tessara_resource_files})
