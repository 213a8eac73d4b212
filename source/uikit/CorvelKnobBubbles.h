#pragma once

#include "uikit/CorvelKnob.h"

namespace corvel
{
/**
    The popup bubble of display mode 1: a speech bubble with an arrow pointing at the
    knob, showing its value. The knob deletes it when its timer fires.
*/
class CorvelKnob::PopupDisplayComponent : public juce::BubbleComponent, private juce::Timer
{
public:
    PopupDisplayComponent (CorvelKnob& owner, float alpha);
    ~PopupDisplayComponent() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** The knob deletes this bubble after the given time. */
    void deleteAfter (int milliseconds) { startTimer (milliseconds); }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics&, int width, int height) override;

private:
    void timerCallback() override;

    CorvelKnob& owner;
    juce::Font font;
    juce::String text;
    float alpha;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
};

/** The bubble knob of display mode 2: a rounded label under the knob, faded in and out. */
class CorvelKnob::CorvelBubbleKnob : public juce::Component, public juce::Timer
{
public:
    CorvelBubbleKnob (CorvelKnob& owner, float targetAlpha);
    ~CorvelBubbleKnob() override;

    /** Shows a text and sizes the bubble around it, under the knob. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Fades in over 10 ms (quick) or 300 ms; only a fully transparent bubble. */
    void fadeIn (bool quick);

    /** Fades out over 20 ms (quick) or 300 ms, then hides. */
    void fadeOut (bool quick);

    float getTargetAlpha() const noexcept { return targetAlpha; }

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    juce::ComponentAnimator animator;
    CorvelKnob& owner;
    juce::Font font;
    juce::String text;
    float targetAlpha;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelBubbleKnob)
};

/**
    The edit bubble: a rounded text field under the knob for typing a value. Return sets
    the parameter (without a change gesture) and keeps the field open; Escape closes it
    after 250 ms without applying anything.
*/
class CorvelKnob::CorvelBubbleEditValueKnob : public juce::Component,
                                              public juce::Timer,
                                              private juce::TextEditor::Listener
{
public:
    CorvelBubbleEditValueKnob (CorvelKnob& owner, float targetAlpha);
    ~CorvelBubbleEditValueKnob() override;

    juce::TextEditor& getEditor() noexcept { return editor; }

    /** Ends a fade-out that is still running, leaving the bubble transparent and hidden. */
    void finishHiding();

    /** Fades in over 300 ms when fully transparent. */
    void fadeIn();

    /** Fades out over 300 ms, then hides. */
    void hide();

    float getTargetAlpha() const noexcept { return targetAlpha; }

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    CorvelKnob& owner;
    juce::TextEditor editor;
    float targetAlpha;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelBubbleEditValueKnob)
};
} // namespace corvel
