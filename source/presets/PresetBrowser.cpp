/*
 * Shows banks, categories and presets as three lists in a panel over its parent, and turns clicks,
 * typing and toolbar buttons into calls on the controller. The list models hold no rows of their
 * own: they read them from getLists() each time, and listsChanged() brings the list boxes,
 * selection and status line up to date. Two editors float over the lists, one for a table cell and
 * one for a new bank or category name, and commands close them before they act. Because a commit
 * can reorder or replace rows, code that continues after one looks its preset up again by path.
 */
#include "presets/PresetBrowser.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/NativePresetFileDialogs.h"
#include "presets/PresetBrowserPainter.h"
#include "presets/PresetMetadata.h"
#include "presets/PresetPaths.h"
#include "uikit/MessageBoxes.h"

namespace corvel
{
namespace
{
// Used for the panel's heading, the list titles and the status line. Colours are left out here
// because applyTheme() sets them again on each change of mode.
void styleLabel (juce::Label& label,
                 const juce::String& text,
                 float height,
                 bool bold,
                 juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    label.setJustificationType (justification);
    // Presses pass through the label to the browser, so that a click on a title still reaches
    // mouseDown() and ends an open edit.
    label.setInterceptsMouseClicks (false, false);
    label.setBorderSize ({});
}

// A negative row clears the selection, so the result of a row search can be passed in directly,
// with -1 for a preset or bank that is not listed.
void selectOrDeselect (juce::ListBox& list, int row)
{
    if (row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();
}
} // namespace

// The order matters at both ends: the stored mode is read first, and applyTheme() comes last
// because it colours the labels, buttons, editors and lists set up in between.
PresetBrowser::PresetBrowser()
    : fileDialogs (std::make_unique<NativePresetFileDialogs>())
{
    settings.loadMakerSettings();
    darkMode = settings.getMakerBool (darkModeKey, false);

    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    styleLabel (title, "Preset Browser", 16.0f, true, juce::Justification::centredLeft);
    addAndMakeVisible (title);

    // The status line shows the preset count and the last message, right-aligned in the
    // title row.
    styleLabel (statusLine, {}, 12.0f, false, juce::Justification::centredRight);
    // A scale of 1 keeps the letters at full width, so a long message is cut short with an
    // ellipsis instead of being squeezed.
    statusLine.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (statusLine);

    const auto addListTitle = [this] (juce::Label& label, const juce::String& text)
    {
        styleLabel (label, text, 13.0f, true, juce::Justification::centredLeft);
        addAndMakeVisible (label);
    };

    addListTitle (banksTitle, "BANKS");
    // The argument is the name entry mode: 1 names a new bank and 2 a new category, while 0 in
    // nameEntryMode means that no entry is open.
    addToolbarButton (addBankButton, [this] { beginNameEntry (1); });
    addToolbarButton (removeBankButton, [this] { removeBank(); });
    addToolbarButton (importButton, [this] { importPresets(); });
    addToolbarButton (exportButton, [this] { exportPresets(); });
    addListTitle (categoriesTitle, "CATEGORIES");
    addToolbarButton (addCategoryButton, [this] { beginNameEntry (2); });
    addToolbarButton (removeCategoryButton, [this] { removeCategory(); });
    addListTitle (presetsTitle, "PRESETS");
    addToolbarButton (assignButton, [this] { showMoveToMenu(); });
    addToolbarButton (deleteButton, [this] { deleteSelectedPreset(); });

    const auto addList =
        [this] (juce::ListBox& list, const juce::String& name, juce::ListBoxModel& model, int rowHeight)
    {
        list.setName (name);
        list.setModel (&model);
        list.setRowHeight (rowHeight);
        list.setOutlineThickness (0);
        list.setMultipleSelectionEnabled (false);
        list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
        list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);

        // Rows are chosen by clicks alone: arrow keys moving a list's own selection would
        // show one row selected while the commands act on another. The keys go to the
        // browser instead, where Escape closes it.
        list.setWantsKeyboardFocus (false);
        addAndMakeVisible (list);
    };

    addList (banksList, "Banks", bankModel, bankRowHeight);
    addList (categoriesList, "Categories", categoryModel, categoryRowHeight);
    addList (presetsList, "Presets", presetModel, presetRowHeight);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    // The button flips its own state before onClick runs, so toggleDarkMode() reads the new mode
    // from it rather than inverting darkMode itself.
    darkModeButton.setClickingTogglesState (true);
    addToolbarButton (darkModeButton, [this] { toggleDarkMode(); });
    addToolbarButton (revealButton, [this] { revealSelectedPreset(); });

    searchBox.setHidePlaceholderWhenFocused (true);
    styleEditor (searchBox, true);
    addAndMakeVisible (searchBox);

    // Both editors start hidden. beginNameEntry() and beginInlineEdit() place them over a list
    // title or a table cell and show them when needed.
    for (auto* editor : { &nameEditor, &inlineEditor })
    {
        editor->setSelectAllWhenFocused (true);
        styleEditor (*editor, false);
        addChildComponent (*editor);
    }

    for (auto* editor : { &searchBox, &nameEditor, &inlineEditor })
        editor->addListener (this);

    applyTheme();
}

// Callbacks are cut off before the members go: first the editors' listener, then the scanner, then
// the models. Without a model, a list box cannot ask for rows while the browser is being taken
// apart, whichever member is destroyed first.
PresetBrowser::~PresetBrowser()
{
    for (auto* editor : { &searchBox, &nameEditor, &inlineEditor })
        editor->removeListener (this);

    controller.stopScanner();

    for (auto* list : { &banksList, &categoriesList, &presetsList })
        list->setModel (nullptr);
}

void PresetBrowser::addToolbarButton (PresetBrowserIconButton& button, std::function<void()> command)
{
    button.onClick = std::move (command);
    addAndMakeVisible (button);
}

// Reads theme, so it has to run again after the theme changes; applyTheme() does that for the
// three editors. The editor's own background and outlines are made transparent because its field
// colours are set separately there.
void PresetBrowser::styleEditor (PresetBrowserMetadataEditor& editor, bool withHighlight)
{
    editor.setFont (juce::Font (12.0f));
    editor.setJustification (juce::Justification::centredLeft);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, theme.text);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    if (withHighlight)
    {
        editor.setColour (juce::TextEditor::highlightColourId, theme.selection);
        editor.setColour (juce::TextEditor::highlightedTextColourId, theme.text);
    }
}

