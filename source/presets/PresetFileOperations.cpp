/*
 * Creates, moves, renames and deletes preset files and folders, and keeps the favourites, the
 * current preset and the browser's lists in step with the disk. A bank and category name first
 * become a PresetFolderTarget through makeFolderTarget, which the folder operations and movePreset
 * then take. The file operations check first, note the favourite state, change the disk, and only
 * then report to events and update the favourites through the library. Errors come back as a
 * juce::Result, except a failed favourites write, which goes to events.showError because the files
 * have changed by then.
 */
#include "presets/PresetFileOperations.h"

#include "presets/PresetPaths.h"
#include "services/FileAccess.h"

#include <cstring>

namespace corvel
{
namespace
{
/** The topmost folder on the way to folder that does not exist yet, or an invalid file. */
juce::File findFirstMissingFolder (const juce::File& folder)
{
    // Walks up from folder and keeps the last missing one: with only /P on disk, /P/Lead/Warm
    // gives Warm, then Lead, stops at /P and returns /P/Lead.
    juce::File missing;

    for (auto f = folder; f.getFullPathName().isNotEmpty() && ! PresetPaths::itemExists (f); f = f.getParentDirectory())
    {
        missing = f;

        // A root folder is its own parent, so without this the walk would never end when even the
        // root is missing.
        if (f.getParentDirectory() == f)
            break;
    }

    return missing;
}

/** Removes the empty folders from folder up to and including top, which a failed move made. */
void removeCreatedFolders (const juce::File& folder, const juce::File& top)
{
    // No top means that every folder was there before the move, so none may be removed.
    if (top.getFullPathName().isEmpty())
        return;

    for (auto f = folder; f.getFullPathName().isNotEmpty(); f = f.getParentDirectory())
    {
        // deleteFile fails on a folder that still holds something, which ends the walk and keeps
        // that folder. The comparison with top comes last, so that top itself is removed too but
        // nothing above it.
        if (! f.isDirectory() || f.isSymbolicLink() || ! f.deleteFile() || f == top)
            break;
    }
}
} // namespace

PresetFileOperations::PresetFileOperations (PresetLibrary& libraryToChange, PresetBrowserEvents& eventsToReport)
    : library (libraryToChange)
    , events (eventsToReport)
{
}

//==============================================================================
int PresetFileOperations::findDefaultEditableLocation() const
{
    const auto& locations = library.getLocations().getLocations();

    // A location that is no bank itself comes first, because getFolderForBank can put a bank of
    // any name beneath it as a subfolder.
    for (int i = 0; i < locations.size(); ++i)
        if (locations.getReference (i).editable && ! locations.getReference (i).isBank)
            return i;

    for (int i = 0; i < locations.size(); ++i)
        if (locations.getReference (i).editable)
            return i;

    return -1;
}

// Returns an index into the library's locations, or -1 when the bank cannot be edited. A bank
// location of that name decides first, then the scanned folders, then the presets; a bank found in
// none of them gets the default editable location.
int PresetFileOperations::findEditableLocationForBank (const juce::String& bank) const
{
    if (PresetNames::isReservedBank (bank))
        return -1;

    const auto& locations = library.getLocations();
    const auto& list = locations.getLocations();

    // A read-only bank location ends the search with -1, so no second bank of the same name is
    // started in another location.
    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i).isBank && list.getReference (i).displayName == bank)
            return list.getReference (i).editable ? i : -1;

    // Read-only matches are passed over here, so a bank that lies in both a read-only and an
    // editable location resolves to the editable one.
    for (const auto& folder : library.getFolderEntries())
        if (folder.bank == bank && folder.editable)
            return locations.findLocationIndex (folder.path);

    for (const auto& entry : library.getEntries())
        if (entry.bank == bank && entry.editable)
            return locations.findLocationIndex (entry.path);

    return findDefaultEditableLocation();
}

// Asks the same sources in the same order as findEditableLocationForBank, but the first match
// decides even when it is read-only. An unknown bank is editable when there is a location to
// create it in.
bool PresetFileOperations::isBankEditable (const juce::String& bank) const
{
    if (PresetNames::isReservedBank (bank))
        return false;

    for (const auto& location : library.getLocations().getLocations())
        if (location.isBank && location.displayName == bank)
            return location.editable;

    for (const auto& folder : library.getFolderEntries())
        if (folder.bank == bank)
            return folder.editable;

    for (const auto& entry : library.getEntries())
        if (entry.bank == bank)
            return entry.editable;

    return findDefaultEditableLocation() >= 0;
}

