#pragma once

#include <juce_core/juce_core.h>

#include <unordered_set>

namespace corvel
{
/**
    The favourite keys in the favourites file's order, with a hashed set beside them, so
    that asking whether a preset is a favourite costs the same for 3 000 favourites as
    for three.
*/
class FavouriteKeys
{
public:
    FavouriteKeys() = default;

    /** The keys of list, each once and in order; empty ones are left out. */
    explicit FavouriteKeys (const juce::StringArray& list);

    bool contains (const juce::String& key) const { return lookup.find (key) != lookup.end(); }

    /** Appends key when it is not empty and not yet present; true when it was added. */
    bool add (const juce::String& key);

    /** Takes key out; true when it was there. */
    bool remove (const juce::String& key);

    /** Takes every key of keys out. */
    void removeAll (const juce::StringArray& keys);

    const juce::StringArray& getKeys() const noexcept { return ordered; }
    int size() const noexcept { return ordered.size(); }
    bool isEmpty() const noexcept { return ordered.isEmpty(); }

    bool operator== (const FavouriteKeys& other) const { return ordered == other.ordered; }
    bool operator!= (const FavouriteKeys& other) const { return ! operator== (other); }

private:
    juce::StringArray ordered;
    std::unordered_set<juce::String> lookup;
};
} // namespace corvel
