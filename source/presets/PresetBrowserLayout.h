#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
/**
    Where everything of the preset browser lies: the centred panel inside the browser,
    and inside the panel the title row, the three list columns with their titles and
    toolbar buttons, and the lists. All rectangles are in the browser's coordinates.
*/
struct PresetBrowserLayout
{
    /** The panel for a browser of width x height: the preferred size, kept inside the
        browser with an 8-pixel margin where it fits, never below 320 x 220. */
    static juce::Rectangle<int> computePanel (int width, int height, int preferredWidth, int preferredHeight);

    /** The layout inside a panel. */
    static PresetBrowserLayout compute (juce::Rectangle<int> panel);

    juce::Rectangle<int> panel;
    juce::Rectangle<int> title, status, closeButton, darkModeButton, searchBox;
    juce::Rectangle<int> banksTitle, categoriesTitle, presetsTitle;
    juce::Rectangle<int> addBank, removeBank, importPresets, exportPresets;
    juce::Rectangle<int> addCategory, removeCategory;
    juce::Rectangle<int> assignCategory, deletePreset, revealPreset;
    juce::Rectangle<int> banksList, categoriesList, presetsList;
    juce::Rectangle<int> headerRow; // the preset table's header, above the presets list

    static constexpr int minimumPanelWidth = 320;
    static constexpr int minimumPanelHeight = 220;
    static constexpr int margin = 8;
    static constexpr int separatorY = 42; // below the panel's top
};
} // namespace corvel
