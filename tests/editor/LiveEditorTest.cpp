// The editor under real pointer, wheel and key input, with its refresh running: what a
// user does with a control is what the parameter gets and what the control shows.

#include "editor/VerticalParameterSlider.h"
#include "engine/ParameterIndex.h"
#include "engine/WavetableLfo.h"
#include "uikit/CorvelKnobBubbles.h"

#include "EditorTestSupport.h"
#include "LiveEditorSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace P = ParameterIndex;

namespace
{
// The live editor is a member, so it is on the display before SetUp runs and goes when the test
// object does; each test gets a fresh one. The window reference is bound from it and has to be
// declared after it.
class LiveEditorFixture : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test drives an input that
    // is not there.
    void SetUp() override { ASSERT_TRUE (live.input.isAvailable()) << "the X server's test extension is missing"; }

    wintest::LiveEditor live;
    TessaraPluginWindow& window = live.window();
    FloatParameter& parameter (int index) { return live.parameter (index); }
};

//==============================================================================
class LiveTypedValues : public LiveEditorFixture
{
protected:
    /** Whether the control's value field is open and holds the keyboard focus. */
    static bool isFieldOpen (corvel::CorvelKnob& control)
    {
        // A control edits its value in its own label or in a bubble. Focus is asked for as well as
        // an open field, because keys typed before the field holds it would go elsewhere.
        if (control.getValueLabel().isBeingEdited())
            return control.getValueLabel().getCurrentTextEditor()->hasKeyboardFocus (false);

        auto* bubble = control.getEditBubble();
        return bubble != nullptr && bubble->isVisible() && bubble->getEditor().hasKeyboardFocus (false);
    }

    /** Opens Edit Value and waits until the field holds the focus. */
    bool openField (corvel::CorvelKnob& control)
    {
        return live.openEditValue (control) && uitest::pumpUntil ([&] { return isFieldOpen (control); }, 3000);
    }

    /** Types a text into the open field and ends with a key ("Return" or "Escape"). */
    void enter (const char* text, const char* endKey = "Return")
    {
        if (*text == 0)
            live.input.tapKey ("BackSpace"); // the field opens with its text selected
        else
            live.input.type (text);

        live.input.tapKey (endKey);
        uitest::pump (60);
    }
};

TEST_F (LiveTypedValues, FieldStaysOpenUnderTheRefreshAndTakesTheTypedValue)
{
    // Text is typed in the control's shown units and expected as the normalised value: 30 gives
    // 0.30, 90 for a phase gives a quarter of its range, and 0 for a formant gain gives 0.675,
    // since that scale reaches below zero.
    struct Case
    {
        int index;
        const char* typed;
        float expected;
    };

    const Case cases[] { { P::mix, "30", 0.30f },
                         { P::smooth, "45", 0.45f },
                         { P::driftAmount, "25", 0.25f },
                         { P::emphasisLfoPhase, "90", 0.25f },
                         { P::formant1Gain, "0", 0.675f } };

    for (const auto& c : cases)
    {
        auto* control = window.findKnob (c.index);
        ASSERT_NE (control, nullptr);
        SCOPED_TRACE (parameter (c.index).getName (100));

        // None of the expected values is 0.8, so the wait further down cannot be met by the
        // starting value.
        live.setFromHost (c.index, 0.8f);
        ASSERT_TRUE (openField (*control));
        // Ten ticks, 170 ms in all, give the refresh its chance to disturb the open field.
        live.waitForRefreshes (10);
        ASSERT_TRUE (isFieldOpen (*control)) << "the refresh closed the field";

        live.input.type (c.typed);
        live.input.tapKey ("Return");
        ASSERT_TRUE (
            uitest::pumpUntil ([&] { return std::abs (parameter (c.index).getValue() - c.expected) < 1.0e-4f; }))
            << "typed " << c.typed << ", the parameter holds " << parameter (c.index).getValue();

        // A field left open could take the next case's clicks and keys, so the test gives it time
        // to close.
        live.input.tapKey ("Escape");
        live.clickAt (window, { 560, 570 }); // the background: any open field closes
        uitest::pumpUntil ([&] { return ! isFieldOpen (*control); });
    }
}