//==============================================================================
void PresetBrowser::listsAboutToChange()
{
    // An open cell edit is committed while its entry can still be found. endInlineEdit() clears
    // its state before it calls the controller, so a commit that leads back here finds nothing
    // left to do.
    endInlineEdit (true);
}

void PresetBrowser::listsChanged()
{
    const auto& lists = getLists();

    // Contents come before selection: a list box ignores a request to select a row beyond the
    // count it last fetched, so a newly added last row could not be selected otherwise.
    updateListContents();

    selectOrDeselect (banksList, lists.findBankRow (lists.getSelectedBank()));
    // No selected category is a normal state, in which the category list shows no highlighted row.
    selectOrDeselect (categoriesList,
                      lists.getSelectedCategory().isEmpty() ? -1 : lists.findCategoryRow (lists.getSelectedCategory()));
    selectPresetRow (lists.getSelectedRow());

    setStatusText (controller.getLibraryStatus());
    repaint();

    // The cell editor never stays over a row that now shows another preset.
    if (isInlineEditing() && controller.findFilteredRow (editPath) != editRow)
        endInlineEdit (true);
}

void PresetBrowser::currentPresetChanged()
{
    // The bank list is left alone here, as the current preset changes neither its rows nor its
    // selection in this view.
    categoriesList.updateContent();
    presetsList.updateContent();
    selectPresetRow (getLists().getSelectedRow());

    if (presetBox != nullptr)
        presetBox->setCurrentPreset ({}, false, false);
}

void PresetBrowser::presetPathChanged (const juce::String& oldPath, const juce::String& newPath)
{
    // A preset renamed or moved between the click and its delayed load is still the one to load.
    // If A was clicked and becomes B before the timer fires, performClickLoad() then loads B.
    if (clickLoadPath == oldPath)
        clickLoadPath = newPath;
}

void PresetBrowser::loadedPresetMoved (const juce::String& newPath)
{
    if (onLoadedPresetMoved != nullptr)
        onLoadedPresetMoved (newPath);
}

void PresetBrowser::showStatus (const juce::String& text)
{
    setStatusText (text);
}

void PresetBrowser::chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen)
{
    // Where the system has no chooser of its own, the framework's chooser becomes a child
    // of its parent: inside the browser it shows in front of the panel, while beside it,
    // under a browser that stays on top, it would be hidden and still hold the mouse.
    auto inBrowser = request;
    inBrowser.parent = this;
    fileDialogs->chooseFile (inBrowser, std::move (chosen));
}

void PresetBrowser::confirm (const juce::String& question, const juce::String& text, std::function<void()> onConfirm)
{
    showConfirmBox (this, question, text, std::move (onConfirm));
}

void PresetBrowser::updateListContents()
{
    // Makes the list boxes fetch their row counts and visible rows from the models again; the
    // selection is set separately.
    for (auto* list : { &banksList, &categoriesList, &presetsList })
        list->updateContent();
}

void PresetBrowser::selectPresetRow (int row)
{
    selectOrDeselect (presetsList, row);
}

void PresetBrowser::setStatusText (const juce::String& text)
{
    // The text is kept in statusText as well as in the label, and both are changed here together.
    statusText = text;
    statusLine.setText (text, juce::dontSendNotification);
}

//==============================================================================
void PresetBrowser::stepPreset (int delta)
{
    // The step is the later choice: a clicked preset still waiting to load is dropped.
    if (delta != 0)
        cancelClickLoad();

    // A step of 0 still reaches the controller, but it leaves a waiting click load in place.
    controller.stepPreset (delta);
}

//==============================================================================
void PresetBrowser::attachToPresetBox (ComboboxSubmenu& box,
                                       std::function<juce::String()> pathCallback,
                                       std::function<void()> newLoadCallback)
{
    // The box is kept so that currentPresetChanged() can update it, while the two host callbacks
    // go on to the controller.
    presetBox = &box;
    controller.attachToHost (std::move (pathCallback), std::move (newLoadCallback));

    // The box keeps these callbacks and may outlive the browser. A safe pointer becomes null when
    // the browser is deleted; the path callback then answers with an empty string and the other
    // two do nothing.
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
}

void PresetBrowser::selectPreset (int row)
{
    // The row is highlighted only when the controller accepts it, so the table does not show a
    // selection that the commands would not act on.
    if (controller.selectPreset (row))
        selectPresetRow (row);
}

// A first click cannot tell whether a second one follows, so loading waits for the double-click
// time. listBoxItemDoubleClicked() cancels the wait when the name, tags or author is to be edited
// instead.
void PresetBrowser::loadAfterSingleClick (const juce::String& path)
{
    clickLoadPath = path;
    // The new token makes earlier timers stale. If a click on A starts a timer with token 5 and a
    // click on B raises it to 6, the timer for A finds 5 against 6 and returns, and B alone is
    // loaded.
    waitForClickLoad (++clickLoadToken, juce::MouseEvent::getDoubleClickTimeout());
}

void PresetBrowser::cancelClickLoad()
{
    clickLoadPath.clear();
    // Clearing the path is not enough: a later click sets a path again, and a timer from before
    // the cancel must not load it early.
    ++clickLoadToken;
}

// Timers are not stopped, only outdated by their token. The safe pointer covers a browser that is
// deleted before its timer fires.
void PresetBrowser::waitForClickLoad (juce::uint32 token, int delayMs)
{
    const juce::Component::SafePointer<PresetBrowser> self (this);

    juce::Timer::callAfterDelay (delayMs,
                                 [self, token]
                                 {
                                     if (self != nullptr)
                                         self->performClickLoad (token);
                                 });
}

