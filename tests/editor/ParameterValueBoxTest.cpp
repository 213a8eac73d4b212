/*
 * Drives a value box of 82 by 24 px with synthetic mouse events and checks what reaches its
 * parameter: the value, and the begin and end of each host gesture. With value texts the box steps
 * through them or offers them in a menu; without texts the arrows move by the drag step and the
 * space between them starts a drag. Events are handed straight to the box while a scoped override
 * supplies the matching button state. Values set from outside go to the parameter first, and the
 * box is then refreshed from it.
 */
#include "editor/ParameterValueBox.h"
#include "uikit/CorvelInput.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using corvel::CorvelInput;
using tessaui::ParameterValueBox;
using Mods = juce::ModifierKeys;

namespace
{
/** A value box bound to a parameter the way the main window sets one up. */
struct ValueBoxFixture : public ::testing::Test
{
    ValueBoxFixture()
    {
        host.window.addAndMakeVisible (box);
        box.setTextBoxMode (0, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (82, juce::Colour (0xFF668C9B), false);
        box.attachParameterWithStyle (&parameter, style, 20, 20, 82, juce::Slider::RotaryHorizontalVerticalDrag);
        // The attachment was given a size of 82, and these later bounds make the box flat. The
        // tests rely on the resulting x positions: 5 hits the left arrow, 70 and 75 the right one,
        // 40 and 41 the space between.
        box.setBounds (20, 20, 82, 24);
        box.setTextBoxMode (4, &host.window);
        box.addListeners (&writer, nullptr);
    }

    // The interval ties texts to values: text i belongs to i * interval, so three texts need 0.5.
    // Range and texts are set before the value so that the refresh finds them in place.
    void useTexts (const juce::StringArray& texts, double interval, float value)
    {
        box.setValueRange (0.0, 1.0, interval);
        box.setValueTexts (texts);
        setValue (value);
    }

    void setValue (float value)
    {
        parameter.setValueNotifyingHost (value);
        box.refreshFromParameter();
    }

    void press (float x, float y = 12.0f, Mods mods = Mods::leftButtonModifier)
    {
        // The override lasts until the function returns. It reports the centre of the box whatever
        // x and y are, while the event carries the tested position.
        const CorvelInput::ScopedOverride input (mods, host.window.localPointToGlobal (box.getBounds().getCentre()));
        box.mouseDown (uitest::mouseEvent (box, { x, y }, mods));
    }

    void release (float x, float y = 12.0f)
    {
        // No button is held after a release, yet a JUCE mouse-up event still names the button that
        // was let go.
        const CorvelInput::ScopedOverride input ({});
        box.mouseUp (uitest::mouseEvent (box, { x, y }, Mods::leftButtonModifier));
    }

    void click (float x) { press (x), release (x); }

    void drag (float y)
    {
        const CorvelInput::ScopedOverride input (Mods::leftButtonModifier);
        box.mouseDrag (uitest::mouseEvent (box, { 40.0f, y }));
    }

    // box is declared last and so destroyed first, while the window, parameter and writer it was
    // given still exist.
    edtest::HouseWindow host { 300, 200 };
    FakeParameter parameter { "Drift Polarity", 1.0f };
    edtest::PlainWriter writer { parameter };
    ParameterValueBox box;
};
} // namespace

TEST_F (ValueBoxFixture, ArrowsStepThroughTheTextsAndWrap)
{
    // The third text is not ASCII and needs fromUTF8, because juce::String's plain char
    // constructor expects ASCII.
    useTexts ({ "+", "-", juce::String::fromUTF8 ("\xc2\xb1") }, 0.5, 0.5f);
    EXPECT_EQ (box.getTextIndex(), 1);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    click (75.0f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f);
    EXPECT_EQ (box.getTextIndex(), 2);

    click (75.0f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.0f);

    click (5.0f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f);

    // One gesture per step.
    EXPECT_EQ (parameter.gestureBegins, 3);
    EXPECT_EQ (parameter.gestureEnds, 3);
}

TEST_F (ValueBoxFixture, OneTextDoesNotStep)
{
    useTexts ({ "Only" }, 0.5, 0.5f);
    click (5.0f);
    click (75.0f);
    // Index 3 does not exist among one text, so the request is dropped without opening a gesture.
    box.selectText (3);

    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f);
    EXPECT_EQ (parameter.gestureBegins, 0);
}

TEST_F (ValueBoxFixture, APressBetweenTheArrowsOffersTheTexts)
{
    // 0.68 / 0.34 = 2, so the third text is ticked. Menu IDs are the index plus 1, because JUCE
    // reports 0 for a menu closed without a choice.
    useTexts ({ "Male", "Female", "Child", "Custom" }, 0.34, 0.68f);
    press (41.0f);
    release (41.0f);

    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);

    juce::StringArray entries;

    for (juce::PopupMenu::MenuItemIterator it (box.getPopupMenu()); it.next();)
        entries.add (juce::String (it.getItem().itemID) + " " + it.getItem().text + (it.getItem().isTicked ? "*" : ""));

    EXPECT_EQ (entries, juce::StringArray ({ "1 Male", "2 Female", "3 Child*", "4 Custom" }));

    uitest::chooseFirstMenuItem (*menu);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.0f);
    EXPECT_EQ (parameter.gestureBegins, 1);
    EXPECT_EQ (parameter.gestureEnds, 1);
}