// Builds the path without checking that the folder exists; createFolder and checkTargetFolder do
// that. An empty string means that the bank is reserved, unnamed or has no editable location.
juce::String PresetFileOperations::getFolderForBank (const juce::String& bank, const juce::String& category) const
{
    if (bank.isEmpty() || PresetNames::isReservedBank (bank))
        return {};

    const auto index = findEditableLocationForBank (bank);

    if (index < 0)
        return {};

    const auto& location = library.getLocations().getLocations().getReference (index);
    const juce::File locationFolder (location.path);
    // A bank location is the bank's folder already, any other location holds it as a child: Lead
    // with the category Warm is /Q/Lead/Warm for the bank location /Q/Lead, and /P/Lead/Warm for
    // the plain location /P.
    const auto base = location.isBank ? locationFolder : PresetPaths::getChild (locationFolder, bank);

    if (category.isEmpty() || category == PresetNames::allCategories)
        return base.getFullPathName();

    return PresetPaths::getChild (base, category).getFullPathName();
}

// Bank locations and scanned folders are asked as well as presets, so a bank without any preset
// still exists.
bool PresetFileOperations::bankExists (const juce::String& bank) const
{
    for (const auto& location : library.getLocations().getLocations())
        if (location.isBank && location.displayName == bank)
            return true;

    for (const auto& folder : library.getFolderEntries())
        if (folder.bank == bank)
            return true;

    for (const auto& entry : library.getEntries())
        if (entry.bank == bank)
            return true;

    return false;
}

bool PresetFileOperations::categoryExists (const juce::String& bank, const juce::String& category) const
{
    for (const auto& folder : library.getFolderEntries())
        if (folder.isCategory && folder.bank == bank && folder.category == category)
            return true;

    // Presets filed under allPresets do not make that name a category.
    for (const auto& entry : library.getEntries())
        if (entry.bank == bank && entry.category == category && category != PresetNames::allPresets)
            return true;

    return false;
}

// Failure shows in the result instead of an error: a bank or category that cannot be used leaves
// folder empty, which createFolder and checkTargetFolder refuse.
PresetFolderTarget PresetFileOperations::makeFolderTarget (const juce::String& bank, const juce::String& category) const
{
    // A name the scan found is the exact name of a folder on disk: cleaning it could turn
    // it into the name of another folder ("Drums #2" into "Drums 2").
    PresetFolderTarget target;
    target.bank = bankExists (bank) ? bank : makeFolderName (bank);

    const auto wantsCategory = category.trim().isNotEmpty() && category != PresetNames::allCategories;

    if (wantsCategory)
    {
        target.category = categoryExists (target.bank, category) ? category : makeFolderName (category);

        // A category that cleans to nothing must not fall back to its bank's folder.
        if (target.category.isEmpty())
            return target;
    }

    target.folder = getFolderForBank (target.bank, target.category);
    return target;
}

// Returns the message to show, or an empty string when the target can be used.
juce::String PresetFileOperations::checkTargetFolder (const PresetFolderTarget& target)
{
    if (target.bank.isEmpty() || target.folder.isEmpty())
        return "Preset location is not valid";

    if (! juce::File (target.folder).isDirectory())
        return "Preset location does not exist";

    return {};
}

juce::StringArray PresetFileOperations::getFavouriteKeysUnder (const juce::File& folder) const
{
    juce::StringArray keys;

    for (const auto& favourite : findFavouritesUnder (folder))
        keys.addIfNotAlreadyThere (favourite.key);

    return keys;
}

juce::Array<PresetFileOperations::FavouriteFile>
PresetFileOperations::findFavouritesUnder (const juce::File& folder) const
{
    juce::Array<FavouriteFile> found;

    // The keys come from the files on disk, so a caller that deletes the folder has to ask before
    // it does so.
    if (! folder.isDirectory())
        return found;

    // Linked folders are not entered, in line with deleteFolder, which does not follow links
    // either.
    for (const auto& child :
         juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        const auto& file = child.getFile();

        if (! file.hasFileExtension ("vlp"))
            continue;

        const auto key = library.getLocations().getFavouriteKey (file.getFullPathName());

        if (isFavourite (key))
            found.add ({ key, file });
    }

    return found;
}

