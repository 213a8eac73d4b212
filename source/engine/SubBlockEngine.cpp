#include "engine/SubBlockEngine.h"

#include "engine/Simd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
/** The filters' resonance for each of a run of Emphasis values, four at a time: the square
    root of the value limited to 0 .. 1, times 0.85, limited to 0 .. 1. */
void resonancesForEmphasis (const float* emphases, float* resonances, int numValues) noexcept
{
    using simd::Floats;

    const Floats zero {}, one = zero + 1.0f;
    const auto limited = [&] (Floats v) { return simd::select (v < zero, zero, simd::select (one < v, one, v)); };

    const auto resonancesOf = [&] (Floats v) { return limited (simd::sqrt (limited (v)) * 0.85f); };
    auto i = 0;

    for (; i + 4 <= numValues; i += 4)
        simd::store (resonances + i, resonancesOf (simd::load (emphases + i)));

    if (i < numValues)
    {
        const auto n = (size_t) (numValues - i);
        Floats v {};
        std::memcpy (&v, emphases + i, n * sizeof (float));
        const auto r = resonancesOf (v);
        std::memcpy (resonances + i, &r, n * sizeof (float));
    }
}
} // namespace

SubBlockEngine::SubBlockEngine (FormantModel& model,
                                WavetableLfo& drift,
                                WavetableLfo& emphasis,
                                corvel::LfoVowel& vowel,
                                std::array<LinearSmoother, numFormants>& onRamps,
                                FormantBankControl& control,
                                FormantBankKernel& kernel) noexcept
    : formantModel (model)
    , driftLfo (drift)
    , emphasisLfo (emphasis)
    , vowelLfo (vowel)
    , formantOnRamps (onRamps)
    , formantControl (control)
    , formantKernel (kernel)
{
}

