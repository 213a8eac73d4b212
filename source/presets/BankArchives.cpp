/*
 * Exports the selected bank as a zip archive and imports an archive as one bank folder, new or
 * replaced. An export writes the archive into the temp folder first and, once the user has chosen
 * a place, copies it there and deletes the temporary one. An import plans the bank's name and
 * folder from the entry names, asks before replacing, and unpacks into a staging folder that is
 * then moved into place, so a failure while unpacking leaves the existing bank as it was. Planning
 * and unpacking both filter entries through getPresetEntryPath, which keeps them agreed on what
 * counts as a preset.
 */
#include "presets/BankArchives.h"

#include "presets/DeferredFileInputStream.h"
#include "presets/PresetPaths.h"
#include "services/FileAccess.h"
#include "services/FileReplacement.h"
#include "services/OutsideText.h"
#include "services/Platform.h"

#include <cstring>
#include <filesystem>
#include <set>

namespace corvel
{
namespace
{
/** Removes a folder we made and all it holds, whatever bytes the names inside hold: an
    archive's entry names can hold bytes that are no UTF-8, which juce::File cannot name. */
void removeFolderTree (const juce::File& folder)
{
    // The error_code overload reports a failed removal here instead of throwing; the result is
    // ignored, so clearing up is best effort. A symbolic link inside the tree is removed itself,
    // not what it points at.
    std::error_code error;
    std::filesystem::remove_all (std::filesystem::path (folder.getFullPathName().toStdString()), error);
}

juce::StringArray splitPath (const juce::String& path)
{
    // Splits at either slash, whatever the platform, and drops the empty parts that leading,
    // doubled or trailing slashes leave: "/Pads//Soft\A.vlp" gives Pads, Soft, A.vlp. Parts made
    // of blanks alone are kept.
    juce::StringArray parts;
    parts.addTokens (path, "/\\", {});
    parts.removeEmptyStrings (false);
    return parts;
}

/** The time to hand the archive builder so that the entry keeps t (to the two seconds its
    format holds): the framework stores the seconds as they are where the format wants half
    of them. */
juce::Time toEntryTime (const juce::Time& t)
{
    // 47 seconds are passed on as 23, which the format reads as 46. getMonth and this constructor
    // both count months from 0, so the month needs no shift.
    return juce::Time (t.getYear(), t.getMonth(), t.getDayOfMonth(), t.getHours(), t.getMinutes(), t.getSeconds() / 2);
}

/** name, or name with a number before its extension when an entry of that name (in any
    letter case) is already in the archive. */
juce::String makeUniqueEntryName (const juce::String& name, std::set<juce::String>& taken)
{
    auto candidate = name;

    // insert both tests and reserves the name, so the loop ends with the returned name already in
    // the set. Each try starts from the original name: "Pads/A.vlp" is followed by "Pads/A 2.vlp",
    // then "Pads/A 3.vlp".
    for (int number = 2; ! taken.insert (candidate.toLowerCase()).second; ++number)
    {
        const auto slash = name.lastIndexOfChar ('/');
        const auto dot = name.lastIndexOfChar ('.');
        // A dot counts as the start of an extension only inside the last part and not as its first
        // character: in "v1.2/Pad" and "Pads/.vlp" the number goes at the very end.
        const auto split = dot > slash + 1 ? dot : name.length();
        candidate = name.substring (0, split) + " " + juce::String (number) + name.substring (split);
    }

    return candidate;
}
} // namespace

BankArchives::BankArchives (PresetLibrary& libraryToUse,
                            const PresetLists& listsToUse,
                            PresetFileOperations& operationsToUse,
                            PresetBrowserEvents& eventsToReport,
                            GlobalSettings& settingsToUse)
    : library (libraryToUse)
    , lists (listsToUse)
    , operations (operationsToUse)
    , events (eventsToReport)
    , settings (settingsToUse)
{
}

//==============================================================================
void BankArchives::exportPresets()
{
    // Favourites pass this check and are exported like a bank; only an empty selection and the
    // list of all presets are turned away.
    const auto bank = lists.getSelectedBank();

    if (bank.isEmpty() || bank == PresetNames::allPresets)
    {
        events.showError ("Select a bank to export");
        return;
    }

    juce::StringArray paths;

    for (const auto& entry : library.getEntries())
        if (PresetLists::belongsToBank (entry, bank))
            paths.add (entry.path);

    if (paths.isEmpty())
    {
        events.showError ("No presets to export");
        return;
    }

    // The whole archive is written before the user is asked for a place, so a bank that cannot be
    // exported gives its error without opening a chooser. The sibling name keeps an earlier
    // temporary archive from being overwritten.
    const auto temporaryArchive =
        PresetPaths::getChild (settings.getTempFolder(), getDefaultArchiveName()).getNonexistentSibling();
    const auto result = writeArchive (paths, temporaryArchive);

    if (result.failed())
    {
        events.showError (result.getErrorMessage());
        return;
    }

    // The callback holds a weak reference and calls a static method, so that the temporary archive
    // is still delivered or deleted when this object is gone by the time the user answers.
    const juce::WeakReference<BankArchives> self (this);

    events.chooseFile (makeExportRequest (temporaryArchive),
                       [self, temporaryArchive] (const juce::File& chosen)
                       { finishExport (self, chosen, temporaryArchive); });
}

void BankArchives::finishExport (juce::WeakReference<BankArchives> archives,
                                 const juce::File& chosen,
                                 const juce::File& temporaryArchive)
{
    // An empty file means that the chooser was cancelled.
    if (chosen.getFullPathName().isEmpty())
    {
        temporaryArchive.deleteFile();
        return;
    }

    // The chooser also lets a folder be picked; the archive then keeps its suggested name inside
    // it.
    auto target = chosen.isDirectory() ? PresetPaths::getChild (chosen, temporaryArchive.getFileName()) : chosen;

    // withFileExtension replaces an extension that is there: "Pads" and "Pads.old" both become
    // "Pads.zip".
    if (! target.hasFileExtension ("zip"))
        target = target.withFileExtension (".zip");

    const auto result = deliverArchive (temporaryArchive, target);

    if (result.failed())
    {
        // Only the error message needs the object; the clearing up below runs with or without it.
        if (archives != nullptr)
            archives->events.showError (result.getErrorMessage());

        temporaryArchive.deleteFile();
        return;
    }

    // The user may accept the suggested temporary file itself. deliverArchive then copies nothing,
    // and deleting that file would throw the export away.
    if (! PresetPaths::namesMatch (temporaryArchive.getFullPathName(), target.getFullPathName()))
        temporaryArchive.deleteFile();
}

void BankArchives::importPresets()
{
    // Looked up before the chooser opens, so that nobody picks an archive that has nowhere to go.
    const auto root = getImportRoot();

    if (root.getFullPathName().isEmpty())
    {
        events.showError ("No editable preset root");
        return;
    }

    const juce::WeakReference<BankArchives> self (this);

    events.chooseFile (createImportChooser(),
                       [self, root] (const juce::File& chosen)
                       {
                           if (self != nullptr)
                               self->checkImport (chosen, root);
                       });
}

void BankArchives::checkImport (const juce::File& archive, const juce::File& root)
{
    if (archive.getFullPathName().isEmpty())
        return;

    // The plan is made without writing anything to disk; it settles the bank's name, its folder
    // and the top folder to strip before any question is asked.
    const auto plan = planImport (root, archive);

    if (! isImportPlanValid (plan))
    {
        events.showError ("Preset archive is empty");
        return;
    }

    const auto quotedBank = "Bank \"" + plan.bank + "\"";
    const auto targetExists = PresetPaths::itemExists (juce::File (plan.targetFolder));

    if (! targetExists)
    {
        // The bank shows in the list but has no folder of its own to replace (say, the
        // presets lying loose in the presets root).
        if (lists.findBankRow (plan.bank) >= 0)
        {
            events.showError (quotedBank + " already exists and cannot be overwritten");
            return;
        }

        // replace stays false here: if the folder has appeared since the check above, installBank
        // refuses instead of overwriting it without a question.
        const auto result = installArchive (archive, plan, false);

        if (result.failed())
            events.showError (result.getErrorMessage());

        return;
    }

    events.confirm ("Overwrite Bank",
                    quotedBank + " already exists. Replace it with the imported bank?",
                    [this, archive, plan]
                    {
                        const auto result = installArchive (archive, plan, true);

                        if (result.failed())
                            events.showError (result.getErrorMessage());
                    });
}

//==============================================================================
juce::Result BankArchives::writeArchive (const juce::StringArray& paths, const juce::File& target)
{
    // Paths that are empty, no longer point to a file or give no entry name are left out without
    // an error; the export fails only when none remain. The status message therefore reports
    // count, which can be lower than the number of paths.
    if (paths.isEmpty())
        return juce::Result::fail ("No presets to export");

    juce::ZipFile::Builder builder;
    // Holds the lower-case names given out so far; it has to live as long as the loop, since each
    // entry is checked against all earlier ones.
    std::set<juce::String> takenNames;
    int count = 0;

    for (const auto& path : paths)
    {
        const juce::File file (path);

        if (path.isEmpty() || ! file.existsAsFile())
            continue;

        const auto name = getArchiveEntryName (path);

        if (name.isEmpty())
            continue;

        // Read through a link to the preset it points at; two favourites "X.vlp" of
        // different banks must not share one entry.
        builder.addEntry (new DeferredFileInputStream (file),
                          compressionLevel,
                          makeUniqueEntryName (name, takenNames),
                          toEntryTime (file.getLastModificationTime()));
        ++count;
    }

    if (count == 0)
        return juce::Result::fail ("No presets to export");

    if (target.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create export folder");

    // The archive goes to a hidden sibling of its own, checked to its last byte, and
    // replaces an older archive only once it is complete.
    FileReplacement replacement (target);

    if (! replacement.openedOk())
        return juce::Result::fail ("Could not create preset archive");

    if (! builder.writeToStream (replacement.getStream(), nullptr))
        return juce::Result::fail ("Could not write preset archive");

    // The message depends on what stands at the target: something that is no regular file, such as
    // a folder, explains the failure by itself.
    if (! replacement.commit())
        return juce::Result::fail (PresetPaths::itemExists (target) && ! FileAccess::isRegularFile (target)
                                       ? "Could not replace existing archive"
                                       : "Could not finish preset archive");

    events.showStatus ("Exported " + juce::String (count) + " presets");
    return juce::Result::ok();
}

// Copies rather than moves, so the source stays for finishExport to delete. The test for equal
// names comes first because a file must not be copied onto itself.
juce::Result BankArchives::deliverArchive (const juce::File& from, const juce::File& to)
{
    if (PresetPaths::namesMatch (from.getFullPathName(), to.getFullPathName()))
        return juce::Result::ok();

    if (from.getFullPathName().isEmpty() || ! from.existsAsFile())
        return juce::Result::fail ("Preset archive does not exist");

    if (to.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create export folder");

    // Where nothing but a file can be replaced, say so before copying anything.
    if (PresetPaths::itemExists (to) && ! FileAccess::isRegularFile (to) && ! to.isSymbolicLink())
        return juce::Result::fail ("Could not replace existing archive");

    // Checked to the last byte and swapped in only once complete: an archive that does
    // not fit leaves the older one where it was.
    if (! FileAccess::copyFile (from, to))
        return juce::Result::fail ("Could not write preset archive");

    return juce::Result::ok();
}

// On an archive that cannot be used, the plan comes back with no bank and no target folder, which
// callers detect with isImportPlanValid. The presets "Pads/A.vlp" and "Pads/Soft/B.vlp" give the
// top folder and bank Pads. With "Pads/A.vlp" and "Bass/B.vlp" in Mix.zip there is no common
// folder, so the bank is named Mix and both folders are kept inside it.
ArchiveImportPlan BankArchives::planImport (const juce::File& root, const juce::File& archive)
{
    ArchiveImportPlan plan;

    // A named pipe or a device chosen as the archive would never end.
    if (! FileAccess::isRegularFile (archive))
        return plan;

    juce::ZipFile zip (archive);
    juce::StringArray topNames;
    auto anyAtTopLevel = false;
    int count = 0;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // Asked for without a top folder, since finding that folder is the purpose of this loop;
        // the path comes back unstripped.
        const auto path = entry != nullptr ? getPresetEntryPath (*entry, {}) : juce::String();

        if (path.isEmpty())
            continue;

        ++count;
        const auto parts = splitPath (path);

        // A single preset outside any folder rules out a common top folder, even if all the others
        // share one.
        if (parts.size() < 2)
            anyAtTopLevel = true;
        else
            topNames.addIfNotAlreadyThere (parts[0]);
    }

    if (count == 0)
        return plan;

    // Names are compared by exact case, so "Pads" and "pads" count as two folders and nothing is
    // stripped.
    if (! anyAtTopLevel && topNames.size() == 1)
        plan.topFolder = topNames[0];

    // The file name up to its last dot: ".zip" leaves nothing, "..zip" a dot.
    const auto fileName = archive.getFileName().upToLastOccurrenceOf (".", false, false);
    plan.bank = makeImportBankName (plan.topFolder.isNotEmpty() ? plan.topFolder : fileName);
    plan.targetFolder = PresetPaths::getChild (root, plan.bank).getFullPathName();
    return plan;
}

juce::Result BankArchives::installArchive (const juce::File& archive, const ArchiveImportPlan& plan, bool replace)
{
    const juce::File target (plan.targetFolder);
    const auto existed = isImportPlanValid (plan) && PresetPaths::itemExists (target);
    // Gathered before the install, while the old presets still lie in the folder; afterwards the
    // keys would be taken from the new contents.
    const auto favouritesInside = existed ? operations.getFavouriteKeysUnder (target) : juce::StringArray();

    int installed = 0;
    // The root is looked up again at this point. If it is no longer the one the plan was made for,
    // the target is not its direct child and installBank refuses.
    const auto result = installBank (archive, plan, getImportRoot(), replace, installed);

    if (result.failed())
        return result;

    // Follow-up for a replaced bank, done only once the new one is in place: a failed install
    // returns above and leaves the favourites and the current preset alone.
    if (existed)
    {
        if (! favouritesInside.isEmpty())
            operations.removeFavourites (favouritesInside);

        if (PresetFileOperations::isInsideFolder (events.getCurrentPresetPath(), target))
            events.currentPresetRemoved();
    }

    events.bankImported (plan.bank);
    events.showStatus ("Imported " + juce::String (installed) + " presets");
    return juce::Result::ok();
}

juce::Result BankArchives::installBank (const juce::File& archive,
                                        const ArchiveImportPlan& plan,
                                        const juce::File& root,
                                        bool replace,
                                        int& installed)
{
    // Set before the first return, so that an early failure reports 0. After a later failure it
    // can hold the number of files unpacked into the discarded staging folder, so it counts only
    // together with an ok result.
    installed = 0;

    if (archive.getFullPathName().isEmpty() || ! FileAccess::isRegularFile (archive))
        return juce::Result::fail ("Preset archive does not exist");

    if (! isImportPlanValid (plan))
        return juce::Result::fail ("Preset archive is empty");

    // Whatever the plan says, a bank is one folder directly inside the presets root.
    const juce::File target (plan.targetFolder);

    // The name must come through makeImportBankName unchanged and the target must be exactly root
    // plus that name. A bank called ".." is turned into the fallback name, differs from the plan
    // and is refused.
    if (makeImportBankName (plan.bank) != plan.bank || target != PresetPaths::getChild (root, plan.bank))
        return juce::Result::fail ("Preset location is not valid");

    juce::ZipFile zip (archive);

    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("Preset archive is empty or invalid");

    const auto existed = PresetPaths::itemExists (target);

    if (existed && ! replace)
        return juce::Result::fail ("Preset bank already exists");

    // Lies beside the target, so that the final move stays within one folder.
    const auto staging = makeStagingFile (target, ".importing");

    if (staging.createDirectory().failed())
        return juce::Result::fail ("Could not create temporary preset bank");

    // For every failure from here on: the returns above come before the staging folder exists and
    // have nothing to remove.
    const auto fail = [&staging] (const juce::String& message)
    {
        removeFolderTree (staging);
        return juce::Result::fail (message);
    };

    // Nothing is extracted from an archive that holds something far larger than any
    // preset, such as an entry that deflates to hundreds of megabytes.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i); entry != nullptr && getPresetEntryPath (*entry, {}).isNotEmpty()
                                                  && entry->uncompressedSize > FileAccess::maxDocumentBytes)
            return fail ("Preset archive holds a preset that is too large");

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // Empty for folders, links, files of another type and names with a "." or ".." part; these
        // are skipped and do not fail the import.
        const auto path = entry != nullptr ? getPresetEntryPath (*entry, plan.topFolder) : juce::String();

        if (path.isEmpty())
            continue;

        // Joined as text, so that no part of the path is taken for the home folder.
        const juce::File destination (staging.getFullPathName() + "/" + path);

        // A repeated entry keeps its first copy.
        if (! destination.isAChildOf (staging) || PresetPaths::itemExists (destination))
            continue;

        // Entries can lie several folders deep, and an archive need not hold entries for the
        // folders themselves.
        if (destination.getParentDirectory().createDirectory().failed())
            return fail ("Could not create preset folder");

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        CheckedFileOutputStream out (destination, streamBufferSize);

        if (in == nullptr || ! out.openedOk())
            return fail ("Could not import preset");

        // One byte more than the entry claims is enough to tell that it does not match;
        // the stream tells whether every byte reached the disk.
        const auto copied = out.writeFromInputStream (*in, entry->uncompressedSize + 1);

        // finish is called first, so the file is closed off even when the byte count is wrong. For
        // an entry that claims 5000 bytes, both 4990 copied and 5001 copied are failures.
        if (! out.finish() || copied != entry->uncompressedSize)
            return fail ("Could not finish imported preset");

        // Set after the last write, which would otherwise put the present time on the file.
        destination.setLastModificationTime (entry->fileTime);
        ++installed;
    }

