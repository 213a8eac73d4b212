/*
 * Joins the host, the parameters and the audio objects of a formant filter plug-in. A parameter
 * change goes through applyParameter, which stores it or passes it to the model, the LFOs, the
 * engine or the output stage; a few values are read directly on each sub-block instead. For audio,
 * processBlock first lets TempoSync set the LFOs, then cuts the block into pieces that fit the
 * work buffers. Each piece is limited and padded, filtered by the engine and mixed with its dry
 * copy. The callback lock keeps state loads, saves and edits from overlapping the audio.
 */
#include "engine/TessaraAudioProcessor.h"

#include "editor/TessaraProcessorEditor.h"
#include "engine/ChoiceTables.h"
#include "engine/ParameterCurves.h"
#include "engine/Simd.h"
#include "engine/SoftClip.h"
#include "engine/SyncRates.h"
#include "services/NotificationTexts.h"
#include "services/ProductInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace P = ParameterIndex;

namespace
{
juce::int64 makeSeed()
{
    // Every generator of every instance gets its own sequence. Hosts may create
    // instances on several threads at once; the device is not made for that.
    static std::mutex mutex;
    static std::random_device device;
    const std::lock_guard<std::mutex> lock (mutex);
    // Two 32-bit draws fill the upper and the lower half. The lower one is unsigned before it is
    // widened, so no sign bits spill into the upper half.
    return (static_cast<juce::int64> (device()) << 32) ^ static_cast<juce::int64> (device());
}
} // namespace

//==============================================================================
TessaraAudioProcessor::TessaraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput (ProductInfo::inputBusName, juce::AudioChannelSet::stereo(), true)
                                .withOutput (ProductInfo::outputBusName, juce::AudioChannelSet::stereo(), true))
    , driftLfo (makeSeed())
    , emphasisLfo (makeSeed())
    , vowelLfo (makeSeed())
    , notifications (corvel::NotificationTexts::productId)
{
    // A provisional rate and a 10 ms glide give the ramps a valid state until prepareToPlay brings
    // the real ones.
    for (auto* ramps : { &formantObjects.frequencyRamps, &formantObjects.gainRamps })
        for (auto& ramp : *ramps)
            ramp.reset (44100.0, 0.01);

    storeCurrentPresetName (ProductInfo::initPresetName);
    setBypassed (false);

    applyGlobalSettings();

    lookAndFeel = std::make_unique<corvel::CorvelLookAndFeel>();

    for (auto& filter : formantObjects.filters)
        filter.setMode (BandFilter::bandPass);

    // Passing the member to itself changes nothing in it; what counts is the loading into the
    // control and the kernel, which has to follow the ramp and filter setup above.
    setFormantObjects (formantObjects);

    // The parameters have to exist before the initial preset loads, since until then the slots of
    // the parameter array are empty.
    createParameters();
    loadInitialPreset();

    notifications.checkForNotifications();
}

TessaraAudioProcessor::~TessaraAudioProcessor() = default;

void TessaraAudioProcessor::applyGlobalSettings()
{
    namespace Keys = ProductInfo::Keys;

    // The settings may hold any number, so each one read as a number is limited to its range: a
    // saved window size of 3.0 opens at 2.0.
    auto& store = getGlobalSettings();
    store.loadMakerSettings();
    setSwapMouseButtons (store.getMakerBool (Keys::swapMouseButtons, false));
    setAccelerateGui (store.getMakerBool (Keys::accelerateGui, false));

    setDesignScale (juce::jlimit (0.5, 2.0, store.getProductDouble (Keys::windowSize, 1.0)));
    brightness = juce::jlimit (-0.5f, 0.5f, static_cast<float> (store.getProductDouble (Keys::brightness, 0.0)));
    contrast = juce::jlimit (-0.5f, 0.5f, static_cast<float> (store.getProductDouble (Keys::contrast, 0.0)));
    showDotTail = store.getProductBool (Keys::showDotTail, true);
}

void TessaraAudioProcessor::createParameters()
{
    // Parameters are added in index order, so the host's parameter index is the same number as the
    // ParameterIndex constant.
    for (int i = 0; i < ParameterIndex::count; ++i)
    {
        const auto& row = ParameterTable::getRow (i);
        auto parameter = std::make_unique<FloatParameter> (row.defaultValue, row.name, i, static_cast<Owner&> (*this));
        // The array keeps a plain pointer for quick access, while addParameter hands the ownership
        // to the base class.
        parameters[(size_t) i] = parameter.get();
        addParameter (parameter.release());
    }
}

