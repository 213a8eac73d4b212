/*
 * Keeps the preset library, the filtered lists and the host's current preset in step, and passes
 * commands on to the file operations and archives. Scan results come in through handleAsyncUpdate,
 * which applies a batch, rebuilds the lists and, once the scan has finished, runs the steps that
 * waited for it. A timer polls the host: hostPresetPath is the host's last known answer, while
 * currentPresetPath is what the browser treats as current, and the two may differ. Rows hold
 * indices into the library's entries, so the rows have to be rebuilt when the entries change.
 */
#include "presets/PresetBrowserController.h"

#include "presets/PresetMetadata.h"
#include "presets/PresetPaths.h"

namespace corvel
{
// The library's callback does no work itself: triggerAsyncUpdate merges repeated calls into one
// handleAsyncUpdate on the message thread. The settings are declared before the library and are
// therefore ready when the file path is built from them.
PresetBrowserController::PresetBrowserController (Listener& viewToTell)
    : view (viewToTell)
    , library (settings.getSettingsFolder().getChildFile (settings.getProductName() + ".fav"),
               [this] { triggerAsyncUpdate(); })
{
}

PresetBrowserController::~PresetBrowserController()
{
    stopTimer();
    // The library's callback captures this object, so the scanner has to end while the members it
    // reaches still exist.
    stopScanner();
}

//==============================================================================
void PresetBrowserController::setPresetRoot (const juce::String& root)
{
    library.setPresetRoot (root);
}

void PresetBrowserController::setLocations (juce::Array<PresetLocation> locations)
{
    library.setLocations (std::move (locations));
}

void PresetBrowserController::ensureDefaultLocation()
{
    if (library.getLocations().isEmpty())
        setPresetRoot (settings.getPresetsFolder().getFullPathName());
}

void PresetBrowserController::resetScanFingerprint()
{
    library.resetScanFingerprint();
}

void PresetBrowserController::stopScanner()
{
    // The thread is stopped before the update is cancelled. The other way round, a scanner still
    // running could trigger a new update after the cancel.
    library.stopScanner();
    cancelPendingUpdate();
}

void PresetBrowserController::rescan()
{
    view.listsAboutToChange();
    stopScanner();
    ensureDefaultLocation();
    library.startScan();

    if (! library.isIncremental())
        lists.clear();

    // A scan can give the rows new numbers, so a row number kept across it could point at another
    // preset.
    lists.setSelectedRow (-1);
    refreshLists();
}

void PresetBrowserController::presetFilesChanged()
{
    // During a scan only a flag is set, so ten file changes in one scan lead to one further scan,
    // not ten restarts.
    if (library.isScanning())
        library.setRescanRequested (true);
    else
        rescan();
}

void PresetBrowserController::handleAsyncUpdate()
{
    const auto outcome = library.applyPendingBatch();

    if (! outcome.accepted)
        return;

    if (outcome.finished)
    {
        // A requested rescan comes first and leaves early. The remembered bank and category and
        // the queued steps are kept for the scan that follows.
        if (library.isRescanRequested())
        {
            rescan();
            return;
        }

        clearMissingCurrentPreset();

        // The bank goes before the category because choosing a bank clears the category; in the
        // other order the remembered category would be lost.
        if (bankToSelectAfterScan.isNotEmpty())
        {
            lists.setSelectedBank (bankToSelectAfterScan);
            lists.setSelectedCategory ({});
            bankToSelectAfterScan.clear();
        }

        if (categoryToSelectAfterScan.isNotEmpty())
        {
            lists.setSelectedCategory (categoryToSelectAfterScan);
            categoryToSelectAfterScan.clear();
        }
    }

    refreshLists();

    // Steps walk the filtered list, so they wait until refreshLists has rebuilt it from the
    // finished scan.
    if (outcome.finished)
        applyQueuedSteps();
}

void PresetBrowserController::clearMissingCurrentPreset()
{
    // juce::File needs an absolute path, so any other path the host reports is not checked and
    // stays current.
    if (PresetPaths::isAbsolute (currentPresetPath) && ! juce::File (currentPresetPath).existsAsFile())
        setCurrentPreset ({});
}

//==============================================================================
void PresetBrowserController::rebuildBankRows()
{
    lists.rebuildBankRows (library, currentPresetPath);
}

void PresetBrowserController::rebuildCategoryRowsAndFilter()
{
    lists.rebuildCategoryRowsAndFilter (library, currentPresetPath);
}

void PresetBrowserController::refreshLists()
{
    rebuildBankRows();
    rebuildCategoryRowsAndFilter();
    view.listsChanged();
}

juce::String PresetBrowserController::getLibraryStatus() const
{
    // With 120 entries and 1 skipped file a finished scan reads "120 presets, 1 file skipped: too
    // large or not a file"; while it runs, the text is "120 found..." and skipped files are left
    // out.
    auto status = juce::String (library.getEntries().size()) + (library.isScanComplete() ? " presets" : " found...");

    if (const auto skipped = library.getSkippedFileCount(); skipped > 0 && library.isScanComplete())
        status << ", " << skipped << (skipped == 1 ? " file" : " files") << " skipped: too large or not a file";

    return status;
}

void PresetBrowserController::selectBank (const juce::String& bank)
{
    view.listsAboutToChange();
    bankToSelectAfterScan.clear();
    categoryToSelectAfterScan.clear();
    lists.setSelectedBank (bank);
    lists.setSelectedCategory ({});
    refreshLists();
}

void PresetBrowserController::selectBankAfterScan (const juce::String& bank)
{
    // selectBank clears the remembered names, so the bank is stored after the call; stored before,
    // it would be erased at once.
    selectBank (bank);
    bankToSelectAfterScan = bank;
}

void PresetBrowserController::selectCategoryAfterScan (const juce::String& category)
{
    selectCategory (category);
    categoryToSelectAfterScan = category;
}

void PresetBrowserController::selectCategory (const juce::String& category)
{
    view.listsAboutToChange();
    categoryToSelectAfterScan.clear();
    lists.setSelectedCategory (category);
    refreshLists();
}

void PresetBrowserController::setSearchText (const juce::String& text)
{
    view.listsAboutToChange();
    lists.setSearchText (text);
    refreshLists();
}

void PresetBrowserController::setSortOrder (int column, bool ascending)
{
    view.listsAboutToChange();
    lists.setSort (column, ascending);
    refreshLists();
}

bool PresetBrowserController::selectPreset (int row)
{
    const auto* entry = getRowEntry (row);

    if (entry == nullptr)
        return false;

    lists.setSelectedPath (entry->path);
    lists.setSelectedRow (row);
    return true;
}

const PresetEntry* PresetBrowserController::getRowEntry (int row) const
{
    const auto& filtered = lists.getFilteredIndices();

    if (! juce::isPositiveAndBelow (row, filtered.size()))
        return nullptr;

    // The row leads to an index and the index to an entry, and both are checked. If row 3 holds
    // index 40, the result is entry 40, or nullptr when the library has fewer than 41 entries.
    const auto index = filtered.getUnchecked (row);
    const auto& entries = library.getEntries();
    return juce::isPositiveAndBelow (index, entries.size()) ? &entries.getReference (index) : nullptr;
}

int PresetBrowserController::findEntryIndex (int entryIndex, const juce::String& path) const
{
    const auto& entries = library.getEntries();

    // An index kept across a scan may now belong to another preset, so it counts only while its
    // path still matches. Otherwise the path decides, and an empty path is not searched for.
    if (juce::isPositiveAndBelow (entryIndex, entries.size()) && entries.getReference (entryIndex).path == path)
        return entryIndex;

    return path.isNotEmpty() ? library.indexOfPath (path) : -1;
}

const PresetEntry* PresetBrowserController::getSelectedEntry() const
{
    const auto& entries = library.getEntries();
    const auto& filtered = lists.getFilteredIndices();
    const auto row = lists.getSelectedRow();

    if (juce::isPositiveAndBelow (row, filtered.size()))
        return &entries.getReference (filtered.getUnchecked (row));

    // This looks through the whole library, not the filtered rows, so the current preset is found
    // even when the search text or the chosen bank hides it.
    if (currentPresetPath.isNotEmpty())
    {
        const auto index = library.indexOfPath (currentPresetPath);

        if (index >= 0)
            return &entries.getReference (index);
    }

    return nullptr;
}

//==============================================================================
void PresetBrowserController::attachToHost (std::function<juce::String()> pathCallback,
                                            std::function<void()> newLoadCallback)
{
    // The host's path callback is asked at once and every 100 ms from now on.
    jassert (pathCallback != nullptr);

    currentPresetPathCallback = std::move (pathCallback);
    loadCallback = std::move (newLoadCallback);

    // The host's answer is stored before the timer starts, so a first tick with the same answer
    // changes nothing.
    hostPresetPath = currentPresetPathCallback != nullptr ? currentPresetPathCallback() : juce::String();
    setCurrentPreset (hostPresetPath);

    startTimer (syncIntervalMs);
}

void PresetBrowserController::setLoadCallback (std::function<void()> newLoadCallback)
{
    loadCallback = std::move (newLoadCallback);
}

void PresetBrowserController::timerCallback()
{
    syncCurrentPreset();
}

void PresetBrowserController::syncCurrentPreset()
{
    // During a load the host may still report the preset it had before, and following that would
    // undo the selection being loaded.
    if (currentPresetPathCallback == nullptr || loading)
        return;

    const auto path = currentPresetPathCallback();

    // The answer is compared with the host's previous one, not with currentPresetPath. If the host
    // keeps reporting A while the browser has moved to B, B stays current until the host reports
    // something new.
    if (path != hostPresetPath)
    {
        hostPresetPath = path;
        setCurrentPreset (path);
    }
}

void PresetBrowserController::setCurrentPreset (const juce::String& path)
{
    currentPresetPath = path;
    currentPresetName = PresetPaths::getPresetName (path);
    // The path chosen in the table is cleared before the rebuild, so an earlier row choice does
    // not compete with the new current preset.
    lists.setSelectedPath ({});
    rebuildCategoryRowsAndFilter();
    view.currentPresetChanged();
}

void PresetBrowserController::presetFileMoved (const juce::String& oldPath, const juce::String& newPath)
{
    if (lists.getSelectedPath() == oldPath)
        lists.setSelectedPath (newPath);

    view.presetPathChanged (oldPath, newPath);

    // The host is asked directly because hostPresetPath can be a timer interval old.
    if (currentPresetPathCallback == nullptr || currentPresetPathCallback() != oldPath)
        return;

    // The host keeps the sound it plays, edits included: it only learns the new path.
    view.loadedPresetMoved (newPath);
    // Storing the path the host reports after the move keeps the next tick from taking the rename
    // for a newly loaded preset.
    hostPresetPath = currentPresetPathCallback();
}

//==============================================================================
void PresetBrowserController::stepPreset (int delta)
{
    if (delta == 0)
        return;

    // Following the host first makes the step start from the preset it has now, not from the one
    // seen at the last tick.
    syncCurrentPreset();
    // Only the sign counts: a delta of -5 queues one step back.
    queuedSteps.add (delta < 0 ? -1 : 1);

    if (library.isScanning())
        return;

    // Without a complete and valid scan the step stays queued, and handleAsyncUpdate performs it
    // when the rescan finishes.
    if (library.isScanComplete() && library.isFingerprintValid())
        applyQueuedSteps();
    else
        rescan();
}

void PresetBrowserController::applyQueuedSteps()
{
    // The queue is copied and emptied first, because a load callback may call stepPreset again and
    // change the queue while the loop runs.
    const auto steps = queuedSteps;
    queuedSteps.clear();

    const juce::WeakReference<PresetBrowserController> self (this);
    const auto& entries = library.getEntries();

    for (const auto step : steps)
    {
        const auto& filtered = lists.getFilteredIndices();
        const auto count = filtered.size();

        if (count == 0)
            return;

        int position = -1;

        for (int row = count; --row >= 0;)
        {
            if (entries.getReference (filtered.getUnchecked (row)).path == currentPresetPath)
            {
                position = row;
                break;
            }
        }

        // When the current preset is not listed, the start is chosen so that next lands on the
        // first row and previous on the last. With 5 rows, next goes from 4 to (4 + 5 + 1) % 5 =
        // 0, and previous from 0 to (0 + 5 - 1) % 5 = 4.
        if (position < 0)
            position = step < 0 ? 0 : count - 1;

        juce::String target;

        // Rows whose file is gone are passed over in the direction of the step. At most count
        // tries visit each row once, the starting row last, so the search ends even when no file
        // exists. Adding count keeps the left side of % from going negative.
        for (int tries = 0; tries < count && target.isEmpty(); ++tries)
        {
            position = (position + count + step) % count;
            const auto& path = entries.getReference (filtered.getUnchecked (position)).path;

            if (path.isNotEmpty() && juce::File (path).existsAsFile())
                target = path;
        }

        if (target.isEmpty())
            continue;

        // target is a copy of the path, so it does not depend on the entries while the lists are
        // rebuilt. The row is set after setCurrentPreset, whose rebuild may change the selection.
        setCurrentPreset (target);
        lists.setSelectedRow (position);
        loadSelectedPreset();

        // The load may have destroyed this object, and the next round would read its lists.
        if (self == nullptr)
            return;
    }
}

void PresetBrowserController::loadSelectedPreset()
{
    // The host's load may close the editor, and the browser with it.
    const juce::WeakReference<PresetBrowserController> self (this);

    loading = true;

    if (loadCallback != nullptr)
        loadCallback();

    // Clearing the flag on a destroyed object would write to freed memory, so the weak reference
    // is checked first.
    if (self == nullptr)
        return;

    loading = false;

    // The path the host reports after the load becomes the new point of comparison, so the
    // browser's own load is not taken for a change made by the host.
    if (currentPresetPathCallback != nullptr)
        hostPresetPath = currentPresetPathCallback();
}

//==============================================================================
PresetFolderTarget PresetBrowserController::makeFolderTarget (const juce::String& bank,
                                                              const juce::String& category) const
{
    return fileOperations.makeFolderTarget (bank, category);
}

juce::String PresetBrowserController::checkTargetFolder (const PresetFolderTarget& target)
{
    return PresetFileOperations::checkTargetFolder (target);
}

bool PresetBrowserController::isSelectedBankEditable() const
{
    const auto& bank = lists.getSelectedBank();
    return bank.isNotEmpty() && fileOperations.isBankEditable (bank);
}

PresetFolderTarget PresetBrowserController::getCategoryTarget() const
{
    const auto& bank = lists.getSelectedBank();
    const auto& category = lists.getSelectedCategory();

    if (category.isEmpty())
        return {};

    if (isSelectedBankEditable())
        return makeFolderTarget (bank, category);

    if (bank != PresetNames::allPresets)
        return {};

    // Under "All Presets" a category names a folder only when exactly one editable bank has it.
    PresetFolderTarget found;
    int matches = 0;

    // Matches are counted, not just found: if two editable banks both have "Bass", the count is 2
    // and the result is an empty target, so no command acts on an arbitrary one of them.
    for (const auto& folder : library.getFolderEntries())
    {
        if (folder.isCategory && folder.editable && folder.category == category)
        {
            found = makeFolderTarget (folder.bank, folder.category);
            ++matches;
        }
    }

    return matches == 1 ? found : PresetFolderTarget();
}

juce::StringArray PresetBrowserController::getBankCategories (const juce::String& bank) const
{
    juce::StringArray names;

    // A category can turn up both as a folder and in many presets; it is listed once, and empty
    // names and the "All Presets" name are left out.
    const auto add = [&names] (const juce::String& name)
    {
        if (name.isNotEmpty() && name != PresetNames::allPresets && ! names.contains (name))
            names.add (name);
    };

    for (const auto& folder : library.getFolderEntries())
        if (folder.isCategory && folder.bank == bank)
            add (folder.category);

    for (const auto& entry : library.getEntries())
        if (entry.bank == bank)
            add (entry.category);

    // Natural order compares numbers by value, so "Bass 2" comes before "Bass 10".
    std::stable_sort (names.begin(),
                      names.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; });
    return names;
}

