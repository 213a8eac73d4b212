/*
 * Checks the browser's geometry, its behaviour in a window and the drawing of its icon buttons.
 * The layout tests need no component: they compare rectangles computed from plain sizes. The view
 * tests open the browser in the fixture's window, act on it by keys, presses and clicks, and then
 * read its state or painted pixels. Clicks, text changes and message boxes take effect through the
 * message loop, so a check that depends on them waits by pumping first. The icon test paints
 * buttons straight into cleared images.
 */
#include "BrowserViewFixture.h"

#include "presets/PresetBrowserLayout.h"

namespace
{
using PresetBrowserView = presettest::BrowserViewFixture;
using corvel::PresetBrowserLayout;

// Looks at direct children only and returns the first match, or null, so callers assert before
// using it.
corvel::PresetBrowserIconButton* findIconButton (corvel::PresetBrowser& browser, const juce::String& name)
{
    for (auto* child : browser.getChildren())
        if (auto* button = dynamic_cast<corvel::PresetBrowserIconButton*> (child))
            if (button->getName() == name)
                return button;

    return nullptr;
}

/** The colour a component paints at a point (its children included). */
juce::Colour pixelAt (juce::Component& component, juce::Point<int> point)
{
    // Paints the whole component again for each call, so the colour reflects its present state and
    // not an earlier frame.
    return Gallery::paintComponent (component).getPixelAt (point.x, point.y);
}
} // namespace

TEST (PresetBrowserLayout, PanelKeepsItsPreferredSizeInsideTheBrowser)
{
    struct Case
    {
        int width, height, preferredWidth, preferredHeight;
        juce::Rectangle<int> panel;
    };

    // The panel is centred with a margin of 8. In the third case 700 - 16 = 684 is less than the
    // preferred 760, and (600 - 330) / 2 gives y = 135. In the first, centring gives x = (300 -
    // 320) / 2 = -10, which is raised to 8, so the panel runs past the right and bottom edges.
    const Case cases[] = {
        { 300, 200, 760, 330, { 8, 8, 320, 220 } }, // at least 320 x 220, even larger than the browser
        { 1100, 600, 850, 500, { 125, 50, 850, 500 } },
        { 700, 600, 760, 330, { 8, 135, 684, 330 } },
        { 1100, 600, 200, 100, { 390, 190, 320, 220 } }, // a preference below the minimum
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetBrowserLayout::computePanel (c.width, c.height, c.preferredWidth, c.preferredHeight), c.panel)
            << c.width << " x " << c.height;
}

TEST (PresetBrowserLayout, ColumnsOfTheLargePanel)
{
    // This is the panel from the second case above, the one an 1100 x 600 browser gets.
    const auto l = PresetBrowserLayout::compute ({ 125, 50, 850, 500 });

    // Content starts 14 inside the panel: 125 + 14 = 139. Columns are 24 apart: the banks end at
    // 139 + 131 = 270 and the categories start at 294, which end at 442 and put the presets at
    // 466. Those end at 961, again 14 short of the panel's right edge at 975.
    EXPECT_EQ (l.banksList.getX(), 139);
    EXPECT_EQ (l.banksList.getWidth(), 131);
    EXPECT_EQ (l.categoriesList, juce::Rectangle<int> (294, 156, 148, 380));
    EXPECT_EQ (l.presetsList, juce::Rectangle<int> (466, 156, 495, 380));
    // The header sits directly on the list: 132 + 24 = 156.
    EXPECT_EQ (l.headerRow, juce::Rectangle<int> (466, 132, 495, 24));
    EXPECT_EQ (l.closeButton, juce::Rectangle<int> (943, 60, 22, 22));
    // Centred on the same line as the close button: 61 + 10 and 60 + 11 both give 71.
    EXPECT_EQ (l.searchBox, juce::Rectangle<int> (777, 61, 130, 20));

    // The toolbar buttons close their column's title row; import and export sit under the banks.
    EXPECT_EQ (l.removeBank.getRight(), l.banksList.getRight());
    EXPECT_EQ (l.addBank.getX(), l.removeBank.getX() - 22);
    EXPECT_EQ (l.revealPreset.getX(), l.presetsList.getRight() - 64);
    EXPECT_EQ (l.importPresets.getY(), l.banksList.getBottom() + 6);
    // The banks list is shorter than its neighbours to make room for these two buttons, which may
    // not reach below the other columns.
    EXPECT_LE (l.exportPresets.getBottom(), l.categoriesList.getBottom());

    // A panel too small for its content leaves empty, not negative, areas.
    const auto tiny = PresetBrowserLayout::compute ({ 0, 0, 20, 20 });
    EXPECT_GE (tiny.presetsList.getWidth(), 0);
    EXPECT_GE (tiny.presetsList.getHeight(), 0);
    EXPECT_GE (tiny.banksList.getHeight(), 0);
}

