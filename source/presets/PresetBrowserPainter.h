#pragma once

#include "presets/PresetBrowserTheme.h"
#include "presets/PresetRecords.h"
#include "presets/PresetTableColumns.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/** The drawing of the preset browser's list rows, the preset table and its header. */
struct PresetBrowserPainter
{
    /** A BANKS or CATEGORIES row; special rows ("All Presets", "Favorites") carry an icon. */
    static void paintListRow (juce::Graphics&,
                              const PresetBrowserTheme&,
                              const juce::String& name,
                              const juce::String& countText,
                              int width,
                              int height,
                              bool selected,
                              bool special);

    /** One row of the preset table. */
    static void paintPresetRow (juce::Graphics&,
                                const PresetBrowserTheme&,
                                const PresetTableColumns&,
                                const PresetEntry&,
                                int row,
                                int width,
                                int height,
                                bool selected);

    /** The table's header row with the column labels, the sort mark and the dividers;
        area is the header's x, y and width (the height is 24). */
    static void paintHeaderRow (juce::Graphics&,
                                const PresetBrowserTheme&,
                                const PresetTableColumns&,
                                juce::Rectangle<int> area,
                                int sortColumn,
                                bool sortAscending);

    /** The favourite star: filled gold, or outlined. */
    static void paintStar (juce::Graphics&, const PresetBrowserTheme&, juce::Rectangle<float> area, bool filled);

    /** The chevron of the sort column, pointing up for an ascending sort. */
    static void paintSortMark (juce::Graphics&, const PresetBrowserTheme&, juce::Rectangle<int> area, bool ascending);

    static juce::Path createStar (juce::Rectangle<float> area);

    static inline const juce::StringArray columnLabels { "NAME", "RATING", "TAGS", "AUTHOR" };
    static constexpr juce::uint32 starColour = 0xFFD49B28;
};
} // namespace corvel
