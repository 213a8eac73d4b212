#pragma once

#include <array>
#include <cstddef>

namespace corvel
{
/**
    The column geometry of the preset table: a 30-pixel favourite star area, then NAME,
    RATING, TAGS and AUTHOR. Widths are fitted to the table's width and changed by
    dragging the divider right of NAME, RATING or TAGS, which moves pixels between that
    column and its right neighbour. x is measured from the table's left edge.
*/
class PresetTableColumns
{
public:
    enum Column
    {
        nameColumn = 0,
        ratingColumn,
        tagsColumn,
        authorColumn,
        numColumns
    };

    static constexpr int starWidth = 30;
    static constexpr int dividerReach = 5; // a divider is hit closer than this
    static constexpr std::array<int, numColumns> defaultWidths { 235, 76, 181, 142 };
    static constexpr std::array<int, numColumns> minimumWidths { 140, 56, 80, 86 };

    int getWidth (int column) const noexcept { return widths[(std::size_t) column]; }
    const std::array<int, numColumns>& getWidths() const noexcept { return widths; }
    void setWidths (const std::array<int, numColumns>& newWidths) noexcept { widths = newWidths; }

    /** The left edge of a column. */
    int getColumnX (int column) const noexcept;

    /** The column under x, or -1 (the star area and right of the last column). */
    int getColumnAt (int x) const noexcept;

    /** The divider (0 to 2: right of that column) within reach of x, or -1. */
    int getDividerAt (int x) const noexcept;

    /** The left edge of the first rating dot; the dots lie 10 pixels apart. */
    int getRatingDotsX() const noexcept;

    /** Fits the widths to a table of this width: NAME takes what is spare; a shortfall
        is taken pixel by pixel from NAME, TAGS, AUTHOR and RATING in turn, down to their
        minimums. */
    void fitToWidth (int tableWidth) noexcept;

    //==============================================================================
    void beginResize (int divider, int x) noexcept;
    void dragResize (int x) noexcept;
    void endResize() noexcept { resizeColumn = -1; }
    int getResizeColumn() const noexcept { return resizeColumn; }

private:
    std::array<int, numColumns> widths = defaultWidths;
    int resizeColumn = -1;
    int resizeStartX = 0;
    std::array<int, 2> resizeStartWidths { 0, 0 };
};
} // namespace corvel
