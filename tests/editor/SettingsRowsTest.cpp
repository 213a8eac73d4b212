// The settings panel's rows: the menu the window builds, how each row behaves in the
// panel, what each row's action changes, and how the options button opens and closes
// the panel.

#include "editor/MakerLinks.h"
#include "engine/ParameterIndex.h"
#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"
#include "uikit/GraphicsAdjustmentCache.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace P = ParameterIndex;
using Panel = corvel::SettingsSidePanel;
using L = TessaraPluginWindow::SettingsLabels;

namespace
{
/** The item reached through the sub-menus named by path (the item's own text last). */
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::StringArray& path)
{
    // Points at the menu being searched and moves one sub-menu down for each entry of the path. {
    // "Graphics Controls", "Brightness" } searches the top menu first, then the menu below
    // Graphics Controls.
    const auto* level = &menu;

    for (int i = 0; i < path.size(); ++i)
    {
        const juce::PopupMenu::Item* found = nullptr;

        // Looks at this level alone, without going into sub-menus. The loop does not stop at a
        // match, so the last of several items with the same text wins.
        for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
            if (! it.getItem().isSeparator && it.getItem().text == path[i])
                found = &it.getItem();

        // Ends the search either with the last path entry or with null when a name is not on this
        // level. The pointer leads into the menu that was passed in, so it is good only as long as
        // that menu is left unchanged.
        if (found == nullptr || i == path.size() - 1)
            return found;

        // The path goes on, but this item has nothing below it.
        if (found->subMenu == nullptr)
            return nullptr;

        level = found->subMenu.get();
    }

    // Reached only for an empty path, since the last pass through the loop returns.
    return nullptr;
}

/** The texts of one level of a menu, separators as "-". */
juce::StringArray textsOf (const juce::PopupMenu& menu)
{
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);

    return texts;
}

/** The ticked items of a sub-menu. */
juce::StringArray tickedIn (const juce::PopupMenu& menu, const juce::StringArray& path)
{
    juce::StringArray ticked;
    // A group that is missing or has no sub-menu gives an empty list, the same result as a group
    // with nothing ticked.
    const auto* group = findItem (menu, path);

    if (group != nullptr && group->subMenu != nullptr)
        for (juce::PopupMenu::MenuItemIterator it (*group->subMenu); it.next();)
            if (it.getItem().isTicked)
                ticked.add (it.getItem().text);

    return ticked;
}

// Base for the row tests. Rows are read and run through menu(), which rebuilds them first, so a
// tick seen here reflects the state at that moment. Stored values are read back through separate
// GlobalSettings objects.
class SettingsRows : public ::testing::Test
{
protected:
    SettingsRows()
    {
        // Addresses are collected instead of being opened, so running a link row starts no
        // browser.
        window.setLinkOpener ([this] (const juce::String& address) { openedLinks.add (address); });
    }

    /** Rebuilds the menu, as the panel does before it shows the rows. */
    const juce::PopupMenu& menu()
    {
        // The rows are built anew on each call, so an item pointer from an earlier call must not
        // be used after this one.
        window.buildSettingsRows();
        return window.getSettingsMenu();
    }

    /** Runs a row's action as the panel does; the item must exist and carry one. */
    void choose (const juce::StringArray& path)
    {
        const auto* item = findItem (menu(), path);
        // A failed ASSERT leaves choose() but not the test that called it, so the path is printed
        // to show which row was meant.
        ASSERT_NE (item, nullptr) << path.joinIntoString (" > ");
        ASSERT_TRUE (item->action != nullptr) << path.joinIntoString (" > ");
        // Copied before it runs: the action may rebuild the menu that owns the item, and the copy
        // stays alive through that.
        const auto action = item->action;
        action();
    }

    bool isTicked (const juce::StringArray& path)
    {
        const auto* item = findItem (menu(), path);
        // A missing row counts as not ticked.
        return item != nullptr && item->isTicked;
    }

    static juce::String productAttribute (const char* key)
    {
        GlobalSettings s;
        return s.loadProductSettings().getStringAttribute (key, "<none>");
    }

    static juce::String makerAttribute (const char* key)
    {
        GlobalSettings s;
        return s.loadMakerSettings().getStringAttribute (key, "<none>");
    }

