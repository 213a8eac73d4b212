#pragma once

#include "presets/BankArchives.h"
#include "presets/PresetBrowserEvents.h"
#include "presets/PresetFileOperations.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetLists.h"
#include "services/GlobalSettings.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace corvel
{
/**
    What the preset browser shows and does, without showing it: the preset library and its
    scan on the "Preset Browser Scanner" thread, the bank, category and preset lists, the
    current preset kept in step with the host's, previous and next steps, and the commands
    that change presets and folders, edit metadata and favourites, and export and import
    banks.

    The commands return what went wrong as a juce::Result and leave telling the user to
    the caller; what the file operations and archives report, and every change of the
    lists, reaches the view through its Listener. Everything runs on the message thread;
    only the scan itself runs elsewhere.
*/
class PresetBrowserController : private PresetBrowserEvents, private juce::AsyncUpdater, private juce::Timer
{
public:
    /** The view of the lists: told of every change and asked to show what the user is to see. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The lists are about to change: a cell edit still open is committed now. */
        virtual void listsAboutToChange() = 0;

        /** The bank, category and preset rows were rebuilt. */
        virtual void listsChanged() = 0;

        /** The current preset changed; the category rows and the filtered presets were rebuilt. */
        virtual void currentPresetChanged() = 0;

        /** A preset file got a new path (renamed or moved). */
        virtual void presetPathChanged (const juce::String& oldPath, const juce::String& newPath) = 0;

        /** The preset the host has loaded was renamed or moved: the host is to take its new
            path and keep its sound. */
        virtual void loadedPresetMoved (const juce::String& newPath) = 0;

        /** Shows a failure to the user. */
        virtual void showError (const juce::String& text) = 0;

        /** Shows a short note on the status line. */
        virtual void showStatus (const juce::String& text) = 0;

        /** Asks the user for a file; chosen gets it later, or an empty file when cancelled. */
        virtual void chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen) = 0;

        /** Asks the user a question; onConfirm runs later, and only when the user agrees. */
        virtual void confirm (const juce::String& title, const juce::String& text, std::function<void()> onConfirm) = 0;
    };

    explicit PresetBrowserController (Listener& view);
    ~PresetBrowserController() override;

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

    /** The preset files changed: rescan now, or once the running scan ends. */
    void presetFilesChanged();

    //==============================================================================
    /** Rebuilds the bank rows, the category rows and the filtered presets. */
    void refreshLists();
    void rebuildBankRows();
    void rebuildCategoryRowsAndFilter();

    /** The number of presets listed (or found so far) and the files the scan skipped. */
    juce::String getLibraryStatus() const;

    /** Chooses a bank row (which clears the category), a category (empty: all), the search
        text and the sort order; each refreshes the lists. */
    void selectBank (const juce::String& bank);
    void selectCategory (const juce::String& category);

    /** Selects a bank with no category now and again when the running scan ends, so that
        a bank the scan has yet to find stays selected. Choosing another bank cancels it. */
    void selectBankAfterScan (const juce::String& bank);

    /** The same for a category of the selected bank. */
    void selectCategoryAfterScan (const juce::String& category);
    void setSearchText (const juce::String& text);
    void setSortOrder (int column, bool ascending);

    /** Selects a row of the table without loading its preset; false when the row lists
        nothing. */
    bool selectPreset (int row);

    /** The entry a row of the table lists, or nullptr. */
    const PresetEntry* getRowEntry (int row) const;

    /** The row of the table that lists the preset at path, or -1. */
    int findFilteredRow (const juce::String& path) const { return lists.findFilteredRow (library, path); }

    /** entryIndex when that entry still has path, else the entry with path, else -1. */
    int findEntryIndex (int entryIndex, const juce::String& path) const;

    /** The entry of the selected row, else the entry of the current preset, else nullptr.
        The pointer is valid until the library or the lists change. */
    const PresetEntry* getSelectedEntry() const;

    //==============================================================================
    /** Couples the controller to the host: pathCallback answers the host's current preset
        path (asked at once and every 100 ms from now on), loadCallback loads the current
        preset into the host. */
    void attachToHost (std::function<juce::String()> pathCallback, std::function<void()> loadCallback);

    /** Replaces the host's load callback. */
    void setLoadCallback (std::function<void()> newLoadCallback);

    /** Asks the host for its current preset and follows it when it changed. */
    void syncCurrentPreset();

    /** Marks a preset file as current (an empty path: none); the table's selection
        follows it. */
    void setCurrentPreset (const juce::String& path);

    /** A preset file got a new path (renamed or moved): the selection follows it, and
        when it is the preset the host has loaded, the host is told. */
    void presetFileMoved (const juce::String& oldPath, const juce::String& newPath) override;

    const juce::String& getCurrentPresetPath() const noexcept override { return currentPresetPath; }
    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }
    bool isLoading() const noexcept { return loading; }

    /** Queues one previous (negative) or next (positive) step and performs it at once, or
        after the scan that it needs. */
    void stepPreset (int delta);

    /** Performs the queued steps on the filtered list, loading the preset reached. */
    void applyQueuedSteps();

    /** Hands the current preset to the host's load callback. */
    void loadSelectedPreset();

    //==============================================================================
    /** The folder of a bank, or of a category inside it, as the target of a create, move
        or delete; checkTargetFolder gives the error text of a target without a usable
        folder (empty when it is usable). */
    PresetFolderTarget makeFolderTarget (const juce::String& bank, const juce::String& category) const;
    static juce::String checkTargetFolder (const PresetFolderTarget& target);

    /** True when a bank is selected and its presets and folders may be changed. */
    bool isSelectedBankEditable() const;

    /** The folder the selected category names (under "All Presets" only when exactly one
        editable bank has it), or an empty target. */
    PresetFolderTarget getCategoryTarget() const;

    /** The categories of a bank, from its folders and its presets, in natural order. */
    juce::StringArray getBankCategories (const juce::String& bank) const;

    /** Creates the folder of a new bank, or of a new category in the selected bank, and
        selects it now and once the rescan that follows has found it. */
    juce::Result createBank (const juce::String& name);
    juce::Result createCategory (const juce::String& name);

    /** Deletes a bank (isBank) or category folder with everything in it; the category, and
        for a bank the bank, is deselected. */
    juce::Result removeFolder (const PresetFolderTarget& target, bool isBank);

    /** Moves a preset file into a bank or category folder, or deletes it for good. */
    juce::Result movePreset (const juce::String& path, const PresetFolderTarget& target);
    juce::Result deletePreset (const juce::String& path);

    /** Renames the file of a live entry inside its folder. */
    juce::Result renameEntry (int entryIndex, const juce::String& newName);

    /** Writes new metadata into the file of a live entry. On success the entry follows; on
        failure the entry shows what the file holds. */
    juce::Result updatePresetMetadata (int entryIndex, const PresetMetadataInfo& info);

    /** Shows a new rating on a live entry without writing its file (a rating drag writes
        once, at its end). */
    void setEntryRating (int entryIndex, int rating);

    /** Makes a live entry a favourite or not; on failure the entries keep what the
        favourites file holds. */
    juce::Result setPresetFavourite (int entryIndex, bool shouldBeFavourite);

    /** Exports the selected bank and imports a bank, asking the user for the file. */
    void exportPresets();
    void importPresets();

    //==============================================================================
    const PresetLibrary& getLibrary() const noexcept { return library; }
    const PresetLists& getLists() const noexcept { return lists; }
    PresetFileOperations& getFileOperations() noexcept { return fileOperations; }
    BankArchives& getBankArchives() noexcept { return bankArchives; }
    juce::File getFavouritesFile() const { return library.getFavouritesFile(); }

    static constexpr int syncIntervalMs = 100;
    static inline const juce::String readOnlyError { "Factory presets cannot be edited" };
    static inline const juce::String noPresetError { "Select a preset first" };
    static inline const juce::String noEditableBankError { "Select an editable bank first" };

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void clearMissingCurrentPreset();

    // What the file operations and archives report.
    void currentPresetMoved (const juce::String& newPath) override;
    void currentPresetRemoved() override;
    void presetFoldersChanged() override;
    void entriesChanged() override;
    void bankImported (const juce::String& bank) override;
    void showError (const juce::String& text) override;
    void showStatus (const juce::String& text) override;
    void chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen) override;
    void confirm (const juce::String& title, const juce::String& text, std::function<void()> onConfirm) override;

    Listener& view;
    GlobalSettings settings;
    PresetLibrary library;
    PresetLists lists;
    PresetFileOperations fileOperations { library, *this };
    BankArchives bankArchives { library, lists, fileOperations, *this, settings };
    juce::String bankToSelectAfterScan, categoryToSelectAfterScan;

    juce::String currentPresetPath, currentPresetName, hostPresetPath;
    bool loading = false;
    juce::Array<int> queuedSteps;

    std::function<juce::String()> currentPresetPathCallback;
    std::function<void()> loadCallback;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowserController)
    JUCE_DECLARE_NON_COPYABLE (PresetBrowserController)
};
} // namespace corvel
