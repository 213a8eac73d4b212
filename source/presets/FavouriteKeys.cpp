/*
 * Keeps an ordered list and a hashed set in step. The set decides whether a key is new or present,
 * and the list is touched after that, so both hold the same keys.
 */
#include "presets/FavouriteKeys.h"

namespace corvel
{
FavouriteKeys::FavouriteKeys (const juce::StringArray& list)
{
    for (const auto& key : list)
        add (key);
}

bool FavouriteKeys::add (const juce::String& key)
{
    if (key.isEmpty() || ! lookup.insert (key).second)
        return false;

    ordered.add (key);
    return true;
}

bool FavouriteKeys::remove (const juce::String& key)
{
    if (lookup.erase (key) == 0)
        return false;

    ordered.removeString (key);
    return true;
}

void FavouriteKeys::removeAll (const juce::StringArray& keys)
{
    auto removed = false;

    for (const auto& key : keys)
        removed = lookup.erase (key) > 0 || removed;

    if (! removed)
        return;

    // One pass rebuilds the list, however many keys went: a, b, c without b becomes a, c.
    juce::StringArray kept;
    kept.ensureStorageAllocated ((int) lookup.size());

    for (const auto& key : ordered)
        if (lookup.find (key) != lookup.end())
            kept.add (key);

    ordered = std::move (kept);
}
} // namespace corvel