    // The existing bank has not been touched yet, so an archive that yields nothing cannot cost
    // the user the old presets.
    if (installed == 0)
        return fail ("Preset archive contains no importable presets");

    juce::File backup;

    if (existed)
    {
        // The old bank is moved aside, not deleted, and goes only once the new one stands in its
        // place.
        backup = makeStagingFile (target, ".backup");

        if (! target.moveFileTo (backup))
            return fail ("Could not prepare existing preset bank for replacement");
    }

    if (staging.moveFileTo (target))
    {
        if (existed)
            removeFolderTree (backup);

        return juce::Result::ok();
    }

    // Reached when the new bank could not be moved in. If the old one cannot be moved back either,
    // its backup is kept and the message names where it lies; if it can, or if there was none, the
    // ordinary failure below applies.
    if (existed && ! backup.moveFileTo (target))
    {
        removeFolderTree (staging);
        return juce::Result::fail ("Could not install imported preset bank or restore the previous bank at "
                                   + backup.getFullPathName());
    }

    return fail ("Could not install imported preset bank");
}

//==============================================================================
juce::String BankArchives::getDefaultArchiveName() const
{
    // Trimmed before the extension is added: an empty product name would otherwise leave a blank
    // in front.
    return juce::File::createLegalFileName (settings.getProductName() + " " + lists.getSelectedBank() + " Presets")
               .trim()
           + ".zip";
}

