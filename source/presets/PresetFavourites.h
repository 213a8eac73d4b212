#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace corvel
{
/**
    The favourites file: root "VelmoraPresetFavorites" with one "Preset" child per
    favourite, whose "path" attribute holds the preset's favourite key.

    Several plug-in instances share the file, so every change reloads it, applies that one
    change and saves at once; no instance writes back a stale copy of the list.
*/
class PresetFavourites
{
public:
    explicit PresetFavourites (juce::File favouritesFile);

    const juce::File& getFile() const noexcept { return file; }
    const juce::StringArray& getKeys() const noexcept { return keys; }
    bool contains (const juce::String& key) const { return keys.contains (key); }

    /** Replaces the list with the file's contents; a missing or broken file gives an empty list. */
    void loadFavourites();

    /** Writes the list to the file. */
    juce::Result saveFavourites() const;

    /** Reloads the file, applies change to the list and saves. When the save fails, the
        list goes back to what the file holds and the error is returned. */
    juce::Result update (const std::function<void (juce::StringArray&)>& change);

    /** Makes key a favourite or not (through update). */
    juce::Result setFavourite (const juce::String& key, bool shouldBeFavourite);

    /** The keys a favourites document lists: the "path" of every "Preset" child (any
        letter case), each once, empty ones left out. */
    static juce::StringArray readKeys (const juce::XmlElement& root);

    /** Appends key when it is not empty and not yet present. */
    static void addFavouriteKey (juce::StringArray& list, const juce::String& key);

    static inline const juce::String rootTag { "VelmoraPresetFavorites" };
    static inline const juce::String presetTag { "Preset" };
    static inline const juce::String pathAttribute { "path" };
    static inline const juce::String writeError { "Could not save the favourites" };

private:
    juce::File file;
    juce::StringArray keys;
};
} // namespace corvel