void PresetBrowser::performClickLoad (juce::uint32 token)
{
    if (token != clickLoadToken || clickLoadPath.isEmpty())
        return;

    // A press still held on the table may be the second click of a double-click: its
    // release decides.
    if (presetsList.isMouseButtonDown (true))
    {
        // The same token is used again, so the wait goes on in steps of 20 ms until the button is
        // up, and a cancel or a newer click in the meantime still ends it.
        waitForClickLoad (token, 20);
        return;
    }

    // The path is copied and cleared before the controller runs, so that nothing is left waiting
    // if the load leads back into the browser. The preset has to be made current first, because
    // loadSelectedPreset() takes no path.
    const auto path = clickLoadPath;
    clickLoadPath.clear();
    controller.setCurrentPreset (path);
    controller.loadSelectedPreset();
}

// A cell edit still open is committed first, so its change is made before the export starts; a
// half-typed bank or category name is dropped.
void PresetBrowser::exportPresets()
{
    finishOpenEdits();
    controller.exportPresets();
}

void PresetBrowser::importPresets()
{
    finishOpenEdits();
    controller.importPresets();
}

void PresetBrowser::setFileDialogs (std::unique_ptr<PresetFileDialogs> newDialogs)
{
    jassert (newDialogs != nullptr);

    // A null pointer leaves the current dialogs in place, so chooseFile() and
    // revealSelectedPreset() can use fileDialogs without a check.
    if (newDialogs != nullptr)
        fileDialogs = std::move (newDialogs);
}

void PresetBrowser::showError (const juce::String& text)
{
    // The text also goes to the status line, where it stays readable after the box is closed,
    // until the next status replaces it.
    setStatusText (text);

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

// A failure is both shown to the user and returned, so callers inside the browser may ignore the
// result without losing the message.
juce::Result PresetBrowser::updatePresetMetadata (int entryIndex, const PresetMetadataInfo& info)
{
    return showFailedEdit (entryIndex, controller.updatePresetMetadata (entryIndex, info));
}

juce::Result PresetBrowser::setPresetFavourite (int entryIndex, bool shouldBeFavourite)
{
    return showFailedEdit (entryIndex, controller.setPresetFavourite (entryIndex, shouldBeFavourite));
}

juce::Result PresetBrowser::showFailedEdit (int entryIndex, const juce::Result& result)
{
    // A call that names no entry is the caller's slip, not the user's: it is only returned.
    if (result.failed() && juce::isPositiveAndBelow (entryIndex, getLibrary().getEntries().size()))
        showError (result.getErrorMessage());

    return result;
}

//==============================================================================
void PresetBrowser::setPreferredPanelSize (int width, int height)
{
    // The size is only stored. An open panel keeps its bounds until the next open() computes them
    // again.
    preferredPanelWidth = width;
    preferredPanelHeight = height;
}

void PresetBrowser::open (std::function<void()> newLoadCallback)
{
    // The callback replaces the earlier one and must be in place before the browser shows, since a
    // click may then load a preset.
    controller.setLoadCallback (std::move (newLoadCallback));
    open();
}

// The steps depend on each other: the browser takes its parent's size first, the panel is computed
// from that size, and resized() lays the children out in the panel. The rescan comes before the
// fade, after the default location has been ensured.
void PresetBrowser::open()
{
    controller.ensureDefaultLocation();

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    panel = PresetBrowserLayout::computePanel (getWidth(), getHeight(), preferredPanelWidth, preferredPanelHeight);
    panelPosition = panel.getPosition();

    controller.rescan();
    // The call from setBounds() is not enough: it came before the new panel was known, and it does
    // not happen at all when the size has not changed.
    resized();
    animator.fadeIn (this, fadeMs);

    // JUCE expects a component to be on screen when it takes the focus, so an open() inside a
    // hidden parent skips this. With the focus here, Escape reaches keyPressed().
    if (isShowing())
        grabKeyboardFocus();
}

// A cell edit is committed and a half-typed bank or category name is dropped, as in
// finishOpenEdits().
void PresetBrowser::close()
{
    endInlineEdit (true);
    endNameEntry (false);

    // The fade runs on a proxy, a picture of the browser, so the real component can be hidden at
    // once and takes no more clicks while the picture disappears.
    if (getAlpha() > 0.0f && isShowing())
        animator.animateComponent (this, getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);

    setVisible (false);
}

//==============================================================================
void PresetBrowser::resized()
{
    auto p = panel;

    // Until open() has computed a panel, a resize lays the children out at the last panel position
    // with the preferred size, so they do not collapse to nothing.
    if (p.getWidth() <= 0 || p.getHeight() <= 0)
        p = { panelPosition.x, panelPosition.y, preferredPanelWidth, preferredPanelHeight };

    layout = PresetBrowserLayout::compute (p);

    title.setBounds (layout.title);
    statusLine.setBounds (layout.status);
    closeButton.setBounds (layout.closeButton);
    darkModeButton.setBounds (layout.darkModeButton);
    searchBox.setBounds (layout.searchBox);

    banksTitle.setBounds (layout.banksTitle);
    categoriesTitle.setBounds (layout.categoriesTitle);
    presetsTitle.setBounds (layout.presetsTitle);

    addBankButton.setBounds (layout.addBank);
    removeBankButton.setBounds (layout.removeBank);
    importButton.setBounds (layout.importPresets);
    exportButton.setBounds (layout.exportPresets);
    addCategoryButton.setBounds (layout.addCategory);
    removeCategoryButton.setBounds (layout.removeCategory);
    assignButton.setBounds (layout.assignCategory);
    deleteButton.setBounds (layout.deletePreset);
    revealButton.setBounds (layout.revealPreset);

    banksList.setBounds (layout.banksList);
    categoriesList.setBounds (layout.categoriesList);
    presetsList.setBounds (layout.presetsList);

    // This has to follow presetsList.setBounds(), because the width of the visible rows comes from
    // the list's new size.
    fitColumnsToRows();
}

void PresetBrowser::fitColumnsToRows()
{
    // The rows are narrower than the list while its scroll bar shows: the columns and
    // the header row take the rows' width.
    columns.fitToWidth (presetsList.getVisibleRowWidth());
}

// Called when the preset list scrolls. The old widths are copied before the columns are fitted, so
// that the table and its header are repainted only when a scroll bar that came or went has changed
// them.
void PresetBrowser::tableViewChanged()
{
    const auto widths = columns.getWidths();
    fitColumnsToRows();

    if (columns.getWidths() != widths)
    {
        presetsList.repaint();
        // The header is repainted over the list's full width rather than its present one, so that
        // the strip beside a newly shown scroll bar is redrawn too.
        repaint (getHeaderArea().withWidth (presetsList.getWidth()));
    }

    // The rows moved under the cell editor.
    endInlineEdit (true);
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (theme.overlay);

    const auto p = layout.panel;
    g.setColour (theme.panelBackground);
    g.fillRoundedRectangle (p.toFloat(), 9.0f);
    g.setColour (theme.panelOutline);
    g.drawRoundedRectangle (p.toFloat(), 9.0f, 1.0f);

    g.setColour (theme.separator);
    g.fillRect (p.getX(), p.getY() + PresetBrowserLayout::separatorY, p.getWidth(), 1);

    // A vertical line stands 12 pixels left of the categories and presets lists. It starts 24
    // pixels above the list and ends 14 above the panel's lower edge: with the list at y 100 and
    // the panel ending at 500, it starts at 76 and is 410 high. The lower limit of 0 covers a
    // panel too small for it.
    for (const auto* list : { &categoriesList, &presetsList })
    {
        const auto top = list->getY() - 24;
        g.fillRect (list->getX() - 12, top, 1, juce::jmax (p.getBottom() - 14 - top, 0));
    }

    paintHeaderRow (g);
}

void PresetBrowser::paintHeaderRow (juce::Graphics& g)
{
    PresetBrowserPainter::paintHeaderRow (g,
                                          theme,
                                          columns,
                                          getHeaderArea(),
                                          getLists().getSortColumn(),
                                          getLists().isSortAscending());
}

// The header is painted by the browser, not by the list, in the 24 pixels below the presets title.
// It starts at the list's x and has the rows' width, so its columns stand above those of the rows.
juce::Rectangle<int> PresetBrowser::getHeaderArea() const
{
    return { presetsList.getX(), presetsTitle.getBottom(), presetsList.getVisibleRowWidth(), 24 };
}

int PresetBrowser::getColumnDividerAt (juce::Point<int> point) const
{
    if (! getHeaderArea().contains (point))
        return -1;

    // The columns count x from the list's left edge, while the point is in browser coordinates,
    // hence the subtraction. A negative result means that no divider is there.
    return columns.getDividerAt (point.x - presetsList.getX());
}

//==============================================================================
void PresetBrowser::applyTheme()
{
    theme = PresetBrowserTheme::forMode (darkMode);

    title.setColour (juce::Label::textColourId, theme.title);

    for (auto* label : { &statusLine, &banksTitle, &categoriesTitle, &presetsTitle })
        label->setColour (juce::Label::textColourId, theme.mutedText);

    searchBox.setPlaceholder ("Search", theme.placeholder());

    // The placeholder of an open name entry carries a theme colour, so it is set again with the
    // text that beginNameEntry() gave it.
    if (nameEditor.isVisible() && nameEntryMode != 0)
        nameEditor.setPlaceholder (nameEntryMode == 1 ? "New Bank" : "New Category", theme.placeholder());

    for (auto* editor : { &searchBox, &nameEditor, &inlineEditor })
    {
        editor->setFieldColours (theme.fieldBackground, theme.fieldOutline, theme.fieldFocusOutline);
        styleEditor (*editor, true);
        // Setting an editor's text colour affects text entered later, so text already in the
        // editor is recoloured as well.
        editor->applyColourToAllText (theme.text, true);
        editor->setColour (juce::CaretComponent::caretColourId, theme.text);
        editor->repaint();
    }

    closeButton.setColours (theme.selection, theme.mutedText, theme.text);

    for (auto* button : { &darkModeButton,
                          &addBankButton,
                          &removeBankButton,
                          &importButton,
                          &exportButton,
                          &addCategoryButton,
                          &removeCategoryButton,
                          &assignButton,
                          &deleteButton,
                          &revealButton })
        button->setColours (theme.selection, theme.mutedText, theme.text);

    // No notification is sent, so that bringing the button into line with darkMode does not run
    // toggleDarkMode() and save the settings again.
    darkModeButton.setToggleState (darkMode, juce::dontSendNotification);

    for (auto* list : { &banksList, &categoriesList, &presetsList })
    {
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                theme.mutedText.withMultipliedAlpha (0.5f));
        list->repaint();
    }

    repaint();
}

