#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Binds one control of the main window to what it changes, so that a host records each
    change a user makes as one edit.

    - A knob, value box or fader writes every new value to its own parameter, between the
      begin and the end of a change gesture given by its drag start and drag end (the
      kit's knobs wrap each change of theirs in a drag).
    - A toggle writes its new state (1 or 0) to a parameter inside a gesture of its own.
    - Any other control that broadcasts its changes (the pad, the vowel menus, the LFO
      shape boxes) runs a function on each change, which writes with writeInGesture.

    An optional function runs after each write. The attachment lives beside its control,
    is destroyed before it and then leaves the control unbound.
*/
class ControlAttachment : private juce::ChangeListener
{
public:
    using Callback = std::function<void()>;

    ControlAttachment (juce::Slider& knob, juce::AudioProcessorParameter& parameter, Callback afterChange = {});
    ControlAttachment (juce::Button& toggle, juce::AudioProcessorParameter& parameter, Callback afterClick = {});
    ControlAttachment (juce::ChangeBroadcaster& source, Callback onChange);
    ~ControlAttachment() override;

    /** Begin gesture, set, notify the parameter's listeners, end gesture. */
    static void writeInGesture (juce::AudioProcessorParameter& parameter, float value);

    /** Set and notify the parameter's listeners, without a gesture of its own. */
    static void write (juce::AudioProcessorParameter& parameter, float value);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::Slider* knob = nullptr;
    juce::Button* toggle = nullptr;
    juce::ChangeBroadcaster* source = nullptr;
    Callback onChange;

    JUCE_DECLARE_NON_COPYABLE (ControlAttachment)
};
