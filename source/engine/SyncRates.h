#pragma once

#include <array>

/** Tempo-synced LFO rates: a bar is four beats, so a rate in hertz is tempo / 240 x cycles per bar. */
namespace SyncRates
{
struct Row
{
    const char* name;
    float cyclesPerBar;
};

inline constexpr int numRows = 20;
inline constexpr int numLegacyRows = 14;

// One rate per line.
// clang-format off
inline constexpr std::array<Row, numRows> table { {
    { "4 BARS", 0.25f },
    { "3 BARS", 1.0f / 3.0f },
    { "2 BARS", 0.5f },
    { "1/1D", 2.0f / 3.0f },
    { "1 BAR", 1.0f },
    { "1/2D", 4.0f / 3.0f },
    { "1/2", 2.0f },
    { "1/4D", 8.0f / 3.0f },
    { "1/2T", 3.0f },
    { "1/4", 4.0f },
    { "1/8D", 16.0f / 3.0f },
    { "1/4T", 6.0f },
    { "1/8", 8.0f },
    { "1/16D", 32.0f / 3.0f },
    { "1/8T", 12.0f },
    { "1/16", 16.0f },
    { "1/32D", 64.0f / 3.0f },
    { "1/16T", 24.0f },
    { "1/32", 32.0f },
    { "1/32T", 48.0f },
} };
// clang-format on

/** Rows of the older 14-rate scale (no dotted values). */
inline constexpr std::array<int, numLegacyRows> legacyRows { { 0, 1, 2, 4, 6, 8, 9, 11, 12, 14, 15, 17, 18, 19 } };

/** The last position of a scale of rates: 19 on the 20-rate scale, 13 on the older one. */
constexpr int lastPosition (bool legacy) noexcept
{
    return (legacy ? numLegacyRows : numRows) - 1;
}

/** The table row at a position of a scale. */
constexpr int rowAt (int position, bool legacy) noexcept
{
    return legacy ? legacyRows[static_cast<std::size_t> (position)] : position;
}

/** The step between two neighbouring rates of a scale, in normalised value. */
constexpr double step (bool legacy) noexcept
{
    return 1.0 / static_cast<double> (lastPosition (legacy));
}

/** The normalised value of a position of a scale. */
float valueForPosition (int position, bool legacy) noexcept;

/** The position on a scale of the rate with this name (exact case), or -1. */
int positionForName (const char* name, bool legacy) noexcept;

/** The table row a normalised rate value selects. */
int rowForValue (float value, bool legacy) noexcept;

float getSyncCyclesPerBar (float value, bool legacy) noexcept;

const char* getSyncRateName (float value, bool legacy) noexcept;
} // namespace SyncRates