void PresetBrowser::toggleDarkMode()
{
    darkMode = darkModeButton.getToggleState();
    applyTheme();

    // The settings are loaded again just before the change, so the save starts from what is stored
    // now and not from what the constructor read.
    settings.loadMakerSettings();
    settings.setMakerBool (darkModeKey, darkMode);
    settings.saveMakerSettings();
}

//==============================================================================
void PresetBrowser::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (getColumnDividerAt (e.getPosition()) >= 0 ? juce::MouseCursor::LeftRightResizeCursor
                                                              : juce::MouseCursor::NormalCursor);
}

void PresetBrowser::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    // Committing an edit can run code outside the browser, and the browser may be gone afterwards.
    // Once self is null, no member may be touched, hence the checks between the steps.
    const juce::Component::SafePointer<PresetBrowser> self (this);

    // A press on the browser itself is always outside the editors, which are children.
    if (inlineEditor.isVisible())
        endInlineEdit (true);

    // A press outside the name editor accepts the typed name, unlike a click on a list row, which
    // drops it.
    if (self != nullptr && nameEditor.isVisible())
        endNameEntry (true);

    if (self == nullptr)
        return;

    // Dividers are tested before the header as a whole, because they lie inside it: a press on one
    // would otherwise sort by a column instead of resizing.
    const auto divider = getColumnDividerAt (position);

    if (divider >= 0)
    {
        endInlineEdit (true);
        // Resizing works with x in browser coordinates, here and in mouseDrag(), while
        // getDividerAt() and getColumnAt() count from the list's edge. The two must not be mixed
        // within one drag.
        columns.beginResize (divider, position.x);
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        return;
    }

    if (getHeaderArea().contains (position))
    {
        sortByColumn (getColumnAt (position.x - presetsList.getX()));
        return;
    }

    // The browser covers its whole parent, so a press on the dimmed area around the panel closes
    // it, while one on an empty part of the panel does nothing more.
    if (! layout.panel.contains (position))
        close();
}

