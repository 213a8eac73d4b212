#pragma once

#include <array>

/** The plug-in's 39 parameters, in the order the host sees them. */
namespace ParameterIndex
{
enum : int
{
    driftAmount = 0,
    driftRange,
    driftPolarity,
    driftLfoRate,
    driftLfoAmount,
    driftLfoPhase,
    driftLfoWave,
    driftLfoSync,
    driftLfoPower,
    emphasis,
    formant1Gain,
    formant2Gain,
    formant3Gain,
    formant1Power,
    formant2Power,
    formant3Power,
    emphasisLfoRate,
    emphasisLfoAmount,
    emphasisLfoPhase,
    emphasisLfoWave,
    emphasisLfoSync,
    emphasisLfoPower,
    vowel,
    vowelAmount,
    vowelLfoRate,
    vowelLfoAmount,
    vowelLfoPhase,
    vowelLfoWave,
    vowelLfoSync,
    vowelLfoPower,
    genre,
    smooth,
    gain,
    mix,
    bypass,
    stereoWidth,
    vowelSpread,
    vowelSize,
    softClip,

    count
};

struct Info
{
    const char* name;
    float defaultValue;
};

/** Names and built-in defaults, by index. */
inline constexpr std::array<Info, count> table { {
    { "Drift Amount", 0.5f },
    { "Drift Range", 0.5f },
    { "Drift Polarity", 1.0f },
    { "Drift LFO Rate", 0.5f },
    { "Drift LFO Amount", 0.5f },
    { "Drift LFO Phase", 0.0f },
    { "Drift LFO Wave", 0.5f },
    { "Drift LFO Sync", 0.0f },
    { "Drift LFO Power", 0.0f },
    { "Emphasis", 1.0f },
    { "Formant 1 Gain", 0.675f },
    { "Formant 2 Gain", 0.675f },
    { "Formant 3 Gain", 0.675f },
    { "Formant 1 Power", 1.0f },
    { "Formant 2 Power", 1.0f },
    { "Formant 3 Power", 1.0f },
    { "Emphasis LFO Rate", 0.5f },
    { "Emphasis LFO Amount", 0.5f },
    { "Emphasis LFO Phase", 0.0f },
    { "Emphasis LFO Wave", 0.5f },
    { "Emphasis LFO Sync", 0.0f },
    { "Emphasis LFO Power", 0.0f },
    { "Vowel", 0.5f },
    { "Vowel Amount", 0.5f },
    { "Vowel LFO Rate", 0.5f },
    { "Vowel LFO Amount", 0.5f },
    { "Vowel LFO Phase", 0.0f },
    { "Vowel LFO Wave", 0.5f },
    { "Vowel LFO Sync", 0.0f },
    { "Vowel LFO Power", 0.0f },
    { "Genre", 0.0f },
    { "Smooth", 0.5f },
    { "Gain", 0.5f },
    { "Mix", 0.5f },
    { "Bypass", 0.0f },
    { "Stereo Width", 0.5f },
    { "Vowel Spread", 0.5f },
    { "Vowel Size", 0.5f },
    { "Soft Clip", 1.0f },
} };

/** The three LFO columns. Each owns one bit in the processor's bit sets. */
enum class LfoColumn : int
{
    drift = 0,
    emphasis = 1,
    vowel = 2
};

constexpr int columnBit (LfoColumn c) noexcept
{
    return 1 << static_cast<int> (c);
}

struct ColumnIndices
{
    int rate, amount, phase, wave, sync, power;
};

inline constexpr std::array<ColumnIndices, 3> columns { {
    { driftLfoRate, driftLfoAmount, driftLfoPhase, driftLfoWave, driftLfoSync, driftLfoPower },
    { emphasisLfoRate, emphasisLfoAmount, emphasisLfoPhase, emphasisLfoWave, emphasisLfoSync, emphasisLfoPower },
    { vowelLfoRate, vowelLfoAmount, vowelLfoPhase, vowelLfoWave, vowelLfoSync, vowelLfoPower },
} };
} // namespace ParameterIndex
