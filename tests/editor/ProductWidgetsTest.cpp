/*
 * Checks the editor's small widgets in three ways: through pure geometry and curve functions,
 * through state read back after synthetic presses, and through the pixels of a painted picture.
 * paintAlone renders one component, and two pictures taken around a single change show what that
 * change draws. The knob and fader fixtures bind a parameter first and set the final bounds
 * afterwards, while the waveform box and the buttons are painted without a window. Most pixel
 * checks use thresholds and minimum counts, which leaves room for smoothed edges.
 */
#include "editor/MenuValueBox.h"
#include "editor/ModulatedCorvelKnob.h"
#include "editor/SectionBypassButton.h"
#include "editor/TextToggleButton.h"
#include "editor/ToggleButton.h"
#include "editor/VerticalParameterSlider.h"
#include "editor/WaveformBox.h"
#include "editor/WidgetDrawing.h"
#include "uikit/CorvelInput.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessaui;
using Mods = juce::ModifierKeys;

namespace
{
const juce::Colour accentBlue (0xFF668C9B);
const juce::Colour accentGold (0xFFAC895D);
const juce::Colour accentGreen (0xFF6F907E);
} // namespace

//==============================================================================
TEST (WidgetColours, BrightenDarkenAndAlphaFractions)
{
    using namespace WidgetDrawing;

    // Brightening moves a channel towards 255 and drops the fraction: 16 + 239 * 0.5 = 135.5 gives
    // 0x87. Darkening scales towards 0 in the same way, 127.5 giving 0x7F. Alpha stays at 0x80 in
    // both.
    EXPECT_EQ (brighten (juce::Colour (0x80102030), 0.5f), juce::Colour (0x80878F97));
    EXPECT_EQ (darken (juce::Colour (0x80FF8010), 0.5f), juce::Colour (0x807F4008));
    EXPECT_EQ (alphaByte (-0.1f), 0);
    EXPECT_EQ (alphaByte (0.0f), 0);
    EXPECT_EQ (alphaByte (0.42f), 107);
    EXPECT_EQ (alphaByte (1.0f), 255);
    EXPECT_EQ (alphaByte (1.5f), 255);
    EXPECT_EQ (scaleAlpha (juce::Colour (0xF0FFFFFF), 1.18f).getAlpha(), 255);
    // Here the result is rounded, not cut: 87 * 0.42 = 36.54 gives 37. The line above overshoots,
    // 240 * 1.18 = 283, and is held at 255 instead of wrapping round.
    EXPECT_EQ (scaleAlpha (juce::Colour (0x57FFFFFF), 0.42f).getAlpha(), 37);
}