void PresetBrowser::mouseDrag (const juce::MouseEvent& e)
{
    // The browser also gets drags that began elsewhere on its surface. A resize column below 0
    // means that mouseDown() did not start on a divider.
    if (columns.getResizeColumn() < 0)
        return;

    columns.dragResize (e.getPosition().x);
    // The full layout runs again so that the columns are fitted to the row width after each step
    // of the drag.
    resized();
    repaint();
}

void PresetBrowser::mouseUp (const juce::MouseEvent&)
{
    if (columns.getResizeColumn() < 0)
        return;

    columns.endResize();
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void PresetBrowser::sortByColumn (int column)
{
    if (column < 0)
        return;

    const auto& lists = getLists();
    // A new column starts ascending, and the same column changes direction. With column 1
    // ascending, another click on 1 gives descending, one more gives ascending, and a click on
    // column 2 gives 2 ascending.
    controller.setSortOrder (column, column != lists.getSortColumn() || ! lists.isSortAscending());
}

// Escape together with Shift, Ctrl or Alt is not a close key. keyPressed() returns false for it,
// so JUCE passes it on.
bool PresetBrowser::isCloseKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
           && ! mods.isAltDown();
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    if (isCloseKey (key))
    {
        close();
        return true;
    }

    return false;
}

//==============================================================================
void PresetBrowser::textEditorTextChanged (juce::TextEditor& editor)
{
    // The search applies as the user types. The other two editors take effect when they are closed
    // with a commit, so their changes are ignored here.
    if (&editor == &searchBox)
        controller.setSearchText (searchBox.getText());
}

void PresetBrowser::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &inlineEditor)
        endInlineEdit (true);
    else if (&editor == &nameEditor)
        endNameEntry (true);
}

void PresetBrowser::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &inlineEditor)
    {
        endInlineEdit (false);
    }
    else if (&editor == &nameEditor)
    {
        endNameEntry (false);
    }
    else if (&editor == &searchBox)
    {
        searchBox.clear();
        // clear() does not tell the listeners, so the controller is given the empty search text
        // directly; otherwise the lists would stay filtered under an empty box.
        controller.setSearchText ({});
    }
}

//==============================================================================
void PresetBrowser::beginInlineEdit (int row, int column)
{
    if (getRowEntry (row) == nullptr)
        return;

    // The one editor serves all cells, so an edit open in another cell is committed before its
    // state is overwritten.
    endInlineEdit (true);

    // The commit may have changed the lists.
    const auto* entry = getRowEntry (row);

    if (entry == nullptr)
        return;

    // The edit remembers the entry by index and path. The path finds the entry again if the
    // library changes, and the row lets listsChanged() notice when another preset has moved under
    // the editor.
    editEntry = getLists().getFilteredIndices().getUnchecked (row);
    editColumn = column;
    editRow = row;
    editPath = entry->path;

    if (! entry->editable)
    {
        // The state just set is cleared before the error is shown, so that a read-only preset
        // never counts as being edited.
        editColumn = editEntry = editRow = -1;
        editPath.clear();
        showError (PresetBrowserController::readOnlyError);
        return;
    }

    // Turns the row into a position within the list that allows for scrolling. With rows 24 pixels
    // high and the view scrolled by 60, row 5 lies at 120 - 60 = 60, plus the viewport's own
    // offset.
    const auto rowTop = row * presetsList.getRowHeight() - presetsList.getViewport()->getViewPositionY()
                        + presetsList.getViewport()->getY();

    // The editor leaves a margin inside the cell, 3 pixels at each side and 4 above and below: a
    // column 120 wide gives an editor 114 wide. The limits of 0 keep a very small cell from
    // producing a negative size.
    inlineEditor.setBounds (presetsList.getX() + 3 + getColumnX (column),
                            presetsList.getY() + 4 + rowTop,
                            juce::jmax (columns.getWidth (column) - 6, 0),
                            juce::jmax (presetsList.getRowHeight() - 8, 0));

    // The last case stands for the author column: listBoxItemDoubleClicked() passes no other
    // columns than name, tags and author.
    const auto text = column == PresetTableColumns::nameColumn   ? entry->name
                      : column == PresetTableColumns::tagsColumn ? entry->tags
                                                                 : entry->author;
    inlineEditor.setText (text, false);
    inlineEditor.setVisible (true);
    inlineEditor.toFront (false);
    inlineEditor.grabKeyboardFocus();
    inlineEditor.selectAll();
}

void PresetBrowser::endInlineEdit (bool commit)
{
    // A column below 0 means that no edit is open. This makes the call harmless when repeated, and
    // many methods use it without checking first.
    if (editColumn < 0)
        return;

    const auto text = inlineEditor.getText();
    const auto column = editColumn;
    // The entry is looked up while editEntry and editPath still hold their values. The result is
    // negative when the preset has gone, and the typed text is then dropped.
    const auto index = controller.findEntryIndex (editEntry, editPath);

    // The state is cleared and the editor hidden before anything is written. The controller's
    // change can lead back to listsAboutToChange(), which calls this method again and must find no
    // open edit.
    editColumn = editEntry = editRow = -1;
    editPath.clear();
    inlineEditor.setVisible (false);

    if (! commit || index < 0)
        return;

    const auto& entry = getLibrary().getEntries().getReference (index);

    if (! entry.editable)
    {
        showError (PresetBrowserController::readOnlyError);
        return;
    }

    if (column == PresetTableColumns::nameColumn)
    {
        const auto result = controller.renameEntry (index, text);

        // A rename can fail without a message; it then ends quietly, and the table keeps the old
        // name.
        if (result.failed() && result.getErrorMessage().isNotEmpty())
            showError (result.getErrorMessage());

        return;
    }

    // The metadata is written as a whole, so the two fields that were not edited are filled from
    // the entry. Editing the tags therefore leaves the rating and author as they were.
    PresetMetadataInfo info { entry.rating, entry.tags, entry.author };

    if (column == PresetTableColumns::tagsColumn)
        info.tags = text.trim();
    else
        info.author = text.trim();

    updatePresetMetadata (index, info);
}