//==============================================================================
const juce::String TessaraAudioProcessor::getName() const
{
    return ProductInfo::productName;
}

double TessaraAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool TessaraAudioProcessor::acceptsMidi() const
{
    return false;
}

bool TessaraAudioProcessor::producesMidi() const
{
    return false;
}

bool TessaraAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* TessaraAudioProcessor::createEditor()
{
    return new TessaraProcessorEditor (*this);
}

bool TessaraAudioProcessor::hasEditor() const
{
    return true;
}

int TessaraAudioProcessor::getNumPrograms()
{
    // One program rather than none, because some hosts do not cope with a count of zero.
    return 1;
}

int TessaraAudioProcessor::getCurrentProgram()
{
    return 0;
}

void TessaraAudioProcessor::setCurrentProgram (int) {}

const juce::String TessaraAudioProcessor::getProgramName (int)
{
    return "Default";
}

void TessaraAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TessaraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout without buses counts as zero channels, which no accepted combination contains.
    const auto ins = layouts.inputBuses.isEmpty() ? 0 : layouts.inputBuses.getReference (0).size();
    const auto outs = layouts.outputBuses.isEmpty() ? 0 : layouts.outputBuses.getReference (0).size();

    // Mono to mono, mono to stereo and stereo to stereo pass; stereo to mono is refused.
    // processBlock repeats the same rule from the channel counts.
    return (ins == 1 && (outs == 1 || outs == 2)) || (ins == 2 && outs == 2);
}

juce::AudioProcessorParameter* TessaraAudioProcessor::getBypassParameter() const
{
    return parameters[ParameterIndex::bypass];
}

//==============================================================================
void TessaraAudioProcessor::setCurrentPresetName (const juce::String& newName)
{
    // The lock keeps the name from changing while a save or another thread reads it. Code that
    // already holds the lock calls storeCurrentPresetName directly.
    const juce::ScopedLock sl (getCallbackLock());
    storeCurrentPresetName (newName);
}

juce::String TessaraAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock sl (getCallbackLock());
    return getStoredPresetName();
}

//==============================================================================
void TessaraAudioProcessor::applyRate (ParameterIndex::LfoColumn column, float value)
{
    const auto c = static_cast<size_t> (column);
    // Kept even while the column is synced: getSyncedCycles reads it to choose the tempo rate, and
    // switching Sync off turns it back into hertz.
    storedRateValues[c] = value;

    if (getParameterValue (ParameterIndex::columns[c].sync) < 0.5f)
    {
        const auto hz = ParameterCurves::freeRate (value, isExtendRate());

        if (column == ParameterIndex::LfoColumn::drift)
            driftLfo.setRate (hz);
        else if (column == ParameterIndex::LfoColumn::emphasis)
            emphasisLfo.setRate (hz);
        else
            vowelLfo.setRate (hz);
    }

    // Asked for free columns as well; TempoSync drops the request of a column that is not synced.
    tempoSync.resyncColumn (column);
}

void TessaraAudioProcessor::applyVowelAmount (float v)
{
    const auto count = ParameterCurves::vowelCountFor (v);
    // The fraction is cut off: 5 vowels and a phase of 0.5 start at step 2, and a phase of 0.9
    // gives 3.6, so step 3.
    const auto startStep = static_cast<int32_t> (static_cast<float> (count - 1) * getParameterValue (P::vowelLfoPhase));

    // Only a new vowel count (or with it a new start step) restarts the sequence:
    // automation that keeps them leaves the sequencer running.
    if (count == getVowelCount() && count == vowelLfo.count && startStep == vowelLfo.offset)
        return;

    // The model takes the new count first, because limiting the vowels and the displayed vowel
    // both depend on it.
    formantModel.setVowelCount (count);
    formantModel.limitVowelsToCount();
    engine.setDisplayedVowel (formantModel.getCurrentVowel());
    formantModel.invalidateVowelFormants();

    // The span is set before the restart: the restart places the sequence within it.
    vowelLfo.count = count;
    vowelLfo.offset = startStep;
    // The amount sets how far the sequence reaches: 5 vowels at an amount of 0.5 give a highest
    // index of 2. The ramp's target is read, so a glide still under way does not matter.
    vowelLfo.maxIndex = static_cast<int32_t> (static_cast<float> (count - 1) * vowelLfo.getAmount().getTargetValue());
    vowelLfo.reset (0, vowelLfoMode);

    // The vowel index follows the new count (re-enters the callback lock on this thread).
    auto& vowelParameter = getParameterAt (P::vowel);
    vowelParameter.setValue (vowelParameter.getValue());

    tempoSync.resyncColumn (ParameterIndex::LfoColumn::vowel);
}

