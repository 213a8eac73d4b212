#pragma once

#include "engine/BandFilter.h"
#include "engine/FormantBankKernel.h"
#include "engine/LinearSmoother.h"
#include "engine/Simd.h"

#include <array>

/**
    The per-sample control of the processor's six band filters, with the three formants
    of a stage computed side by side in vector lanes: the formant frequency ramps that
    deliver their values to the filters, the formant gain ramps, and each filter's own
    ramps and coefficient update. Every lane computes what the scalar code computes for
    one filter (LinearSmoother, BandFilter::setFrequency, BandFilter::advanceRamps), the
    order of the arithmetic included, so the coefficients and the state written back equal
    the scalar path's bit for bit.

    After load the control state lives here, and the objects it came from stand still until
    store writes it back: the processor loads it when it prepares, sets targets and steps
    between blocks and advances it per sample within them. Filters and ramps are indexed
    formant x 2 + stage.

    The two stages of the processor are normally set alike and advance alike. While their
    state is the same, bit for bit, only stage 0 is computed and stage 1 takes its results
    (the same arithmetic on the same numbers gives the same numbers); they part when a
    filter of one stage advances and its twin does not, as when a formant fades out.
*/
class FormantBankControl
{
public:
    static constexpr int numFormants = FormantBankKernel::numFormants;
    static constexpr int numStages = FormantBankKernel::numStages;

    using Ramps = std::array<LinearSmoother, FormantBankKernel::numFilters>;
    using Frequencies = std::array<float, FormantBankKernel::numFilters>;

    /** The objects the control state comes from and goes back to. */
    struct Sources
    {
        Ramps& frequencyRamps;
        Frequencies& deliveredFrequencies; // the value each filter last took from its ramp
        Ramps& gainRamps;
        FormantBankKernel::Filters& filters;
    };

    void load (const Sources& sources) noexcept;
    void store (const Sources& sources) const noexcept;

    /** LinearSmoother::setTargetValue on both stages' frequency ramps of each formant. */
    void setFrequencyTargets (const float (&hz)[numFormants]) noexcept;

    /** BandFilter::setResonance on all six filters. */
    void setResonance (float resonance) noexcept;

    /** LinearSmoother::setTargetValue on both stages' gain ramps of a formant. */
    void setGainTarget (int formant, float gain) noexcept;

    /** LinearSmoother::setNumSteps on every frequency and gain ramp. */
    void setRampSteps (int32_t steps) noexcept;

    /** The kernel's record while nothing moves: each filter's coefficients and its gain
        ramp's target as they stand, with the given on/off level of each formant. */
    const FormantBankKernel::SampleControl& getRestingControl (const float (&levels)[numFormants]) const noexcept;

    static constexpr int chunkSize = FormantBankKernel::chunkSize;

    /** What a sample of a chunk changes before its step, and its on/off levels, in lane
        layout (formantLanes). */
    struct SampleInput
    {
        simd::Floats levels[numStages]; // each stage's F1, F2, F3 and F3 again
        simd::Floats frequencyTargets; // set when setsFrequencyTargets
        float resonance; // set when setsResonance
        bool setsFrequencyTargets, setsResonance;
    };

    /** A value per formant in lane layout: F1, F2, F3 and F3 again. */
    static simd::Floats formantLanes (const float (&values)[numFormants]) noexcept
    {
        return simd::Floats { values[0], values[1], values[2], values[2] };
    }

    /**
        Up to chunkSize samples, one after the other: for each, setResonance and
        setFrequencyTargets where its input asks for them, then one step with the sample's
        on/off level of each stage and formant. A filter whose level is above 0 advances:
        when its frequency ramp moves, or holds a target the filter has not been given yet,
        the ramp's next value goes to BandFilter::setFrequency, limited to 1 Hz .. the
        filter's maximum; then its gain ramp and the filter's own ramps take one step. A
        filter that is off stands still. Fills the kernel's record of each sample.

        The ramps of all samples go first, and then the coefficients: a filter's g and
        damping are functions of its frequency and q alone, so that the costly part (a
        tangent and two divisions per filter) runs free of the ramps' sample-by-sample
        recursion.

        Returns true when stage 1's records would be the same as stage 0's, bit for bit (the
        stages are alike and have the same levels): then only stage 0's are written, and
        the kernel takes them for both (FormantBankKernel::processChunk).

        With inputsAlike, the caller says that every sample has the levels of the first and
        sets the same kinds of target: only the first sample's levels and flags are read
        (setsFrequencyTargets, setsResonance), and a run that the LFOs drive takes a
        shorter way.
    */
    bool advanceChunk (const SampleInput* inputs,
                       FormantBankKernel::SampleControl* records,
                       int numSamples,
                       bool inputsAlike) noexcept;

