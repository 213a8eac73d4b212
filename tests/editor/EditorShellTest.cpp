// The editor shell: its size from the stored design scale, host sizes with the design
// fitted and centred, the resize grip with its limits and double-click reset, and the
// delayed settings write.

#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"
#include "uikit/RoundedResizeGrip.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The per-product settings file as another reader would see it now. */
std::unique_ptr<juce::XmlElement> readProductSettings()
{
    // Used only to find the path. The file itself is parsed from disk, so the result shows what
    // was really written; it is null when the file is missing or is not valid XML.
    GlobalSettings settings;
    return juce::XmlDocument::parse (settings.getProductSettingsFile());
}

double storedWindowSize()
{
    // Returns -1 both for a missing file and for a missing attribute, which no real scale can
    // equal.
    auto xml = readProductSettings();
    return xml != nullptr ? xml->getDoubleAttribute (ProductInfo::Keys::windowSize, -1.0) : -1.0;
}

void resizeByHost (TessaraProcessorEditor& editor, int w, int h)
{
    // Goes through the editor's constrainer, unlike a plain setSize, so the minimum size applies.
    editor.setBoundsConstrained ({ editor.getX(), editor.getY(), w, h });
}
} // namespace

TEST (EditorShell, OpensAtTheStoredScale)
{
    struct Case
    {
        double scale;
        int width, height;
    };

    // The sizes are the scale times 1100 by 600, for example 0.75 gives 825 by 450. The last two
    // cases are the smallest and largest scale.
    for (const auto& c : { Case { 0.75, 825, 450 },
                           Case { 1.25, 1375, 750 },
                           Case { 1.0, 1100, 600 },
                           Case { 0.5, 550, 300 },
                           Case { 2.0, 2200, 1200 } })
    {
        wintest::EditorFixture fixture (c.scale);
        auto& editor = *fixture.editor;
        EXPECT_EQ (editor.getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor.getHeight(), c.height) << c.scale;

        // The window keeps its design size and is scaled as a whole.
        auto& window = fixture.window();
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 0, 1100, 600));
        // The transform holds floats, so the scale is narrowed the same way for an exact
        // comparison.
        EXPECT_EQ (window.getTransform(), juce::AffineTransform::scale ((float) c.scale));
        // Mapped through the transform, the window's right edge must meet the editor's, with no
        // gap and no overhang.
        EXPECT_EQ (editor.getLocalArea (&window, window.getLocalBounds()).getRight(), c.width);
    }
}

TEST (EditorShell, HostSizesAreKeptAndTheDesignFitsCentred)
{
    wintest::EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& window = fixture.window();

    // The expected scale is the smaller of width / 1100 and height / 600, held between 0.5 and 2.
    // For 1300 by 600 the height decides and gives 1.0, for 990 by 700 the width gives 0.9, and
    // 2560 by 1440 would give about 2.33 but stops at 2.
    struct Case
    {
        int width, height;
        double scale;
    };

    // As the VST3 wrapper passes on a host's size: straight to the editor's bounds.
    for (const auto& c : { Case { 1280, 1024, 1280.0 / 1100.0 },
                           Case { 1920, 1050, 1920.0 / 1100.0 },
                           Case { 2560, 1440, 2.0 },
                           Case { 960, 1040, 960.0 / 1100.0 },
                           Case { 1000, 900, 1000.0 / 1100.0 },
                           Case { 1300, 600, 1.0 },
                           Case { 990, 700, 0.9 },
                           Case { 3000, 1636, 2.0 },
                           Case { 1100, 600, 1.0 },
                           Case { 700, 300, 0.5 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor.setSize (c.width, c.height);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_DOUBLE_EQ (fixture.processor.getDesignScale(), c.scale);

        // The design, scaled as a whole, in the middle of the editor.
        const auto shown = editor.getLocalArea (&window, window.getLocalBounds().toFloat());
        EXPECT_NEAR (shown.getWidth(), 1100.0 * c.scale, 0.01);
        EXPECT_NEAR (shown.getHeight(), 600.0 * c.scale, 0.01);
        // Half a pixel is allowed because the centring may round to whole pixels.
        EXPECT_NEAR (shown.getCentreX(), c.width / 2.0, 0.5);
        EXPECT_NEAR (shown.getCentreY(), c.height / 2.0, 0.5);
    }

    // The constrainer the host reads keeps the minimum only.
    auto* constrainer = editor.getConstrainer();
    // The minimum is the design size at scale 0.5. A fixed aspect ratio here would stop hosts from
    // using sizes such as 1300 by 600.
    EXPECT_EQ (constrainer->getMinimumWidth(), 550);
    EXPECT_EQ (constrainer->getMinimumHeight(), 300);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);

    resizeByHost (editor, 3000, 1636);
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (3000, 1636));
    // Below the minimum, so the constrainer raises it to 550 by 300.
    resizeByHost (editor, 100, 50);
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (550, 300));
    EXPECT_EQ (fixture.processor.getDesignScale(), 0.5);
}

