/*
 * Drives a settings panel from its owner's side. The fixture supplies the menu, the behaviour of
 * each row, and callbacks for choices and close requests, which it writes to a log in the order
 * they arrive. Tests set up the menu and behaviours, call create(), then click rows or press keys
 * and compare the log, path, focus and scroll position. Clicks and follow-up actions are delivered
 * by the message loop, so the helpers pump it after each input. Rows are rebuilt after an action
 * and must be looked up again.
 */
#include "uikit/SettingsSidePanel.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using corvel::SettingsSidePanel;

/** The owner's side: a small settings model, its menu tree and a log of callbacks. */
struct PanelFixture : public ::testing::Test
{
    void SetUp() override { window.setBounds (100, 100, 1100, 600); }

    // The panel's callbacks use the log, the behaviours and buildMenu, which are declared after it
    // and so are destroyed first. Resetting the panel here ends it while they still exist.
    void TearDown() override { panel.reset(); }

    /** sectionSizes {4} is one section of four rows; {2, 2} two sections of two. */
    static juce::PopupMenu makeSections (std::initializer_list<int> sectionSizes)
    {
        juce::PopupMenu menu;
        int id = 1;

        for (auto size : sectionSizes)
        {
            // Ids run on across sections, so an id above 1 means a row was already added: {2, 2}
            // gives 1, 2, separator, 3, 4. Numbering starts at 1 because JUCE uses 0 for a menu
            // closed without a choice.
            if (id > 1)
                menu.addSeparator();

            for (int i = 0; i < size; ++i, ++id)
                menu.addItem (id, "Row " + juce::String (id));
        }

        return menu;
    }

    void create()
    {
        panel = std::make_unique<SettingsSidePanel> (
            [this] { return buildMenu(); },
            [this] (const juce::StringArray& path, const juce::PopupMenu::Item& item)
            {
                ++behaviourQueries;
                lastPathSeen = path;
                const auto found = behaviours.find (item.itemID);
                // Ids without an entry get keepOpen, so a test lists only the rows that should act
                // differently.
                return found != behaviours.end() ? found->second : SettingsSidePanel::keepOpen;
            },
            [this] (int id) { log.add ("chosen " + juce::String (id)); },
            [this]
            {
                log.add ("close");

                // With this flag set, the panel is destroyed inside a callback it is itself
                // making, and must not touch its members once the callback returns.
                if (deletePanelOnClose)
                    panel.reset();
            });
        panel->attachTo (window);
    }

    // The button may be gone when this returns, because the action can rebuild the rows or delete
    // the panel. It is therefore not used after the pump.
    void click (juce::Button& button)
    {
        button.triggerClick();
        uitest::pump();
    }

    void clickRow (const juce::String& text)
    {
        auto* row = panel->findRow (text);
        ASSERT_NE (row, nullptr) << text;
        click (*row);
    }

    bool press (const juce::KeyPress& key)
    {
        // The result is taken before the pump, since a close request delivered there may delete
        // the panel.
        const auto used = panel->keyPressed (key);
        uitest::pump();
        return used;
    }

    juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    uitest::HeadlessWindow window;
    std::unique_ptr<SettingsSidePanel> panel;
    std::function<juce::PopupMenu()> buildMenu = [] { return makeSections ({ 4 }); };
    std::map<int, SettingsSidePanel::Behaviour> behaviours;
    juce::StringArray log, lastPathSeen;
    int behaviourQueries = 0;
    bool deletePanelOnClose = false;
};

//==============================================================================
struct GeometryCase
{
    std::vector<int> sections;
    int parentWidth, parentHeight;
    juce::Rectangle<int> expectedBox;
    int expectedContentHeight;
    bool expectScrollBar;
};

void PrintTo (const GeometryCase& c, std::ostream* os)
{
    *os << "sections";

    for (auto s : c.sections)
        *os << " " << s;

    *os << " in " << c.parentWidth << "x" << c.parentHeight;
}

class PanelGeometry : public PanelFixture, public ::testing::WithParamInterface<GeometryCase>
{
};

