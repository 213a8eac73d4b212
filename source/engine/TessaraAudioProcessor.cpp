#include "engine/TessaraAudioProcessor.h"

#include "editor/TessaraProcessorEditor.h"
#include "engine/ChoiceTables.h"
#include "engine/ParameterCurves.h"
#include "engine/PresetFile.h"
#include "engine/Simd.h"
#include "engine/SoftClip.h"
#include "engine/StateXml.h"
#include "engine/SyncRates.h"
#include "services/NotificationTexts.h"
#include "services/ProductInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>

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
    return (static_cast<juce::int64> (device()) << 32) ^ static_cast<juce::int64> (device());
}
} // namespace

//==============================================================================
const juce::StringArray& TessaraAudioProcessor::getDefaultVowelNames()
{
    static const juce::StringArray names { "ah", "e", "ee", "u", "o", "i", "ae", "aw", "a", "er" };
    return names;
}

const TessaraAudioProcessor::FormantTable& TessaraAudioProcessor::getBuiltInFormants() noexcept
{
    static const FormantTable table = []
    {
        FormantTable t { { // Male
                           { { { 700, 1200, 2600 },
                               { 530, 1500, 2500 },
                               { 300, 1950, 2750 },
                               { 400, 720, 2500 },
                               { 350, 640, 2550 },
                               { 375, 1810, 2500 },
                               { 620, 1490, 2250 },
                               { 610, 1000, 2600 },
                               { 500, 1200, 2675 },
                               { 400, 1150, 2500 } } },
                           // Female
                           { { { 700, 1300, 3250 },
                               { 550, 1750, 3250 },
                               { 400, 2250, 3300 },
                               { 425, 900, 3375 },
                               { 400, 800, 3250 },
                               { 475, 2100, 3450 },
                               { 600, 1650, 3000 },
                               { 625, 1240, 3250 },
                               { 550, 1300, 3250 },
                               { 450, 1350, 3050 } } },
                           // Child
                           { { { 1030, 1370, 3170 },
                               { 690, 2610, 3570 },
                               { 370, 3200, 3730 },
                               { 560, 1410, 3310 },
                               { 430, 1170, 3260 },
                               { 530, 2730, 3600 },
                               { 1010, 2320, 3320 },
                               { 680, 1060, 3180 },
                               { 850, 1590, 3360 },
                               { 560, 1820, 2160 } } } } };

        t[3] = t[0]; // Custom starts as a copy of Male
        return t;
    }();

    return table;
}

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
    for (auto* ramps : { &formantObjects.frequencyRamps, &formantObjects.gainRamps })
        for (auto& ramp : *ramps)
            ramp.reset (44100.0, 0.01);

    for (auto& names : vowelNames)
        names = getDefaultVowelNames();

    currentPresetName = ProductInfo::initPresetName;
    setBypassed (false);

    applyGlobalSettings();

    lookAndFeel = std::make_unique<corvel::CorvelLookAndFeel>();

    for (auto& filter : formantObjects.filters)
        filter.setMode (BandFilter::bandPass);

    setFormantObjects (formantObjects);

    formantTable = getBuiltInFormants();

    createParameters();
    loadInitialPreset();

    notifications.checkForNotifications();
}

TessaraAudioProcessor::~TessaraAudioProcessor() = default;

void TessaraAudioProcessor::applyGlobalSettings()
{
    namespace Keys = ProductInfo::Keys;

    settings.loadMakerSettings();
    swapMouseButtons = settings.getMakerBool (Keys::swapMouseButtons, false);
    accelerateGui = settings.getMakerBool (Keys::accelerateGui, false);

    designScale = juce::jlimit (0.5, 2.0, settings.getProductDouble (Keys::windowSize, 1.0));
    brightness = juce::jlimit (-0.5f, 0.5f, static_cast<float> (settings.getProductDouble (Keys::brightness, 0.0)));
    contrast = juce::jlimit (-0.5f, 0.5f, static_cast<float> (settings.getProductDouble (Keys::contrast, 0.0)));
    showDotTail = settings.getProductBool (Keys::showDotTail, true);
}

void TessaraAudioProcessor::createParameters()
{
    for (int i = 0; i < ParameterIndex::count; ++i)
    {
        const auto& row = ParameterTable::getRow (i);
        auto parameter = std::make_unique<FloatParameter> (row.defaultValue, row.name, i, static_cast<Owner&> (*this));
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
    const auto ins = layouts.inputBuses.isEmpty() ? 0 : layouts.inputBuses.getReference (0).size();
    const auto outs = layouts.outputBuses.isEmpty() ? 0 : layouts.outputBuses.getReference (0).size();

    return (ins == 1 && (outs == 1 || outs == 2)) || (ins == 2 && outs == 2);
}

juce::AudioProcessorParameter* TessaraAudioProcessor::getBypassParameter() const
{
    return parameters[ParameterIndex::bypass];
}

//==============================================================================
void TessaraAudioProcessor::setCurrentPresetName (const juce::String& newName)
{
    const juce::ScopedLock sl (getCallbackLock());
    currentPresetName = newName;
}

juce::String TessaraAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock sl (getCallbackLock());
    return currentPresetName;
}

//==============================================================================
void TessaraAudioProcessor::resyncColumn (ParameterIndex::LfoColumn column) noexcept
{
    tempoSync.resyncPending = true;
    tempoSync.resyncBits |= ParameterIndex::columnBit (column);
}

void TessaraAudioProcessor::applyRate (ParameterIndex::LfoColumn column, float value)
{
    const auto c = static_cast<size_t> (column);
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

    resyncColumn (column);
}

void TessaraAudioProcessor::applyVowelAmount (float v)
{
    const auto count = ParameterCurves::vowelCountFor (v);
    const auto startStep = static_cast<int32_t> (static_cast<float> (count - 1) * getParameterValue (P::vowelLfoPhase));

    // Only a new vowel count (or with it a new start step) restarts the sequence:
    // automation that keeps them leaves the sequencer running.
    if (count == getVowelCount() && count == vowelLfo.count && startStep == vowelLfo.offset)
        return;

    vowelCount.store (count);

    baseVowelIndex = juce::jlimit (0, count - 1, baseVowelIndex);
    currentVowel = juce::jlimit (0, count - 1, currentVowel);
    displayedVowel.store (currentVowel);
    cachedTargetVoice = -1;

    // The span is set before the restart: the restart places the sequence within it.
    vowelLfo.count = count;
    vowelLfo.offset = startStep;
    vowelLfo.maxIndex = static_cast<int32_t> (static_cast<float> (count - 1) * vowelLfo.getAmount().getTargetValue());
    vowelLfo.reset (0, vowelLfoMode);

    // The vowel index follows the new count (re-enters the callback lock on this thread).
    auto& vowelParameter = getParameterAt (P::vowel);
    vowelParameter.setValue (vowelParameter.getValue());

    resyncColumn (ParameterIndex::LfoColumn::vowel);
}