TEST (EditorShell, AReopenedEditorShowsTheScaleItWasClosedAt)
{
    TessaraAudioProcessor processor;

    // At 1234 by 673 the height decides: 673 / 600 is about 1.1217, which makes the width about
    // 1233.8. A scale worked out again from a width cut to 1233 would shrink a little at every
    // opening.
    for (const auto size : { juce::Point<int> (1280, 1024), juce::Point<int> (1234, 673), juce::Point<int> (560, 305) })
    {
        double shown = 0.0;
        {
            // The inner block destroys this editor before the next one is opened on the same
            // processor.
            TessaraProcessorEditor editor (processor);
            editor.setSize (size.x, size.y);
            shown = processor.getDesignScale();
        }

        // Opened and closed again and again, the whole pixels of the size never wear the scale down.
        for (int i = 0; i < 3; ++i)
        {
            TessaraProcessorEditor reopened (processor);
            // Compared exactly, because even a tiny loss would add up over many openings.
            EXPECT_EQ (processor.getDesignScale(), shown) << size.toString();
            EXPECT_EQ (reopened.getWindow()->getTransform(), juce::AffineTransform::scale ((float) shown));
        }
    }
}

TEST (EditorShell, ATinySizeFromAWindowManagerIsShownButNotKept)
{
    TessaraAudioProcessor processor;
    processor.setDesignScale (1.25);
    {
        TessaraProcessorEditor editor (processor);
        // Waits for the timer started on opening to finish; otherwise the later check could not
        // tell whether the tiny size had started a save.
        ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isTimerRunning(); }, 2500));

        // As the VST3 wrapper passes on its own window's size, with no constrainer between.
        editor.setSize (128, 128);
        // 128 / 1100 would be about 0.12, so the window is drawn at the lower limit of 0.5 while
        // the processor keeps its 1.25.
        EXPECT_EQ (editor.getWindow()->getTransform().getScaleFactor(), 0.5f);
        EXPECT_EQ (processor.getDesignScale(), 1.25);
        EXPECT_FALSE (editor.isTimerRunning());
    }

    TessaraProcessorEditor reopened (processor);
    // 1375 by 750 is the design size at the kept scale of 1.25.
    EXPECT_EQ (reopened.getWidth(), 1375);
    EXPECT_EQ (reopened.getHeight(), 750);
}

