#pragma once

#include "presets/BankArchives.h"
#include "presets/PresetFileDialogs.h"
#include "presets/PresetFileOperations.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetLists.h"
#include "services/GlobalSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
class ComboboxSubmenu;

/**
    The preset library and its browser. The library part scans the presets folder on the
    "Preset Browser Scanner" thread, takes its batches on the message thread, keeps the
    bank, category and preset lists, follows the host's current preset and steps through
    the presets for the header's preset box.

    Everything here runs on the message thread; only the scan itself runs elsewhere.
*/
class PresetBrowser : public juce::Component, private juce::AsyncUpdater, private juce::Timer
{
public:
    PresetBrowser();
    ~PresetBrowser() override;

    //==============================================================================
    /** Makes root the one location to scan (no location for an empty root); the next scan
        is a full one. */
    void setPresetRoot (const juce::String& root);

    /** Replaces the locations to scan; the next scan is a full one. */
    void setLocations (juce::Array<PresetLocation> locations);

    /** Uses the presets folder of the global settings when no location is set. */
    void ensureDefaultLocation();

    /** Makes the next scan a full one. */
    void resetScanFingerprint();

    /** Starts a new scan of every location; the lists refresh as its batches arrive. */
    void rescan();

    /** Stops the scanner thread, waits for it and drops what it had not handed over. */
    void stopScanner();

    //==============================================================================
    /** Rebuilds the bank rows, the category rows, the filtered presets and the status text. */
    void refreshLists();
    void rebuildBankRows();
    void rebuildCategoryRowsAndFilter();
    int findBankRow (const juce::String& name) const { return lists.findBankRow (name); }

    /** Chooses a bank row (which clears the category), a category (empty: all), the search
        text and the sort order; each refreshes the lists. */
    void selectBank (const juce::String& bank);
    void selectCategory (const juce::String& category);

    /** Selects a bank with no category now and again when the running scan ends, so that
        a bank the scan has yet to find stays selected. Choosing another bank cancels it. */
    void selectBankAfterScan (const juce::String& bank);
    void setSearchText (const juce::String& text);
    void setSortOrder (int column, bool ascending);

    /** Queues one previous (negative) or next (positive) step and performs it at once, or
        after the scan that it needs. */
    void stepPreset (int delta);

    /** Performs the queued steps on the filtered list, loading the preset reached. */
    void applyQueuedSteps();

    /** Hands the current preset to the host's load callback. */
    void loadSelectedPreset();

    /** The preset files changed: rescan now, or once the running scan ends. */
    void presetFilesChanged();

    //==============================================================================
    /** Couples the browser to the header's preset box and to the host window: pathCallback
        answers the host's current preset path, loadCallback loads the browser's current
        preset into the host. */
    void attachToPresetBox (ComboboxSubmenu& box,
                            std::function<juce::String()> pathCallback,
                            std::function<void()> loadCallback);

    /** Asks the host for its current preset and follows it when it changed. */
    void syncCurrentPreset();

    /** Marks a preset file as current (an empty path: none). */
    void setCurrentPreset (const juce::String& path);

    const juce::String& getCurrentPresetPath() const noexcept { return currentPresetPath; }
    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }
    bool isLoading() const noexcept { return loading; }

    /** The entry of the selected row, else the entry of the current preset, else nullptr.
        The pointer is valid until the library or the lists change. */
    const PresetEntry* getSelectedEntry() const;

    /** Shows an error on the status line and in a message box titled "Preset Browser". */
    void showError (const juce::String& text);

    /** The status line: the number of presets, or the last message. */
    const juce::String& getStatusText() const noexcept { return statusText; }
    void setStatusText (const juce::String& text);

    //==============================================================================
    /** Creating, moving, renaming and deleting preset files and folders. */
    PresetFileOperations& getFileOperations() noexcept { return fileOperations; }

    /** Bank export and import as zip archives. */
    BankArchives& getBankArchives() noexcept { return bankArchives; }

    /** The toolbar's "Export presets" and "Import presets" commands. */
    void exportPresets();
    void importPresets();

    /** The file choosers and the file browser the browser opens; tests put in their own. */
    void setFileDialogs (std::unique_ptr<PresetFileDialogs> newDialogs);
    PresetFileDialogs& getFileDialogs() noexcept { return *fileDialogs; }

    //==============================================================================
    static PresetMetadataInfo readPresetMetadata (const juce::File& file);
    static juce::Result writePresetMetadata (const juce::File& file, const PresetMetadataInfo& info);

    /** Writes new metadata into the file of a live entry. On success the entry follows; on
        failure the user is told and the entry shows what the file holds. */
    juce::Result updatePresetMetadata (int entryIndex, const PresetMetadataInfo& info);

    /** Makes a live entry a favourite or not. A failure is shown to the user and the
        entries keep what the favourites file holds. */
    juce::Result setPresetFavourite (int entryIndex, bool shouldBeFavourite);

    juce::File getFavouritesFile() const { return library.getFavouritesFile(); }

    //==============================================================================
    const PresetLibrary& getLibrary() const noexcept { return library; }
    const PresetLists& getLists() const noexcept { return lists; }

    static inline const juce::String errorTitle { "Preset Browser" };
    static inline const juce::String readOnlyError { "Factory presets cannot be edited" };
    static inline const juce::String noPresetError { "Select a preset first" };
    static constexpr int syncIntervalMs = 100;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void clearMissingCurrentPreset();

    GlobalSettings settings;
    PresetLibrary library;
    PresetLists lists;
    PresetFileOperations fileOperations { library, *this };
    BankArchives bankArchives { library, fileOperations, *this, settings };
    std::unique_ptr<PresetFileDialogs> fileDialogs;
    juce::String bankToSelectAfterScan;

    juce::String currentPresetPath, currentPresetName, hostPresetPath;
    bool loading = false;
    juce::Array<int> queuedSteps;
    juce::String statusText;

    juce::Component::SafePointer<ComboboxSubmenu> presetBox;
    std::function<juce::String()> currentPresetPathCallback;
    std::function<void()> loadCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace corvel