// Works out the path an entry gets, so that the archive unpacks under one folder named after the
// bank where possible. A preset at "Soft/A.vlp" below the folder of bank Pads becomes
// "Pads/Soft/A.vlp". An empty result makes writeArchive skip the preset.
juce::String BankArchives::getArchiveEntryName (const juce::String& path) const
{
    const auto& bank = lists.getSelectedBank();
    const auto& locations = library.getLocations();
    juce::String name;

    if (bank == PresetNames::favourites)
    {
        name = PresetNames::favourites + "/" + getFavouritesEntryPath (path);
    }
    else
    {
        const auto folder = getBankFolder (bank);

        if (folder.isNotEmpty())
        {
            const auto below = getPathBelow (path, folder);

            // getPathBelow returns the bare file name both for a preset directly in the folder and
            // for one outside it. That answer is passed over here, and the relative path below
            // decides instead.
            if (below.isNotEmpty() && below != PresetPaths::getFileName (path))
                name = bank + "/" + below;
        }

        if (name.isEmpty())
        {
            const auto relative = locations.getRelativePath (path);
            const auto index = locations.findLocationIndex (path);
            const auto* location = index >= 0 ? &locations.getLocations().getReference (index) : nullptr;

            // A location that is itself a bank has its name put in front, as its relative paths do
            // not carry it; other locations' paths are used as they are.
            if (relative.isEmpty())
                name = PresetPaths::getFileName (path);
            else if (location != nullptr && location->isBank && location->displayName.isNotEmpty())
                name = location->displayName + "/" + relative;
            else
                name = relative;
        }
    }

    return PresetPaths::normalise (name);
}