TEST_P (PanelGeometry, PlacesBoxViewportAndRows)
{
    const auto& c = GetParam();
    window.setSize (c.parentWidth, c.parentHeight);
    // The case is captured by value, so the builder does not depend on the reference above.
    // makeSections cannot be used because an initializer_list cannot be made from a vector at run
    // time.
    buildMenu = [c]
    {
        juce::PopupMenu menu;
        int id = 1;

        for (size_t s = 0; s < c.sections.size(); ++s)
        {
            if (s > 0)
                menu.addSeparator();

            for (int i = 0; i < c.sections[s]; ++i, ++id)
                menu.addItem (id, "Row " + juce::String (id));
        }

        return menu;
    };
    create();

    EXPECT_EQ (panel->getBounds(), window.getLocalBounds());
    EXPECT_EQ (panel->getBox(), c.expectedBox);
    EXPECT_EQ (panel->getContentHeight(), c.expectedContentHeight);

    const auto& box = c.expectedBox;
    auto& viewport = panel->getViewport();
    // The viewport leaves 12 pixels at each side, 56 at the top for the title and buttons, and 12
    // at the bottom, so box height and viewport height differ by 68.
    EXPECT_EQ (viewport.getBounds(),
               juce::Rectangle<int> (box.getX() + 12, box.getY() + 56, box.getWidth() - 24, box.getHeight() - 68));
    EXPECT_EQ (panel->getCloseButton().getBounds(),
               juce::Rectangle<int> (box.getRight() - 46, box.getY() + 12, 32, 32));
    // The first call only tells whether the viewport may show a vertical bar; the second tells
    // whether the bar is on screen now.
    EXPECT_EQ (viewport.isVerticalScrollBarShown() && viewport.getVerticalScrollBar().isVisible(), c.expectScrollBar);

    const auto rowWidth = viewport.getWidth() - (c.expectScrollBar ? 8 : 0);
    int y = 0, index = 0;

    for (size_t s = 0; s < c.sections.size(); ++s)
    {
        for (int i = 0; i < c.sections[s]; ++i, ++index)
        {
            auto* row = panel->getRow (index);
            ASSERT_NE (row, nullptr);
            // A separator makes no row of its own but an 8 pixel gap above the next section's
            // first row. With {2, 2} the third row starts at 76 + 8 = 84.
            const auto gap = s > 0 && i == 0 ? 8 : 0;
            y += gap;
            EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, y, rowWidth, 38)) << index;
            EXPECT_EQ (row->getGapAbove(), gap);
            EXPECT_EQ (row->isFirstInSection(), i == 0);
            EXPECT_EQ (row->isLastInSection(), i == c.sections[s] - 1);
            y += 38;
        }
    }

    EXPECT_EQ (panel->getNumRows(), index);
}

// The box is 325 wide and 10 from the right edge: 1100 - 10 - 325 = 765. Four rows of 38 make 152,
// plus 68 gives 220. In 300 x 200 the width shrinks to 280, and the wanted height of 114 + 68 =
// 182 is cut to 180, so even three rows need the scroll bar. An empty menu leaves just the 68.
INSTANTIATE_TEST_SUITE_P (Layouts,
                          PanelGeometry,
                          ::testing::Values (GeometryCase { { 4 }, 1100, 600, { 765, 10, 325, 220 }, 152, false },
                                             GeometryCase { { 2, 2 }, 1100, 600, { 765, 10, 325, 228 }, 160, false },
                                             GeometryCase { { 1, 3, 2 }, 1100, 600, { 765, 10, 325, 312 }, 244, false },
                                             GeometryCase { { 3 }, 300, 200, { 10, 10, 280, 180 }, 114, true },
                                             GeometryCase { { 20 }, 1100, 600, { 765, 10, 325, 580 }, 760, true },
                                             GeometryCase { { 0 }, 1100, 600, { 765, 10, 325, 68 }, 0, false }));