juce::String PresetFileOperations::makeFolderName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty() || trimmed == PresetNames::allCategories)
        return {};

    // Trimmed again because a removed character can leave a space at the end: "Pads /" becomes
    // "Pads " and then "Pads".
    return juce::File::createLegalFileName (trimmed).trim();
}

bool PresetFileOperations::isInsideFolder (const juce::String& path, const juce::File& folder)
{
    const auto folderPath = PresetPaths::normalise (folder.getFullPathName());

    // The added slash keeps neighbours apart: /P/Lead2/A.vlp begins with /P/Lead but does not lie
    // inside it.
    return folderPath.isNotEmpty() && PresetPaths::beginsWith (PresetPaths::normalise (path), folderPath + "/");
}

juce::String PresetFileOperations::cleanPresetName (const juce::String& name)
{
    // The length is cut after the characters are removed, so only those that stay count. " Lead:
    // 1.vlp " becomes "Lead 1.vlp" here and "Lead 1" below; ".vlp" alone ends up empty, which
    // renamePreset refuses.
    auto cleaned = name.trim().removeCharacters ("\"@,;:<>*^|?\\/").substring (0, maxPresetNameLength).trim();

    // A typed extension is not doubled: "Lead.vlp" names the preset Lead.
    if (cleaned.endsWithIgnoreCase (presetExtension))
        cleaned = cleaned.dropLastCharacters (presetExtension.length()).trim();

    return cleaned;
}

//==============================================================================
bool PresetFileOperations::isEditableLocation (const juce::String& path) const
{
    const auto index = library.getLocations().findLocationIndex (path);
    // A path that belongs to no location has a negative index and counts as editable; only a
    // read-only location refuses.
    return index < 0 || library.getLocations().getLocations().getReference (index).editable;
}

bool PresetFileOperations::isFavourite (const juce::String& key) const
{
    return key.isNotEmpty() && library.isFavourite (key);
}

void PresetFileOperations::replaceFavourite (const juce::String& oldKey, const juce::String& newKey)
{
    reportFavouritesWrite (library.updateFavourites (
        [&] (FavouriteKeys& keys)
        {
            // Removed before added, so that the favourite survives when both keys are the same.
            // Doing both in one update also means one write of the list.
            keys.remove (oldKey);
            keys.add (newKey);
        }));
}

void PresetFileOperations::removeFavourites (const juce::StringArray& keysToRemove)
{
    reportFavouritesWrite (library.updateFavourites ([&] (FavouriteKeys& keys) { keys.removeAll (keysToRemove); }));
}

void PresetFileOperations::reportFavouritesWrite (const juce::Result& result)
{
    // The files have changed already; the user is told that the favourites did not follow.
    if (result.failed())
        events.showError (result.getErrorMessage());
}

//==============================================================================
juce::Result PresetFileOperations::createFolder (const PresetFolderTarget& target, bool failIfExists, bool rescanAfter)
{
    if (target.bank.isEmpty() || target.folder.isEmpty())
        return juce::Result::fail ("Preset location is not valid");

    if (PresetNames::isReservedBank (target.bank))
        return juce::Result::fail ("Preset location cannot be edited");

    const juce::File folder (target.folder);

    // movePreset passes false for failIfExists, since a folder that is already there suits it as
    // well as a new one.
    if (folder.exists())
        return failIfExists ? juce::Result::fail ("Preset location already exists") : juce::Result::ok();

    if (folder.createDirectory().failed())
        return juce::Result::fail ("Could not create preset location");

    // movePreset turns this off and reports once itself, after the file has arrived.
    if (rescanAfter)
        events.presetFoldersChanged();

    return juce::Result::ok();
}

