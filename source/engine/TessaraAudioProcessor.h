#pragma once

#include "engine/BandFilter.h"
#include "engine/CorvelProcessor.h"
#include "engine/EditorSnapshot.h"
#include "engine/FloatParameter.h"
#include "engine/FormantBankControl.h"
#include "engine/FormantBankKernel.h"
#include "engine/FormantModel.h"
#include "engine/LfoVowel.h"
#include "engine/LinearSmoother.h"
#include "engine/OutputStage.h"
#include "engine/ParameterIndex.h"
#include "engine/ProcessorState.h"
#include "engine/SubBlockEngine.h"
#include "engine/TempoSync.h"
#include "engine/WavetableLfo.h"
#include "services/PluginNotifications.h"
#include "uikit/CorvelLookAndFeel.h"

#include <array>
#include <memory>

/**
    Tessara as the host sees it: a stereo formant filter with three band filters per
    channel at a vowel's formants, moved by Drift, Emphasis and three LFOs. It puts the
    engine together: the parameters, the formant model, the LFOs and their tempo sync, the
    formant control and kernel, the output stage and the state.
*/
class TessaraAudioProcessor : public CorvelProcessor, private FloatParameter::Owner
{
public:
    static constexpr int numVoiceTypes = FormantModel::numVoiceTypes;
    static constexpr int customVoice = FormantModel::customVoice;
    static constexpr int numVowels = FormantModel::numVowels;
    static constexpr int numFormants = FormantModel::numFormants;
    static constexpr int numStages = 2;
    static constexpr int minDryBufferSamples = 16384;

    using FormantTable = FormantModel::FormantTable;
    using StateIo = ProcessorState::StateIo;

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

    // The state as text and files: see ProcessorState.
    std::unique_ptr<juce::XmlElement> createStateXml() const { return state.createStateXml(); }
    bool applyStateXml (const juce::XmlElement* element, bool isPreset)
    {
        return state.applyStateXml (element, isPreset);
    }
    juce::String getStateTag() const { return state.getStateTag(); }
    void copyStateToClipboard() { state.copyStateToClipboard(); }
    bool pasteStateFromClipboard() { return state.pasteStateFromClipboard(); }
    juce::String savePresetFile (const juce::File& file) { return state.savePresetFile (file); }

    /** Loads a preset file; only a successful load makes it the current preset. */
    bool loadPresetFile (const juce::String& path);

    void loadInitialPreset();

    /** Puts a vowel (0 to 9) into a slot (0 to 9) of the vowel sequence and marks the
        formants for recomputation; the caller holds the callback lock and applies
        "Vowel" again afterwards, so that the formants follow the new sequence. */
    void setVowelMapEntry (int slot, int vowel);

    /** Renames and retunes one Custom vowel (0 to 9); a "|" in the name is dropped. */
    void setCustomVowel (int vowel, const juce::String& name, const std::array<int, numFormants>& formantsHz);

    void setStateIo (StateIo newIo) { state.setStateIo (std::move (newIo)); }

    //==============================================================================
    // Values the audio thread publishes for the editor every eight samples.
    float getDisplayedDrift() const noexcept { return engine.getDisplayedDrift(); }
    float getDisplayedEmphasis() const noexcept { return engine.getDisplayedEmphasis(); }
    int getDisplayedVowel() const noexcept { return engine.getDisplayedVowel(); }

    // Context the parameter texts need; safe to read from any thread.
    int getVowelCount() const noexcept { return formantModel.getVowelCount(); }
    int getLegacyRateBits() const noexcept { return state.getLegacyRateBits(); }
    bool isExtendRate() const noexcept { return state.isExtendRate(); }
    bool isExtendSmooth() const noexcept { return state.isExtendSmooth(); }
    void setExtendRate (bool shouldExtend) noexcept { state.setExtendRate (shouldExtend); }
    void setExtendSmooth (bool shouldExtend) noexcept { state.setExtendSmooth (shouldExtend); }

