/*
 * Shows a knob's value in three kinds of bubble and lets one of them write a typed value back to
 * the parameter. The popup is deleted by its own timer, while the other two fade away and are kept
 * for the next showing. Their alpha doubles as state: a fade-in starts only from zero. A
 * fading-out bubble still reports its old alpha, so the fade has to be ended first, by setText for
 * the bubble knob and by finishHiding for the edit bubble.
 */
#include "uikit/CorvelKnobBubbles.h"

namespace corvel
{
namespace
{
/** True while a fade-out runs on a proxy image: the component itself is hidden already
    and keeps its old alpha until the fade ends. */
bool isFadingOut (const juce::ComponentAnimator& animator, juce::Component& c)
{
    return ! c.isVisible() && animator.isAnimating (&c);
}

/** Fades a component to transparent and hides it. A showing component fades through a
    proxy image (the animator hides the real one at once); a fade-out already under way
    goes on undisturbed. Any other component stops where it is and goes. */
void fadeAway (juce::ComponentAnimator& animator, juce::Component& c, int milliseconds)
{
    // A repeated call during a fade-out fails this test, because the component is already hidden,
    // and the next test then leaves the running fade alone.
    if (c.getAlpha() > 0.0f && c.isShowing())
    {
        animator.animateComponent (&c, c.getBounds(), 0.0f, milliseconds, true, 1.0, 1.0);
    }
    else if (! isFadingOut (animator, c))
    {
        // Without the cancel, a fade-in still under way would raise the alpha again after it is
        // zeroed.
        animator.cancelAnimation (&c, false);
        c.setAlpha (0.0f);
    }

    c.setVisible (false);
}

/** Ends a fade-out at once (transparent and hidden), so that the component can be shown again. */
void finishFadeOut (juce::ComponentAnimator& animator, juce::Component& c)
{
    // Cancelling with true jumps to the fade's end state. A running fade-in is left alone, since
    // its component is visible.
    if (isFadingOut (animator, c))
        animator.cancelAnimation (&c, true);
}

void fadeUp (juce::ComponentAnimator& animator, juce::Component& c, float alpha, int milliseconds)
{
    // No proxy is used here: the animator changes the component's own alpha, so it has to be
    // visible from the start.
    c.setVisible (true);
    animator.animateComponent (&c, c.getBounds(), alpha, milliseconds, false, 1.0, 1.0);
}

/** The rounded panel shared by the bubble knob and the edit bubble. */
void paintPanel (juce::Graphics& g, const juce::Component& c, const CorvelKnob& owner)
{
    // The inset keeps the one-pixel outline, which is centred on the edge, inside the component's
    // bounds.
    const auto area = c.getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (owner.findColour (juce::BubbleComponent::backgroundColourId, true));
    g.fillRoundedRectangle (area, 9.0f);
    g.setColour (owner.findColour (juce::BubbleComponent::outlineColourId, true));
    g.drawRoundedRectangle (area, 9.0f, 1.0f);
}
} // namespace

//==============================================================================
CorvelKnob::PopupDisplayComponent::PopupDisplayComponent (CorvelKnob& knob, float bubbleAlpha)
    : owner (knob)
    , font (knob.getLookAndFeel().getSliderPopupFont (knob))
    , alpha (bubbleAlpha)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&knob.getLookAndFeel());
    setAllowedPlacement (knob.getLookAndFeel().getSliderPopupPlacement (knob));
    // Rounds the alpha to a step of 1/255 and limits it to 0..1: 0.95 gives 242.25, so 242/255,
    // about 0.949.
    setAlpha ((float) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)) / 255.0f);
}

CorvelKnob::PopupDisplayComponent::~PopupDisplayComponent()
{
    setLookAndFeel (nullptr);
}

void CorvelKnob::PopupDisplayComponent::setText (const juce::String& newText)
{
    // Only stores the text. The base class asks getContentSize for the size when the bubble is
    // positioned, so set the text before that.
    text = newText;
}

void CorvelKnob::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void CorvelKnob::PopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

void CorvelKnob::PopupDisplayComponent::timerCallback()
{
    stopTimer();
    owner.popupDisplay.reset(); // deletes this; nothing below may touch it
}

//==============================================================================
CorvelKnob::CorvelBubbleKnob::CorvelBubbleKnob (CorvelKnob& knob, float alpha)
    : owner (knob)
    , font (knob.getLookAndFeel().getSliderPopupFont (knob))
    , targetAlpha (alpha)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&knob.getLookAndFeel());
    setAlpha (0.0f);
    // Clicks pass through to whatever lies beneath the bubble.
    setInterceptsMouseClicks (false, false);
}