juce::String BankArchives::getFavouritesEntryPath (const juce::String& path) const
{
    const auto& locations = library.getLocations();
    const auto relative = locations.getRelativePath (path);

    if (relative.isEmpty())
        return PresetPaths::getFileName (path);

    const auto index = locations.findLocationIndex (path);

    if (index >= 0 && locations.getLocations().getReference (index).isBank)
        return relative;

    // Outside a bank location the first part is dropped: "Pads/Soft/A.vlp" becomes "Soft/A.vlp",
    // while a lone "A.vlp" stays. Favourites of different banks can end up with equal names this
    // way, which makeUniqueEntryName then tells apart.
    auto parts = splitPath (relative);

    if (parts.size() >= 2)
        parts.remove (0);

    return parts.isEmpty() ? PresetPaths::getFileName (path) : parts.joinIntoString ("/");
}

juce::String BankArchives::getBankFolder (const juce::String& bank) const
{
    // These two lists gather presets from several folders, so no single folder stands for them.
    if (bank.isEmpty() || bank == PresetNames::allPresets || bank == PresetNames::favourites)
        return {};

    // Tried from the most to the least direct source: a location that is the bank, then a folder
    // listed for it that is no category, and last the folder of its first preset.
    for (const auto& location : library.getLocations().getLocations())
        if (location.isBank && location.displayName == bank)
            return location.path;

    for (const auto& folder : library.getFolderEntries())
        if (folder.bank == bank && ! folder.isCategory)
            return folder.path;

    for (const auto& entry : library.getEntries())
        if (entry.bank == bank)
            return juce::File (entry.path).getParentDirectory().getFullPathName();

    return {};
}

