#pragma once

#include "editor/ControlAttachment.h"
#include "editor/ParameterValueBox.h"
#include "editor/SectionBypassButton.h"
#include "editor/SectionContext.h"
#include "editor/VerticalParameterSlider.h"
#include "uikit/CorvelKnob.h"

#include <array>

/**
    The formants panel: the Smooth and Drift Range knobs, the Polarity box, and for each
    of the three formants its gain fader with its power switch under it.

    A formant that is switched off dims its fader.
*/
class FormantSection
{
public:
    explicit FormantSection (SectionContext& context);
    ~FormantSection();

    /** Follows the power switches (and dims the faders of formants that are off) and
        gives the Polarity caption its text again. */
    void refresh (const EditorSnapshot& snapshot);

    tessaui::VerticalParameterSlider& getFader (int formant) noexcept { return faders[(size_t) formant]; }

    /** The knobs (Smooth, Drift Range, Polarity, the three faders) and the three power
        switches, in that order. */
    juce::Array<corvel::CorvelKnob*> getKnobs();
    juce::Array<SectionToggle> getToggles();
    juce::Array<juce::Label*> getCaptions();

private:
    void setUpFader (int formant);
    void placeCaptions();

    SectionContext& context;

    corvel::CorvelKnob smoothKnob, driftRangeKnob;
    tessaui::ParameterValueBox polarityBox;
    std::array<tessaui::VerticalParameterSlider, 3> faders;
    std::array<tessaui::SectionBypassButton, 3> powerButtons;

    juce::Label polarityCaption;
    juce::OwnedArray<juce::Label> captions;
    juce::OwnedArray<ControlAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE (FormantSection)
};
