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

    /** Starts the crossfade into or out of bypass; a repeated request changes nothing. */
    virtual void setBypassed (bool shouldBypass);

    bool isBypassRequested() const noexcept { return bypassed; }
    bool isFullyBypassed() const noexcept { return fullyBypassed; }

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

    bool bypassed = false;
    GainRamp wetFadeIn { GainRamp::Direction::fadeIn }, dryFadeIn { GainRamp::Direction::fadeIn };
    GainRamp wetFadeOut { GainRamp::Direction::fadeOut }, dryFadeOut { GainRamp::Direction::fadeOut };
    bool crossfadeBypassed = false;
    bool fullyBypassed = false;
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelProcessor)
};
