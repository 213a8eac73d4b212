#pragma once

#include "editor/ControlAttachment.h"
#include "editor/SectionContext.h"
#include "editor/TextToggleButton.h"
#include "uikit/CorvelKnob.h"

/**
    The master panel: the Stereo Width, Gain and Mix knobs and the SOFT CLIP switch.

    All four are bound to their parameters, so the window's refresh of its lock list
    keeps them in step; the section has nothing of its own to refresh.
*/
class MasterSection
{
public:
    explicit MasterSection (SectionContext& context);
    ~MasterSection();

    tessaui::TextToggleButton& getSoftClipButton() noexcept { return softClipButton; }
    corvel::CorvelKnob& getMixKnob() noexcept { return mixKnob; }

    /** The knobs (Stereo Width, Gain, Mix) and the switch, in that order. */
    juce::Array<corvel::CorvelKnob*> getKnobs();
    juce::Array<SectionToggle> getToggles();
    juce::Array<juce::Label*> getCaptions();

private:
    SectionContext& context;

    tessaui::TextToggleButton softClipButton;
    corvel::CorvelKnob widthKnob, gainKnob, mixKnob;

    juce::Label softClipCaption;
    juce::OwnedArray<juce::Label> captions;
    juce::OwnedArray<ControlAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE (MasterSection)
};