// Creates the target folder when needed, moves the file into it under its own name, and then lets
// the current preset, the favourites and the lists follow. A preset already in that folder is a
// success without any event.
juce::Result PresetFileOperations::movePreset (const juce::File& preset, const PresetFolderTarget& target)
{
    const auto path = preset.getFullPathName();

    if (path.isEmpty() || preset.isDirectory() || ! preset.exists())
        return juce::Result::fail ("Preset file does not exist");

    if (! isEditableLocation (path))
        return juce::Result::fail ("Factory presets cannot be moved");

    // Has to be found before createFolder runs; afterwards no folder would be missing and a failed
    // move could not be undone.
    const auto createdFolder = findFirstMissingFolder (juce::File (target.folder));
    auto result = createFolder (target, false, false);

    if (result.failed())
        return result;

    const auto destination = PresetPaths::getChild (juce::File (target.folder), preset.getFileName());

    // Compared on disk: banks "B" and "b" are two folders where names keep their case.
    if (PresetPaths::isSameItem (destination, preset))
        return juce::Result::ok();

    if (PresetPaths::itemExists (destination))
        return juce::Result::fail ("A preset with this name already exists");

    // The favourite key is derived from the path, so the move gives the preset a new one. The old
    // key is kept here to be replaced below.
    const auto key = library.getLocations().getFavouriteKey (path);
    const auto wasFavourite = isFavourite (key);

    // To another disk, the preset is copied and goes from its folder only once the copy
    // is complete.
    if (! FileAccess::moveFile (preset, destination))
    {
        // Only folders made for this move go: if /P/Lead was the first one missing, Warm and then
        // Lead are removed and /P stays.
        removeCreatedFolders (juce::File (target.folder), createdFolder);
        return juce::Result::fail ("Could not move preset");
    }

    if (events.getCurrentPresetPath() == path)
        events.currentPresetMoved (destination.getFullPathName());

    events.presetFileMoved (path, destination.getFullPathName());

    if (wasFavourite)
        replaceFavourite (key, library.getLocations().getFavouriteKey (destination.getFullPathName()));

    // Reported last, when the file, the current preset and the favourites have all reached their
    // new state.
    events.presetFoldersChanged();
    return juce::Result::ok();
}

juce::Result PresetFileOperations::deletePreset (const juce::File& preset)
{
    const auto path = preset.getFullPathName();

    if (path.isEmpty() || preset.isDirectory() || ! preset.exists())
        return juce::Result::fail ("Preset file does not exist");

    if (! isEditableLocation (path))
        return juce::Result::fail ("Factory presets cannot be deleted");

    // Noted before the file goes, but the favourite is removed only after the deletion succeeded,
    // so a failure leaves the list alone.
    const auto key = library.getLocations().getFavouriteKey (path);
    const auto wasFavourite = isFavourite (key);

    if (! preset.deleteFile())
        return juce::Result::fail ("Could not delete preset");

    if (events.getCurrentPresetPath() == path)
        events.currentPresetRemoved();

    if (wasFavourite)
        removeFavourites ({ key });

    events.presetFoldersChanged();
    return juce::Result::ok();
}

// Deletes the folder with all it holds. The favourites and the current preset inside are noted
// first and then compared with what is left on disk, since the deletion may stop halfway.
juce::Result PresetFileOperations::deleteFolder (const PresetFolderTarget& target)
{
    const auto error = checkTargetFolder (target);

    if (error.isNotEmpty())
        return juce::Result::fail (error);

    const juce::File folder (target.folder);
    const auto favouritesInside = findFavouritesUnder (folder);
    const auto current = events.getCurrentPresetPath();
    const auto wasInside = current.isNotEmpty() && isInsideFolder (current, folder);

    // False means that symbolic links are not followed: the link goes, its target stays.
    const auto deleted = folder.deleteRecursively (false);

    // Part of the folder may be gone although the whole could not be deleted: what is
    // gone takes its favourites and the current preset with it.
    juce::StringArray keysGone;

    for (const auto& favourite : favouritesInside)
        if (! PresetPaths::itemExists (favourite.file))
            keysGone.addIfNotAlreadyThere (favourite.key);

    if (wasInside && ! PresetPaths::itemExists (juce::File (current)))
        events.currentPresetRemoved();

    if (! keysGone.isEmpty())
        removeFavourites (keysGone);

    // Reported after a failure too, because some of the presets may be gone.
    events.presetFoldersChanged();
    return deleted ? juce::Result::ok() : juce::Result::fail ("Could not delete preset location");
}

