#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    A rounded one-line text bubble. Its owner fades it in with getAnimator() and listens
    to it as a change listener; a click on the bubble fades it out and sends one change
    message.
*/
class CorvelBubble : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** The argument is kept for callers that pass a size; it has no effect. */
    explicit CorvelBubble (float unused = 0.0f);
    ~CorvelBubble() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /**
        Fades the bubble out and reports it once. A bubble that is already transparent
        stays as it is and reports nothing.
    */
    void hide();

    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Font font;
    juce::String text;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelBubble)
};
} // namespace corvel
