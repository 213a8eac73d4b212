/*
 * Numbers the parameters and groups the six settings that the three LFOs have in common, so that
 * other code can loop over the LFOs instead of naming each one.
 */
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

    // Stays last, so that its value is the number of entries above it (38 + 1 = 39) and can size
    // the table of rows.
    count
};

/** The three LFO columns. Each owns one bit in the processor's bit sets. */
enum class LfoColumn : int
{
    drift = 0,
    emphasis = 1,
    vowel = 2
};

// Drift gives 1, emphasis 2 and vowel 4, so all three together make the mask 7.
constexpr int columnBit (LfoColumn c) noexcept
{
    return 1 << static_cast<int> (c);
}

struct ColumnIndices
{
    int rate, amount, phase, wave, sync, power;
};

// Entries follow the order of LfoColumn, so entry c belongs to bit 1 << c.
inline constexpr std::array<ColumnIndices, 3> columns { {
    { driftLfoRate, driftLfoAmount, driftLfoPhase, driftLfoWave, driftLfoSync, driftLfoPower },
    { emphasisLfoRate, emphasisLfoAmount, emphasisLfoPhase, emphasisLfoWave, emphasisLfoSync, emphasisLfoPower },
    { vowelLfoRate, vowelLfoAmount, vowelLfoPhase, vowelLfoWave, vowelLfoSync, vowelLfoPower },
} };
} // namespace ParameterIndex
