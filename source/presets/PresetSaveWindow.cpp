/*
 * Asks for a preset's name, bank, category, rating, tags and author in a panel laid over the
 * parent, then hands the answers to a callback that does the saving. show() must come first: it
 * stores the callback, settles the folders and fills the controls from the current preset. Picking
 * a bank rebuilds the category list and picking a "New" entry adds a row, so both end in a new
 * layout and a new check of the Save button. save() gathers the controls into a SaveDetails,
 * checks it, creates the folder and asks before overwriting; performSave() then calls the callback
 * and closes the window on success.
 */
#include "presets/PresetSaveWindow.h"

#include "presets/PresetBrowser.h"
#include "presets/PresetFileOperations.h"
#include "presets/PresetPaths.h"
#include "uikit/MessageBoxes.h"

namespace corvel
{
namespace
{
const juce::String userBank { "User" };
const juce::String factoryBank { "Factory" };
constexpr int captionWidth = 76;
// A row and its gap take 28 pixels together, the figure computePanelBounds multiplies by: change
// them in both places.
constexpr int rowHeight = 24;
constexpr int rowGap = 4;

/** A typed bank or category name as a folder name: trimmed and legal; "." and ".." name
    no folder of their own and give an empty text. */
juce::String cleanFolderName (const juce::String& name)
{
    // The second trim is needed because removing illegal characters can bare a blank at the end:
    // "Pads :" becomes "Pads " and then "Pads".
    const auto cleaned = juce::File::createLegalFileName (name.trim()).trim();
    return cleaned == "." || cleaned == ".." ? juce::String() : cleaned;
}

juce::String fileNameOf (const juce::String& path)
{
    // A text without the slash looked for comes back whole, so a bare name passes both cuts
    // unchanged.
    return path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
}

/** Folders by name, digit runs by value and letters in any case. */
bool compareFileNamesNaturally (const juce::File& a, const juce::File& b)
{
    return fileNameOf (a.getFullPathName()).compareNatural (fileNameOf (b.getFullPathName())) < 0;
}

juce::Array<juce::File> sortedSubFolders (const juce::File& folder)
{
    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*");

    // A directory search promises no order, so the lists are sorted here: "Bank 2" comes before
    // "Bank 10".
    std::stable_sort (folders.begin(), folders.end(), compareFileNamesNaturally);

    return folders;
}

void styleCaption (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (11.0f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centredLeft);
    // Clicks pass through a caption to the window behind it.
    label.setInterceptsMouseClicks (false, false);
    label.setBorderSize ({});
}
} // namespace

//==============================================================================
PresetSaveWindow::RoundedComboBox::RoundedComboBox (const juce::String& boxName)
    : juce::ComboBox (boxName)
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::textColourId, juce::Colour (0xFF202020));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFF74746F));
    setJustificationType (juce::Justification::centredLeft);
}

// Replaces the stock combo box drawing; only the white body is painted here, below the text label.
void PresetSaveWindow::RoundedComboBox::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (
        getLocalBounds().toFloat().withSizeKeepingCentre ((float) getWidth() - 1.0f, (float) getHeight() - 1.0f),
        5.0f);
}

// Runs after the child label has been painted, so the outline and the arrow stay on top of it.
void PresetSaveWindow::RoundedComboBox::paintOverChildren (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The argument true also counts focus held by a child of the box.
    g.setColour (juce::Colour (hasKeyboardFocus (true) ? 0xFF777D77 : 0xFFA8ACA8));
    // One pixel less in each direction leaves half a pixel per side, which keeps the 1-pixel
    // stroke inside the bounds.
    g.drawRoundedRectangle (getLocalBounds().toFloat().withSizeKeepingCentre (w - 1.0f, h - 1.0f), 5.0f, 1.0f);

    juce::Path chevron;
    chevron.startNewSubPath (w - 17.0f, h / 2.0f - 2.0f);
    chevron.lineTo (w - 12.0f, h / 2.0f + 0.5f);
    chevron.lineTo (w - 7.0f, h / 2.0f - 2.0f);
    g.setColour (juce::Colour (0xFF74746F));
    g.strokePath (chevron, juce::PathStrokeType (1.4f));
}

