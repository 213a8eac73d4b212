#pragma once

#include "presets/PresetRecords.h"

namespace corvel
{
/**
    The folders the library scans and the rules that place a file in them: which location
    holds a path, its path relative to that location, its bank and category, and its
    favourite key. Paths are full paths as text (a host may hand over any text as its
    current preset). A value type: the scanner thread works on its own copy.
*/
class PresetLocations
{
public:
    PresetLocations() = default;

    /** Makes root the presets root and the one default location ("Factory" bank,
        sub-folders are banks, editable); an empty root gives no location. */
    void setPresetRoot (const juce::String& root);

    /** Replaces the location list (the presets root stays). */
    void setLocations (juce::Array<PresetLocation> newLocations);

    const juce::Array<PresetLocation>& getLocations() const noexcept { return locations; }
    const juce::String& getPresetRoot() const noexcept { return presetsRoot; }
    bool isEmpty() const noexcept { return locations.isEmpty(); }

    /** The location holding path (the longest such path wins, the first of equal
        lengths), or -1. */
    int findLocationIndex (const juce::String& path) const;

    /** The path below the holding location (or the presets root) with forward slashes,
        else the file name alone. */
    juce::String getRelativePath (const juce::String& path) const;

    /** The relative path split at its slashes, empty parts removed. */
    juce::StringArray getRelativeComponents (const juce::String& path) const;

    /** Sets the entry's bank, category and editable flag from its path. */
    void placeEntry (PresetEntry& entry) const;

    /** Fills a folder entry for a scanned folder; false when the folder names no bank
        or category. */
    bool describeFolder (const juce::String& path, PresetFolderEntry& entry) const;

    /** The key of a file or folder in the favourites list and in scan signatures. */
    juce::String getFavouriteKey (const juce::String& path) const;

    /** One text describing every location; a rescan with another text is a full one. */
    juce::String buildScanFingerprint() const;

private:
    const PresetLocation* findLocation (const juce::String& path) const;

    juce::Array<PresetLocation> locations;
    juce::String presetsRoot;
};
} // namespace corvel