// Carries one normalised parameter value into the objects that use it. The TempoSync requests and
// the engine's formant setters called here need the callback lock held. Cases that change what the
// formants are built from end with updateFormantTargets, because the engine recomputes the targets
// for a stopped drift LFO only at the moment it stops.
void TessaraAudioProcessor::applyParameter (int index, float v)
{
    using ParameterIndex::LfoColumn;

    switch (index)
    {
        case P::driftAmount:
            // Remembered because the range, polarity, vowel and voice cases recompute the targets
            // from it without receiving a drift value of their own.
            driftAmount = v;
            updateFormantTargets (driftAmount);
            engine.setDisplayedDrift (v);
            break;

        case P::driftRange:
            // The range only takes effect through new targets, so they are recomputed from the
            // unchanged drift amount.
            formantModel.setDriftRange (ParameterCurves::driftRangeHz (v));
            updateFormantTargets (driftAmount);
            break;

        case P::driftPolarity:
            formantModel.setDriftPolarity (ChoiceTables::polarity.bandFor (v).engineValue);
            updateFormantTargets (driftAmount);
            break;

        case P::driftLfoRate:
            applyRate (LfoColumn::drift, v);
            break;
        case P::emphasisLfoRate:
            applyRate (LfoColumn::emphasis, v);
            break;
        case P::vowelLfoRate:
            applyRate (LfoColumn::vowel, v);
            break;

        case P::driftLfoAmount:
            driftLfo.setAmount (v);
            break;
        case P::emphasisLfoAmount:
            emphasisLfo.setAmount (v);
            break;
        case P::vowelLfoAmount:
            vowelLfo.setAmount (v);
            break;

        case P::driftLfoPhase:
            driftLfo.setPhase (v);
            break;
        case P::emphasisLfoPhase:
            emphasisLfo.setPhase (v);
            break;

        case P::vowelLfoPhase:
        {
            // Only a new start step restarts the sequence.
            const auto startStep = static_cast<int32_t> (ParameterCurves::vowelStepFor (v, getVowelCount()));

            // Automation that stays within one step ends here, so the running sequence is not
            // thrown back to its start.
            if (startStep != vowelLfo.offset)
            {
                vowelLfo.offset = startStep;
                vowelLfo.reset (0, vowelLfoMode);
                tempoSync.resyncColumn (LfoColumn::vowel);
            }
            break;
        }

        case P::driftLfoWave:
            // The index is for the editor and the engine value for the sound. Both come from the
            // same band, so the picture cannot disagree with the waveform.
            driftWaveIndex = ChoiceTables::lfoWave.indexFor (v);
            driftShapeId = ChoiceTables::lfoWave.bands[driftWaveIndex].engineValue;
            break;

        case P::emphasisLfoWave:
            emphasisWaveIndex = ChoiceTables::lfoWave.indexFor (v);
            emphasisShapeId = ChoiceTables::lfoWave.bands[emphasisWaveIndex].engineValue;
            break;

        case P::vowelLfoWave:
            vowelWaveIndex = ChoiceTables::vowelWave.indexFor (v);
            // The new mode reaches the engine with the next sub-block's settings; the sequence is
            // not restarted for it.
            vowelLfoMode = ChoiceTables::vowelWave.bands[vowelWaveIndex].engineValue;
            break;

        case P::driftLfoSync:
        case P::emphasisLfoSync:
        {
            const auto column = index == P::driftLfoSync ? LfoColumn::drift : LfoColumn::emphasis;
            auto& lfo = index == P::driftLfoSync ? driftLfo : emphasisLfo;

            if (v <= 0.5f)
            {
                // Back to the free rate the knob stands for, taken from the value applyRate
                // stored, even if it was set while synced.
                lfo.setRate (ParameterCurves::freeRate (storedRateValues[(size_t) column], isExtendRate()));
            }
            else
            {
                // The flag this sets goes to setTempoSync with the next block, telling the LFO
                // that its rate comes from a switch and not from a tempo change.
                tempoSync.switchToSync (column);
            }
            break;
        }

        case P::vowelLfoSync:
            // Switching on needs no more than the resync request, as updateSyncedRates gives the
            // sequencer its new rate once it finds a difference.
            if (v <= 0.5f)
                vowelLfo.setRate (
                    ParameterCurves::freeRate (storedRateValues[(size_t) LfoColumn::vowel], isExtendRate()));
            else
                tempoSync.resyncColumn (LfoColumn::vowel);
            break;

        case P::driftLfoPower:
            // The value is not looked at: switching on and switching off both ask for a restart.
            tempoSync.restartColumn (LfoColumn::drift);
            break;
        case P::emphasisLfoPower:
            tempoSync.restartColumn (LfoColumn::emphasis);
            break;
        case P::vowelLfoPower:
            tempoSync.restartColumn (LfoColumn::vowel);
            break;

        case P::emphasis:
            // While the emphasis LFO is off, the engine applies the emphasis only at the moment
            // the LFO stops, so a knob movement has to reach the filters from here.
            setEmphasis (v);
            engine.setDisplayedEmphasis (v);
            break;

        case P::formant1Gain:
        case P::formant2Gain:
        case P::formant3Gain:
        {
            // The subtraction relies on the three gain indices following one another; the power
            // case below relies on the same for its indices.
            const auto f = static_cast<size_t> (index - P::formant1Gain);
            const auto g = ParameterCurves::formantGain (v);
            formantControl.setGainTarget ((int) f, g);
            break;
        }

        case P::formant1Power:
        case P::formant2Power:
        case P::formant3Power:
            // A ramp instead of a switch avoids a click. A target of 0 also tells the engine that
            // the formant is off, so its other ramps no longer count as movement.
            formantOnRamps[(size_t) (index - P::formant1Power)].setTargetValue (v > 0.5f ? 1.0f : 0.0f);
            break;

        case P::vowel:
        {
            const auto count = getVowelCount();
            // Limited to the vowels in use, so with 5 vowels the slot lies within 0 to 4.
            const auto slot = juce::jlimit (0, count - 1, ParameterCurves::vowelStepFor (v, count));
            // The base index is where the engine returns when the sequencer stops, the current one
            // is what sounds now. Setting both keeps the two together while no sequencer runs.
            formantModel.setBaseVowelIndex (slot);
            formantModel.setCurrentVowel (slot);
            engine.setDisplayedVowel (slot);
            formantModel.invalidateVowelFormants();
            updateFormantTargets (driftAmount);
            break;
        }

        case P::vowelAmount:
            applyVowelAmount (v);
            break;

        case P::genre:
            formantModel.setVoiceType (ChoiceTables::voice.bandFor (v).engineValue);
            // The formants are marked invalid before the targets are set, so that the targets come
            // from the new voice.
            formantModel.invalidateVowelFormants();
            updateFormantTargets (driftAmount);
            break;

        case P::smooth:
        {
            const auto t = static_cast<double> (ParameterCurves::glideSeconds (v, isExtendSmooth()));
            const auto rate = formantObjects.frequencyRamps[0].getSampleRate(); // that of every formant ramp
            // The seconds are turned into steps at the rate the ramps really run at, which before
            // prepareToPlay is the provisional one.
            formantControl.setRampSteps (LinearSmoother::stepsFor (rate, t));
            break;
        }

        case P::gain:
            outputStage.setGain (ParameterCurves::outputGain (v));
            break;

        case P::mix:
            outputStage.setMix (v);
            break;

        case P::bypass:
            setBypassed (v >= 0.5f);
            break;

        case P::stereoWidth:
            outputStage.setWidth (v);
            break;

        case P::vowelSpread:
        case P::vowelSize:
            // The value itself is not passed on: updateFormantTargets reads spread and size from
            // the parameters, so the parameter has to hold its new value before this case runs.
            formantModel.invalidateVowelFormants();
            updateFormantTargets (driftAmount);
            break;

        // processSubBlock reads the soft clip switch afresh for each sub-block, so there is
        // nothing to store.
        case P::softClip:
        default:
            break;
    }
}