juce::File BankArchives::getImportRoot() const
{
    // The first editable location that is not itself a bank wins, because an imported bank becomes
    // a new folder inside it. An empty file means that there is none.
    for (const auto& location : library.getLocations().getLocations())
        if (location.editable && ! location.isBank && location.path.isNotEmpty())
            return juce::File (location.path);

    return {};
}

juce::String BankArchives::getPathBelow (const juce::String& file, const juce::String& folder)
{
    const auto normalisedFile = PresetPaths::normalise (file);
    // The closing slash keeps a folder from matching a longer name: "/presets/Pads" must not claim
    // "/presets/Pads2/A.vlp". The length test below rules out an empty folder, whose prefix "/"
    // would match any absolute path.
    const auto prefix = PresetPaths::normalise (folder) + "/";

    if (prefix.length() > 1 && PresetPaths::beginsWith (normalisedFile, prefix))
        return normalisedFile.substring (prefix.length());

    return PresetPaths::getFileName (file);
}

juce::String BankArchives::sanitiseArchivePath (const juce::String& name)
{
    const auto parts = splitPath (name);

    // A path with such a part is rejected whole, not resolved, so no entry can climb out of the
    // staging folder. Leading slashes have gone in the split, which makes an absolute name
    // relative.
    for (const auto& part : parts)
        if (part == "." || part == "..")
            return {};

    return parts.joinIntoString ("/");
}

