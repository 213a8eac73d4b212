#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/**
    The vowels the formant filters sit at: the formant tables of the four voice types (the
    fourth, Custom, editable), the ten vowel names of each, the vowel sequence (the map from
    a slot to a vowel), the vowel that sounds now, Vowel Spread and Vowel Size, and the drift
    offset. Its caches keep the work per vowel change small. Callers other than the audio
    thread hold the processor's callback lock.
*/
class FormantModel
{
public:
    static constexpr int numVoiceTypes = 4;
    static constexpr int customVoice = 3;
    static constexpr int numVowels = 10;
    static constexpr int numFormants = 3;

    using FormantTable = std::array<std::array<std::array<int, numFormants>, numVowels>, numVoiceTypes>;

    FormantModel();

    /** The built-in formant tables of the Male, Female and Child voices (Custom starts as Male). */
    static const FormantTable& getBuiltInFormants() noexcept;

    /** The ten vowel names every voice type starts with. */
    static const juce::StringArray& getDefaultVowelNames();

    //==============================================================================
    /** F1, F2 and F3 of a vowel of a voice type, after Vowel Spread and Vowel Size (0..1 each). */
    void computeVowelFormants (int voice, int vowel, float spread, float size, float* out);

    /** The current vowel's formants (before the drift offset), computed again only when the
        voice, vowel, Vowel Spread or Vowel Size changed. */
    void updateVowelFormants (float spread, float size);

    /** The frequency each formant's ramps move to: the formant plus the drift offset. */
    void getFormantFrequencyTargets (float drift, float (&hz)[numFormants]) const noexcept
    {
        float offset;
        getDriftOffsets (&drift, &offset, 1);

        for (size_t n = 0; n < (size_t) numFormants; ++n)
            hz[n] = formants[n] + offset;
    }

    /** The drift offset in hertz of each of a run of drift values, which each formant's
        target adds to the formant. */
    void getDriftOffsets (const float* drifts, float* offsets, int numValues) const noexcept
    {
        const auto range = static_cast<float> (driftRangeHz);

        // The polarity chosen once for the run, so that each loop is a plain one.
        switch (driftPolarity)
        {
            case 0:
                for (int i = 0; i < numValues; ++i)
                    offsets[i] = range * drifts[i];
                break;
            case 1:
                for (int i = 0; i < numValues; ++i)
                    offsets[i] = range * -drifts[i];
                break;
            case 2:
                for (int i = 0; i < numValues; ++i)
                    offsets[i] = range * ((drifts[i] - 0.5f) * 2.0f);
                break;
            default:
                for (int i = 0; i < numValues; ++i)
                    offsets[i] = range * 0.0f;
                break;
        }
    }

    /** The current vowel's formants, before the drift offset (updateVowelFormants). */
    const float (&getVowelFormants() const noexcept)[numFormants] { return formants; }

    /** Forces both caches to recompute, after the formant table has changed. */
    void invalidateFormantCaches() noexcept
    {
        cachedLogVoice = -1;
        cachedTargetVoice = -1;
    }

    /** Forces the current vowel's formants to recompute, after the voice, vowel or map changed. */
    void invalidateVowelFormants() noexcept { cachedTargetVoice = -1; }

    //==============================================================================
    int getVoiceType() const noexcept { return voiceType; }
    void setVoiceType (int newVoiceType) noexcept { voiceType = newVoiceType; }

    /** The length of the vowel sequence; safe to read from any thread. */
    int getVowelCount() const noexcept { return vowelCount.load (std::memory_order_relaxed); }
    void setVowelCount (int count) noexcept { vowelCount.store (count); }

    /** The slot of the sequence that Vowel selects, and the slot that sounds now. */
    int getBaseVowelIndex() const noexcept { return baseVowelIndex; }
    void setBaseVowelIndex (int slot) noexcept { baseVowelIndex = slot; }
    int getCurrentVowel() const noexcept { return currentVowel; }
    void setCurrentVowel (int slot) noexcept { currentVowel = slot; }

    /** Keeps the selected and the sounding slot within the sequence. */
    void limitVowelsToCount() noexcept;

    void setDriftRange (int hz) noexcept { driftRangeHz = hz; }
    void setDriftPolarity (int polarity) noexcept { driftPolarity = polarity; }

    //==============================================================================
    const std::array<int, numVowels>& getVowelMap() const noexcept { return vowelMap; }

    /** The vowel map as stored: no entry is limited here. */
    void setVowelMap (const std::array<int, numVowels>& newMap) noexcept { vowelMap = newMap; }

    /** Puts a vowel (0 to 9) into a slot (0 to 9) of the vowel sequence. */
    void setVowelMapEntry (int slot, int vowel) noexcept;

    const FormantTable& getFormantTable() const noexcept { return formantTable; }
    const juce::StringArray& getVowelNames (int voice) const noexcept { return vowelNames[(size_t) voice]; }

    /** Replaces the Custom voice's names and formants, as a state gives them. */
    void setCustomVoice (const juce::StringArray& names,
                         const std::array<std::array<int, numFormants>, numVowels>& formantsHz);

    /** Renames and retunes one Custom vowel (0 to 9); a "|" in the name is dropped. */
    void setCustomVowel (int vowel, const juce::String& name, const std::array<int, numFormants>& formantsHz);

private:
    std::array<juce::StringArray, numVoiceTypes> vowelNames;
    FormantTable formantTable {};
    std::array<int, numVowels> vowelMap { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } };

    int voiceType = 0;
    int baseVowelIndex = 0;
    std::atomic<int> vowelCount { 5 };
    int currentVowel = 0;
    int driftRangeHz = 10;
    int driftPolarity = 2;

    // A cached voice of -1 forces a recomputation.
    int cachedLogVoice = -1;
    float formantLogs[numVowels][numFormants] {};
    float formantLogMeans[numFormants] {};
    int cachedTargetVoice = -1, cachedTargetVowel = -1;
    float cachedTargetSpread = -1.0f, cachedTargetSize = -1.0f;
    float formants[numFormants] { 700.0f, 1200.0f, 2600.0f };

    JUCE_DECLARE_NON_COPYABLE (FormantModel)
};