TEST_F (ValueBoxFixture, ArrowsWithoutTextsStepByTheDragStep)
{
    box.setValueRange (0.0, 1.0, 0.005);
    box.setDragStep (0.01);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    // 0.005 - 0.01 falls below the range, so the step ends at 0.
    setValue (0.005f);
    click (5.0f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.0f);

    setValue (0.2f);
    click (70.0f);
    EXPECT_NEAR (parameter.getValue(), 0.21f, 1.0e-6f);
    EXPECT_EQ (parameter.gestureBegins, 2);
    EXPECT_EQ (parameter.gestureEnds, 2);

    box.setDragStep (-1.0);
    EXPECT_EQ (box.getDragStep(), 0.0);
}

TEST_F (ValueBoxFixture, PressingElsewhereDragsTheValueInOneGesture)
{
    box.setValueRange (0.0, 1.0, 0.005);
    box.setDragStep (0.01);
    setValue (0.2f);

    press (40.0f, 12.0f);
    EXPECT_TRUE (box.isDraggingValue());
    EXPECT_EQ (parameter.gestureBegins, 1);

    // The full range takes 150 px: 75 px up adds 0.5 to the 0.2 held at the press, 300 px up is
    // cut to 1, and 30 px below the press takes the 0.2 away.
    drag (12.0f - 75.0f);
    EXPECT_NEAR (parameter.getValue(), 0.7f, 1.0e-6f);
    drag (12.0f - 300.0f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f);
    drag (12.0f + 30.0f);
    EXPECT_NEAR (parameter.getValue(), 0.0f, 1.0e-6f);
    EXPECT_EQ (parameter.gestureEnds, 0);

    release (40.0f);
    EXPECT_FALSE (box.isDraggingValue());
    EXPECT_EQ (parameter.gestureBegins, 1);
    EXPECT_EQ (parameter.gestureEnds, 1);
}

TEST_F (ValueBoxFixture, OtherButtonsDoNothing)
{
    useTexts ({ "+", "-", "0" }, 0.5, 0.5f);
    press (75.0f, 12.0f, Mods::rightButtonModifier);
    press (40.0f, 12.0f, Mods::rightButtonModifier);
    release (40.0f);
    // A menu opens through the message loop, so it gets time to appear before its absence is
    // checked.
    uitest::pump (50);

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f);
    EXPECT_EQ (parameter.gestureBegins, 0);
}

TEST_F (ValueBoxFixture, ADoubleClickOnAnArrowKeepsBothSteps)
{
    useTexts ({ "2", "3", "4", "5", "6" }, 0.25, 0.0f);
    click (75.0f);
    click (75.0f);
    // JUCE delivers a double-click after the second release, when both steps are done, 0 to 0.25
    // to 0.5. A reset at this point would undo them.
    box.mouseDoubleClick (uitest::mouseEvent (box, { 75.0f, 12.0f }, Mods::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f);

    // Between the arrows of a drag box the knob's reset stays.
    box.setValueTexts ({});
    box.setDragStep (0.01);
    box.mouseDoubleClick (uitest::mouseEvent (box, { 40.0f, 12.0f }, Mods::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (parameter.getValue(), parameter.getDefaultValue());
}

TEST_F (ValueBoxFixture, DrawsTheParameterTextBetweenTwoArrows)
{
    parameter.textForValue = [] (float v) { return v > 0.75f ? juce::String ("WIDE") : juce::String ("-"); };
    useTexts ({ "-", "WIDE" }, 1.0, 1.0f);

    const auto image = edtest::paintAlone (box);
    const auto background = image.getPixelAt (9, 4);
    // Counts pixels clearly brighter than the fill sampled above the arrows. The columns searched,
    // 4 to 13 and 68 to 77, mirror each other across the 82 px width.
    auto arrowPixels = [&] (int x0)
    {
        int n = 0;

        for (int y = 6; y < 18; ++y)
            for (int x = x0 + 4; x < x0 + 14; ++x)
                if (image.getPixelAt (x, y).getBrightness() > background.getBrightness() + 0.1f)
                    ++n;

        return n;
    };

    EXPECT_GT (arrowPixels (0), 10);
    EXPECT_GT (arrowPixels (64), 10);

    // White text in the middle.
    int bright = 0;

    for (int y = 4; y < 20; ++y)
        for (int x = 20; x < 62; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.7f)
                ++bright;

    EXPECT_GT (bright, 20);
}
