/*
 * Checks the about window's layout, its click handling and the bubble texts that repeated logo
 * clicks bring up. The fixture keeps the window hidden inside a host of fixed size, so box
 * positions can be checked as exact numbers; a test that clicks first calls open(), which shows
 * the window and runs the message loop until it is opaque. Clicks are handed straight to the mouse
 * handlers, and the window's logo and outside counters show how they were taken.
 */
#include "editor/AboutWindow.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The about window as the main window holds it: a hidden child covering 1100 x 600. */
struct AboutFixture : public ::testing::Test
{
    AboutFixture()
    {
        host.window.addChildComponent (about);
        about.setBounds (host.window.getLocalBounds());
    }

    // Jumps running fades to their end, so that none is still working on the window while it is
    // destroyed.
    ~AboutFixture() override { about.getAnimator().cancelAllAnimations (true); }

    void clickAt (juce::Point<float> p)
    {
        const auto e = uitest::mouseEvent (about, p);
        about.mouseDown (e);
    }

    /** Opens the window and waits for its fade-in (a click at alpha 0 closes nothing). */
    void open()
    {
        about.show();
        // A failed ASSERT in a helper leaves the helper and not the calling test.
        ASSERT_TRUE (uitest::pumpUntil ([this] { return about.getAlpha() >= 1.0f; }));
    }

    void clickLogo() { clickAt (about.getLogoBand().getCentre().toFloat()); }

    void clickBubble()
    {
        auto& bubble = about.getBubble();
        const auto e = uitest::mouseEvent (bubble, { 20.0f, 10.0f });
        bubble.mouseDown (e); // the bubble's own handler, then its listener
        about.mouseDown (e);
    }

    // Declared before the window, and so destroyed after the child it holds.
    edtest::HouseWindow host { 1100, 600 };
    AboutWindow about;
};
} // namespace

TEST_F (AboutFixture, TheBoxIsCentredAndSizedByItsCredits)
{
    // (1100 - 240) / 2 = 430 and (600 - 339) / 2 = 130.5, cut to 130.
    EXPECT_EQ (about.getBoxBounds(), juce::Rectangle<int> (430, 130, 240, 339));
    EXPECT_FALSE (about.isVisible());
    EXPECT_TRUE (about.isAlwaysOnTop());

    // Smaller than the box: negative corner, truncated toward zero.
    about.setSize (200, 300);
    EXPECT_EQ (about.getBoxBounds(), juce::Rectangle<int> (-20, -19, 240, 339));

    about.addCredit ("Thanks", { "Everyone", "Else" });
    about.setSize (1100, 600);
    EXPECT_EQ (about.getBoxBounds().getHeight(), 339 + 15 + 30);
}

TEST_F (AboutFixture, RowsFollowTheCredits)
{
    const auto box = about.getBoxBounds();
    juce::StringArray rows;

    for (auto* label : about.getCreditLabels())
    {
        // Text and offset from the box top go into one string, so a row out of order or out of
        // place fails the same comparison.
        rows.add (label->getText() + "@" + juce::String (label->getY() - box.getY()));
        EXPECT_EQ (label->getWidth(), 240);
        EXPECT_EQ (label->getParentComponent(), &about);
    }

    EXPECT_EQ (rows.size(), 7);
    EXPECT_EQ (rows[0], "DSP & Code@125");
    EXPECT_TRUE (rows[1].endsWith ("@141"));
    // Lines within a credit are 16 apart, and a new heading comes 32 below the last name: 141 + 32
    // = 173 and 205 + 32 = 237.
    EXPECT_EQ (rows[2], "Design@173");
    EXPECT_TRUE (rows[3].endsWith ("@189") && rows[4].endsWith ("@205"));
    EXPECT_EQ (rows[5], "QA@237");
    EXPECT_TRUE (rows[6].endsWith ("@253"));

    EXPECT_EQ (about.getTitleLabel().getText(), "Tessara");
    EXPECT_EQ (about.getTitleLabel().getY() - box.getY(), 73);
    EXPECT_EQ (about.getVersionLabel().getText(), "Version " TESSARA_PROJECT_VERSION " (build T2A7)");
    EXPECT_EQ (about.getNoticeLabel().getBounds(), juce::Rectangle<int> (box.getX(), box.getY() + 290, 240, 42));
    EXPECT_EQ (juce::StringArray::fromLines (about.getNoticeLabel().getText()).size(), 2);

    ASSERT_NE (about.getLogo(), nullptr);
    const auto logo = about.getLogo()->getBoundsInParent();
    const auto band = about.getLogoBand();
    EXPECT_NEAR (logo.getCentreX(), band.getCentreX(), 1);
    EXPECT_NEAR (logo.getCentreY(), band.getCentreY(), 1);
    EXPECT_LE (logo.getHeight(), band.getHeight() + 2);

    // 15 + 210 + 15 fills the box width of 240.
    EXPECT_EQ (about.getBubble().getBounds(), juce::Rectangle<int> (box.getX() + 15, box.getY() + 78, 210, 38));
    EXPECT_FALSE (about.getBubble().isVisible());
}

