#include "uikit/CorvelBubble.h"

namespace corvel
{
CorvelBubble::CorvelBubble (float)
{
    setAlwaysOnTop (true);
    setAlpha (0.0f);
}

CorvelBubble::~CorvelBubble() = default;

void CorvelBubble::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void CorvelBubble::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void CorvelBubble::hide()
{
    if (getAlpha() <= 0.0f)
        return;

    if (isVisible())
        animator.animateComponent (this, getBounds(), 0.0f, 300, true, 1.0, 1.0);

    setVisible (false);

    // The fade runs on a proxy image; the bubble itself is transparent from now on, so
    // that a second hide before the fade has ended reports nothing.
    setAlpha (0.0f);
    sendChangeMessage();
}

void CorvelBubble::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void CorvelBubble::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (findColour (juce::BubbleComponent::backgroundColourId, true));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (findColour (juce::BubbleComponent::outlineColourId, true));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);

    g.setFont (font);
    g.setColour (findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
}
} // namespace corvel