ParameterTable::Context TessaraAudioProcessor::getParameterContext() const noexcept
{
    ParameterTable::Context context;
    context.vowelCount = getVowelCount();
    context.legacyRateBits = getLegacyRateBits();
    context.extendRate = isExtendRate();

    // One bit per column: with drift and vowel synced the result is 1 + 4 = 5.
    for (size_t c = 0; c < ParameterIndex::columns.size(); ++c)
        if (getParameterValueOr (ParameterIndex::columns[c].sync, 0.0f) >= 0.5f)
            context.syncBits |= 1 << (int) c;

    return context;
}

//==============================================================================
float TessaraAudioProcessor::getParameterValueOr (int index, float fallback) const noexcept
{
    const auto* parameter = parameters[(size_t) index];
    // The fallback serves calls that come before createParameters has filled the slot.
    return parameter != nullptr ? parameter->getCurrentValue() : fallback;
}

bool TessaraAudioProcessor::isColumnSynced (ParameterIndex::LfoColumn column) const noexcept
{
    return getParameterValue (ParameterIndex::columns[(size_t) column].sync) > 0.5f;
}

float TessaraAudioProcessor::getSyncedCycles (ParameterIndex::LfoColumn column) const noexcept
{
    // The scale matters for the same stored value: 0.5 means 4 cycles per bar on the older scale,
    // but 16/3 on the newer one.
    const auto legacy = (getLegacyRateBits() & P::columnBit (column)) != 0;
    return SyncRates::getSyncCyclesPerBar (storedRateValues[(size_t) column], legacy);
}

