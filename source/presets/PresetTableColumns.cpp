/*
 * Keeps four column widths and derives every position from them by adding up from the star area,
 * so columns always adjoin. A drag runs from beginResize through dragResize to endResize and
 * leaves the sum of the widths unchanged; fitToWidth is what adapts that sum to the table.
 */
#include "presets/PresetTableColumns.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace corvel
{
// Passing numColumns gives the right edge of the last column, 664 with the default widths.
int PresetTableColumns::getColumnX (int column) const noexcept
{
    auto x = starWidth;

    for (int i = 0; i < column && i < numColumns; ++i)
        x += widths[(std::size_t) i];

    return x;
}

int PresetTableColumns::getColumnAt (int x) const noexcept
{
    if (x < starWidth)
        return -1;

    for (int i = 0; i < numColumns; ++i)
    {
        const auto left = getColumnX (i);

        if (x >= left && x < left + widths[(std::size_t) i])
            return i;
    }

    return -1;
}

int PresetTableColumns::getDividerAt (int x) const noexcept
{
    // The right edge of the last column is no divider. With the default widths the first one lies
    // at 265 and is hit from 261 to 269.
    for (int i = 0; i < numColumns - 1; ++i)
        if (std::abs (x - (getColumnX (i) + widths[(std::size_t) i])) < dividerReach)
            return i;

    return -1;
}

int PresetTableColumns::getRatingDotsX() const noexcept
{
    const auto inner = widths[ratingColumn] - 12;
    return getColumnX (ratingColumn) + 6 + (inner > 45 ? 1 : 0);
}

void PresetTableColumns::fitToWidth (int tableWidth) noexcept
{
    const auto available = tableWidth - starWidth;

    if (available < 1)
        return;

    const auto minimumSum = std::accumulate (minimumWidths.begin(), minimumWidths.end(), 0);

    // The minimums add up to 362, so a table narrower than 392 gets columns that run past its
    // right edge.
    if (available < minimumSum)
    {
        widths = minimumWidths;
        return;
    }

    auto sum = std::accumulate (widths.begin(), widths.end(), 0);

    if (sum < available)
    {
        widths[nameColumn] += available - sum;
        return;
    }

    static constexpr int shrinkOrder[] = { nameColumn, tagsColumn, authorColumn, ratingColumn };

    // Each round takes at most one pixel per column, and the last round may end early. Default
    // widths in a 654-pixel table are 10 too wide: NAME and TAGS lose 3 each, AUTHOR and RATING 2
    // each.
    while (sum > available)
    {
        bool tookAny = false;

        for (const auto column : shrinkOrder)
        {
            if (sum == available)
                break;

            auto& width = widths[(std::size_t) column];

            if (width > minimumWidths[(std::size_t) column])
            {
                --width;
                --sum;
                tookAny = true;
            }
        }

        if (! tookAny)
            break;
    }
}

void PresetTableColumns::beginResize (int divider, int x) noexcept
{
    if (divider < 0 || divider >= numColumns - 1)
        return;

    resizeColumn = divider;
    resizeStartX = x;
    resizeStartWidths = { widths[(std::size_t) divider], widths[(std::size_t) divider + 1] };
}

void PresetTableColumns::dragResize (int x) noexcept
{
    if (resizeColumn < 0 || resizeColumn >= numColumns - 1)
        return;

    const auto d = (std::size_t) resizeColumn;
    const auto total = resizeStartWidths[0] + resizeStartWidths[1];
    const auto wanted = resizeStartWidths[0] + (x - resizeStartX);

    // Working from the widths at the start of the drag avoids drift. With the defaults, NAME and
    // RATING share 311 pixels: dragging right by 100 asks for 335 but stops at 255, leaving RATING
    // its minimum of 56.
    const auto width = wanted < minimumWidths[d] ? minimumWidths[d] : std::min (wanted, total - minimumWidths[d + 1]);
    widths[d] = width;
    widths[d + 1] = total - width;
}
} // namespace corvel
