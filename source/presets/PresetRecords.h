#pragma once

#include "services/ProductInfo.h"

#include <juce_core/juce_core.h>

/**
    The plain value records of the preset library: where presets live, what the scanner
    found, what a rescan compares and what the lists show. They carry no behaviour; the
    rules that fill them live in PresetLocations, PresetScanner and PresetLists.
*/
namespace corvel
{
/** One root folder that the library scans. */
struct PresetLocation
{
    juce::String path; // full path of the location's folder
    juce::String displayName; // for a bank location: the bank the whole location forms
    juce::String defaultBank; // bank of the files lying directly in the folder
    bool isBank = false; // true: sub-folders are categories; false: each sub-folder is a bank
    bool editable = true; // false: nothing in this location may be changed
};

/** One preset file of the library. */
struct PresetEntry
{
    juce::String path;
    juce::String name;
    juce::String bank;
    juce::String category; // "All Presets" when the file lies directly in its bank folder
    juce::String favouriteKey;
    int rating = 0;
    juce::String tags;
    juce::String author;
    bool isFavourite = false;
    bool editable = true;
};

/** One scanned folder that names a bank or a category. */
struct PresetFolderEntry
{
    juce::String path;
    juce::String relativePath; // relative to its location, with forward slashes
    juce::String bank;
    juce::String category;
    bool isCategory = false;
    bool editable = true;
};

/** What a rescan compares to decide whether anything changed on disk. */
struct ScanSignature
{
    juce::String key; // "preset:" or "folder:" followed by the favourite key
    juce::int64 modified = 0; // last write, milliseconds since 1970 (0 when unreadable)
    juce::int64 size = 0; // bytes (0 when unreadable)

    bool operator== (const ScanSignature& other) const noexcept
    {
        return key == other.key && modified == other.modified && size == other.size;
    }

    bool operator!= (const ScanSignature& other) const noexcept { return ! operator== (other); }
};

/** A bank or category folder as the target of a create, move or delete. */
struct PresetFolderTarget
{
    juce::String bank;
    juce::String category;
    juce::String folder;
};

/** The user-editable facts kept inside a preset file. */
struct PresetMetadataInfo
{
    int rating = 0; // 0 to 5
    juce::String tags;
    juce::String author;
};

/** One row of the BANKS or CATEGORIES list. */
struct PresetListRow
{
    juce::String name;
    int count = 0;

    bool operator== (const PresetListRow& other) const noexcept { return name == other.name && count == other.count; }
};

/** Fixed names the library and its lists use. "All Presets", "Favorites" and "All
    Categories" never name folders. */
namespace PresetNames
{
inline const juce::String allPresets { "All Presets" };
inline const juce::String favourites { "Favorites" };
inline const juce::String allCategories { "All Categories" }; // no category: the whole bank
inline const juce::String stagingPrefix { ProductInfo::stagingPrefix };

/** The rows of the BANKS list that are no bank folder. */
inline bool isReservedBank (const juce::String& bank)
{
    return bank == allPresets || bank == favourites;
}

/** The texts that stand for "no category" rather than naming a category folder. */
inline bool isReservedCategory (const juce::String& category)
{
    return category == allPresets || category == allCategories;
}
} // namespace PresetNames
} // namespace corvel