    // Settings flags of the editor (message thread).
    bool getShowDotTail() const noexcept { return showDotTail; }
    void setShowDotTail (bool shouldShow) noexcept { showDotTail = shouldShow; }
    float getBrightness() const noexcept { return brightness; }
    void setBrightness (float b) noexcept { brightness = b; }
    float getContrast() const noexcept { return contrast; }
    void setContrast (float c) noexcept { contrast = c; }
    bool getHiddenPanel() const noexcept { return state.getHiddenPanel(); }
    void setHiddenPanel (bool shouldHide) noexcept { state.setHiddenPanel (shouldHide); }

    corvel::PluginNotifications& getNotifications() noexcept { return notifications; }
    corvel::CorvelLookAndFeel* getCorvelLookAndFeel() const noexcept { return lookAndFeel.get(); }

    /** The built-in formant tables of the Male, Female and Child voices (Custom starts as Male). */
    static const FormantTable& getBuiltInFormants() noexcept { return FormantModel::getBuiltInFormants(); }

    /** The ten vowel names every voice type starts with. */
    static const juce::StringArray& getDefaultVowelNames() { return FormantModel::getDefaultVowelNames(); }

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
    void invalidateFormantCaches() noexcept { formantModel.invalidateFormantCaches(); }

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
    int getCurrentVowel() const noexcept { return formantModel.getCurrentVowel(); }

private:
    //==============================================================================
    void applyGlobalSettings();
    void createParameters();
    const juce::CriticalSection& getParameterLock() const noexcept override { return getCallbackLock(); }

    //==============================================================================
    // Audio path: the LFOs' tempo sync, then the sub-block engine: the modulators and the
    // formant control, the formant kernel, the output stage.

    /** What the LFO columns' parameters say for this block. */
    TempoSync::Columns getSyncColumns() const noexcept;

    /** One sub-block: the input stage, the sub-block engine (modulators, formant control
        and kernel), the output stage. */
    void processSubBlock (float* left, float* right, int numSamples);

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

    /** The Sync parameter of an LFO column is on. */
    bool isColumnSynced (ParameterIndex::LfoColumn column) const noexcept;

    /** The cycles per four beats of a column's synced rate. */
    float getSyncedCycles (ParameterIndex::LfoColumn column) const noexcept;

    /** A parameter's value, or a fallback while the parameters are still being created. */
    float getParameterValueOr (int index, float fallback) const noexcept;

    void applyRate (ParameterIndex::LfoColumn column, float value);
    void applyVowelAmount (float value);

    //==============================================================================
    std::array<FloatParameter*, ParameterIndex::count> parameters {};

    FormantModel formantModel;

    // The formant filters and ramps as objects: what the formant control and kernel do not
    // keep (modes, sample rates, limits) is only here; what they keep stands still here
    // between preparations, while they move it. getFormantObjects gives the whole.
    FormantObjects formantObjects;

    WavetableLfo driftLfo, emphasisLfo;
    corvel::LfoVowel vowelLfo;
    TempoSync tempoSync { driftLfo, emphasisLfo, vowelLfo };

    std::array<LinearSmoother, numFormants> formantOnRamps;

    // The filters' audio state, in vector layout.
    FormantBankKernel formantKernel;

    // The filters' ramps and coefficients, in vector layout.
    FormantBankControl formantControl;

    SubBlockEngine engine {
        formantModel, driftLfo, emphasisLfo, vowelLfo, formantOnRamps, formantControl, formantKernel
    };

    OutputStage outputStage;

    int driftShapeId = 1, emphasisShapeId = 1, vowelLfoMode = 1;
    int driftWaveIndex = 0, emphasisWaveIndex = 0, vowelWaveIndex = 0;
    std::array<float, 3> storedRateValues { 1.0f, 1.0f, 1.0f };
    float driftAmount = 0.0f;

    bool showDotTail = true;
    float brightness = 0.0f, contrast = 0.0f;

    corvel::PluginNotifications notifications;
    std::unique_ptr<corvel::CorvelLookAndFeel> lookAndFeel;

    ProcessorState state { *this, parameters, formantModel };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraAudioProcessor)
};