juce::Result PresetBrowserController::createBank (const juce::String& name)
{
    const auto target = makeFolderTarget (name, {});
    const auto result = fileOperations.createFolder (target, true, true);

    // The bank name is taken from the target, so the selection matches the folder even if
    // makeFolderTarget adjusts the name it is given.
    if (result.wasOk())
        selectBankAfterScan (target.bank);

    return result;
}

juce::Result PresetBrowserController::createCategory (const juce::String& name)
{
    if (! isSelectedBankEditable())
        return juce::Result::fail (noEditableBankError);

    const auto target = makeFolderTarget (lists.getSelectedBank(), name);
    const auto result = fileOperations.createFolder (target, true, true);

    if (result.wasOk())
        selectCategoryAfterScan (target.category);

    return result;
}

juce::Result PresetBrowserController::removeFolder (const PresetFolderTarget& target, bool isBank)
{
    const auto result = fileOperations.deleteFolder (target);

    // A failed delete returns before the selection is touched, so the folder stays selected.
    if (result.failed())
        return result;

    if (isBank)
        lists.setSelectedBank ({});

    lists.setSelectedCategory ({});
    refreshLists();
    return result;
}

juce::Result PresetBrowserController::movePreset (const juce::String& path, const PresetFolderTarget& target)
{
    return fileOperations.movePreset (juce::File (path), target);
}

