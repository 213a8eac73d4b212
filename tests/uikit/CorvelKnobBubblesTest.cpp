/*
 * Drives a film-strip knob with synthetic mouse and key events in a headless window and checks the
 * bubbles it opens: the value popup, the bubble knob and the edit bubble. Each test calls bind()
 * first, which picks the display mode and attaches the parameter, then presses the knob or calls
 * editValue() and follows the bubble's text, bounds, alpha and timers. Timers and fades advance
 * only while the message loop runs, so the tests pump it before they check a timed result.
 */
#include "uikit/CorvelKnobBubbles.h"
#include "support/FakeParameter.h"
#include "support/UiTestSupport.h"
#include "uikit/CorvelKnob.h"
#include "uikit/CorvelLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using corvel::CorvelKnob;

namespace
{
// The resource bytes are built into the program, so nothing is freed here; getNamedResource()
// writes their length to size and loadFrom() decodes them into a new image.
juce::Image loadStrip()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("knob_strip_a_png", size);
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

/** A 64 x 58 film-strip knob at (100, 80) in a window that hosts its bubbles. */
struct KnobBubbleFixture : ::testing::Test
{
    // The look-and-feel is set on the window, and children without one of their own inherit it, so
    // the knob and the bubbles placed in the window share it.
    KnobBubbleFixture()
    {
        window.setLookAndFeel (&lnf);
        window.setBounds (0, 0, 400, 300);
        window.addAndMakeVisible (knob);
        parameter.textForValue = [] (float v) { return juce::String (v, 2); };
    }

    // The body runs before any member is destroyed, so the window lets go of lnf while both still
    // exist. lnf is declared first and is therefore destroyed last.
    ~KnobBubbleFixture() override { window.setLookAndFeel (nullptr); }

    // The strip holds 65 frames of 58 rows. The popup offset (15, -30) comes back as the + 15 and
    // - 30 in the bounds that the geometry tests expect.
    void bind (int displayMode)
    {
        knob.setTextBoxMode (displayMode, &window);
        knob.attachParameter (&parameter, loadStrip(), 65, 100, 80);
        knob.setPopupOffset (15, -30);
    }

    void press() { knob.mouseDown (uitest::mouseEvent (knob, { 32.0f, 29.0f })); }
    void release() { knob.mouseUp (uitest::mouseEvent (knob, { 32.0f, 29.0f })); }

    // Taking the font from the same look-and-feel lets the expected sizes follow the real text
    // metrics instead of fixed pixel counts.
    juce::Font popupFont() { return lnf.getSliderPopupFont (knob); }

    corvel::CorvelLookAndFeel lnf;
    uitest::HeadlessWindow window;
    FakeParameter parameter { "Mix", 0.25f };
    CorvelKnob knob;
};
} // namespace

//==============================================================================
TEST_F (KnobBubbleFixture, PopupBubbleShowsTheValueAndGoesAfterRelease)
{
    bind (1);
    press();

    auto* popup = knob.getPopupDisplay();
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getParentComponent(), &window);
    EXPECT_TRUE (popup->isVisible());
    EXPECT_EQ (popup->getText(), "0.25");
    // JUCE keeps a component's alpha in eight bits: 0.95 x 255 = 242.25 is stored as 242.
    EXPECT_FLOAT_EQ (popup->getAlpha(), 242.0f / 255.0f);

    int w = 0, h = 0;
    popup->getContentSize (w, h);
    EXPECT_EQ (w, popupFont().getStringWidth ("0.25") + 18);
    EXPECT_EQ (h, (int) (popupFont().getHeight() * 1.6f));

    // It points at the knob from outside it.
    EXPECT_FALSE (popup->getBounds().intersects (knob.getBounds().reduced (2)));

    release();
    uitest::pump (100);
    // Still there 100 ms after the release, so the popup goes by a timer and not in mouseUp().
    // Once it is gone the local popup pointer dangles, and later steps ask the knob again.
    EXPECT_NE (knob.getPopupDisplay(), nullptr);
    EXPECT_TRUE (uitest::pumpUntil ([this] { return knob.getPopupDisplay() == nullptr; }));

    // A timer that fires while the mouse is still down: the next drag brings a new one.
    press();
    knob.getPopupDisplay()->deleteAfter (1);
    EXPECT_TRUE (uitest::pumpUntil ([this] { return knob.getPopupDisplay() == nullptr; }));
    knob.mouseDrag (uitest::mouseEvent (knob, { 32.0f, 20.0f }));
    ASSERT_NE (knob.getPopupDisplay(), nullptr);
    // The drag has moved the value away from 0.25, so the text is compared with what the knob now
    // reports.
    EXPECT_EQ (knob.getPopupDisplay()->getText(), knob.getTextFromValue (knob.getValue()));
    release();
}

