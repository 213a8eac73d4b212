/*
 * Paints the field in two passes around the framework's own drawing: fill and placeholder before
 * the child components, the outline after them. Both passes read the focus and the colours anew,
 * so the setters only store values and repaint.
 */
#include "presets/PresetBrowserMetadataEditor.h"

namespace corvel
{
PresetBrowserMetadataEditor::PresetBrowserMetadataEditor (const juce::String& editorName)
    : juce::TextEditor (editorName)
{
}

PresetBrowserMetadataEditor::~PresetBrowserMetadataEditor() = default;

void PresetBrowserMetadataEditor::setPlaceholder (const juce::String& text, juce::Colour colour)
{
    placeholder = text;
    placeholderColour = colour;
    // The framework's empty text would otherwise be drawn together with this placeholder.
    setTextToShowWhenEmpty ({}, juce::Colours::transparentBlack);
    repaint();
}

void PresetBrowserMetadataEditor::setHidePlaceholderWhenFocused (bool shouldHide)
{
    hidePlaceholderWhenFocused = shouldHide;
    repaint();
}

void PresetBrowserMetadataEditor::setFieldColours (juce::Colour newBackground,
                                                   juce::Colour newOutline,
                                                   juce::Colour newFocusedOutline)
{
    background = newBackground;
    outline = newOutline;
    focusedOutline = newFocusedOutline;
    repaint();
}

bool PresetBrowserMetadataEditor::hasFocusWithin() const
{
    // True also counts a focused child component as focus in the field.
    return hasKeyboardFocus (true);
}

bool PresetBrowserMetadataEditor::isShowingPlaceholder() const
{
    return isEmpty() && placeholder.isNotEmpty() && (! hidePlaceholderWhenFocused || ! hasFocusWithin());
}

void PresetBrowserMetadataEditor::paint (juce::Graphics& g)
{
    // The fill must come before the base class, which may draw on top of it; the placeholder comes
    // last.
    g.setColour (background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);

    juce::TextEditor::paint (g);

    if (isShowingPlaceholder())
    {
        g.setColour (placeholderColour);
        g.setFont (getFont());
        g.drawText (placeholder,
                    juce::Rectangle<int> (5, 0, juce::jmax (getWidth() - 10, 0), getHeight()),
                    juce::Justification::centredLeft,
                    true);
    }
}

void PresetBrowserMetadataEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);

    g.setColour (hasFocusWithin() ? focusedOutline : outline);
    // The half-pixel inset centres the 1-pixel line on whole pixels, so it stays sharp and isn't
    // cut off at the edges.
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f,
                                                    0.5f,
                                                    (float) juce::jmax (getWidth() - 1, 0),
                                                    (float) juce::jmax (getHeight() - 1, 0)),
                            cornerSize,
                            1.0f);
}
} // namespace corvel