//==============================================================================
PresetSaveWindow::RatingSelector::RatingSelector()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Sets the value from code: it is clamped and onChange is not called, unlike a change made with
// the mouse.
void PresetSaveWindow::RatingSelector::setRating (int newRating)
{
    rating = juce::jlimit (0, 5, newRating);
    repaint();
}

// Dots are 5 pixels wide and start at 3, 13, 23 and so on; each limit lies midway in the gap after
// a dot (10.5, 20.5, ...). An x of 20 is past 10.5 but below 20.5 and gives 2. Left of the first
// dot gives 0, and anything beyond the last limit gives 5.
int PresetSaveWindow::RatingSelector::getRatingForX (float x) noexcept
{
    if (x < 3.0f)
        return 0;

    for (int i = 0; i < 5; ++i)
        if (x < 10.0f * (float) i + 10.5f)
            return i + 1;

    return 5;
}

void PresetSaveWindow::RatingSelector::changeTo (int newRating)
{
    // A drag reports many positions over the same dot; onChange is called only when the value
    // differs.
    if (newRating == rating)
        return;

    rating = newRating;
    repaint();

    if (onChange != nullptr)
        onChange();
}

void PresetSaveWindow::RatingSelector::paint (juce::Graphics& g)
{
    // Half the dot's height is taken off to centre the row vertically.
    const auto y = (float) getHeight() / 2.0f - 2.5f;

    for (int i = 0; i < 5; ++i)
    {
        const juce::Rectangle<float> dot (3.0f + 10.0f * (float) i, y, 5.0f, 5.0f);

        if (i < rating)
        {
            g.setColour (filledColour);
            g.fillEllipse (dot);
        }
        else
        {
            g.setColour (emptyColour.withAlpha (0.45f));
            g.drawEllipse (dot, 1.0f);
        }
    }
}

void PresetSaveWindow::RatingSelector::mouseDown (const juce::MouseEvent& e)
{
    const auto clicked = getRatingForX (e.position.x);
    // Clicking the dot of the current rating clears it: with a rating of 3, a click at x = 25
    // gives 3 again and so sets 0.
    changeTo (clicked == rating ? 0 : clicked);
}

void PresetSaveWindow::RatingSelector::mouseDrag (const juce::MouseEvent& e)
{
    // No clearing here: with it, each move within one dot would switch between the rating and 0.
    changeTo (getRatingForX (e.position.x));
}