TEST_F (LiveTypedValues, TextThatIsNotAValueChangesNothing)
{
    auto* mix = window.findKnob (P::mix);
    auto* fader = window.findKnob (P::formant2Gain);
    ASSERT_NE (mix, nullptr);
    ASSERT_NE (fader, nullptr);

    live.setFromHost (P::mix, 0.5f);
    live.setFromHost (P::formant2Gain, 0.3f);

    struct Case
    {
        const char* typed;
        const char* endKey;
        float mix, fader;
    };

    // The cases run on from each other without a reset: the three that must change nothing come
    // first, while both controls still hold 0.5 and 0.3. 250 is clamped to 1.0 on either control;
    // -6 falls below the mix's range and gives 0.0, but lies inside the fader's and gives 0.47787.
    const Case cases[] { { "abc", "Return", 0.5f, 0.3f },
                         { "", "Return", 0.5f, 0.3f },
                         { "12", "Escape", 0.5f, 0.3f }, // Escape discards
                         { "250", "Return", 1.0f, 1.0f }, // clamped to the top
                         { "-6", "Return", 0.0f, 0.47787f } }; // and good text still works

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("typed \"") + c.typed + "\" and " + c.endKey);

        for (auto* control : { mix, fader })
        {
            ASSERT_TRUE (openField (*control));
            enter (c.typed, c.endKey);
            live.clickAt (window, { 560, 570 });
            uitest::pumpUntil ([&] { return ! isFieldOpen (*control); });
        }

        EXPECT_NEAR (parameter (P::mix).getValue(), c.mix, 1.0e-4f);
        EXPECT_NEAR (parameter (P::formant2Gain).getValue(), c.fader, 1.0e-4f);
    }
}
//==============================================================================
using LiveBubbles = LiveEditorFixture;

TEST_F (LiveBubbles, FadersShowTheirValueAndFieldRightAboveTheFader)
{
    for (int formant = 0; formant < 3; ++formant)
    {
        auto& fader = window.getFormantSlider (formant);
        SCOPED_TRACE ("formant " + juce::String (formant + 1));

        // The groove's middle, where the thumb is grabbed.
        const auto geometry = tessaui::VerticalParameterSlider::getGeometry (fader.getKnobArea());
        // The groove's x and the thumb's y are inside the fader, as the drag needs them, and the
        // thumb's height follows from the present value. The bubbles are measured in the window,
        // so grooveOnWindow adds the fader's own x.
        const auto grooveX = juce::roundToInt (geometry.grooveX + geometry.grooveWidth * 0.5f);
        const auto thumbY = juce::roundToInt (geometry.handleY ((float) fader.getValue()));
        const auto grooveOnWindow = fader.getX() + grooveX;

        // For a fader whose top is at y = 300, a bubble must start no higher than 260 and end no
        // lower than 302, and the groove's middle must lie strictly between its left and right
        // edges.
        const auto expectAboveTheGroove = [&] (juce::Rectangle<int> shown)
        {
            EXPECT_GE (shown.getY(), fader.getY() - 40) << shown.toString() << " is far above the fader";
            EXPECT_LE (shown.getBottom(), fader.getY() + 2) << shown.toString() << " covers the fader's top";
            EXPECT_TRUE (shown.getX() < grooveOnWindow && grooveOnWindow < shown.getRight()) << shown.toString();
        };

        // Dragging shows the value bubble.
        ASSERT_TRUE (live.drag (fader, { grooveX, thumbY }, { grooveX, thumbY - 20 }));
        ASSERT_NE (fader.getBubbleKnob(), nullptr);
        expectAboveTheGroove (fader.getBubbleKnob()->getBounds());

        // Edit Value opens the value field.
        ASSERT_TRUE (live.openEditValue (fader));
        ASSERT_TRUE (
            uitest::pumpUntil ([&] { return fader.getEditBubble() != nullptr && fader.getEditBubble()->isVisible(); }));
        expectAboveTheGroove (fader.getEditBubble()->getBounds());

        live.input.tapKey ("Escape");
        live.clickAt (window, { 560, 570 });
        // The wait above was asserted, so the bubble exists here. The next fader's press should
        // not meet this one's open field.
        uitest::pumpUntil ([&] { return ! fader.getEditBubble()->isVisible(); });
    }
}

//==============================================================================
using LivePad = LiveEditorFixture;