int SubBlockEngine::processChunks (const Settings& settings,
                                   float* const left,
                                   float* const right,
                                   int numSamples,
                                   bool vowelStopped)
{
    // The parts as locals, which the compiler knows stay put through the loop.
    auto& model = formantModel;
    auto& onRamps = formantOnRamps;
    auto& control = formantControl;
    auto& kernel = formantKernel;
    auto& drifter = driftLfo;
    auto& emphasiser = emphasisLfo;
    auto& sequencer = vowelLfo;

    const auto driftRuns = settings.running[0], emphasisRuns = settings.running[1], vowelRuns = settings.running[2];
    const auto anyLfoRuns = driftRuns || emphasisRuns || vowelRuns;

    // While the drift LFO stands still, the drift the targets take.
    const auto drift = settings.drift;

    // Per chunk of samples: first the control of every sample (LFOs, formant targets,
    // ramps, coefficients), then the filtering of the whole chunk. Once nothing moves
    // any more, the rest of the sub-block is filtered in one run.
    FormantBankControl::SampleInput inputs[FormantBankKernel::chunkSize];
    float drifts[FormantBankKernel::chunkSize], emphases[FormantBankKernel::chunkSize],
        vowelPositions[FormantBankKernel::chunkSize], resonances[FormantBankKernel::chunkSize],
        driftOffsets[FormantBankKernel::chunkSize];
    int vowels[FormantBankKernel::chunkSize];
    auto start = 0;

    do
    {
        const auto chunkLength = juce::jmin (FormantBankKernel::chunkSize, numSamples - start);

        // The LFOs a chunk at a time (they depend on nothing else), then each sample's
        // changes to the formant control.
        if (driftRuns && emphasisRuns)
            WavetableLfo::tick (drifter,
                                settings.driftShapeId,
                                drifts,
                                emphasiser,
                                settings.emphasisShapeId,
                                emphases,
                                chunkLength);
        else if (driftRuns)
            drifter.tick (settings.driftShapeId, drifts, chunkLength);
        else if (emphasisRuns)
            emphasiser.tick (settings.emphasisShapeId, emphases, chunkLength);

        if (emphasisRuns)
            resonancesForEmphasis (emphases, resonances, chunkLength);

        // Whether the vowel may change within the chunk (only at a step of the sequencer).
        auto vowelMoves = false;

        if (vowelRuns)
        {
            vowelMoves = sequencer.tick (settings.vowelLfoMode, vowelPositions, chunkLength);

            // The vowel of each position (the count changes only between sub-blocks): without
            // a step, that of the first for all.
            const auto last = model.getVowelCount() - 1;
            const auto vowelOf = [last] (float position)
            { return juce::jlimit (0, last, static_cast<int> (position * static_cast<float> (last))); };

            if (vowelMoves)
                for (int k = 0; k < chunkLength; ++k)
                    vowels[k] = vowelOf (vowelPositions[k]);
            else
                std::fill (vowels, vowels + chunkLength, vowelOf (vowelPositions[0]));
        }

        // On/off ramps at rest give their targets.
        const auto levelsAtRest =
            std::none_of (onRamps.begin(), onRamps.end(), [] (const LinearSmoother& ramp) { return ramp.isMoving(); });
        const float targetLevels[numFormants] { onRamps[0].getTargetValue(),
                                                onRamps[1].getTargetValue(),
                                                onRamps[2].getTargetValue() };

        const auto restingLevels = FormantBankControl::formantLanes (targetLevels);

        if (levelsAtRest)
        {
            // (The other samples take them only where the inputs of the chunk are not alike.)
            inputs[0].levels[0] = inputs[0].levels[1] = restingLevels;
        }
        else
        {
            // Each formant's on/off ramp advances once per stage, so twice per sample.
            for (int k = 0; k < chunkLength; ++k)
            {
                auto& levels = inputs[k].levels;

                for (int formant = 0; formant < numFormants; ++formant)
                    for (auto& stageLevels : levels)
                        stageLevels[formant] = onRamps[(size_t) formant].getNextValue();

                for (auto& stageLevels : levels)
                    stageLevels[3] = stageLevels[2];
            }
        }

        if (emphasisRuns)
            for (int k = 0; k < chunkLength; ++k)
                inputs[k].resonance = resonances[k];

        if (driftRuns)
            model.getDriftOffsets (drifts, driftOffsets, chunkLength);

        // Whether any sample of the chunk sets a target, and the samples that set one where
        // the vowel changes while the drift LFO stands still (bit k for sample k).
        auto setsTargets = driftRuns || emphasisRuns;
        uint32_t vowelTargets = 0;
        static_assert (FormantBankKernel::chunkSize <= 32);

        // The formant targets, a run of samples with one vowel at a time: updateFormantTargets
        // in its two halves, the vowel's formants and then the targets with the drift
        // offset, which go to the formant control. Within a sub-block only the vowel
        // sequencer moves the vowel (the callback lock keeps every other change out), so
        // once the formants are up to date at the first sample, only a new vowel needs them
        // again. The targets change on every sample while the drift LFO runs, and otherwise
        // only where the vowel does (and at the first sample once the sequencer stopped).
        for (int k = 0; k < chunkLength;)
        {
            const auto sample = start + k;
            auto vowelChanged = false;

            if (vowelRuns && vowels[k] != model.getCurrentVowel())
            {
                model.setCurrentVowel (vowels[k]);
                model.invalidateVowelFormants();
                vowelChanged = true;
            }

            if (vowelChanged || (sample == 0 && (driftRuns || vowelStopped)))
                model.updateVowelFormants (settings.vowelSpread, settings.vowelSize);

            auto end = vowelMoves ? k + 1 : chunkLength;

            while (end < chunkLength && vowels[end] == vowels[k])
                ++end;

            const auto formants = FormantBankControl::formantLanes (model.getVowelFormants());

            if (driftRuns)
            {
                for (int j = k; j < end; ++j)
                    inputs[j].frequencyTargets = formants + driftOffsets[j];
            }
            else if (vowelChanged || (sample == 0 && vowelStopped))
            {
                float driftOffset;
                model.getDriftOffsets (&drift, &driftOffset, 1);
                inputs[k].frequencyTargets = formants + driftOffset;
                vowelTargets |= 1u << k;
                setsTargets = true;
            }

            k = end;
        }

        // The kinds of target each sample sets: alike in every sample unless the vowel set one.
        const auto inputsAlike = levelsAtRest && vowelTargets == 0;
        inputs[0].setsResonance = emphasisRuns;
        inputs[0].setsFrequencyTargets = driftRuns || (vowelTargets & 1u) != 0;

        if (! inputsAlike)
        {
            for (int k = 0; k < chunkLength; ++k)
            {
                inputs[k].setsResonance = emphasisRuns;
                inputs[k].setsFrequencyTargets = driftRuns || (vowelTargets & (1u << k)) != 0;

                if (levelsAtRest)
                    inputs[k].levels[0] = inputs[k].levels[1] = restingLevels;
            }
        }

        // The values for the editor, every eight samples: those of the last such sample of
        // the chunk (each publication overwrites the one before).
        const auto firstShown = 7 - displayCounter;

        if (firstShown < chunkLength)
        {
            const auto shown = firstShown + (chunkLength - 1 - firstShown) / 8 * 8;

            if (driftRuns)
                displayedDrift.store (drifts[shown], std::memory_order_relaxed);

            if (emphasisRuns)
                displayedEmphasis.store (emphases[shown], std::memory_order_relaxed);

            if (vowelRuns)
                displayedVowel.store (vowels[shown], std::memory_order_relaxed);
        }

        displayCounter = (displayCounter + chunkLength) % 8;

        if (levelsAtRest && ! setsTargets && isFormantBankAtRest())
        {
            // Nothing moves in this chunk (as between the vowel sequencer's steps): each
            // sample's record would be the one at rest.
            kernel.processConstant (getRestingFormantControl(), left + start, right + start, chunkLength);
        }
        else
        {
            const auto sharedStages =
                control.advanceChunk (inputs, &kernel.getChunkControl (0), chunkLength, inputsAlike);
            const auto allLevelsOne =
                levelsAtRest
                && std::all_of (std::begin (targetLevels), std::end (targetLevels), [] (float l) { return l == 1.0f; });
            kernel.processChunk (left + start, right + start, chunkLength, allLevelsOne, sharedStages);
        }

        start += chunkLength;
    } while (start < numSamples && (anyLfoRuns || ! isFormantBankAtRest()));

    return start;
}

//==============================================================================
void SubBlockEngine::updateFormantTargets (float drift, float vowelSpread, float vowelSize)
{
    formantModel.updateVowelFormants (vowelSpread, vowelSize);

    float hz[numFormants];
    formantModel.getFormantFrequencyTargets (drift, hz);
    formantControl.setFrequencyTargets (hz);
}

float SubBlockEngine::resonanceForEmphasis (float value) noexcept
{
    float resonance;
    resonancesForEmphasis (&value, &resonance, 1);
    return resonance;
}

void SubBlockEngine::setEmphasis (float value)
{
    formantControl.setResonance (resonanceForEmphasis (value));
}
