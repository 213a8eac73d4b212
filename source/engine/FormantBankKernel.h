#pragma once

#include "engine/BandFilter.h"
#include "engine/Simd.h"

#include <array>

/**
    The filtering of the processor's two cascaded stages of three band-pass filters,
    with both channels and all three formants of a stage computed side by side in vector
    registers. The arithmetic, its order included, is that of BandFilter::processSample
    in band-pass mode, so the result equals filtering each filter in turn bit for bit.

    The filters' audio state lives here between loadStates and storeStates; their
    coefficients, and the ramps that move them, stay with the filters. The owner hands
    over what the filtering of a sample needs as one record per stage (StageControl). A
    filter whose level is 0 or below gives nothing and keeps its state. Filters are indexed
    formant x 2 + stage.
*/
class FormantBankKernel
{
public:
    static constexpr int numFormants = 3;
    static constexpr int numStages = 2;
    static constexpr int numFilters = numFormants * numStages;

    /** The samples one chunk of per-sample records holds. */
    static constexpr int chunkSize = 32;

    using Filters = std::array<BandFilter, numFilters>;

    /**
        One stage's record, a lane per formant (F1, F2, F3 and F3 again; the kernel spreads
        each over the two channels): each filter's g and the two terms of its recursion
        that follow from g and its damping R (2R + g and 2Rg + 1 + g^2, as
        BandFilter::filterSample forms them), and the gain and on/off level its output is
        multiplied by.
    */
    struct alignas (16) StageControl
    {
        static constexpr int numLanes = 4;

        float g[numLanes], feedback[numLanes], denominator[numLanes], gain[numLanes], level[numLanes];

        /** Sets the lanes of one formant. */
        void set (int formant, float newG, float newGain, float damping, float newLevel) noexcept
        {
            const auto newFeedback = 2.0f * damping + newG;
            const auto newDenominator = 2.0f * damping * newG + 1.0f + newG * newG;

            for (int lane = 0; lane < numLanes; ++lane)
            {
                if (formantOfLane (lane) == formant)
                {
                    g[lane] = newG;
                    feedback[lane] = newFeedback;
                    denominator[lane] = newDenominator;
                    gain[lane] = newGain;
                    level[lane] = newLevel;
                }
            }
        }

        /** The formant a lane filters. */
        static constexpr int formantOfLane (int lane) noexcept { return lane < 3 ? lane : 2; }
    };

    using SampleControl = std::array<StageControl, numStages>;

    /** The filtering runs four floats at a time, or eight with AVX2. */
    using InstructionSet = simd::InstructionSet;

    static bool isSupported (InstructionSet set) noexcept { return simd::isSupported (set); }

    /** Picks the instruction set, when the processor supports it. */
    void setInstructionSet (InstructionSet set) noexcept;
    InstructionSet getInstructionSet() const noexcept { return instructionSet; }

    void loadStates (const Filters& filters) noexcept;
    void storeStates (Filters& filters) const noexcept;

    /** The record of sample i (0 .. chunkSize - 1) of the next chunk. */
    SampleControl& getChunkControl (int i) noexcept { return chunk[(size_t) i]; }

    /** Filters numSamples (up to chunkSize) in place, sample i with record i of the chunk;
        allLevelsOne tells that every record's levels are 1 (else the records show it), and
        sharedStages that stage 0's record of each sample stands for both stages. */
    void processChunk (float* left,
                       float* right,
                       int numSamples,
                       bool allLevelsOne = false,
                       bool sharedStages = false) noexcept;

    /** Filters any number of samples in place, all with the same record. */
    void processConstant (const SampleControl& control, float* left, float* right, int numSamples) noexcept;

private:
    // Per stage two vectors of four lanes: F1 left, F1 right, F2 left, F2 right, and
    // F3 left, F3 right, F3 left, F3 right (the last two lanes are ignored).
    static constexpr int numLanes = 8;

    alignas (16) float s1[numStages][numLanes] {};
    alignas (16) float s2[numStages][numLanes] {};
    std::array<SampleControl, chunkSize> chunk {};
    InstructionSet instructionSet = simd::getWidestInstructionSet();
};