    // Must stay above window and processor, which are references bound from it in declaration
    // order.
    wintest::EditorFixture fixture;
    TessaraPluginWindow& window = fixture.window();
    TessaraAudioProcessor& processor = fixture.processor;
    juce::StringArray openedLinks;
};
} // namespace

//==============================================================================
TEST (SettingsRowClassifier, GivesEachRowItsBehaviourByPlaceAndText)
{
    struct Case
    {
        // The groups above the row, outermost first and without the row's own text. It is empty
        // for a row on the top level.
        juce::StringArray path;
        const char* text;
        Panel::Behaviour expected;
    };

    // Place and text count together, and the case of the letters matters. "Show dot tail" is a
    // switch just under Global Settings. "Reset" keeps the panel open directly under Graphics
    // Controls, but is a plain choice under Window Size or Brightness. A row that fits no rule
    // closes the panel.
    const Case cases[] {
        { {}, "Extend Rate Time (Hz)", Panel::toggleSwitch },
        { {}, "Extend Smooth Range", Panel::toggleSwitch },
        { {}, "Notifications", Panel::toggleSwitch },
        { {}, "Swap Mouse Buttons", Panel::toggleSwitch },
        { {}, "GUI Acceleration", Panel::toggleSwitch },
        { {}, "Zoom and Scroll", Panel::toggleSwitch },
        { {}, "notifications", Panel::closePanel },
        { {}, "Show dot tail", Panel::closePanel },
        { {}, "Reset", Panel::closePanel },
        { {}, "About Tessara", Panel::closePanel },
        { { "Global Settings" }, "Show dot tail", Panel::toggleSwitch },
        { { "Global Settings" }, "Notifications", Panel::closePanel },
        { { "Graphics Controls" }, "Show dot tail", Panel::closePanel },
        { { "Graphics Controls", "Brightness" }, "+10%", Panel::tickChoice },
        { { "Graphics Controls", "Contrast" }, "anything", Panel::tickChoice },
        { { "Window Size" }, "Large", Panel::tickChoice },
        { { "Graphics Controls" }, "Reset", Panel::keepOpen },
        { { "Window Size" }, "Reset", Panel::tickChoice },
        { { "Graphics Controls" }, "reset", Panel::closePanel },
        { { "Graphics Controls", "Brightness" }, "Reset", Panel::tickChoice },
        { { "Copy and Paste" }, "Reset", Panel::closePanel },
        { { "Copy and Paste" }, "Copy State", Panel::closePanel },
    };

    // The items are made from a text alone, with no action, tick or sub-menu, so the classifier
    // must manage with path and text.
    for (const auto& c : cases)
        EXPECT_EQ (TessaraPluginWindow::classifySettingsRow (c.path, juce::PopupMenu::Item (c.text)), c.expected)
            << c.path.joinIntoString (" > ") << " > " << c.text;
}

