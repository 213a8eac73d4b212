/*
 * Drives a real PresetSaveWindow over a temporary presets folder and checks what it preselects,
 * how it cleans and refuses names, and what it hands to the save callback. The fixture's show()
 * installs a callback that records the details in saved and returns saveResult, so a test sets
 * saveResult before saving to play a writer that fails. Errors and the overwrite question come up
 * as modal alerts: a test saves, waits with waitForAlert() and closes the alert with answer(), in
 * that order. Button clicks and text changes travel through the message queue, which is why many
 * checks pump it first.
 */
#include "PresetTestFolder.h"

#include "presets/PresetSaveWindow.h"
#include "support/Gallery.h"
#include "uikit/CorvelLookAndFeel.h"

namespace
{
using corvel::PresetSaveWindow;

/** A save dialog in a window of the main window's size, over a fresh presets root. */
class PresetSaveWindowTest : public ::testing::Test
{
protected:
    PresetSaveWindowTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }

    ~PresetSaveWindowTest() override
    {
        // A failed ASSERT can leave an alert open, and modal state is shared by the whole process.
        // The limit of 10 ends the loop if a modal component does not close.
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
            answer (0);

        // This runs before the members are destroyed, so the default no longer points at
        // lookAndFeel when that goes.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void SetUp() override
    {
        window.setBounds (0, 0, 1100, 600);
        window.addChildComponent (dialog);
        dialog.setPresetsFolder (folder.getRoot());
    }

    void show (const juce::String& path)
    {
        // The details are recorded before the result is returned, so saved also counts attempts
        // that saveResult turns into failures.
        dialog.show (path,
                     [this] (const PresetSaveWindow::SaveDetails& d)
                     {
                         saved.add (d);
                         return saveResult;
                     });
    }

    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i));

        return items;
    }

    // Gives null for a modal component of another class, so callers check it before use.
    static juce::AlertWindow* waitForAlert() { return dynamic_cast<juce::AlertWindow*> (uitest::waitForModal()); }

    static juce::String messageOf (const juce::AlertWindow& alert)
    {
        // JUCE describes an alert as its title, a full stop and its message. Without that prefix
        // the result is empty, and the comparison fails.
        return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
    }

    // Ends the current modal component with a result; with none open it just pumps. In the
    // overwrite question 1 agrees and 0 declines.
    static void answer (int result)
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (result);

        // exitModalState() delivers its result through the message loop, so the dialog reacts
        // while this runs.
        uitest::pump (20);
    }

    // Call this straight after a failed save: the status text must be set already and the alert
    // not yet answered. A failed ASSERT leaves just this helper, and the test goes on.
    void expectError (const juce::String& text)
    {
        EXPECT_EQ (dialog.getStatusText(), text);
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Problem saving preset");
        EXPECT_EQ (messageOf (*alert), text);
        answer (0);
        EXPECT_TRUE (dialog.isVisible());
    }

    // Members are destroyed in reverse order, so the dialog goes before its parent window, and
    // both before the look and feel.
    corvel::CorvelLookAndFeel lookAndFeel;
    presettest::PresetTestFolder folder;
    uitest::HeadlessWindow window;
    PresetSaveWindow dialog;
    juce::Array<PresetSaveWindow::SaveDetails> saved;
    juce::Result saveResult = juce::Result::ok();
};
} // namespace