TEST_F (PresetBrowserView, OpensOverItsParentAndClosesByEscapeOrAPressOutside)
{
    EXPECT_FALSE (browser.isVisible());
    openAndScan();

    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getBounds(), window.getLocalBounds());
    // The same rectangle as in the layout test, which ties the shown panel to the computed one.
    EXPECT_EQ (browser.getPanel(), juce::Rectangle<int> (125, 50, 850, 500));
    EXPECT_EQ (browser.getLibrary().getEntries().size(), 6);
    EXPECT_EQ (browser.getStatusText(), "6 presets");
    EXPECT_EQ (browser.getStatusLine().getText(), "6 presets");

    // Escape with a modifier is not the browser's; plain Escape closes it.
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (
        browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (browser.isVisible());

    // Reopening fades in again; a press inside the panel keeps it, one outside closes it.
    browser.open();
    EXPECT_TRUE (browser.isVisible());
    // Lets the fade finish, so the presses below meet a fully opened browser.
    uitest::pumpUntil ([&] { return browser.getAlpha() == 1.0f; });
    // The panel spans x 125 to 975 and y 50 to 550, so this point is inside it, while x = 60 below
    // is left of it.
    pressBrowser ({ 500, 500 });
    EXPECT_TRUE (browser.isVisible());
    pressBrowser ({ 60, 300 });
    EXPECT_FALSE (browser.isVisible());

    // The close button closes too.
    browser.open();
    // The click is delivered later through the message loop, so closing does not disturb this walk
    // over the children.
    for (auto* child : browser.getChildren())
        if (auto* close = dynamic_cast<corvel::PresetBrowserCloseButton*> (child))
            close->triggerClick();

    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! browser.isVisible(); }));
}

TEST_F (PresetBrowserView, OpeningReplacesTheLoadCallbackAndRecomputesThePanel)
{
    int otherLoads = 0;
    // The new window size and preferred size are set before opening, since opening computes the
    // panel from them.
    window.setSize (700, 600);
    browser.setPreferredPanelSize (760, 330);
    browser.open ([&] { ++otherLoads; });
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser.getLibrary().isScanning(); }));
    EXPECT_EQ (browser.getPanel(), juce::Rectangle<int> (8, 135, 684, 330));

    EXPECT_EQ (browser.getColumns().getWidths(), corvel::PresetTableColumns::minimumWidths); // a narrow table

    browser.selectBank ("Bass");
    // Makes sure that row 0 is Deep before the click below relies on it.
    ASSERT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Deep" }));
    clickRow (browser.getPresetsList(), 0, 60);
    ASSERT_TRUE (presettest::pumpUntil ([&] { return otherLoads == 1; }));
    EXPECT_EQ (browser.getCurrentPresetName(), "Deep");
    // The callback given to open replaces the fixture's, so one load must not be reported to both.
    EXPECT_EQ (loads, 0);
}

