/*
 * Runs the browser's bank, category and preset commands against real temporary folders and
 * compares alerts, files on disk and selection. A command checks its target first and either
 * reports an error or asks; the test answers the alert, and the change on disk follows at once,
 * while the bank and category lists take in new or removed folders with a rescan. That is why
 * folder checks stand right after a command and list checks wait for scanned(). File dialogs are
 * replaced by a record the test reads, except in the last test, which opens native ones.
 */
#include "ArchiveTestSupport.h"
#include "BrowserViewFixture.h"

#include "presets/NativePresetFileDialogs.h"
#include "services/Platform.h"

namespace
{
/** The browser of the view fixture, with file dialogs the test answers itself. */
class PresetBrowserCommands : public presettest::BrowserViewFixture
{
protected:
    void SetUp() override
    {
        BrowserViewFixture::SetUp();
        browser.setFileDialogs (std::make_unique<presettest::FakeFileDialogs> (dialogs));
    }

    /** Waits for the next alert and checks its title and message. */
    void expectAlert (const juce::String& title, const juce::String& message)
    {
        auto* alert = waitForAlert();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE (alert, nullptr) << message;
        EXPECT_EQ (alert->getName(), title);
        EXPECT_EQ (alertMessage (*alert), message);
    }

    void expectError (const juce::String& message)
    {
        // An error shows in two places, the status text and an alert. The alert is closed here so
        // that the next wait cannot take it for its own.
        EXPECT_EQ (browser.getStatusText(), message);
        expectAlert ("Preset Browser", message);
        answerAlert (0);
    }

    /** The items of a menu as "id text" (sub-menus as "> text"), in order. */
    static juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;

        // The iterator stays on one level, so sub-menus are written by recursion, as in "> Pads {
        // 2002 No Category, ---, 2003 Cold, 2004 Warm }". Headers and separators are sorted out
        // first because their ids cannot be chosen.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                items.add ("# " + item.text);
            else if (item.isSeparator)
                items.add ("---");
            else if (item.subMenu != nullptr)
                items.add ("> " + item.text + " { " + describe (*item.subMenu).joinIntoString (", ") + " }");
            else
                items.add (juce::String (item.itemID) + " " + item.text);
        }

        return items;
    }

    bool scanned()
    {
        return presettest::pumpUntil ([&] { return ! browser.getLibrary().isScanning(); });
    }

    // Handed to the fake that the browser owns, so a test can still read the requests and revealed
    // files through it.
    std::shared_ptr<presettest::FakeFileDialogs::Record> dialogs =
        std::make_shared<presettest::FakeFileDialogs::Record>();
};
} // namespace

TEST_F (PresetBrowserCommands, NewBanksAndCategoriesAreTypedOverTheListTitle)
{
    openAndScan();
    auto& editor = browser.getNameEditor();

    // Mode 1 names a bank and mode 2 a category; 0 means that no name is being entered.
    browser.beginNameEntry (1);
    ASSERT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getPlaceholder(), "New Bank");
    EXPECT_TRUE (editor.hasKeyboardFocus (true));
    const auto title = browser.getLayout().banksTitle;
    // The editor starts at the title's left edge, one pixel down, and stops 4 pixels short of the
    // add button, so the button stays free.
    EXPECT_EQ (editor.getBounds(),
               juce::Rectangle<int> (title.getX(),
                                     title.getY() + 1,
                                     browser.getLayout().addBank.getX() - 4 - title.getX(),
                                     22));

    // Return creates the trimmed bank and selects it, with no category.
    editor.setText ("  Choir  ", false);
    // Return and Escape take effect through the message loop, so the tests wait for the editor to
    // hide. A press elsewhere and endNameEntry act before they return.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    EXPECT_TRUE (folder.getRoot().getChildFile ("Choir").isDirectory());
    ASSERT_TRUE (scanned());
    EXPECT_EQ (browser.getLists().getSelectedBank(), "Choir");
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");

    // A category of the selected bank, by a press elsewhere; it is selected after the scan.
    browser.beginNameEntry (2);
    EXPECT_EQ (editor.getPlaceholder(), "New Category");
    EXPECT_EQ (editor.getX(), browser.getLayout().categoriesTitle.getX());
    editor.setText ("Altos", false);
    pressBrowser (browser.getPanel().getCentre());
    EXPECT_FALSE (editor.isVisible());
    // The folder exists as soon as the press is handled, but the new category needs a scan before
    // it can be selected.
    EXPECT_TRUE (folder.getRoot().getChildFile ("Choir/Altos").isDirectory());
    ASSERT_TRUE (scanned());
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "Altos");

    // Escape and empty names create nothing; an existing bank is refused.
    browser.beginNameEntry (1);
    editor.setText ("Dropped", false);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    browser.beginNameEntry (1);
    editor.setText ("   ", false);
    browser.endNameEntry (true);
    EXPECT_FALSE (folder.getRoot().getChildFile ("Dropped").exists());
    // Pads, Bass and Empty from the fixture plus Choir make 4. The search is not recursive, so
    // Choir/Altos does not count, and neither dropped name added a folder.
    EXPECT_EQ (folder.getRoot().findChildFiles (juce::File::findDirectories, false).size(), 4);

    browser.beginNameEntry (1);
    editor.setText ("Bass", false);
    browser.endNameEntry (true);
    expectError ("Preset location already exists");
}

