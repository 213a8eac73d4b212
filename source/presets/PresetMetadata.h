#pragma once

#include "presets/PresetRecords.h"

namespace corvel
{
/**
    The rating, tags and author kept inside a preset file: a child element of the preset's
    root named "VelmoraPresetMetadata", "PresetMetadata" or "Metadata" (any letter case),
    or, in older files, the root attributes "presetRating", "presetTags" and "presetAuthor",
    which are read but never written.
*/
class PresetMetadata
{
public:
    /** Reads a preset's metadata; a file that is not XML reads as rating 0, no tags, no author. */
    static PresetMetadataInfo read (const juce::File& file);

    /** The metadata of a parsed preset root. */
    static PresetMetadataInfo read (const juce::XmlElement& root);

    /** Writes the metadata into the file, adding the element when it has none, under the
        file's lock. The file is replaced only once the new text is completely written; on
        failure it is unchanged. */
    static juce::Result write (const juce::File& file, const PresetMetadataInfo& info);

    /** Sets the metadata on a parsed preset root, adding the element when it has none. */
    static void apply (juce::XmlElement& root, const PresetMetadataInfo& info);

    /** The first child of root that is a metadata element, or nullptr. */
    static juce::XmlElement* findMetadataElement (const juce::XmlElement& root);

    /** The rating a text stands for: its leading integer clamped to 0..5, 0 for no digits. */
    static int parseRating (const juce::String& text);

    /** An attribute by exact name, else the first whose name matches ignoring case, else "". */
    static juce::String getAttribute (const juce::XmlElement& element, const juce::String& name);

    static inline const juce::String newElementTag { "PresetMetadata" };
    static inline const juce::String notXmlError { "Preset is not valid XML" };
    static inline const juce::String writeError { "Could not write preset metadata" };
};
} // namespace corvel