//==============================================================================
TEST_F (PanelFixture, FollowsItsParentsSizeAndKeepsFocus)
{
    create();
    EXPECT_EQ (panel->getName(), "settingsSidePanel");
    EXPECT_EQ (panel->getTitle(), "Settings");
    EXPECT_EQ (panel->getParentComponent(), &window);
    EXPECT_TRUE (panel->hasKeyboardFocus (true));

    // The panel follows the resize without another call: the box moves to 700 - 10 - 325 = 365,
    // and its height of 220 still fits.
    window.setSize (700, 400);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 700, 400));
    EXPECT_EQ (panel->getBox(), juce::Rectangle<int> (365, 10, 325, 220));
}

TEST_F (PanelFixture, RowsTakeBehaviourTickAndSubMenuValue)
{
    buildMenu = []
    {
        juce::PopupMenu theme;
        theme.addItem (21, "Dark", true, false);
        theme.addItem (22, "Light", true, true);

        // The ticked item of the sub-menu supplies the value shown on its row, so "Theme" is
        // expected to read "Light".
        juce::PopupMenu menu;
        menu.addItem (1, "Accelerate", true, true);
        menu.addItem (2, "Large Knobs", true, false);
        menu.addItem (3, "Disabled", false, false);
        menu.addSubMenu ("Theme", theme);
        menu.addSectionHeader ("Header");
        return menu;
    };
    behaviours = { { 1, SettingsSidePanel::toggleSwitch },
                   { 2, SettingsSidePanel::tickChoice },
                   { 3, (SettingsSidePanel::Behaviour) 9 } };
    create();

    ASSERT_EQ (panel->getNumRows(), 5);
    auto* toggle = panel->getRow (0);
    EXPECT_EQ (toggle->getBehaviour(), SettingsSidePanel::toggleSwitch);
    EXPECT_TRUE (toggle->isToggleable());
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_TRUE (panel->getRow (1)->isToggleable());
    EXPECT_FALSE (panel->getRow (1)->getToggleState());
    EXPECT_EQ (panel->getRow (2)->getBehaviour(), SettingsSidePanel::keepOpen) << "unknown values act as keepOpen";
    EXPECT_FALSE (panel->getRow (2)->isEnabled());
    EXPECT_TRUE (panel->getRow (3)->hasSubMenu());
    EXPECT_EQ (panel->getRow (3)->getValueText(), "Light");
    EXPECT_FALSE (panel->getRow (4)->isEnabled()) << "section headers are not clickable";
}

TEST_F (PanelFixture, ToggleRowStaysOpenAndShowsOwnersNewState)
{
    bool accelerate = false;
    buildMenu = [&]
    {
        juce::PopupMenu menu;
        menu.addItem (juce::PopupMenu::Item ("Accelerate")
                          .setID (1)
                          .setTicked (accelerate)
                          .setAction ([&] { accelerate = ! accelerate; }));
        return menu;
    };
    behaviours = { { 1, SettingsSidePanel::toggleSwitch } };
    create();
    EXPECT_FALSE (panel->findRow ("Accelerate")->getToggleState());

    // The click runs the item's action, which flips the owner's variable; the panel then builds
    // the menu again and takes the tick from there. The row found before the click is therefore
    // not reused.
    clickRow ("Accelerate");
    EXPECT_TRUE (accelerate);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->findRow ("Accelerate")->getToggleState());
    EXPECT_TRUE (log.isEmpty()) << "an item with its own action is not reported as chosen";
    EXPECT_TRUE (panel->findRow ("Accelerate")->hasKeyboardFocus (false)) << "the rebuilt row keeps the focus";
}

TEST_F (PanelFixture, ClosePanelItemAsksToCloseBeforeItsAction)
{
    buildMenu = [this]
    {
        juce::PopupMenu menu;
        menu.addItem (juce::PopupMenu::Item ("About").setID (7).setAction ([this] { log.add ("action"); }));
        menu.addItem (8, "Manual");
        return menu;
    };
    behaviours = { { 7, SettingsSidePanel::closePanel }, { 8, SettingsSidePanel::closePanel } };
    create();

    // The close request comes first, then the item's own action or, for an item without one, the
    // chosen callback. The fixture leaves the panel alive here, so the second row can still be
    // clicked.
    clickRow ("About");
    clickRow ("Manual");
    EXPECT_EQ (log, juce::StringArray ({ "close", "action", "close", "chosen 8" }));
}