inline TempoSync::Columns TessaraAudioProcessor::getSyncColumns() const noexcept
{
    using ParameterIndex::LfoColumn;

    TempoSync::Columns columns;
    columns.synced = { isColumnSynced (LfoColumn::drift),
                       isColumnSynced (LfoColumn::emphasis),
                       isColumnSynced (LfoColumn::vowel) };

    // A free column keeps 0 cycles, which TempoSync does not use, as it checks the synced flag
    // first.
    for (size_t c = 0; c < columns.synced.size(); ++c)
        if (columns.synced[c])
            columns.cycles[c] = getSyncedCycles (static_cast<LfoColumn> (c));

    columns.vowelMode = vowelLfoMode;
    return columns;
}

// Brings everything that depends on the sample rate to the new one. The formant ramps and filters
// are changed in a copy taken from the live state and loaded back in one go, and processing
// resumes only at the end, under the lock.
void TessaraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    setCurrentFormat (sampleRate, maximumExpectedSamplesPerBlock);
    const auto rate = getCurrentSampleRate();

    // This size is also the longest sub-block. A host that sends more than it announced is still
    // served, because processBlock splits the block.
    const auto bufferSize = juce::jmax (getCurrentBlockSize(), minDryBufferSamples);
    // Two channels even for mono, since the wet path works in stereo throughout.
    getMonoBuffer().setSize (2, bufferSize);
    getDryBuffer().setSize (2, bufferSize);

    engine.resetDisplayCounter();

    outputStage.prepare (rate);

    for (auto& ramp : formantOnRamps)
        ramp.reset (rate, 0.01);

    const auto glide =
        static_cast<double> (ParameterCurves::glideSeconds (getParameterValueOr (P::smooth, 0.5f), isExtendSmooth()));

    auto objects = getFormantObjects();

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int formant = 0; formant < numFormants; ++formant)
        {
            // The two stages of a formant lie side by side: formant 2, stage 1 is entry 5. The
            // ramps, the filters and the delivered frequencies share this order.
            const auto i = (size_t) (formant * 2 + stage);
            objects.frequencyRamps[i].reset (rate, glide);
            objects.gainRamps[i].reset (rate, glide);
            objects.filters[i].setSampleRate (rate);
            objects.filters[i].reset();
        }
    }

    driftLfo.setSampleRate (rate);
    emphasisLfo.setSampleRate (rate);
    vowelLfo.setSampleRate (rate);

    prepareCrossfade (rate, crossfadeMs);

    for (size_t i = 0; i < objects.filters.size(); ++i)
    {
        auto& filter = objects.filters[i];
        // The filters start on the frequencies the ramps are heading for, so playback does not
        // open with a sweep.
        objects.deliveredFrequencies[i] = objects.frequencyRamps[i].getTargetValue();
        // The upper limit is asked for after setSampleRate, because a target that fits one sample
        // rate may be too high for a lower one.
        filter.setFrequency (juce::jlimit (1.0f, filter.getMaxFrequency(), objects.deliveredFrequencies[i]));
    }

    setFormantObjects (objects);

    // Comes after setFormantObjects, since the engine sets the resonance on the formant bank that
    // call has just loaded.
    setEmphasis (getParameterValueOr (P::emphasis, 1.0f));

    const juce::ScopedLock sl (getCallbackLock());
    suspendProcessing (false);
}

void TessaraAudioProcessor::releaseResources() {}