TEST_F (LivePad, PressingThePointerWithoutMovingChangesNothing)
{
    // The pointer stands on the border between the first and the second vowel.
    live.setFromHost (P::vowelAmount, 0.5f); // six vowels
    // 0.2 is the second of six vowels (0.2 x 5 = 1), and a drift of 0 stands at the very start of
    // its sector. Turning the pointer's place back into values could tip over into the first vowel
    // there through rounding alone, which makes it a telling spot for a press that must write
    // nothing.
    live.setFromHost (P::vowel, 0.2f);
    live.setFromHost (P::driftAmount, 0.0f);
    live.setFromHost (P::emphasis, 0.6f);
    live.waitForRefreshes();

    auto& pointer = window.getPad().getPointer();
    wintest::ParameterRecorder vowel (parameter (P::vowel));
    wintest::ParameterRecorder drift (parameter (P::driftAmount));
    wintest::ParameterRecorder emphasis (parameter (P::emphasis));

    ASSERT_TRUE (live.movePointerTo (pointer, live.middleOf (pointer)));
    live.input.press();
    live.waitForRefreshes();
    live.input.release();
    live.waitForRefreshes();

    // Begin and end are recorded too, so an empty gesture without a new value fails here as well.
    EXPECT_TRUE (vowel.events.isEmpty()) << vowel.events.joinIntoString (" ");
    EXPECT_TRUE (drift.events.isEmpty()) << drift.events.joinIntoString (" ");
    EXPECT_TRUE (emphasis.events.isEmpty()) << emphasis.events.joinIntoString (" ");
    EXPECT_FLOAT_EQ (parameter (P::vowel).getValue(), 0.2f);
    EXPECT_FLOAT_EQ (parameter (P::driftAmount).getValue(), 0.0f);
    EXPECT_FLOAT_EQ (parameter (P::emphasis).getValue(), 0.6f);

    // Moving it does set the values: a quarter of the way into the second vowel's sector.
    const auto centre = window.getPad().getCentre();
    // Six vowels share the circle at 60 degrees each and the second one's sector starts at -30, so
    // 15 more is a quarter of it and a drift of 0.25. Screen y grows downwards, so larger angles
    // turn clockwise.
    const auto a = juce::degreesToRadians (-30.0f + 15.0f);
    // The distance from the centre stands for the emphasis; staying at 0.6 of the radius keeps it
    // where it was.
    const auto r = 0.6f * window.getPad().getMaxRadius();
    const juce::Point<int> target (centre.x + juce::roundToInt (r * std::cos (a)),
                                   centre.y + juce::roundToInt (r * std::sin (a)));
    ASSERT_TRUE (live.drag (window.getPad(), pointer.getBounds().getCentre(), target));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! drift.values.empty(); }));

    EXPECT_FLOAT_EQ (parameter (P::vowel).getValue(), 0.2f);
    // The target is rounded to whole pixels, hence the wide tolerance; the vowel itself is a step
    // and must be exact.
    EXPECT_NEAR (parameter (P::driftAmount).getValue(), 0.25f, 0.05f);
    EXPECT_NEAR (parameter (P::emphasis).getValue(), 0.6f, 0.05f);
    EXPECT_EQ (drift.events[0], "begin");
}

//==============================================================================
class LiveValueBoxes : public LiveEditorFixture
{
protected:
    /** A box as it looks once the refresh has shown its parameter, with the pointer elsewhere. */
    juce::Image look (corvel::CorvelKnob& box)
    {
        live.movePointerTo (window, { 560, 570 });
        const auto* p = box.getParameter();
        // The box is compared with the parameter's value mapped to its own scale; the ticks after
        // that leave time for the repaint.
        uitest::pumpUntil (
            [&] { return juce::approximatelyEqual (box.getValue(), box.getSliderValueFor (p->getValue())); });
        live.waitForRefreshes();
        return box.createComponentSnapshot (box.getLocalBounds());
    }

    static bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
};

TEST_F (LiveValueBoxes, SteppedBoxesShowWhatPlaysBetweenTheirSteps)
{
    // The step value gives the reference picture that the value between steps must match pixel for
    // pixel. Vowel Amount tells rounding from truncation: 0.25 plays four vowels and 0.5 six, so
    // 0.36 is nearer to 0.375, midway between them, yet four still play and the box has to say so.
    struct Case
    {
        int index;
        float between, step;
        const char* text;
    };

    // Automation leaves each between two of its steps; the box shows the text of the
    // step that plays, as the parameter itself names it.
    const Case cases[] { { P::genre, 0.2f, 0.0f, "Male" },
                         { P::driftPolarity, 0.3f, 0.0f, "+" },
                         { P::vowelAmount, 0.36f, 0.25f, "4" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameter (c.index).getName (100));
        auto* box = window.findKnob (c.index);
        ASSERT_NE (box, nullptr);

        live.setFromHost (c.index, c.step);
        const auto onStep = look (*box);

        live.setFromHost (c.index, c.between);
        const auto between = look (*box);
        EXPECT_EQ (parameter (c.index).getCurrentValueAsText(), c.text);
        EXPECT_TRUE (sameImages (between, onStep)) << "the box shows another step than the one that plays";
    }

    // The last case leaves Vowel Amount at 0.36, which this reads back through the window's
    // snapshot.
    EXPECT_EQ (window.getSnapshot().vowelCount, 4) << "Vowel Amount 0.36 plays four vowels";

    // A step from what the box shows goes to the next text.
    live.setFromHost (P::genre, 0.2f);
    live.waitForRefreshes();
    auto* genre = window.findKnob (P::genre);
    // A click 8 px in from the right edge steps the box forward. At 0.2 the shown text is Male, so
    // one step has to give Female.
    ASSERT_TRUE (live.clickAt (*genre, { genre->getWidth() - 8, genre->getHeight() / 2 }));
    EXPECT_EQ (parameter (P::genre).getCurrentValueAsText(), "Female");
}