//==============================================================================
int PresetBrowser::getRatingForX (int x) const noexcept
{
    const auto s = columns.getRatingDotsX();

    if (x < s)
        return 0;

    for (int i = 0; i < 5; ++i)
        if ((float) (s + 10 * i) + 7.5f > (float) x)
            return i + 1;

    return 5;
}

void PresetBrowser::beginRatingDrag (int row, int x, int numberOfClicks)
{
    const auto* entry = getRowEntry (row);

    if (entry == nullptr || getColumnAt (x) != PresetTableColumns::ratingColumn)
        return;

    if (! entry->editable)
    {
        showError (PresetBrowserController::readOnlyError);
        return;
    }

    // The drag state is set before the first rating, because setRatingFromX() moves ratingDragRow
    // along with the preset and marks ratingChanged for endRatingDrag().
    ratingDragRow = row;
    ratingDragPath = entry->path;
    ratingChanged = false;

    // The second click of a double-click sets the rating its first click set, rather than
    // clearing it again.
    setRatingFromX (row, x, numberOfClicks <= 1);
}

void PresetBrowser::setRatingFromX (int row, int x, bool isClick)
{
    if (getRowEntry (row) == nullptr)
        return;

    // The path is copied because the edits ended below may change the lists, after which the entry
    // behind this row may be another one.
    const auto path = getRowEntry (row)->path;

    endInlineEdit (true);
    endNameEntry (false);

    // Follow the preset, not the row: the commit above may have moved it.
    row = controller.findFilteredRow (path);

    if (row < 0)
        return;

    selectPreset (row);

    // If the preset has moved to another row, the drag follows it, so that the next mouseDrag()
    // rates the same preset.
    if (ratingDragRow >= 0)
        ratingDragRow = row;

    const auto index = getLists().getFilteredIndices().getUnchecked (row);
    const auto& entry = getLibrary().getEntries().getReference (index);

    if (! entry.editable)
    {
        showError (PresetBrowserController::readOnlyError);
        return;
    }

    auto rating = getRatingForX (x);

    // A click on the present rating clears it: with 3 dots set, a click on the third gives 0. A
    // drag does not do this, or resting on one dot would switch the rating on and off.
    if (isClick && entry.rating == rating)
        rating = 0;

    rating = juce::jlimit (0, 5, rating);

    if (rating == entry.rating)
        return;

    // While dragging, the rating is set through setEntryRating() and the row is redrawn.
    // updatePresetMetadata() follows once, in endRatingDrag(), however many dots the pointer
    // crossed.
    controller.setEntryRating (index, rating);
    presetsList.repaintRow (row);
    ratingChanged = true;
}

// The state is copied and cleared before the update, which may refresh the lists and must not find
// a drag still in progress.
void PresetBrowser::endRatingDrag()
{
    const auto changed = ratingDragRow >= 0 && ratingChanged;
    const auto path = ratingDragPath;

    ratingDragRow = -1;
    ratingChanged = false;
    ratingDragPath.clear();

    if (! changed)
        return;

    // The preset is found by path, since its row and index may have changed during the drag. If it
    // has left the library there is nothing to update, and the lists are refreshed instead.
    const auto index = getLibrary().indexOfPath (path);

    if (index < 0)
    {
        controller.refreshLists();
        return;
    }

    const auto& entry = getLibrary().getEntries().getReference (index);
    updatePresetMetadata (index, { entry.rating, entry.tags, entry.author });
}

int PresetBrowser::getRatingDragRow() const noexcept
{
    return ratingDragRow;
}

//==============================================================================
void PresetBrowser::finishOpenEdits()
{
    endInlineEdit (true);
    endNameEntry (false);
}

void PresetBrowser::beginNameEntry (int mode)
{
    finishOpenEdits();

    // A category is a folder inside a bank, so the selected bank must be editable. A new bank
    // needs no such check.
    if (mode == 2 && ! controller.isSelectedBankEditable())
    {
        showError (PresetBrowserController::noEditableBankError);
        return;
    }

    nameEntryMode = mode;
    nameEditor.setText ({}, false);
    nameEditor.setPlaceholder (mode == 1 ? "New Bank" : "New Category", theme.placeholder());

    const auto& listTitle = mode == 1 ? banksTitle : categoriesTitle;
    const auto& addButton = mode == 1 ? addBankButton : addCategoryButton;
    const auto t = listTitle.getBounds();
    const auto a = addButton.getX();

    // The editor covers the list's title up to 4 pixels before the add button: with the title at x
    // 20 and the button at 150, it starts at 20 and is 126 wide. Where there is no room, the width
    // becomes 0 instead of negative.
    nameEditor.setBounds (juce::jmin (a - 4, t.getX()),
                          t.getY() + 1,
                          juce::jmax (a - 4 - t.getX(), 0),
                          juce::jmax (t.getHeight() - 2, 0));
    nameEditor.setVisible (true);
    nameEditor.toFront (false);
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
}

void PresetBrowser::endNameEntry (bool commit)
{
    if (nameEntryMode == 0)
        return;

    const auto text = nameEditor.getText().trim();
    const auto mode = nameEntryMode;
    // The mode is reset before the controller creates anything, so that a call back into this
    // method during the creation returns at once.
    nameEntryMode = 0;
    nameEditor.setVisible (false);

    // An empty name, or one of spaces alone, counts as a cancel and shows no error.
    if (! commit || text.isEmpty())
        return;

    const auto result = mode == 1 ? controller.createBank (text) : controller.createCategory (text);

    if (result.failed())
        showError (result.getErrorMessage());
}

//==============================================================================
void PresetBrowser::removeBank()
{
    // Open edits end first, because committing one may change the lists from which the selected
    // bank is read below.
    finishOpenEdits();

    if (! controller.isSelectedBankEditable())
    {
        showError (PresetBrowserController::noEditableBankError);
        return;
    }

    const auto bank = getLists().getSelectedBank();
    confirmRemoveFolder (makeFolderTarget (bank, {}), "Bank", bank, false);
}

void PresetBrowser::removeCategory()
{
    finishOpenEdits();

    const auto target = getCategoryTarget();

    // Either part is empty when there is no category folder to remove, so nothing is asked and the
    // user is told to select one.
    if (target.bank.isEmpty() || target.folder.isEmpty())
    {
        showError ("Select an editable category first");
        return;
    }

    confirmRemoveFolder (target, "Category", getLists().getSelectedCategory(), false);
}