TEST (EditorShell, GripDragsKeepTheAspectRatioAndTheScaleLimits)
{
    wintest::EditorFixture fixture;
    auto& editor = *fixture.editor;
    juce::Component& grip = *editor.getResizeGrip(); // the mouse reaches it as any component

    // The cases cover a drag along the diagonal, drags along one axis, drags far past both limits
    // and a press without movement. The last starts at 2560 by 1440, above the largest scale, and
    // must still end within the limits.
    struct Case
    {
        int startWidth, startHeight, dragX, dragY;
    };

    // From the design size and from a window manager's size off the aspect ratio.
    for (const auto& c : { Case { 1100, 600, 330, 180 },
                           Case { 1100, 600, 500, 0 },
                           Case { 1100, 600, 0, -200 },
                           Case { 1100, 600, 3000, 3000 },
                           Case { 1100, 600, -900, -900 },
                           Case { 1280, 1024, 20, 20 },
                           Case { 2560, 1440, 0, 0 } })
    {
        SCOPED_TRACE (juce::String (c.startWidth) + " x " + juce::String (c.startHeight) + " dragged "
                      + juce::String (c.dragX) + ", " + juce::String (c.dragY));
        editor.setSize (c.startWidth, c.startHeight);

        const juce::Point<float> press (20.0f, 15.0f);
        const auto modifiers = juce::ModifierKeys::leftButtonModifier;
        grip.mouseDown (uitest::mouseEvent (grip, press, modifiers, 1));
        // The drag event also carries the press position, from which the distance dragged is
        // measured.
        grip.mouseDrag (uitest::mouseEvent (grip,
                                            press + juce::Point<float> ((float) c.dragX, (float) c.dragY),
                                            modifiers,
                                            1,
                                            press));
        grip.mouseUp (uitest::mouseEvent (grip, press, {}, 1));

        const auto w = editor.getWidth();
        const auto h = editor.getHeight();
        EXPECT_GE (w, 550);
        EXPECT_LE (w, 2200);
        // Width and height are whole pixels, so the ratio can be off by up to one.
        EXPECT_NEAR (h, w * 600.0 / 1100.0, 1.0);
        // One pixel of height changes the scale by 1 / 600, so this allows for two.
        EXPECT_NEAR (fixture.processor.getDesignScale(), w / 1100.0, 2.0 / 600.0);
    }
}

TEST (EditorShell, GripIsTheOnlyResizeCornerAndSitsBottomRight)
{
    wintest::EditorFixture fixture (0.75);
    auto& editor = *fixture.editor;
    auto* grip = editor.getResizeGrip();
    ASSERT_NE (grip, nullptr);

    // Counts the corner components among the direct children. One means that JUCE's own corner was
    // not added beside the grip.
    int corners = 0;

    for (auto* child : editor.getChildren())
        corners += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (corners, 1);
    EXPECT_TRUE (grip->isVisible());
    EXPECT_TRUE (grip->isAlwaysOnTop());
    EXPECT_EQ (grip->getBounds(), juce::Rectangle<int> (825 - 40, 450 - 30, 40, 30));

    resizeByHost (editor, 1650, 900);
    // At twice the size the grip still measures 40 by 30: it follows the corner but does not scale
    // with the design.
    EXPECT_EQ (grip->getBounds(), juce::Rectangle<int> (1650 - 40, 900 - 30, 40, 30));
}

TEST (EditorShell, DoubleClickOnTheGripRestoresTheDesignSizeAndSavesAtOnce)
{
    wintest::EditorFixture fixture (1.5);
    auto& editor = *fixture.editor;
    auto* grip = editor.getResizeGrip();

    // The event goes to the editor's handler but names the grip as its source, with a click count
    // of 2.
    editor.mouseDown (uitest::mouseEvent (*grip, { 20.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    // The handler only starts the timer. The size changes when it fires, so the test pumps until
    // the width is 1100.
    EXPECT_EQ (editor.getTimerInterval(), TessaraProcessorEditor::resetDelayMs);

    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.getWidth() == 1100; }, 1000));
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_EQ (fixture.processor.getDesignScale(), 1.0);
    // Already in the file when the new size is seen, without the usual wait, and no further save
    // is pending.
    EXPECT_EQ (storedWindowSize(), 1.0);
    EXPECT_FALSE (editor.isTimerRunning());
}

