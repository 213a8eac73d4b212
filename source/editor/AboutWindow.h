#pragma once

#include "uikit/CorvelBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The overlay with the product's name, version and credits: a light rounded box of
    fixed width in the middle of the window, transparent around it. A click anywhere
    but on the logo closes it with a fade; clicks on the logo are counted, and from
    the fourth on a speech bubble appears with a series of texts.

    The main window owns it as a hidden child covering the whole window and opens it
    with show().
*/
class AboutWindow : public juce::Component
{
public:
    /** A credit row: a role and the people who held it. */
    struct Credit
    {
        juce::String role;
        juce::StringArray names;
    };

    AboutWindow();
    ~AboutWindow() override;

    /** Appends a credit row (shown from the next layout). */
    void addCredit (const juce::String& role, const juce::StringArray& names);

    /**
        Opens the window: lays it out again (re-centring the box), fades it in over
        35 ms, resets the click count so that the next outside click closes it, and
        hides the bubble. Opening an open window only lays it out again.
    */
    void show();

    /** Rebuilds and places the logo, the labels and the bubble for the current box. */
    void layoutContents();

    /** The click count after which an outside click closes the window, and the count so far. */
    void setClickState (int outsideClicksSoFar, int clicksToClose) noexcept;
    int getOutsideClicks() const noexcept { return outsideClicks; }
    int getLogoClicks() const noexcept { return logoClicks; }

    juce::Rectangle<int> getBoxBounds() const noexcept { return { boxX, boxY, boxWidth, boxHeight }; }

    /** The band of the logo, where clicks count as logo clicks (edges included). */
    juce::Rectangle<int> getLogoBand() const noexcept { return { boxX, boxY + 11, boxWidth, 48 }; }

    const juce::Array<Credit>& getCredits() const noexcept { return credits; }
    const juce::OwnedArray<juce::Label>& getCreditLabels() const noexcept { return creditLabels; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    juce::Label& getNoticeLabel() noexcept { return noticeLabel; }
    juce::Drawable* getLogo() const noexcept { return logo.get(); }
    corvel::CorvelBubble& getBubble() noexcept { return bubble; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    static constexpr int fadeInMs = 35;
    static constexpr int fadeOutMs = 300;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void placeLabel (juce::Label& label, juce::Rectangle<int> bounds, const juce::Font& font, const juce::String& text);
    void handleLogoClick();

    std::unique_ptr<juce::Drawable> logo;
    juce::Label titleLabel, versionLabel, noticeLabel;
    corvel::CorvelBubble bubble { 0.99f };
    juce::ComponentAnimator animator;
    juce::Array<Credit> credits;
    juce::OwnedArray<juce::Label> creditLabels;
    const int boxWidth = 240;
    int boxHeight = 260;
    int boxX = 1, boxY = 1;
    int outsideClicks = 0;
    int closeAfterClicks = 1;
    int logoClicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
