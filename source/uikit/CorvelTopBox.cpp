#include "uikit/CorvelTopBox.h"

namespace corvel
{
CorvelTopBox::CorvelTopBox()
{
    setInterceptsMouseClicks (false, false);
}

void CorvelTopBox::setColours (juce::Colour fill, juce::Colour outline, juce::Colour lowerOutline)
{
    fillColour = fill;
    outlineColour = outline;
    lowerOutlineColour = lowerOutline;
    repaint();
}

void CorvelTopBox::setCornerRadius (int radius)
{
    cornerRadius = radius;
    repaint();
}

void CorvelTopBox::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth() - 2.0f;
    const auto h = (float) getHeight();
    const auto radius = (float) cornerRadius;

    // A box too small for its own outlines draws nothing (a stroked empty rectangle
    // would otherwise still show as a line).
    if (w <= 0.0f || h - 3.0f <= 0.0f)
        return;

    g.setColour (fillColour);
    g.fillRoundedRectangle (1.0f, 1.0f, w, h - 3.0f, radius);

    g.setColour (lowerOutlineColour);
    g.drawRoundedRectangle (1.0f, 1.0f, w, h - 2.0f, radius, 1.0f);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (1.0f, 1.0f, w, h - 3.0f, radius, 1.0f);
}
} // namespace corvel