//==============================================================================
void TessaraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // Output channels without an input may hold leftovers from the host. With mono in and stereo
    // out this clears the right channel.
    for (auto ch = juce::jmin (ins, 2); ch < juce::jmin (outs, numChannels); ++ch)
        buffer.clear (ch, 0, numSamples);

    // Once per host block and before any sub-block, because the wait to a bar line is counted from
    // the block's first sample.
    tempoSync.processBlock (getPlayHead(), getCurrentSampleRate(), getSyncColumns());

    auto& mono = getMonoBuffer();
    const auto maxSubBlock = juce::jmin (mono.getNumSamples(), getDryBuffer().getNumSamples());

    // Without prepared buffers the loop below would step by zero and not end, so the output is
    // silence instead.
    if (maxSubBlock < 1)
    {
        buffer.clear();
        return;
    }

    // The supported layouts (see isBusesLayoutSupported), judged from the channel
    // counts so that nothing is allocated here.
    const auto stereoIn = ins == 2 && outs == 2;
    const auto monoIn = ins == 1 && (outs == 1 || outs == 2);

    // An unexpected layout leaves the buffer as it is from here on, so no channel pointer is taken
    // that the buffer lacks.
    if (! (stereoIn || monoIn) || numChannels < juce::jmax (ins, outs))
        return;

    for (int start = 0; start < numSamples; start += maxSubBlock)
    {
        // The last piece takes what is left: 2500 samples with buffers of 1024 run as 1024, 1024
        // and 452.
        const auto n = juce::jmin (maxSubBlock, numSamples - start);

        if (stereoIn)
        {
            // Stereo is worked on in place, so it needs no copy into the work buffer.
            auto* const* channels = buffer.getArrayOfWritePointers();
            processSubBlock (channels[0] + start, channels[1] + start, n);
        }
        else
        {
            // The single input feeds both channels, so the filters and the width stage have a
            // stereo pair to work on.
            for (int ch = 0; ch < 2; ++ch)
                mono.copyFrom (ch, 0, buffer, 0, start, n);

            processSubBlock (mono.getWritePointer (0), mono.getWritePointer (1), n);

            // With one output only the left channel of the work buffer goes back; the right one is
            // left out, not mixed in.
            for (int ch = 0; ch < outs; ++ch)
                buffer.copyFrom (ch, start, mono, ch, 0, n);
        }
    }
}

//==============================================================================
namespace
{
// Finite inputs beyond this (+80 dB above full scale, where no real signal goes) are
// limited to it before they reach the resonant filters; samples that are not finite
// numbers at all become silence.
constexpr float inputLimit = 1.0e4f;

float sanitised (float x) noexcept
{
    // NaN fails the first comparison, so it reaches the finite test and becomes 0. An input of
    // 25000 becomes 10000, -25000 becomes -10000, and an infinity becomes 0.
    return std::abs (x) <= inputLimit ? x : (std::isfinite (x) ? std::copysign (inputLimit, x) : 0.0f);
}

/** The input stage of both channels in one pass, four samples at a time: each sample made
    safe (sanitised) goes to the dry buffer, and padded back to the wet path. */
void takeInput (float* left, float* right, float* dryLeft, float* dryRight, float pad, int numSamples) noexcept
{
    using simd::Floats;
    using simd::Ints;

    const auto lanes = [] (float v) { return Floats { v, v, v, v }; };
    const Ints signBit { INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN };
    const auto limit = lanes (inputLimit), largest = lanes (std::numeric_limits<float>::max()), padding = lanes (pad);

    const auto takeFour = [&] (float* samples, float* dry)
    {
        const auto x = simd::load (samples);
        // Clearing the sign bit gives the absolute value without a branch or a call.
        const auto magnitude = (Floats) ((Ints) x & ~signBit);
        // The limit with the sign of the sample, the lane version of copysign.
        const auto limited = (Floats) (((Ints) x & signBit) | (Ints) limit);
        // Comparisons with NaN are false in both tests, and infinity is above the largest float,
        // so both end in the zero of the inner choice. The result matches sanitised for each lane.
        const auto safe = simd::select (magnitude <= limit, x, simd::select (magnitude <= largest, limited, Floats {}));
        // The dry copy keeps the full level; only the samples written back for the filters are
        // padded.
        simd::store (dry, safe);
        simd::store (samples, safe * padding);
    };

    // The count rounded down to a multiple of four: 10 samples give 8 here and leave 2 for the
    // scalar loop.
    const auto vectorEnd = numSamples & ~3;

    for (int i = 0; i < vectorEnd; i += 4)
    {
        takeFour (left + i, dryLeft + i);
        takeFour (right + i, dryRight + i);
    }

    // At most three samples are left (a count the compiler knows is too short to vectorise).
    for (int k = 0; k < (numSamples & 3); ++k)
    {
        const auto i = vectorEnd + k;
        dryLeft[i] = sanitised (left[i]);
        left[i] = dryLeft[i] * pad;
        dryRight[i] = sanitised (right[i]);
        right[i] = dryRight[i] * pad;
    }
}

/** Denormals flushed to zero while it lives, as juce::ScopedNoDenormals does; on x86 in
    line, and the status register is written only where it lacks the two flags. */
class ScopedFlushToZero
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedFlushToZero() noexcept
    {
        // Flags that are already set make this and the destructor skip the write, which is slow
        // compared with reading the register.
        if (changes)
            _mm_setcsr (saved | flags);
    }

