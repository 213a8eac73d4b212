/*
 * Turns control events into parameter writes: the knob and toggle constructors install lambdas on
 * their control, the broadcaster constructor registers a listener, and the destructor takes back
 * whichever was set up. The lambdas capture the parameter by reference, so it must live as long as
 * the attachment.
 */
#include "editor/ControlAttachment.h"

ControlAttachment::ControlAttachment (juce::Slider& k, juce::AudioProcessorParameter& parameter, Callback afterChange)
    : knob (&k)
{
    // The slider's own functions, so that a caller who sets a value without notification
    // (the randomizer) can still write it through onValueChange.
    k.onDragStart = [&parameter] { parameter.beginChangeGesture(); };
    k.onDragEnd = [&parameter] { parameter.endChangeGesture(); };
    k.onValueChange = [&k, &parameter, afterChange]
    {
        // The slider's value is passed on unscaled, so its range has to be 0 to 1.
        write (parameter, (float) k.getValue());

        if (afterChange != nullptr)
            afterChange();
    };
}

ControlAttachment::ControlAttachment (juce::Button& t, juce::AudioProcessorParameter& parameter, Callback afterClick)
    : toggle (&t)
{
    // The click has flipped the state already.
    t.onClick = [&t, &parameter, afterClick]
    {
        writeInGesture (parameter, t.getToggleState() ? 1.0f : 0.0f);

        if (afterClick != nullptr)
            afterClick();
    };
}

ControlAttachment::ControlAttachment (juce::ChangeBroadcaster& s, Callback change)
    : source (&s)
    , onChange (std::move (change))
{
    s.addChangeListener (this);
}

ControlAttachment::~ControlAttachment()
{
    // Each constructor sets one of the three pointers, so one of these branches applies.
    if (knob != nullptr)
        knob->onDragStart = knob->onDragEnd = knob->onValueChange = nullptr;

    if (toggle != nullptr)
        toggle->onClick = nullptr;

    if (source != nullptr)
        source->removeChangeListener (this);
}

void ControlAttachment::writeInGesture (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    write (parameter, value);
    parameter.endChangeGesture();
}

void ControlAttachment::write (juce::AudioProcessorParameter& parameter, float value)
{
    // setValue alone tells no listener; the host hears of the change through the second call.
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}

void ControlAttachment::changeListenerCallback (juce::ChangeBroadcaster*)
{
    onChange();
}
