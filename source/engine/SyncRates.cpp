#include "engine/SyncRates.h"

#include <algorithm>
#include <cmath>

namespace SyncRates
{
int rowForValue (float value, bool legacy) noexcept
{
    const auto v = value > 0.0f ? std::min (value, 1.0f) : 0.0f; // NaN reads as 0

    if (legacy)
        return legacyRows[static_cast<size_t> (static_cast<int> (v * 13.0f))];

    // Ties go to the even row, as the default floating-point rounding mode does.
    return static_cast<int> (std::nearbyint (v * 19.0f));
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
