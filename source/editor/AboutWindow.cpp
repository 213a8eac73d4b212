/*
 * Shows a centred box with logo, version, credits and notice, which fades in and closes on presses
 * outside the logo. resized() works out the box from the list of credits and then has
 * layoutContents() place everything; paint() draws the box from the same position and size, so
 * these have to be current before either runs. show() does the layout itself before fading in.
 * mouseDown() sends a press one of three ways: to the logo's click counter, to hiding the speech
 * bubble, or to the count that closes the window.
 */
#include "editor/AboutWindow.h"

#include "services/ProductInfo.h"

#include <BinaryData.h>

namespace
{
const juce::String bubbleGreeting ("You are uncommonly curious!");
} // namespace

// The logo is null if the image data can't be read, which layoutContents() checks for.
AboutWindow::AboutWindow()
    : logo (juce::Drawable::createFromImageData (BinaryData::about_logo_svg, BinaryData::about_logo_svgSize))
{
    setAlwaysOnTop (true);

    addCredit ("DSP & Code", { "Mara Ellison" });
    addCredit ("Design", { "Jonas Brandt", "Ines Okafor" });
    addCredit ("QA", { "Theo Lindqvist" });
}

AboutWindow::~AboutWindow()
{
    // Running fades are stopped where they are, and the bubble lets go of its pointer to this
    // window before the members are destroyed.
    animator.cancelAllAnimations (false);
    bubble.getAnimator().cancelAllAnimations (false);
    bubble.removeMouseListener (this);
}

// Only stores the entry; its labels and the extra box height appear at the next resized().
void AboutWindow::addCredit (const juce::String& role, const juce::StringArray& names)
{
    credits.add ({ role, names });
}

// show() sets these to 0 and 1, so a caller that wants other numbers has to call this after
// show(). With 0 and 2 the window closes at the second outside press.
void AboutWindow::setClickState (int outsideClicksSoFar, int clicksToClose) noexcept
{
    outsideClicks = outsideClicksSoFar;
    closeAfterClicks = clicksToClose;
}

void AboutWindow::show()
{
    resized();
    animator.fadeIn (this, fadeInMs);
    setClickState (0, 1);
    bubble.hide();
}

//==============================================================================
void AboutWindow::resized()
{
    // Starts from the fixed part each time, so repeated calls don't add up. The constructor's
    // three credits with four names give 234 + 3 * 15 + 4 * 15 = 339.
    boxHeight = 234;

    for (const auto& credit : credits)
        boxHeight += 15 + 15 * credit.names.size();

    boxX = (getWidth() - boxWidth) / 2;
    boxY = (getHeight() - boxHeight) / 2;
    layoutContents();
}

