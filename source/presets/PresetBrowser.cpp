#include "presets/PresetBrowser.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/NativePresetFileDialogs.h"
#include "presets/PresetMetadata.h"
#include "presets/PresetPaths.h"
#include "uikit/MessageBoxes.h"

namespace corvel
{
PresetBrowser::PresetBrowser()
    : library (settings.getSettingsFolder().getChildFile (settings.getProductName() + ".fav"),
               [this] { triggerAsyncUpdate(); })
    , fileDialogs (std::make_unique<NativePresetFileDialogs>())
{
}

PresetBrowser::~PresetBrowser()
{
    stopTimer();
    stopScanner();
}

//==============================================================================
void PresetBrowser::setPresetRoot (const juce::String& root)
{
    library.setPresetRoot (root);
}

void PresetBrowser::setLocations (juce::Array<PresetLocation> locations)
{
    library.setLocations (std::move (locations));
}

void PresetBrowser::ensureDefaultLocation()
{
    if (library.getLocations().isEmpty())
        setPresetRoot (settings.getPresetsFolder().getFullPathName());
}

void PresetBrowser::resetScanFingerprint()
{
    library.resetScanFingerprint();
}

void PresetBrowser::stopScanner()
{
    library.stopScanner();
    cancelPendingUpdate();
}

void PresetBrowser::rescan()
{
    stopScanner();
    ensureDefaultLocation();
    library.startScan();

    if (! library.isIncremental())
        lists.clear();

    lists.setSelectedRow (-1);
    refreshLists();
}

void PresetBrowser::presetFilesChanged()
{
    if (library.isScanning())
        library.setRescanRequested (true);
    else
        rescan();
}

void PresetBrowser::handleAsyncUpdate()
{
    const auto outcome = library.applyPendingBatch();

    if (! outcome.accepted)
        return;

    if (outcome.finished)
    {
        if (library.isRescanRequested())
        {
            rescan();
            return;
        }

        clearMissingCurrentPreset();

        if (bankToSelectAfterScan.isNotEmpty())
        {
            lists.setSelectedBank (bankToSelectAfterScan);
            lists.setSelectedCategory ({});
            bankToSelectAfterScan.clear();
        }
    }

    refreshLists();

    if (outcome.finished)
        applyQueuedSteps();
}

void PresetBrowser::clearMissingCurrentPreset()
{
    if (PresetPaths::isAbsolute (currentPresetPath) && ! juce::File (currentPresetPath).existsAsFile())
        setCurrentPreset ({});
}

//==============================================================================
void PresetBrowser::rebuildBankRows()
{
    lists.rebuildBankRows (library, currentPresetPath);
}

void PresetBrowser::rebuildCategoryRowsAndFilter()
{
    lists.rebuildCategoryRowsAndFilter (library, currentPresetPath);
}

void PresetBrowser::refreshLists()
{
    rebuildBankRows();
    rebuildCategoryRowsAndFilter();

    statusText = juce::String (library.getEntries().size()) + (library.isScanComplete() ? " presets" : " found...");
    repaint();
}

void PresetBrowser::selectBank (const juce::String& bank)
{
    bankToSelectAfterScan.clear();
    lists.setSelectedBank (bank);
    lists.setSelectedCategory ({});
    refreshLists();
}

void PresetBrowser::selectBankAfterScan (const juce::String& bank)
{
    selectBank (bank);
    bankToSelectAfterScan = bank;
}

void PresetBrowser::selectCategory (const juce::String& category)
{
    lists.setSelectedCategory (category);
    refreshLists();
}

void PresetBrowser::setSearchText (const juce::String& text)
{
    lists.setSearchText (text);
    refreshLists();
}

void PresetBrowser::setSortOrder (int column, bool ascending)
{
    lists.setSort (column, ascending);
    refreshLists();
}

//==============================================================================
void PresetBrowser::stepPreset (int delta)
{
    if (delta == 0)
        return;

    syncCurrentPreset();
    queuedSteps.add (delta < 0 ? -1 : 1);

    if (library.isScanning())
        return;

    if (library.isScanComplete() && library.isFingerprintValid())
        applyQueuedSteps();
    else
        rescan();
}

void PresetBrowser::applyQueuedSteps()
{
    const auto steps = queuedSteps;
    queuedSteps.clear();

    const juce::Component::SafePointer<PresetBrowser> self (this);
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

        if (position < 0)
            position = step < 0 ? 0 : count - 1;

        juce::String target;

        for (int tries = 0; tries < count && target.isEmpty(); ++tries)
        {
            position = (position + count + step) % count;
            const auto& path = entries.getReference (filtered.getUnchecked (position)).path;

            if (path.isNotEmpty() && juce::File (path).existsAsFile())
                target = path;
        }

        if (target.isEmpty())
            continue;

        setCurrentPreset (target);
        lists.setSelectedRow (position);
        loadSelectedPreset();

        if (self == nullptr)
            return;
    }
}