void TessaraAudioProcessor::applyParameter (int index, float v)
{
    using ParameterIndex::LfoColumn;

    switch (index)
    {
        case P::driftAmount:
            driftAmount = v;
            updateFormantTargets (driftAmount);
            displayedDrift.store (v);
            break;

        case P::driftRange:
            driftRangeHz = ParameterCurves::driftRangeHz (v);
            updateFormantTargets (driftAmount);
            break;

        case P::driftPolarity:
            driftPolarity = ChoiceTables::polarity.bandFor (v).engineValue;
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

            if (startStep != vowelLfo.offset)
            {
                vowelLfo.offset = startStep;
                vowelLfo.reset (0, vowelLfoMode);
                resyncColumn (LfoColumn::vowel);
            }
            break;
        }

        case P::driftLfoWave:
            driftWaveIndex = ChoiceTables::lfoWave.indexFor (v);
            driftShapeId = ChoiceTables::lfoWave.bands[driftWaveIndex].engineValue;
            break;

        case P::emphasisLfoWave:
            emphasisWaveIndex = ChoiceTables::lfoWave.indexFor (v);
            emphasisShapeId = ChoiceTables::lfoWave.bands[emphasisWaveIndex].engineValue;
            break;

        case P::vowelLfoWave:
            vowelWaveIndex = ChoiceTables::vowelWave.indexFor (v);
            vowelLfoMode = ChoiceTables::vowelWave.bands[vowelWaveIndex].engineValue;
            break;

        case P::driftLfoSync:
        case P::emphasisLfoSync:
        {
            const auto column = index == P::driftLfoSync ? LfoColumn::drift : LfoColumn::emphasis;
            auto& lfo = index == P::driftLfoSync ? driftLfo : emphasisLfo;

            if (v <= 0.5f)
            {
                lfo.setRate (ParameterCurves::freeRate (storedRateValues[(size_t) column], isExtendRate()));
            }
            else
            {
                tempoSync.syncSwitched[(size_t) column] = true;
                resyncColumn (column);
            }
            break;
        }

        case P::vowelLfoSync:
            if (v <= 0.5f)
                vowelLfo.setRate (
                    ParameterCurves::freeRate (storedRateValues[(size_t) LfoColumn::vowel], isExtendRate()));
            else
                resyncColumn (LfoColumn::vowel);
            break;

        case P::driftLfoPower:
            tempoSync.powerChangeBits |= P::columnBit (LfoColumn::drift);
            break;
        case P::emphasisLfoPower:
            tempoSync.powerChangeBits |= P::columnBit (LfoColumn::emphasis);
            break;
        case P::vowelLfoPower:
            tempoSync.powerChangeBits |= P::columnBit (LfoColumn::vowel);
            break;

        case P::emphasis:
            setEmphasis (v);
            displayedEmphasis.store (v);
            break;

        case P::formant1Gain:
        case P::formant2Gain:
        case P::formant3Gain:
        {
            const auto f = static_cast<size_t> (index - P::formant1Gain);
            const auto g = ParameterCurves::formantGain (v);
            formantControl.setGainTarget ((int) f, g);
            break;
        }

        case P::formant1Power:
        case P::formant2Power:
        case P::formant3Power:
            formantOnRamps[(size_t) (index - P::formant1Power)].setTargetValue (v > 0.5f ? 1.0f : 0.0f);
            break;

        case P::vowel:
        {
            const auto count = getVowelCount();
            baseVowelIndex = juce::jlimit (0, count - 1, ParameterCurves::vowelStepFor (v, count));
            currentVowel = baseVowelIndex;
            displayedVowel.store (currentVowel);
            cachedTargetVoice = -1;
            updateFormantTargets (driftAmount);
            break;
        }

        case P::vowelAmount:
            applyVowelAmount (v);
            break;

        case P::genre:
            voiceType = ChoiceTables::voice.bandFor (v).engineValue;
            cachedTargetVoice = -1;
            updateFormantTargets (driftAmount);
            break;

        case P::smooth:
        {
            const auto t = static_cast<double> (ParameterCurves::glideSeconds (v, isExtendSmooth()));
            const auto rate = formantObjects.frequencyRamps[0].getSampleRate(); // that of every formant ramp
            formantControl.setRampSteps (LinearSmoother::stepsFor (rate, t));
            break;
        }

        case P::gain:
            gainSmoother.setTargetValue (ParameterCurves::outputGain (v));
            break;

        case P::mix:
            mixSmoother.setTargetValue (v);
            break;

        case P::bypass:
            setBypassed (v >= 0.5f);
            break;

        case P::stereoWidth:
            widthSmoother.setTargetValue (v);
            break;

        case P::vowelSpread:
        case P::vowelSize:
            cachedTargetVoice = -1;
            updateFormantTargets (driftAmount);
            break;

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

    for (size_t c = 0; c < ParameterIndex::columns.size(); ++c)
        if (getParameterValueOr (ParameterIndex::columns[c].sync, 0.0f) >= 0.5f)
            context.syncBits |= 1 << (int) c;

    return context;
}

//==============================================================================
float TessaraAudioProcessor::getParameterValueOr (int index, float fallback) const noexcept
{
    const auto* parameter = parameters[(size_t) index];
    return parameter != nullptr ? parameter->getCurrentValue() : fallback;
}

bool TessaraAudioProcessor::isColumnSynced (ParameterIndex::LfoColumn column) const noexcept
{
    return getParameterValueOr (ParameterIndex::columns[(size_t) column].sync, 0.0f) > 0.5f;
}

float TessaraAudioProcessor::getSyncedCycles (ParameterIndex::LfoColumn column) const noexcept
{
    const auto legacy = (getLegacyRateBits() & P::columnBit (column)) != 0;
    return SyncRates::getSyncCyclesPerBar (storedRateValues[(size_t) column], legacy);
}

void TessaraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    currentBlockSize = maximumExpectedSamplesPerBlock >= 1 ? maximumExpectedSamplesPerBlock : 256;

    const auto bufferSize = juce::jmax (currentBlockSize, minDryBufferSamples);
    monoBuffer.setSize (2, bufferSize);
    dryBuffer.setSize (2, bufferSize);

    displayCounter = 0;

    for (auto* smoother : { &gainSmoother, &mixSmoother, &widthSmoother })
        smoother->reset (currentSampleRate, 0.01);

    for (auto& ramp : formantOnRamps)
        ramp.reset (currentSampleRate, 0.01);

    const auto glide =
        static_cast<double> (ParameterCurves::glideSeconds (getParameterValueOr (P::smooth, 0.5f), isExtendSmooth()));

    auto objects = getFormantObjects();

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int formant = 0; formant < numFormants; ++formant)
        {
            const auto i = (size_t) (formant * 2 + stage);
            objects.frequencyRamps[i].reset (currentSampleRate, glide);
            objects.gainRamps[i].reset (currentSampleRate, glide);
            objects.filters[i].setSampleRate (currentSampleRate);
            objects.filters[i].reset();
        }
    }

    driftLfo.setSampleRate (currentSampleRate);
    emphasisLfo.setSampleRate (currentSampleRate);
    vowelLfo.setSampleRate (currentSampleRate);

    prepareCrossfade (currentSampleRate, crossfadeMs);

    for (size_t i = 0; i < objects.filters.size(); ++i)
    {
        auto& filter = objects.filters[i];
        objects.deliveredFrequencies[i] = objects.frequencyRamps[i].getTargetValue();
        filter.setFrequency (juce::jlimit (1.0f, filter.getMaxFrequency(), objects.deliveredFrequencies[i]));
    }

    setFormantObjects (objects);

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

    for (auto ch = juce::jmin (ins, 2); ch < juce::jmin (outs, numChannels); ++ch)
        buffer.clear (ch, 0, numSamples);

    readHostPosition();

    if (isHostPlaying())
        planBarLineResync();

    updateSyncedRates();
    applyPowerChanges();
    resyncToBarLine();

    if (isHostPlaying())
    {
        followHostPosition();
    }
    else
    {
        tempoSync.firstPlay = true;
        tempoSync.lastPosition = hostPosition.ppqPosition;
        tempoSync.originBits = 0;
    }

    const auto maxSubBlock = juce::jmin (monoBuffer.getNumSamples(), dryBuffer.getNumSamples());

    if (maxSubBlock < 1)
    {
        buffer.clear();
        return;
    }

    // The supported layouts (see isBusesLayoutSupported), judged from the channel
    // counts so that nothing is allocated here.
    const auto stereoIn = ins == 2 && outs == 2;
    const auto monoIn = ins == 1 && (outs == 1 || outs == 2);

    if (! (stereoIn || monoIn) || numChannels < juce::jmax (ins, outs))
        return;

    for (int start = 0; start < numSamples; start += maxSubBlock)
    {
        const auto n = juce::jmin (maxSubBlock, numSamples - start);

        if (stereoIn)
        {
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, n);
            processSubBlock (view, n);
        }
        else
        {
            for (int ch = 0; ch < 2; ++ch)
                monoBuffer.copyFrom (ch, 0, buffer, 0, start, n);

            processSubBlock (monoBuffer, n);

            for (int ch = 0; ch < outs; ++ch)
                buffer.copyFrom (ch, start, monoBuffer, ch, 0, n);
        }
    }
}

void TessaraAudioProcessor::readHostPosition()
{
    hostPosition = HostPosition();

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                hostPosition.tempo = *bpm;

            if (const auto signature = position->getTimeSignature())
            {
                hostPosition.numerator = signature->numerator;
                hostPosition.denominator = signature->denominator;
            }

            if (const auto ppq = position->getPpqPosition())
            {
                hostPosition.ppqPosition = *ppq;
                hostPosition.hasPpqPosition = true;
            }

            if (const auto loop = position->getLoopPoints())
            {
                hostPosition.loopStart = loop->ppqStart;
                hostPosition.loopEnd = loop->ppqEnd;
            }

            hostPosition.isPlaying = position->getIsPlaying();
            hostPosition.isRecording = position->getIsRecording();
            hostPosition.isLooping = position->getIsLooping();
        }
    }

    if (! std::isfinite (hostPosition.tempo) || hostPosition.tempo <= 0.0)
        hostPosition.tempo = 120.0;

    if (! std::isfinite (hostPosition.ppqPosition))
    {
        hostPosition.ppqPosition = 0.0;
        hostPosition.hasPpqPosition = false;
    }

    if (! std::isfinite (hostPosition.loopStart))
        hostPosition.loopStart = 0.0;

    if (hostPosition.numerator <= 0)
        hostPosition.numerator = 4;

    if (hostPosition.denominator <= 0)
        hostPosition.denominator = 4;
}

void TessaraAudioProcessor::planBarLineResync() noexcept
{
    auto& sync = tempoSync;
    const auto& host = hostPosition;

    if (sync.firstPlay)
    {
        sync.resyncPending = true;
        sync.resyncBits = 7;
        sync.firstPlay = false;
    }

    if (! sync.resyncPending)
        return;

    if (sync.lastPosition < -4242.0)
        sync.lastPosition = std::trunc (host.ppqPosition) - 1.0; // int (position) - 1, for any position

    const auto position = host.ppqPosition;
    const auto quartersPerBar = host.numerator * 4.0 / host.denominator;
    const auto samplesPerQuarter = (60.0 / host.tempo) * currentSampleRate;
    const auto barStart = std::floor (position / quartersPerBar) * quartersPerBar;
    const auto nextBar = barStart + quartersPerBar;
    double distance = 0.0;

    if (! host.isLooping)
    {
        // Right where the transport started on a bar line: at once. Anywhere else (the
        // bar line already passed included) the next bar line.
        distance = (position == barStart && sync.lastPosition == barStart) ? 0.0 : nextBar - position;
    }
    else if (position < host.loopStart)
    {
        distance = host.loopStart - position;
    }
    else if (position > host.loopStart)
    {
        distance = nextBar - position;
    }

    auto samples = distance * samplesPerQuarter;

    if (! (samples > 0.0) || (! host.isLooping && samples >= quartersPerBar * samplesPerQuarter))
        samples = 0.0;

    sync.samplesToResync = samples;
    sync.resyncPosition = position + samples / samplesPerQuarter;
    sync.resyncPending = false;
}

void TessaraAudioProcessor::updateSyncedRates() noexcept
{
    using ParameterIndex::LfoColumn;

    const auto tempo = hostPosition.tempo;

    if (isColumnSynced (LfoColumn::drift))
        driftLfo.setTempoSync (static_cast<float> (tempo),
                               getSyncedCycles (LfoColumn::drift),
                               tempoSync.syncSwitched[0]);

    if (isColumnSynced (LfoColumn::emphasis))
        emphasisLfo.setTempoSync (static_cast<float> (tempo),
                                  getSyncedCycles (LfoColumn::emphasis),
                                  tempoSync.syncSwitched[1]);

    if (isColumnSynced (LfoColumn::vowel))
    {
        const auto r = static_cast<float> (getSyncedCycles (LfoColumn::vowel) * tempo / 240.0);

        if (r != vowelLfo.getRate())
            vowelLfo.setRate (r > 0.0f ? r : 0.01f);
    }

    tempoSync.syncSwitched = { false, false };
}

