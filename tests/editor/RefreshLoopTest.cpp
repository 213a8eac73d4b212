// The 16 ms refresh: controls follow parameter changes made behind the window's back,
// the engine snapshot is taken only when the callback lock is free, and the pad
// follows the engine's published position.

#include "engine/ParameterIndex.h"
#include "services/GlobalSettings.h"
#include "support/HostAudioThread.h"
#include "uikit/CorvelInput.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace P = ParameterIndex;

namespace
{
// GoogleTest builds a new RefreshLoop object for each TEST_F, so each test starts with its own
// editor. The tests change parameters through setFromHost, call refresh() themselves and then read
// the controls, so they need no waiting for the timer.
class RefreshLoop : public ::testing::Test
{
protected:
    wintest::EditorFixture fixture;
    // Bound from fixture, so it must stay declared below it: members are initialised in
    // declaration order.
    TessaraPluginWindow& window = fixture.window();
};
} // namespace

TEST_F (RefreshLoop, ControlsFollowParametersChangedElsewhere)
{
    // All six parameters change before a single refresh, so one tick has to bring knobs, buttons
    // and toggles up to date together.
    fixture.setFromHost (P::smooth, 0.8f);
    fixture.setFromHost (P::softClip, 0.0f);
    fixture.setFromHost (P::bypass, 1.0f);
    fixture.setFromHost (P::formant2Power, 0.5f);
    fixture.setFromHost (P::vowelLfoPower, 1.0f);
    fixture.setFromHost (P::driftLfoSync, 1.0f);
    window.refresh();

    EXPECT_NEAR (window.findKnob (P::smooth)->getValue(), 0.8, 1.0e-6);
    EXPECT_FALSE (window.getSoftClipButton().getToggleState());
    EXPECT_TRUE (window.getBypassButton().getToggleState());
    EXPECT_TRUE (window.findToggle (P::vowelLfoPower)->getToggleState());

    // Exactly 0.5 counts as off, and the fader of a switched-off formant is dimmed.
    EXPECT_FALSE (window.findToggle (P::formant2Power)->getToggleState());
    // Slider indices count from zero, so index 1 belongs to formant2Power. Slider 0 is checked as
    // well, to show that the dimming stays with the formant that was switched off.
    EXPECT_TRUE (window.getFormantSlider (1).isDimmed());
    EXPECT_FALSE (window.getFormantSlider (0).isDimmed());

    // Synced by automation: the rate knob has one position per synced rate at once.
    EXPECT_TRUE (window.findToggle (P::driftLfoSync)->getToggleState());
    // Over a range of 0 to 1, an interval of 1/19 gives 19 steps and therefore 20 positions.
    EXPECT_DOUBLE_EQ (window.getLfoColumn (TessaraPluginWindow::driftColumn).rate.getInterval(), 1.0 / 19.0);

    // Switching the formant on again must undo the dimming, so refresh has to handle both
    // directions.
    fixture.setFromHost (P::formant2Power, 1.0f);
    window.refresh();
    EXPECT_FALSE (window.getFormantSlider (1).isDimmed());
}

TEST_F (RefreshLoop, LeavesAPressedKnobAlone)
{
    auto* knob = window.findKnob (P::gain);
    const auto before = knob->getValue();
    {
        // The override covers just the press. No mouseUp is sent when the block ends, so the knob
        // still counts as held during the next refresh.
        const corvel::CorvelInput::ScopedOverride input (juce::ModifierKeys::leftButtonModifier);
        knob->mouseDown (uitest::mouseEvent (*knob, { 30.0f, 40.0f }));
    }

    fixture.setFromHost (P::gain, 0.9f);
    window.refresh();
    // Compared exactly, without a tolerance: a held knob must not move at all, although its
    // parameter is now 0.9.
    EXPECT_EQ (knob->getValue(), before);

    knob->mouseUp (uitest::mouseEvent (*knob, { 30.0f, 40.0f }, {}));
    // The host's value was not lost while the knob was held. The first refresh after the release
    // reads the parameter again and moves the knob to 0.9.
    window.refresh();
    EXPECT_NEAR (knob->getValue(), 0.9, 1.0e-6);
}