//==============================================================================
TEST_F (KnobBubbleFixture, BubbleKnobGeometry)
{
    bind (2);
    press();

    auto* bubble = knob.getBubbleKnob();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &window);
    EXPECT_EQ (bubble->getText(), "0.25");
    // Both flags start as true, so the check passes only if the bubble reports false for each:
    // clicks go through it to whatever lies below.
    bool self = true, children = true;
    bubble->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    // With a text 24 pixels wide the bubble is 45 wide and starts at 100 + (64 - 44) / 2 + 15 =
    // 125. Its top is 80 + 58 + 5 - 30 = 113.
    const auto textWidth = (int) std::ceil (popupFont().getStringWidthFloat ("0.25"));
    const auto height = 3 + (int) (popupFont().getHeight() * 1.6f);
    EXPECT_EQ (bubble->getBounds(),
               juce::Rectangle<int> (100 + (64 - (textWidth + 20)) / 2 + 15, 80 + 58 + 5 - 30, textWidth + 21, height));

    bubble->setText ({});
    EXPECT_EQ (bubble->getWidth(), 21);
    release();
}

TEST_F (KnobBubbleFixture, BubbleKnobFadesInAndOut)
{
    bind (2);
    press();

    auto* bubble = knob.getBubbleKnob();
    ASSERT_NE (bubble, nullptr);
    EXPECT_TRUE (bubble->isVisible());
    // The margin of 0.001 is needed because the stored alpha is 242 / 255 = 0.94902, which is
    // below 0.95 but above 0.949.
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return bubble->getAlpha() >= 0.95f - 0.001f; }));

    // Released: 500 ms later it fades out over 300 ms and hides.
    release();
    EXPECT_TRUE (bubble->isTimerRunning());
    EXPECT_EQ (bubble->getTimerInterval(), 500);
    uitest::pump (100);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return ! bubble->isVisible() && bubble->getAlpha() <= 0.0f; }));

    // Shown again after a finished fade-out.
    press();
    // The pointer from the first press is still used here, so the test relies on the knob keeping
    // one bubble and showing it again.
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return bubble->getAlpha() >= 0.95f - 0.001f; }));

    // Leaving while it fades in: the exit timer fades it out from where it is.
    bubble->fadeOut (true);
    // Reaching alpha 0 first gives the next fade-in a known start, so that the exit 60 ms later
    // meets it on its way up.
    uitest::pumpUntil ([bubble] { return bubble->getAlpha() <= 0.0f; });
    bubble->fadeIn (false);
    uitest::pump (60);
    knob.mouseExit (uitest::mouseEvent (knob, { 200.0f, 200.0f }, {}));
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return ! bubble->isVisible() && bubble->getAlpha() <= 0.0f; }));
    release();
}

//==============================================================================
TEST_F (KnobBubbleFixture, EditBubbleGeometry)
{
    bind (1);
    knob.editValue();

    auto* bubble = knob.getEditBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &window);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (bubble->getBounds(), juce::Rectangle<int> (100 + 15, 80 + 5 - 30 + 58, 64, 28));
    // The editor is as large as the bubble but sits 2 pixels higher, so its top two rows are
    // clipped.
    EXPECT_EQ (bubble->getEditor().getBounds(), juce::Rectangle<int> (0, -2, 64, 28));
    EXPECT_EQ (bubble->getEditor().getText(), "0.25");
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return bubble->getAlpha() >= 0.95f - 0.001f; }));

    knob.setEditBubbleWidth (90);
    knob.editValue();
    // The extra width is split evenly around the knob: (90 - 64) / 2 = 13 pixels further left,
    // which gives x = 102.
    EXPECT_EQ (bubble->getBounds(), juce::Rectangle<int> (100 + 15 - 13, 80 + 5 - 30 + 58, 90, 28));

    knob.closeEditBubbleSoon();
    EXPECT_EQ (bubble->getTimerInterval(), 100);
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return ! bubble->isVisible(); }));
}

