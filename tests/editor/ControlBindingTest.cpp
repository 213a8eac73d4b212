// How the main window turns actions on its controls into parameter changes, lock
// lists and vowel-sequence edits.

#include "editor/ParameterValueBox.h"
#include "engine/ChoiceTables.h"
#include "engine/ParameterIndex.h"
#include "uikit/CorvelInput.h"
#include "uikit/CorvelKnobBubbles.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace P = ParameterIndex;
using corvel::CorvelInput;
using Mods = juce::ModifierKeys;

namespace
{
// Drives the plug-in's editor window by calling its controls' handlers, then reads the outcome
// from the processor and its parameters. Change and action messages are delivered later by the
// message loop, which is why many tests pump it before they check.
class ControlBinding : public ::testing::Test
{
protected:
    wintest::EditorFixture fixture;
    TessaraPluginWindow& window = fixture.window();

    /** A left press on a button, as the mouse gives it. */
    void press (juce::Button& button)
    {
        // juce::Button declares its mouse handlers protected, while juce::Component has them
        // public; the call still reaches the button's override.
        auto& c = static_cast<juce::Component&> (button);
        // Code that asks CorvelInput for the modifiers, instead of reading the event, sees the
        // left button held until the end of this scope.
        const CorvelInput::ScopedOverride input (Mods::leftButtonModifier);
        c.mouseDown (uitest::mouseEvent (button, { 4.0f, 4.0f }));
        c.mouseUp (uitest::mouseEvent (button, { 4.0f, 4.0f }, {}));
    }
};
} // namespace

TEST_F (ControlBinding, KnobDragIsOneGestureWithEveryValueInBetween)
{
    auto* knob = window.findKnob (P::smooth);
    ASSERT_NE (knob, nullptr);
    // The refresh below brings the knob to this host value, from which the drag then counts.
    fixture.setFromHost (P::smooth, 0.2f);
    window.refresh();

    // Attached after the set-up, so the host's change is not in the record.
    wintest::ParameterRecorder recorder (fixture.parameter (P::smooth));
    const juce::Point<float> start (30.0f, 50.0f);
    {
        const CorvelInput::ScopedOverride input (Mods::leftButtonModifier);
        knob->mouseDown (uitest::mouseEvent (*knob, start));

        // The knob's drag covers the whole range in 250 px; 25 px up is a tenth.
        for (int step = 1; step <= 4; ++step)
            knob->mouseDrag (uitest::mouseEvent (*knob, start - juce::Point<float> (0.0f, 25.0f * (float) step)));
    }
    // The override has ended by now, so the release is handled with the button no longer reported
    // as held.
    knob->mouseUp (uitest::mouseEvent (*knob, start - juce::Point<float> (0.0f, 100.0f), {}));

    // One value for each of the four drags; press and release add none.
    EXPECT_EQ (recorder.events.joinIntoString (" "), "begin v v v v end");
    ASSERT_EQ (recorder.values.size(), 4u);

    // Each drag is 25 px further from the start, so 0.2 grows by 25 / 250 = 0.1 a time: 0.3, 0.4,
    // 0.5, 0.6.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (recorder.values[i], 0.3f + 0.1f * (float) i, 0.002f);

    EXPECT_NEAR (fixture.parameter (P::smooth).getValue(), 0.6f, 0.002f);
}

TEST_F (ControlBinding, TogglesWriteTheirParameterInsideOneGesture)
{
    struct Case
    {
        int parameterIndex;
        float before, after;
    };

    const Case cases[] { { P::formant2Power, 1.0f, 0.0f },
                         { P::driftLfoPower, 0.0f, 1.0f },
                         { P::emphasisLfoSync, 0.0f, 1.0f },
                         { P::softClip, 1.0f, 0.0f },
                         { P::bypass, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ParameterTable::getRow (c.parameterIndex).name);
        fixture.setFromHost (c.parameterIndex, c.before);
        window.refresh();

        auto* toggle = window.findToggle (c.parameterIndex);
        ASSERT_NE (toggle, nullptr);
        wintest::ParameterRecorder recorder (fixture.parameter (c.parameterIndex));
        press (*toggle);

        EXPECT_EQ (recorder.events.joinIntoString (" "), "begin v end");
        // Compared exactly: a switch must write a full 0 or 1 and nothing in between.
        EXPECT_EQ (fixture.parameter (c.parameterIndex).getValue(), c.after);
    }
}