TEST_F (PresetBrowserCommands, CategoriesNeedAnEditableBank)
{
    openAndScan();

    // None of these stands for an editable folder: the first two are no folders in the presets
    // root and Factory comes from the read-only location.
    for (const auto* bank : { "All Presets", "Favorites", "Factory" })
    {
        browser.selectBank (bank);
        browser.beginNameEntry (2);
        EXPECT_FALSE (browser.getNameEditor().isVisible()) << bank;
        expectError ("Select an editable bank first");

        browser.removeBank();
        expectError ("Select an editable bank first");
    }
}

TEST_F (PresetBrowserCommands, RemovingAnEmptyBankAsksOnce)
{
    openAndScan();
    browser.selectBank ("Empty");

    browser.removeBank();
    expectAlert ("Delete Bank", "Delete empty bank \"Empty\"?");
    answerAlert (0);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Empty").isDirectory());

    browser.removeBank();
    expectAlert ("Delete Bank", "Delete empty bank \"Empty\"?");
    answerAlert (1);
    EXPECT_FALSE (folder.getRoot().getChildFile ("Empty").exists());
    ASSERT_TRUE (scanned());
    EXPECT_EQ (browser.findBankRow ("Empty"), -1);
    EXPECT_NE (browser.getLists().getSelectedBank(), "Empty");
}

TEST_F (PresetBrowserCommands, RemovingABankWithPresetsAsksTwice)
{
    openAndScan();
    browser.selectBank ("Pads");

    browser.removeBank();
    expectAlert ("Bank Not Empty", "This bank contains presets or folders. Delete it and all contents?");
    answerAlert (1);
    // OK on the first alert only leads to the second; cancelling that one leaves the bank and its
    // contents in place.
    expectAlert ("Delete Bank", "Delete bank \"Pads\"?");
    answerAlert (0);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Pads").isDirectory());

    browser.removeBank();
    answerAlert (1);
    expectAlert ("Delete Bank", "Delete bank \"Pads\"?");
    answerAlert (1);
    EXPECT_FALSE (folder.getRoot().getChildFile ("Pads").exists());
}

TEST_F (PresetBrowserCommands, RemovingACategoryUnderAllPresetsNeedsOneBankWithIt)
{
    folder.makeFolder ("Bass/Warm"); // Warm now lies in Pads and in Bass
    openAndScan();
    browser.selectBank ("All Presets");
    browser.selectCategory ("Warm");

    // Under All Presets a category is only a name. Warm matches two folders, so the command
    // refuses instead of choosing one; Cold matches Pads/Cold alone and can be deleted.
    browser.removeCategory();
    expectError ("Select an editable category first");

    browser.selectCategory ("Cold"); // only in Pads
    EXPECT_EQ (browser.getCategoryTarget().folder, folder.path ("Pads/Cold"));
    browser.removeCategory();
    expectAlert ("Category Not Empty", "This category contains presets or folders. Delete it and all contents?");
    answerAlert (1);
    expectAlert ("Delete Category", "Delete category \"Cold\"?");
    answerAlert (1);
    EXPECT_FALSE (folder.getRoot().getChildFile ("Pads/Cold").exists());
    // Deleting also clears the selection, which is what the next command runs into.
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");

    // No category selected at all.
    browser.removeCategory();
    expectError ("Select an editable category first");
}

