/*
 * Checks a fading bubble and a header box by what they paint and how they react to clicks. The
 * bubble tests run the message loop, because fades and change reports need it, and count the
 * reports a listener receives. The box tests paint into a transparent image without a window, so
 * untouched pixels can be told by their alpha of 0.
 */
#include "uikit/CorvelBubble.h"
#include "uikit/CorvelTopBox.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::Image paintToImage (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

// Counts callbacks received, not messages sent: JUCE merges change messages that are still waiting
// for the message loop.
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

struct BubbleFixture : public ::testing::Test
{
    void SetUp() override
    {
        owner.setBounds (0, 0, 200, 100);
        bubble.setBounds (20, 20, 120, 30);
        owner.addAndMakeVisible (bubble);
        bubble.addChangeListener (&counter);
    }

    // The counter is declared after the bubble and so is destroyed before it. Removing it here
    // keeps the bubble from holding a pointer to a dead listener.
    void TearDown() override { bubble.removeChangeListener (&counter); }

    // Fades in through the bubble's own animator and waits for full alpha. Tests of hiding need
    // this, since a bubble at alpha 0 counts as already hidden. A failed ASSERT leaves only this
    // helper, not the calling test.
    void showBubble()
    {
        bubble.getAnimator().fadeIn (&bubble, 300);
        ASSERT_TRUE (uitest::pumpUntil ([this] { return bubble.getAlpha() >= 1.0f; }));
    }

    juce::Component owner;
    corvel::CorvelBubble bubble { 14.0f };
    ChangeCounter counter;
};

TEST_F (BubbleFixture, StartsTransparentAndOnTop)
{
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
    EXPECT_TRUE (bubble.isAlwaysOnTop());
}

TEST_F (BubbleFixture, ClickFadesOutAndReportsOnceEvenWhenClickedTwice)
{
    showBubble();

    const auto click = uitest::mouseEvent (bubble, { 5.0f, 5.0f });
    // Two clicks and a direct hide() all arrive before the loop runs again, so the later calls
    // meet a fade that has already begun and must not add a report.
    bubble.mouseDown (click);
    bubble.mouseDown (click);
    bubble.hide();

    EXPECT_TRUE (uitest::pumpUntil ([this] { return ! bubble.isVisible(); }, 5000));
    uitest::pump (100); // room for a second report, which must not come
    EXPECT_EQ (counter.changes, 1);
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
}

TEST_F (BubbleFixture, HidingATransparentBubbleReportsNothing)
{
    bubble.hide();
    uitest::pump (50);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (bubble.isVisible()) << "a transparent bubble is left as it is";
}

TEST_F (BubbleFixture, PaintsItsColoursAndText)
{
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xFF102030));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xFFFF0000));
    owner.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFFFFFFF)); // inherited
    bubble.setFont (juce::Font (20.0f, juce::Font::bold));
    bubble.setText ("Hello");
    EXPECT_EQ (bubble.getText(), "Hello");

    juce::Image image (juce::Image::ARGB, 120, 30, true);
    {
        juce::Graphics g (image);
        // Calling paint directly leaves out the component's alpha, so the bubble can be checked
        // although it is still at alpha 0.
        bubble.paint (g);
    }

    EXPECT_EQ (image.getPixelAt (4, 15).getARGB(), 0xFF102030u);
    EXPECT_GT (image.getPixelAt (0, 15).getRed(), 0x60) << "outline";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

    // The scan stays clear of the edges because the pure red outline also has a brightness of 1
    // and would be counted. The background's brightest channel is 0x30, about 0.19, so what passes
    // 0.8 here is text.
    int whitePixels = 0;

    for (int x = 30; x < 90; ++x)
        for (int y = 5; y < 25; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                ++whitePixels;

    EXPECT_GT (whitePixels, 20) << "the text is drawn in the middle";
}

//==============================================================================
TEST (CorvelTopBox, PaintsFillAndBothOutlines)
{
    corvel::CorvelTopBox box;
    box.setSize (60, 30);
    const auto image = paintToImage (box);

    EXPECT_EQ (image.getPixelAt (30, 14).getARGB(), 0xFF1F2020u);

    // Both outlines run along x = 1, x = w - 1 and y = 1, half a pixel either side; the
    // lower one also one pixel below the upper one's bottom edge.
    for (const auto& edge : { juce::Point<int> (0, 14), juce::Point<int> (59, 14), juce::Point<int> (30, 0) })
    {
        const auto pixel = image.getPixelAt (edge.x, edge.y);
        // A line half a pixel either side of x = 1 covers only half of pixel 0, so the alpha is
        // given a lower limit, not an exact value.
        EXPECT_GT (pixel.getAlpha(), 0x40);
        EXPECT_LT (pixel.getRed(), 0x10);
    }

    const auto lowerEdge = image.getPixelAt (30, 29);
    EXPECT_GT (lowerEdge.getAlpha(), 0x40);
    EXPECT_NEAR (lowerEdge.getRed(), 0x1F, 2);
    EXPECT_NEAR (lowerEdge.getBlue(), 0x22, 2);
}

TEST (CorvelTopBox, TakesOwnColours)
{
    corvel::CorvelTopBox box;
    box.setSize (40, 20);
    box.setColours (juce::Colour (0xFF336699), juce::Colours::white, juce::Colours::red);
    EXPECT_EQ (paintToImage (box).getPixelAt (20, 9).getARGB(), 0xFF336699u);
    EXPECT_EQ (box.getLowerOutlineColour(), juce::Colours::red);
}

TEST (CorvelTopBox, TooNarrowBoxDrawsNothing)
{
    // The outlines run from x = 1 to x = w - 1, which leaves a width of w - 2: -1 and 0 for these
    // two boxes, so there is no area to draw.
    for (int width : { 1, 2 })
    {
        corvel::CorvelTopBox box;
        box.setSize (width, 20);
        const auto image = paintToImage (box);

        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << width;
    }
}

TEST (CorvelTopBox, ClicksPassThroughToButtonsOverAndUnderIt)
{
    juce::Component header;
    header.setSize (200, 40);
    // getComponentAt skips invisible components, and a plain Component starts out invisible.
    header.setVisible (true);

    juce::TextButton under ("under");
    under.setBounds (10, 5, 40, 30);
    header.addAndMakeVisible (under);

    corvel::CorvelTopBox box;
    box.setBounds (0, 0, 200, 40);
    header.addAndMakeVisible (box); // on top of the button

    // The box was added last and covers both points, so it would be returned if it took clicks. At
    // (20, 20) the search falls through to the button, at (150, 20) to the header itself.
    EXPECT_EQ (header.getComponentAt (20, 20), &under);
    EXPECT_EQ (header.getComponentAt (150, 20), &header);
}
} // namespace
