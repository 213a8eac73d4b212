#pragma once

#include "engine/BandFilter.h"
#include "engine/CorvelProcessor.h"
#include "engine/EditorSnapshot.h"
#include "engine/FloatParameter.h"
#include "engine/FormantBankControl.h"
#include "engine/FormantBankKernel.h"
#include "engine/LfoVowel.h"
#include "engine/LinearSmoother.h"
#include "engine/ParameterIndex.h"
#include "engine/WavetableLfo.h"
#include "services/PluginNotifications.h"
#include "uikit/CorvelLookAndFeel.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

/**
    Tessara as the host sees it: a stereo formant filter with three band filters per
    channel at a vowel's formants, moved by Drift, Emphasis and three LFOs.
*/
class TessaraAudioProcessor : public CorvelProcessor, private FloatParameter::Owner
{
public:
    static constexpr int numVoiceTypes = 4;
    static constexpr int customVoice = 3;
    static constexpr int numVowels = 10;
    static constexpr int numFormants = 3;
    static constexpr int numStages = 2;
    static constexpr int minDryBufferSamples = 16384;

    using FormantTable = std::array<std::array<std::array<int, numFormants>, numVowels>, numVoiceTypes>;

    TessaraAudioProcessor();
    ~TessaraAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    //==============================================================================
    /** The parameter at an index of ParameterIndex. */
    FloatParameter& getParameterAt (int index) const noexcept { return *parameters[(size_t) index]; }
    float getParameterValue (int index) const noexcept { return parameters[(size_t) index]->getCurrentValue(); }

    /** Maps a parameter's new value into engine state; the caller holds the callback lock. */
    void applyParameter (int index, float value) override;

    /** The vowel count, legacy rate bits, extended rate and sync states the parameter texts read. */
    ParameterTable::Context getParameterContext() const noexcept override;

    //==============================================================================
    void setCurrentPresetName (const juce::String& newName);
    juce::String getCurrentPresetName() const;

    /** Takes a consistent copy of what the editor shows; the caller holds the callback lock. */
    EditorSnapshot getEditorSnapshot() const;

    /** The state element: every parameter, the flags, the vowel map and the Custom vowels. */
    std::unique_ptr<juce::XmlElement> createStateXml() const;

    /**
        Applies a state element with processing suspended. Anything but a state element
        changes nothing and gives false. A preset (isPreset) leaves "Bypass" and the
        locked parameters alone and converts rates of the older synced scale.
    */
    bool applyStateXml (const juce::XmlElement* element, bool isPreset);

    /** The state element's tag, "Tessara_SETTINGS". */
    juce::String getStateTag() const;

    void copyStateToClipboard();

    /** Applies the clipboard's text when it is a state element; false otherwise. */
    bool pasteStateFromClipboard();

    /** Writes the state as a preset file; "" on success, else the error text to show. */
    juce::String savePresetFile (const juce::File& file);

    /** Loads a preset file; only a successful load makes it the current preset. */
    bool loadPresetFile (const juce::String& path);

    void loadInitialPreset();

    /** Puts a vowel (0 to 9) into a slot (0 to 9) of the vowel sequence and marks the
        formants for recomputation; the caller holds the callback lock and applies
        "Vowel" again afterwards, so that the formants follow the new sequence. */
    void setVowelMapEntry (int slot, int vowel);

    /** Renames and retunes one Custom vowel (0 to 9); a "|" in the name is dropped. */
    void setCustomVowel (int vowel, const juce::String& name, const std::array<int, numFormants>& formantsHz);

    /** The outside services the state code uses: the preset file writer and the
        clipboard. Tests replace them to make writes fail or to keep off the desktop. */
    struct StateIo
    {
        std::function<bool (const juce::XmlElement&, const juce::File&)> writePresetFile;
        std::function<void (const juce::String&)> copyText;
        std::function<juce::String()> pasteText;

        static StateIo system();
    };

    void setStateIo (StateIo newIo) { stateIo = std::move (newIo); }

    //==============================================================================
    // Values the audio thread publishes for the editor every eight samples.
    float getDisplayedDrift() const noexcept { return displayedDrift.load (std::memory_order_relaxed); }
    float getDisplayedEmphasis() const noexcept { return displayedEmphasis.load (std::memory_order_relaxed); }
    int getDisplayedVowel() const noexcept { return displayedVowel.load (std::memory_order_relaxed); }

    // Context the parameter texts need; safe to read from any thread.
    int getVowelCount() const noexcept { return vowelCount.load (std::memory_order_relaxed); }
    int getLegacyRateBits() const noexcept { return legacyRateBits.load (std::memory_order_relaxed); }
    bool isExtendRate() const noexcept { return extendRate.load (std::memory_order_relaxed); }
    bool isExtendSmooth() const noexcept { return extendSmooth.load (std::memory_order_relaxed); }
    void setExtendRate (bool shouldExtend) noexcept { extendRate.store (shouldExtend); }
    void setExtendSmooth (bool shouldExtend) noexcept { extendSmooth.store (shouldExtend); }