TEST_F (SettingsRows, MenuHoldsTheRowsInOrderAndEachRowMeetsItsBehaviour)
{
    // The reference is used for the whole test, so menu() must not be called again before the end.
    const auto& m = menu();
    // Compares the whole top level at once, separators included, so a row that is added, lost or
    // moved shows up here.
    EXPECT_EQ (textsOf (m),
               juce::StringArray ({ L::globalSettings,
                                    "-",
                                    L::extendRate,
                                    L::extendSmooth,
                                    "-",
                                    L::state,
                                    "-",
                                    L::notifications,
                                    L::swapMouseButtons,
                                    "-",
                                    L::guiAcceleration,
                                    L::graphics,
                                    L::windowSize,
                                    "-",
                                    L::webPage,
                                    L::about }));

    EXPECT_NE (findItem (m, { L::globalSettings })->image, nullptr) << "the gear icon";
    EXPECT_EQ (textsOf (*findItem (m, { L::globalSettings })->subMenu), juce::StringArray (L::showDotTail));
    EXPECT_EQ (textsOf (*findItem (m, { L::state })->subMenu), juce::StringArray ({ L::copyState, L::pasteState }));
    EXPECT_EQ (textsOf (*findItem (m, { L::graphics })->subMenu),
               juce::StringArray ({ L::brightness, L::contrast, "-", L::reset }));
    EXPECT_EQ (textsOf (*findItem (m, { L::windowSize })->subMenu),
               juce::StringArray ({ L::small, L::normal, L::large }));
    // From -30% to +30% in steps of 5 there are 60 / 5 + 1 = 13 rows. Zero has no sign, while the
    // values above it carry a plus.
    EXPECT_EQ (
        textsOf (*findItem (m, { L::graphics, L::brightness })->subMenu),
        juce::StringArray (
            { "-30%", "-25%", "-20%", "-15%", "-10%", "-5%", "0%", "+5%", "+10%", "+15%", "+20%", "+25%", "+30%" }));

    // The labels meet the classifier: every switch is a switch, every choice a choice.
    const std::pair<juce::StringArray, Panel::Behaviour> rows[] {
        { { L::globalSettings, L::showDotTail }, Panel::toggleSwitch },
        { { L::extendRate }, Panel::toggleSwitch },
        { { L::extendSmooth }, Panel::toggleSwitch },
        { { L::notifications }, Panel::toggleSwitch },
        { { L::swapMouseButtons }, Panel::toggleSwitch },
        { { L::guiAcceleration }, Panel::toggleSwitch },
        { { L::state, L::copyState }, Panel::closePanel },
        { { L::state, L::pasteState }, Panel::closePanel },
        { { L::graphics, L::brightness, "+5%" }, Panel::tickChoice },
        { { L::graphics, L::contrast, "-30%" }, Panel::tickChoice },
        { { L::graphics, L::reset }, Panel::keepOpen },
        { { L::windowSize, L::small }, Panel::tickChoice },
        { { L::webPage }, Panel::closePanel },
        { { L::about }, Panel::closePanel },
    };

    // Each path is used twice: in full to find the item, then without its last entry to classify
    // it.
    for (const auto& [path, behaviour] : rows)
    {
        const auto* item = findItem (m, path);
        ASSERT_NE (item, nullptr) << path.joinIntoString (" > ");
        // The classifier wants the groups only. { Graphics Controls, Brightness, "+5%" } becomes {
        // Graphics Controls, Brightness }, and the "+5%" comes from the item.
        auto groups = path;
        groups.remove (groups.size() - 1);
        EXPECT_EQ (TessaraPluginWindow::classifySettingsRow (groups, *item), behaviour) << path.joinIntoString (" > ");
        // Rows of all four behaviours need an action; the behaviour decides just what the panel
        // does around it.
        EXPECT_TRUE (item->action != nullptr) << path.joinIntoString (" > ");
    }
}

TEST_F (SettingsRows, WindowSizeTicksFollowTheDesignScale)
{
    EXPECT_EQ (tickedIn (menu(), { L::windowSize }), juce::StringArray (L::normal));

    // 990 / 1100 and 540 / 600 both give a scale of 0.9. No size row stands for exactly that, yet
    // Small is ticked, so the ticks go by ranges of the scale.
    fixture.editor->setSize (990, 540);
    ASSERT_DOUBLE_EQ (processor.getDesignScale(), 0.9);
    EXPECT_EQ (tickedIn (menu(), { L::windowSize }), juce::StringArray (L::small));

    // 1650 / 1100 = 1.5, well above the 1.25 that the Large row sets, and still ticked as Large.
    fixture.editor->setSize (1650, 900);
    EXPECT_EQ (tickedIn (menu(), { L::windowSize }), juce::StringArray (L::large));

    fixture.editor->setSize (1111, 606);
    EXPECT_EQ (tickedIn (menu(), { L::windowSize }), juce::StringArray (L::normal)) << "1.01 is still normal";
}

