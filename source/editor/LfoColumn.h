#pragma once

#include "editor/ControlAttachment.h"
#include "editor/SectionBypassButton.h"
#include "editor/SectionContext.h"
#include "editor/ToggleButton.h"
#include "editor/WaveformBox.h"
#include "engine/ParameterIndex.h"
#include "uikit/CorvelKnob.h"

/**
    One column of the LFO panel (the vowel, emphasis or drift LFO): its power and sync
    switches under the column's title, the Rate, Amount and Phase knobs, and the shape
    box that draws the LFO's wave.

    The Rate knob has one position per synced rate while Sync is on (14 for the legacy
    rate table), and fine steps while it is off.
*/
class LfoColumn
{
public:
    /** The column's controls. */
    struct Controls
    {
        tessaui::ToggleButton sync;
        tessaui::SectionBypassButton power;
        WaveformBox shape;
        corvel::CorvelKnob rate, amount, phase;
    };

    LfoColumn (SectionContext& context, ParameterIndex::LfoColumn lfo);
    ~LfoColumn();

    /** Follows the snapshot's wave and shape, the Phase and the two switches, and gives
        the Rate knob its step again when Sync or the legacy rate bits changed. */
    void refresh (const EditorSnapshot& snapshot);

    /** Gives the Rate knob the step for the Sync state and the processor's legacy rate bits. */
    void updateRateStep();

    Controls& getControls() noexcept { return controls; }
    int getWaveParameter() const noexcept { return parameters.wave; }

    /** The column's knobs (Rate, Amount, Phase) and switches (Sync, Power), in that order. */
    juce::Array<corvel::CorvelKnob*> getKnobs();
    juce::Array<SectionToggle> getToggles();
    juce::Array<juce::Label*> getCaptions() const;

private:
    struct Design;
    static const Design& designOf (ParameterIndex::LfoColumn lfo);

    void placeTitleAndCaptions();
    void showVowelSequence (const EditorSnapshot& snapshot);

    SectionContext& context;
    const ParameterIndex::LfoColumn lfo;
    const ParameterIndex::ColumnIndices& parameters;
    const Design& design;

    Controls controls;
    juce::OwnedArray<juce::Label> captions;
    juce::OwnedArray<ControlAttachment> attachments;

    // What the refresh last saw: the Sync state and the processor's legacy rate bits.
    int lastSyncState = -1;
    int lastLegacyRateBits = -1;

    JUCE_DECLARE_NON_COPYABLE (LfoColumn)
};