CorvelKnob::CorvelBubbleKnob::~CorvelBubbleKnob()
{
    animator.cancelAllAnimations (false);
    setLookAndFeel (nullptr);
}

void CorvelKnob::CorvelBubbleKnob::setText (const juce::String& newText)
{
    // Jumps a running animation to its end. After a fade-out the alpha is then 0 and fadeIn can
    // start again; after a fade-in the bubble stands at its target alpha and fadeIn leaves it
    // there.
    animator.cancelAnimation (this, true);
    text = newText;

    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (text));
    // Centres the bubble under the knob, in the coordinates of the knob's parent. With a knob 60
    // wide and text 30 wide, x is the knob's x plus (60 - 50) / 2 = 5 and the width is 51, before
    // the popup offset shifts it.
    setBounds (owner.getX() + (owner.knobWidth - (textWidth + 20)) / 2 + (int) owner.popupOffsetX,
               owner.getY() + owner.knobHeight + 5 + (int) owner.popupOffsetY,
               textWidth + 21,
               3 + (int) (font.getHeight() * 1.6f));
    repaint();
}

void CorvelKnob::CorvelBubbleKnob::fadeIn (bool quick)
{
    // Drops a pending timed fade-out, so a bubble shown again is not taken away by the earlier
    // timer.
    stopTimer();

    if (getAlpha() <= 0.0f)
        fadeUp (animator, *this, targetAlpha, quick ? 10 : 300);
}

void CorvelKnob::CorvelBubbleKnob::fadeOut (bool quick)
{
    stopTimer();
    fadeAway (animator, *this, quick ? 20 : 300);
}

void CorvelKnob::CorvelBubbleKnob::paint (juce::Graphics& g)
{
    paintPanel (g, *this, owner);
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
}

void CorvelKnob::CorvelBubbleKnob::timerCallback()
{
    fadeOut (false);
    stopTimer();
}

//==============================================================================
CorvelKnob::CorvelBubbleEditValueKnob::CorvelBubbleEditValueKnob (CorvelKnob& knob, float alpha)
    : owner (knob)
    , targetAlpha (alpha)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&knob.getLookAndFeel());
    setAlpha (0.0f);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (editor);
    editor.setJustification (juce::Justification::centred);
    editor.setText ("0", juce::dontSendNotification);
    editor.addListener (this);
    editor.setWantsKeyboardFocus (true);
    editor.setFont (juce::Font (14.0f, juce::Font::plain));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xFF202020));
}

CorvelKnob::CorvelBubbleEditValueKnob::~CorvelBubbleEditValueKnob()
{
    // Passing false stops the animations where they are, without moving this dying component to
    // their end state.
    animator.cancelAllAnimations (false);
    editor.removeListener (this);
    setLookAndFeel (nullptr);
}

void CorvelKnob::CorvelBubbleEditValueKnob::finishHiding()
{
    finishFadeOut (animator, *this);
}

void CorvelKnob::CorvelBubbleEditValueKnob::fadeIn()
{
    stopTimer();

    if (getAlpha() <= 0.0f)
        fadeUp (animator, *this, targetAlpha, 300);
}

void CorvelKnob::CorvelBubbleEditValueKnob::hide()
{
    stopTimer();
    fadeAway (animator, *this, 300);
}

void CorvelKnob::CorvelBubbleEditValueKnob::paint (juce::Graphics& g)
{
    paintPanel (g, *this, owner);
}

void CorvelKnob::CorvelBubbleEditValueKnob::timerCallback()
{
    hide();
    stopTimer();
}

void CorvelKnob::CorvelBubbleEditValueKnob::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (auto* parameter = owner.getParameter())
    {
        // The text is parsed by the parameter itself into its normalised value. Without a
        // parameter, Return only reselects the text.
        const auto value = parameter->getValueForText (editor.getText());
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
        // Reads the value back, so the field shows what the parameter now holds, in its own format
        // and asking for at most 12 characters, rather than what was typed.
        editor.setText (parameter->getText (parameter->getValue(), 12), juce::dontSendNotification);
    }

    editor.grabKeyboardFocus();
    // Selects everything so that the next typing replaces the old value.
    editor.selectAll();
}

void CorvelKnob::CorvelBubbleEditValueKnob::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    startTimer (250);
}

void CorvelKnob::CorvelBubbleEditValueKnob::textEditorFocusLost (juce::TextEditor&)
{
    // Restarts the same timer that Escape uses, so a focus loss while that one is pending moves
    // the hiding to 500 ms from now. Calling fadeIn before then stops it and keeps the field open.
    startTimer (500);
}
} // namespace corvel