TEST_F (SettingsRows, ChoosingAWindowSizeResizesTheEditorAndWritesTheSetting)
{
    // Width and height are the scale times 1100 x 600, so 0.75 gives 825 x 450. Normal comes last,
    // because the editor starts at that size and choosing it first would change nothing.
    const std::tuple<const char*, double, int, int> sizes[] {
        { L::small, 0.75, 825, 450 },
        { L::large, 1.25, 1375, 750 },
        { L::normal, 1.0, 1100, 600 },
    };

    // A position away from the origin shows that resizing keeps the top left corner in place.
    fixture.editor->setTopLeftPosition (30, 40);

    for (const auto& [label, scale, w, h] : sizes)
    {
        choose ({ L::windowSize, label });
        EXPECT_EQ (fixture.editor->getBounds(), juce::Rectangle<int> (30, 40, w, h)) << label;
        EXPECT_DOUBLE_EQ (processor.getDesignScale(), scale);
        // The setting holds the scale as a number, not the label of the row.
        EXPECT_DOUBLE_EQ (productAttribute (ProductInfo::Keys::windowSize).getDoubleValue(), scale);
        EXPECT_EQ (tickedIn (menu(), { L::windowSize }), juce::StringArray (label));
    }
}

TEST_F (SettingsRows, BrightnessAndContrastStepsTickTheExactValueAndApplyAtOnce)
{
    // The two values test both sides of the rule: 0.1 is exactly the +10% step, while 0.07 lies
    // between +5% and +10% and must not be rounded to either.
    processor.setBrightness (0.1f);
    processor.setContrast (0.07f);
    EXPECT_EQ (tickedIn (menu(), { L::graphics, L::brightness }), juce::StringArray ("+10%"));
    EXPECT_TRUE (tickedIn (menu(), { L::graphics, L::contrast }).isEmpty()) << "0.07 is no step";

    choose ({ L::graphics, L::contrast, "-25%" });
    EXPECT_FLOAT_EQ (processor.getContrast(), -0.25f);
    // Choosing a contrast must leave the brightness as it was.
    EXPECT_FLOAT_EQ (processor.getBrightness(), 0.1f);
    EXPECT_EQ (tickedIn (menu(), { L::graphics, L::contrast }), juce::StringArray ("-25%"));
    // The value goes through text on its way to the file and back, hence the small tolerance.
    EXPECT_NEAR (productAttribute (ProductInfo::Keys::contrast).getDoubleValue(), -0.25, 1.0e-6);
    EXPECT_NE (dynamic_cast<GraphicsAdjustmentCache*> (window.getCachedComponentImage()), nullptr)
        << "the window is drawn adjusted";

    // One reset sets both values to zero, ticks 0% in both groups and takes the adjusting image
    // cache off the window.
    choose ({ L::graphics, L::reset });
    EXPECT_EQ (processor.getBrightness(), 0.0f);
    EXPECT_EQ (processor.getContrast(), 0.0f);
    EXPECT_EQ (tickedIn (menu(), { L::graphics, L::brightness }), juce::StringArray ("0%"));
    EXPECT_EQ (tickedIn (menu(), { L::graphics, L::contrast }), juce::StringArray ("0%"));
    EXPECT_EQ (productAttribute (ProductInfo::Keys::brightness).getDoubleValue(), 0.0);
    EXPECT_EQ (productAttribute (ProductInfo::Keys::contrast).getDoubleValue(), 0.0);
    EXPECT_EQ (window.getCachedComponentImage(), nullptr) << "unadjusted again";
}

TEST_F (SettingsRows, DotTailSwitchesThePadButIsWrittenOnlyWithTheNextSettingsWrite)
{
    const auto path = juce::StringArray ({ L::globalSettings, L::showDotTail });
    // The stored value is noted first, whatever it is, since the switch itself must leave it
    // alone.
    const auto before = productAttribute (ProductInfo::Keys::showDotTail);
    ASSERT_TRUE (processor.getShowDotTail());
    EXPECT_TRUE (isTicked (path));

    auto& pad = window.getPad();
    // Two different positions give the pad a trail, so that there is something to clear when the
    // tail is switched off.
    pad.followEngine (6, 2, 50.0f, 0.5f);
    pad.followEngine (6, 3, 80.0f, 0.2f);
    ASSERT_GE (pad.getNumTrailPoints(), 2);

    choose (path);
    EXPECT_FALSE (processor.getShowDotTail());
    EXPECT_FALSE (pad.isShowingDotTail());
    EXPECT_EQ (pad.getNumTrailPoints(), 0);
    // The processor and the pad have changed by now, but the stored flag is still the old one.
    EXPECT_EQ (productAttribute (ProductInfo::Keys::showDotTail), before);
    EXPECT_FALSE (isTicked (path));

    // The tail is switched on, filled and switched off a second time, so clearing is shown to work
    // after a restart too.
    choose (path);
    EXPECT_TRUE (pad.isShowingDotTail());
    pad.followEngine (6, 1, 60.0f, 0.4f);
    pad.followEngine (6, 4, 30.0f, 0.9f);
    ASSERT_GE (pad.getNumTrailPoints(), 2);
    choose (path);
    EXPECT_EQ (pad.getNumTrailPoints(), 0) << "switching off clears the tail again";

    // A later graphics change writes the flag as it is then.
    choose ({ L::graphics, L::brightness, "+5%" });
    // The brightness row writes the product settings as a whole, which carries the flag along. The
    // tail is off at this point, so "0" is stored.
    EXPECT_EQ (productAttribute (ProductInfo::Keys::showDotTail), "0");
}

