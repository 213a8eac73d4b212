#pragma once

#include "services/FileAccess.h"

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
/** Deeper than any document of the plug-in's own, shallow enough for any thread's stack. */
inline constexpr int defaultMaxDepth = 32;

/** Decodes UTF-8 (with or without a byte order mark) or BOM-marked UTF-16; the text ends
    at the first NUL character. */
juce::String decode (const void* data, size_t numBytes);

/** True when the bytes are well-formed UTF-8: no stray continuation bytes, no overlong
    forms, no surrogates, nothing beyond Unicode, no sequence cut off at the end. */
bool isWellFormedUtf8 (const void* data, size_t numBytes);

/** The decoded text of a regular file of at most FileAccess::maxDocumentBytes; empty when
    it cannot be read, and result (when given) tells why. */
juce::String readFile (const juce::File& file, FileAccess::ReadResult* result = nullptr);

/** The document element of an XML text, or nullptr when it is not XML.

    JUCE's parser is not safe on every text: it never returns from a processing instruction
    ("<?...?>") inside an element that is followed by text ("<a><?pi?>text</a>"), some
    references ("&#x" at the end, "&<a>;", "&#xFFFFFFFF;") make it read past its text, a
    document type can expand entities without bound, and it recurses once per level of
    nesting. It also accepts a root element cut off inside its start tag. Such texts count
    as not XML: references must be well-formed names or character numbers within Unicode,
    elements may nest at most maxDepth deep, the root must be closed, and a document with
    a document type is refused. */
std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, int maxDepth = defaultMaxDepth);

/** The document element of an XML file, or nullptr when the file is missing, not XML or
    not one that readFile reads. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, int maxDepth = defaultMaxDepth);
} // namespace OutsideText
