/*
 * Draws a cross by hand: a rounded background while the button is hovered or pressed, then two
 * diagonal lines on top. setColours replaces the stored colours and asks for a repaint, and
 * paintButton picks among them by the button's state.
 */
#include "presets/PresetBrowserCloseButton.h"

namespace corvel
{
PresetBrowserCloseButton::PresetBrowserCloseButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

PresetBrowserCloseButton::~PresetBrowserCloseButton() = default;

void PresetBrowserCloseButton::setColours (juce::Colour hover, juce::Colour icon, juce::Colour iconDown)
{
    hoverColour = hover;
    iconColour = icon;
    iconDownColour = iconDown;
    repaint();
}

void PresetBrowserCloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const juce::Rectangle<float> area (1.0f,
                                       1.0f,
                                       (float) juce::jmax (getWidth() - 2, 0),
                                       (float) juce::jmax (getHeight() - 2, 0));

    if (highlighted || down)
    {
        g.setColour (hoverColour.withMultipliedAlpha (down ? 0.95f : 0.75f));
        g.fillRoundedRectangle (area, 5.0f);
    }

    g.setColour (down ? iconDownColour : iconColour);

    // The far ends stay at 6 or more, so a very small button shrinks the cross to a point instead
    // of flipping it. At width 24 the area is 22 wide and right is 18, 6 short of the edge.
    const auto right = juce::jmax (area.getWidth() - 10.0f, 0.0f) + 6.0f;
    const auto bottom = juce::jmax (area.getHeight() - 10.0f, 0.0f) + 6.0f;
    g.drawLine (6.0f, 6.0f, right, bottom, 1.6f);
    g.drawLine (6.0f, bottom, right, 6.0f, 1.6f);
}
} // namespace corvel
