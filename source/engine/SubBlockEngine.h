#pragma once

#include "engine/FormantBankControl.h"
#include "engine/FormantBankKernel.h"
#include "engine/FormantModel.h"
#include "engine/LfoVowel.h"
#include "engine/LinearSmoother.h"
#include "engine/WavetableLfo.h"

#include <array>
#include <atomic>

/**
    The formant filtering of one sub-block, a chunk of samples at a time: the three LFOs,
    each sample's formant targets from the drift, the emphasis and the sequencer's vowel,
    the formant control's ramps and coefficients, then the formant kernel's filtering of
    the chunk. Once nothing moves any more, the rest of the sub-block is filtered in one
    run. It publishes the drift, emphasis and vowel for the editor every eight samples.

    It works on the modulators and the formant bank its owner puts together; audio
    thread, except the formant setters, which come under the owner's callback lock.
*/
class SubBlockEngine
{
public:
    static constexpr int numFormants = FormantModel::numFormants;

    /** What the parameters say for one sub-block. */
    struct Settings
    {
        // The LFO columns that are on with an amount above zero.
        std::array<bool, 3> running { false, false, false };

        float drift = 0.5f, emphasis = 1.0f;
        float vowelSpread = 0.5f, vowelSize = 0.5f;
        int driftShapeId = 1, emphasisShapeId = 1, vowelLfoMode = 1;
    };

    SubBlockEngine (FormantModel& formantModel,
                    WavetableLfo& driftLfo,
                    WavetableLfo& emphasisLfo,
                    corvel::LfoVowel& vowelLfo,
                    std::array<LinearSmoother, numFormants>& formantOnRamps,
                    FormantBankControl& formantControl,
                    FormantBankKernel& formantKernel) noexcept;

    /** Filters the two channels of a sub-block in place (its input already padded). In
        line, so that a sub-block where nothing moves costs little more than its filtering. */
    void process (const Settings& settings, float* const left, float* const right, int numSamples)
    {
        const auto& running = settings.running;
        const auto driftRuns = running[0], emphasisRuns = running[1], vowelRuns = running[2];
        const auto vowelStopped = lfoWasActive[2] && ! vowelRuns;

        if (! driftRuns)
        {
            displayedDrift.store (settings.drift, std::memory_order_relaxed);

            if (lfoWasActive[0])
                updateFormantTargets (settings.drift, settings.vowelSpread, settings.vowelSize);
        }

        if (! emphasisRuns)
        {
            displayedEmphasis.store (settings.emphasis, std::memory_order_relaxed);

            if (lfoWasActive[1])
                setEmphasis (settings.emphasis);
        }

        if (vowelStopped)
        {
            formantModel.setCurrentVowel (
                juce::jlimit (0, formantModel.getVowelCount() - 1, formantModel.getBaseVowelIndex()));
            displayedVowel.store (formantModel.getCurrentVowel(), std::memory_order_relaxed);
            formantModel.invalidateVowelFormants();
        }

        auto start = 0;

        if (numSamples > 0 && (driftRuns || emphasisRuns || vowelRuns || vowelStopped || ! isFormantBankAtRest()))
            start = processChunks (settings, left, right, numSamples, vowelStopped);

        if (start < numSamples)
        {
            formantKernel.processConstant (getRestingFormantControl(), left + start, right + start, numSamples - start);
            displayCounter = (displayCounter + numSamples - start) % 8;
        }

        lfoWasActive = running;
    }

    /** Starts the count to the next publication afresh (before playback). */
    void resetDisplayCounter() noexcept { displayCounter = 0; }

    //==============================================================================
    /** Moves the six formant frequency ramps to the current vowel plus the drift offset. */
    void updateFormantTargets (float drift, float vowelSpread, float vowelSize);

    /** Sets the resonance of all six band filters from an Emphasis value 0..1. */
    void setEmphasis (float value);

    /** The band filters' resonance for an Emphasis value 0..1. */
    static float resonanceForEmphasis (float value) noexcept;

    /** No ramp of a formant that is on moves (the formant control must be loaded). */
    bool isFormantBankAtRest() const noexcept
    {
        // A formant that is off holds its filters and ramps wherever they stand.
        auto moving = false;
        auto onFormants = 0;

        for (size_t f = 0; f < (size_t) numFormants; ++f)
        {
            const auto& onRamp = formantOnRamps[f];
            moving |= onRamp.isMoving();
            onFormants |= (onRamp.getTargetValue() > 0.0f ? 1 : 0) << f;
        }

        return ! moving && (formantControl.getBusyFormants() & onFormants) == 0;
    }

    /** The filters' control while nothing moves: everything read as it stands. */
    const FormantBankKernel::SampleControl& getRestingFormantControl() const noexcept
    {
        float levels[numFormants];

        for (size_t formant = 0; formant < (size_t) numFormants; ++formant)
            levels[formant] = formantOnRamps[formant].getTargetValue();

        return formantControl.getRestingControl (levels);
    }

    //==============================================================================
    // Values published for the editor; safe to read from any thread.
    float getDisplayedDrift() const noexcept { return displayedDrift.load (std::memory_order_relaxed); }
    float getDisplayedEmphasis() const noexcept { return displayedEmphasis.load (std::memory_order_relaxed); }
    int getDisplayedVowel() const noexcept { return displayedVowel.load (std::memory_order_relaxed); }

    void setDisplayedDrift (float value) noexcept { displayedDrift.store (value); }
    void setDisplayedEmphasis (float value) noexcept { displayedEmphasis.store (value); }
    void setDisplayedVowel (int vowel) noexcept { displayedVowel.store (vowel); }

private:
    /** The chunks of a sub-block from its start while anything moves (at least one); returns
        where the rest, at rest, begins. */
    int processChunks (const Settings& settings, float* left, float* right, int numSamples, bool vowelStopped);

    FormantModel& formantModel;
    WavetableLfo &driftLfo, &emphasisLfo;
    corvel::LfoVowel& vowelLfo;
    std::array<LinearSmoother, numFormants>& formantOnRamps;
    FormantBankControl& formantControl;
    FormantBankKernel& formantKernel;

    std::array<bool, 3> lfoWasActive { false, false, false };

    std::atomic<float> displayedDrift { 0.5f }, displayedEmphasis { 1.0f };
    std::atomic<int> displayedVowel { 0 };
    int displayCounter = 0;
};