    /** Picks the vector instructions, when the processor supports them (the widest by
        default; the result is the same). */
    void setInstructionSet (simd::InstructionSet set) noexcept;

    /** Bit f set when a ramp of formant f (either stage) moves, its frequency ramp holds a
        target its filter has not been given yet, or a filter is not in band-pass mode. */
    int getBusyFormants() const noexcept;

private:
    /** LinearSmoothers side by side. */
    struct RampLanes
    {
        simd::Floats current {}, target {}, step {};
        simd::Ints countdown {}, steps {};

        void load (int lane, const LinearSmoother& ramp) noexcept;
        void store (int lane, LinearSmoother& ramp) const noexcept;
        simd::Ints isMoving() const noexcept;
        void setTargetValue (simd::Floats value) noexcept;
        void setTargetValue (int formant, float value) noexcept;
        void setCurrentAndTargetValue (simd::Floats value, simd::Ints lanes) noexcept;

        /** getNextValue in the given lanes; the others are left alone and give their target. */
        simd::Floats getNextValue (simd::Ints lanes) noexcept;
    };

    /** What a stage's record of a sample is made from. */
    struct Pending
    {
        simd::Floats frequency, resonance, gain, level;
        simd::Ints newQ; // the lanes whose q is computed afresh, from resonance
    };

    /** One stage's three filters (lane 3 repeats lane 2 and advances with it, so that a
        step that is alike in every filter is alike in every lane). */
    struct StageLanes
    {
        RampLanes frequencyRamp, gainRamp;
        simd::Floats delivered {};

        // The filters' own ramps and coefficients.
        RampLanes filterFrequencyRamp, resonanceRamp, filterGainRamp;
        simd::Floats frequency {}, q {}, gain {}, g {}, damping {}, gainApplied {};
        simd::Floats maxFrequency {}, period {};
        simd::Floats coefficientFrequency {}; // the frequency g was computed for; NaN: none
        simd::Ints notBandPass {};

        /** The ramps' step of a sample. */
        Pending advance (simd::Floats level) noexcept;

        /** The parts of a stage that a step changes, as references; a run of steps works on
            copies of them in locals, which the compiler keeps in registers. */
        struct Moving
        {
            RampLanes &frequencyRamp, &gainRamp, &filterFrequencyRamp, &resonanceRamp, &filterGainRamp;
            simd::Floats &delivered, &frequency, &gain, &gainApplied;

            explicit Moving (StageLanes& lanes) noexcept
                : frequencyRamp (lanes.frequencyRamp)
                , gainRamp (lanes.gainRamp)
                , filterFrequencyRamp (lanes.filterFrequencyRamp)
                , resonanceRamp (lanes.resonanceRamp)
                , filterGainRamp (lanes.filterGainRamp)
                , delivered (lanes.delivered)
                , frequency (lanes.frequency)
                , gain (lanes.gain)
                , gainApplied (lanes.gainApplied)
            {
            }

            Moving (RampLanes& f,
                    RampLanes& g,
                    RampLanes& ff,
                    RampLanes& r,
                    RampLanes& fg,
                    simd::Floats& d,
                    simd::Floats& fr,
                    simd::Floats& ga,
                    simd::Floats& gaa) noexcept
                : frequencyRamp (f)
                , gainRamp (g)
                , filterFrequencyRamp (ff)
                , resonanceRamp (r)
                , filterGainRamp (fg)
                , delivered (d)
                , frequency (fr)
                , gain (ga)
                , gainApplied (gaa)
            {
            }

            [[gnu::always_inline]] inline Pending advance (simd::Floats level, simd::Floats maxFrequency) noexcept;
        };
    };

    // The chunk's two phases, for each instruction set (defined with the code).
    struct Paths;

    /** A resonance for every filter, in lane layout. */
    static simd::Floats resonanceLanes (float resonance) noexcept;

    /** The stages computed: stage 0 only while stage 1 stands exactly as stage 0. */
    int getNumComputedStages() const noexcept { return stagesAlike ? 1 : numStages; }

    /** A stage's state; stage 1's is stage 0's while the two are alike. */
    const StageLanes& getStage (int stage) const noexcept { return stages[stagesAlike ? 0 : stage]; }

    StageLanes stages[numStages];
    bool stagesAlike = false;
    // What getBusyFormants and getRestingControl found, while the state stands still.
    mutable int busyFormants = -1; // -1: not known
    mutable FormantBankKernel::SampleControl restingControl;
    mutable float restingLevels[numFormants] {};
    mutable bool restingValid = false;

    /** Forgets what was found about the state before. */
    void stateChanged() noexcept;
    simd::InstructionSet instructionSet = simd::getWidestInstructionSet();
};