void TessaraAudioProcessor::applyPowerChanges() noexcept
{
    using ParameterIndex::LfoColumn;
    const auto bits = tempoSync.powerChangeBits;

    if ((bits & P::columnBit (LfoColumn::drift)) != 0)
        driftLfo.syncToPosition (0);

    if ((bits & P::columnBit (LfoColumn::emphasis)) != 0)
        emphasisLfo.syncToPosition (0);

    if ((bits & P::columnBit (LfoColumn::vowel)) != 0)
        vowelLfo.reset (0, vowelLfoMode);

    tempoSync.powerChangeBits = 0;
}

void TessaraAudioProcessor::resyncToBarLine() noexcept
{
    using ParameterIndex::LfoColumn;
    const auto bits = tempoSync.resyncBits;

    if (bits == 0)
        return;

    const auto samples = static_cast<int32_t> (juce::jmin (tempoSync.samplesToResync, 2147483647.0));
    const auto wants = [this, bits] (LfoColumn column)
    { return (bits & P::columnBit (column)) != 0 && isColumnSynced (column); };

    if (wants (LfoColumn::drift))
        driftLfo.syncToPosition (samples);

    if (wants (LfoColumn::emphasis))
        emphasisLfo.syncToPosition (samples);

    if (wants (LfoColumn::vowel))
        vowelLfo.reset (samples, vowelLfoMode);

    // While the host plays, the resync point is where these cycles start from now on.
    if (isHostPlaying())
    {
        for (const auto column : { LfoColumn::drift, LfoColumn::emphasis, LfoColumn::vowel })
        {
            if (wants (column))
            {
                tempoSync.cycleOrigins[(size_t) column] = tempoSync.resyncPosition;
                tempoSync.originBits |= P::columnBit (column);
            }
        }
    }

    tempoSync.resyncBits = 0;
    tempoSync.samplesToResync = 0.0;
}

void TessaraAudioProcessor::followHostPosition() noexcept
{
    using ParameterIndex::LfoColumn;

    // Each block the synced LFOs take their phase from the host's position, so that no
    // rounding or tempo change can move them off the beat; in between they count on.
    if (! hostPosition.hasPpqPosition)
        return;

    for (const auto column : { LfoColumn::drift, LfoColumn::emphasis, LfoColumn::vowel })
    {
        const auto c = static_cast<size_t> (column);

        if ((tempoSync.originBits & P::columnBit (column)) == 0 || ! isColumnSynced (column))
            continue;

        // Cycles (or sequencer steps) come per four beats.
        const auto cycles = (hostPosition.ppqPosition - tempoSync.cycleOrigins[c]) * getSyncedCycles (column) / 4.0;

        if (column == LfoColumn::drift)
            driftLfo.alignToCycles (cycles);
        else if (column == LfoColumn::emphasis)
            emphasisLfo.alignToCycles (cycles);
        else
            vowelLfo.alignToSteps (cycles, vowelLfoMode);
    }
}

//==============================================================================
namespace
{
// Finite inputs beyond this (+80 dB above full scale, where no real signal goes) are
// limited to it before they reach the resonant filters; samples that are not finite
// numbers at all become silence.
constexpr float inputLimit = 1.0e4f;

// The samples of the output stage's ramps worked out at a time.
constexpr int rampPiece = 64;

float sanitised (float x) noexcept
{
    return std::abs (x) <= inputLimit ? x : (std::isfinite (x) ? std::copysign (inputLimit, x) : 0.0f);
}

/** The input stage in one pass, four samples at a time: each sample made safe (sanitised)
    goes to the dry buffer, and padded back to the wet path. */
void takeInput (float* samples, float* dry, float pad, int numSamples) noexcept
{
    using simd::Floats;
    using simd::Ints;

    const auto lanes = [] (float v) { return Floats { v, v, v, v }; };
    const Ints signBit { INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN };
    const auto limit = lanes (inputLimit), largest = lanes (std::numeric_limits<float>::max());
    auto i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = simd::load (samples + i);
        const auto magnitude = (Floats) ((Ints) x & ~signBit);
        const auto limited = (Floats) (((Ints) x & signBit) | (Ints) limit);
        const auto safe = simd::select (magnitude <= limit, x, simd::select (magnitude <= largest, limited, Floats {}));
        simd::store (dry + i, safe);
        simd::store (samples + i, safe * pad);
    }

    for (; i < numSamples; ++i)
    {
        dry[i] = sanitised (samples[i]);
        samples[i] = dry[i] * pad;
    }
}

/** The filters' resonance for each of a run of Emphasis values, four at a time: the square
    root of the value limited to 0 .. 1, times 0.85, limited to 0 .. 1. */
void resonancesForEmphasis (const float* emphases, float* resonances, int numValues) noexcept
{
    using simd::Floats;

    const Floats zero {}, one = zero + 1.0f;
    const auto limited = [&] (Floats v) { return simd::select (v < zero, zero, simd::select (one < v, one, v)); };

    for (int i = 0; i < numValues; i += 4)
    {
        const auto n = (size_t) std::min (4, numValues - i);
        Floats v {};
        std::memcpy (&v, emphases + i, n * sizeof (float));
        const auto r = limited (simd::sqrt (limited (v)) * 0.85f);
        std::memcpy (resonances + i, &r, n * sizeof (float));
    }
}
} // namespace

float TessaraAudioProcessor::softClip (float sample) noexcept
{
    return SoftClip::apply (sample);
}