TEST_F (RefreshLoop, ModulationRingsShowRunningLfos)
{
    fixture.setFromHost (P::driftLfoPower, 1.0f);
    // Both LFOs are powered, but just drift has an amount above zero. The emphasis ring must
    // therefore stay off: power without an amount is not enough.
    fixture.setFromHost (P::driftLfoAmount, 0.4f);
    fixture.setFromHost (P::emphasisLfoPower, 1.0f);
    fixture.setFromHost (P::emphasisLfoAmount, 0.0f);
    window.refresh();

    EXPECT_TRUE (window.getDriftKnob().isModulationActive());
    EXPECT_EQ (window.getDriftKnob().getModulationColour(), juce::Colour (0xFF6F907E));
    // The ring shows the value the processor reports for display, not the position of the knob.
    EXPECT_FLOAT_EQ (window.getDriftKnob().getModulationValue(), fixture.processor.getDisplayedDrift());
    EXPECT_FALSE (window.getEmphasisKnob().isModulationActive());

    fixture.setFromHost (P::emphasisLfoAmount, 0.2f);
    // The opposite case: drift keeps its amount of 0.4 but loses its power, which alone must turn
    // its ring off.
    fixture.setFromHost (P::driftLfoPower, 0.0f);
    window.refresh();
    EXPECT_TRUE (window.getEmphasisKnob().isModulationActive());
    EXPECT_EQ (window.getEmphasisKnob().getModulationColour(), juce::Colour (0xFFAC895D));
    EXPECT_FALSE (window.getDriftKnob().isModulationActive());
}

TEST_F (RefreshLoop, PadFollowsTheEngineUnlessDraggedOrCovered)
{
    auto& pad = window.getPad();

    // Without audio running, the engine publishes what the parameters set.
    fixture.setFromHost (P::driftAmount, 0.25f);
    fixture.setFromHost (P::emphasis, 0.5f);
    fixture.setFromHost (P::vowel, 0.6f); // vowel 3 of 6
    window.refresh();

    EXPECT_FLOAT_EQ (pad.getAmount(), 0.25f);
    // The emphasis value is a share of the largest radius, so 0.5 puts the pointer halfway out.
    EXPECT_FLOAT_EQ (pad.getRadius(), 0.5f * pad.getMaxRadius());
    EXPECT_EQ (pad.getSelectedIndex(), 3);
    EXPECT_EQ (window.getVowelMenu().getSelectedIndex(), 3);
    // The pointer's bounds are kept as the reference for the next step, because they show whether
    // the pointer itself moved on screen.
    const auto placed = pad.getPointer().getBounds();

    // While the About window is showing, a refresh must leave the pointer where it is, even though
    // the drift amount jumps from 0.25 to 0.75.
    window.getAboutWindow().setVisible (true);
    fixture.setFromHost (P::driftAmount, 0.75f);
    window.refresh();
    EXPECT_EQ (pad.getPointer().getBounds(), placed);
    // Hidden again before the drag, so that the next check depends on the dragging alone.
    window.getAboutWindow().setVisible (false);

    // While the user drags, the pointer follows the mouse only.
    const auto mouse = pad.getCentre().toFloat() + juce::Point<float> (0.0f, -40.0f);
    // The press, 40 pixels above the centre, already starts the drag. The bounds read after it are
    // the ones a refresh must not change.
    pad.mouseDown (uitest::mouseEvent (pad, mouse));
    const auto dragged = pad.getPointer().getBounds();
    fixture.setFromHost (P::driftAmount, 0.1f);
    window.refresh();
    EXPECT_EQ (pad.getPointer().getBounds(), dragged);

    pad.mouseUp (uitest::mouseEvent (pad, mouse, {}));
    uitest::pump(); // the drag's own change message writes the parameters
    // Set a second time because the message pumped above wrote the dragged position over the
    // earlier 0.1.
    fixture.setFromHost (P::driftAmount, 0.1f);
    window.refresh();
    EXPECT_FLOAT_EQ (pad.getAmount(), 0.1f);
}

