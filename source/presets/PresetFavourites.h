#pragma once

#include "presets/FavouriteKeys.h"

#include <functional>

namespace corvel
{
/**
    The favourites file: root "VelmoraPresetFavorites" with one "Preset" child per
    favourite, whose "path" attribute holds the preset's favourite key.

    Several plug-in instances share the file, in this process and in others, so every
    change takes the file's lock, reloads it, applies that one change and saves at once;
    no instance writes back a stale copy of the list.
*/
class PresetFavourites
{
public:
    explicit PresetFavourites (juce::File favouritesFile);

    const juce::File& getFile() const noexcept { return file; }
    const juce::StringArray& getKeys() const noexcept { return keys.getKeys(); }
    const FavouriteKeys& getKeySet() const noexcept { return keys; }
    bool contains (const juce::String& key) const { return keys.contains (key); }

    /** Replaces the list with the file's contents; a missing or broken file gives an empty
        list, and so does a file far larger than any favourites file or one that is no
        regular file, which is not read. */
    void loadFavourites();

    /** Writes the list to the file. */
    juce::Result saveFavourites() const;

    /** Under the file's lock: reloads the file, applies change to the list and saves. When
        the save fails, the list goes back to what the file holds and the error is returned.
        A file that is there but cannot be read is not written over. */
    juce::Result update (const std::function<void (FavouriteKeys&)>& change);

    /** Makes key a favourite or not (through update). */
    juce::Result setFavourite (const juce::String& key, bool shouldBeFavourite);

    /** The keys a favourites document lists: the "path" of every "Preset" child (any
        letter case), each once, empty ones left out. */
    static FavouriteKeys readKeys (const juce::XmlElement& root);

    static inline const juce::String rootTag { "VelmoraPresetFavorites" };
    static inline const juce::String presetTag { "Preset" };
    static inline const juce::String pathAttribute { "path" };
    static inline const juce::String writeError { "Could not save the favourites" };

private:
    /** Loads the file; false when something is there that could not be read. */
    bool load();
    juce::Result failure() const;

    juce::File file;
    FavouriteKeys keys;
};
} // namespace corvel