//==============================================================================
namespace
{
struct ModulatedKnobFixture : public ::testing::Test
{
    ModulatedKnobFixture()
    {
        host.window.addAndMakeVisible (knob);
        knob.setTextBoxMode (0, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (67, accentBlue, false);
        knob.attachParameterWithStyle (&parameter, style, 10, 10, 67, juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxMode (4, &host.window);
        // The picture tests compute positions from this 67 px square, so it is set after the
        // attachment and the text box mode.
        knob.setBounds (10, 10, 67, 67);
    }

    edtest::HouseWindow host { 200, 200 };
    FakeParameter parameter { "Drift Amount", 0.25f };
    // Declared last so that the knob is destroyed while its parameter and window still exist.
    ModulatedCorvelKnob knob;
};
} // namespace

TEST_F (ModulatedKnobFixture, SetModulationSkipsChangesTooSmallToSee)
{
    knob.setModulation (true, 0.5f, accentGreen);
    // A difference of 0.0004 is dropped and the stored value stays at 0.5, while the 0.001 further
    // down is taken.
    knob.setModulation (true, 0.5004f, accentGreen);
    EXPECT_FLOAT_EQ (knob.getModulationValue(), 0.5f);

    knob.setModulation (true, 0.501f, accentGreen);
    EXPECT_FLOAT_EQ (knob.getModulationValue(), 0.501f);

    // The value is unchanged here, so the small-change rule must not swallow a new colour.
    knob.setModulation (true, 0.501f, accentGold);
    EXPECT_EQ (knob.getModulationColour(), accentGold);

    // While inactive the value does not matter.
    knob.setModulation (false, 0.2f, accentGold);
    // Switching off stored 0.2. This second inactive call changes nothing that can be seen, so its
    // 0.9 is dropped.
    knob.setModulation (false, 0.9f, accentGold);
    EXPECT_FALSE (knob.isModulationActive());
    EXPECT_FLOAT_EQ (knob.getModulationValue(), 0.2f);

    knob.setModulation (true, 7.0f, accentGold);
    EXPECT_FLOAT_EQ (knob.getModulationValue(), 1.0f);
}

TEST_F (ModulatedKnobFixture, DrawsAnArcAndADotOnlyWhileActive)
{
    const auto plain = edtest::paintAlone (knob);

    knob.setModulation (true, 0.25f, accentGreen); // at the knob's own value: dot only
    const auto dotOnly = edtest::paintAlone (knob);
    // The arc spans from the knob's own 0.25 to 0.9. That is why this picture must differ from the
    // plain one by clearly more pixels than the dot alone.
    knob.setModulation (true, 0.9f, accentGreen);
    const auto modulated = edtest::paintAlone (knob);
    knob.setModulation (false, 0.9f, accentGreen);
    const auto off = edtest::paintAlone (knob);

    // Not one pixel may differ, so switching modulation off leaves no trace of the ring.
    EXPECT_EQ (edtest::countDifferentPixels (plain, off), 0);
    EXPECT_GT (edtest::countDifferentPixels (plain, dotOnly), 10);
    EXPECT_GT (edtest::countDifferentPixels (plain, modulated), edtest::countDifferentPixels (plain, dotOnly) + 30);

    // The dot sits on the circle of radius 0.315 s at the modulated angle.
    const auto s = 67.0f;
    const auto a = ModulatedCorvelKnob::sweepAngle (0.9f);
    // The angle is used with cosine for x and sine for y, so it counts from the right and runs
    // clockwise on screen. The radius is 0.315 * 67 = 21.1 px around the middle at 33.5.
    const auto dot = juce::Point<float> (std::cos (a), std::sin (a)) * (0.315f * s) + juce::Point<float> (33.5f, 33.5f);
    const auto c = modulated.getPixelAt ((int) dot.x, (int) dot.y);
    EXPECT_GT (c.getBrightness(), 0.5f);
}

TEST (ModulatedKnob, WithoutADrawingShowsNoRing)
{
    ModulatedCorvelKnob knob;
    // This knob has had no style attached, and without a text box there is nothing else to paint.
    // Active modulation alone must therefore leave the picture empty.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setBounds (0, 0, 64, 64);
    knob.setModulation (true, 0.8f, accentGreen);
    EXPECT_EQ (edtest::countPaintedPixels (edtest::paintAlone (knob), knob.getLocalBounds()), 0);
}

//==============================================================================
namespace
{
struct FaderFixture : public ::testing::Test
{
    FaderFixture()
    {
        host.window.addAndMakeVisible (fader);
        fader.setTextBoxMode (0, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (52, accentBlue, false);
        fader.attachParameterWithStyle (&parameter, style, 57, 203, 52, juce::Slider::LinearVertical);
        // These bounds replace the size of 52 given to the attachment. The geometry checks below
        // are worked out for 92 by 206 px.
        fader.setBounds (23, 195, 92, 206);
        fader.setTextBoxMode (2, &host.window);
        fader.setAccentColour (accentGold);
    }

    edtest::HouseWindow host { 400, 450 };
    FakeParameter parameter { "Formant 1 Gain", 0.675f };
    VerticalParameterSlider fader;
};
} // namespace

TEST_F (FaderFixture, ColumnsOfANinetyTwoPixelFader)
{
    // The columns add up to the width: a margin of 10, a track of 34, a rest column of 38 and a
    // margin of 10 make 92. The height loses 10 px at both ends, 206 - 20 = 186.
    const auto g = VerticalParameterSlider::getGeometry ({ 0.0f, 0.0f, 92.0f, 206.0f });
    EXPECT_FLOAT_EQ (g.left, 10.0f);
    EXPECT_FLOAT_EQ (g.trackRight - g.left, 34.0f);
    EXPECT_FLOAT_EQ (g.rest, 38.0f);
    EXPECT_FLOAT_EQ (g.grooveWidth, 12.16f);
    EXPECT_FLOAT_EQ (g.top, 10.0f);
    EXPECT_FLOAT_EQ (g.height, 186.0f);

    // Narrow faders lose the margin first, then the rest column.
    const auto narrow = VerticalParameterSlider::getGeometry ({ 0.0f, 0.0f, 40.0f, 10.0f });
    EXPECT_FLOAT_EQ (narrow.left, 0.0f);
    // 40 - 34 leaves 6 px for the rest column once the margins are gone. A height of 10 minus 20
    // would be negative and is held at 0.
    EXPECT_FLOAT_EQ (narrow.rest, 6.0f);
    EXPECT_FLOAT_EQ (narrow.height, 0.0f);
}

TEST_F (FaderFixture, GrooveCentreMovesOnlyTheLeftEdge)
{
    for (const auto centre : { 71, 173, 275 })
    {
        fader.setGrooveCentreX (centre);
        // The groove's centre lies 10 + 34 + 38 / 2 = 63 px from the left edge, so a centre of 71
        // puts the fader at x = 8. Top and size stay as they were.
        EXPECT_EQ (fader.getBounds(), juce::Rectangle<int> (centre - 63, 195, 92, 206));

        const auto g = VerticalParameterSlider::getGeometry (fader.getBounds().toFloat());
        EXPECT_FLOAT_EQ (g.grooveX + g.grooveWidth * 0.5f, (float) centre);
    }
}

TEST_F (FaderFixture, ZeroDecibelsLiesAtTheUnityPosition)
{
    EXPECT_FLOAT_EQ (VerticalParameterSlider::positionForDecibels (0.0f), 0.675f);
    // -6 dB is a gain of 0.50119, and its square root 0.70795 scales the 0.675 below unity, giving
    // about 0.478. Above unity the other 0.325 grows with the gain minus 1: +6 dB is 1.99526,
    // giving about 0.998. Both halves meet at 0 dB, and 40 dB is cut to 1.
    EXPECT_NEAR (VerticalParameterSlider::positionForDecibels (-6.0f), 0.675f * 0.70795f, 1.0e-4f);
    EXPECT_NEAR (VerticalParameterSlider::positionForDecibels (6.0f), 0.675f + 0.325f * 0.99526f, 1.0e-4f);
    EXPECT_FLOAT_EQ (VerticalParameterSlider::positionForDecibels (40.0f), 1.0f);

    // The thumb's grip line crosses the 0 dB tick at 0.675.
    const auto image = edtest::paintAlone (fader);
    const auto g = VerticalParameterSlider::getGeometry (fader.getLocalBounds().toFloat());
    // The parameter starts at 0.675, so the thumb already sits at 0 dB. With the bottom at 196 the
    // line is at 196 - 0.675 * 186 = 70.45, which is pixel row 70.
    const auto tickY = (int) std::floor (g.bottom - 0.675f * g.height);
    EXPECT_FLOAT_EQ (g.handleY (0.675f), g.bottom - 0.675f * g.height);

    const auto tick = image.getPixelAt ((int) g.trackRight - 4, tickY);
    // This x works out as 44 + 3 + 19 - 3 = 63, the middle of the groove, while the tick is
    // sampled at 40, inside the track column.
    const auto grip = image.getPixelAt ((int) (g.trackRight + 3.0f + g.rest * 0.5f - 3.0f), tickY);
    EXPECT_GT (tick.getAlpha(), 60);
    EXPECT_GT (grip.getRed(), grip.getBlue()); // gold grip line
}

TEST_F (FaderFixture, ADimmedFaderIsGreyer)
{
    const auto g = VerticalParameterSlider::getGeometry (fader.getLocalBounds().toFloat());
    // The point lies in the groove 20 px above its lower end, far below the thumb at about row 70,
    // so it shows the filled part and not the thumb.
    const auto fillPoint = juce::Point<int> ((int) (g.grooveX + g.grooveWidth * 0.5f), (int) g.bottom - 20);

    const auto lit = edtest::pixelAt (fader, fillPoint.x, fillPoint.y);
    fader.setDimmed (true);
    EXPECT_TRUE (fader.isDimmed());
    const auto dimmed = edtest::pixelAt (fader, fillPoint.x, fillPoint.y);

    EXPECT_LT (dimmed.getSaturation(), lit.getSaturation() * 0.5f);
    EXPECT_LT (dimmed.getBrightness(), lit.getBrightness());
}

//==============================================================================
namespace
{
struct MenuBoxFixture : public ::testing::Test
{
    MenuBoxFixture()
    {
        host.window.addAndMakeVisible (box);
        box.setBounds (415, 508, 72, 24);
        box.addChangeListener (&changes);

        for (const auto* name : { "A", "E", "I" })
            box.addItem (name, (float) box.getNumItems());
    }