void AboutWindow::placeLabel (juce::Label& label,
                              juce::Rectangle<int> bounds,
                              const juce::Font& font,
                              const juce::String& text)
{
    label.setBounds (bounds);
    label.setFont (font);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    // Presses pass through the labels to the window, where mouseDown() handles them.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void AboutWindow::layoutContents()
{
    const auto w = boxWidth;
    // Deleting the old labels also takes them out of the window; otherwise each layout would put
    // another set on top.
    creditLabels.clear();

    if (logo != nullptr)
    {
        addAndMakeVisible (*logo);
        logo->setTransformToFit (juce::Rectangle<int> (boxX, boxY + 11, w, 48).toFloat(),
                                 juce::RectanglePlacement::centred);
        logo->replaceColour (juce::Colours::black, findColour (juce::Label::textColourId));
    }

    placeLabel (titleLabel, { boxX, boxY + 73, w, 20 }, juce::Font (16.0f, juce::Font::bold), ProductInfo::productName);
    placeLabel (versionLabel,
                { boxX, boxY + 93, w, 20 },
                juce::Font (12.0f, juce::Font::plain),
                juce::String ("Version ") + ProductInfo::version + " (build " + ProductInfo::buildIdentifier + ")");

    // Each credit takes 32 plus 16 per name. From boxY + 125 the constructor's credits start at
    // 125, 173 and 237 and leave y at 285, so the notice runs from 290 to 332 inside the 339 high
    // box.
    auto y = boxY + 125;

    for (const auto& credit : credits)
    {
        auto* role = creditLabels.add (std::make_unique<juce::Label>());
        placeLabel (*role, { boxX, y, w, 22 }, juce::Font (14.0f, juce::Font::bold), credit.role);

        for (int k = 1; k <= credit.names.size(); ++k)
        {
            auto* name = creditLabels.add (std::make_unique<juce::Label>());
            placeLabel (*name, { boxX, y + 16 * k, w, 22 }, juce::Font (14.0f, juce::Font::plain), credit.names[k - 1]);
        }

        y += 16 * credit.names.size() + 32;
    }

    placeLabel (noticeLabel,
                { boxX, y + 5, w, 42 },
                juce::Font (14.0f, juce::Font::plain),
                juce::String::fromUTF8 ("\xc2\xa9 2024 Velmora\nAll rights reserved."));

    // Added without being made visible; the fourth logo click fades it in. Each layout also puts
    // the greeting back in place of any later text.
    addChildComponent (bubble);
    bubble.setBounds (boxX + 15, boxY + 78, w - 30, 38);
    bubble.setText (bubbleGreeting);

    const juce::Font bubbleFont (14.0f, juce::Font::plain);

    if (bubble.getFont() != bubbleFont)
        bubble.setFont (bubbleFont);

    bubble.addMouseListener (this, true);
}

//==============================================================================
void AboutWindow::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> box ((float) boxX + 1.0f,
                                      (float) boxY + 1.0f,
                                      (float) boxWidth - 2.0f,
                                      (float) boxHeight - 2.0f);
    g.setColour (juce::Colour (0xF2D2D2D2));
    g.fillRoundedRectangle (box, 9.0f);
    g.setColour (juce::Colour (0x73969696));
    g.drawRoundedRectangle (box, 9.0f, 1.0f);
}

void AboutWindow::handleLogoClick()
{
    ++logoClicks;

    // Replies come at exact counts, and the clicks between them leave the last text standing. Only
    // the fourth click shows the bubble; the later cases just change its text.
    switch (logoClicks)
    {
        case 4:
            bubble.getAnimator().fadeIn (&bubble, 300);
            bubble.sendChangeMessage();
            break;
        case 6:
            bubble.setText ("Look behind you,\na Three-Headed Monkey!");
            break;
        case 8:
            bubble.setText ("Banana Hammock.");
            break;
        case 10:
            bubble.setText ("What happens if you\nclick it 42 times?");
            break;
        case 38:
            bubble.setText ("The answer is...");
            break;
        case 42:
            bubble.setText ("42");
            break;
        default:
            break;
    }
}

void AboutWindow::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the bubble arrive here too (as its mouse listener), in its coordinates.
    const auto position = e.getEventRelativeTo (this).position;
    const auto band = getLogoBand().toFloat();

    // Tested before the bubble, so a press where the bubble lies over the band counts as a logo
    // click and doesn't hide it. The edges belong to the band.
    if (position.x >= band.getX() && position.x <= band.getRight() && position.y >= band.getY()
        && position.y <= band.getBottom())
    {
        handleLogoClick();
        return;
    }

    if (e.originalComponent == &bubble)
    {
        bubble.hide();
        return;
    }

    ++outsideClicks;

    // With the values from show(), the first outside press makes 1 >= 1 and closes. A window
    // already faded to nothing doesn't start another fade.
    if (outsideClicks >= closeAfterClicks && getAlpha() > 0.0f)
    {
        // The fade runs on a snapshot taken while the window is still showing, so it has to start
        // before the window is hidden, and hiding doesn't cut it short.
        animator.fadeOut (this, fadeOutMs);
        setVisible (false);
    }
}