TEST_F (LiveValueBoxes, OneWheelNotchMovesOneItemEitherWay)
{
    auto& box = window.getLfoColumn (TessaraPluginWindow::emphasisColumn).shape;
    live.setFromHost (P::emphasisLfoWave, 0.0f);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return box.getSelectedIndex() == 0; })) << "the refresh shows the sine";
    ASSERT_TRUE (live.movePointerTo (box, live.middleOf (box)));

    // Attached once the box shows index 0, so the host's own change is not in its list.
    wintest::ParameterRecorder recorder (parameter (P::emphasisLfoWave));
    // A notch of -1 goes to the next item and +1 goes back. The sixth notch each way meets the end
    // of the list, at 5 or at 0, and must write nothing, so twelve notches leave ten edits, which
    // the last check counts as ten stars.
    const int notches[] { -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1 };
    const int expected[] { 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0 };

    for (size_t i = 0; i < std::size (notches); ++i)
    {
        SCOPED_TRACE ("notch " + juce::String ((int) i + 1));
        live.input.turnWheel (notches[i]);
        live.waitForRefreshes();
        uitest::pumpUntil ([&] { return box.getSelectedIndex() == expected[i]; }, 3000);
        EXPECT_EQ (box.getSelectedIndex(), expected[i]);
        EXPECT_NEAR (parameter (P::emphasisLfoWave).getValue(), box.getItemValues()[expected[i]], 1.0e-6f);
    }

    // Every step was written as one edit.
    EXPECT_EQ (recorder.events.joinIntoString (" ").replace ("begin v end", "*").removeCharacters (" "),
               juce::String::repeatedString ("*", 10));
}

//==============================================================================
class LiveWaveforms : public LiveEditorFixture
{
protected:
    /** Chooses a wave and a phase for a column as the host does, and waits until its shape
        box shows them. */
    WaveformBox& show (int column, const char* wave, float phase)
    {
        using Lfo = ParameterIndex::LfoColumn;
        const auto lfo = column == TessaraPluginWindow::vowelColumn      ? Lfo::vowel
                         : column == TessaraPluginWindow::emphasisColumn ? Lfo::emphasis
                                                                         : Lfo::drift;
        const auto& ids = ParameterIndex::columns[(size_t) lfo];
        auto& box = window.getLfoColumn (column).shape;
        const auto item = box.getItemTexts().indexOf (wave);
        EXPECT_GE (item, 0) << wave;

        live.setFromHost (ids.phase, phase);
        live.setFromHost (ids.wave, box.getItemValues()[item]);
        const auto snapshot = live.snapshot();
        // The expected shape comes from the fixture's snapshot, where each column has its own
        // field, and not from the box that is being checked.
        const auto shape = lfo == Lfo::vowel      ? snapshot.vowelLfoMode
                           : lfo == Lfo::emphasis ? snapshot.emphasisShapeId
                                                  : snapshot.driftShapeId;
        // Both have to arrive: the shape alone could still be drawn with the phase of the case
        // before.
        EXPECT_TRUE (uitest::pumpUntil ([&] { return box.getShape() == shape && box.getPhase() == phase; }))
            << "the refresh shows the shape";
        live.waitForRefreshes();
        return box;
    }

    /** Whether a pixel is the drawing's colour rather than the box's dark background. */
    static bool isInk (juce::Colour c, juce::Colour ink)
    {
        // Each channel may differ by up to 23, so the line's core counts, while faded edges that
        // differ more do not.
        return std::abs (c.getRed() - ink.getRed()) < 24 && std::abs (c.getGreen() - ink.getGreen()) < 24
               && std::abs (c.getBlue() - ink.getBlue()) < 24;
    }

    /** The height of the drawn line in one column of a box (the mean y of its ink), or -1. */
    static double lineY (const juce::Image& image, int x, juce::Colour ink)
    {
        // Ink on rows 10, 11 and 12 gives 11. On a near vertical stretch the mean says little,
        // which is why the caller leaves out the columns around jumps. No ink gives -1, which no
        // row can.
        double sum = 0.0;
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            if (isInk (image.getPixelAt (x, y), ink))
            {
                sum += y;
                ++count;
            }
        }

        return count > 0 ? sum / count : -1.0;
    }

    /** Plays a number of samples through the processor. */
    void play (int samples)
    {
        // A new AudioBuffer holds undefined samples, hence the clear. The output is thrown away:
        // the call is made to move the LFOs on.
        juce::AudioBuffer<float> buffer (2, samples);
        juce::MidiBuffer midi;
        buffer.clear();
        live.processor.processBlock (buffer, midi);
    }
};

