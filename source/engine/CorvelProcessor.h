#pragma once

#include "engine/GainRamp.h"
#include "services/GlobalSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

/**
    The house base of the maker's processors: the bypass crossfade, the current preset
    name, the editor's design scale, the parameter-lock list, the scratch buffers and
    the processor's own copy of the global settings.
*/
class CorvelProcessor : public virtual juce::AudioProcessor
{
public:
    CorvelProcessor();
    ~CorvelProcessor() override;

    /** The bypass crossfade: a wet and a dry ramp into bypass and out of it, the state the
        crossfade moves towards, and whether it has finished into bypass (set by the audio
        path, which then leaves the audio untouched). */
    struct BypassCrossfade
    {
        GainRamp wetFadeIn { GainRamp::Direction::fadeIn }, dryFadeIn { GainRamp::Direction::fadeIn };
        GainRamp wetFadeOut { GainRamp::Direction::fadeOut }, dryFadeOut { GainRamp::Direction::fadeOut };
        bool bypassed = false;
        bool fullyBypassed = false;
    };

    /** Starts the crossfade into or out of bypass; a repeated request changes nothing. */
    virtual void setBypassed (bool shouldBypass);

    bool isBypassRequested() const noexcept { return bypassed; }
    bool isFullyBypassed() const noexcept { return crossfade.fullyBypassed; }

    double getDesignScale() const noexcept { return designScale; }
    void setDesignScale (double newScale) noexcept { designScale = newScale; }

    bool getSwapMouseButtons() const noexcept { return swapMouseButtons; }
    void setSwapMouseButtons (bool shouldSwap) noexcept { swapMouseButtons = shouldSwap; }
    bool getAccelerateGui() const noexcept { return accelerateGui; }
    void setAccelerateGui (bool shouldAccelerate) noexcept { accelerateGui = shouldAccelerate; }

    /** The locked parameters' names, and the same joined with "|". The list is read and
        changed under the callback lock: the host saves and loads it on its own threads. */
    juce::StringArray getParameterLocks() const;
    juce::String getParameterLockText() const;
    void setParameterLocks (const juce::StringArray& names);

    int getSaveCounter() const noexcept { return saveCounter; }

    GlobalSettings& getGlobalSettings() noexcept { return settings; }

    double getCurrentSampleRate() const noexcept { return currentSampleRate; }
    int getCurrentBlockSize() const noexcept { return currentBlockSize; }

    static constexpr double initialCrossfadeMs = 10.0;
    static constexpr double crossfadeMs = 40.0;

protected:
    void prepareCrossfade (double sampleRate, double milliseconds) noexcept;
    BypassCrossfade& getBypassCrossfade() noexcept { return crossfade; }

    /** The sample rate and block size prepareToPlay was given, made usable. */
    void setCurrentFormat (double newSampleRate, int newBlockSize) noexcept;

    juce::AudioBuffer<float>& getMonoBuffer() noexcept { return monoBuffer; }
    juce::AudioBuffer<float>& getDryBuffer() noexcept { return dryBuffer; }

    /** The current preset name and the save counter as they stand; the caller holds the callback lock. */
    const juce::String& getStoredPresetName() const noexcept { return currentPresetName; }
    void storeCurrentPresetName (const juce::String& newName) { currentPresetName = newName; }
    void setSaveCounter (int count) noexcept { saveCounter = count; }

    /** Counts a save (up to the largest int) and gives the new count. */
    int countSave() noexcept;

private:
    bool bypassed = false;
    BypassCrossfade crossfade;
    juce::String currentPresetName;
    double designScale = 1.0;
    juce::StringArray parameterLocks;
    juce::String parameterLockText;
    double currentSampleRate = 44100.0;
    int currentBlockSize = 256;
    juce::AudioBuffer<float> monoBuffer { 2, 0 };
    juce::AudioBuffer<float> dryBuffer { 2, 0 };
    bool swapMouseButtons = false;
    bool accelerateGui = false;
    int saveCounter = 0;
    GlobalSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelProcessor)
};