void PresetBrowser::loadSelectedPreset()
{
    const juce::Component::SafePointer<PresetBrowser> self (this);

    loading = true;

    if (loadCallback != nullptr)
        loadCallback();

    if (self == nullptr)
        return;

    loading = false;

    if (currentPresetPathCallback != nullptr)
        hostPresetPath = currentPresetPathCallback();
}

//==============================================================================
void PresetBrowser::attachToPresetBox (ComboboxSubmenu& box,
                                       std::function<juce::String()> pathCallback,
                                       std::function<void()> newLoadCallback)
{
    // The host's path callback is asked at once and every 100 ms from now on.
    jassert (pathCallback != nullptr);

    presetBox = &box;
    currentPresetPathCallback = std::move (pathCallback);
    loadCallback = std::move (newLoadCallback);

    hostPresetPath = currentPresetPathCallback != nullptr ? currentPresetPathCallback() : juce::String();
    setCurrentPreset (hostPresetPath);

    const juce::Component::SafePointer<PresetBrowser> self (this);

    box.setBrowserCallbacks ([self] { return self != nullptr ? self->getCurrentPresetPath() : juce::String(); },
                             [self] (int delta)
                             {
                                 if (self != nullptr)
                                     self->stepPreset (delta);
                             },
                             [self]
                             {
                                 if (self != nullptr)
                                     self->presetFilesChanged();
                             });

    startTimer (syncIntervalMs);
}

void PresetBrowser::timerCallback()
{
    syncCurrentPreset();
}

void PresetBrowser::syncCurrentPreset()
{
    if (currentPresetPathCallback == nullptr || loading)
        return;

    const auto path = currentPresetPathCallback();

    if (path != hostPresetPath)
    {
        hostPresetPath = path;
        setCurrentPreset (path);
    }
}

void PresetBrowser::setCurrentPreset (const juce::String& path)
{
    currentPresetPath = path;
    currentPresetName = PresetPaths::getPresetName (path);
    rebuildCategoryRowsAndFilter();

    if (presetBox != nullptr)
        presetBox->setCurrentPreset ({}, false, false);
}

const PresetEntry* PresetBrowser::getSelectedEntry() const
{
    const auto& entries = library.getEntries();
    const auto& filtered = lists.getFilteredIndices();
    const auto row = lists.getSelectedRow();

    if (juce::isPositiveAndBelow (row, filtered.size()))
        return &entries.getReference (filtered.getUnchecked (row));

    if (currentPresetPath.isNotEmpty())
    {
        const auto index = library.indexOfPath (currentPresetPath);

        if (index >= 0)
            return &entries.getReference (index);
    }

    return nullptr;
}

void PresetBrowser::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint();
}

void PresetBrowser::exportPresets()
{
    bankArchives.exportPresets();
}

void PresetBrowser::importPresets()
{
    bankArchives.importPresets();
}

void PresetBrowser::setFileDialogs (std::unique_ptr<PresetFileDialogs> newDialogs)
{
    jassert (newDialogs != nullptr);

    if (newDialogs != nullptr)
        fileDialogs = std::move (newDialogs);
}

void PresetBrowser::showError (const juce::String& text)
{
    statusText = text;

    showMessageBox (this, errorTitle, text);
}

//==============================================================================
PresetMetadataInfo PresetBrowser::readPresetMetadata (const juce::File& file)
{
    return PresetMetadata::read (file);
}

juce::Result PresetBrowser::writePresetMetadata (const juce::File& file, const PresetMetadataInfo& info)
{
    return PresetMetadata::write (file, info);
}

juce::Result PresetBrowser::updatePresetMetadata (int entryIndex, const PresetMetadataInfo& info)
{
    const auto& entries = library.getEntries();

    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return juce::Result::fail (noPresetError);

    const auto& entry = entries.getReference (entryIndex);
    const juce::File file (entry.path);

    auto result = entry.editable ? writePresetMetadata (file, info) : juce::Result::fail (readOnlyError);

    if (result.wasOk())
    {
        library.setEntryMetadata (entryIndex, info);
        library.refreshPresetSignature (file);
    }
    else
    {
        library.setEntryMetadata (entryIndex, readPresetMetadata (file));
    }

    refreshLists();

    if (result.failed())
        showError (result.getErrorMessage());

    return result;
}

juce::Result PresetBrowser::setPresetFavourite (int entryIndex, bool shouldBeFavourite)
{
    const auto& entries = library.getEntries();

    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return juce::Result::fail (noPresetError);

    auto result = library.setFavourite (entries.getReference (entryIndex).favouriteKey, shouldBeFavourite);
    refreshLists();

    if (result.failed())
        showError (result.getErrorMessage());

    return result;
}
} // namespace corvel
