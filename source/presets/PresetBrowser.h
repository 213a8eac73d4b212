#pragma once

#include "presets/PresetBrowserCloseButton.h"
#include "presets/PresetBrowserController.h"
#include "presets/PresetBrowserIconButton.h"
#include "presets/PresetBrowserLayout.h"
#include "presets/PresetBrowserMetadataEditor.h"
#include "presets/PresetBrowserTheme.h"
#include "presets/PresetFileDialogs.h"
#include "presets/PresetTableColumns.h"
#include "services/GlobalSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
class ComboboxSubmenu;

/**
    The preset browser: an overlay that covers its parent, dims the window and shows a
    centred rounded panel with the BANKS and CATEGORIES lists, the preset table (NAME,
    RATING, TAGS, AUTHOR), a search box and the toolbar, in a light or a dark look. It
    stays hidden until opened.

    The library, the lists, the current preset and the commands are its controller's;
    the browser shows them, turns clicks, keys and typed text into commands, asks the
    user's questions and shows what went wrong. It couples the controller to the
    header's preset box and the host window. Message thread only.
*/
class PresetBrowser : public juce::Component,
                      private PresetBrowserController::Listener,
                      private juce::TextEditor::Listener
{
public:
    /** The BANKS list: one row per bank with its preset count. */
    class BankModel : public juce::ListBoxModel
    {
    public:
        explicit BankModel (PresetBrowser& owner)
            : browser (owner)
        {
        }
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void backgroundClicked (const juce::MouseEvent&) override;

    private:
        PresetBrowser& browser;
    };

    /** The CATEGORIES list of the selected bank; a second click clears the filter. */
    class CategoryModel : public juce::ListBoxModel
    {
    public:
        explicit CategoryModel (PresetBrowser& owner)
            : browser (owner)
        {
        }
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void backgroundClicked (const juce::MouseEvent&) override;

    private:
        PresetBrowser& browser;
    };

    /** The preset table: the filtered presets in display order. A click on NAME loads the
        preset once it is known not to begin a double-click, which edits the name instead;
        a click elsewhere in a row only selects it. */
    class PresetModel : public juce::ListBoxModel
    {
    public:
        explicit PresetModel (PresetBrowser& owner)
            : browser (owner)
        {
        }
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
        juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void backgroundClicked (const juce::MouseEvent&) override;
        void listWasScrolled() override;

    private:
        PresetBrowser& browser;
    };

    /** Lies over every table row and takes the mouse only over the RATING column. */
    class PresetRatingHitComponent : public juce::Component
    {
    public:
        explicit PresetRatingHitComponent (PresetBrowser& owner)
            : browser (owner)
        {
        }
        void setRow (int newRow) noexcept { row = newRow; }
        int getRow() const noexcept { return row; }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;

    private:
        PresetBrowser& browser;
        int row = -1;
    };

    PresetBrowser();
    ~PresetBrowser() override;

    //==============================================================================
    /** Shows the browser over its whole parent and rescans; loadCallback replaces the
        stored load callback. */
    void open (std::function<void()> newLoadCallback);

    /** Opens with the load callback given before (at attachToPresetBox or the last open). */
    void open();

    /** Commits an open cell edit, drops a half-typed bank or category name, fades the
        browser out and hides it. */
    void close();

    /** The panel size wanted at the next open (kept inside the browser's bounds). */
    void setPreferredPanelSize (int width, int height);
    int getPreferredPanelWidth() const noexcept { return preferredPanelWidth; }
    int getPreferredPanelHeight() const noexcept { return preferredPanelHeight; }

    /** The panel in the browser's coordinates (empty before the first open). */
    juce::Rectangle<int> getPanel() const noexcept { return panel; }
    const PresetBrowserLayout& getLayout() const noexcept { return layout; }

    /** Applies the light or dark colour set (darkMode) to every child. */
    void applyTheme();
    bool isDarkMode() const noexcept { return darkMode; }
    const PresetBrowserTheme& getTheme() const noexcept { return theme; }

    /** The dark-mode button's command: follows the button's state and stores it as the
        maker-wide setting "VL-DarkMode". */
    void toggleDarkMode();

    //==============================================================================
    /** Column geometry of the preset table (x from the table's left edge). */
    int getColumnX (int column) const noexcept { return columns.getColumnX (column); }
    int getColumnAt (int x) const noexcept { return columns.getColumnAt (x); }

    /** The header divider at a point in the browser's coordinates, or -1. */
    int getColumnDividerAt (juce::Point<int> point) const;

    const PresetTableColumns& getColumns() const noexcept { return columns; }

    /** Opens the cell editor over NAME, TAGS or AUTHOR of a table row (committing any
        edit already open). The editor stays over its row: scrolling the table, a change of
        the listed presets, a sort and closing the browser commit the edit first. */
    void beginInlineEdit (int row, int column);

    /** Closes the cell editor; with commit its text is written to the preset. */
    void endInlineEdit (bool commit);
    bool isInlineEditing() const noexcept { return editColumn >= 0; }
    int getInlineEditColumn() const noexcept { return editColumn; }

    /** Paints the preset table's header row (the browser's paint calls it last). */
    void paintHeaderRow (juce::Graphics&);

    //==============================================================================
    /** The rating edit of the RATING column: a press sets the rating under x (a single
        click on the current rating clears it; the second click of a double-click sets it
        again), a drag follows the mouse, and the release writes the file once. */
    void beginRatingDrag (int row, int x, int numberOfClicks = 1);
    void setRatingFromX (int row, int x, bool isClick);
    void endRatingDrag();

    /** The rating the RATING column gives for an x in the table. */
    int getRatingForX (int x) const noexcept;
    int getRatingDragRow() const noexcept;

    //==============================================================================
    /** Names a new bank (mode 1) or category (mode 2) in the name editor over the list's
        title; Return or a press on the panel creates it, Escape, a click on a list and
        closing the browser drop it. */
    void beginNameEntry (int mode);
    void endNameEntry (bool commit);
    int getNameEntryMode() const noexcept { return nameEntryMode; }

    /** The folder of a bank, or of a category inside it, as the target of a create, move
        or delete; checkTargetFolder gives the error text of a target without a usable
        folder (empty when it is usable). */
    PresetFolderTarget makeFolderTarget (const juce::String& bank, const juce::String& category) const
    {
        return controller.makeFolderTarget (bank, category);
    }

    static juce::String checkTargetFolder (const PresetFolderTarget& target)
    {
        return PresetBrowserController::checkTargetFolder (target);
    }

    /** The toolbar's bank and category removal: a non-empty folder needs two confirmations. */
    void removeBank();
    void removeCategory();
    void confirmRemoveFolder (const PresetFolderTarget& target,
                              const juce::String& kind,
                              const juce::String& name,
                              bool force);

    /** The folder the selected category names (under "All Presets" only when exactly one
        editable bank has it), or an empty target. */
    PresetFolderTarget getCategoryTarget() const { return controller.getCategoryTarget(); }

    /** The "Move To..." menu of the Assign category button: every editable bank, with its
        categories in a sub-menu. */
    void showMoveToMenu();
    juce::PopupMenu buildMoveToMenu();
    const juce::Array<PresetFolderTarget>& getMoveTargets() const noexcept { return moveTargets; }
    void moveToChosenTarget (const juce::String& path, int menuResult);
    juce::StringArray getBankCategories (const juce::String& bank) const { return controller.getBankCategories (bank); }
    void addMoveTarget (juce::PopupMenu& menu, const PresetFolderTarget& target, const juce::String& label);

    /** Deletes the selected preset for good, after a question. */
    void deleteSelectedPreset();

    /** Shows the selected preset's file in the system's file browser. */
    void revealSelectedPreset();

    static constexpr int firstMoveItemId = 2000;

    //==============================================================================
    /** The children, for the owner's tests and accessibility. */
    juce::ListBox& getBanksList() noexcept { return banksList; }
    juce::ListBox& getCategoriesList() noexcept { return categoriesList; }
    juce::ListBox& getPresetsList() noexcept { return presetsList; }
    PresetBrowserMetadataEditor& getSearchBox() noexcept { return searchBox; }
    PresetBrowserMetadataEditor& getNameEditor() noexcept { return nameEditor; }
    PresetBrowserMetadataEditor& getInlineEditor() noexcept { return inlineEditor; }
    juce::Label& getStatusLine() noexcept { return statusLine; }

    //==============================================================================
    /** The library, the lists and the commands, without the view. */
    PresetBrowserController& getController() noexcept { return controller; }
    const PresetBrowserController& getController() const noexcept { return controller; }

    /** The locations and their scan (see PresetBrowserController). */
    void setPresetRoot (const juce::String& root) { controller.setPresetRoot (root); }
    void setLocations (juce::Array<PresetLocation> locations) { controller.setLocations (std::move (locations)); }
    void ensureDefaultLocation() { controller.ensureDefaultLocation(); }
    void resetScanFingerprint() { controller.resetScanFingerprint(); }
    void rescan() { controller.rescan(); }
    void stopScanner() { controller.stopScanner(); }
    void presetFilesChanged() { controller.presetFilesChanged(); }

    /** The lists, their selections and the filter (see PresetBrowserController). */
    void refreshLists() { controller.refreshLists(); }
    void rebuildBankRows() { controller.rebuildBankRows(); }
    void rebuildCategoryRowsAndFilter() { controller.rebuildCategoryRowsAndFilter(); }
    int findBankRow (const juce::String& name) const { return controller.getLists().findBankRow (name); }
    void selectBank (const juce::String& bank) { controller.selectBank (bank); }
    void selectCategory (const juce::String& category) { controller.selectCategory (category); }
    void selectBankAfterScan (const juce::String& bank) { controller.selectBankAfterScan (bank); }
    void selectCategoryAfterScan (const juce::String& category) { controller.selectCategoryAfterScan (category); }
    void setSearchText (const juce::String& text) { controller.setSearchText (text); }
    void setSortOrder (int column, bool ascending) { controller.setSortOrder (column, ascending); }

    /** Queues one previous (negative) or next (positive) step and performs it at once, or
        after the scan that it needs; a clicked preset still waiting to load is dropped. */
    void stepPreset (int delta);
    void applyQueuedSteps() { controller.applyQueuedSteps(); }
    void loadSelectedPreset() { controller.loadSelectedPreset(); }

    //==============================================================================
    /** Couples the browser to the header's preset box and to the host window: pathCallback
        answers the host's current preset path, loadCallback loads the browser's current
        preset into the host. */
    void attachToPresetBox (ComboboxSubmenu& box,
                            std::function<juce::String()> pathCallback,
                            std::function<void()> loadCallback);

    /** The current preset and the host's (see PresetBrowserController). */
    void syncCurrentPreset() { controller.syncCurrentPreset(); }
    void setCurrentPreset (const juce::String& path) { controller.setCurrentPreset (path); }

    /** A preset file got a new path (renamed or moved): the selection follows it, and
        when it is the preset the host has loaded, onLoadedPresetMoved tells the host. */
    void presetFileMoved (const juce::String& oldPath, const juce::String& newPath)
    {
        controller.presetFileMoved (oldPath, newPath);
    }

    /** Tells the host the new path of the preset it has loaded, which was renamed or
        moved; the host keeps the sound it plays and takes the new path and name. */
    std::function<void (const juce::String& newPath)> onLoadedPresetMoved;

    const juce::String& getCurrentPresetPath() const noexcept { return controller.getCurrentPresetPath(); }
    const juce::String& getCurrentPresetName() const noexcept { return controller.getCurrentPresetName(); }
    bool isLoading() const noexcept { return controller.isLoading(); }

    /** The entry of the selected row, else the entry of the current preset, else nullptr.
        The pointer is valid until the library or the lists change. */
    const PresetEntry* getSelectedEntry() const { return controller.getSelectedEntry(); }

    /** After ending open edits: the selected preset when it may be changed, else nothing
        (and the reason shown to the user). */
    const PresetEntry* getSelectedEditableEntry (const juce::String& factoryError);

    /** Shows an error on the status line and in a message box titled "Preset Browser". */
    void showError (const juce::String& text) override;

    /** The status line: the number of presets, or the last message. */
    const juce::String& getStatusText() const noexcept { return statusText; }
    void setStatusText (const juce::String& text);

    //==============================================================================
    /** Creating, moving, renaming and deleting preset files and folders. */
    PresetFileOperations& getFileOperations() noexcept { return controller.getFileOperations(); }

    /** Bank export and import as zip archives. */
    BankArchives& getBankArchives() noexcept { return controller.getBankArchives(); }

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

    juce::File getFavouritesFile() const { return controller.getFavouritesFile(); }

    //==============================================================================
    const PresetLibrary& getLibrary() const noexcept { return controller.getLibrary(); }
    const PresetLists& getLists() const noexcept { return controller.getLists(); }

    static inline const juce::String errorTitle { "Preset Browser" };
    static constexpr int fadeMs = 35;
    static constexpr int bankRowHeight = 30;
    static constexpr int categoryRowHeight = 28;
    static constexpr int presetRowHeight = 30;
    static inline const juce::String darkModeKey { "VL-DarkMode" };

    /** Escape without Shift, Ctrl or Alt: the key that closes the browser and its dialogs. */
    static bool isCloseKey (const juce::KeyPress& key);

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    // What the controller tells the view.
    void listsAboutToChange() override;
    void listsChanged() override;
    void currentPresetChanged() override;
    void presetPathChanged (const juce::String& oldPath, const juce::String& newPath) override;
    void loadedPresetMoved (const juce::String& newPath) override;
    void showStatus (const juce::String& text) override;
    void chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen) override;
    void confirm (const juce::String& question, const juce::String& text, std::function<void()> onConfirm) override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    void updateListContents();
    void selectPresetRow (int row);
    void sortByColumn (int column);
    void styleEditor (PresetBrowserMetadataEditor&, bool withHighlight);
    void addToolbarButton (PresetBrowserIconButton&, std::function<void()> command);
    juce::Rectangle<int> getHeaderArea() const;
    void fitColumnsToRows();
    void tableViewChanged();

    /** Selects a row of the table without loading its preset: the current preset, which
        the header shows and acts on, stays the one the host has loaded. */
    void selectPreset (int row);

    /** Loads a clicked preset once the double-click time has passed without a second
        click; cancelClickLoad drops a load still waiting. */
    void loadAfterSingleClick (const juce::String& path);
    void cancelClickLoad();
    void waitForClickLoad (juce::uint32 token, int delayMs);
    void performClickLoad (juce::uint32 token);
    const PresetEntry* getRowEntry (int row) const { return controller.getRowEntry (row); }
    void finishOpenEdits();

    /** Shows the failure of an edit of a live entry, and returns it. */
    juce::Result showFailedEdit (int entryIndex, const juce::Result& result);

    PresetBrowserController controller { *this };
    std::unique_ptr<PresetFileDialogs> fileDialogs;
    juce::String clickLoadPath; // a clicked preset waiting out the double-click time
    juce::uint32 clickLoadToken = 0;
    juce::String statusText;
    juce::Component::SafePointer<ComboboxSubmenu> presetBox;

    GlobalSettings settings; // the dark mode
    bool darkMode = false;
    PresetBrowserTheme theme = PresetBrowserTheme::light();
    int preferredPanelWidth = 760, preferredPanelHeight = 330;
    juce::Point<int> panelPosition { 1, 1 };
    juce::Rectangle<int> panel;
    PresetBrowserLayout layout;

    PresetTableColumns columns;
    int editColumn = -1, editEntry = -1, editRow = -1;
    juce::String editPath; // the edited preset, in case the entries change meanwhile

    int nameEntryMode = 0;
    juce::Array<PresetFolderTarget> moveTargets;
    int ratingDragRow = -1;
    bool ratingChanged = false;
    juce::String ratingDragPath;

    juce::Label title, statusLine, banksTitle, categoriesTitle, presetsTitle;
    PresetBrowserCloseButton closeButton { "Close preset browser" };
    PresetBrowserIconButton darkModeButton { "Toggle preset browser dark mode", PresetBrowserIconButton::themeIcon };
    PresetBrowserIconButton addBankButton { "Add bank", PresetBrowserIconButton::addIcon };
    PresetBrowserIconButton removeBankButton { "Remove bank", PresetBrowserIconButton::removeIcon };
    PresetBrowserIconButton importButton { "Import presets", PresetBrowserIconButton::importIcon };
    PresetBrowserIconButton exportButton { "Export presets", PresetBrowserIconButton::exportIcon };
    PresetBrowserIconButton addCategoryButton { "Add category", PresetBrowserIconButton::addIcon };
    PresetBrowserIconButton removeCategoryButton { "Remove category", PresetBrowserIconButton::removeIcon };
    PresetBrowserIconButton assignButton { "Assign category", PresetBrowserIconButton::assignIcon };
    PresetBrowserIconButton deleteButton { "Delete preset", PresetBrowserIconButton::deleteIcon };
    PresetBrowserIconButton revealButton { "Show preset in folder", PresetBrowserIconButton::revealIcon };
    PresetBrowserMetadataEditor searchBox { "Search" }, nameEditor { "Name" }, inlineEditor { "Cell" };

    BankModel bankModel { *this };
    CategoryModel categoryModel { *this };
    PresetModel presetModel { *this };
    juce::ListBox banksList, categoriesList, presetsList;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace corvel