TEST_F (RefreshLoop, TrailAgesFromTheRefreshAlsoWhileDragging)
{
    auto& pad = window.getPad();
    // Without the tail switched on, the zero points expected at the end would prove nothing.
    ASSERT_TRUE (pad.isShowingDotTail());
    fixture.setFromHost (P::smooth, 0.0f); // shortest tail: 180 ms
    window.refresh();

    const auto c = pad.getCentre().toFloat();
    // The press to the right of the centre and the drag to a place below it are two separate
    // positions, which gives the trail at least two points.
    pad.mouseDown (uitest::mouseEvent (pad, c + juce::Point<float> (60.0f, 0.0f)));
    pad.mouseDrag (uitest::mouseEvent (pad, c + juce::Point<float> (0.0f, 60.0f)));
    ASSERT_GE (pad.getNumTrailPoints(), 2);
    pad.stopTrailTimer(); // the window's refresh does the ageing

    // 250 ms is longer than the 180 ms tail, so all points have expired by the next refresh. The
    // sleep also blocks this thread, so no message is handled meanwhile.
    juce::Thread::sleep (250);
    window.refresh();
    EXPECT_EQ (pad.getNumTrailPoints(), 0);
    // Emptying the trail must not end the drag itself.
    EXPECT_TRUE (pad.isDragging());
    pad.mouseUp (uitest::mouseEvent (pad, c, {}));
}

TEST_F (RefreshLoop, NewVowelCountRebuildsMenuSlotsPadAndBackground)
{
    // The counts in this test match 2 + 8 * value: 0.375 gives 2 + 3 = 5 and 0.625 gives 2 + 5 =
    // 7.
    fixture.setFromHost (P::vowelAmount, 0.375f); // five vowels
    window.refresh();
    // Confirms the first rebuild, so that the seven found later come from a change and not from
    // the starting state.
    ASSERT_EQ (window.getVowelMenu().getNumItems(), 5);

    fixture.setFromHost (P::vowelAmount, 0.625f); // seven vowels
    window.refresh();

    EXPECT_EQ (window.getSnapshot().vowelCount, 7);
    EXPECT_EQ (window.getVowelMenu().getNumItems(), 7);
    EXPECT_EQ (window.getPad().getNumPoints(), 7);

    // There are ten slot boxes in all, and a box is visible when its index is below the vowel
    // count: here 0 to 6 are shown and 7 to 9 hidden.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ (window.getVowelSlotBox (slot).isVisible(), slot < 7) << slot;

    juce::Image target (juce::Image::ARGB, 1100, 600, true);
    juce::Graphics g (target);
    // The background's count is read after a paint. Painting into an image makes that happen
    // without a window on screen.
    window.paint (g);
    EXPECT_EQ (window.getBackgroundVowelCount(), 7);
}

TEST_F (RefreshLoop, ShapeBoxesFollowTheWaveParameters)
{
    fixture.setFromHost (P::emphasisLfoWave, 0.4f); // square
    fixture.setFromHost (P::vowelLfoWave, 0.8f); // random
    fixture.setFromHost (P::driftLfoPhase, 0.25f);
    window.refresh();

    auto& emphasis = window.getLfoColumn (TessaraPluginWindow::emphasisColumn).shape;
    auto& vowel = window.getLfoColumn (TessaraPluginWindow::vowelColumn).shape;
    auto& drift = window.getLfoColumn (TessaraPluginWindow::driftColumn).shape;
    EXPECT_EQ (emphasis.getSelectedIndex(), 2);
    // List position and shape number are separate values: the square sits at index 2 but is shape
    // 3, while random is 4 in both. One must not be used in place of the other.
    EXPECT_EQ (emphasis.getShape(), 3);
    EXPECT_EQ (vowel.getSelectedIndex(), 4);
    EXPECT_EQ (vowel.getShape(), 4);
    EXPECT_FLOAT_EQ (drift.getPhase(), 0.25f);
}

