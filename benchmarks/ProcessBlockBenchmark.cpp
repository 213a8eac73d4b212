// processBlock at 48 kHz, stereo: the engine in the cases that matter to a user, against
// the floor of what it computes.
//
// The floor ("ProcessBlock/Baseline") is the twelve band filters the engine runs (two
// channels, two stages, three formants) in their plainest fast form: scalar
// state-variable band-passes with fixed coefficients (the reciprocal of the denominator
// taken once), their state held in local variables that the compiler keeps in registers.
// Build with the shipped Release flags (build/ci-bench, see scripts/test.sh) and run with
// repetitions; the summary prints each case's median and its ratio to the floor.
//
// "ProcessBlockLength" compares the cost per sample of short host blocks with that of
// 512-sample blocks: each iteration processes the same 512 samples either way.

#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
namespace P = ParameterIndex;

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

//==============================================================================
/** One band-pass's fixed coefficients. */
struct FloorCoefficients
{
    float g, feedback, h;

    static FloorCoefficients make (float frequency, float damping)
    {
        const auto g = std::tan (juce::MathConstants<float>::pi * frequency / static_cast<float> (sampleRate));
        return { g, 2.0f * damping + g, 1.0f / (2.0f * damping * g + 1.0f + g * g) };
    }
};

/** A band-pass's state, held in registers while a block runs. */
struct FloorState
{
    float s1 = 0.0f, s2 = 0.0f;

    inline float process (float x, const FloorCoefficients& c) noexcept
    {
        const auto hp = (x - c.feedback * s1 - s2) * c.h;
        const auto bp = hp * c.g + s1;
        const auto lp = bp * c.g + s2;
        s1 = bp + hp * c.g;
        s2 = bp * c.g + lp;
        keepInRegister (s1);
        keepInRegister (s2);
        return bp;
    }

    /** Left to itself the compiler packs the six filters' states into vectors and spends
        more on the packing than it saves; this keeps each in a register of its own (the
        empty statement costs nothing). */
    static inline void keepInRegister (float& v) noexcept
    {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        asm("" : "+x"(v));
#else
        benchmark::DoNotOptimize (v);
#endif
    }
};

/** One channel through two stages of three band-passes in parallel. Coefficients and
    state are copied into locals for the block (the samples could alias memory, locals
    cannot), so the loop works on registers alone and touches memory only for the samples. */
[[gnu::noinline]] void filterFloorChannel (float* samples,
                                           int numSamples,
                                           const FloorCoefficients (&coefficients)[3],
                                           FloorState (&state)[2][3]) noexcept
{
    const auto &c0 = coefficients[0], &c1 = coefficients[1], &c2 = coefficients[2];
    auto a0 = state[0][0], a1 = state[0][1], a2 = state[0][2];
    auto b0 = state[1][0], b1 = state[1][1], b2 = state[1][2];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto y = a0.process (x, c0) + a1.process (x, c1) + a2.process (x, c2);
        samples[i] = b0.process (y, c0) + b1.process (y, c1) + b2.process (y, c2);
    }

    state[0][0] = a0;
    state[0][1] = a1;
    state[0][2] = a2;
    state[1][0] = b0;
    state[1][1] = b1;
    state[1][2] = b2;
}

void Floor (benchmark::State& state)
{
    const FloorCoefficients coefficients[3] { FloorCoefficients::make (700.0f, 0.15f),
                                              FloorCoefficients::make (1200.0f, 0.15f),
                                              FloorCoefficients::make (2600.0f, 0.15f) };
    FloorState filterState[2][2][3];

    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);

        for (int ch = 0; ch < 2; ++ch)
            filterFloorChannel (buffer.getWritePointer (ch), blockSize, coefficients, filterState[ch]);

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    setAudioSeconds (state);
}

//==============================================================================
struct Engine
{
    TessaraAudioProcessor processor;
    juce::AudioBuffer<float> noise = makeNoise(), buffer { 2, blockSize };
    juce::MidiBuffer midi;