TEST_F (LiveWaveforms, ShapesAreDrawnWhereAndHowTheLfoPlaysThem)
{
    struct Case
    {
        const char* wave;
        float phase;
    };

    const Case cases[] { { "Sine", 0.0f },      { "Sine", 0.6f },      { "Triangle", 0.0f }, { "Triangle", 1.0f },
                         { "Square", 0.3f },    { "Square", 1.0f },    { "Ramp Up", 0.0f },  { "Ramp Up", 0.5f },
                         { "Ramp Down", 0.0f }, { "Ramp Down", 0.8f }, { "Random", 0.0f },   { "Random", 0.7f } };

    const juce::Colour gold (TessaraPluginWindow::accentGold);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wave) + " at phase " + juce::String (c.phase));
        auto& box = show (TessaraPluginWindow::emphasisColumn, c.wave, c.phase);
        const auto shape = box.getShape();

        // One cycle of the engine's LFO with that shape and phase, from the cycle's start,
        // as the processor plays it once the LFO is switched on.
        WavetableLfo lfo (4);
        // At 1000 samples a second and a rate of 1, a cycle takes 1000 ticks, so played[i] is the
        // wave at i / 1000 of the cycle.
        lfo.setSampleRate (1000.0);
        lfo.setRate (1.0f);
        lfo.setPhase (c.phase);
        lfo.syncToPosition (0);
        // This LFO can only stand in for the processor's if both have the same offset; otherwise
        // the drawing would be measured against the wrong wave.
        EXPECT_EQ (lfo.getPhaseOffset(), live.processor.getEmphasisLfo().getPhaseOffset())
            << "the processor gives its LFO the phase as it stands";

        std::vector<float> played; // -1 .. 1

        // The LFO's 0 to 1 is stretched to -1 to 1, so a tick of 0.25 becomes -0.5.
        for (int i = 0; i < 1000; ++i)
            played.push_back (2.0f * lfo.tick (shape) - 1.0f);

        // Where the played wave jumps: square edges, ramp resets, new random levels.
        std::vector<float> jumps;

        // A sine at this rate moves by about 0.006 per tick at most, far below 0.1, so only real
        // jumps pass. One that takes several ticks is recorded once, since the next must lie more
        // than 0.01 of a cycle later. The first and last 2 % are left out here and in the drawing.
        for (int i = 20; i < 980; ++i)
            if (std::abs (played[(size_t) i] - played[(size_t) i - 1]) > 0.1f
                && (jumps.empty() || (float) i / 1000.0f - jumps.back() > 0.01f))
                jumps.push_back ((float) i / 1000.0f);

        // The drawing, column by column across the cycle (the drawing area starts 8.75 px in).
        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        const auto width = (float) box.getWidth() - 17.5f;
        const auto height = (float) box.getHeight() - 15.5f;
        // Screen y grows downwards: with a height of 50, +1 is drawn at 11.75, 0 at 32.75 and -1
        // at 53.75.
        const auto yFor = [height] (float v) { return 7.75f + height * 0.5f - height * 0.42f * v; };

        std::vector<std::vector<double>> levels (jumps.size() + 1); // drawn heights between the jumps
        double worst = 0.0;
        float worstAt = 0.0f;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            // The pixel's middle as a part of the cycle: with a width of 100, column 58 gives
            // (58.5 - 8.75) / 100 = 0.4975.
            const auto t = ((float) x + 0.5f - 8.75f) / width;
            // The number of jumps already passed is the index of the level, so n jumps make n + 1
            // levels.
            const auto segment = (size_t) std::count_if (jumps.begin(), jumps.end(), [t] (float j) { return j < t; });
            // Around a jump the line is close to vertical and its mean height belongs to neither
            // side.
            const auto nearJump =
                std::any_of (jumps.begin(), jumps.end(), [t] (float j) { return std::abs (t - j) < 0.025f; });

            if (t < 0.02f || t > 0.98f || nearJump)
                continue;

            const auto y = lineY (image, x, gold);
            ASSERT_GE (y, 0.0) << "nothing drawn at " << t << " of the cycle";
            levels[segment].push_back (y);

            // The random levels are the engine's own; every other shape is drawn at the height it plays.
            const auto off = std::abs (y - yFor (played[(size_t) (t * 1000.0f)]));

            if (shape != WavetableLfo::random && off > worst)
            {
                worst = off;
                worstAt = t;
            }
        }

        // For the random shape nothing was measured, so worst is still 0 and the levels below do
        // the checking.
        EXPECT_LE (worst, 2.0) << "the drawing is " << worst << " px off what plays at " << worstAt << " of the cycle";

        if (shape == WavetableLfo::random)
        {
            // Without a jump there would be one level and no step to compare.
            ASSERT_GE (jumps.size(), 1u) << "the engine's random levels step within the cycle";

            // The drawing holds a level wherever the engine does, and steps where it steps.
            for (size_t s = 0; s < levels.size(); ++s)
            {
                // On an empty list minmax_element returns the end, which must not be read.
                ASSERT_FALSE (levels[s].empty());
                const auto [low, high] = std::minmax_element (levels[s].begin(), levels[s].end());
                EXPECT_LE (*high - *low, 1.0) << "the drawing steps where the engine holds level " << s;

                if (s > 0)
                {
                    // The drawn random levels are not the engine's, so heights are compared only
                    // with one another: the last column before the jump against the first after
                    // it.
                    EXPECT_GE (std::abs (levels[s].front() - levels[s - 1].back()), 2.0)
                        << "the drawing holds on where the engine steps at " << jumps[s - 1];
                }
            }
        }
    }
}