TEST_F (PanelFixture, OwnerMayDeleteThePanelInsideItsCloseRequest)
{
    buildMenu = [] { return makeSections ({ 2 }); };
    behaviours = { { 2, SettingsSidePanel::closePanel } };
    deletePanelOnClose = true;
    create();

    clickRow ("Row 2");
    EXPECT_EQ (panel, nullptr);
    EXPECT_EQ (log, juce::StringArray ({ "close", "chosen 2" })) << "the choice still reaches the owner";

    create();
    click (panel->getCloseButton());
    EXPECT_EQ (panel, nullptr);

    create();
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (panel, nullptr);
    // Two entries come from the row, one from the close button and one from Escape.
    EXPECT_EQ (log.size(), 4);
}

TEST_F (PanelFixture, SecondClickBeforeTheActionRanIsIgnored)
{
    create();
    auto* row = panel->findRow ("Row 1");
    // Both clicks are queued before the loop runs, so the second arrives while the first one's
    // action is still pending.
    row->triggerClick();
    row->triggerClick();
    // The wait accepts either state, because the action may already have run, and the busy state
    // ended, by the time the condition is next checked.
    ASSERT_TRUE (uitest::pumpUntil ([this] { return panel->isBusy() || ! log.isEmpty(); }));
    uitest::pump();

    EXPECT_FALSE (panel->isBusy());
    EXPECT_EQ (log, juce::StringArray ({ "chosen 1" }));

    clickRow ("Row 2");
    EXPECT_EQ (log, juce::StringArray ({ "chosen 1", "chosen 2" })) << "the guard is released after the action";
}

TEST_F (PanelFixture, SubMenuOpensInTheBoxAndBackRestoresScrollAndFocus)
{
    buildMenu = []
    {
        juce::PopupMenu sub;
        sub.addItem (101, "Inner 1");
        sub.addItem (102, "Inner 2");

        juce::PopupMenu menu;

        for (int i = 1; i <= 18; ++i)
            menu.addItem (i, "Row " + juce::String (i));

        menu.addSubMenu ("Deep", sub);
        return menu;
    };
    window.setSize (1100, 400);
    create();

    auto& viewport = panel->getViewport();
    viewport.setViewPosition (0, 200);
    ASSERT_EQ (viewport.getViewPositionY(), 200);
    EXPECT_FALSE (panel->getBackButton().isVisible());

    panel->findRow ("Deep")->grabKeyboardFocus();
    // Focusing the row has moved the view, so the position is read again. The 19 rows are 722 high
    // and the viewport 400 - 20 - 68 = 312, so showing the last row scrolls from 200 to 410. Going
    // back has to restore that value.
    const auto scrolled = viewport.getViewPositionY();
    click (*panel->findRow ("Deep"));

    EXPECT_EQ (panel->getPath(), juce::StringArray ({ "Deep" }));
    EXPECT_EQ (lastPathSeen, juce::StringArray ({ "Deep" })) << "the owner sees where a row lives";
    EXPECT_TRUE (panel->getBackButton().isVisible());
    EXPECT_EQ (panel->getNumRows(), 2);
    EXPECT_EQ (viewport.getViewPositionY(), 0);
    EXPECT_TRUE (panel->getBackButton().hasKeyboardFocus (false));

    clickRow ("Inner 2");
    EXPECT_EQ (log, juce::StringArray ({ "chosen 102" }));
    EXPECT_EQ (panel->getPath(), juce::StringArray ({ "Deep" })) << "choosing keeps the level";

    click (panel->getBackButton());
    EXPECT_TRUE (panel->getPath().isEmpty());
    EXPECT_FALSE (panel->getBackButton().isVisible());
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);
    EXPECT_TRUE (panel->findRow ("Deep")->hasKeyboardFocus (false));
}