    explicit Engine (std::initializer_list<std::pair<int, float>> settings)
    {
        for (const auto& [index, value] : settings)
            processor.getParameterAt (index).setValue (value);

        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** 512 samples of noise in host blocks of the given length. */
    void process (int hostBlockLength)
    {
        buffer.makeCopyOf (noise, true);

        for (int start = 0; start < blockSize; start += hostBlockLength)
        {
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, hostBlockLength);
            processor.processBlock (view, midi);
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
};

void run (benchmark::State& state,
          std::initializer_list<std::pair<int, float>> settings,
          int hostBlockLength = blockSize,
          const std::function<void (TessaraAudioProcessor&, int block)>& beforeBlock = {})
{
    Engine engine (settings);
    int block = 0;

    for (auto _ : state)
    {
        if (beforeBlock)
            beforeBlock (engine.processor, block++);

        engine.process (hostBlockLength);
    }

    setAudioSeconds (state);
}

const std::initializer_list<std::pair<int, float>> threeLfos { { P::driftLfoPower, 1.0f },
                                                               { P::emphasisLfoPower, 1.0f },
                                                               { P::vowelLfoPower, 1.0f } };

void StaticSettings (benchmark::State& state)
{
    run (state, {});
}

void ThreeLfosRunning (benchmark::State& state)
{
    run (state, threeLfos);
}

void EveryParameterEveryBlock (benchmark::State& state)
{
    // Slow sweeps, one cycle in sweepBlocks blocks; switches stay on their side (LFOs on,
    // free-running, bypass off). The values are worked out before the timing starts, so that
    // what is timed is the plug-in's: each parameter's setValue and the block.
    constexpr int sweepBlocks = 128;
    std::vector<std::array<float, P::count>> sweeps (sweepBlocks);

    for (int block = 0; block < sweepBlocks; ++block)
    {
        for (int index = 0; index < P::count; ++index)
        {
            const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (block) / sweepBlocks;
            const auto wave = 0.2f * std::sin (angle + static_cast<float> (index));
            const auto isSwitch = index == P::driftLfoSync || index == P::emphasisLfoSync || index == P::vowelLfoSync
                                  || index == P::bypass;
            const auto isOn = index == P::driftLfoPower || index == P::emphasisLfoPower || index == P::vowelLfoPower
                              || index == P::softClip || (index >= P::formant1Power && index <= P::formant3Power);
            const auto base = isSwitch ? 0.25f : (isOn ? 0.75f : 0.5f);
            sweeps[(size_t) block][(size_t) index] = base + wave;
        }
    }

    run (state,
         threeLfos,
         blockSize,
         [&sweeps] (TessaraAudioProcessor& processor, int block)
         {
             const auto& values = sweeps[(size_t) (block % sweepBlocks)];

             for (int index = 0; index < P::count; ++index)
                 processor.getParameterAt (index).setValue (values[(size_t) index]);
         });
}

void VowelSequencerAlone (benchmark::State& state)
{
    run (state, { { P::vowelLfoPower, 1.0f } });
}

void MixZero (benchmark::State& state)
{
    run (state, { { P::mix, 0.0f } });
}

void StaticIn512SampleBlocks (benchmark::State& state)
{
    run (state, {}, 512);
}

void StaticIn16SampleBlocks (benchmark::State& state)
{
    run (state, {}, 16);
}
} // namespace

BENCHMARK (Floor)->Name ("ProcessBlock/Baseline");
BENCHMARK (StaticSettings)->Name ("ProcessBlock/StaticSettings");
BENCHMARK (ThreeLfosRunning)->Name ("ProcessBlock/ThreeLfosRunning");
BENCHMARK (EveryParameterEveryBlock)->Name ("ProcessBlock/EveryParameterEveryBlock");
BENCHMARK (VowelSequencerAlone)->Name ("ProcessBlock/VowelSequencerAlone");
BENCHMARK (MixZero)->Name ("ProcessBlock/MixZero");
BENCHMARK (StaticIn512SampleBlocks)->Name ("ProcessBlockLength/Baseline");
BENCHMARK (StaticIn16SampleBlocks)->Name ("ProcessBlockLength/Blocks16");