TEST (EditorShell, DoubleClickElsewhereDoesNotReset)
{
    wintest::EditorFixture fixture (1.5);
    auto& editor = *fixture.editor;
    // The timer from opening has to stop first, so that a running timer afterwards could only come
    // from the click.
    uitest::pumpUntil ([&] { return ! editor.isTimerRunning(); }, 2500);

    editor.mouseDown (
        uitest::mouseEvent (fixture.window(), { 600.0f, 300.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FALSE (editor.isTimerRunning());
    // Time enough for a reset started by mistake to show; 1650 is the design width at 1.5.
    uitest::pump (200);
    EXPECT_EQ (editor.getWidth(), 1650);
}

TEST (EditorShell, ABurstOfResizesIsSavedOnce1500MsAfterItsFirst)
{
    wintest::EditorFixture fixture;
    auto& editor = *fixture.editor;
    // The file must hold 1.0 before the burst, since the wait below ends as soon as the stored
    // value differs from it.
    ASSERT_TRUE (uitest::pumpUntil ([] { return storedWindowSize() == 1.0; }, 2500)); // the opening's own save

    const auto start = juce::Time::getMillisecondCounterHiRes();
    resizeByHost (editor, 1210, 660);
    uitest::pump (400);
    resizeByHost (editor, 1320, 720);
    uitest::pump (400);
    resizeByHost (editor, 1430, 780);

    ASSERT_TRUE (uitest::pumpUntil ([] { return storedWindowSize() != 1.0; }, 3000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // Saved with the last size, 1500 ms after the first resize (not 1500 ms after the last).
    EXPECT_DOUBLE_EQ (storedWindowSize(), 1.3);
    EXPECT_GE (elapsed, 1450.0);
    // The last resize comes about 800 ms after the first. A timer restarted by each resize would
    // save at about 2300 ms and miss this limit.
    EXPECT_LT (elapsed, 1500.0 + 800.0);
    EXPECT_FALSE (editor.isTimerRunning());
}

TEST (EditorShell, ClosingBeforeTheSaveKeepsTheScaleInTheProcessorOnly)
{
    TessaraAudioProcessor processor;
    {
        TessaraProcessorEditor editor (processor);
        // Lets the save from opening finish, so that the value read next stays put unless the
        // resize is saved.
        uitest::pumpUntil ([&] { return ! editor.isTimerRunning(); }, 2500);
        const auto before = storedWindowSize();

        resizeByHost (editor, 1375, 750);
        uitest::pump (100);
        EXPECT_EQ (storedWindowSize(), before);
    }

    // Longer than the 1500 ms delay, so a save that outlived the closed editor would have been
    // written by now.
    uitest::pump (1600);
    EXPECT_NE (storedWindowSize(), 1.25);

    TessaraProcessorEditor reopened (processor);
    // The size comes from the scale kept in the processor: 1.25 * 1100 = 1375.
    EXPECT_EQ (reopened.getWidth(), 1375);
    EXPECT_EQ (reopened.getHeight(), 750);
}

TEST (EditorShell, SaveWritesScaleGraphicsAndDotTailAndKeepsOtherKeys)
{
    TessaraAudioProcessor processor;

    // Another writer's key, written after this processor read the file.
    {
        // A save that wrote back only what the processor had read at its start would lose this
        // key.
        GlobalSettings other;
        other.loadProductSettings();
        other.setProductDouble ("SomethingElse", 7.0);
        other.saveProductSettings();
    }

    // Above the largest scale, so 2.0 is what must reach the file.
    processor.setDesignScale (3.0);
    processor.setBrightness (0.1f);
    processor.setContrast (-0.25f);
    processor.setShowDotTail (false);
    TessaraProcessorEditor::saveEditorSettings (processor);

    auto xml = readProductSettings();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getDoubleAttribute ("WindowSize"), 2.0);
    // 0.1f is not exactly 0.1, so the expected value is the float widened to double, with a little
    // room for the trip through text. -0.25 is exact in binary and can be compared directly.
    EXPECT_NEAR (xml->getDoubleAttribute ("Brightness"), (double) 0.1f, 1.0e-12);
    EXPECT_EQ (xml->getDoubleAttribute ("Contrast"), -0.25);
    EXPECT_EQ (xml->getStringAttribute ("ShowDotTail"), "0");
    EXPECT_EQ (xml->getDoubleAttribute ("SomethingElse"), 7.0);
}

TEST (EditorShell, PaintsBlackBehindTheWindow)
{
    wintest::EditorFixture fixture;
    // The image starts out transparent, so an opaque black pixel can only come from paint.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    fixture.editor->paint (g);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xFF000000));
    // JUCE does not draw what lies behind an opaque component, so paint has to cover the whole
    // area itself.
    EXPECT_TRUE (fixture.editor->isOpaque());
}