//==============================================================================
PresetSaveWindow::PresetSaveWindow()
{
    title.setText ("Save Preset", juce::dontSendNotification);
    title.setFont (juce::Font (16.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, titleColour);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);

    status.setFont (juce::Font (12.0f));
    status.setColour (juce::Label::textColourId, secondaryColour);
    status.setJustificationType (juce::Justification::centredLeft);
    status.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (status);

    // newCaption has an empty text and serves both "New" rows; it only keeps their editors in line
    // with the other fields.
    const std::pair<juce::Label*, const char*> captions[] = {
        { &nameCaption, "NAME" },     { &bankCaption, "BANK" }, { &categoryCaption, "CATEGORY" },
        { &ratingCaption, "RATING" }, { &tagsCaption, "TAGS" }, { &authorCaption, "AUTHOR" },
        { &newCaption, "" },
    };

    for (const auto& [label, text] : captions)
    {
        styleCaption (*label, text, secondaryColour);
        addAndMakeVisible (*label);
    }

    const std::pair<PresetBrowserMetadataEditor*, const char*> editors[] = {
        { &nameEditor, "Preset Name" }, { &newBankEditor, "New Bank" }, { &newCategoryEditor, "New Category" },
        { &tagsEditor, "Tags" },        { &authorEditor, "Author" },
    };

    for (const auto& [editor, placeholder] : editors)
    {
        editor->setFont (juce::Font (12.0f));
        editor->setJustification (juce::Justification::centredLeft);
        editor->setColour (juce::TextEditor::textColourId, darkTextColour);
        editor->setColour (juce::TextEditor::highlightColourId, highlightColour);
        editor->setColour (juce::TextEditor::highlightedTextColourId, darkTextColour);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::CaretComponent::caretColourId, darkTextColour);
        editor->setSelectAllWhenFocused (true);
        editor->setPlaceholder (placeholder, secondaryColour.withAlpha ((juce::uint8) 0xBF));
        editor->onEscapeKey = [this] { close(); };
        addAndMakeVisible (*editor);
    }

    // The loop above made these visible; resized() shows each one while its "New" entry is
    // selected.
    newBankEditor.setVisible (false);
    newCategoryEditor.setVisible (false);

    // These three texts decide whether saving is possible, so each edit checks the Save button
    // again. Return goes through the button instead of calling save(), which means a disabled
    // button stops Return as well.
    for (auto* editor : { &nameEditor, &newBankEditor, &newCategoryEditor })
    {
        editor->onReturnKey = [this] { saveButton.triggerClick(); };
        editor->onTextChange = [this] { updateSaveButton(); };
    }

    for (auto* box : { &bankBox, &categoryBox })
    {
        box->addListener (this);
        addAndMakeVisible (*box);
    }

    addAndMakeVisible (rating);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    cancelButton.setColour (juce::TextButton::buttonColourId, highlightColour);
    cancelButton.setColour (juce::TextButton::textColourOffId, darkTextColour);
    cancelButton.onClick = [this] { close(); };
    addAndMakeVisible (cancelButton);

    saveButton.setColour (juce::TextButton::buttonColourId, darkTextColour);
    saveButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    saveButton.onClick = [this] { save(); };
    addAndMakeVisible (saveButton);

    // Lets keyPressed receive the close key when no editor has the focus.
    setWantsKeyboardFocus (true);
    computePanelBounds();
}

PresetSaveWindow::~PresetSaveWindow()
{
    // The constructor registered the window with both boxes; it leaves them while they still
    // exist.
    for (auto* box : { &bankBox, &categoryBox })
        box->removeListener (this);
}

// Only stores the wish: the next computePanelBounds() applies it, within its own limits.
void PresetSaveWindow::setPreferredSize (int width, int height)
{
    preferredWidth = width;
    preferredHeight = height;
}

//==============================================================================
void PresetSaveWindow::show (const juce::String& currentPresetPath, SaveCallback newSaveCallback)
{
    saveCallback = std::move (newSaveCallback);
    // The text may be no path at all, which gives an empty file. A leading "~" counts as absolute
    // for JUCE but would be expanded to a home folder, so it is refused separately.
    currentPreset = juce::File::isAbsolutePath (currentPresetPath) && ! currentPresetPath.startsWithChar ('~')
                        ? juce::File (currentPresetPath)
                        : juce::File();

    if (currentPreset != juce::File() && currentPreset.existsAsFile())
    {
        const auto info = PresetBrowser::readPresetMetadata (currentPreset);
        currentRating = info.rating;
        currentTags = info.tags;
        currentAuthor = info.author;
    }
    else
    {
        // The window is reused, so values left from an earlier show() must be cleared.
        currentRating = 0;
        currentTags.clear();
        currentAuthor.clear();
    }

    // Folders already set are kept. The presets folder has to be settled first, because the
    // default factory folder is its "Factory" child.
    if (presetsFolder == juce::File())
        presetsFolder = settings.getPresetsFolder();

    if (factoryFolder == juce::File())
        factoryFolder = presetsFolder.getChildFile (factoryBank);

    if (! presetsFolder.isDirectory())
        presetsFolder.createDirectory();

    auto [bank, category] = bankAndCategoryOf (currentPreset);

    // A current preset outside the known folders, or directly in the presets folder, names no
    // bank.
    if (bank.isEmpty())
        bank = userBank;

    // Texts are set without a notification; updateSaveButton() runs once further down, when the
    // controls are all filled.
    newBankEditor.setText ({}, false);
    newCategoryEditor.setText ({}, false);
    tagsEditor.setText (currentTags, false);
    authorEditor.setText (currentAuthor, false);

    populateBanks (bank);
    populateCategories (bank, category);

    // The name: the file name without its extension, unless that leaves nothing.
    const auto fileName = fileNameOf (currentPresetPath);
    const auto dot = fileName.lastIndexOfChar ('.');
    // Taken from the text that was passed in, not from currentPreset, so a plain "My Pad" that is
    // no path still gives a name.
    auto name = dot > 0 ? fileName.substring (0, dot) : fileName;

    if (name.isEmpty())
        name = "Custom Preset";

    nameEditor.setText (name, false);
    rating.setRating (juce::jlimit (0, 5, (int) currentRating));
    setStatus ({});

    // The window covers the whole parent, which lets a click beside the panel reach mouseDown and
    // close it.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    // setBounds calls resized() only when the size changes, and resized() keeps a panel it already
    // has. The selected entries may have changed the number of rows, so both steps are done
    // explicitly, bounds first.
    computePanelBounds();
    resized();
    updateSaveButton();
    toFront (true);
    animator.fadeIn (this, fadeMs);

    // The focus is taken after the fade has been started, since a component that is not showing
    // cannot hold it.
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
}

