# Warnings and sanitizers, applied to our own targets through tessara_compile_options.

add_library (tessara_compile_options INTERFACE)

target_compile_options (tessara_compile_options INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)

# The engine's AVX2 paths hold eight-float and four-double vectors in functions that are all
# inlined into the AVX2 entry points: no such vector crosses a call, so the compilers' notes
# on how one would be passed do not apply.
set_source_files_properties (
    "${CMAKE_SOURCE_DIR}/source/engine/FormantBankControl.cpp"
    "${CMAKE_SOURCE_DIR}/source/engine/FormantBankKernel.cpp"
    "${CMAKE_SOURCE_DIR}/source/engine/SoftClip.cpp"
    PROPERTIES COMPILE_OPTIONS -Wno-psabi)

if (TESSARA_SANITIZER STREQUAL "address")
    set (tessara_sanitizer_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif (TESSARA_SANITIZER STREQUAL "thread")
    set (tessara_sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif (NOT TESSARA_SANITIZER STREQUAL "")
    message (FATAL_ERROR "Unknown TESSARA_SANITIZER '${TESSARA_SANITIZER}'")
endif()

if (tessara_sanitizer_flags)
    # The whole program, JUCE included, is built with the sanitizer so that its
    # reports cover the framework code our objects call into.
    add_compile_options (${tessara_sanitizer_flags})
    add_link_options (${tessara_sanitizer_flags})
endif()

if (TESSARA_BUILD_FUZZERS)
    # Coverage instrumentation for everything the fuzzers reach, plus the address and
    # undefined-behaviour checks that turn silent corruption into findings.
    add_compile_options (-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options (-fsanitize=address,undefined)
endif()