TEST_F (LiveWaveforms, OrbitGlyphsStartOnTheVowelTheSequenceStartsOnAndTurnItsWay)
{
    struct Case
    {
        const char* wave;
        float vowels, amount, phase; // Vowel Amount, and the vowel LFO's Amount and Phase
    };

    const Case cases[] { { "Clockwise", 1.0f, 1.0f, 0.0f },
                         { "Clockwise", 1.0f, 1.0f, 0.5f },
                         { "Clockwise", 0.125f, 1.0f, 1.0f },
                         { "Inverse Clockwise", 1.0f, 1.0f, 0.0f },
                         { "Inverse Clockwise", 0.375f, 0.5f, 0.7f },
                         { "Clockwise Loop", 0.5f, 1.0f, 0.9f },
                         { "Inverse Clockwise Loop", 1.0f, 0.6f, 0.3f } };

    const juce::Colour purple (TessaraPluginWindow::accentPurple);
    const auto pi = juce::MathConstants<double>::pi;
    // Brings an angle into the range from -pi up to, but not including, pi: three quarters of a
    // turn, 3 pi / 2, becomes -pi / 2. A difference of two angles then tells the shorter way
    // round.
    const auto wrap = [pi] (double a) { return a - 2.0 * pi * std::floor (a / (2.0 * pi) + 0.5); };

    live.processor.prepareToPlay (48000.0, 512);
    live.setFromHost (P::vowelLfoSync, 0.0f);
    live.setFromHost (P::vowelLfoRate, 0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wave) + ", vowels " + juce::String (c.vowels) + ", amount "
                      + juce::String (c.amount) + ", phase " + juce::String (c.phase));
        live.setFromHost (P::vowelAmount, c.vowels);
        live.setFromHost (P::vowelLfoAmount, c.amount);
        live.setFromHost (P::vowelLfoPower, 0.0f);
        auto& box = show (TessaraPluginWindow::vowelColumn, c.wave, c.phase);
        const auto count = live.processor.getVowelCount();
        // The angles used below are read from the pad, so it must already show as many vowels as
        // the engine plays.
        ASSERT_TRUE (uitest::pumpUntil ([&] { return window.getPad().getNumPoints() == count; }));
        live.waitForRefreshes();

        // The sequence as it plays from the moment it is switched on: its first vowel, and
        // the next one a step later.
        play (64);
        // A block has just been played with the power off, so the processor meets a change from
        // off to on and the sequence starts afresh for this case.
        live.setFromHost (P::vowelLfoPower, 1.0f);
        play (8);
        const auto first = live.processor.getCurrentVowel();
        // The increment is how far the phase moves per sample: at 0.5, a distance of 256 takes 512
        // samples. It is rounded up, so that the step is not missed by a fraction of a sample.
        play ((int) std::ceil (256.0 / live.processor.getVowelLfo().getIncrement()));
        const auto second = live.processor.getCurrentVowel();
        ASSERT_NE (first, second);

        const auto angleOf = [&] (int vowel) { return window.getPad().getPointAngle (vowel) * pi / 180.0; };
        // From 170 to -170 degrees the plain difference is -340; wrapped it is +20, so the turn is
        // read as clockwise.
        const auto turns = wrap (angleOf (second) - angleOf (first)) > 0.0 ? 1 : -1; // +1: clockwise on screen

        // The glyph: an arc round the box's centre with a gap, its arrowhead on one side of
        // the gap and its tail on the other.
        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        const auto areaWidth = (double) box.getWidth() - 17.5, areaHeight = (double) box.getHeight() - 15.5;
        const auto cx = 8.75 + areaWidth * 0.5, cy = 7.75 + areaHeight * 0.5;
        const auto r = 0.43 * juce::jmin (areaHeight, 30.0);
        const auto inkAt = [&] (double angle, double radius)
        {
            const auto x = (int) std::floor (cx + radius * std::cos (angle));
            const auto y = (int) std::floor (cy + radius * std::sin (angle));
            return isInk (image.getPixelAt (x, y), purple);
        };

        constexpr int steps = 720;
        const auto angleAt = [&] (int k) { return 2.0 * pi * k / steps; };

        // The gap: the longest run of angles without ink on the circle.
        int gapStart = 0, gapLength = 0;

        // Each angle is tried as a start, and the run may go past a full turn since sine and
        // cosine repeat, so a gap across angle 0 is found whole. The count stops at 720, which
        // ends the search in a picture without ink, and a tie keeps the earlier start.
        for (int k = 0; k < steps; ++k)
        {
            int n = 0;

            while (n < steps && ! inkAt (angleAt (k + n), r))
                ++n;

            if (n > gapLength)
            {
                gapStart = k;
                gapLength = n;
            }
        }

        // Steps are half a degree: the gap must be wider than 5 degrees and narrower than 90. A
        // circle without ink gives 720 and fails the second check.
        ASSERT_GT (gapLength, 10) << "the orbit has no gap";
        ASSERT_LT (gapLength, steps / 4);

        // The side of the gap with more ink is the arrowhead's, the thin tail's has less.
        const auto gapFrom = angleAt (gapStart), gapTo = angleAt (gapStart + gapLength - 1);
        const auto background = image.getPixelAt ((int) cx, (int) cy).getBrightness(); // inside the circle
        double before = 0.0, after = 0.0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto dx = x + 0.5 - cx, dy = y + 0.5 - cy;

                // Only a ring of 3.5 px either side of the circle is weighed, wide enough to take
                // in an arrowhead that is broader than the line.
                if (std::abs (std::hypot (dx, dy) - r) > 3.5)
                    continue;

                const auto angle = std::atan2 (dy, dx);
                const auto ink = juce::jmax (0.0f, image.getPixelAt (x, y).getBrightness() - background);

                // Ink up to half a radian, about 29 degrees, before the gap goes to one sum and as
                // much after it to the other; wrapping keeps this right when the gap lies across
                // the point where atan2 changes sign.
                if (const auto d = wrap (angle - gapFrom); d < 0.0 && d > -0.5)
                    before += ink;
                else if (const auto e = wrap (angle - gapTo); e > 0.0 && e < 0.5)
                    after += ink;
            }
        }

        // Moving clockwise (increasing angles), the arc runs to its head, then the gap.
        const auto drawnTurn = before > after ? 1 : -1;
        EXPECT_EQ (drawnTurn, turns) << "the sequence turns " << (turns > 0 ? "clockwise" : "anticlockwise")
                                     << ", the glyph the other way";

        // The orbit's tail (where the arc starts after the gap) sits on the first vowel.
        const auto tail = drawnTurn > 0 ? angleAt (gapStart + gapLength) : angleAt (gapStart - 1);
        // pi / count is half the distance between two vowels, 30 degrees for six, so the tail must
        // be nearer to the first vowel than to its neighbours.
        EXPECT_LT (std::abs (wrap (tail - angleOf (first))), pi / count)
            << "the sequence starts on vowel " << first << " of " << count << " at "
            << juce::radiansToDegrees (angleOf (first)) << " degrees, the glyph at "
            << juce::radiansToDegrees (wrap (tail)) << " degrees";
    }

    // The random sequence takes its steps at the same times at every phase (the phase only
    // changes its vowels): its picture does not move either.
    std::vector<double> stepPhases;
    std::vector<juce::Image> pictures;

    // Each phase is pictured first and then restarted through a block with the power off, so both
    // runs play the same 1000 samples after the switch-on and their step phases can be compared
    // exactly.
    for (const auto phase : { 0.0f, 0.7f })
    {
        auto& box = show (TessaraPluginWindow::vowelColumn, "Random", phase);
        pictures.push_back (box.createComponentSnapshot (box.getLocalBounds()));
        live.setFromHost (P::vowelLfoPower, 0.0f);
        play (64);
        live.setFromHost (P::vowelLfoPower, 1.0f);
        play (1000);
        stepPhases.push_back (live.processor.getVowelLfo().stepPhase);
    }

    ASSERT_EQ (stepPhases[0], stepPhases[1]) << "the engine's random steps move with the phase";
    EXPECT_EQ (edtest::countDifferentPixels (pictures[0], pictures[1]), 0) << "the random steps are drawn moving";
}

