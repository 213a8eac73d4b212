/*
 * Turns a normalised rate value into a row of the tempo table, with both getters going through
 * rowForValue, whose clamp keeps the table index in range for any float.
 */
#include "engine/SyncRates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SyncRates
{
float valueForPosition (int position, bool legacy) noexcept
{
    return static_cast<float> (position) / static_cast<float> (lastPosition (legacy));
}

int positionForName (const char* name, bool legacy) noexcept
{
    for (int position = 0; position <= lastPosition (legacy); ++position)
        if (std::strcmp (name, table[static_cast<size_t> (rowAt (position, legacy))].name) == 0)
            return position;

    return -1;
}

int rowForValue (float value, bool legacy) noexcept
{
    const auto v = value > 0.0f ? std::min (value, 1.0f) : 0.0f; // NaN reads as 0
    const auto last = static_cast<float> (lastPosition (legacy));

    // The older scale cuts the fraction off: 0.5 gives 6.5, position 6, row 9, "1/4". The newer
    // one rounds: 9.5 goes to row 10, "1/8D".
    if (legacy)
        return rowAt (static_cast<int> (v * last), true);

    // Ties go to the even row, as the default floating-point rounding mode does.
    return static_cast<int> (std::nearbyint (v * last));
}

float getSyncCyclesPerBar (float value, bool legacy) noexcept
{
    return table[static_cast<size_t> (rowForValue (value, legacy))].cyclesPerBar;
}

const char* getSyncRateName (float value, bool legacy) noexcept
{
    return table[static_cast<size_t> (rowForValue (value, legacy))].name;
}
} // namespace SyncRates