// Asks once for an empty folder and twice for one with content. The first box of a full folder
// calls this method again with force set, and the second box then does the removal.
void PresetBrowser::confirmRemoveFolder (const PresetFolderTarget& target,
                                         const juce::String& kind,
                                         const juce::String& name,
                                         bool force)
{
    // The target is checked on both passes, since the folder may have changed while the first
    // question was open.
    const auto error = checkTargetFolder (target);

    if (error.isNotEmpty())
    {
        showError (error);
        return;
    }

    // An iterator equal to the default one is at its end, so the comparison finds out whether the
    // folder holds at least one file or folder without listing the rest or going into subfolders.
    const auto hasContent =
        juce::RangedDirectoryIterator (juce::File (target.folder), false, "*", juce::File::findFilesAndDirectories)
        != juce::RangedDirectoryIterator();

    if (! hasContent || force)
    {
        // A bank named Live gives: Delete empty bank "Live"? With content, and after the first
        // question, it gives: Delete bank "Live"?
        const auto message =
            juce::String (hasContent ? "Delete " : "Delete empty ") + kind.toLowerCase() + " \"" + name + "\"?";

        showConfirmBox (this,
                        "Delete " + kind,
                        message,
                        [this, target, kind]
                        {
                            const auto result = controller.removeFolder (target, kind == "Bank");

                            if (result.failed())
                                showError (result.getErrorMessage());
                        });
        return;
    }

    showConfirmBox (this,
                    kind + " Not Empty",
                    "This " + kind.toLowerCase() + " contains presets or folders. Delete it and all contents?",
                    [this, target, kind, name] { confirmRemoveFolder (target, kind, name, true); });
}

//==============================================================================
void PresetBrowser::addMoveTarget (juce::PopupMenu& menu, const PresetFolderTarget& target, const juce::String& label)
{
    if (target.bank.isEmpty() || target.folder.isEmpty())
        return;

    moveTargets.add (target);
    // The id follows from the position in moveTargets: the first target added makes the size 1 and
    // gets firstMoveItemId, the next one more. moveToChosenTarget() reverses this, so the list and
    // the menu must be built together.
    menu.addItem (firstMoveItemId - 1 + moveTargets.size(), label, true, false);
}

// A bank without categories becomes a plain item, and one with categories a submenu that begins
// with the bank's own folder. If User has none and Live has Bass and Pads, there are four targets
// in this order: User, Live without category, Bass, Pads.
juce::PopupMenu PresetBrowser::buildMoveToMenu()
{
    moveTargets.clear();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addSectionHeader ("Move To...");

    for (const auto& row : getLists().getBankRows())
    {
        const auto& bank = row.name;

        // The rows for all presets and for favourites are views over the library rather than
        // folders, so nothing can be moved into them.
        if (bank == PresetNames::allPresets || bank == PresetNames::favourites
            || ! getFileOperations().isBankEditable (bank))
            continue;

        const auto categories = getBankCategories (bank);

        if (categories.isEmpty())
        {
            addMoveTarget (menu, makeFolderTarget (bank, {}), bank);
            continue;
        }

        juce::PopupMenu bankMenu;
        addMoveTarget (bankMenu, makeFolderTarget (bank, {}), "No Category");
        bankMenu.addSeparator();

        for (const auto& category : categories)
            addMoveTarget (bankMenu, makeFolderTarget (bank, category), category);

        menu.addSubMenu (bank, bankMenu, true);
    }

    return menu;
}

const PresetEntry* PresetBrowser::getSelectedEditableEntry (const juce::String& factoryError)
{
    // Ends open edits before the entry is fetched, since a commit could change the entries that
    // the returned pointer refers to. Callers copy the path at once and do not keep the pointer
    // while a menu or question is open.
    finishOpenEdits();

    const auto* entry = getSelectedEntry();

    if (entry == nullptr)
        showError (PresetBrowserController::noPresetError);
    else if (! entry->editable)
        showError (factoryError);
    else
        return entry;

    return nullptr;
}

void PresetBrowser::showMoveToMenu()
{
    const auto* entry = getSelectedEditableEntry ("Factory presets cannot be moved");

    if (entry == nullptr)
        return;

    // The menu answers later, when indices and pointers may no longer fit, so the preset is
    // remembered by its path.
    const auto path = entry->path;
    auto menu = buildMoveToMenu();

    if (moveTargets.isEmpty())
    {
        showError ("No editable preset locations");
        return;
    }

    const juce::Component::SafePointer<PresetBrowser> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&assignButton)
                            .withMinimumWidth (150)
                            .withStandardItemHeight (24),
                        [self, path] (int result)
                        {
                            if (self != nullptr)
                                self->moveToChosenTarget (path, result);
                        });
}

void PresetBrowser::moveToChosenTarget (const juce::String& path, int menuResult)
{
    // A menu closed without a choice reports 0, which gives a negative index while firstMoveItemId
    // is above 0, and the check below then leaves the preset where it is.
    const auto index = menuResult - firstMoveItemId;

    if (! juce::isPositiveAndBelow (index, moveTargets.size()))
        return;

    const auto result = controller.movePreset (path, moveTargets.getReference (index));

    if (result.failed())
        showError (result.getErrorMessage());
}

//==============================================================================
void PresetBrowser::deleteSelectedPreset()
{
    const auto* entry = getSelectedEditableEntry ("Factory presets cannot be deleted");

    if (entry == nullptr)
        return;

    // The question is answered later, so the path chosen now is kept: a selection that changes in
    // the meantime does not change which preset is deleted.
    const auto path = entry->path;

    showConfirmBox (this,
                    "Delete Preset",
                    "Delete preset \"" + PresetPaths::getPresetName (path) + "\"?",
                    [this, path]
                    {
                        const auto result = controller.deletePreset (path);

                        if (result.failed())
                            showError (result.getErrorMessage());
                    });
}

