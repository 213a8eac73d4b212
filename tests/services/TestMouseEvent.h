/*
 * Builds a mouse event without a window or real input, so a test can hand it straight to a
 * component's handler.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A left click at (5, 5) on a component, for calling its mouse handlers directly. */
inline juce::MouseEvent makeMouseEvent (juce::Component& target)
{
    /* One time and one position serve both the event and its mouse-down, so the handler sees a
       single click with zero drag distance and zero press length. */
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             { 5.0f, 5.0f },
                             juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &target,
                             &target,
                             now,
                             { 5.0f, 5.0f },
                             now,
                             1,
                             false);
}