juce::Result PresetBrowserController::deletePreset (const juce::String& path)
{
    return fileOperations.deletePreset (juce::File (path));
}

juce::Result PresetBrowserController::renameEntry (int entryIndex, const juce::String& newName)
{
    // The array's [] operator returns a copy, or a default entry for an index out of range, so the
    // rename holds no reference into entries that it may change.
    auto entry = library.getEntries()[entryIndex];
    return fileOperations.renamePreset (entry, newName);
}

juce::Result PresetBrowserController::updatePresetMetadata (int entryIndex, const PresetMetadataInfo& info)
{
    const auto& entries = library.getEntries();

    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return juce::Result::fail (noPresetError);

    const auto& entry = entries.getReference (entryIndex);
    const juce::File file (entry.path);

    // A read-only entry fails without its file being written and then takes the same path as a
    // failed write. That path reads the file again, so if a drag showed rating 4 and the file
    // holds 2, the entry goes back to 2.
    auto result = entry.editable ? PresetMetadata::write (file, info) : juce::Result::fail (readOnlyError);

    if (result.wasOk())
    {
        library.setEntryMetadata (entryIndex, info);
        library.refreshPresetSignature (file);
    }
    else
    {
        library.setEntryMetadata (entryIndex, PresetMetadata::read (file));
    }

    refreshLists();
    return result;
}