void PresetSaveWindow::close()
{
    // The fade has to start while the window still shows. A window that is already hidden skips
    // it, so calling close() again does no harm.
    if (isVisible() && getAlpha() > 0.0f)
        animator.fadeOut (this, fadeMs);

    setVisible (false);
}

//==============================================================================
std::pair<juce::String, juce::String> PresetSaveWindow::bankAndCategoryOf (const juce::File& file) const
{
    if (file == juce::File())
        return {};

    // Tested before the factory folder, so a factory folder lying inside the presets folder still
    // yields a category.
    if (presetsFolder != juce::File() && file.isAChildOf (presetsFolder))
    {
        juce::StringArray parts;
        // The empty set of quote characters makes a quote in a folder name an ordinary character.
        parts.addTokens (file.getRelativePathFrom (presetsFolder), "\\/", {});
        parts.removeEmptyStrings();

        // The last part is the file itself. "User/Pads/A.vlp" gives User and Pads, "User/A.vlp"
        // gives User alone, and "A.vlp" gives neither; folders deeper than the second are ignored.
        return { parts.size() >= 2 ? parts[0] : juce::String(), parts.size() >= 3 ? parts[1] : juce::String() };
    }

    if (factoryFolder != juce::File() && file.isAChildOf (factoryFolder))
        return { factoryBank, {} };

    return {};
}

juce::File PresetSaveWindow::getBankFolder (const juce::String& bank) const
{
    // The factory folder can lie outside the presets folder, so this bank is not looked up by
    // name.
    if (bank.equalsIgnoreCase (factoryBank) && factoryFolder != juce::File())
        return factoryFolder;

    // An empty bank name gives an empty file, which callers have to test for.
    return PresetPaths::getChild (presetsFolder, bank);
}

void PresetSaveWindow::populateBanks (const juce::String& bank)
{
    // User and Factory are listed even when they have no folder yet.
    const juce::StringArray fixedNames { userBank, factoryBank };
    juce::StringArray names (fixedNames);

    for (const auto& folder : sortedSubFolders (presetsFolder))
    {
        const auto name = folder.getFileName();

        // The two fixed names are skipped in any letter case, since they are listed already;
        // folders starting with ".corvel-" are never offered as banks.
        if (name.equalsIgnoreCase (factoryBank) || fixedNames.contains (name, true) || excludedNames.contains (name)
            || name.startsWith (".corvel-"))
            continue;

        names.add (name);
    }

    bankBox.clear (juce::dontSendNotification);
    bankBox.addItem ("New Bank...", newBankItemId);
    bankBox.addSeparator();

    // Name i gets the id i + 2, so User is 2 and Factory is 3. newBankItemId has to stay outside
    // this run.
    for (int i = 0; i < names.size(); ++i)
        bankBox.addItem (names[i], i + 2);

    // A bank that is not in the list falls back to id 2, User. No notification is sent, so
    // comboBoxChanged does not run and the caller fills the categories itself.
    const auto index = names.indexOf (bank, true);
    bankBox.setSelectedId (index >= 0 ? index + 2 : 2, juce::dontSendNotification);
}