    ~ScopedFlushToZero()
    {
        // The whole saved register goes back, so the caller finds its own rounding and exception
        // settings as they were.
        if (changes)
            _mm_setcsr (saved);
    }

private:
    static constexpr unsigned int flags = 0x8040; // flush to zero, denormals are zero
    // Has to be declared before changes, which is initialised from it; members are initialised in
    // the order of their declaration.
    const unsigned int saved = _mm_getcsr();
    // Both bits have to be set for no change to be needed. The usual start value 0x1F80 has
    // neither, so 0x9FC0 is written.
    const bool changes = (saved & flags) != flags;
#else
private:
    const juce::ScopedNoDenormals noDenormals;
#endif

    JUCE_DECLARE_NON_COPYABLE (ScopedFlushToZero)
};
} // namespace

float TessaraAudioProcessor::softClip (float sample) noexcept
{
    return SoftClip::apply (sample);
}

void TessaraAudioProcessor::processSubBlock (float* left, float* right, int numSamples)
{
    const ScopedFlushToZero flushToZero;

    // The buffer still holds the input, so returning here passes it on untouched. The engine does
    // not run either, and the LFOs do not advance in it during this time.
    if (isFullyBypassed())
        return;

    auto& dry = getDryBuffer();
    auto* const dryLeft = dry.getWritePointer (0);
    auto* const dryRight = dry.getWritePointer (1);

    // The pad lowers the wet path by about 7 dB ahead of the resonant filters; the dry buffer
    // stays at full level for the mix.
    takeInput (left, right, dryLeft, dryRight, 0.45f, numSamples);

    // An LFO with an amount of zero counts as stopped, which lets the engine take its short path
    // when nothing else moves.
    const auto runs = [this] (int power, int amount)
    { return getParameterValue (power) > 0.5f && getParameterValue (amount) > 0.0f; };

    // The parameters are read once, so the whole sub-block is filtered with one set of values even
    // if the host changes them meanwhile.
    SubBlockEngine::Settings engineSettings;
    engineSettings.running = { runs (P::driftLfoPower, P::driftLfoAmount),
                               runs (P::emphasisLfoPower, P::emphasisLfoAmount),
                               runs (P::vowelLfoPower, P::vowelLfoAmount) };
    engineSettings.drift = getParameterValue (P::driftAmount);
    engineSettings.emphasis = getParameterValue (P::emphasis);
    engineSettings.vowelSpread = getParameterValue (P::vowelSpread);
    engineSettings.vowelSize = getParameterValue (P::vowelSize);
    engineSettings.driftShapeId = driftShapeId;
    engineSettings.emphasisShapeId = emphasisShapeId;
    engineSettings.vowelLfoMode = vowelLfoMode;

    engine.process (engineSettings, left, right, numSamples);

    // Comes last, since it needs the filtered samples together with the dry copy that takeInput
    // made from the same piece.
    outputStage.process (left,
                         right,
                         dryLeft,
                         dryRight,
                         numSamples,
                         getParameterValue (P::softClip) >= 0.5f,
                         formantKernel.getInstructionSet(),
                         getBypassCrossfade());
}

TessaraAudioProcessor::FormantObjects TessaraAudioProcessor::getFormantObjects() const noexcept
{
    // During playback the control and the kernel hold the live ramps and filter states, and the
    // member falls behind. The copy is therefore brought up to date from both before it is
    // returned.
    auto objects = formantObjects;
    formantControl.store (objects.sources());
    formantKernel.storeStates (objects.filters);
    return objects;
}

void TessaraAudioProcessor::setFormantObjects (const FormantObjects& objects) noexcept
{
    formantObjects = objects;
    // Loaded from the member just assigned and not from the argument, which may be a local copy of
    // the caller's.
    formantControl.load (formantObjects.sources());
    formantKernel.loadStates (formantObjects.filters);
}

//==============================================================================
void TessaraAudioProcessor::computeVowelFormants (int voice, int vowel, float* out)
{
    formantModel.computeVowelFormants (voice,
                                       vowel,
                                       getParameterValueOr (P::vowelSpread, 0.5f),
                                       getParameterValueOr (P::vowelSize, 0.5f),
                                       out);
}

void TessaraAudioProcessor::updateFormantTargets (float drift)
{
    // The fallbacks of 0.5 match those in computeVowelFormants, so both give the same formants
    // before the parameters exist.
    engine.updateFormantTargets (drift,
                                 getParameterValueOr (P::vowelSpread, 0.5f),
                                 getParameterValueOr (P::vowelSize, 0.5f));
}