TEST_F (SettingsRows, ExtendedRangesSwitchAndApplyToTheRateAndSmoothParametersAtOnce)
{
    // The recorders must exist before the first choice, or they would miss the events it causes.
    wintest::ParameterRecorder vowelRate (fixture.parameter (P::vowelLfoRate));
    wintest::ParameterRecorder driftRate (fixture.parameter (P::driftLfoRate));
    wintest::ParameterRecorder emphasisRate (fixture.parameter (P::emphasisLfoRate));
    wintest::ParameterRecorder smooth (fixture.parameter (P::smooth));
    // The text for the normalised value 1.0 shows the top of the rate range. If it differs after
    // the switch, the range has changed; 50 is the longest text allowed.
    const auto rateText = fixture.parameter (P::driftLfoRate).getText (1.0f, 50);

    choose ({ L::extendRate });
    EXPECT_TRUE (processor.isExtendRate());
    EXPECT_TRUE (isTicked ({ L::extendRate }));
    EXPECT_NE (fixture.parameter (P::driftLfoRate).getText (1.0f, 50), rateText) << "a wider range";

    // Exactly one value event for each of the three rates. The beginning or end of a gesture would
    // add further entries and fail the comparison.
    for (auto* recorder : { &vowelRate, &driftRate, &emphasisRate })
        EXPECT_EQ (recorder->events, juce::StringArray ("v")) << "set again and sent, without a gesture";

    // The two switches are separate: extending the rate must not touch the smooth parameter.
    EXPECT_TRUE (smooth.events.isEmpty());

    choose ({ L::extendSmooth });
    EXPECT_TRUE (processor.isExtendSmooth());
    EXPECT_EQ (smooth.events, juce::StringArray ("v"));

    // The same rows switch the ranges back, as each choice turns the current state round.
    choose ({ L::extendRate });
    choose ({ L::extendSmooth });
    EXPECT_FALSE (processor.isExtendRate());
    EXPECT_FALSE (processor.isExtendSmooth());
    EXPECT_FALSE (isTicked ({ L::extendRate }));
}

TEST_F (SettingsRows, CopyAndPasteMoveTheStateThroughTheClipboard)
{
    // Takes the place of the system clipboard. The functions below hold a reference to this local
    // string, so no copy or paste may run on the processor once the test body has ended.
    juce::String clipboard;
    // Starts from the system functions and replaces two of them; the others stay as they are.
    auto io = TessaraAudioProcessor::StateIo::system();
    io.copyText = [&] (const juce::String& text) { clipboard = text; };
    io.pasteText = [&] { return clipboard; };
    processor.setStateIo (io);

    fixture.setFromHost (P::gain, 0.3f);
    choose ({ L::state, L::copyState });
    EXPECT_TRUE (clipboard.startsWith ("<?xml")) << clipboard.substring (0, 40);
    // The copied XML uses CR LF line ends.
    EXPECT_TRUE (clipboard.contains ("\r\n"));
    EXPECT_TRUE (clipboard.contains ("<Tessara_SETTINGS"));

    // Moves the gain away from the copied 0.3, so the paste has to bring it back.
    fixture.setFromHost (P::gain, 0.8f);
    choose ({ L::state, L::pasteState });
    EXPECT_NEAR (fixture.parameter (P::gain).getValue(), 0.3f, 1.0e-6f);

    // Text that is no state changes nothing.
    clipboard = "hello";
    choose ({ L::state, L::pasteState });
    // The gain is still at the value pasted before, so the text that could not be used left the
    // parameter alone.
    EXPECT_NEAR (fixture.parameter (P::gain).getValue(), 0.3f, 1.0e-6f);
}