TEST_F (ControlBinding, SyncToggleChangesTheRateStepAtOnce)
{
    auto& vowel = window.getLfoColumn (TessaraPluginWindow::vowelColumn);
    EXPECT_DOUBLE_EQ (vowel.rate.getInterval(), 0.001);

    press (vowel.sync);
    EXPECT_EQ (fixture.parameter (P::vowelLfoSync).getValue(), 1.0f);
    // A step of 1/19 divides the range from 0 to 1 into 20 positions, against 0.001 when the rate
    // runs free.
    EXPECT_DOUBLE_EQ (vowel.rate.getInterval(), 1.0 / 19.0);

    press (vowel.sync);
    EXPECT_DOUBLE_EQ (vowel.rate.getInterval(), 0.001);

    // The vowel column's legacy bit (4) gives the 14 steps of the older rate table.
    auto state = fixture.processor.createStateXml();
    state->setAttribute ("LegacyLFORates", 4);
    // The state was taken with sync off again, so the next press turns it on and picks the step
    // under the new bit.
    ASSERT_TRUE (fixture.processor.applyStateXml (state.get(), false));
    ASSERT_EQ (fixture.processor.getLegacyRateBits(), 4);

    press (vowel.sync);
    EXPECT_DOUBLE_EQ (vowel.rate.getInterval(), 1.0 / 13.0);
    // The bit and the press belong to the vowel column; drift keeps its fine step.
    EXPECT_DOUBLE_EQ (window.getLfoColumn (TessaraPluginWindow::driftColumn).rate.getInterval(), 0.001);
}

TEST_F (ControlBinding, GenreCustomRefillsTheVowelMenuFromTheCustomNames)
{
    fixture.processor.setCustomVowel (0, "zz", { 300, 900, 2400 });
    fixture.processor.setCustomVowel (1, "yy", { 400, 1000, 2500 });

    auto* genre = window.findKnob (P::genre);
    ASSERT_NE (genre, nullptr);
    // Sent synchronously, so the voice and both menus can be checked at once without pumping.
    genre->setValue (1.0, juce::sendNotificationSync);

    EXPECT_EQ (fixture.processor.getEditorSnapshot().voiceType, 3);
    ASSERT_GE (window.getVowelMenu().getNumItems(), 2);
    EXPECT_EQ (window.getVowelMenu().getItemTexts()[0], "zz");
    EXPECT_EQ (window.getVowelMenu().getItemTexts()[1], "yy");
    EXPECT_EQ (window.getVowelSlotBox (0).getItemTexts()[0], "zz");
}

TEST_F (ControlBinding, VowelMenuChoiceWritesItsPositionInTheSequence)
{
    fixture.setFromHost (P::vowelAmount, 0.375f); // five vowels
    window.refreshVowelMenu (true);
    ASSERT_EQ (window.getVowelMenu().getNumItems(), 5);

    window.getVowelMenu().setSelectedIndex (2, true, true);
    // The third of five items lies at 2 / (5 - 1) = 0.5, which a float holds exactly, so == is
    // enough. The box reports by a change message, hence the pumping.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return fixture.parameter (P::vowel).getValue() == 0.5f; }));
}

TEST_F (ControlBinding, SlotBoxPutsAVowelIntoTheSequence)
{
    window.getVowelSlotBox (2).setSelectedIndex (7, true, true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return fixture.snapshot().vowelMap[2] == 7; }));

    const auto names = fixture.snapshot().vowelNames;
    // Position 2 of the sequence now plays vowel 7, so entry 2 of the vowel menu must show the
    // name of vowel 7, not of vowel 2.
    EXPECT_EQ (window.getVowelMenu().getItemTexts()[2], names[7]);
    EXPECT_EQ (window.getSnapshot().vowelMap[2], 7);
    EXPECT_EQ (window.getVowelSlotBox (2).getSelectedIndex(), 7);
}

TEST_F (ControlBinding, ShapeBoxesWriteTheirItemValue)
{
    struct Case
    {
        int column, item, parameterIndex;
        float value;
    };

    // The values are the item's index divided by 5: 3 / 5 = 0.6, 2 / 5 = 0.4 and 5 / 5 = 1.
    const Case cases[] { { TessaraPluginWindow::vowelColumn, 3, P::vowelLfoWave, 0.6f },
                         { TessaraPluginWindow::emphasisColumn, 2, P::emphasisLfoWave, 0.4f },
                         { TessaraPluginWindow::driftColumn, 5, P::driftLfoWave, 1.0f } };

    for (const auto& c : cases)
    {
        wintest::ParameterRecorder recorder (fixture.parameter (c.parameterIndex));
        auto& box = window.getLfoColumn (c.column).shape;

        // As a menu choice does: the guard keeps the refresh from resetting the box before
        // its change message arrives.
        box.startMenuGuard();
        box.setSelectedIndex (c.item, true, true);
        ASSERT_TRUE (uitest::pumpUntil ([&] { return ! recorder.values.empty(); }));
        EXPECT_FLOAT_EQ (fixture.parameter (c.parameterIndex).getValue(), c.value);
        // The pump stops once a value is there, so the closing "end" must have come in the same
        // go.
        EXPECT_EQ (recorder.events.joinIntoString (" "), "begin v end");
    }
}