    // Settings flags of the editor (message thread).
    bool getShowDotTail() const noexcept { return showDotTail; }
    void setShowDotTail (bool shouldShow) noexcept { showDotTail = shouldShow; }
    float getBrightness() const noexcept { return brightness; }
    void setBrightness (float b) noexcept { brightness = b; }
    float getContrast() const noexcept { return contrast; }
    void setContrast (float c) noexcept { contrast = c; }
    bool getHiddenPanel() const noexcept { return hiddenPanel.load (std::memory_order_relaxed); }
    void setHiddenPanel (bool shouldHide) noexcept { hiddenPanel.store (shouldHide); }

    corvel::PluginNotifications& getNotifications() noexcept { return notifications; }
    corvel::CorvelLookAndFeel* getCorvelLookAndFeel() const noexcept { return lookAndFeel.get(); }

    /** The built-in formant tables of the Male, Female and Child voices (Custom starts as Male). */
    static const FormantTable& getBuiltInFormants() noexcept;

    /** The ten vowel names every voice type starts with. */
    static const juce::StringArray& getDefaultVowelNames();

    //==============================================================================
    // Formant model. Callers other than the audio thread hold the callback lock.

    /** F1, F2 and F3 of a vowel of a voice type, after Vowel Spread and Vowel Size. */
    void computeVowelFormants (int voiceType, int vowel, float* out);

    /** Moves the six formant frequency ramps to the current vowel plus the drift offset. */
    void updateFormantTargets (float drift);

    /** Sets the resonance of all six band filters from an Emphasis value 0..1. */
    void setEmphasis (float value);

    /** The output stage's soft clipper (odd, 1.0 gives about 0.7618, tends to about 1.008). */
    static float softClip (float sample) noexcept;

    /** Forces both formant caches to recompute, after the formant table has changed. */
    void invalidateFormantCaches() noexcept;

    /** Picks the vector instructions of the formant filters and their control, when the
        processor supports them (the widest by default; every set gives the same output). */
    void setInstructionSet (simd::InstructionSet set) noexcept
    {
        formantControl.setInstructionSet (set);
        formantKernel.setInstructionSet (set);
    }

    // Copies of the engine's state for tests and displays (index formant x 2 + stage).
    BandFilter getBandFilter (int index) const noexcept { return getFormantObjects().filters[(size_t) index]; }
    LinearSmoother getFormantFrequencyRamp (int index) const noexcept
    {
        return getFormantObjects().frequencyRamps[(size_t) index];
    }
    const WavetableLfo& getDriftLfo() const noexcept { return driftLfo; }
    const WavetableLfo& getEmphasisLfo() const noexcept { return emphasisLfo; }
    const corvel::LfoVowel& getVowelLfo() const noexcept { return vowelLfo; }
    int getCurrentVowel() const noexcept { return currentVowel; }

private:
    //==============================================================================
    void applyGlobalSettings();
    void createParameters();
    const juce::CriticalSection& getParameterLock() const noexcept override { return getCallbackLock(); }

    //==============================================================================
    // Audio path: host position and tempo sync, then the sub-block engine.
    void readHostPosition();
    void planBarLineResync() noexcept;
    void updateSyncedRates() noexcept;
    void applyPowerChanges() noexcept;
    void resyncToBarLine() noexcept;
    void followHostPosition() noexcept;
    bool isHostPlaying() const noexcept { return hostPosition.isPlaying || hostPosition.isRecording; }

    void processSubBlock (juce::AudioBuffer<float>& buffer, int numSamples);

    // The two halves of updateFormantTargets, and the setEmphasis mapping, for the
    // sub-block engine, which gives the targets to the formant control.

    /** The current vowel's formants (before the drift offset), computed again only when the
        voice, vowel, Vowel Spread or Vowel Size changed. */
    void updateVowelFormants();

    /** The frequency each formant's ramps move to: the formant plus the drift offset. */
    void getFormantFrequencyTargets (float drift, float (&hz)[numFormants]) const noexcept;

    /** The band filters' resonance for an Emphasis value 0..1. */
    static float resonanceForEmphasis (float value) noexcept;

    /** The filters' control while nothing moves: everything read as it stands. */
    const FormantBankKernel::SampleControl& getRestingFormantControl() const noexcept;

    /** The six band filters and their formant ramps as objects, one per filter. */
    struct FormantObjects
    {
        std::array<BandFilter, numFormants * numStages> filters;
        std::array<LinearSmoother, numFormants * numStages> frequencyRamps, gainRamps;

        // The frequency each band filter was last given from its ramp (before the filter's
        // own limits), so that a ramp too short to move still delivers its target.
        std::array<float, numFormants * numStages> deliveredFrequencies {};

        FormantBankControl::Sources sources() noexcept
        {
            return { frequencyRamps, deliveredFrequencies, gainRamps, filters };
        }
    };

