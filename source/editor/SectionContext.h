#pragma once

#include "engine/EditorSnapshot.h"
#include "services/GlobalSettings.h"
#include "uikit/CorvelButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TessaraAudioProcessor;

/** A switch of a section and the parameter it switches, for the window's lock list. */
struct SectionToggle
{
    corvel::CorvelButton* button;
    int parameterIndex;
};

/**
    What the main window's sections share: the processor, the window their controls sit
    in (it hosts their popups and hears their lock messages), the window's settings, the
    images the controls are drawn with, and the window's last snapshot of the engine.

    The window owns one; every section holds a reference to it.
*/
struct SectionContext
{
    SectionContext (TessaraAudioProcessor& processor, juce::Component& window, juce::ActionListener& lockListener);

    /** Decodes the knob strips and the power toggle images. */
    void loadImages();

    juce::AudioProcessorParameter& parameter (int index) const;

    /** A fresh snapshot, waiting for the processor's callback lock. */
    void takeSnapshot();

    /** A fresh snapshot when the callback lock is free (else the old one stays); true when
        the voice type, the vowel count, the vowel names or the vowel map changed. */
    bool tryTakeSnapshot();

    TessaraAudioProcessor& processor;
    juce::Component& window;
    juce::ActionListener& lockListener;

    GlobalSettings settings;
    EditorSnapshot snapshot;

    juce::Image knobStripA, knobStripB, powerOffImage, powerOnImage;

    JUCE_DECLARE_NON_COPYABLE (SectionContext)
};
