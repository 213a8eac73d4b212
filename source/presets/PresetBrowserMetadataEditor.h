#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    A one-line text field with a rounded fill and outline of its own and a placeholder
    drawn while it is empty. Used for the browser's search box, its name and cell
    editors, and the fields of the save dialog.

    The field paints its own background and outline, so its framework colours for
    background and outlines are meant to be transparent.
*/
class PresetBrowserMetadataEditor : public juce::TextEditor
{
public:
    explicit PresetBrowserMetadataEditor (const juce::String& editorName = {});
    ~PresetBrowserMetadataEditor() override;

    /** Sets the text drawn while the field is empty (the framework's own empty text is cleared). */
    void setPlaceholder (const juce::String& text, juce::Colour colour);
    const juce::String& getPlaceholder() const noexcept { return placeholder; }
    juce::Colour getPlaceholderColour() const noexcept { return placeholderColour; }

    /** When set, the placeholder is not drawn while the field has the keyboard focus. */
    void setHidePlaceholderWhenFocused (bool shouldHide);

    /** The rounded fill and the outline colours (unfocused and focused). */
    void setFieldColours (juce::Colour background, juce::Colour outline, juce::Colour focusedOutline);
    juce::Colour getFieldBackground() const noexcept { return background; }
    juce::Colour getFieldOutline() const noexcept { return outline; }
    juce::Colour getFieldFocusedOutline() const noexcept { return focusedOutline; }

    /** True when the placeholder would be drawn now. */
    bool isShowingPlaceholder() const;

    static constexpr float cornerSize = 5.0f;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    bool hasFocusWithin() const;

    bool hidePlaceholderWhenFocused = false;
    juce::String placeholder;
    juce::Colour placeholderColour { juce::Colours::transparentBlack };
    juce::Colour background { 0xFFFFFFFF };
    juce::Colour outline { 0xFFA8ACA8 };
    juce::Colour focusedOutline { 0xFF777D77 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserMetadataEditor)
};
} // namespace corvel