    /** The formant filters and ramps as they stand. */
    FormantObjects getFormantObjects() const noexcept;

    /** Makes the objects the state of the formant control and kernel. */
    void setFormantObjects (const FormantObjects& objects) noexcept;

    /** No ramp of a formant that is on moves (the formant control must be loaded). */
    bool isFormantBankAtRest() const noexcept;

    void applyGainAndMix (float* left, float* right, int numSamples) noexcept;
    void applyStereoWidth (float* left, float* right, int numSamples) noexcept;
    void applyBypassCrossfade (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** The Sync parameter of an LFO column is on. */
    bool isColumnSynced (ParameterIndex::LfoColumn column) const noexcept;

    /** The cycles per four beats of a column's synced rate. */
    float getSyncedCycles (ParameterIndex::LfoColumn column) const noexcept;

    /** A parameter's value, or a fallback while the parameters are still being created. */
    float getParameterValueOr (int index, float fallback) const noexcept;

    /** A chunk's "Preset" text as the current preset: a path only when it names a
        preset file inside the presets folder, otherwise just the preset's name. */
    juce::String presetNameFromChunk (const juce::String& text) const;

    void resyncColumn (ParameterIndex::LfoColumn column) noexcept;
    void applyRate (ParameterIndex::LfoColumn column, float value);
    void applyVowelAmount (float value);

    //==============================================================================
    std::array<FloatParameter*, ParameterIndex::count> parameters {};

    LinearSmoother gainSmoother, mixSmoother, widthSmoother;

    // The formant filters and ramps as objects: what the formant control and kernel do not
    // keep (modes, sample rates, limits) is only here; what they keep stands still here
    // between preparations, while they move it. getFormantObjects gives the whole.
    FormantObjects formantObjects;

    WavetableLfo driftLfo, emphasisLfo;
    corvel::LfoVowel vowelLfo;

    std::array<LinearSmoother, numFormants> formantOnRamps;

    // The filters' audio state, in vector layout.
    FormantBankKernel formantKernel;

    // The filters' ramps and coefficients, in vector layout.
    FormantBankControl formantControl;

    struct HostPosition
    {
        double tempo = 120.0;
        int numerator = 4, denominator = 4;
        double ppqPosition = 0.0;
        bool hasPpqPosition = false;
        double loopStart = 0.0, loopEnd = 0.0;
        bool isPlaying = false, isRecording = false, isLooping = false;
    };

    struct TempoSync
    {
        bool resyncPending = true;
        int resyncBits = 1;
        double samplesToResync = 0.0;
        double resyncPosition = 0.0; // the same point as a host position, in quarter notes
        double lastPosition = -424242.0;
        bool firstPlay = true;
        std::array<bool, 2> syncSwitched { false, false };
        int powerChangeBits = 0;

        // Where each column's cycle starts on the host's timeline (quarter notes): the
        // point of its last resync while playing. Known for the columns in originBits.
        std::array<double, 3> cycleOrigins { 0.0, 0.0, 0.0 };
        int originBits = 0;
    };

    HostPosition hostPosition;
    TempoSync tempoSync;
    std::array<bool, 3> lfoWasActive { false, false, false };

    std::array<juce::StringArray, numVoiceTypes> vowelNames;

    int driftShapeId = 1, emphasisShapeId = 1, vowelLfoMode = 1;
    int driftWaveIndex = 0, emphasisWaveIndex = 0, vowelWaveIndex = 0;
    std::array<float, 3> storedRateValues { 1.0f, 1.0f, 1.0f };

    int voiceType = 0;
    int baseVowelIndex = 0;
    std::atomic<int> vowelCount { 5 };
    float driftAmount = 0.0f;
    int driftRangeHz = 10;
    int driftPolarity = 2;
    int currentVowel = 0;

    FormantTable formantTable {};
    std::array<int, numVowels> vowelMap { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } };

    std::atomic<float> displayedDrift { 0.5f }, displayedEmphasis { 1.0f };
    std::atomic<int> displayedVowel { 0 };
    int displayCounter = 0;

    std::atomic<bool> hiddenPanel { false };
    std::atomic<int> legacyRateBits { 0 };
    std::atomic<bool> extendRate { false }, extendSmooth { false };
    bool showDotTail = true;
    float brightness = 0.0f, contrast = 0.0f;

    // Formant model caches; a cached voice of -1 forces a recomputation.
    int cachedLogVoice = -1;
    float formantLogs[numVowels][numFormants] {};
    float formantLogMeans[numFormants] {};
    int cachedTargetVoice = -1, cachedTargetVowel = -1;
    float cachedTargetSpread = -1.0f, cachedTargetSize = -1.0f;
    float formants[numFormants] { 700.0f, 1200.0f, 2600.0f };

    corvel::PluginNotifications notifications;
    std::unique_ptr<corvel::CorvelLookAndFeel> lookAndFeel;

    StateIo stateIo = StateIo::system();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraAudioProcessor)
};