TEST_F (ControlBinding, ChoiceMenusListTheParameterBands)
{
    // Each shape box item is one wave band, in band order: its value plays that band, and
    // the engine hands back the item's index for the box to show.
    struct ShapeCase
    {
        int column, parameterIndex;
        const ChoiceTables::Table& waves;
    };

    const ShapeCase shapes[] { { TessaraPluginWindow::vowelColumn, P::vowelLfoWave, ChoiceTables::vowelWave },
                               { TessaraPluginWindow::emphasisColumn, P::emphasisLfoWave, ChoiceTables::lfoWave },
                               { TessaraPluginWindow::driftColumn, P::driftLfoWave, ChoiceTables::lfoWave } };

    for (const auto& c : shapes)
    {
        auto& box = window.getLfoColumn (c.column).shape;
        // Stops here on a mismatch, since the loop below uses the item index to read the bands.
        ASSERT_EQ (box.getNumItems(), c.waves.size);

        for (int i = 0; i < box.getNumItems(); ++i)
        {
            SCOPED_TRACE (box.getItemTexts()[i]);
            EXPECT_EQ (box.getItemTexts()[i], juce::String (c.waves.bands[i].menuText));
            // Sends the item's value the way a host would; the index that comes back must be the
            // one started from.
            fixture.setFromHost (c.parameterIndex, box.getItemValues()[i]);

            const auto s = fixture.snapshot();
            const auto shown =
                c.column == TessaraPluginWindow::vowelColumn
                    ? s.vowelWaveIndex
                    : (c.column == TessaraPluginWindow::emphasisColumn ? s.emphasisWaveIndex : s.driftWaveIndex);
            EXPECT_EQ (shown, i);
            EXPECT_EQ (fixture.parameter (c.parameterIndex).getCurrentValueAsText(), c.waves.getTexts()[i]);
        }
    }

    // The polarity and voice boxes step evenly through the band texts: every step must
    // land in the band whose text it shows.
    for (const auto index : { P::driftPolarity, P::genre })
    {
        auto* box = dynamic_cast<tessaui::ParameterValueBox*> (window.findKnob (index));
        ASSERT_NE (box, nullptr);
        const auto& texts = box->getValueTexts();
        EXPECT_EQ (texts, ParameterTable::getRow (index).choices->getTexts());

        // With four texts the steps would be 0, 1/3, 2/3 and 1. The 16 is the longest text asked
        // for.
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ (fixture.parameter (index).getText ((float) i / (float) (texts.size() - 1), 16), texts[i]);
    }
}

TEST_F (ControlBinding, PadDragWritesVowelDriftAndEmphasisWithGestures)
{
    fixture.setFromHost (P::vowelAmount, 0.25f); // four vowels
    window.refreshVowelMenu (true);
    window.refresh();
    auto& pad = window.getPad();
    // The sector angles used below hold for four points, at 360 / 4 = 90 degrees each.
    ASSERT_EQ (pad.getNumPoints(), 4);

    wintest::ParameterRecorder vowel (fixture.parameter (P::vowel));
    wintest::ParameterRecorder drift (fixture.parameter (P::driftAmount));
    wintest::ParameterRecorder emphasis (fixture.parameter (P::emphasis));

    // Half-way round the third sector (90 to 180 degrees), at half the radius.
    const auto c = pad.getCentre().toFloat();
    const auto r = pad.getMaxRadius() * 0.5f;
    const auto a = juce::degreesToRadians (135.0f);
    // The y axis points down, so 135 degrees lies to the lower left of the centre.
    const juce::Point<float> target (c.x + r * std::cos (a), c.y + r * std::sin (a));
    pad.mouseDown (uitest::mouseEvent (pad, target));
    pad.mouseUp (uitest::mouseEvent (pad, target, {}));

    // Waits for emphasis alone; the vowel and drift gestures must be complete by then as well.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! emphasis.values.empty(); }));
    EXPECT_EQ (vowel.events.joinIntoString (" "), "begin v end");
    EXPECT_EQ (drift.events.joinIntoString (" "), "begin v end");
    EXPECT_EQ (emphasis.events.joinIntoString (" "), "begin v end");
    // The third of four vowels sits at 2 / (4 - 1).
    EXPECT_NEAR (fixture.parameter (P::vowel).getValue(), 2.0f / 3.0f, 1.0e-6f);
    // The press is half-way along both the sector and the radius, so drift and emphasis are each
    // expected near 0.5.
    EXPECT_NEAR (fixture.parameter (P::driftAmount).getValue(), 0.5f, 0.05f);
    EXPECT_NEAR (fixture.parameter (P::emphasis).getValue(), 0.5f, 0.05f);
}

