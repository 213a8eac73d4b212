/*
 * Works out the rectangles in two steps: computePanel fits the panel into the browser, and compute
 * divides that panel from the top down and from left to right. Each width or height is taken from
 * what the earlier ones left, so a small panel makes the later parts shrink to zero instead of
 * going negative. The buttons keep their fixed size and hang on the right edges of the columns.
 */
#include "presets/PresetBrowserLayout.h"

namespace corvel
{
namespace
{
int panelSize (int available, int preferred, int minimum)
{
    // Without this, the jmin below would return a preferred size under the minimum. Otherwise,
    // with 500 available, 640 preferred and 320 as minimum, the result is 500 - 16 = 484.
    if (preferred < minimum)
        return minimum;

    return juce::jmin (juce::jmax (available - 2 * PresetBrowserLayout::margin, minimum), preferred);
}
} // namespace

juce::Rectangle<int> PresetBrowserLayout::computePanel (int width, int height, int preferredWidth, int preferredHeight)
{
    const auto w = panelSize (width, preferredWidth, minimumPanelWidth);
    const auto h = panelSize (height, preferredHeight, minimumPanelHeight);

    auto x = (width - w) / 2;
    auto y = (height - h) / 2;

    if (x < margin)
        x = margin;

    // A panel wider than the browser stays at the left margin and runs over the right edge: for a
    // width of 300 and a panel of 320, x goes from -10 to 8 and stays there.
    if (x + w > width - margin)
        x = juce::jmax (width - w - margin, margin);

    if (y + h > height - margin)
        y = juce::jmax (height - h - margin, margin);

    return { x, y, w, h };
}

PresetBrowserLayout PresetBrowserLayout::compute (juce::Rectangle<int> p)
{
    PresetBrowserLayout l;
    l.panel = p;

    l.title = { p.getX() + 14, p.getY() + 9, 240, 24 };
    l.closeButton = { p.getRight() - 32, p.getY() + 10, 22, 22 };
    l.darkModeButton = { l.closeButton.getX() - 28, p.getY() + 10, 22, 22 };
    l.searchBox = { l.darkModeButton.getX() - 138, p.getY() + 11, 130, 20 };

    // The status line sits between the title and the search box, right-aligned.
    const auto statusLeft = p.getX() + 14 + 150;
    l.status = { statusLeft,
                 l.title.getY(),
                 juce::jmax (l.searchBox.getX() - 10 - statusLeft, 0),
                 l.title.getHeight() };

    // Content: three columns below the title row.
    const auto left = p.getX() + 14;
    const auto contentWidth = juce::jmax (p.getWidth() - 28, 0);
    const auto contentHeight = juce::jmax (p.getHeight() - 28, 0);
    const auto top = p.getY() + 14 + juce::jmin (contentHeight, 44);
    const auto below = contentHeight - juce::jmin (contentHeight, 44);

    // A panel 640 wide has 612 for content: 131 + 24 + 148 + 24, which leaves 285 for the presets.
    // At 320 there are 292, so the second column gets 137 and the third none.
    const auto w1 = juce::jmin (contentWidth, 131);
    auto rest = contentWidth - w1;
    const auto g1 = juce::jmin (rest, 24);
    rest -= g1;
    const auto x2 = left + w1 + g1;
    const auto w2 = juce::jmin (rest, 148);
    rest -= w2;
    const auto g2 = juce::jmin (rest, 24);
    rest -= g2;
    const auto x3 = x2 + w2 + g2;
    const auto w3 = rest;

    const auto h1 = juce::jmin (below, 24);
    const auto h2 = juce::jmin (below - h1, 24);
    const auto listHeight = below - h1 - h2;
    const auto listTop = top + h1 + h2;

    // The 46 keeps two buttons of 20 and their gap of 2 clear of the title, with 4 to spare; the
    // 68 does so for three buttons.
    l.banksTitle = { left, top, juce::jmax (w1 - 46, 0), h1 };
    l.categoriesTitle = { x2, top, juce::jmax (w2 - 46, 0), h1 };
    l.presetsTitle = { x3, top, juce::jmax (w3 - 68, 0), h1 };

    const auto buttonY = top + 1;
    l.removeBank = { left + w1 - 20, buttonY, 20, 20 };
    l.addBank = l.removeBank.translated (-22, 0);
    l.removeCategory = { x2 + w2 - 20, buttonY, 20, 20 };
    l.addCategory = l.removeCategory.translated (-22, 0);
    l.deletePreset = { x3 + w3 - 20, buttonY, 20, 20 };
    l.assignCategory = l.deletePreset.translated (-22, 0);
    l.revealPreset = l.assignCategory.translated (-22, 0);

    const auto archiveY = top + h1 + listHeight + 2;
    l.importPresets = { l.addBank.getX(), archiveY, 20, 20 };
    l.exportPresets = { l.removeBank.getX(), archiveY, 20, 20 };

    // The banks list leaves room at its foot for the import and export buttons.
    const auto banksHeight = listHeight - juce::jmin (listHeight, 4);
    // This skips the row that holds the table header in the presets column, so the three lists
    // start at the same height.
    const auto banksTop = juce::jmin (banksHeight, 24);
    l.banksList = { left, top + h1 + banksTop, w1, banksHeight - banksTop };
    l.categoriesList = { x2, listTop, w2, listHeight };
    l.presetsList = { x3, listTop, w3, listHeight };
    l.headerRow = { x3, top + h1, w3, 24 };

    return l;
}
} // namespace corvel