void TessaraAudioProcessor::processSubBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const juce::ScopedNoDenormals noDenormals;

    if (fullyBypassed)
        return;

    auto* const left = buffer.getWritePointer (0);
    auto* const right = buffer.getWritePointer (1);

    takeInput (left, dryBuffer.getWritePointer (0), 0.45f, numSamples);
    takeInput (right, dryBuffer.getWritePointer (1), 0.45f, numSamples);

    const auto runs = [this] (int power, int amount)
    { return getParameterValueOr (power, 0.0f) > 0.5f && getParameterValueOr (amount, 0.0f) > 0.0f; };

    const std::array<bool, 3> running { runs (P::driftLfoPower, P::driftLfoAmount),
                                        runs (P::emphasisLfoPower, P::emphasisLfoAmount),
                                        runs (P::vowelLfoPower, P::vowelLfoAmount) };
    const auto driftRuns = running[0], emphasisRuns = running[1], vowelRuns = running[2];
    const auto vowelStopped = lfoWasActive[2] && ! vowelRuns;

    const auto driftValue = getParameterValueOr (P::driftAmount, 0.5f);
    const auto emphasisValue = getParameterValueOr (P::emphasis, 1.0f);

    if (! driftRuns)
    {
        displayedDrift.store (driftValue, std::memory_order_relaxed);

        if (lfoWasActive[0])
            updateFormantTargets (driftValue);
    }

    if (! emphasisRuns)
    {
        displayedEmphasis.store (emphasisValue, std::memory_order_relaxed);

        if (lfoWasActive[1])
            setEmphasis (emphasisValue);
    }

    if (vowelStopped)
    {
        currentVowel = juce::jlimit (0, getVowelCount() - 1, baseVowelIndex);
        displayedVowel.store (currentVowel, std::memory_order_relaxed);
        cachedTargetVoice = -1;
    }

    auto drift = driftValue;
    auto emphasis = emphasisValue;
    const auto anyLfoRuns = driftRuns || emphasisRuns || vowelRuns;

    // Per chunk of samples: first the control of every sample (LFOs, formant targets,
    // ramps, coefficients), then the filtering of the whole chunk. Once nothing moves
    // any more, the rest of the sub-block is filtered in one run.
    FormantBankControl::SampleInput inputs[FormantBankKernel::chunkSize];
    float drifts[FormantBankKernel::chunkSize], emphases[FormantBankKernel::chunkSize],
        vowelPositions[FormantBankKernel::chunkSize], resonances[FormantBankKernel::chunkSize];
    int vowels[FormantBankKernel::chunkSize];
    auto start = 0;

    while (start < numSamples && (anyLfoRuns || (vowelStopped && start == 0) || ! isFormantBankAtRest()))
    {
        const auto chunkLength = juce::jmin (FormantBankKernel::chunkSize, numSamples - start);

        // The LFOs a chunk at a time (they depend on nothing else), then each sample's
        // changes to the formant control.
        if (driftRuns && emphasisRuns)
            WavetableLfo::tick (driftLfo, driftShapeId, drifts, emphasisLfo, emphasisShapeId, emphases, chunkLength);
        else if (driftRuns)
            driftLfo.tick (driftShapeId, drifts, chunkLength);
        else if (emphasisRuns)
            emphasisLfo.tick (emphasisShapeId, emphases, chunkLength);

        if (emphasisRuns)
            resonancesForEmphasis (emphases, resonances, chunkLength);

        if (vowelRuns)
        {
            vowelLfo.tick (vowelLfoMode, vowelPositions, chunkLength);

            // The vowel of each position (the count changes only between sub-blocks).
            const auto last = getVowelCount() - 1;

            for (int k = 0; k < chunkLength; ++k)
                vowels[k] = juce::jlimit (0, last, static_cast<int> (vowelPositions[k] * static_cast<float> (last)));
        }

        // On/off ramps at rest give their targets.
        const auto levelsAtRest = std::none_of (formantOnRamps.begin(),
                                                formantOnRamps.end(),
                                                [] (const LinearSmoother& ramp) { return ramp.isMoving(); });
        const float targetLevels[numFormants] { formantOnRamps[0].getTargetValue(),
                                                formantOnRamps[1].getTargetValue(),
                                                formantOnRamps[2].getTargetValue() };
        const auto restingLevels = FormantBankControl::formantLanes (targetLevels);
        auto setsTargets = false;

        for (int k = 0; k < chunkLength; ++k)
        {
            const auto sample = start + k;
            auto& input = inputs[k];
            input.setsResonance = emphasisRuns;
            input.setsFrequencyTargets = false;

            if (driftRuns)
                drift = drifts[k];

            if (emphasisRuns)
            {
                emphasis = emphases[k];
                input.resonance = resonances[k];
            }

            auto vowelChanged = false;

            if (vowelRuns)
            {
                const auto vowel = vowels[k];

                if (vowel != currentVowel)
                {
                    currentVowel = vowel;
                    cachedTargetVoice = -1;
                    vowelChanged = true;
                }
            }

            // updateFormantTargets in its two halves: the vowel's formants, then the targets
            // with the drift offset, which go to the formant control. Within a sub-block only
            // the vowel sequencer moves the vowel (the callback lock keeps every other change
            // out), so once the formants are up to date at the first sample, only a new vowel
            // needs them again.
            if (vowelChanged || (sample == 0 && (driftRuns || vowelStopped)))
                updateVowelFormants();

            if (vowelChanged || driftRuns || (sample == 0 && vowelStopped))
            {
                float hz[numFormants];
                getFormantFrequencyTargets (drift, hz);
                input.frequencyTargets = FormantBankControl::formantLanes (hz);
                input.setsFrequencyTargets = true;
            }

            if (++displayCounter >= 8)
            {
                displayCounter = 0;

                if (driftRuns)
                    displayedDrift.store (drift, std::memory_order_relaxed);

                if (emphasisRuns)
                    displayedEmphasis.store (emphasis, std::memory_order_relaxed);

                if (vowelRuns)
                    displayedVowel.store (currentVowel, std::memory_order_relaxed);
            }

            setsTargets |= input.setsFrequencyTargets || input.setsResonance;

            if (levelsAtRest)
            {
                input.levels[0] = input.levels[1] = restingLevels;
            }
            else
            {
                // Each formant's on/off ramp advances once per stage, so twice per sample.
                for (int formant = 0; formant < numFormants; ++formant)
                    for (auto& stageLevels : input.levels)
                        stageLevels[formant] = formantOnRamps[(size_t) formant].getNextValue();

                for (auto& stageLevels : input.levels)
                    stageLevels[3] = stageLevels[2];
            }
        }

        if (levelsAtRest && ! setsTargets && isFormantBankAtRest())
        {
            // Nothing moves in this chunk (as between the vowel sequencer's steps): each
            // sample's record would be the one at rest.
            formantKernel.processConstant (getRestingFormantControl(), left + start, right + start, chunkLength);
        }
        else
        {
            const auto sharedStages =
                formantControl.advanceChunk (inputs, &formantKernel.getChunkControl (0), chunkLength);
            const auto allLevelsOne =
                levelsAtRest
                && std::all_of (std::begin (targetLevels), std::end (targetLevels), [] (float l) { return l == 1.0f; });
            formantKernel.processChunk (left + start, right + start, chunkLength, allLevelsOne, sharedStages);
        }

        start += chunkLength;
    }

    if (start < numSamples)
    {
        formantKernel.processConstant (getRestingFormantControl(), left + start, right + start, numSamples - start);
        displayCounter = (displayCounter + numSamples - start) % 8;
    }

    applyGainAndMix (left, right, numSamples);
    lfoWasActive = running;
    applyStereoWidth (left, right, numSamples);

    if (getParameterValueOr (P::softClip, 1.0f) >= 0.5f)
    {
        SoftClip::applyToSamples (left, numSamples, formantKernel.getInstructionSet());
        SoftClip::applyToSamples (right, numSamples, formantKernel.getInstructionSet());
    }

    applyBypassCrossfade (buffer, numSamples);
}

bool TessaraAudioProcessor::isFormantBankAtRest() const noexcept
{
    const auto busyFormants = formantControl.getBusyFormants();

    for (size_t f = 0; f < (size_t) numFormants; ++f)
    {
        const auto& onRamp = formantOnRamps[f];

        if (onRamp.isMoving())
            return false;

        // A formant that is off holds its filters and ramps wherever they stand.
        if (onRamp.getTargetValue() > 0.0f && (busyFormants & (1 << f)) != 0)
            return false;
    }

    return true;
}