// Renames the file within its folder and updates entry in place, so the caller's entry holds the
// new path, name, key and favourite flag on success. Until the file has been moved, entry is left
// untouched.
juce::Result PresetFileOperations::renamePreset (PresetEntry& entry, const juce::String& newName)
{
    if (! entry.editable)
        return juce::Result::fail ("Factory presets cannot be renamed");

    const auto name = cleanPresetName (newName);

    if (name.isEmpty())
        return juce::Result::fail ("Preset name cannot be empty");

    if (name == entry.name)
        return juce::Result::ok();

    // ".", ".." and other names of dots alone would name no preset of this folder.
    if (name.containsOnly ("."))
        return juce::Result::fail ("Preset name is not valid");

    const juce::File preset (entry.path);
    const auto oldPath = preset.getFullPathName();

    // The folder and the extension are cut from the path's bytes: the framework counts the
    // characters of a name that is not UTF-8 (say, Latin-1 from an older system) one way
    // when it searches and another when it cuts, and would cut in the wrong place.
    const auto* pathBytes = oldPath.toRawUTF8();
    // These pointers look into oldPath's own text, so oldPath must stay unchanged while they are
    // in use.
    const auto* pathEnd = pathBytes + std::strlen (pathBytes);
    const auto* slash = std::strrchr (pathBytes, '/');

    if (slash == nullptr)
        return juce::Result::fail ("Could not rename preset");

    // The search starts at the last slash, so a dot in a folder name is not taken for the
    // extension: /P/v1.2/Lead has none. For /P/Lead/Pad.vlp the folder is /P/Lead and the
    // extension .vlp, dot included.
    const auto* dot = std::strrchr (slash, '.');
    const auto folder = juce::File (juce::String (juce::CharPointer_UTF8 (pathBytes), juce::CharPointer_UTF8 (slash)));
    const auto extension =
        dot != nullptr ? juce::String (juce::CharPointer_UTF8 (dot), juce::CharPointer_UTF8 (pathEnd)) : juce::String();

    // The whole name is kept: "Lead v1.2" becomes "Lead v1.2.vlp".
    const auto target = PresetPaths::getChild (folder, name + extension);

    if (target.getFullPathName().isEmpty())
        return juce::Result::fail ("Preset name is not valid");

    if (target == preset)
        return juce::Result::ok();

    const auto caseOnly = target.getFullPathName().equalsIgnoreCase (oldPath);

    // Where names keep their case, "pad.vlp" may be another preset: only the preset's own
    // file under another spelling counts as free.
    if (PresetPaths::itemExists (target) && ! (caseOnly && PresetPaths::isSameItem (target, preset)))
        return juce::Result::fail ("A preset with this name already exists");

    // Kept because entry gets its new key before the favourites are updated.
    const auto oldKey = entry.favouriteKey;
    const auto wasFavourite = isFavourite (oldKey);
    const auto wasCurrent = PresetPaths::namesMatch (events.getCurrentPresetPath(), oldPath);

    auto moved = false;

    if (! caseOnly)
    {
        moved = FileAccess::moveFile (preset, target);
    }
    else
    {
        // A change of letter case only goes through a temporary name, so that a file
        // system that ignores case really renames the file.
        const auto temporary = PresetPaths::getChild (folder, juce::Uuid().toString() + extension);

        if (! PresetPaths::itemExists (temporary) && FileAccess::moveFile (preset, temporary))
        {
            // With the preset under its temporary name, its old spelling no longer occupies the
            // target even where case is ignored. Whatever is still there is another file, so it is
            // left alone.
            moved = ! PresetPaths::itemExists (target) && FileAccess::moveFile (temporary, target);

            // Gives the preset its old name back, so that a failed second step does not leave it
            // under the temporary one.
            if (! moved && temporary.existsAsFile())
                FileAccess::moveFile (temporary, preset);
        }
    }

    if (! moved)
        return juce::Result::fail ("Could not rename preset");

    const auto newPath = target.getFullPathName();
    entry.path = newPath;
    entry.name = PresetPaths::getPresetName (newPath);
    entry.favouriteKey = library.getLocations().getFavouriteKey (newPath);
    library.renameEntry (oldPath, newPath);

    if (wasCurrent)
        events.currentPresetMoved (newPath);

    events.presetFileMoved (oldPath, newPath);

    if (wasFavourite)
        replaceFavourite (oldKey, entry.favouriteKey);

    // Read back from the library instead of copied from wasFavourite, as the write of the
    // favourites may have failed.
    entry.isFavourite = isFavourite (entry.favouriteKey);

    // A rename does not report presetFoldersChanged as a move or deletion does: the library's
    // entry and signatures are updated in place instead. This has to follow the move, so that the
    // folder's signature is refreshed from its new state.
    library.renamePresetSignature (preset, target);
    library.refreshFolderSignature (folder);
    library.sortSignatures();

    events.entriesChanged();
    return juce::Result::ok();
}
} // namespace corvel