TEST_F (KnobBubbleFixture, ReturnSetsTheValueWithoutAGesture)
{
    bind (1);
    knob.editValue();
    auto* bubble = knob.getEditBubble();
    ASSERT_NE (bubble, nullptr);
    auto& editor = bubble->getEditor();

    editor.setText ("0.6");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Lets messages posted by the key press be handled before the results are read.
    uitest::pump (20);

    EXPECT_FLOAT_EQ (parameter.getValue(), 0.6f);
    EXPECT_EQ (parameter.setValueCalls, 1);
    EXPECT_EQ (parameter.valueChangedMessages, 1);
    // Neither count can be negative, so a sum of 0 proves that no gesture was begun or ended.
    EXPECT_EQ (parameter.gestureBegins + parameter.gestureEnds, 0);
    EXPECT_EQ (editor.getText(), "0.60");
    EXPECT_TRUE (bubble->isVisible());

    // The knob follows on its next refresh.
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    knob.refreshFromParameter();
    // The parameter holds a float, and 0.6f widened to double is about 0.60000002, hence a
    // tolerance instead of an exact match.
    EXPECT_NEAR (knob.getValue(), 0.6, 1.0e-6);

    // Return again with the same text sets the same value and keeps the field, all selected.
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    uitest::pump (20);
    EXPECT_EQ (parameter.setValueCalls, 2);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.6f);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (editor.getHighlightedRegion().getLength(), editor.getText().length());
}

TEST_F (KnobBubbleFixture, EscapeHidesAfter250MsWithoutApplying)
{
    bind (1);
    knob.editValue();
    auto* bubble = knob.getEditBubble();
    ASSERT_NE (bubble, nullptr);
    auto& editor = bubble->getEditor();

    // The typed value differs from the parameter's 0.25, so an Escape that applied it would show
    // in the checks below.
    editor.setText ("0.9");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    uitest::pump (20);

    EXPECT_TRUE (bubble->isTimerRunning());
    EXPECT_EQ (bubble->getTimerInterval(), 250);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return ! bubble->isVisible(); }));
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.25f);
    EXPECT_EQ (parameter.setValueCalls, 0);
}

TEST_F (KnobBubbleFixture, DragAndPressClosingRules)
{
    bind (2);
    knob.editValue();
    auto* bubble = knob.getEditBubble();
    ASSERT_NE (bubble, nullptr);

    // A plain press starts the 150 ms close (250 ms in display mode 2), a drag hides at once.
    press();
    EXPECT_EQ (bubble->getTimerInterval(), 250);
    knob.mouseDrag (uitest::mouseEvent (knob, { 32.0f, 20.0f }));
    // There is no pump between the drag and this check, so the 250 ms timer can't be what hid the
    // bubble.
    EXPECT_FALSE (bubble->isVisible());
    release();
}

TEST_F (KnobBubbleFixture, EditBubbleFadeOutRunsOnAndReopeningShowsItAgain)
{
    bind (1);
    knob.editValue();
    auto* bubble = knob.getEditBubble();
    ASSERT_NE (bubble, nullptr);
    ASSERT_TRUE (uitest::pumpUntil ([bubble] { return bubble->getAlpha() >= 0.95f - 0.001f; }));

    // Every drag event hides the bubble; the fade-out begun by the first one goes on
    // (its proxy image stays in the window until it ends).
    const auto childrenBefore = window.getNumChildComponents();
    bubble->hide();
    const auto childrenFading = window.getNumChildComponents();
    EXPECT_EQ (childrenFading, childrenBefore + 1);
    bubble->hide();
    EXPECT_EQ (window.getNumChildComponents(), childrenFading);

    // Edit Value during the fade-out brings the bubble back for typing.
    uitest::pump (20);
    ASSERT_TRUE (window.getNumChildComponents() == childrenFading);
    knob.editValue();
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_TRUE (uitest::pumpUntil ([bubble] { return bubble->getAlpha() >= 0.95f - 0.001f; }));
    // Waits on after the bubble is back, so that an earlier fade-out still in effect would have
    // time to hide it again.
    uitest::pump (400);
    EXPECT_TRUE (bubble->isVisible());
}