TEST_F (PresetBrowserView, SearchFollowsEveryKeystrokeAndEscapeClearsIt)
{
    openAndScan();
    // Bass holds none of the expected matches, which shows that a search covers the whole library
    // and not just the selected bank.
    browser.selectBank ("Bass");
    auto& search = browser.getSearchBox();

    search.setText ("pad", true); // the names and the bank Pads match
    ASSERT_TRUE (uitest::pumpUntil ([&] { return browser.getLists().getSearchText() == "pad"; }));
    // Ice and Loose have no "pad" in their names and are found through their bank alone.
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Ice", "Loose", "Pad 2", "Pad 10" }));

    // Typed at the caret, which is behind "pad", so the text becomes "pad 1" and the filter has to
    // follow this edit too.
    search.insertTextAtCaret (" 1");
    ASSERT_TRUE (uitest::pumpUntil ([&] { return browser.getLists().getSearchText() == "pad 1"; }));
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Pad 10" }));

    // Escape in the box is the box's: the text and the filter go, the browser stays open.
    EXPECT_TRUE (search.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return search.isEmpty(); }));
    EXPECT_EQ (browser.getLists().getSearchText(), "");
    // With the filter gone the earlier bank selection applies again, so it must survive the
    // search.
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Deep" }));
    EXPECT_TRUE (browser.isVisible());
    search.undo(); // the clearing left no undo step
    EXPECT_TRUE (search.isEmpty());
}

TEST_F (PresetBrowserView, DarkModeRepaintsEveryPartAndIsStored)
{
    openAndScan();
    auto* toggle = findIconButton (browser, "Toggle preset browser dark mode");
    ASSERT_NE (toggle, nullptr);
    EXPECT_FALSE (browser.isDarkMode());

    // Outside the panel, which starts at (125, 50), so only the dimmed window shows here.
    const auto overlayPoint = juce::Point<int> (20, 20);
    // Moved 40 to the right of the centre but still inside the 130 wide box, to meet its plain
    // background; a letter at this point would change the colour.
    const auto fieldPoint = browser.getSearchBox().getBounds().getCentre().translated (40, 0);
    EXPECT_EQ (pixelAt (window, fieldPoint), juce::Colour (0xFFFFFFFF));

    int clicks = 0;
    // The capture copies the old handler before the assignment replaces it, so the button works as
    // before while its clicks are counted.
    toggle->onClick = [&, command = toggle->onClick]
    {
        ++clicks;
        command();
    };

    toggle->triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return browser.isDarkMode(); }));
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (toggle->getHoverColour(), corvel::PresetBrowserTheme::dark().selection);
    EXPECT_EQ (browser.getSearchBox().getFieldBackground(), juce::Colour (0xFF101216));
    EXPECT_EQ (browser.getInlineEditor().getFieldOutline(), juce::Colour (0x1CFFFFFF));
    EXPECT_EQ (browser.getSearchBox().getPlaceholderColour(), juce::Colour (0xBFFFFFFF));
    EXPECT_EQ (pixelAt (window, fieldPoint), juce::Colour (0xFF101216));
    EXPECT_EQ (pixelAt (window, overlayPoint),
               juce::Colour (0xFF303438).overlaidWith (juce::Colour (0xB8000000))); // the window behind, dimmed

    // Stored as the maker-wide setting; a new browser starts dark.
    GlobalSettings settings;
    const auto file = settings.getMakerSettingsFile();
    EXPECT_TRUE (file.loadFileAsString().contains ("VL-DarkMode=\"1\""));
    {
        // Created after the toggle, so it can know of dark mode only from the stored setting.
        corvel::PresetBrowser other;
        EXPECT_TRUE (other.isDarkMode());
        EXPECT_EQ (other.getTheme().panelBackground, juce::Colour (0xFF17191E));
    }

    // Switching back checks the other direction and also leaves the stored setting light for tests
    // that run later.
    toggle->triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! browser.isDarkMode(); }));
    EXPECT_EQ (clicks, 2); // applying the theme set the state without a second notification
    EXPECT_TRUE (file.loadFileAsString().contains ("VL-DarkMode=\"0\""));
    EXPECT_EQ (pixelAt (window, fieldPoint), juce::Colour (0xFFFFFFFF));
}