TEST_F (PresetSaveWindowTest, PreselectsTheCurrentPresetsBankCategoryAndMetadata)
{
    const auto soft =
        folder.writePreset ("Strings/Pads/Soft.vlp", {}, "<PresetMetadata rating=\"4\" tags=\"silk\" author=\"Cy\"/>");
    // Made after Pads but listed before it, and without a preset inside: the categories come from
    // the folders and are sorted.
    folder.makeFolder ("Strings/Bows");

    show (soft.getFullPathName());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getBounds(), window.getLocalBounds());
    EXPECT_EQ (dialog.getBankBox().getText(), "Strings");
    EXPECT_EQ (dialog.getCategoryBox().getText(), "Pads");
    EXPECT_EQ (itemsOf (dialog.getCategoryBox()),
               juce::StringArray ({ "No Category", "New Category...", "Bows", "Pads" }));
    EXPECT_EQ (dialog.getNameEditor().getText(), "Soft");
    EXPECT_EQ (dialog.getNameEditor().getHighlightedText(), "Soft");
    EXPECT_TRUE (dialog.getNameEditor().hasKeyboardFocus (true));
    EXPECT_EQ (dialog.getRatingSelector().getRating(), 4);
    EXPECT_EQ (dialog.getTagsEditor().getText(), "silk");
    EXPECT_EQ (dialog.getAuthorEditor().getText(), "Cy");

    // Outside the presets folder (or no file at all): "User", "No Category".
    for (const auto* path : { "/elsewhere/Lead.vlp", "(Init)", "" })
    {
        // Shown again without closing, so the dialog still holds rating 4 and the tag silk from
        // Soft.vlp, which the checks below expect to be gone.
        show (path);
        EXPECT_EQ (dialog.getBankBox().getText(), "User") << path;
        EXPECT_EQ (dialog.getCategoryBox().getText(), "No Category") << path;
        EXPECT_EQ (dialog.getRatingSelector().getRating(), 0) << path;
        EXPECT_EQ (dialog.getTagsEditor().getText(), "") << path;
    }

    EXPECT_EQ (dialog.getNameEditor().getText(), "Custom Preset");

    // A file of the factory folder is in the bank Factory.
    const auto factory = folder.writePreset ("Factory/Lead/Bright.vlp");
    EXPECT_EQ (dialog.bankAndCategoryOf (factory), std::make_pair (juce::String ("Factory"), juce::String ("Lead")));
    // With the root moved to Strings the file lies outside it, and the factory folder decides: the
    // bank is Factory and the category is empty, although the file is in Lead.
    dialog.setPresetsFolder (folder.getRoot().getChildFile ("Strings"));
    dialog.setFactoryFolder (folder.getRoot().getChildFile ("Factory"));
    EXPECT_EQ (dialog.bankAndCategoryOf (factory), std::make_pair (juce::String ("Factory"), juce::String()));
}

TEST_F (PresetSaveWindowTest, BanksComeInNaturalOrderAfterTheFixedNames)
{
    // User and Factory have fixed places in the list, so folders of those names, also in other
    // case, must not appear twice. The staging folder, whose name starts with a dot, is left out.
    for (const auto* name : { "Bank 10", "bank 2", "Factory", "User", "user", ".corvel-Bank.importing" })
        folder.makeFolder (name);

    show ({});
    EXPECT_EQ (itemsOf (dialog.getBankBox()),
               juce::StringArray ({ "New Bank...", "User", "Factory", "bank 2", "Bank 10" }));
    EXPECT_EQ (dialog.getBankBox().getSelectedId(), 2);

    // Choosing another bank lists its categories and clears the category.
    folder.makeFolder ("Bank 10/Keys");
    // Id 5 is the fifth item, Bank 10. Keys was made after show(), so the categories are read when
    // the bank is chosen. The synchronous notice makes the dialog react before the next line.
    dialog.getBankBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (itemsOf (dialog.getCategoryBox()), juce::StringArray ({ "No Category", "New Category...", "Keys" }));
    EXPECT_EQ (dialog.getCategoryBox().getText(), "No Category");
}

TEST_F (PresetSaveWindowTest, NewBankAndCategoryRowsGrowThePanel)
{
    show ({});
    // Centred in 1100 by 600: (1100 - 320) / 2 = 390 and (600 - 261) / 2 = 169, rounded down. The
    // height is six rows of 28 plus 93; the two new rows below make it eight.
    EXPECT_EQ (dialog.getPanel(), juce::Rectangle<int> (390, 169, 320, 261));
    EXPECT_FALSE (dialog.getNewBankEditor().isVisible());

    dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
    dialog.getCategoryBox().setSelectedId (PresetSaveWindow::newCategoryItemId, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getPanel().getHeight(), 8 * 28 + 93);
    EXPECT_TRUE (dialog.getNewBankEditor().isVisible());
    EXPECT_TRUE (dialog.getNewCategoryEditor().isVisible());
    EXPECT_EQ (dialog.getNewCategoryEditor().getY(), dialog.getCategoryBox().getBottom() + 4);

    // An empty new bank or new category name disables Save; the bank name is cleaned.
    EXPECT_FALSE (dialog.getSaveButton().isEnabled());
    dialog.getNewBankEditor().setText ("Mine: Best", true);
    // The colon is dropped and the blank after it kept.
    EXPECT_EQ (dialog.getSelectedBank(), "Mine Best");
    EXPECT_FALSE (dialog.getSaveButton().isEnabled());
    dialog.getNewCategoryEditor().setText ("Keys", true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return dialog.getSaveButton().isEnabled(); }));
    dialog.getNameEditor().setText ("   ", true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! dialog.getSaveButton().isEnabled(); }));

    // Small parents keep the panel at its minimum size.
    window.setSize (200, 200);
    dialog.setBounds (window.getLocalBounds());
    dialog.setPreferredSize (100, 100);
    dialog.computePanelBounds();
    // The wanted 100 by 100 gives way to 300 by 260, which is larger than the parent. Centring
    // would put the left edge at (200 - 300) / 2 = -50, so it is held at 8 and the panel runs over
    // the right and bottom edges instead.
    EXPECT_EQ (dialog.getPanel(), juce::Rectangle<int> (8, 8, 300, 260));
}

