#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    Preset files (".vlp") on disk: an XML document whose root is the state element.
    Both the reader and the writer require the preset marker within a file's first
    4096 bytes.
*/
namespace PresetFile
{
/** How many leading bytes of a file must hold the marker. */
inline constexpr int markerWindowBytes = 4096;

/** True when the file is a regular file that opens and its first 4096 bytes contain
    the marker. */
bool hasMarker (const juce::File& file);

/**
    Reads a preset file: nothing when the path is empty or not absolute, names no
    regular file, the file is empty or larger than a state text can be, cannot be
    read, lacks the marker, holds bytes that no text holds, or does not parse. A byte
    that is not UTF-8 is read as Latin-1. The file's text is parsed as outside input
    (no external entities, bounded nesting).
*/
std::unique_ptr<juce::XmlElement> read (const juce::String& path);

/** Writes the element with the default text format (XML declaration, line wrap 60,
    CR LF), replacing the file through a hidden sibling. False, with the previous file
    kept, when that fails. */
bool write (const juce::XmlElement& element, const juce::File& file);
} // namespace PresetFile