void TessaraAudioProcessor::setEmphasis (float value)
{
    engine.setEmphasis (value);
}

//==============================================================================
EditorSnapshot TessaraAudioProcessor::getEditorSnapshot() const
{
    const auto& model = formantModel;
    const auto voiceType = model.getVoiceType();
    const auto& vowelMap = model.getVowelMap();
    const auto& customFormants = model.getFormantTable()[customVoice];

    EditorSnapshot snapshot;
    snapshot.voiceType = voiceType;
    snapshot.vowelIndex = model.getBaseVowelIndex();
    snapshot.vowelCount = getVowelCount();
    snapshot.driftShapeId = driftShapeId;
    snapshot.emphasisShapeId = emphasisShapeId;
    snapshot.vowelLfoMode = vowelLfoMode;
    snapshot.driftWaveIndex = driftWaveIndex;
    snapshot.emphasisWaveIndex = emphasisWaveIndex;
    snapshot.vowelWaveIndex = vowelWaveIndex;

    for (size_t i = 0; i < (size_t) numVowels; ++i)
    {
        // An entry outside 0 to 9 is pulled to the nearest end, so the editor gets an index within
        // that range.
        snapshot.vowelMap[i] = juce::jlimit (0, 9, vowelMap[i]);

        for (size_t n = 0; n < (size_t) numFormants; ++n)
            snapshot.customFormants[i][n] = customFormants[i][n];
    }

    // The names need a voice from 0 to 3, so the index is limited here, while the snapshot's
    // voiceType keeps the model's own value.
    snapshot.vowelNames = model.getVowelNames (juce::jlimit (0, 3, voiceType));
    // Taken whichever voice is chosen, so the editor has the custom names at hand without asking
    // the model.
    snapshot.customVowelNames = model.getVowelNames (customVoice);
    snapshot.presetName = getStoredPresetName();
    return snapshot;
}

//==============================================================================
void TessaraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> element;

    {
        // One lock for the whole picture: a load on another thread lands before or after it.
        const juce::ScopedLock sl (getCallbackLock());
        element = state.createChunkXml ({ getStoredPresetName(), countSave(), getParameterLocks() });
    }

    // Turning the XML into bytes works on a finished tree, so it happens after the lock is
    // released and does not hold up the audio.
    copyXmlToBinary (*element, destData);
}

void TessaraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is not a state element changes nothing at all.
    const auto element = state.readChunk (data, sizeInBytes);

    if (element == nullptr)
        return;

    // One lock for the whole change, so that a save on another thread sees all or none of it.
    const juce::ScopedLock sl (getCallbackLock());
    // The name, the save counter and the parameter locks come from the chunk and are put in place
    // before the state itself is applied.
    const auto info = state.getChunkInfo (*element);
    storeCurrentPresetName (info.presetName);
    setSaveCounter (info.saveCounter);
    setParameterLocks (info.parameterLocks);
    state.applyStateXml (element.get(), false);
}

bool TessaraAudioProcessor::loadPresetFile (const juce::String& path)
{
    if (! state.loadPresetFile (path))
        return false;

    // Only reached after a successful load, so a file that fails to load leaves the present name
    // standing.
    setCurrentPresetName (path);
    return true;
}

void TessaraAudioProcessor::loadInitialPreset()
{
    // An empty path means that no preset took over, and the name the constructor stored stays.
    if (const auto path = state.loadInitialPreset(); path.isNotEmpty())
        setCurrentPresetName (path);
}

void TessaraAudioProcessor::setVowelMapEntry (int slot, int vowel)
{
    // Accepts 0 up to numVowels - 1; a slot outside changes nothing.
    if (! juce::isPositiveAndBelow (slot, numVowels))
        return;

    const juce::ScopedLock sl (getCallbackLock());
    formantModel.setVowelMapEntry (slot, vowel);
}

void TessaraAudioProcessor::setCustomVowel (int vowel,
                                            const juce::String& name,
                                            const std::array<int, numFormants>& formantsHz)
{
    if (! juce::isPositiveAndBelow (vowel, numVowels))
        return;

    // Held over both calls, so the audio thread sees the new vowel and its formant targets
    // together.
    const juce::ScopedLock sl (getCallbackLock());
    formantModel.setCustomVowel (vowel, name, formantsHz);
    updateFormantTargets (driftAmount);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The entry point JUCE's plug-in wrappers call; the caller takes ownership of the new
    // processor.
    return new TessaraAudioProcessor();
}