TEST_F (SettingsRows, MakerWideSwitchesAreReadFromAndWrittenToTheMakerFile)
{
    namespace Keys = ProductInfo::Keys;

    // A missing file: notifications on, GUI acceleration and swapped buttons off.
    EXPECT_TRUE (isTicked ({ L::notifications }));
    EXPECT_FALSE (isTicked ({ L::guiAcceleration }));
    EXPECT_FALSE (isTicked ({ L::swapMouseButtons }));

    // Two choices in a row go from on to off and back, and each one is written at once as "0" or
    // "1".
    choose ({ L::notifications });
    EXPECT_EQ (makerAttribute (Keys::notificationsOn), "0");
    EXPECT_FALSE (isTicked ({ L::notifications }));
    choose ({ L::notifications });
    EXPECT_EQ (makerAttribute (Keys::notificationsOn), "1");

    // Another instance switches notifications off: the next build shows the file's state.
    {
        // A separate object changes and saves the file without the editor being told, as another
        // instance would.
        GlobalSettings other;
        other.setMakerBool (Keys::notificationsOn, false);
        other.saveMakerSettings();
    }
    EXPECT_FALSE (isTicked ({ L::notifications }));

    choose ({ L::swapMouseButtons });
    EXPECT_TRUE (processor.getSwapMouseButtons());
    EXPECT_EQ (makerAttribute (Keys::swapMouseButtons), "1");
    // The save must start from what is in the file now. Writing back values read earlier would
    // turn notifications on again.
    EXPECT_EQ (makerAttribute (Keys::notificationsOn), "0") << "the other instance's change is kept";

    // The switch reaches the knobs and buttons that already exist, not just the setting.
    for (auto* knob : window.getKnobList())
        EXPECT_TRUE (knob->getSwapMouseButtons()) << knob->getTitle();

    for (auto* button : window.getButtonList())
        EXPECT_TRUE (button->getSwapMouseButtons()) << button->getTitle();

    choose ({ L::guiAcceleration });
    EXPECT_TRUE (processor.getAccelerateGui());
    EXPECT_EQ (makerAttribute (Keys::accelerateGui), "1");
    // The OpenGL context is attached to the top-level component and not to the plug-in window
    // itself. Switching off must detach it, which leaves no target.
    EXPECT_EQ (window.getOpenGLContext().getTargetComponent(), window.getTopLevelComponent());
    EXPECT_TRUE (isTicked ({ L::guiAcceleration }));

    choose ({ L::guiAcceleration });
    EXPECT_FALSE (processor.getAccelerateGui());
    EXPECT_EQ (makerAttribute (Keys::accelerateGui), "0");
    EXPECT_EQ (window.getOpenGLContext().getTargetComponent(), nullptr);

    // The tick reads the file and the processor's flag follows it.
    {
        GlobalSettings other;
        other.setMakerBool (Keys::accelerateGui, true);
        other.saveMakerSettings();
    }
    EXPECT_TRUE (isTicked ({ L::guiAcceleration }));
    // This check relies on the isTicked call before it: rebuilding the menu reads the file and
    // passes its value on to the processor.
    EXPECT_TRUE (processor.getAccelerateGui());
}

TEST_F (SettingsRows, WebPageOpensTheMakersSite)
{
    choose ({ L::webPage });
    // Comparing the whole list also shows that exactly one address was opened.
    EXPECT_EQ (openedLinks, juce::StringArray (MakerLinks::website));
}

//==============================================================================
class SettingsPanelFlow : public SettingsRows
{
protected:
    // The editor is placed inside a host window for the focus and click tests. The host does not
    // own it; the fixture does.
    SettingsPanelFlow() { host.addAndMakeVisible (*fixture.editor); }
    // Runs before the members are destroyed, so the editor leaves the host while both still exist.
    ~SettingsPanelFlow() override { host.removeChildComponent (fixture.editor.get()); }