void PresetBrowserController::setEntryRating (int entryIndex, int rating)
{
    const auto& entries = library.getEntries();

    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return;

    const auto& entry = entries.getReference (entryIndex);
    // The metadata is set as a whole, so the tags and author are passed along to keep them. The
    // lists are not refreshed here, so the rows keep their order during a drag.
    library.setEntryMetadata (entryIndex, { rating, entry.tags, entry.author });
}

juce::Result PresetBrowserController::setPresetFavourite (int entryIndex, bool shouldBeFavourite)
{
    const auto& entries = library.getEntries();

    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return juce::Result::fail (noPresetError);

    auto result = library.setFavourite (entries.getReference (entryIndex).favouriteKey, shouldBeFavourite);
    // The refresh follows a failure too, so the view shows what the library holds after the
    // attempt.
    refreshLists();
    return result;
}

void PresetBrowserController::exportPresets()
{
    bankArchives.exportPresets();
}

void PresetBrowserController::importPresets()
{
    bankArchives.importPresets();
}

//==============================================================================
void PresetBrowserController::currentPresetMoved (const juce::String& newPath)
{
    setCurrentPreset (newPath);
}

void PresetBrowserController::currentPresetRemoved()
{
    setCurrentPreset ({});
}

void PresetBrowserController::presetFoldersChanged()
{
    rescan();
}

void PresetBrowserController::entriesChanged()
{
    refreshLists();
}

void PresetBrowserController::bankImported (const juce::String& bank)
{
    // The fingerprint is reset before the rescan so that the scan is a full one. The bank is also
    // remembered beforehand; rescan leaves that name alone, and it is applied when the scan ends.
    resetScanFingerprint();
    selectBankAfterScan (bank);
    rescan();
}

void PresetBrowserController::showError (const juce::String& text)
{
    view.showError (text);
}

void PresetBrowserController::showStatus (const juce::String& text)
{
    view.showStatus (text);
}

void PresetBrowserController::chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen)
{
    // The callback is moved on to the view because the answer comes later, after this call has
    // returned.
    view.chooseFile (request, std::move (chosen));
}

void PresetBrowserController::confirm (const juce::String& title,
                                       const juce::String& text,
                                       std::function<void()> onConfirm)
{
    view.confirm (title, text, std::move (onConfirm));
}
} // namespace corvel