void PresetSaveWindow::populateCategories (const juce::String& bank, const juce::String& wantedCategory)
{
    const auto bankFolder = getBankFolder (bank);
    // An excluded name is treated as no category.
    const auto category = excludedNames.contains (wantedCategory) ? juce::String() : wantedCategory;

    juce::StringArray names;

    if (bankFolder != juce::File() && bankFolder.isDirectory())
        for (const auto& folder : sortedSubFolders (bankFolder))
        {
            const auto name = folder.getFileName();

            if (! names.contains (name) && ! excludedNames.contains (name) && ! name.startsWith (".corvel-"))
                names.add (name);
        }

    // The wanted category is offered even when its folder is not on disk; it then comes last,
    // after the sorted names.
    if (category.isNotEmpty() && ! names.contains (category))
        names.add (category);

    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItem ("No Category", noCategoryItemId);
    categoryBox.addItem ("New Category...", newCategoryItemId);

    if (! names.isEmpty())
        categoryBox.addSeparator();

    // Names take ids from 3 upwards, and the selection below uses the same offset.
    for (int i = 0; i < names.size(); ++i)
        categoryBox.addItem (names[i], i + 3);

    if (category.isEmpty())
    {
        categoryBox.setSelectedId (noCategoryItemId, juce::dontSendNotification);
    }
    else if (const auto index = names.indexOf (category); index >= 0)
    {
        categoryBox.setSelectedId (index + 3, juce::dontSendNotification);
    }
    else
    {
        newCategoryEditor.setText (category, false);
        categoryBox.setSelectedId (newCategoryItemId, juce::dontSendNotification);
    }
}

// Reads the typed name or the listed one, cleaned in both cases. Empty means that a new bank has
// no usable name yet.
juce::String PresetSaveWindow::getSelectedBank() const
{
    return cleanFolderName (isNewBankSelected() ? newBankEditor.getText() : bankBox.getText());
}

// Empty has two meanings, "No Category" or a new category without a usable name;
// isNewCategorySelected() tells them apart.
juce::String PresetSaveWindow::getSelectedCategory() const
{
    if (categoryBox.getSelectedId() == noCategoryItemId)
        return {};

    return cleanFolderName (isNewCategorySelected() ? newCategoryEditor.getText() : categoryBox.getText());
}

void PresetSaveWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &bankBox)
    {
        // Categories belong to a bank, so changing the bank resets the choice to none. While a new
        // bank has no name, those of User are listed.
        const auto bank = getSelectedBank();
        populateCategories (bank.isNotEmpty() ? bank : userBank, {});
    }

    // The order matters: a "New" entry changes the panel's height, resized() lays the rows out in
    // that panel and shows the editor, and only then can the editor take the focus.
    computePanelBounds();
    resized();
    repaint();
    updateSaveButton();

    // A new name is typed at once.
    if (box == &bankBox && isNewBankSelected())
        newBankEditor.grabKeyboardFocus();
    else if (box == &categoryBox && isNewCategorySelected())
        newCategoryEditor.grabKeyboardFocus();
}

void PresetSaveWindow::updateSaveButton()
{
    // "No Category" is a valid choice, but "New Category..." without a usable name is not.
    saveButton.setEnabled (nameEditor.getText().trim().isNotEmpty() && getSelectedBank().isNotEmpty()
                           && (! isNewCategorySelected() || getSelectedCategory().isNotEmpty()));
}

//==============================================================================
PresetSaveWindow::SaveDetails PresetSaveWindow::buildSaveDetails() const
{
    SaveDetails d;
    d.name = PresetFileOperations::cleanPresetName (nameEditor.getText());

    // Dots alone name no preset.
    if (d.name.containsOnly ("."))
        d.name.clear();

    d.bank = getSelectedBank();
    d.category = getSelectedCategory();

    // An empty folder is passed on: getChild then returns an empty category folder and an empty
    // file, which save() looks for. With bank "User", category "Pads" and name "Soft", the file is
    // Soft.vlp in User/Pads below the presets folder.
    d.folder = getBankFolder (d.bank);

    if (d.category.isNotEmpty())
        d.folder = PresetPaths::getChild (d.folder, d.category);

    // The whole name is kept: "Pad 1.5" is saved as "Pad 1.5.vlp".
    d.file = d.name.isNotEmpty() ? PresetPaths::getChild (d.folder, d.name + PresetFileOperations::presetExtension)
                                 : juce::File();
    d.rating = rating.getRating();
    d.tags = tagsEditor.getText().trim();
    d.author = authorEditor.getText().trim();
    return d;
}