//==============================================================================
using LiveLocks = LiveEditorFixture;

TEST_F (LiveLocks, LockAllAndUnlockAllReachThePowerAndSyncToggles)
{
    // Nine toggles in all: sync and power for the three columns and the power of the three
    // formants, whose parameter indices follow one another.
    juce::Array<corvel::CorvelButton*> toggles;

    for (int column = 0; column < 3; ++column)
    {
        toggles.add (&window.getLfoColumn (column).sync);
        toggles.add (&window.getLfoColumn (column).power);
    }

    for (int formant = 0; formant < 3; ++formant)
        toggles.add (window.findToggle (P::formant1Power + formant));

    auto* mix = window.findKnob (P::mix);
    mix->handleMenuResult (corvel::CorvelKnob::lockAllItem);
    // The lock may reach the other controls through the message loop, so one button outside the
    // list is waited for before the nine are checked.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return window.getSoftClipButton().isLocked(); }));

    for (auto* toggle : toggles)
    {
        EXPECT_TRUE (toggle->isLocked());
        EXPECT_TRUE (toggle->getLockBadge().isShowing()) << toggle->getBounds().toString() << " shows no padlock";
    }

    mix->handleMenuResult (corvel::CorvelKnob::unlockAllItem);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! window.getSoftClipButton().isLocked(); }));

    for (auto* toggle : toggles)
    {
        EXPECT_FALSE (toggle->isLocked()) << toggle->getBounds().toString();
        EXPECT_FALSE (toggle->getLockBadge().isVisible());
    }

    // The randomizer takes them again: three throws leave hardly a chance that none moves.
    juce::Array<bool> before;

    for (auto* toggle : toggles)
        before.add (toggle->getToggleState());

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (live.clickAt (window.getRandomizerButton(), live.middleOf (window.getRandomizerButton())));
        live.waitForRefreshes();
    }

    int changed = 0;

    // Only the state after the third throw is compared; a toggle that went there and back counts
    // as unchanged.
    for (int i = 0; i < toggles.size(); ++i)
        changed += toggles[i]->getToggleState() != before[i] ? 1 : 0;

    EXPECT_GT (changed, 0) << "the randomizer left every power and sync toggle alone";
}