void PresetBrowser::revealSelectedPreset()
{
    finishOpenEdits();

    const auto* entry = getSelectedEntry();

    // Read-only presets may be revealed too, so editable is not checked. The absolute path is
    // tested before a juce::File is made from it, as that class expects one, and a file that has
    // gone is reported like a missing selection.
    if (entry == nullptr || entry->path.isEmpty() || ! PresetPaths::isAbsolute (entry->path)
        || ! juce::File (entry->path).existsAsFile())
    {
        showError (PresetBrowserController::noPresetError);
        return;
    }

    fileDialogs->revealFile (juce::File (entry->path));
}

//==============================================================================
int PresetBrowser::BankModel::getNumRows()
{
    return browser.getLists().getBankRows().size();
}

void PresetBrowser::BankModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto& rows = browser.getLists().getBankRows();

    // A list box can ask for a row that has just gone, before updateContent() tells it of the new
    // count.
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto& bank = rows.getReference (row);
    PresetBrowserPainter::paintListRow (g,
                                        browser.theme,
                                        bank.name,
                                        juce::String (bank.count),
                                        width,
                                        height,
                                        selected,
                                        bank.name == PresetNames::allPresets || bank.name == PresetNames::favourites);
}

void PresetBrowser::BankModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    browser.endNameEntry (false);
    const auto& rows = browser.getLists().getBankRows();

    if (juce::isPositiveAndBelow (row, rows.size()))
        browser.selectBank (rows.getReference (row).name);
}

void PresetBrowser::BankModel::backgroundClicked (const juce::MouseEvent&)
{
    browser.endNameEntry (false);
}

int PresetBrowser::CategoryModel::getNumRows()
{
    return browser.getLists().getCategoryRows().size();
}

void PresetBrowser::CategoryModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto& rows = browser.getLists().getCategoryRows();

    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto& category = rows.getReference (row);
    PresetBrowserPainter::paintListRow (g,
                                        browser.theme,
                                        category.name,
                                        juce::String (category.count),
                                        width,
                                        height,
                                        selected,
                                        false);
}

void PresetBrowser::CategoryModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    browser.endNameEntry (false);
    const auto& rows = browser.getLists().getCategoryRows();

    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto name = rows.getReference (row).name;
    // A click on the category already selected passes an empty name, which removes the category
    // filter. The name is copied first because selecting can rebuild the rows it came from.
    browser.selectCategory (browser.getLists().getSelectedCategory() == name ? juce::String() : name);
}

void PresetBrowser::CategoryModel::backgroundClicked (const juce::MouseEvent&)
{
    browser.endNameEntry (false);
}

int PresetBrowser::PresetModel::getNumRows()
{
    return browser.getLists().getFilteredIndices().size();
}

void PresetBrowser::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A row without an entry is left unpainted.
    if (const auto* entry = browser.getRowEntry (row))
        PresetBrowserPainter::paintPresetRow (g, browser.theme, browser.columns, *entry, row, width, height, selected);
}

juce::Component* PresetBrowser::PresetModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // List boxes reuse row components while scrolling, so one of the right type is only given its
    // new row number. Without setRow() it would go on acting for the row it showed before.
    if (auto* hit = dynamic_cast<PresetRatingHitComponent*> (existing))
    {
        hit->setRow (row);
        return hit;
    }

    // The list box owns what it is given.
    std::unique_ptr<juce::Component> discarded (existing);
    auto hit = std::make_unique<PresetRatingHitComponent> (browser);
    hit->setRow (row);
    return hit.release();
}

void PresetBrowser::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    browser.endNameEntry (false);
    const auto* entry = browser.getRowEntry (row);

    if (entry == nullptr)
        return;

    // The star comes before the other columns and changes the favourite without selecting or
    // loading the preset.
    if (e.x < PresetTableColumns::starWidth)
    {
        // The selection stays: refreshLists selects the selected row again.
        browser.setPresetFavourite (browser.getLists().getFilteredIndices().getUnchecked (row), ! entry->isFavourite);
        return;
    }

    const auto column = browser.getColumnAt (e.x);

    if (column == PresetTableColumns::ratingColumn)
        return; // the rating hit component has it

    // The path is taken before selectPreset(), because entry may no longer be valid once the
    // controller has acted.
    const auto path = entry->path;
    browser.selectPreset (row);

    // Clicks on tags or author only select, so a double-click there can open the editor without a
    // load having been started.
    if (column == PresetTableColumns::tagsColumn || column == PresetTableColumns::authorColumn)
        return;

    // The second click of a double-click loads nothing: the double-click edits the name.
    if (e.getNumberOfClicks() == 1)
        browser.loadAfterSingleClick (path);
}

void PresetBrowser::PresetModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    const auto column = browser.getColumnAt (e.x);

    if (column == PresetTableColumns::nameColumn || column == PresetTableColumns::tagsColumn
        || column == PresetTableColumns::authorColumn)
    {
        // The first click of the pair may have started a delayed load. It is dropped here, so that
        // the preset does not load while its name is being edited.
        browser.cancelClickLoad();
        browser.beginInlineEdit (row, column);
    }
}

void PresetBrowser::PresetModel::backgroundClicked (const juce::MouseEvent&)
{
    browser.endNameEntry (false);
}

void PresetBrowser::PresetModel::listWasScrolled()
{
    browser.tableViewChanged();
}

void PresetBrowser::PresetRatingHitComponent::mouseDown (const juce::MouseEvent& e)
{
    browser.beginRatingDrag (row, e.x, e.getNumberOfClicks());
}

void PresetBrowser::PresetRatingHitComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The drag goes by the browser's drag row and not by this component's own row, since the rated
    // preset may have moved to another row since the press.
    const auto dragRow = browser.getRatingDragRow();

    if (browser.getRowEntry (dragRow) != nullptr)
        browser.setRatingFromX (dragRow, e.x, false);
}

void PresetBrowser::PresetRatingHitComponent::mouseUp (const juce::MouseEvent&)
{
    browser.endRatingDrag();
}

bool PresetBrowser::PresetRatingHitComponent::hitTest (int x, int)
{
    // The component lies over the whole row but accepts the mouse in the rating column alone.
    // Elsewhere the press falls through to the row, so that listBoxItemClicked() and the
    // double-click still work.
    return browser.getRowEntry (row) != nullptr && browser.getColumnAt (x) == PresetTableColumns::ratingColumn;
}

} // namespace corvel
