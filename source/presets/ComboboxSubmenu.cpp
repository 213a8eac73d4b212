/*
 * The label's text is set only in setCurrentPreset, which asks the browser's path callback for the
 * current preset on each refresh, so the box stores no path of its own. Stepping just forwards -1
 * or 1 and leaves the label alone until setCurrentPreset or rebuildMenu runs. A callback that is
 * not installed is skipped.
 */
#include "presets/ComboboxSubmenu.h"

#include "presets/PresetPaths.h"

namespace corvel
{
ComboboxSubmenu::ComboboxSubmenu()
{
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (fontHeight));
    label.setColour (juce::Label::textColourId, juce::Colour (textColour));
    // The label covers the whole box, so it must let presses through for mouseDown to run here.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ComboboxSubmenu::~ComboboxSubmenu()
{
    stopTimer();
}

void ComboboxSubmenu::setBrowserCallbacks (PathCallback currentPath, StepCallback step, ListChangedCallback listChanged)
{
    currentPathCallback = std::move (currentPath);
    stepCallback = std::move (step);
    listChangedCallback = std::move (listChanged);

    // Comes after the moves so that the name is read through the new path callback.
    setCurrentPreset ({}, false, false);
}

void ComboboxSubmenu::setCurrentPreset (const juce::String& text, bool showTextAsIs, bool notifyBrowser)
{
    juce::String name;

    if (currentPathCallback != nullptr)
        name = PresetPaths::getPresetName (currentPathCallback());
    else
        name = showTextAsIs ? text : PresetPaths::getPresetName (text);

    label.setText (name, juce::dontSendNotification);

    if (notifyBrowser && listChangedCallback != nullptr)
        listChangedCallback();
}

juce::String ComboboxSubmenu::getCurrentFile() const
{
    return currentPathCallback != nullptr ? currentPathCallback() : juce::String();
}

void ComboboxSubmenu::selectPrevious()
{
    if (stepCallback != nullptr)
        stepCallback (-1);
}

void ComboboxSubmenu::selectNext()
{
    if (stepCallback != nullptr)
        stepCallback (1);
}

void ComboboxSubmenu::rebuildMenu (bool)
{
    if (listChangedCallback != nullptr)
        listChangedCallback();

    // Reads the name after the browser has handled the change; passing false avoids notifying it
    // twice.
    setCurrentPreset ({}, false, false);
}

void ComboboxSubmenu::mouseDown (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        onClick();
}

void ComboboxSubmenu::lookAndFeelChanged() {}

void ComboboxSubmenu::resized()
{
    label.setBounds (getLocalBounds());
}

void ComboboxSubmenu::timerCallback() {}
} // namespace corvel
