#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/**
    The text side of the plug-in's state element. State text reaches the plug-in from
    outside (host chunks, the clipboard, preset files), so it is parsed only through
    the guarded parser here, and its attributes are read with readers that cope with
    any text.
*/
namespace StateXml
{
/** The largest state text accepted; a real state element is a few kilobytes. */
inline constexpr size_t maxTextBytes = 128 * 1024;

/** The most '<' characters a state text may hold. Every element needs one, so this
    bounds the parser's recursion; a real state text holds fewer than ten. */
inline constexpr int maxMarkupCount = 64;

/** The magic number of the host chunk's binary wrapper. */
inline constexpr juce::uint32 chunkMagic = 0x21324356;

/** The separator of the state's list attributes. */
inline constexpr juce::juce_wchar listSeparator = '|';

/** The state element's tag: the product name without spaces, then "_SETTINGS". */
juce::String tagFor (const juce::String& productName);

/**
    Bytes as text, when they are well-formed UTF-8 of at most maxTextBytes bytes. The
    text ends at the first zero byte; a leading byte-order mark is dropped.
*/
std::optional<juce::String> textFromUtf8 (const void* data, size_t numBytes);

/** The same check for text that is already a string (the clipboard's). */
std::optional<juce::String> checkedText (const juce::String& text);

/**
    Parses state text from outside. Gives nothing for text that is too long, is not
    well-formed UTF-8, declares a document type (entities and external files), holds
    more markup than a state element can, or does not parse.
*/
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/**
    Reads the host chunk's binary wrapper: the 32-bit little-endian magic number, a
    32-bit little-endian text length above 0, then the UTF-8 text (at most that length
    and at most the bytes that follow the header).
*/
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t numBytes);

/** An integer read as String::getIntValue reads it, saturated to the int range. */
int toInt (juce::StringRef text) noexcept;

/** An attribute as a number; nothing when it is missing or not a finite number. */
std::optional<double> readNumber (const juce::XmlElement& element, juce::StringRef name);

/** An attribute as an integer (toInt), or the default when it is missing. */
int readInt (const juce::XmlElement& element, juce::StringRef name, int defaultValue);

/**
    The first maxPieces pieces of a list attribute split at the separator (the default
    text when the attribute is missing); fewer when the text holds fewer.
*/
juce::StringArray
readList (const juce::XmlElement& element, juce::StringRef name, const juce::String& defaultText, int maxPieces);

/** Ten or any number of integers joined with the separator. */
template <typename Container>
juce::String joinInts (const Container& values)
{
    juce::String text;
    bool first = true;

    for (const auto v : values)
    {
        if (! first)
            text << juce::String::charToString (listSeparator);

        text << juce::String (v);
        first = false;
    }

    return text;
}
} // namespace StateXml