TEST_F (ControlBinding, LockAllNamesEveryBoundParameterThenTheWaves)
{
    window.actionListenerCallback ("LockParameterAll");
    window.actionListenerCallback ("LockParameterUpdate");

    juce::StringArray expected;

    // Knobs come first, in the window's own order; the lists are compared in order, so the names
    // added below must keep theirs.
    for (auto* knob : window.getKnobList())
        expected.add (knob->getParameter()->getName (50));

    // Then the switches, the header's Bypass first, and the waves.
    expected.addArray ({ "Bypass",
                         "Formant 1 Power",
                         "Formant 2 Power",
                         "Formant 3 Power",
                         "Soft Clip",
                         "Vowel LFO Sync",
                         "Vowel LFO Power",
                         "Emphasis LFO Sync",
                         "Emphasis LFO Power",
                         "Drift LFO Sync",
                         "Drift LFO Power",
                         "Vowel LFO Wave",
                         "Drift LFO Wave",
                         "Emphasis LFO Wave" });

    EXPECT_EQ (fixture.processor.getParameterLocks(), expected);
    EXPECT_EQ (fixture.processor.getParameterLockText(), expected.joinIntoString ("|"));
    // 24 knobs, Bypass, ten other switches and three waves: 38 names.
    EXPECT_EQ (expected.size(), 24 + 1 + 10 + 3);

    window.actionListenerCallback ("unLockParameterAll");
    // Bypass stays in the list even after the unlock message.
    EXPECT_EQ (fixture.processor.getParameterLocks(), juce::StringArray ("Bypass"));
}

TEST_F (ControlBinding, LockMessageFromAKnobUpdatesTheList)
{
    auto* gain = window.findKnob (P::gain);
    ASSERT_NE (gain, nullptr);
    // Stands for choosing the lock item, without opening the menu. The knob's message then reaches
    // the window through the message loop, so the list is polled.
    gain->handleMenuResult (corvel::CorvelKnob::lockItem);

    ASSERT_TRUE (uitest::pumpUntil ([&] { return fixture.processor.getParameterLocks().contains ("Gain"); }));
    EXPECT_EQ (fixture.processor.getParameterLockText(), "Gain|Bypass");
}

TEST_F (ControlBinding, EditOpensTheCustomVowelEditorWithTheCustomVowels)
{
    fixture.processor.setCustomVowel (4, "qq", { 111, 2222, 3333 });
    window.getEditButton().onClick();

    EXPECT_EQ (fixture.parameter (P::genre).getValue(), 0.0f) << "the voice changes only on OK";
    auto& editor = window.getCustomVowelEditor();
    EXPECT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getFormantField (4, 0).getText(), "111");
    EXPECT_EQ (editor.getFormantField (4, 2).getText(), "3333");
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.getNameField (4).getText() == "qq"; }));
}

TEST_F (ControlBinding, SettingsUpdatedStoresTheCustomVowels)
{
    window.getEditButton().onClick();
    auto& editor = window.getCustomVowelEditor();
    // False suppresses the text-change notification, so the values have to be read from the fields
    // when OK is pressed.
    editor.getNameField (0).setText ("xy", false);
    editor.getFormantField (0, 0).setText ("abc", false);
    editor.getFormantField (0, 1).setText ("1234", false);
    editor.getFormantField (9, 2).setText (" 2600 Hz", false);

    // triggerClick posts the click to the message loop, so the editor closes during the pumping
    // below.
    editor.getOkButton().triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));

    const auto snapshot = fixture.snapshot();
    EXPECT_EQ (snapshot.customVowelNames[0], "xy");
    // Text without a leading number is stored as 0; in the last field the space before and the
    // unit after the number are ignored, giving 2600.
    EXPECT_EQ (snapshot.customFormants[0][0], 0);
    EXPECT_EQ (snapshot.customFormants[0][1], 1234);
    EXPECT_EQ (snapshot.customFormants[9][2], 2600);
    EXPECT_EQ (fixture.parameter (P::genre).getValue(), 1.0f) << "OK switches to the Custom voice";
    EXPECT_EQ (window.getVowelMenu().getItemTexts()[0], "xy");
}

TEST_F (ControlBinding, PressOnTheBackgroundClosesAnOpenEditBubbleSoon)
{
    auto& fader = window.getFormantSlider (0);
    fader.editValue();
    auto* bubble = fader.getEditBubble();
    ASSERT_NE (bubble, nullptr);
    // Without this check, a timer already running could pass for the effect of the press.
    ASSERT_FALSE (bubble->isTimerRunning());

    window.mouseDown (uitest::mouseEvent (window, { 700.0f, 20.0f }));
    EXPECT_TRUE (bubble->isTimerRunning());
    // The press starts a timer of 100 ms on the bubble instead of closing it on the spot.
    EXPECT_EQ (bubble->getTimerInterval(), 100);
}