const FormantBankKernel::SampleControl& TessaraAudioProcessor::getRestingFormantControl() const noexcept
{
    float levels[numFormants];

    for (size_t formant = 0; formant < (size_t) numFormants; ++formant)
        levels[formant] = formantOnRamps[formant].getTargetValue();

    return formantControl.getRestingControl (levels);
}

TessaraAudioProcessor::FormantObjects TessaraAudioProcessor::getFormantObjects() const noexcept
{
    auto objects = formantObjects;
    formantControl.store (objects.sources());
    formantKernel.storeStates (objects.filters);
    return objects;
}

void TessaraAudioProcessor::setFormantObjects (const FormantObjects& objects) noexcept
{
    formantObjects = objects;
    formantControl.load (formantObjects.sources());
    formantKernel.loadStates (formantObjects.filters);
}

void TessaraAudioProcessor::applyGainAndMix (float* left, float* right, int numSamples) noexcept
{
    // Each sample: times the output gain, then mixed against the dry input.
    const auto* const dryLeft = dryBuffer.getReadPointer (0);
    const auto* const dryRight = dryBuffer.getReadPointer (1);

    if (! gainSmoother.isMoving() && ! mixSmoother.isMoving())
    {
        const auto g = gainSmoother.getTargetValue();
        const auto m = mixSmoother.getTargetValue();

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = (left[i] * g - dryLeft[i]) * m + dryLeft[i];
            right[i] = (right[i] * g - dryRight[i]) * m + dryRight[i];
        }

        return;
    }

    // The ramps' values a piece at a time, then the samples.
    for (int start = 0; start < numSamples; start += rampPiece)
    {
        const auto length = juce::jmin (rampPiece, numSamples - start);
        float g[rampPiece], m[rampPiece];
        gainSmoother.getNextValues (g, length);
        mixSmoother.getNextValues (m, length);

        for (int k = 0; k < length; ++k)
        {
            const auto i = start + k;
            left[i] = (left[i] * g[k] - dryLeft[i]) * m[k] + dryLeft[i];
            right[i] = (right[i] * g[k] - dryRight[i]) * m[k] + dryRight[i];
        }
    }
}

void TessaraAudioProcessor::applyStereoWidth (float* left, float* right, int numSamples) noexcept
{
    if (! widthSmoother.isMoving())
    {
        const auto w = widthSmoother.getTargetValue();

        if (w == 0.5f)
            return;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto mid = (left[i] + right[i]) * 0.5f;
            const auto side = (left[i] - right[i]) * w;
            left[i] = mid + side;
            right[i] = mid - side;
        }

        return;
    }

    for (int start = 0; start < numSamples; start += rampPiece)
    {
        const auto length = juce::jmin (rampPiece, numSamples - start);
        float w[rampPiece];
        widthSmoother.getNextValues (w, length);

        for (int k = 0; k < length; ++k)
        {
            // A width of exactly 0.5 leaves the sample as it is.
            const auto i = start + k;
            const auto mid = (left[i] + right[i]) * 0.5f;
            const auto side = (left[i] - right[i]) * w[k];
            left[i] = w[k] == 0.5f ? left[i] : mid + side;
            right[i] = w[k] == 0.5f ? right[i] : mid - side;
        }
    }
}

void TessaraAudioProcessor::applyBypassCrossfade (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (! crossfadeBypassed)
    {
        if (wetFadeIn.isFinished() && dryFadeOut.isFinished())
            return;

        wetFadeIn.apply (buffer, numSamples);
        dryFadeOut.apply (dryBuffer, numSamples);
    }
    else if (wetFadeOut.isFinished() && dryFadeIn.isFinished())
    {
        buffer.clear (0, 0, numSamples);
        buffer.clear (1, 0, numSamples);
        fullyBypassed = true;
    }
    else
    {
        wetFadeOut.apply (buffer, numSamples);
        dryFadeIn.apply (dryBuffer, numSamples);
    }

    addStereo (buffer, dryBuffer, numSamples);
}

//==============================================================================
void TessaraAudioProcessor::computeVowelFormants (int voice, int vowel, float* out)
{
    const auto v = juce::jlimit (0, numVoiceTypes - 1, voice);
    const auto i = (size_t) juce::jlimit (0, numVowels - 1, vowel);

    if (cachedLogVoice != v)
    {
        for (size_t n = 0; n < (size_t) numFormants; ++n)
        {
            auto sum = 0.0f;

            for (size_t k = 0; k < (size_t) numVowels; ++k)
            {
                formantLogs[k][n] = std::log (juce::jmax (static_cast<float> (formantTable[(size_t) v][k][n]), 20.0f));
                sum += formantLogs[k][n];
            }

            formantLogMeans[n] = sum / static_cast<float> (numVowels);
        }

        cachedLogVoice = v;
    }

    const auto spread = 2.0f * getParameterValueOr (P::vowelSpread, 0.5f);
    const auto size = getParameterValueOr (P::vowelSize, 0.5f);
    const auto scale = std::exp2 ((2.0f * size - 1.0f) * 0.5833333f); // up to seven semitones either way

    for (size_t n = 0; n < (size_t) numFormants; ++n)
    {
        const auto mean = formantLogMeans[n];
        out[n] = juce::jlimit (40.0f, 18000.0f, std::exp ((formantLogs[i][n] - mean) * spread + mean) * scale);
    }
}

void TessaraAudioProcessor::updateFormantTargets (float drift)
{
    updateVowelFormants();

    float hz[numFormants];
    getFormantFrequencyTargets (drift, hz);
    formantControl.setFrequencyTargets (hz);
}

void TessaraAudioProcessor::updateVowelFormants()
{
    const auto count = getVowelCount();
    voiceType = juce::jlimit (0, numVoiceTypes - 1, voiceType);
    baseVowelIndex = juce::jlimit (0, count - 1, baseVowelIndex);
    currentVowel = juce::jlimit (0, count - 1, currentVowel);

    const auto vowel = juce::jlimit (0, numVowels - 1, vowelMap[(size_t) currentVowel]);
    const auto spread = getParameterValueOr (P::vowelSpread, 0.5f);
    const auto size = getParameterValueOr (P::vowelSize, 0.5f);

    if (voiceType != cachedTargetVoice || vowel != cachedTargetVowel || spread != cachedTargetSpread
        || size != cachedTargetSize)
    {
        computeVowelFormants (voiceType, vowel, formants);
        cachedTargetVoice = voiceType;
        cachedTargetVowel = vowel;
        cachedTargetSpread = spread;
        cachedTargetSize = size;
    }
}