//==============================================================================
using LiveGestures = LiveEditorFixture;

TEST_F (LiveGestures, VowelMenuAndShapeBoxChoicesAreOneEditEach)
{
    wintest::ParameterRecorder vowel (parameter (P::vowel));
    auto& menu = window.getVowelMenu();
    ASSERT_TRUE (live.clickAt (menu, { menu.getWidth() - 6, menu.getHeight() / 2 }));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! vowel.values.empty(); }));
    EXPECT_EQ (vowel.events.joinIntoString (" "), "begin v end");

    wintest::ParameterRecorder wave (parameter (P::driftLfoWave));
    auto& box = window.getLfoColumn (TessaraPluginWindow::driftColumn).shape;
    ASSERT_TRUE (live.clickAt (box, live.middleOf (box)));
    auto* items = uitest::waitForModal();
    ASSERT_NE (items, nullptr);
    // Item 2 is expected at 0.4, two steps of 0.2 from the first.
    ASSERT_TRUE (uitest::clickMenuItem (live.input, *items, 2)); // "Square"
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! wave.values.empty(); }));
    EXPECT_EQ (wave.events.joinIntoString (" "), "begin v end");
    EXPECT_FLOAT_EQ (parameter (P::driftLfoWave).getValue(), 0.4f);
}

TEST_F (LiveGestures, RandomizerWritesEveryChangeAsOneEdit)
{
    std::vector<std::unique_ptr<wintest::ParameterRecorder>> recorders;

    for (int i = 0; i < P::count; ++i)
        recorders.push_back (std::make_unique<wintest::ParameterRecorder> (parameter (i)));

    ASSERT_TRUE (live.clickAt (window.getRandomizerButton(), live.middleOf (window.getRandomizerButton())));
    live.waitForRefreshes();

    int written = 0;

    for (const auto& r : recorders)
    {
        const auto events = r->events.joinIntoString (" ");
        SCOPED_TRACE (r->parameter.getName (100) + ": " + events);
        // Whole edits are cut out and nothing may be left: "begin v v end" or a begin without a
        // value would remain. A parameter the randomizer left alone has no events and passes.
        EXPECT_TRUE (events.replace ("begin v end", "").trim().isEmpty());
        written += r->count ("v");
    }

    // Guards against an empty pass: with no writes the loop above would succeed too.
    EXPECT_GT (written, 20);
}

TEST_F (LiveGestures, EditSwitchesToTheCustomVoiceOnlyOnOk)
{
    // Attached before the first click, so a write on opening the editor, and not only on Cancel,
    // would show.
    wintest::ParameterRecorder genre (parameter (P::genre));
    auto& editor = window.getCustomVowelEditor();

    ASSERT_TRUE (live.clickAt (window.getEditButton(), live.middleOf (window.getEditButton())));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.isVisible(); }));
    ASSERT_TRUE (live.clickAt (editor.getCancelButton(), live.middleOf (editor.getCancelButton())));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    // A few more ticks, so that a late write would still be recorded.
    live.waitForRefreshes();
    EXPECT_TRUE (genre.events.isEmpty()) << genre.events.joinIntoString (" ");
    EXPECT_EQ (parameter (P::genre).getValue(), 0.0f);

    ASSERT_TRUE (live.clickAt (window.getEditButton(), live.middleOf (window.getEditButton())));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.isVisible(); }));
    ASSERT_TRUE (live.clickAt (editor.getOkButton(), live.middleOf (editor.getOkButton())));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    // The list was empty after Cancel, so this single edit belongs to the second opening and its
    // OK.
    EXPECT_EQ (genre.events.joinIntoString (" "), "begin v end");
    EXPECT_EQ (parameter (P::genre).getValue(), 1.0f);
}
} // namespace