TEST_F (PresetBrowserCommands, MoveToListsEditableBanksWithTheirCategories)
{
    openAndScan();
    browser.selectBank ("Pads");
    browser.setCurrentPreset (folder.path ("Pads/Loose.vlp"));

    const auto menu = browser.buildMoveToMenu();
    EXPECT_EQ (
        describe (menu),
        juce::StringArray (
            { "# Move To...", "2000 Bass", "2001 Empty", "> Pads { 2002 No Category, ---, 2003 Cold, 2004 Warm }" }));
    // Ids count up from 2000 in the order of the move targets, and headers and separators take
    // none, so id 2003 is target 3, Pads/Cold. Banks without categories are a single item; the
    // read-only Factory bank is left out.
    EXPECT_EQ (browser.getMoveTargets()[3].folder, folder.path ("Pads/Cold"));

    // The menu's answer moves the preset whose path was taken when it opened.
    browser.moveToChosenTarget (folder.path ("Pads/Loose.vlp"), 2003);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Pads/Cold/Loose.vlp").existsAsFile());
    EXPECT_EQ (browser.getCurrentPresetPath(), folder.path ("Pads/Cold/Loose.vlp"));
    ASSERT_TRUE (scanned());

    // A dismissed menu does nothing.
    browser.moveToChosenTarget (folder.path ("Pads/Cold/Loose.vlp"), 0);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Pads/Cold/Loose.vlp").existsAsFile());

    // Shown for real and answered with the keyboard: the first item is Bass.
    browser.showMoveToMenu();
    auto* menuWindow = uitest::waitForModal();
    ASSERT_NE (menuWindow, nullptr);
    uitest::chooseFirstMenuItem (*menuWindow);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Bass/Loose.vlp").existsAsFile());
}

TEST_F (PresetBrowserCommands, MoveDeleteAndRevealNeedAnEditableSelection)
{
    openAndScan();

    // Nothing selected and no current preset.
    for (auto command : { &corvel::PresetBrowser::showMoveToMenu,
                          &corvel::PresetBrowser::deleteSelectedPreset,
                          &corvel::PresetBrowser::revealSelectedPreset })
    {
        (browser.*command)();
        expectError ("Select a preset first");
    }

    browser.setCurrentPreset (factory.path ("Lead/Factory Lead.vlp"));
    browser.showMoveToMenu();
    expectError ("Factory presets cannot be moved");
    browser.deleteSelectedPreset();
    expectError ("Factory presets cannot be deleted");

    // Revealing a factory preset is fine; a file gone since the scan is not.
    browser.revealSelectedPreset();
    ASSERT_EQ (dialogs->revealed.size(), 1);
    EXPECT_EQ (dialogs->revealed[0], juce::File (factory.path ("Lead/Factory Lead.vlp")));

    browser.setCurrentPreset (folder.path ("Bass/Deep.vlp"));
    // The file goes without a rescan, so the library still lists it. Revealing has to look at the
    // disk and not only at the entry.
    ASSERT_TRUE (juce::File (folder.path ("Bass/Deep.vlp")).deleteFile());
    browser.revealSelectedPreset();
    expectError ("Select a preset first");
    EXPECT_EQ (dialogs->revealed.size(), 1);
}