void TessaraAudioProcessor::getFormantFrequencyTargets (float drift, float (&hz)[numFormants]) const noexcept
{
    const auto polarity = driftPolarity == 0
                              ? drift
                              : (driftPolarity == 1 ? -drift : (driftPolarity == 2 ? (drift - 0.5f) * 2.0f : 0.0f));
    const auto offset = static_cast<float> (driftRangeHz) * polarity;

    for (size_t n = 0; n < (size_t) numFormants; ++n)
        hz[n] = formants[n] + offset;
}

float TessaraAudioProcessor::resonanceForEmphasis (float value) noexcept
{
    float resonance;
    resonancesForEmphasis (&value, &resonance, 1);
    return resonance;
}

void TessaraAudioProcessor::setEmphasis (float value)
{
    formantControl.setResonance (resonanceForEmphasis (value));
}

//==============================================================================
EditorSnapshot TessaraAudioProcessor::getEditorSnapshot() const
{
    EditorSnapshot snapshot;
    snapshot.voiceType = voiceType;
    snapshot.vowelIndex = baseVowelIndex;
    snapshot.vowelCount = getVowelCount();
    snapshot.driftShapeId = driftShapeId;
    snapshot.emphasisShapeId = emphasisShapeId;
    snapshot.vowelLfoMode = vowelLfoMode;
    snapshot.driftWaveIndex = driftWaveIndex;
    snapshot.emphasisWaveIndex = emphasisWaveIndex;
    snapshot.vowelWaveIndex = vowelWaveIndex;

    for (size_t i = 0; i < (size_t) numVowels; ++i)
    {
        snapshot.vowelMap[i] = juce::jlimit (0, 9, vowelMap[i]);

        for (size_t n = 0; n < (size_t) numFormants; ++n)
            snapshot.customFormants[i][n] = formantTable[3][i][n];
    }

    snapshot.vowelNames = vowelNames[(size_t) juce::jlimit (0, 3, voiceType)];
    snapshot.customVowelNames = vowelNames[3];
    snapshot.presetName = currentPresetName;
    return snapshot;
}

//==============================================================================
namespace
{
/** Suspends processing for a scope, then gives back the suspension the processor had
    before, so that nested whole-state loads never leave processing stopped. */
class ScopedSuspension
{
public:
    explicit ScopedSuspension (juce::AudioProcessor& p)
        : processor (p)
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        wasSuspended = processor.isSuspended();
        processor.suspendProcessing (true);
    }

    ~ScopedSuspension()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        processor.suspendProcessing (wasSuspended);
    }

private:
    juce::AudioProcessor& processor;
    bool wasSuspended = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSuspension)
};

const juce::String defaultVowelMapText { "0|1|2|3|4|5|6|7|8|9" };
const juce::String defaultVowelNamesText { "ah|e|ee|u|o|i|ae|aw|a|er" };
const juce::String defaultFormantTexts[] { "700|530|300|400|350|375|620|610|500|400",
                                           "1200|1500|1950|720|640|1810|1490|1000|1200|1150",
                                           "2600|2500|2750|2500|2550|2500|2250|2600|2675|2500" };
const juce::String separator = juce::String::charToString (StateXml::listSeparator);

juce::String formantAttribute (int formant)
{
    return "VowelF" + juce::String (formant + 1);
}
} // namespace

TessaraAudioProcessor::StateIo TessaraAudioProcessor::StateIo::system()
{
    return { PresetFile::write,
             [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); },
             [] { return juce::SystemClipboard::getTextFromClipboard(); } };
}

juce::String TessaraAudioProcessor::getStateTag() const
{
    return StateXml::tagFor (getName());
}

void TessaraAudioProcessor::invalidateFormantCaches() noexcept
{
    cachedLogVoice = -1;
    cachedTargetVoice = -1;
}

std::unique_ptr<juce::XmlElement> TessaraAudioProcessor::createStateXml() const
{
    const juce::ScopedLock sl (getCallbackLock());
    auto element = std::make_unique<juce::XmlElement> (getStateTag());

    for (auto* parameter : parameters)
        element->setAttribute (parameter->getAttributeName(), static_cast<double> (parameter->getValue()));

    element->setAttribute ("Version", ProductInfo::version);
    element->setAttribute ("LFOSyncRateVersion", 2);
    element->setAttribute ("LegacyLFORates", getLegacyRateBits());
    element->setAttribute ("ExtendRateHz", isExtendRate() ? 1 : 0);
    element->setAttribute ("ExtendSmooth", isExtendSmooth() ? 1 : 0);
    element->setAttribute ("Limiter", getParameterValue (P::softClip) >= 0.5f ? 1 : 0);
    element->setAttribute ("HiddenPanel", getHiddenPanel() ? 1 : 0);
    element->setAttribute ("VowelMap", StateXml::joinInts (vowelMap));

    juce::StringArray names;

    for (int i = 0; i < numVowels; ++i)
        names.add (vowelNames[customVoice][i]);

    element->setAttribute ("VowelNames", names.joinIntoString (separator));

    for (int n = 0; n < numFormants; ++n)
    {
        std::array<int, numVowels> column {};

        for (size_t i = 0; i < column.size(); ++i)
            column[i] = formantTable[customVoice][i][(size_t) n];

        element->setAttribute (formantAttribute (n), StateXml::joinInts (column));
    }

    return element;
}

