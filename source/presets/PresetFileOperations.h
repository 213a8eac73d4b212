#pragma once

#include "presets/PresetBrowserEvents.h"
#include "presets/PresetLibrary.h"

namespace corvel
{
/**
    The changes the preset browser makes to files and folders: bank and category folders
    are created and deleted, presets are moved, renamed and deleted. Each operation keeps
    the favourites, the current preset and the scan signatures in step, reports what it
    changed through the browser's events, returns the text the user is to see when it
    fails, and then leaves everything as it was.

    Existing banks and categories are always reached through the folders the scan found,
    never through a cleaned-up spelling of their names. Message thread only.
*/
class PresetFileOperations
{
public:
    PresetFileOperations (PresetLibrary& library, PresetBrowserEvents& events);

    //==============================================================================
    /** The first editable location that is not a bank location, else the first editable
        location, else -1. */
    int findDefaultEditableLocation() const;

    /** The location that holds an editable bank of that name (a new bank goes to the
        default editable location), or -1. */
    int findEditableLocationForBank (const juce::String& bank) const;

    /** True when the bank's presets and folders may be changed; a bank that does not exist
        yet may be created whenever an editable location exists. */
    bool isBankEditable (const juce::String& bank) const;

    /** The folder of a bank, or of a category inside it, in the bank's editable location;
        empty when there is none. */
    juce::String getFolderForBank (const juce::String& bank, const juce::String& category) const;

    /** The target of a create, move or delete. Names of existing banks and categories are
        kept as they are; new names are cleaned with makeFolderName. */
    PresetFolderTarget makeFolderTarget (const juce::String& bank, const juce::String& category) const;

    /** The error text of a target that names no usable folder, else an empty text. */
    static juce::String checkTargetFolder (const PresetFolderTarget& target);

    /** The favourite keys of the presets anywhere below folder. */
    juce::StringArray getFavouriteKeysUnder (const juce::File& folder) const;

    /** A name typed for a new folder, trimmed and made a legal file name; empty when
        nothing is left or the name is "All Categories". */
    static juce::String makeFolderName (const juce::String& name);

    /** True when path lies below folder (the folder itself is not inside). */
    static bool isInsideFolder (const juce::String& path, const juce::File& folder);

    /** A typed preset name with white space trimmed, the characters file names may not
        hold removed, cut to 128 characters and without a typed ".vlp" at its end. */
    static juce::String cleanPresetName (const juce::String& name);

    //==============================================================================
    /** Creates a bank or category folder (parents included); rescans after it when asked. */
    juce::Result createFolder (const PresetFolderTarget& target, bool failIfExists, bool rescanAfter);

    /** Moves a preset file into the target folder, creating the folder when needed. On
        another disk the file is copied and removed only once the copy is complete. */
    juce::Result movePreset (const juce::File& preset, const PresetFolderTarget& target);

    /** Deletes a preset file for good. */
    juce::Result deletePreset (const juce::File& preset);

    /** Deletes a bank or category folder with everything in it (links inside are removed,
        not followed). When only part of it could be deleted, the favourites and the current
        preset of what is gone are let go all the same. */
    juce::Result deleteFolder (const PresetFolderTarget& target);

    /** Renames the entry's file inside its own folder and updates the entry and the live
        library; the host, when it has the preset loaded, takes the new path and keeps its
        sound. */
    juce::Result renamePreset (PresetEntry& entry, const juce::String& newName);

    /** Takes keys out of the favourites file; a failed write is shown to the user. */
    void removeFavourites (const juce::StringArray& keys);

    static constexpr int maxPresetNameLength = 128;
    static inline const juce::String presetExtension { ".vlp" };

private:
    struct FavouriteFile
    {
        juce::String key;
        juce::File file;
    };

    /** The favourites anywhere below folder, each with its file. */
    juce::Array<FavouriteFile> findFavouritesUnder (const juce::File& folder) const;

    bool isEditableLocation (const juce::String& path) const;
    bool isFavourite (const juce::String& key) const;
    void replaceFavourite (const juce::String& oldKey, const juce::String& newKey);
    void reportFavouritesWrite (const juce::Result& result);
    const PresetFolderEntry* findBankFolder (const juce::String& bank, int locationIndex) const;
    const PresetFolderEntry* findCategoryFolder (const juce::String& bank, const juce::String& category) const;
    bool bankExists (const juce::String& bank) const;
    bool categoryExists (const juce::String& bank, const juce::String& category) const;

    PresetLibrary& library;
    PresetBrowserEvents& events;

    JUCE_DECLARE_NON_COPYABLE (PresetFileOperations)
};
} // namespace corvel