TEST_F (PresetSaveWindowTest, SaveCleansTheNameAndHandsOverTheDetails)
{
    folder.makeFolder ("Strings/Pads");
    show (folder.path ("Strings/Pads/Soft.vlp"));
    dialog.getRatingSelector().setRating (3);
    dialog.getTagsEditor().setText ("  airy ", false);
    dialog.getAuthorEditor().setText (" Bo", false);

    // Slashes and colons are removed, not replaced, so both blanks around the slash stay in "Lead
    // #1  AB". The length stops at 128. A .vlp ending is cut off, but the .5 of "Pad 1.5" is part
    // of the name.
    const std::pair<juce::String, juce::String> names[] = {
        { "  Lead #1 / A:B  ", "Lead #1  AB" },
        { juce::String::repeatedString ("x", 200) + "/", juce::String::repeatedString ("x", 128) },
        { "Pad 1.5", "Pad 1.5" },
        { "Lead.vlp", "Lead" },
    };

    for (const auto& [typed, cleaned] : names)
    {
        dialog.getNameEditor().setText (typed, false);
        const auto d = dialog.buildSaveDetails();
        EXPECT_EQ (d.name, cleaned) << typed;
        EXPECT_EQ (d.folder, folder.getRoot().getChildFile ("Strings/Pads"));
        EXPECT_EQ (d.bank, "Strings");
        EXPECT_EQ (d.category, "Pads");
        EXPECT_EQ (d.rating, 3);
        EXPECT_EQ (d.tags, "airy");
        EXPECT_EQ (d.author, "Bo");
    }

    dialog.getNameEditor().setText ("Pad 1.5", false);
    // The extension has to be added to the name: replacing what follows the last dot would turn
    // "Pad 1.5" into "Pad 1.vlp".
    EXPECT_EQ (dialog.buildSaveDetails().file, folder.getRoot().getChildFile ("Strings/Pads/Pad 1.5.vlp"));

    dialog.getNameEditor().setText ("Lead", false);
    dialog.save();
    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0].file, folder.getRoot().getChildFile ("Strings/Pads/Lead.vlp"));
    EXPECT_FALSE (dialog.isVisible());

    // A new bank's folder is made before the callback runs.
    show ({});
    dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
    dialog.getNewBankEditor().setText ("Mine", true);
    dialog.getNameEditor().setText ("First", true);
    dialog.getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); // Return clicks Save
    ASSERT_TRUE (uitest::pumpUntil ([&] { return saved.size() == 2; }));
    // The test's callback writes nothing to disk, so this folder comes from the dialog.
    EXPECT_TRUE (folder.getRoot().getChildFile ("Mine").isDirectory());
    EXPECT_EQ (saved[1].file, folder.getRoot().getChildFile ("Mine/First.vlp"));
    EXPECT_EQ (saved[1].category, "");
}