void PresetSaveWindow::save()
{
    // The details are taken once, so the checks, the question and the callback all work on the
    // same values. Each failed check reports and returns with the window still open.
    const auto d = buildSaveDetails();

    // Reachable with the Save button enabled: the button looks at the raw text, and a name made of
    // dots alone is emptied only in buildSaveDetails.
    if (d.name.isEmpty())
    {
        showError ("Enter a preset name");
        return;
    }

    if (d.bank.isEmpty())
    {
        showError ("Choose a bank");
        return;
    }

    // The browser's own rows name no folder: a preset saved under one of them would sit
    // where the browser can neither show nor remove it.
    if (PresetNames::isReservedBank (d.bank))
    {
        showError ("The name \"" + d.bank + "\" is reserved: choose another bank name");
        return;
    }

    // An empty category is not reserved and passes; the file then lies directly in the bank
    // folder.
    if (PresetNames::isReservedCategory (d.category))
    {
        showError ("The name \"" + d.category + "\" is reserved: choose another category name");
        return;
    }

    if (d.file == juce::File())
    {
        showError ("Enter a preset name");
        return;
    }

    if (d.folder.getFullPathName().isEmpty() || ! d.folder.exists())
    {
        // createDirectory also makes missing parents, so a new bank and a new category are created
        // together. This happens before the overwrite question and the callback, and nothing here
        // removes the folder if the save then fails.
        if (d.folder.getFullPathName().isEmpty() || d.folder.createDirectory().failed())
        {
            showError ("Could not create preset folder");
            return;
        }
    }

    if (d.file.existsAsFile())
    {
        // The answer may arrive after the window has been deleted; the SafePointer is then null
        // and nothing is saved. The lambda holds its own copy of the details, so edits made
        // meanwhile do not alter what was confirmed.
        const juce::Component::SafePointer<PresetSaveWindow> self (this);
        showConfirmBox (this,
                        "Overwrite Preset",
                        "A preset named \"" + d.name + "\" already exists. Overwrite it?",
                        [self, d]
                        {
                            if (self != nullptr)
                                self->performSave (d);
                        });
        // The save goes on from the confirmation, not from here.
        return;
    }

    performSave (d);
}

void PresetSaveWindow::performSave (const SaveDetails& d)
{
    // The callback comes from show(), so without it there is nothing that could write the preset.
    if (saveCallback == nullptr)
    {
        showError ("Preset saving is not configured");
        return;
    }

    const auto result = saveCallback (d);

    // A failure leaves the window and its fields as they are, ready for another try.
    if (result.wasOk())
        close();
    else
        showError (result.getErrorMessage());
}

void PresetSaveWindow::setStatus (const juce::String& text)
{
    statusText = text;
    status.setText (text, juce::dontSendNotification);
}

// The text stays in the status line after the box is dismissed, until another error or the next
// show() replaces it.
void PresetSaveWindow::showError (const juce::String& text)
{
    setStatus (text);
    showMessageBox (this, errorTitle, text);
}