TEST_F (PresetBrowserView, PlaceholderHidesWhileTheSearchBoxHasFocus)
{
    openAndScan();
    auto& search = browser.getSearchBox();
    auto& name = browser.getNameEditor();

    EXPECT_EQ (search.getPlaceholder(), "Search");
    // The box draws its own placeholder, so the text editor's built-in one has to stay empty or
    // two texts would overlap.
    EXPECT_EQ (search.getTextToShowWhenEmpty(), "");
    EXPECT_TRUE (search.isShowingPlaceholder());

    search.grabKeyboardFocus();
    // Asserted first, because without real focus the check below would say nothing about the flag.
    ASSERT_TRUE (search.hasKeyboardFocus (true));
    EXPECT_FALSE (search.isShowingPlaceholder());

    // Without the flag the placeholder stays while focused; text always hides it.
    name.setPlaceholder ("New Bank", juce::Colours::grey);
    // A hidden component cannot take keyboard focus, so this has to come before the grab.
    name.setVisible (true);
    name.grabKeyboardFocus();
    EXPECT_TRUE (name.isShowingPlaceholder());
    // No change message is sent, so the placeholder has to depend on the text itself and not on a
    // notification.
    name.setText ("x", false);
    EXPECT_FALSE (name.isShowingPlaceholder());
}

TEST_F (PresetBrowserView, ErrorsGoToTheStatusLineAndAMessageBox)
{
    openAndScan();
    browser.showError ("Something failed");

    // The status line is set at once, while the message box has to be waited for.
    EXPECT_EQ (browser.getStatusLine().getText(), "Something failed");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Browser");
    EXPECT_EQ (alertMessage (*alert), "Something failed");
}

TEST (PresetBrowserIcons, ButtonsDrawTheirGlyphsAndHoverField)
{
    const juce::Colour hover (0xFF00FF00), icon (0xFF0000FF), down (0xFFFF0000);

    // Relies on the ids running from 0 without gaps and themeIcon being the highest; an id added
    // after it would not be tested.
    for (int id = 0; id <= corvel::PresetBrowserIconButton::themeIcon; ++id)
    {
        corvel::PresetBrowserIconButton button ("b", id);
        button.setBounds (0, 0, 20, 20);
        // Each colour fills one channel only, so a single pixel tells which of them was used.
        button.setColours (hover, icon, down);

        // The image starts fully transparent, so any alpha found later was drawn by the button.
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (image);
            button.paintButton (g, false, false);
        }

        // Counts clearly covered pixels; more than 8 of the 400 are enough to show that some glyph
        // was drawn.
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

        EXPECT_GT (inked, 8) << "icon " << id;
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "no hover field at rest, icon " << id;

        juce::Image pressed (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (pressed);
            // Painted as both hovered and pressed, the state in which the field has to appear.
            button.paintButton (g, true, true);
        }

        // Near the corner, where the field is expected without the glyph. Alpha 242 of 255 is
        // about 95 percent, and green above 240 means the hover colour, as icon and down colours
        // have no green.
        const auto field = pressed.getPixelAt (3, 2);
        EXPECT_NEAR (field.getAlpha(), 242, 2) << "icon " << id;
        EXPECT_GT (field.getGreen(), 240) << "icon " << id;
    }

    // The theme icon is a moon when off and a sun when on.
    corvel::PresetBrowserIconButton theme ("t", corvel::PresetBrowserIconButton::themeIcon);
    theme.setBounds (0, 0, 22, 22);
    juce::Image moon (juce::Image::ARGB, 22, 22, true), sun (juce::Image::ARGB, 22, 22, true);
    {
        juce::Graphics g (moon);
        theme.paintButton (g, false, false);
    }
    // Only the toggle state changes between the two pictures, so any difference in the glyph comes
    // from it.
    theme.setToggleState (true, juce::dontSendNotification);
    {
        juce::Graphics g (sun);
        theme.paintButton (g, false, false);
    }
    EXPECT_GT (sun.getPixelAt (11, 11).getAlpha(), 200); // the sun's disc
    EXPECT_LT (moon.getPixelAt (14, 8).getAlpha(), 60); // the moon's hollow side
}