TEST_F (PresetSaveWindowTest, NamesThatWouldLeaveTheBankFolderAreRefused)
{
    show ({});
    // As a path, ".." would mean the parent folder. It counts as no name at all, hence the message
    // for an empty one.
    dialog.getNameEditor().setText ("..", false);
    dialog.save();
    expectError ("Enter a preset name");

    dialog.getNameEditor().setText ("~Pad", false); // a name, not the home folder
    // juce::File takes a path that starts with ~ as absolute, so passing the bare name to
    // getChildFile() would lose the bank folder.
    EXPECT_EQ (dialog.buildSaveDetails().file.getFullPathName(), folder.path ("User") + "/~Pad.vlp");

    dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
    dialog.getNewBankEditor().setText ("..", true);
    EXPECT_EQ (dialog.getSelectedBank(), "");
    EXPECT_FALSE (dialog.getSaveButton().isEnabled());
    // Called directly, past the disabled button: save() checks the bank for itself.
    dialog.save();
    expectError ("Choose a bank");
    EXPECT_TRUE (saved.isEmpty());
}

TEST_F (PresetSaveWindowTest, TheBrowsersOwnRowNamesAreRefusedAsBanksAndCategories)
{
    // An empty category leaves "No Category" selected, so the first two cases test the bank name
    // alone.
    struct Case
    {
        juce::String bank, category, message;
    };

    const Case cases[] {
        { "Favorites", {}, "The name \"Favorites\" is reserved: choose another bank name" },
        { "All Presets", {}, "The name \"All Presets\" is reserved: choose another bank name" },
        { "Pads", "All Presets", "The name \"All Presets\" is reserved: choose another category name" },
        { "Pads", "All Categories", "The name \"All Categories\" is reserved: choose another category name" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bank + " / " + c.category);
        show ({});
        dialog.getNameEditor().setText ("Lead", false);
        dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
        dialog.getNewBankEditor().setText (c.bank, true);

        if (c.category.isNotEmpty())
        {
            dialog.getCategoryBox().setSelectedId (PresetSaveWindow::newCategoryItemId, juce::sendNotificationSync);
            dialog.getNewCategoryEditor().setText (c.category, true);
        }

        // A disabled button ignores a click, so this also shows that a reserved name leaves Save
        // enabled and is refused on saving.
        dialog.getSaveButton().triggerClick();
        uitest::pump();
        expectError (c.message);
        EXPECT_TRUE (saved.isEmpty());
        // The check comes before any folder is made: when the category is refused, the acceptable
        // bank Pads is not created either.
        EXPECT_FALSE (folder.getRoot().getChildFile (c.bank).exists());
        dialog.close();
    }
}

TEST_F (PresetSaveWindowTest, FailuresKeepTheDialogOpen)
{
    show ({});
    dialog.getNameEditor().setText ("   ", false);
    dialog.save();
    expectError ("Enter a preset name");

    // The callback's own failure.
    dialog.getNameEditor().setText ("Pad", false);
    saveResult = juce::Result::fail ("Disk full");
    dialog.save();
    expectError ("Disk full");
    EXPECT_EQ (saved.size(), 1);

    // A bank folder that cannot be made.
    folder.writeText ("Blocked", "a file");
    dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
    dialog.getNewBankEditor().setText ("Blocked", true);
    dialog.getCategoryBox().setSelectedId (PresetSaveWindow::newCategoryItemId, juce::sendNotificationSync);
    dialog.getNewCategoryEditor().setText ("Sub", true);
    dialog.save();
    expectError ("Could not create preset folder");
    // Still 1, from the "Disk full" attempt: the callback is not called when the folder could not
    // be made.
    EXPECT_EQ (saved.size(), 1);

    // No save callback at all.
    PresetSaveWindow bare;
    window.addChildComponent (bare);
    bare.setPresetsFolder (folder.getRoot());
    bare.show ({}, {});
    bare.save();
    EXPECT_EQ (bare.getStatusText(), "Preset saving is not configured");
    // This alert is still open when bare goes out of scope; the fixture's destructor answers it.
    ASSERT_NE (waitForAlert(), nullptr);
}

TEST_F (PresetSaveWindowTest, OverwritingAsksFirst)
{
    folder.writePreset ("User/Pad.vlp");
    show (folder.path ("User/Pad.vlp"));

    dialog.save();
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Overwrite Preset");
    EXPECT_EQ (messageOf (*alert), "A preset named \"Pad\" already exists. Overwrite it?");
    answer (0);
    EXPECT_TRUE (saved.isEmpty());
    EXPECT_TRUE (dialog.isVisible());

    dialog.save();
    ASSERT_NE (waitForAlert(), nullptr);
    // The save goes on from the answer, so the callback runs while answer() pumps.
    answer (1);
    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0].file, folder.getRoot().getChildFile ("User/Pad.vlp"));
    EXPECT_FALSE (dialog.isVisible());
}

