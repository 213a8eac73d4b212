// The browser under real mouse input: a window on the display, and moves, presses, wheel
// turns and double-clicks sent through its peer, so that the framework itself finds the
// target, counts the clicks and scrolls the lists.

#include "PresetTestFolder.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/PresetMetadata.h"
#include "support/PeerMouse.h"
#include "uikit/CorvelLookAndFeel.h"

namespace
{
using corvel::PresetTableColumns;

// Holds one bank long enough to scroll and one that fits, so both shapes of the table can be
// reached by a click on a bank. The two callbacks given in SetUp play the host: one hands out
// hostPath, the other takes over the browser's current path when a preset is loaded.
class PresetBrowserMouse : public ::testing::Test
{
protected:
    // JUCE does not own the default look, so it has to be taken back while lookAndFeel still
    // exists. The destructor body does that, as it runs before the members are destroyed.
    PresetBrowserMouse() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }

    ~PresetBrowserMouse() override
    {
        // A modal component leaves its state through the message loop, hence the pump after each
        // request. The limit of ten keeps a component that refuses to go from hanging the whole
        // run.
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
        {
            juce::Component::getCurrentlyModalComponent()->exitModalState (0);
            uitest::pump (20);
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // The numbers are padded to two digits so that sorting by name gives the order of the numbers,
    // with Lead 03 in row 2. Each lead has a tag of its own, which makes a write to the wrong file
    // visible.
    void SetUp() override
    {
        // A bank longer than the table, so that the table scrolls.
        for (int i = 1; i <= 30; ++i)
            folder.writePreset ("Leads/Lead " + juce::String (i).paddedLeft ('0', 2) + ".vlp",
                                {},
                                "<PresetMetadata rating=\"0\" tags=\"tag " + juce::String (i) + "\" author=\"Al\"/>");

        folder.writePreset ("Pads/Cold/Ice.vlp", {}, "<PresetMetadata rating=\"2\" tags=\"cold\" author=\"Bo\"/>");
        folder.writePreset ("Pads/Warm/Pad.vlp", {}, "<PresetMetadata rating=\"4\" tags=\"warm\" author=\"Cy\"/>");

        browser.setPresetRoot (folder.getRoot().getFullPathName());
        // Adds the browser without showing it; open() below does that.
        window.addChildComponent (browser);
        browser.setPreferredPanelSize (850, 500);
        browser.attachToPresetBox (
            box,
            [this] { return hostPath; },
            [this]
            {
                ++loads;
                hostPath = browser.getCurrentPresetPath();
            });

        browser.open();
        // Waits for the scan and for full opacity, so that no test starts with half-filled lists
        // or during the opening fade.
        ASSERT_TRUE (
            presettest::pumpUntil ([&] { return ! browser.getLibrary().isScanning() && browser.getAlpha() == 1.0f; }));
    }

    juce::ListBox& table() { return browser.getPresetsList(); }

    int rowOf (const juce::String& name) const { return presettest::filteredNames (browser).indexOf (name); }

    // The result refers to an element of the library's own list, so it should be read at once and
    // not kept across a rescan. For an unknown name the test fails but still gets a valid, empty
    // entry to read.
    const corvel::PresetEntry& entryNamed (const juce::String& name) const
    {
        for (const auto& entry : browser.getLibrary().getEntries())
            if (entry.name == name)
                return entry;

        static const corvel::PresetEntry none;
        ADD_FAILURE() << "no preset " << name;
        return none;
    }

    /** A point in a table cell (x from the column's left edge), in the table's coordinates. */
    juce::Point<int> cell (int row, int column, int dx = 12)
    {
        // With true, the row's position is relative to the list box and takes the scroll offset
        // into account, so the point is right for a scrolled table too.
        return { browser.getColumnX (column) + dx, table().getRowPosition (row, true).getCentreY() };
    }

    static juce::Point<int> rowCentre (juce::ListBox& list, int row)
    {
        // withX replaces the centre's x, so the point lies 40 pixels from the left edge however
        // wide the list is.
        return list.getRowPosition (row, true).getCentre().withX (40);
    }

    void clickBank (const juce::String& bank)
    {
        mouse.click (browser.getBanksList(), rowCentre (browser.getBanksList(), browser.findBankRow (bank)));
    }

    /** A child of the browser by its name (the buttons are named after what they do). */
    juce::Component& child (const juce::String& name)
    {
        if (auto* c = uitest::findChildNamed (browser, name))
            return *c;

        ADD_FAILURE() << "no child " << name;
        return browser;
    }

    void clickButton (const juce::String& name)
    {
        // If the name is unknown, child() has recorded a failure and the click goes to the browser
        // itself.
        auto& button = child (name);
        mouse.click (button, button.getLocalBounds().getCentre());
    }

    /** A press on the panel's own background, below the title row. */
    void pressPanel() { mouse.click (browser, browser.getPanel().getPosition() + juce::Point<int> (300, 38)); }

    juce::String tagsOnDisk (const juce::String& relative) const
    {
        // Reads the file anew, so the answer does not depend on what the library holds in memory.
        return corvel::PresetMetadata::read (folder.getRoot().getChildFile (relative)).tags;
    }

    /** Every test starts in the light theme, whatever an earlier test of the process stored. */
    struct LightTheme
    {
        // The settings are loaded before the one key is set, so that the save starts from what was
        // stored.
        LightTheme()
        {
            GlobalSettings settings;
            settings.loadMakerSettings();
            settings.setMakerBool (corvel::PresetBrowser::darkModeKey, false);
            settings.saveMakerSettings();
        }
    };

    corvel::CorvelLookAndFeel lookAndFeel;
    // The order of the members matters. The light theme is stored before the browser is built, the
    // mouse needs the window, and the browser, declared after the window and the box, is destroyed
    // before both.
    LightTheme lightTheme;
    presettest::PresetTestFolder folder;
    uitest::DesktopWindow window { 1100, 600 };
    uitest::PeerMouse mouse { window };
    corvel::ComboboxSubmenu box;
    corvel::PresetBrowser browser;
    juce::String hostPath;
    int loads = 0;
};
} // namespace

TEST_F (PresetBrowserMouse, TheCellEditorIsCommittedBeforeItsRowMovesAway)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };

    const Case cases[] {
        { "a wheel turn over the table", [this] { mouse.wheel (table(), cell (8, 0), -1.0f); } },
        { "a click on another bank", [this] { clickBank ("Pads"); } },
        { "a click on a column label",
          [this]
          {
              // Converts from the table's coordinates to the browser's: 20 pixels into the last
              // column, away from its divider, and 12 pixels above the table, which is in the
              // header row.
              const auto header = table().getPosition().translated (browser.getColumnX (3) + 20, -12);
              mouse.click (browser, header);
          } },
        { "closing the browser", [this] { clickButton ("Close preset browser"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (! browser.isVisible())
            browser.open();

        // Undoes what the earlier cases left behind: another sort column, another bank and a
        // scrolled table. Without this, row 2 would not be Lead 03.
        browser.setSortOrder (PresetTableColumns::nameColumn, true);
        clickBank ("Leads");
        table().getViewport()->setViewPosition (0, 0);
        ASSERT_EQ (rowOf ("Lead 03"), 2);

        mouse.doubleClick (table(), cell (2, PresetTableColumns::tagsColumn));
        ASSERT_TRUE (browser.isInlineEditing());
        // The reference is taken before the action, so the checks afterwards look at the same
        // editor even when the browser has closed.
        auto& editor = browser.getInlineEditor();
        editor.setText ("typed here", false);

        c.act();

        if (juce::String (c.what).startsWith ("a wheel"))
        {
            // Row 2 ends at three row heights, so from that offset on none of it can be seen.
            EXPECT_GE (table().getViewport()->getViewPositionY(), 3 * table().getRowHeight())
                << "the edited row scrolled out of sight, and stays there";
        }

        EXPECT_FALSE (editor.isVisible());
        EXPECT_FALSE (browser.isInlineEditing());

        // A Return afterwards writes nothing more: the text went where it was typed, and
        // nowhere else.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // Lets anything the key has posted run before the files are read.
        uitest::pump();

        juce::StringArray tags, expected;

        // All thirty files are compared, not just Lead 03, because the mistake to catch is the
        // text landing in whichever preset has taken over row 2.
        for (int i = 1; i <= 30; ++i)
        {
            tags.add (tagsOnDisk ("Leads/Lead " + juce::String (i).paddedLeft ('0', 2) + ".vlp"));
            expected.add (i == 3 ? "typed here" : "tag " + juce::String (i));
        }

        EXPECT_EQ (tags, expected);

        // The file is restored behind the browser's back, so the library has to be scanned again
        // before the next case.
        corvel::PresetMetadata::write (folder.getRoot().getChildFile ("Leads/Lead 03.vlp"), { 0, "tag 3", "Al" });
        ASSERT_TRUE (presettest::rescanToEnd (browser));
    }
}

TEST_F (PresetBrowserMouse, AHalfTypedBankNameIsDroppedByListClicksEscapeAndClosing)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };

    const Case cases[] {
        { "a click on a bank", [this] { clickBank ("Pads"); } },
        { "a click on a category",
          [this] { mouse.click (browser.getCategoriesList(), rowCentre (browser.getCategoriesList(), 0)); } },
        { "a click on a preset", [this] { mouse.click (table(), cell (0, PresetTableColumns::tagsColumn)); } },
        { "Escape", [this] { browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "the close button", [this] { clickButton ("Close preset browser"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Pads has categories and presets, so row 0 exists in both lists for the cases that click
        // there.
        clickBank ("Pads");
        clickButton ("Add bank");
        ASSERT_EQ (browser.getNameEntryMode(), 1);
        browser.getNameEditor().insertTextAtCaret ("Second");

        c.act();
        EXPECT_EQ (browser.getNameEntryMode(), 0);
        EXPECT_FALSE (browser.getNameEditor().isVisible());

        // A later press on the panel, after reopening where the browser closed, makes nothing.
        if (! browser.isVisible())
            browser.open();

        // A press on the panel creates the bank if an entry is still open, so a name that was only
        // hidden and not dropped would turn into a folder here.
        pressPanel();
        uitest::pump();
        EXPECT_FALSE (folder.getRoot().getChildFile ("Second").exists());
        // Clears up after a failed check, so that one bad case does not make the later ones fail.
        folder.getRoot().getChildFile ("Second").deleteRecursively();
    }

    // A press on the panel still makes what was typed.
    clickButton ("Add bank");
    browser.getNameEditor().insertTextAtCaret ("Third");
    pressPanel();
    // Shows that the press does create banks, without which the missing folders above would prove
    // nothing.
    EXPECT_TRUE (folder.getRoot().getChildFile ("Third").isDirectory());
}

// If each click of a pair toggled on its own, a preset rated 2 would go to 4 and then back to 0.
// The second click has to set the rating instead: 2 gives 4 and stays there, while 4 gives 0 and
// then 4 again.
TEST_F (PresetBrowserMouse, TheSecondClickOfADoubleClickOnARatingSetsItAgain)
{
    struct Case
    {
        int before;
        bool doubleClick;
        int expected;
    };

    // Every click goes to the fourth dot; a single click on the rating a preset has clears it.
    const Case cases[] { { 2, true, 4 }, { 4, true, 4 }, { 4, false, 0 }, { 2, false, 4 } };
    const auto file = folder.getRoot().getChildFile ("Pads/Cold/Ice.vlp");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + (c.doubleClick ? " double" : " single"));
        // Each case writes its own starting rating and scans it in, so no case depends on the one
        // before.
        ASSERT_TRUE (corvel::PresetMetadata::write (file, { c.before, "cold", "Bo" }).wasOk());
        ASSERT_TRUE (presettest::rescanToEnd (browser));
        clickBank ("Pads");

        // The dots are 10 pixels apart, so the fourth begins at 30 and an offset of 32 is inside
        // it.
        const juce::Point<int> fourthDot (browser.getColumns().getRatingDotsX() + 32,
                                          table().getRowPosition (rowOf ("Ice"), true).getCentreY());

        if (c.doubleClick)
            mouse.doubleClick (table(), fourthDot);
        else
            mouse.click (table(), fourthDot);

        EXPECT_EQ (entryNamed ("Ice").rating, c.expected);
        EXPECT_EQ (corvel::PresetMetadata::read (file).rating, c.expected);
    }
}

TEST_F (PresetBrowserMouse, AHoveredToolbarButtonTakesAShadeOfTheDarkTheme)
{
    clickButton ("Toggle preset browser dark mode");
    ASSERT_TRUE (browser.isDarkMode());

    auto& button = child ("Add bank");
    const auto fillPoint = button.getPosition() + juce::Point<int> (3, button.getHeight() / 2); // beside the icon
    // Paints the browser afresh at each call, so it shows the button's state at that moment.
    const auto pixel = [&]
    { return browser.createComponentSnapshot (browser.getLocalBounds()).getPixelAt (fillPoint.x, fillPoint.y); };

    // The pointer is first moved to an empty part of the panel, so that the plain colour is read
    // with no hover on the button.
    mouse.moveTo (browser, browser.getPanel().getPosition() + juce::Point<int> (300, 38));
    const auto plain = pixel();
    mouse.moveTo (button, button.getLocalBounds().getCentre());
    const auto hovered = pixel();

    const auto& theme = browser.getTheme();
    // The selection colour is laid over the background first, since that result is what a selected
    // row shows and what the hover can be compared with.
    const auto selectedRow = theme.panelBackground.overlaidWith (theme.selection);
    EXPECT_NE (hovered, plain) << "the hover shows";
    EXPECT_LE (hovered.getBrightness(), selectedRow.getBrightness())
        << hovered.toDisplayString (true) << " is brighter than a selected row " << selectedRow.toDisplayString (true);
}

TEST_F (PresetBrowserMouse, RowsAndColumnsShareTheTableWidthWithAndWithoutAScrollBar)
{
    for (const auto* bank : { "Leads", "Pads" })
    {
        SCOPED_TRACE (bank);
        clickBank (bank);

        // Thirty leads are more than the table can show at once, two pads are not.
        const auto scrolls = juce::String (bank) == "Leads";
        EXPECT_EQ (table().getVerticalScrollBar().isVisible(), scrolls);

        const auto rowWidth = table().getVisibleRowWidth();
        EXPECT_EQ (rowWidth < table().getWidth(), scrolls);
        EXPECT_EQ (browser.getColumnX (PresetTableColumns::authorColumn)
                       + browser.getColumns().getWidth (PresetTableColumns::authorColumn),
                   rowWidth)
            << "the AUTHOR column ends where the rows end";

        // The header row is painted over the rows' width, not under the scroll bar.
        const auto image = browser.createComponentSnapshot (browser.getLocalBounds());
        // The snapshot covers the browser's local bounds, so its pixels use the browser's
        // coordinates; 12 pixels above the table is inside the header row.
        const auto y = table().getY() - 12;
        const auto& theme = browser.getTheme();
        EXPECT_EQ (image.getPixelAt (table().getX() + rowWidth - 3, y), theme.headerBackground);

        if (scrolls)
        {
            // Three pixels past the rows, above the scroll bar, the header's colour has to have
            // ended.
            EXPECT_EQ (image.getPixelAt (table().getX() + rowWidth + 3, y), theme.panelBackground);
        }
    }
}