TEST_F (PanelFixture, VanishedSubMenuResetsToTheRoot)
{
    bool hasSub = true;
    buildMenu = [&]
    {
        juce::PopupMenu sub;
        sub.addItem (101, "Inner");

        juce::PopupMenu menu;
        menu.addItem (1, "Plain");

        if (hasSub)
            menu.addSubMenu ("Deep", sub);

        return menu;
    };
    create();

    clickRow ("Deep");
    ASSERT_EQ (panel->getPath().size(), 1);

    // The owner drops the sub-menu while the panel is inside it. The rebuild after the next action
    // no longer finds "Deep", so the path is cleared and the root rows are shown.
    hasSub = false;
    clickRow ("Inner");
    EXPECT_TRUE (panel->getPath().isEmpty());
    EXPECT_NE (panel->findRow ("Plain"), nullptr);
}

TEST_F (PanelFixture, FocusedRowsScrollIntoView)
{
    buildMenu = [] { return makeSections ({ 20 }); };
    create();
    auto& viewport = panel->getViewport();
    const auto visibleHeight = viewport.getViewHeight();

    panel->findRow ("Row 20")->grabKeyboardFocus();
    // The rows are 760 high and the viewport shows 512, so the view moves to 248. Row 19 covers
    // 684 to 722 and is already in sight. Row 3 starts at 76, above the view, so the view moves up
    // to it.
    EXPECT_EQ (viewport.getViewPositionY(), 20 * 38 - visibleHeight) << "just enough to show its bottom";

    panel->findRow ("Row 19")->grabKeyboardFocus();
    EXPECT_EQ (viewport.getViewPositionY(), 20 * 38 - visibleHeight) << "already visible: no move";

    panel->findRow ("Row 3")->grabKeyboardFocus();
    EXPECT_EQ (viewport.getViewPositionY(), 2 * 38) << "its top at the top";
}

TEST_F (PanelFixture, KeysWalkTheListAndWrap)
{
    buildMenu = []
    {
        juce::PopupMenu menu;
        menu.addItem (1, "One");
        menu.addItem (2, "Off", false);
        menu.addItem (3, "Three");
        return menu;
    };
    create();
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey), tab (juce::KeyPress::tabKey);
    const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

    // The walk covers the close button, "One" and "Three", in that order. The back button is
    // hidden at the root and the disabled row is left out. At this point the panel itself has the
    // focus, not one of its entries.
    EXPECT_TRUE (press (up));
    EXPECT_EQ (focused(), panel->findRow ("Three")) << "Up with nothing focused takes the last entry";
    EXPECT_TRUE (panel->findRow ("Three")->isShowingKeyboardFocus());

    EXPECT_TRUE (press (down));
    EXPECT_EQ (focused(), &panel->getCloseButton()) << "wraps; the disabled row is skipped";
    EXPECT_TRUE (press (tab));
    EXPECT_EQ (focused(), panel->findRow ("One"));
    EXPECT_TRUE (press (tab));
    EXPECT_EQ (focused(), panel->findRow ("Three"));
    EXPECT_TRUE (press (shiftTab));
    EXPECT_EQ (focused(), panel->findRow ("One"));

    // Moves the focus from the row to the panel, so that Down has no current entry to start from.
    panel->grabKeyboardFocus();
    EXPECT_TRUE (press (down));
    EXPECT_EQ (focused(), &panel->getCloseButton()) << "Down with nothing focused takes the first entry";
}

TEST_F (PanelFixture, DownStartsAtTheBackButtonInsideASubMenu)
{
    buildMenu = []
    {
        juce::PopupMenu sub;
        sub.addItem (101, "Inner");
        juce::PopupMenu menu;
        menu.addSubMenu ("Deep", sub);
        return menu;
    };
    create();
    clickRow ("Deep");

    // Opening the sub-menu has already focused the back button, so the focus is first taken away;
    // otherwise Down would move on from it.
    panel->grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (focused(), &panel->getBackButton());

    // Return on a focused entry clicks it: the back button leaves the sub-menu.
    focused()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // A JUCE button answers Return by posting a click, so the loop must run before the path
    // changes.
    uitest::pump();
    EXPECT_TRUE (panel->getPath().isEmpty());
}