TEST_F (RefreshLoop, RestoresTheBoxCaptions)
{
    auto labels = window.getCaptionLabels();

    // The captions are found by their text and overwritten, so that the refresh has something to
    // put back.
    for (auto* label : labels)
        if (label->getText() == "POLARITY" || label->getText() == "GENRE")
            label->setText ("x", juce::dontSendNotification);

    window.refresh();

    juce::StringArray texts;

    for (auto* label : labels)
        texts.add (label->getText());

    EXPECT_TRUE (texts.contains ("POLARITY"));
    EXPECT_TRUE (texts.contains ("GENRE"));
    // No "x" may be left, which shows that the overwritten labels themselves were restored.
    EXPECT_FALSE (texts.contains ("x"));
}

TEST_F (RefreshLoop, TimerRunsEvery16Ms)
{
    EXPECT_TRUE (window.isTimerRunning (TessaraPluginWindow::refreshTimerId));
    EXPECT_EQ (window.getTimerInterval (TessaraPluginWindow::refreshTimerId), 16);

    fixture.setFromHost (P::mix, 0.77f);
    // Nothing here calls refresh(), so the knob can reach 0.77 only through the running timer
    // while messages are pumped.
    EXPECT_TRUE (
        uitest::pumpUntil ([&] { return std::abs (window.findKnob (P::mix)->getValue() - 0.77) < 1.0e-6; }, 500));
}

//==============================================================================
TEST (RefreshLoopConcurrency, BusyLockKeepsTheOldSnapshotButControlsStillFollow)
{
    wintest::EditorFixture fixture;
    auto& window = fixture.window();
    // The starting count of six is what the snapshot must keep while the lock is busy.
    ASSERT_EQ (window.getSnapshot().vowelCount, 6);

    fixture.setFromHost (P::vowelAmount, 0.625f); // seven vowels
    fixture.setFromHost (P::smooth, 0.9f);

    // The two events put the threads in order: locked tells the test that the lock is held, and
    // release keeps it held until the checks are done.
    juce::WaitableEvent locked, release;
    std::thread host (
        [&]
        {
            // Taken on a second thread because a juce::CriticalSection is re-entrant: if this
            // thread held it, a try-lock in refresh() would still succeed.
            const juce::ScopedLock sl (fixture.processor.getCallbackLock());
            locked.signal();
            // The time limit lets the thread end even if the signal never comes.
            release.wait (5000);
        });

    locked.wait (5000);
    window.refresh();
    EXPECT_NEAR (window.findKnob (P::smooth)->getValue(), 0.9, 1.0e-6);
    // The knob reads its parameter and already follows. Pad and menu are built from the snapshot,
    // so they stay at six together with it.
    EXPECT_EQ (window.getSnapshot().vowelCount, 6);
    EXPECT_EQ (window.getPad().getNumPoints(), 6);
    EXPECT_EQ (window.getVowelMenu().getNumItems(), 6);

    release.signal();
    // After the join the lock is certainly free, so the next refresh must take the new snapshot
    // and bring all three counts to seven.
    host.join();

    window.refresh();
    EXPECT_EQ (window.getSnapshot().vowelCount, 7);
    EXPECT_EQ (window.getPad().getNumPoints(), 7);
    EXPECT_EQ (window.getVowelMenu().getNumItems(), 7);
}