//==============================================================================
void PresetSaveWindow::computePanelBounds()
{
    // 16 leaves a margin of 8 pixels on each side. The lower bounds of 300 and 260 also keep the
    // upper limit passed to jlimit from falling below its lower one.
    const auto availableWidth = juce::jmax (300, getWidth() - 16);
    const auto availableHeight = juce::jmax (260, getHeight() - 16);

    // The width ends between 300 and 320: a preferred 400 in an 800-pixel window passes jlimit and
    // is then cut to 320, which puts the panel at x = 240.
    const auto w =
        juce::jmin (preferredWidth < 300 ? 300 : juce::jlimit (300, availableWidth, (int) preferredWidth), 320);

    // Six fixed rows, plus one for each "New" entry selected.
    const auto rows = 6 + (isNewBankSelected() ? 1 : 0) + (isNewCategorySelected() ? 1 : 0);
    // 93 is what surrounds the rows: 49 above them, 8 before the buttons, 26 for the buttons and
    // 14 below, less the 4-pixel gap the last row does not have. Six rows want 261 pixels, seven
    // 289 and eight 317, still under the cap of 320.
    const auto wanted = juce::jmin (rows * 28 + 93, (int) preferredHeight);
    const auto h = juce::jmin (wanted < 260 ? 260 : juce::jlimit (260, availableHeight, wanted), 320);

    // In a window smaller than the panel the position stays at 8, so the top left corner remains
    // visible.
    panel = { juce::jmax (8, (getWidth() - w) / 2), juce::jmax (8, (getHeight() - h) / 2), w, h };
}

void PresetSaveWindow::resized()
{
    if (panel.isEmpty())
        computePanelBounds();

    const auto x = panel.getX();
    const auto y = panel.getY();
    const auto w = panel.getWidth();
    const auto h = panel.getHeight();

    title.setBounds (x + 14, y + 5, 160, 24);
    closeButton.setBounds (x + w - 32, y + 6, 22, 22);
    status.setBounds (x + 140, y + 7, juce::jmax (w - 184, 0), 20);

    // The content starts 49 pixels below the panel's top, clear of the title and the divider
    // painted at 34.
    auto content = juce::Rectangle<int> (x + 14, y + 14, w - 28, h - 28).withTrimmedTop (35);

    // Each call cuts its row off the top of content, so the order of the calls is the order on
    // screen.
    const auto layoutRow = [&content] (juce::Label& caption, juce::Component& field, bool withGap)
    {
        auto row = content.removeFromTop (rowHeight);
        caption.setBounds (row.removeFromLeft (captionWidth));
        field.setBounds (row);

        if (withGap)
            content.removeFromTop (rowGap);
    };

    layoutRow (nameCaption, nameEditor, true);
    layoutRow (bankCaption, bankBox, true);

    // Visibility and row are decided by the same test, so a hidden editor takes no space.
    newBankEditor.setVisible (isNewBankSelected());

    if (isNewBankSelected())
        layoutRow (newCaption, newBankEditor, true);

    layoutRow (categoryCaption, categoryBox, true);

    newCategoryEditor.setVisible (isNewCategorySelected());

    if (isNewCategorySelected())
        layoutRow (newCaption, newCategoryEditor, true);

    layoutRow (ratingCaption, rating, true);
    layoutRow (tagsCaption, tagsEditor, true);
    // No gap after the last row: the 8 pixels before the buttons follow directly.
    layoutRow (authorCaption, authorEditor, false);

    content.removeFromTop (8);
    auto buttons = content.removeFromTop (26);
    // Cut from the right, so Save sits at the edge and Cancel to its left.
    saveButton.setBounds (buttons.removeFromRight (86));
    buttons.removeFromRight (8);
    cancelButton.setBounds (buttons.removeFromRight (86));
}

void PresetSaveWindow::paint (juce::Graphics& g)
{
    // A translucent black dims the parent while leaving it visible around the panel.
    g.fillAll (juce::Colour (0x47000000));

    g.setColour (panelColour);
    g.fillRoundedRectangle (panel.toFloat(), 9.0f);
    g.setColour (panelOutlineColour);
    g.drawRoundedRectangle (panel.toFloat(), 9.0f, 1.0f);

    g.setColour (dividerColour);
    g.fillRect (panel.getX(), panel.getY() + 34, panel.getWidth(), 1);
}

void PresetSaveWindow::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on bare parts of the panel and on its captions also arrive here and are ignored.
    if (! panel.contains (e.getPosition()))
        close();
}

bool PresetSaveWindow::keyPressed (const juce::KeyPress& key)
{
    if (PresetBrowser::isCloseKey (key))
    {
        close();
        return true;
    }

    // Other keys are left unconsumed, so the parent can still handle them.
    return false;
}
} // namespace corvel
