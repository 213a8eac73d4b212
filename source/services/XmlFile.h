#pragma once

#include <juce_core/juce_core.h>

/**
    Writing the plug-in's XML files (settings, presets, the notice cache) so that a failed
    write loses nothing: the document goes to a hidden sibling of its own first and
    replaces the file only once every byte of it is on disk (see FileReplacement).
*/
namespace XmlFile
{
/**
    Writes the element as a document with the default text format (XML declaration,
    line wrap 60, CR LF). False, with the previous file left as it was, when the
    document could not be written in full (a full disk, an unwritable folder).
*/
bool write (const juce::XmlElement& element, const juce::File& file);

/** Writes the bytes of a document that is already text (as downloaded) the same way. */
bool writeBytes (const void* data, size_t numBytes, const juce::File& file);
} // namespace XmlFile