TEST (RefreshLoopConcurrency, RefreshRunsAgainstAProcessingThread)
{
    wintest::EditorFixture fixture;
    auto& window = fixture.window();
    auto& processor = fixture.processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    fixture.setFromHost (P::driftLfoPower, 1.0f);
    fixture.setFromHost (P::emphasisLfoPower, 1.0f);
    fixture.setFromHost (P::vowelLfoPower, 1.0f);

    // Created after prepareToPlay, so the processor is prepared before the audio thread gets hold
    // of it.
    HostAudioThread audio (processor);

    // A fixed seed gives the same parameter values on each run; just the timing between the
    // threads varies.
    juce::Random random (3);

    for (int tick = 0; tick < 200; ++tick)
    {
        fixture.setFromHost (P::vowelAmount, random.nextFloat());
        fixture.setFromHost (P::genre, random.nextFloat());
        fixture.setFromHost (P::driftLfoSync, random.nextBool() ? 1.0f : 0.0f);
        window.refresh();

        // True at ticks 0, 20 and so on up to 180, which makes ten extra menu refreshes during the
        // run.
        if (tick % 20 == 0)
            window.refreshVowelMenu (true);
    }

    // During the loop a busy lock may leave an older snapshot in place. With the audio stopped,
    // the last refresh can take a current one, and the counts below must agree.
    audio.stop();

    window.refresh();
    EXPECT_EQ (window.getVowelMenu().getNumItems(), window.getSnapshot().vowelCount);
    EXPECT_EQ (window.getPad().getNumPoints(), juce::jlimit (2, 10, window.getSnapshot().vowelCount));
}

//==============================================================================
TEST_F (RefreshLoop, PresetBoxAndBrowserFollowTheProcessorsPreset)
{
    const auto folder = GlobalSettings().getPresetsFolder().getChildFile ("User/Pads");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Warm Pad.vlp");
    // An empty string is the result of a save that worked.
    ASSERT_EQ (fixture.processor.savePresetFile (file), juce::String());

    // A host state naming another preset: the box and the browser follow within one tick.
    fixture.processor.setCurrentPresetName (file.getFullPathName());
    window.refresh();
    // The browser keeps the full path, while the box shows the file name without folder and
    // extension.
    EXPECT_EQ (window.getPresetBrowser().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_EQ (window.getPresetBox().getText(), "Warm Pad");
}

TEST_F (RefreshLoop, LoadingTheBrowsersPresetShowsItAtOnce)
{
    const auto file = GlobalSettings().getPresetsFolder().getChildFile ("Bright.vlp");
    fixture.setFromHost (P::mix, 0.25f);
    fixture.setFromHost (P::softClip, 0.0f);
    ASSERT_EQ (fixture.processor.savePresetFile (file), juce::String());

    // Both values move away from the saved ones, and the refresh puts them on the controls, so the
    // load has something to change back.
    fixture.setFromHost (P::mix, 0.9f);
    fixture.setFromHost (P::softClip, 1.0f);
    window.refresh();

    // Picking the preset in the browser and loading it are two steps; loadBrowserPreset takes the
    // one picked here.
    window.getPresetBrowser().setCurrentPreset (file.getFullPathName());
    window.loadBrowserPreset();

    EXPECT_FLOAT_EQ (fixture.parameter (P::mix).getValue(), 0.25f);
    // No refresh() comes between the load and these checks, so loadBrowserPreset itself has to
    // update the knob, the button, the snapshot and the box.
    EXPECT_NEAR (window.findKnob (P::mix)->getValue(), 0.25, 1.0e-6);
    EXPECT_FALSE (window.getSoftClipButton().getToggleState());
    EXPECT_EQ (window.getSnapshot().presetName, file.getFullPathName());
    EXPECT_EQ (window.getPresetBox().getText(), "Bright");
}

TEST_F (RefreshLoop, NotificationsButtonShowsWhetherTheListIsOpen)
{
    auto& list = window.getNotificationWindow();
    EXPECT_FALSE (list.isVisible());
    EXPECT_TRUE (list.isAlwaysOnTop());
    EXPECT_EQ (list.getBounds(), window.getLocalBounds());

    // The list is shown directly and not through its button, so the button's state can come only
    // from the refresh.
    list.setVisible (true);
    window.refresh();
    EXPECT_TRUE (window.getNotificationsButton().getToggleState());

    list.setVisible (false);
    window.refresh();
    EXPECT_FALSE (window.getNotificationsButton().getToggleState());
}