TEST_F (PresetBrowserCommands, ReadOnlyBanksGiveNoMoveTargets)
{
    // The factory bank is read-only; a second folder shows under the same bank name, so
    // its presets may be changed but no bank row may take them.
    juce::Array<corvel::PresetLocation> locations;
    locations.add ({ factory.getRoot().getFullPathName(), "Factory", "Factory", true, false });
    locations.add ({ folder.getRoot().getFullPathName(), "Factory", "Factory", true, true });
    browser.setLocations (locations);
    openAndScan();

    // Called for its effect on getMoveTargets; the menu itself is not needed.
    browser.buildMoveToMenu();
    EXPECT_TRUE (browser.getMoveTargets().isEmpty());

    browser.setCurrentPreset (folder.path ("Pads/Loose.vlp"));
    // Shows that the preset itself may be moved, so the error below comes from the lack of targets
    // and not from a read-only preset.
    ASSERT_TRUE (browser.getSelectedEntry() != nullptr && browser.getSelectedEntry()->editable);
    browser.showMoveToMenu();
    expectError ("No editable preset locations");
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (PresetBrowserCommands, DeletingAPresetAsksWithItsName)
{
    const auto old = folder.writePreset ("Bass/Lead (old).vlp");
    openAndScan();
    browser.setCurrentPreset (old.getFullPathName());

    browser.deleteSelectedPreset();
    expectAlert ("Delete Preset", "Delete preset \"Lead (old)\"?");
    answerAlert (0);
    EXPECT_TRUE (old.existsAsFile());

    browser.deleteSelectedPreset();
    answerAlert (1);
    EXPECT_FALSE (old.exists());
    EXPECT_EQ (browser.getCurrentPresetPath(), "");
    EXPECT_FALSE (Platform::getTrashFolder().getChildFile ("files/Lead (old).vlp").exists()); // gone for good
}

TEST_F (PresetBrowserCommands, ToolbarCommandsCommitTheCellEditAndDropTheNameEntry)
{
    openAndScan();
    browser.selectBank ("Pads");

    browser.beginInlineEdit (rowOf ("Ice"), corvel::PresetTableColumns::tagsColumn);
    browser.getInlineEditor().setText ("frost", false);
    // A half-typed cell is kept: deleting first commits the open tag edit. A bank name being typed
    // is dropped instead, so that a toolbar click cannot create a folder.
    browser.deleteSelectedPreset();
    EXPECT_FALSE (browser.isInlineEditing());
    EXPECT_EQ (entryNamed ("Ice").tags, "frost");
    closeModals();

    browser.beginNameEntry (1);
    browser.getNameEditor().setText ("Never", false);
    browser.exportPresets();
    EXPECT_EQ (browser.getNameEntryMode(), 0);
    EXPECT_FALSE (folder.getRoot().getChildFile ("Never").exists());
    EXPECT_EQ (dialogs->requests.size(), 1u); // the export went on to its chooser
}

TEST_F (PresetBrowserCommands, InlineNameEditsRenameTheFile)
{
    openAndScan();
    browser.selectBank ("Pads");
    // Makes the preset to be renamed the host's current one, so the rename has to reach the host
    // as well.
    hostPath = folder.path ("Pads/Warm/Pad 2.vlp");
    browser.syncCurrentPreset();

    clickRow (browser.getPresetsList(), rowOf ("Pad 2"), 60, 2);
    ASSERT_TRUE (browser.isInlineEditing());
    EXPECT_EQ (browser.getInlineEditColumn(), corvel::PresetTableColumns::nameColumn);
    // Counted after the double click, which may load the preset itself; only loads caused by the
    // rename matter.
    const auto loadsBefore = loads;

    browser.getInlineEditor().setText ("Pad Two", false);
    browser.endInlineEdit (true);
    EXPECT_TRUE (folder.getRoot().getChildFile ("Pads/Warm/Pad Two.vlp").existsAsFile());
    EXPECT_FALSE (folder.getRoot().getChildFile ("Pads/Warm/Pad 2.vlp").exists());
    EXPECT_EQ (browser.getCurrentPresetName(), "Pad Two");
    EXPECT_EQ (loads, loadsBefore); // the host keeps its sound and takes the new name
    // The new path arrives through onLoadedPresetMoved. The load callback would also set it, but
    // then the count above would have gone up.
    EXPECT_EQ (hostPath, folder.path ("Pads/Warm/Pad Two.vlp"));
    EXPECT_GE (rowOf ("Pad Two"), 0);

    // A taken name is refused with a message box.
    browser.beginInlineEdit (rowOf ("Pad Two"), corvel::PresetTableColumns::nameColumn);
    // Pad 10 is in the same folder, Pads/Warm, so the new file name would collide.
    browser.getInlineEditor().setText ("Pad 10", false);
    browser.endInlineEdit (true);
    expectError ("A preset with this name already exists");
}

TEST_F (PresetBrowserCommands, TheFileChoosersShowInFrontOfTheBrowser)
{
    openAndScan();
    // Replaces the fake dialogs from SetUp, because only native choosers are real components that
    // can be hit.
    browser.setFileDialogs (std::make_unique<corvel::NativePresetFileDialogs>());
    browser.selectBank ("Pads");

    for (auto command : { &corvel::PresetBrowser::importPresets, &corvel::PresetBrowser::exportPresets })
    {
        (browser.*command)();
        ASSERT_TRUE (presettest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));

        // What a press at the chooser's centre reaches is the chooser.
        auto* chooser = juce::Component::getCurrentlyModalComponent();
        const auto centre = window.getLocalPoint (chooser, chooser->getLocalBounds().getCentre());
        auto* hit = window.getComponentAt (centre);
        // A press can land on the chooser itself or on one of its children, and both count;
        // anything else would be covering it.
        EXPECT_TRUE (hit == chooser || chooser->isParentOf (hit)) << chooser->getName();

        // Cancels the chooser, so the next command starts with nothing modal and its wait cannot
        // find this one.
        answerAlert (0);
    }
}