TEST_F (PresetSaveWindowTest, ClosesByEscapeCancelOrAPressOutside)
{
    show ({});
    // The editor takes the key and passes Escape on through the message queue, so the dialog
    // closes a little later.
    EXPECT_TRUE (dialog.getTagsEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! dialog.isVisible(); }));

    show ({});
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.isVisible());

    show ({});
    // A press inside the panel must not close the dialog. The point (5, 5) below is outside, as
    // the panel starts at (390, 169).
    dialog.mouseDown (uitest::mouseEvent (dialog, dialog.getPanel().getCentre().toFloat()));
    EXPECT_TRUE (dialog.isVisible());
    dialog.mouseDown (uitest::mouseEvent (dialog, { 5.0f, 5.0f }));
    EXPECT_FALSE (dialog.isVisible());

    show ({});
    dialog.getCancelButton().triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! dialog.isVisible(); }));
    EXPECT_TRUE (saved.isEmpty());
}

TEST (PresetSaveRating, DotsAndClicks)
{
    // Left of 3 there is no rating. The pairs sit at the edges of the steps: 10.4 is still 1 and
    // 10.5 is 2. Far to the right the result stays at 5.
    const std::pair<float, int> ratings[] = { { 0.0f, 0 },  { 2.9f, 0 },  { 3.0f, 1 },  { 10.4f, 1 },
                                              { 10.5f, 2 }, { 40.4f, 4 }, { 50.4f, 5 }, { 90.0f, 5 } };
    for (const auto& [x, rating] : ratings)
        EXPECT_EQ (PresetSaveWindow::RatingSelector::getRatingForX (x), rating) << x;

    PresetSaveWindow::RatingSelector selector;
    selector.setBounds (0, 0, 60, 24);
    int changes = 0;
    selector.onChange = [&] { ++changes; };

    selector.mouseDown (uitest::mouseEvent (selector, { 25.0f, 12.0f }));
    EXPECT_EQ (selector.getRating(), 3);
    selector.mouseDown (uitest::mouseEvent (selector, { 25.0f, 12.0f })); // the current rating again clears it
    EXPECT_EQ (selector.getRating(), 0);
    selector.mouseDrag (uitest::mouseEvent (selector, { 45.0f, 12.0f }));
    EXPECT_EQ (selector.getRating(), 5);
    // 46 gives 5 again, so this drag is no change and the count stays at 3: two clicks and the
    // first drag.
    selector.mouseDrag (uitest::mouseEvent (selector, { 46.0f, 12.0f }));
    EXPECT_EQ (changes, 3);
}

TEST_F (PresetSaveWindowTest, Gallery)
{
    folder.makeFolder ("Strings/Pads");
    show (folder
              .writePreset ("Strings/Pads/Soft.vlp",
                            {},
                            "<PresetMetadata rating=\"3\" tags=\"silk, slow\" author=\"Cy\"/>")
              .getFullPathName());
    uitest::pump (80);

    const auto panel = dialog.getPanel().expanded (4);
    auto image = Gallery::paintComponent (dialog, 2.0f, juce::Colour (0xFF2A2D33));
    // The picture is painted at scale 2, so the rectangle is doubled as well: a panel at (390,
    // 169) with a margin of 4 starts at (386, 165) in the dialog and at (772, 330) in the image.
    EXPECT_TRUE (Gallery::saveImage (image.getClippedImage (panel * 2), "save_preset_dialog").existsAsFile());

    dialog.getBankBox().setSelectedId (PresetSaveWindow::newBankItemId, juce::sendNotificationSync);
    dialog.getCategoryBox().setSelectedId (PresetSaveWindow::newCategoryItemId, juce::sendNotificationSync);
    dialog.getNewBankEditor().setText ("Choir", true);
    image = Gallery::paintComponent (dialog, 2.0f, juce::Colour (0xFF2A2D33));
    // Read again, since the two new rows have made the panel taller.
    const auto grown = dialog.getPanel().expanded (4);
    EXPECT_TRUE (Gallery::saveImage (image.getClippedImage (grown * 2), "save_preset_dialog_new_bank").existsAsFile());
}
