#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
/**
    Shows a warning box with one "OK" button on behalf of owner and returns at once.
    When the box closes, onClosed runs if it is set and the owner still exists.
*/
void showMessageBox (juce::Component* owner,
                     const juce::String& title,
                     const juce::String& message,
                     std::function<void()> onClosed = {});

/**
    Shows a question box with "OK" and "Cancel" on behalf of owner and returns at once.
    onConfirm runs once when the user answers OK and the owner still exists; Cancel,
    Escape or closing the box run nothing.
*/
void showConfirmBox (juce::Component* owner,
                     const juce::String& title,
                     const juce::String& message,
                     std::function<void()> onConfirm);
} // namespace corvel