    // changes is destroyed before box, so it has to be unregistered while both are alive.
    ~MenuBoxFixture() override { box.removeChangeListener (&changes); }

    // Sends a press without a release, since the box acts on the press. The event is placed at
    // half the height of 24 px, and the override holds for the length of the call.
    void press (float x, Mods mods = Mods::leftButtonModifier)
    {
        const corvel::CorvelInput::ScopedOverride input (mods,
                                                         host.window.localPointToGlobal (box.getBounds().getCentre()));
        box.mouseDown (uitest::mouseEvent (box, { x, 12.0f }, mods));
    }

    int broadcasts()
    {
        uitest::pump (10);
        return changes.changes;
    }

    edtest::HouseWindow host { 600, 600 };
    MenuValueBox box;
    edtest::ChangeCounter changes;
};
} // namespace

TEST_F (MenuBoxFixture, ArrowsStepAndWrapAroundAndReport)
{
    // No guard is active yet, so this unforced call takes effect, unlike the one after the steps.
    box.setSelectedIndex (0, false);

    press (5.0f);
    EXPECT_EQ (box.getSelectedIndex(), 2);
    // A step switches the guard on. It protects the new choice from a refresh that still carries
    // the old value.
    EXPECT_TRUE (box.isMenuGuardActive());
    EXPECT_EQ (box.getLabel().getText(), "I");

    press (70.0f);
    EXPECT_EQ (box.getSelectedIndex(), 0);
    press (70.0f);
    EXPECT_EQ (box.getSelectedIndex(), 1);

    // A refresh without force during the guard cannot undo the step.
    box.setSelectedIndex (2, false);
    EXPECT_EQ (box.getSelectedIndex(), 1);
    // The three steps 0 to 2, 2 to 0 and 0 to 1 ran without pumping in between, so one message
    // stands for them.
    EXPECT_EQ (broadcasts(), 1); // change messages coalesce

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (MenuBoxFixture, WithNothingSelectedTheLeftArrowChoosesTheLast)
{
    ASSERT_EQ (box.getSelectedIndex(), -1);
    press (5.0f);
    // With -1 selected there is no item to step back from, so the left arrow goes to the end of
    // the list, index 2.
    EXPECT_EQ (box.getSelectedIndex(), 2);

    box.clearItems();
    // Without items there is nothing to step to: the selection stays at -1 and the label shows its
    // placeholder.
    press (70.0f);
    EXPECT_EQ (box.getSelectedIndex(), -1);
    EXPECT_EQ (box.getLabel().getText(), "x");
}

TEST_F (MenuBoxFixture, TheMiddleOpensTheItemsAndARightPressTheLockMenu)
{
    box.setSelectedIndex (1, false);

    press (36.0f);
    ASSERT_NE (uitest::waitForModal(), nullptr);
    EXPECT_EQ (box.getItemMenu().getNumItems(), 3);
    // The open menu must go before the next press, or waitForModal would return this one and the
    // following check would prove nothing.
    uitest::dismissMenus();

    press (5.0f, Mods::rightButtonModifier);
    ASSERT_NE (uitest::waitForModal(), nullptr);
    uitest::dismissMenus();

    // A left press with ctrl counts as a right press, even over the right arrow, where a plain one
    // would step. The selection of 1 at the end shows that neither lock menu press moved it.
    press (70.0f, Mods::leftButtonModifier | Mods::ctrlModifier);
    ASSERT_NE (uitest::waitForModal(), nullptr);
    uitest::dismissMenus();

    EXPECT_EQ (box.getSelectedIndex(), 1);
}

TEST_F (MenuBoxFixture, TheLabelSitsBetweenTheArrows)
{
    EXPECT_EQ (box.getLabel().getBounds(), juce::Rectangle<int> (20, 1, 32, 22));
    // The label takes the width minus 20 px at each end, 72 - 40 = 32, and the height minus 2. At
    // a width of 30 the result would be -10 and is held at 0.
    box.setSize (30, 10);
    EXPECT_EQ (box.getLabel().getBounds(), juce::Rectangle<int> (20, 1, 0, 8));
}

//==============================================================================
TEST (WaveformBox, HidesItsLabelAndTakesClicks)
{
    WaveformBox box;
    EXPECT_FALSE (box.getLabel().isVisible());

    bool self = false, children = false;
    box.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
    // -1 marks a box that has not been given a phase yet, outside the range of 0 to 1 used
    // elsewhere.
    EXPECT_EQ (box.getPhase(), -1.0f);

    box.setShape (4);
    box.setPhase (0.25f);
    EXPECT_EQ (box.getShape(), 4);
    EXPECT_EQ (box.getPhase(), 0.25f);
}

TEST (WaveformBox, RandomStepsAreTheSameOnEveryPaintAndOnlyShiftWithPhase)
{
    // A set keeps equal floats once, so its size counts distinct levels. 3.5 cycles hold seven
    // half cycles of 100 samples, and the level must be exactly constant within each of them.
    std::set<float> levels;

    // A level for each half cycle, over three and a half cycles.
    for (int i = 0; i < 700; ++i)
        levels.insert (WaveformBox::waveValue (4, 3.5f * (float) i / 700.0f));

    EXPECT_EQ (levels.size(), 7u);

    for (const auto level : levels)
        EXPECT_TRUE (level >= -1.0f && level < 1.0f);

    WaveformBox box;
    box.setBounds (0, 0, 88, 48);
    box.setShape (4);
    box.setPhase (0.0f);
    const auto first = edtest::paintAlone (box);
    // Painting twice without a change must give the same picture, so the random levels cannot be
    // drawn anew for a paint.
    EXPECT_EQ (edtest::countDifferentPixels (first, edtest::paintAlone (box)), 0);

    // The whole phase range moves the picture by 255 / 1024 of the drawing width, a quarter cycle.
    box.setPhase (1.0f);
    const auto shifted = edtest::paintAlone (box);
    const auto iw = 88.0f - 1.5f - 16.0f;
    // Turns a share of the drawing width into a pixel column. The drawing is 70.5 px wide and
    // starts at 8.75, which centres it in 88 px.
    const auto xAt = [iw] (float f) { return juce::roundToInt (8.75f + f * iw); };

    // In both pictures these shares stay about 10 px or more away from the level jumps at 0, 0.5
    // and 1, so rounding a column cannot land on the wrong step.
    for (const auto f : { 0.1f, 0.4f, 0.6f })
    {
        // Finds the topmost bright row in a column, which is where the curve's line lies, or -1 if
        // the column has none.
        const auto y = [] (const juce::Image& image, int x)
        {
            for (int row = 0; row < image.getHeight(); ++row)
                if (image.getPixelAt (x, row).getGreen() > 0x60)
                    return row;

            return -1;
        };

        EXPECT_NEAR (y (shifted, xAt (f)), y (first, xAt (f + 255.0f / 1024.0f)), 1) << f;
    }
}

struct ShapeCase
{
    int shape;
    float t, value;
};

TEST (WaveformBox, CurvesOfEachShape)
{
    // t counts in cycles. Shape 2 rises from -1, so 0.75 gives 2 * 0.75 - 1 = 0.5, and shape 7
    // gives the negative of that. Shape 5 is flat, and so is an unknown shape such as 99.
    for (const auto& c : { ShapeCase { 0, 0.25f, 1.0f },
                           ShapeCase { 0, 0.75f, -1.0f },
                           ShapeCase { 1, 0.0f, 0.0f },
                           ShapeCase { 1, 0.25f, 1.0f },
                           ShapeCase { 1, 0.75f, -1.0f },
                           ShapeCase { 2, 0.0f, -1.0f },
                           ShapeCase { 2, 0.75f, 0.5f },
                           ShapeCase { 7, 0.75f, -0.5f },
                           ShapeCase { 5, 0.3f, 0.0f },
                           ShapeCase { 99, 0.6f, 0.0f } })
        EXPECT_NEAR (WaveformBox::waveValue (c.shape, c.t), c.value, 1.0e-5f) << c.shape << " at " << c.t;
}

TEST (WaveformBox, TheSquareWaveReachesTheRightEdgeAtAnyPhase)
{
    WaveformBox box;
    box.setBounds (0, 0, 88, 48);
    box.setAccentColour (accentGold);
    box.setShape (3);

    // The phase moves the wave sideways, so several are tried. The columns 75 to 77 lie just
    // before the drawing's right end at 79.25, where a curve that stops early would leave too few
    // accent pixels.
    for (const auto phase : { 0.0f, 0.2f, 0.6f, 0.9f })
    {
        box.setPhase (phase);
        const auto image = edtest::paintAlone (box);
        int accent = 0;

        for (int y = 0; y < 48; ++y)
            for (int x = 75; x < 78; ++x)
                if (image.getPixelAt (x, y).getRed() > 0x90)
                    ++accent;

        EXPECT_GE (accent, 3) << phase;
    }
}

TEST (WaveformBox, OrbitGlyphsHaveDotsOnlyInLoopModes)
{
    WaveformBox box;
    box.setBounds (0, 0, 88, 48);
    box.setPhase (0.0f);

    auto dotPixels = [&box] (int shape)
    {
        box.setShape (shape);
        const auto image = edtest::paintAlone (box);
        int n = 0;

        // The search covers a small area near the left edge at middle height, where shapes 12 and
        // 13 place a dot and shapes 10 and 11 stay dark.
        for (int y = 16; y < 32; ++y)
            for (int x = 10; x < 15; ++x)
                if (image.getPixelAt (x, y).getBlue() > 0x70)
                    ++n;

        return n;
    };

    EXPECT_EQ (dotPixels (10), 0);
    EXPECT_EQ (dotPixels (11), 0);
    EXPECT_GT (dotPixels (12), 2);
    EXPECT_GT (dotPixels (13), 2);

    // The two directions draw mirrored arrows: the pictures differ.
    box.setShape (10);
    const auto clockwise = edtest::paintAlone (box);
    box.setShape (11);
    // Both pictures share the phase and size, so the difference comes from the shape alone.
    EXPECT_GT (edtest::countDifferentPixels (clockwise, edtest::paintAlone (box)), 20);
}

//==============================================================================
TEST (ProductButtons, SectionBypassColours)
{
    SectionBypassButton button;
    button.setBounds (0, 0, 20, 20);
    button.setAccentColour (accentGold);

    EXPECT_EQ (button.getSymbolColour (false, false), juce::Colour (0x57FFFFFF));
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getSymbolColour (false, false), accentGold);
    // The first flag brightens the accent and the second darkens it, by the same fraction. The
    // colour is asked for directly, so no mouse has to hover or press.
    EXPECT_EQ (button.getSymbolColour (true, false), WidgetDrawing::brighten (accentGold, 0.8474576f));
    EXPECT_EQ (button.getSymbolColour (false, true), WidgetDrawing::darken (accentGold, 0.8474576f));

    button.setEnabled (false);
    // The accent is opaque, and disabling scales its alpha: 255 * 0.42 = 107.1, stored as 107.
    EXPECT_EQ (button.getSymbolColour (false, false).getAlpha(), 107);

    // The power symbol is drawn in the middle with its gap at the top.
    button.setEnabled (true);
    const auto image = edtest::paintAlone (button);
    EXPECT_GT (image.getPixelAt (10, 16).getAlpha(), 100); // bottom of the ring
    EXPECT_GT (image.getPixelAt (10, 7).getAlpha(), 100); // the bar through the gap
    EXPECT_LT (image.getPixelAt (8, 4).getAlpha(), 40); // beside the bar: the gap
}

TEST (ProductButtons, TextToggleColoursAndGear)
{
    TextToggleButton button;
    button.setBounds (0, 0, 82, 24);
    button.setButtonText ("EDIT");
    button.setAccentColour (juce::Colour (0xFF8A7394));

    EXPECT_EQ (button.getFillColour (false, false), juce::Colour (0xD1111216));
    EXPECT_EQ (button.getOutlineColour (false), juce::Colour (0x3DFFFFFF));
    button.setToggleState (true, juce::dontSendNotification);
    // When on, the fill is opaque: the dark base mixed with 18 percent of the accent. The off
    // state uses the same base with an alpha of 0xD1.
    EXPECT_EQ (button.getFillColour (false, false),
               juce::Colour (0xFF111216).interpolatedWith (juce::Colour (0xFF8A7394), 0.18f));
    EXPECT_EQ (button.getOutlineColour (false), juce::Colour (0x948A7394));

    button.setToggleState (false, juce::dontSendNotification);
    // The button is switched off before both pictures, so the gear is the one change between them.
    const auto withoutGear = edtest::paintAlone (button);
    button.setShowGearGlyph();
    EXPECT_TRUE (button.isShowingGearGlyph());
    const auto withGear = edtest::paintAlone (button);
    EXPECT_GT (edtest::countDifferentPixels (withoutGear, withGear), 40);
}

TEST (ProductButtons, SyncToggleDrawsItsGlyphInASquare)
{
    ToggleButton button;
    button.setBounds (0, 0, 16, 16);
    button.setGlyph (ToggleButton::noteGlyph, juce::Colour (0xFF8A7394));
    EXPECT_EQ (button.getGlyphSquare(), juce::Rectangle<float> (1.0f, 1.0f, 14.0f, 14.0f));

    button.setBounds (0, 0, 40, 30);
    // The square has a side of 18 here and is centred: (40 - 18) / 2 = 11 and (30 - 18) / 2 = 6.
    // In the 16 px button it leaves a border of 1 px.
    EXPECT_EQ (button.getGlyphSquare(), juce::Rectangle<float> (11.0f, 6.0f, 18.0f, 18.0f));

    // Off: light glyph on a dark box; on: dark glyph on the accent.
    button.setBounds (0, 0, 16, 16);
    const auto off = edtest::paintAlone (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = edtest::paintAlone (button);
    // (2, 8) lies near the left edge, beside the glyph, so it shows the box colour. It must be
    // dark when off and take on the accent when on.
    EXPECT_LT (off.getPixelAt (2, 8).getBrightness(), 0.2f);
    EXPECT_GT (on.getPixelAt (2, 8).getBrightness(), 0.4f);
    EXPECT_GT (edtest::countDifferentPixels (off, on), 100);
}