bool TessaraAudioProcessor::applyStateXml (const juce::XmlElement* element, bool isPreset)
{
    // Refused input does not even pause the audio.
    if (element == nullptr || element->getTagName() != getStateTag())
        return false;

    const ScopedSuspension suspension (*this);
    const auto& e = *element;
    const juce::ScopedLock sl (getCallbackLock());

    const auto legacy =
        StateXml::readInt (e, "LFOSyncRateVersion", 1) < 2 ? 7 : (StateXml::readInt (e, "LegacyLFORates", 0) & 7);

    extendRate.store (e.getBoolAttribute ("ExtendRateHz", false));
    extendSmooth.store (e.getBoolAttribute ("ExtendSmooth", false));
    setHiddenPanel (e.getBoolAttribute ("HiddenPanel", false));

    // Short lists are completed: the map with each slot's own vowel, the Custom
    // vowels with the Male voice's.
    const auto mapPieces = StateXml::readList (e, "VowelMap", defaultVowelMapText, numVowels);

    for (int i = 0; i < numVowels; ++i)
        vowelMap[(size_t) i] = i < mapPieces.size() ? StateXml::toInt (mapPieces[i]) : i;

    auto names = StateXml::readList (e, "VowelNames", defaultVowelNamesText, numVowels);

    while (names.size() < numVowels)
        names.add (vowelNames[0][names.size()]);

    vowelNames[customVoice] = names;

    for (int n = 0; n < numFormants; ++n)
    {
        const auto pieces = StateXml::readList (e, formantAttribute (n), defaultFormantTexts[n], numVowels);

        for (int i = 0; i < numVowels; ++i)
        {
            auto& hz = formantTable[customVoice][(size_t) i][(size_t) n];
            hz = i < pieces.size() ? StateXml::toInt (pieces[i]) : formantTable[0][(size_t) i][(size_t) n];
        }
    }

    invalidateFormantCaches();

    const auto limiter = e.getBoolAttribute ("Limiter", true);
    const auto isLocked = [this] (const FloatParameter& p) { return parameterLocks.contains (p.getName (1024)); };

    // A value that is missing or not a finite number gives the default.
    const auto storedValue = [&e] (const FloatParameter& p, float fallback)
    {
        const auto stored = StateXml::readNumber (e, p.getAttributeName());
        return stored.has_value() ? static_cast<float> (juce::jlimit (0.0, 1.0, *stored)) : fallback;
    };

    for (auto* parameter : parameters)
    {
        const auto index = parameter->getIndex();

        if (isPreset && (index == P::bypass || isLocked (*parameter)))
            continue;

        parameter->beginChangeGesture();

        const auto fallback = index == P::softClip ? (limiter ? 1.0f : 0.0f) : parameter->getDefaultValue();
        auto v = storedValue (*parameter, fallback);

        for (int c = 0; c < (int) ParameterIndex::columns.size(); ++c)
        {
            if (ParameterIndex::columns[(size_t) c].rate != index)
                continue;

            const auto bit = 1 << c;

            // A preset of the older 14-rate scale keeps its synced rate on the 20-rate scale.
            if (isPreset && (legacy & bit) != 0)
            {
                const auto& sync = getParameterAt (ParameterIndex::columns[(size_t) c].sync);
                const auto syncValue = isLocked (sync) ? sync.getValue() : storedValue (sync, sync.getDefaultValue());

                if (syncValue >= 0.5f)
                    v = static_cast<float> (SyncRates::rowForValue (v, true))
                        / static_cast<float> (SyncRates::numRows - 1);
            }

            auto bits = getLegacyRateBits() & ~bit;

            if (! isPreset && (legacy & bit) != 0)
                bits |= bit;

            legacyRateBits.store (bits);
        }

        parameter->setValue (v);
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
        parameter->endChangeGesture();
    }

    return true;
}

juce::String TessaraAudioProcessor::presetNameFromChunk (const juce::String& text) const
{
    if (juce::File::isAbsolutePath (text))
    {
        const juce::File file (text);
        const auto pieces = juce::StringArray::fromTokens (text, "/", "");

        if (file.hasFileExtension (ProductInfo::presetExtension) && ! pieces.contains ("..") && ! pieces.contains (".")
            && ! file.isDirectory() && file.isAChildOf (settings.getPresetsFolder()))
            return file.getFullPathName();
    }

    // Anything else keeps only its name, with no path that a later delete or save could act on.
    auto name = text.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);

    if (name.endsWithIgnoreCase (ProductInfo::presetExtension))
        name = name.dropLastCharacters ((int) std::strlen (ProductInfo::presetExtension));

    return name;
}

void TessaraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> element;

    {
        // One lock for the whole picture: a load on another thread lands before or after it.
        const juce::ScopedLock sl (getCallbackLock());
        element = createStateXml();
        element->setAttribute ("Preset", getEditorSnapshot().presetName);
        saveCounter = saveCounter < std::numeric_limits<int>::max() ? saveCounter + 1 : saveCounter;
        element->setAttribute ("Parameter", saveCounter);
        element->setAttribute ("ParameterLock", parameterLockText);
    }

    copyXmlToBinary (*element, destData);
}

void TessaraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is not a state element changes nothing at all.
    const auto element = StateXml::fromBinary (data, sizeInBytes > 0 ? (size_t) sizeInBytes : 0);

    if (element == nullptr || element->getTagName() != getStateTag())
        return;

    // One lock for the whole change, so that a save on another thread sees all or none of it.
    const juce::ScopedLock sl (getCallbackLock());
    currentPresetName = presetNameFromChunk (element->getStringAttribute ("Preset"));
    saveCounter = StateXml::readInt (*element, "Parameter", 0);
    setParameterLocks (juce::StringArray::fromTokens (element->getStringAttribute ("ParameterLock"), separator, ""));
    applyStateXml (element.get(), false);
}

void TessaraAudioProcessor::copyStateToClipboard()
{
    stateIo.copyText (createStateXml()->toString());
}

bool TessaraAudioProcessor::pasteStateFromClipboard()
{
    const auto element = StateXml::parse (stateIo.pasteText());
    return applyStateXml (element.get(), false);
}

juce::String TessaraAudioProcessor::savePresetFile (const juce::File& file)
{
    const auto element = createStateXml();

    if (! stateIo.writePresetFile (*element, file) || ! PresetFile::hasMarker (file))
        return ProductInfo::presetWriteError;

    return {};
}

bool TessaraAudioProcessor::loadPresetFile (const juce::String& path)
{
    const auto element = PresetFile::read (path);

    if (! applyStateXml (element.get(), true))
        return false;

    setCurrentPresetName (path);
    return true;
}

void TessaraAudioProcessor::loadInitialPreset()
{
    const ScopedSuspension suspension (*this);

    const auto factoryPreset = settings.getPresetsFolder().getChildFile (
        juce::String (ProductInfo::factoryBank) + "/" + ProductInfo::initPresetName + ProductInfo::presetExtension);

    if (factoryPreset.existsAsFile() && loadPresetFile (factoryPreset.getFullPathName()))
    {
        for (auto* parameter : parameters)
            parameter->setDefaultValue (parameter->getValue());

        return;
    }

    // No usable factory preset: the built-in defaults, applied to the engine.
    for (auto* parameter : parameters)
    {
        const auto v = parameter->getDefaultValue();
        parameter->setValue (v);
        parameter->sendValueChangedMessageToListeners (v);
    }
}

void TessaraAudioProcessor::setVowelMapEntry (int slot, int vowel)
{
    if (! juce::isPositiveAndBelow (slot, numVowels))
        return;

    const juce::ScopedLock sl (getCallbackLock());
    vowelMap[(size_t) slot] = juce::jlimit (0, numVowels - 1, vowel);
    cachedTargetVoice = -1;
}

void TessaraAudioProcessor::setCustomVowel (int vowel,
                                            const juce::String& name,
                                            const std::array<int, numFormants>& formantsHz)
{
    if (! juce::isPositiveAndBelow (vowel, numVowels))
        return;

    const juce::ScopedLock sl (getCallbackLock());
    auto& names = vowelNames[customVoice];

    while (names.size() < numVowels)
        names.add ({});

    names.set (vowel, name.removeCharacters (separator));
    formantTable[customVoice][(size_t) vowel] = formantsHz;

    invalidateFormantCaches();
    updateFormantTargets (driftAmount);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaraAudioProcessor();
}