TEST_F (AboutFixture, LabelsLetClicksThroughAndAnyOutsideClickCloses)
{
    open();
    ASSERT_TRUE (about.isVisible());

    const auto title = about.getTitleLabel().getBounds().getCentre();
    // The click helper skips JUCE's hit test, so it is checked here: the point over a label must
    // belong to the window itself.
    EXPECT_EQ (about.getComponentAt (title), &about);
    EXPECT_EQ (about.getComponentAt (about.getCreditLabels()[2]->getBounds().getCentre()), &about);

    clickAt (title.toFloat());
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (about.getOutsideClicks(), 1);
    EXPECT_EQ (about.getLogoClicks(), 0);

    // Open again: the count starts over, so the next click closes once more.
    open();
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getOutsideClicks(), 0);
    clickAt ({ 5.0f, 5.0f });
    EXPECT_FALSE (about.isVisible());
}

TEST_F (AboutFixture, TheLogoBandIncludesItsEdges)
{
    open();
    const auto band = about.getLogoBand();

    clickAt ({ (float) band.getX(), (float) band.getY() });
    // juce::Rectangle::contains leaves out the right and bottom edges, so this corner tells an
    // inclusive test from a plain contains.
    clickAt ({ (float) band.getRight(), (float) band.getBottom() });
    EXPECT_EQ (about.getLogoClicks(), 2);
    EXPECT_TRUE (about.isVisible());

    clickAt ({ (float) band.getX(), (float) band.getY() - 1.0f });
    EXPECT_EQ (about.getLogoClicks(), 2);
    EXPECT_FALSE (about.isVisible());
}

TEST_F (AboutFixture, LogoClicksBringTheBubbleAndItsTexts)
{
    open();
    auto& bubble = about.getBubble();

    for (int i = 0; i < 3; ++i)
        clickLogo();

    EXPECT_FALSE (bubble.isVisible());

    clickLogo(); // the fourth
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getText(), "You are uncommonly curious!");
    ASSERT_TRUE (uitest::pumpUntil ([&] { return bubble.getAlpha() >= 1.0f; }));

    // A click on the bubble hides it and leaves the window open.
    clickBubble();
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getOutsideClicks(), 0);

    clickLogo();
    clickLogo(); // the sixth: new text, still hidden
    EXPECT_EQ (bubble.getText(), "Look behind you,\na Three-Headed Monkey!");
    EXPECT_FALSE (bubble.isVisible());

    const std::pair<int, const char*> texts[] = { { 8, "Banana Hammock." },
                                                  { 10, "What happens if you\nclick it 42 times?" },
                                                  { 38, "The answer is..." },
                                                  { 42, "42" } };

    for (const auto& [count, text] : texts)
    {
        // The count carries on from six, so the four cases add 2, 2, 28 and 4 clicks.
        while (about.getLogoClicks() < count)
            clickLogo();

        EXPECT_EQ (bubble.getText(), text) << count;
    }

    for (int i = 0; i < 10; ++i)
        clickLogo();

    EXPECT_EQ (bubble.getText(), "42");
    // 42 + 10: clicks past the last text still count but leave the text as it is.
    EXPECT_EQ (about.getLogoClicks(), 52);
    EXPECT_TRUE (about.isVisible());
}

TEST_F (AboutFixture, ShowingTwiceRelaysOutAndStaysOpen)
{
    open();
    clickLogo();

    about.setSize (900, 500);
    EXPECT_EQ (about.getBoxBounds().getPosition(), juce::Point<int> (330, 80));
    EXPECT_EQ (about.getCreditLabels()[0]->getPosition(), juce::Point<int> (330, 80 + 125));
    // Still seven: laying out again must not add a second set of labels.
    EXPECT_EQ (about.getCreditLabels().size(), 7);

    about.show();
    EXPECT_TRUE (about.isVisible());
    EXPECT_FLOAT_EQ (about.getAlpha(), 1.0f);
    // Showing a window that is already open keeps the count, whereas opening it after a close
    // starts the outside count at 0 again.
    EXPECT_EQ (about.getLogoClicks(), 1);
}