juce::String BankArchives::getPresetEntryPath (const juce::ZipFile::ZipEntry& entry, const juce::String& topFolder)
{
    // The framework keeps the name's bytes as they are, and its string functions read past
    // the end of malformed UTF-8: the name is decoded again as outside text first.
    const auto* rawName = entry.filename.toRawUTF8();
    const auto name = PresetPaths::normalise (OutsideText::decode (rawName, std::strlen (rawName)));

    // A folder entry ends with a slash; cleaning the path would hide that.
    if (entry.isSymbolicLink || name.endsWithChar ('/'))
        return {};

    auto parts = splitPath (sanitiseArchivePath (name));

    if (parts.isEmpty() || ! parts[parts.size() - 1].endsWithIgnoreCase (".vlp"))
        return {};

    // Only a whole, equal first part is removed, and never the file name: with the top folder
    // Pads, "Pads/Soft/A.vlp" gives "Soft/A.vlp" and a lone "Pads.vlp" stays.
    if (topFolder.isNotEmpty() && parts.size() >= 2 && parts[0] == topFolder)
        parts.remove (0);

    return parts.joinIntoString ("/");
}

juce::File BankArchives::makeStagingFile (const juce::File& file, const juce::String& suffix)
{
    // Pads becomes the prefix, then "Pads", then the suffix, with a number added if a folder left
    // from an earlier run has that name. makeImportBankName refuses the prefix, so no imported
    // bank can be mistaken for a staging folder.
    return PresetPaths::getChild (file.getParentDirectory(), PresetNames::stagingPrefix + file.getFileName() + suffix)
        .getNonexistentSibling (false);
}

juce::String BankArchives::makeImportBankName (const juce::String& candidate)
{
    // installBank passes the planned name through here again and expects it back unchanged. Any
    // rule added must therefore leave its own results, the fallback name included, as they are.
    const auto bank = PresetFileOperations::makeFolderName (candidate);

    if (bank.isEmpty() || bank.containsOnly (".") || bank == PresetNames::allPresets || bank == PresetNames::favourites
        || bank.startsWith (PresetNames::stagingPrefix))
        return importedBankName;

    return bank;
}

FileChooserRequest BankArchives::makeExportRequest (const juce::File& temporaryArchive) const
{
    // The temporary archive is offered as the starting file, which is why finishExport and
    // deliverArchive both allow for source and target being the same.
    return { "Export Presets",
             temporaryArchive,
             {},
             juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectDirectories
                 | juce::FileBrowserComponent::filenameBoxIsReadOnly };
}

FileChooserRequest BankArchives::createImportChooser() const
{
    return { "Import Presets",
             Platform::getUserDocumentsFolder(),
             "*.zip",
             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles };
}
} // namespace corvel
