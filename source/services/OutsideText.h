#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    Text from outside the plug-in (files, clipboard, downloads) turned into a String that
    is always well-formed. JUCE's UTF-8 handling trusts its input: a truncated multi-byte
    sequence makes its parsers read past the end of the text. Here every byte that does
    not belong to a complete, well-formed UTF-8 sequence is taken as a Latin-1 character,
    so nothing is lost and nothing is read beyond the data.
*/
namespace OutsideText
{
/** Decodes UTF-8 (with or without a byte order mark) or BOM-marked UTF-16; the text ends
    at the first NUL character. */
juce::String decode (const void* data, size_t numBytes);

/** The decoded text of a file; empty when it cannot be read. */
juce::String readFile (const juce::File& file);

/** The document element of an XML text, or nullptr when it is not XML.

    JUCE's parser is not safe on every text: it never returns from a processing instruction
    ("<?...?>") inside an element that is followed by text ("<a><?pi?>text</a>"), and some
    references ("&#x" at the end, "&<a>;", "&#xFFFFFFFF;") make it read past its text.
    It also accepts a root element cut off inside its start tag. Such texts count as not
    XML: only the five named references and character numbers within Unicode are
    accepted, the root must be closed, and no document type is loaded from outside. */
std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);

/** The document element of an XML file, or nullptr when the file is missing or not XML. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);
} // namespace OutsideText
