// processBlock at 48 kHz, stereo, 512-sample blocks: with static settings, with all
// three LFOs running, and with every parameter automated in every block; and, as the
// yardstick, a bare bank of the twelve state-variable band filters the engine runs
// (two channels, two stages, three formants) with fixed coefficients.

#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> noise (2, blockSize);
    juce::Random random (1234);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 0.25f);

    return noise;
}

void setAudioSeconds (benchmark::State& state)
{
    state.counters["audioSeconds"] = blockSize / sampleRate;
}

/** The plainest form of the filter: one object per channel, stage and formant. */
struct PlainBandPass
{
    float g = 0.0f, feedback = 0.0f, h = 0.0f, s1 = 0.0f, s2 = 0.0f;

    void setup (float frequency, float damping)
    {
        g = std::tan (juce::MathConstants<float>::pi * frequency / static_cast<float> (sampleRate));
        feedback = 2.0f * damping + g;
        h = 1.0f / (2.0f * damping * g + 1.0f + g * g);
    }

    float process (float x)
    {
        const auto hp = (x - feedback * s1 - s2) * h;
        const auto bp = hp * g + s1;
        const auto lp = bp * g + s2;
        s1 = bp + hp * g;
        s2 = bp * g + lp;
        return bp;
    }
};

void Baseline (benchmark::State& state)
{
    PlainBandPass filters[2][2][3];
    const float formants[3] = { 700.0f, 1200.0f, 2600.0f };

    for (auto& channel : filters)
        for (auto& stage : channel)
            for (int f = 0; f < 3; ++f)
                stage[f].setup (formants[f], 0.15f);

    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);

            for (int i = 0; i < blockSize; ++i)
            {
                auto x = samples[i];

                for (auto& stage : filters[ch])
                    x = stage[0].process (x) + stage[1].process (x) + stage[2].process (x);

                samples[i] = x;
            }
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    setAudioSeconds (state);
}

enum class Scenario
{
    staticSettings,
    lfosRunning,
    everythingAutomated
};

void runProcessor (benchmark::State& state, Scenario scenario)
{
    namespace P = ParameterIndex;

    TessaraAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    if (scenario != Scenario::staticSettings)
        for (auto index : { P::driftLfoPower, P::emphasisLfoPower, P::vowelLfoPower })
            processor.getParameterAt (index).setValue (1.0f);

    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int block = 0;

    for (auto _ : state)
    {
        if (scenario == Scenario::everythingAutomated)
        {
            for (int index = 0; index < P::count; ++index)
            {
                // Slow sweeps; switches stay on their side (LFOs on, free-running, bypass off).
                const auto wave = 0.2f * std::sin (0.05f * static_cast<float> (block) + static_cast<float> (index));
                const auto isSwitch = index == P::driftLfoSync || index == P::emphasisLfoSync
                                      || index == P::vowelLfoSync || index == P::bypass;
                const auto isOn = index == P::driftLfoPower || index == P::emphasisLfoPower || index == P::vowelLfoPower
                                  || index == P::softClip || (index >= P::formant1Power && index <= P::formant3Power);
                const auto base = isSwitch ? 0.25f : (isOn ? 0.75f : 0.5f);
                processor.getParameterAt (index).setValue (base + wave);
            }
        }

        ++block;
        buffer.makeCopyOf (noise, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    setAudioSeconds (state);
}

void StaticSettings (benchmark::State& state)
{
    runProcessor (state, Scenario::staticSettings);
}

void LfosRunning (benchmark::State& state)
{
    runProcessor (state, Scenario::lfosRunning);
}

void EverythingAutomated (benchmark::State& state)
{
    runProcessor (state, Scenario::everythingAutomated);
}
} // namespace

BENCHMARK (Baseline)->Name ("ProcessBlock/Baseline");
BENCHMARK (StaticSettings)->Name ("ProcessBlock/StaticSettings");
BENCHMARK (LfosRunning)->Name ("ProcessBlock/LfosRunning");
BENCHMARK (EverythingAutomated)->Name ("ProcessBlock/EverythingAutomated");