    // Asked for anew at each use, because the panel comes and goes during a test. Null means that
    // it is closed.
    Panel* panel() const { return window.getSettingsPanel(); }

    void clickRow (const juce::String& text)
    {
        ASSERT_NE (panel(), nullptr);
        // Finds rows on the level the panel is showing, so a row inside a group needs a click on
        // the group first.
        auto* row = panel()->findRow (text);
        ASSERT_NE (row, nullptr) << text;
        // triggerClick posts a message and returns at once, so the row's action runs in the pump
        // that follows.
        row->triggerClick();
        uitest::pump();
    }

    uitest::HeadlessWindow host;
};

TEST_F (SettingsPanelFlow, OptionsButtonOpensAndClosesThePanelAndTakesTheFocusBack)
{
    window.getNotificationsButton().triggerClick();
    uitest::pump();

    window.getOptionsButton().triggerClick();
    uitest::pump();
    ASSERT_NE (panel(), nullptr);
    // The panel is a child of the plug-in window and covers all of it; it is not a window of its
    // own.
    EXPECT_EQ (panel()->getParentComponent(), &window);
    EXPECT_EQ (panel()->getBounds(), window.getLocalBounds());
    EXPECT_NE (panel()->findRow (L::graphics), nullptr);
    // With true, focus on a child of the panel counts as well. The check on the options button
    // below passes false, so there the button itself must have it.
    EXPECT_TRUE (panel()->hasKeyboardFocus (true));

    window.getOptionsButton().triggerClick();
    uitest::pump();
    EXPECT_EQ (panel(), nullptr);
    EXPECT_TRUE (window.getOptionsButton().hasKeyboardFocus (false));

    // The panel's own close button goes through the same path.
    window.toggleSettingsPanel();
    panel()->getCloseButton().triggerClick();
    // Waits for the result instead of pumping once, since the panel may take more than one message
    // to go away.
    ASSERT_TRUE (uitest::pumpUntil ([this] { return panel() == nullptr; }));
    EXPECT_TRUE (window.getOptionsButton().hasKeyboardFocus (false));
}

TEST_F (SettingsPanelFlow, AboutRowClosesThePanelThenShowsTheAboutWindow)
{
    window.toggleSettingsPanel();
    clickRow (L::about);
    // Both must hold after the one click: the panel is gone, and the About window it made way for
    // is visible.
    EXPECT_EQ (panel(), nullptr);
    EXPECT_TRUE (window.getAboutWindow().isVisible());
}

TEST_F (SettingsPanelFlow, ResetKeepsThePanelOpenAndShowsBothGroupsAtZero)
{
    processor.setBrightness (0.1f);
    // Brightness and contrast get different values with different signs, so a mix-up between the
    // two rows would be noticed.
    processor.setContrast (-0.2f);
    window.toggleSettingsPanel();
    clickRow (L::graphics);
    ASSERT_EQ (panel()->getPath(), juce::StringArray (L::graphics));
    // A group row shows the ticked step of its sub-menu as its value, so 0.1 appears as "+10%".
    EXPECT_EQ (panel()->findRow (L::brightness)->getValueText(), "+10%");
    EXPECT_EQ (panel()->findRow (L::contrast)->getValueText(), "-20%");

    clickRow (L::reset);
    ASSERT_NE (panel(), nullptr);
    // The panel is not just open but still in the same group, and its rows show the new values
    // without being opened again.
    EXPECT_EQ (panel()->getPath(), juce::StringArray (L::graphics));
    EXPECT_EQ (panel()->findRow (L::brightness)->getValueText(), "0%");
    EXPECT_EQ (panel()->findRow (L::contrast)->getValueText(), "0%");

    // A switch row stays open too and shows its new state.
    panel()->getBackButton().triggerClick();
    // The way back to the top level is posted too, so it must be handled before a top-level row
    // can be found.
    uitest::pump();
    clickRow (L::extendRate);
    ASSERT_NE (panel(), nullptr);
    EXPECT_TRUE (panel()->findRow (L::extendRate)->isTicked());
}