TEST_F (PanelFixture, EscapeAndLeftKeys)
{
    buildMenu = []
    {
        juce::PopupMenu sub;
        sub.addItem (101, "Inner");
        juce::PopupMenu menu;
        menu.addSubMenu ("Deep", sub);
        return menu;
    };
    create();

    // The keys refused here return false and leave the log empty, so the panel does not swallow
    // input it has no use for: Left at the root, Escape with a modifier, and a letter.
    EXPECT_FALSE (press (juce::KeyPress (juce::KeyPress::leftKey))) << "nothing to go back to";
    EXPECT_FALSE (press (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (press (juce::KeyPress ('a')));
    EXPECT_TRUE (log.isEmpty());

    clickRow ("Deep");
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_TRUE (panel->getPath().isEmpty());
    EXPECT_TRUE (panel->findRow ("Deep")->hasKeyboardFocus (false));

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (log, juce::StringArray ({ "close" }));
}

TEST_F (PanelFixture, PressOutsideTheBoxCloses)
{
    create();
    // The centre is inside the box and must do nothing. The second press, at (100, 300), is
    // outside because the box starts at x = 765.
    panel->mouseDown (uitest::mouseEvent (*panel, panel->getBox().getCentre().toFloat()));
    uitest::pump();
    EXPECT_TRUE (log.isEmpty());

    panel->mouseDown (uitest::mouseEvent (*panel, { 100.0f, 300.0f }));
    uitest::pump();
    EXPECT_EQ (log, juce::StringArray ({ "close" }));
}

TEST_F (PanelFixture, WithoutCloseCallbackThePanelHidesItself)
{
    // Built without create() so that the behaviour, choice and close callbacks are all null. Rows
    // then act as keepOpen, a choice goes nowhere, and Escape hides the panel instead of asking
    // the owner.
    panel = std::make_unique<SettingsSidePanel> ([] { return makeSections ({ 2 }); }, nullptr, nullptr, nullptr);
    panel->attachTo (window);
    EXPECT_EQ (panel->getRow (0)->getBehaviour(), SettingsSidePanel::keepOpen);

    clickRow ("Row 1");
    EXPECT_TRUE (panel->isVisible());

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (PanelFixture, PaintsDimmedBackgroundBoxAndTitle)
{
    create();
    // The window is captured, not just the panel, so the dimming is seen blended over the window's
    // own background.
    const auto image = window.createComponentSnapshot (window.getLocalBounds());

    // Black at alpha 0xB8 lets 71 of 255 parts through, so a red of 0x30 = 48 drops to about 13.
    // The comparison allows one step for rounding.
    const auto dimmed = juce::Colour (0xFF303438).overlaidWith (juce::Colour (0xB8000000));
    const auto dim = image.getPixelAt (50, 300);
    EXPECT_NEAR (dim.getRed(), dimmed.getRed(), 1);
    EXPECT_NEAR (dim.getBlue(), dimmed.getBlue(), 1);

    // The box starts at x = 765 and its rows at 777, so x = 770 falls in the margin between them.
    // The first row covers y = 66 to 104, which puts (800, 90) inside it.
    EXPECT_EQ (image.getPixelAt (770, 150).getARGB(), 0xFF17191Eu) << "inside the box, below the rows";
    const auto rowPixel = image.getPixelAt (800, 90);
    EXPECT_EQ (rowPixel.getARGB(), 0xFF202329u) << "a row's fill";

    int titlePixels = 0;

    // The scanned area lies in the strip above the viewport, which starts at y = 66. The box fill
    // is far darker than 0.7, so only bright title pixels count.
    for (int x = 783; x < 860; ++x)
        for (int y = 25; y < 50; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.7f)
                ++titlePixels;

    EXPECT_GT (titlePixels, 30) << "the title \"Settings\"";
}
} // namespace
