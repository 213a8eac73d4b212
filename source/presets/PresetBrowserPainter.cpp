/*
 * Paints the rows of the lists, the preset table and its header into the graphics context it is
 * given. Table rows and header take their column positions from the same PresetTableColumns, which
 * keeps labels and cells aligned. The star and the sort mark are small paths built around the
 * centre of their area. These helpers change the context's current colour, so the row methods set
 * it again, or rely on the colour a helper leaves, before they draw on.
 */
#include "presets/PresetBrowserPainter.h"

namespace corvel
{
void PresetBrowserPainter::paintListRow (juce::Graphics& g,
                                         const PresetBrowserTheme& theme,
                                         const juce::String& name,
                                         const juce::String& countText,
                                         int w,
                                         int h,
                                         bool selected,
                                         bool special)
{
    if (selected)
    {
        g.setColour (theme.selection);
        g.fillRoundedRectangle (juce::Rectangle<int> (1, 2, w - 2, h - 4).toFloat(), 5.0f);
    }

    // Plain rows start their text at 9; special rows move it to 27 to make room for the icon.
    auto textX = 9;

    if (special)
    {
        const auto y0 = (h - 12) / 2;
        // This colour serves the four squares below; paintStar picks its own.
        g.setColour (selected ? theme.text : theme.fieldFocusOutline);

        if (name == PresetNames::favourites)
        {
            paintStar (g, theme, juce::Rectangle<int> (8, y0, 12, 12).toFloat(), true);
        }
        else
        {
            // A 2 x 2 grid of squares 4 wide and 6 apart, so it covers x from 9 to 19. In a row 24
            // high, y0 is 6 and the squares start at 7 and 13.
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    g.fillRoundedRectangle ((float) (9 + 6 * i), (float) (y0 + 1 + 6 * j), 4.0f, 4.0f, 1.0f);
        }

        textX = 27;
    }

    // Set again here because the icon has left another colour behind.
    g.setColour (selected ? theme.text : theme.listText);
    g.setFont (juce::Font (13.0f, selected || special ? juce::Font::bold : juce::Font::plain));
    g.drawText (name, juce::Rectangle<int> (textX, 0, w - textX - 35, h), juce::Justification::centredLeft, true);

    if (countText.isNotEmpty())
    {
        g.setColour (theme.mutedText);
        g.setFont (juce::Font (11.0f));
        g.drawText (countText, juce::Rectangle<int> (w - 42, 0, 32, h), juce::Justification::centredRight, false);
    }
}

void PresetBrowserPainter::paintPresetRow (juce::Graphics& g,
                                           const PresetBrowserTheme& theme,
                                           const PresetTableColumns& columns,
                                           const PresetEntry& entry,
                                           int row,
                                           int w,
                                           int h,
                                           bool selected)
{
    // Rows count from 0, so 1, 3, 5 and so on get the stripe. A selected row shows the selection
    // colour instead.
    if (selected || (row % 2) == 1)
    {
        g.setColour (selected ? theme.selection : theme.stripe);
        g.fillRoundedRectangle (juce::Rectangle<int> (1, 2, w - 2, h - 4).toFloat(), 5.0f);
    }

    paintStar (g, theme, { 8.0f, 8.0f, 12.0f, 12.0f }, entry.isFavourite);

    const auto cell = [&] (int column)
    {
        // Leaves 6 pixels free on both sides of the text; a column narrower than 12 gives an empty
        // cell, not a negative width.
        return juce::Rectangle<int> (columns.getColumnX (column) + 6,
                                     0,
                                     juce::jmax (columns.getWidth (column) - 12, 0),
                                     juce::jmax (h, 0));
    };

    g.setColour (theme.text);
    g.setFont (juce::Font (13.0f, selected ? juce::Font::bold : juce::Font::plain));
    g.drawText (entry.name, cell (PresetTableColumns::nameColumn), juce::Justification::centredLeft, true);

    g.setColour (theme.mutedText);
    g.setFont (juce::Font (12.0f));

    // Ratings outside the range are drawn as the nearest end: 7 fills all five dots, -1 none.
    const auto rating = juce::jlimit (0, 5, entry.rating);
    const auto x0 = (float) columns.getRatingDotsX();
    // Half a dot above the middle of the row, so the dots are centred on it.
    const auto y0 = (float) (h / 2) - 2.5f;

    for (int i = 0; i < 5; ++i)
    {
        const juce::Rectangle<float> dot (x0 + 10.0f * (float) i, y0, 5.0f, 5.0f);

        if (i < rating)
        {
            g.setColour (theme.text);
            g.fillEllipse (dot);
        }
        else
        {
            g.setColour (theme.mutedText.withAlpha ((juce::uint8) 0x73));
            g.drawEllipse (dot, 1.0f);
        }
    }

    // The dots leave either the text colour or the faded outline colour, depending on the rating,
    // so it is set anew for the last two cells.
    g.setColour (theme.text);
    g.setFont (juce::Font (12.0f));
    g.drawText (entry.tags, cell (PresetTableColumns::tagsColumn), juce::Justification::centredLeft, true);
    g.drawText (entry.author, cell (PresetTableColumns::authorColumn), juce::Justification::centredLeft, true);
}

void PresetBrowserPainter::paintHeaderRow (juce::Graphics& g,
                                           const PresetBrowserTheme& theme,
                                           const PresetTableColumns& columns,
                                           juce::Rectangle<int> area,
                                           int sortColumn,
                                           bool sortAscending)
{
    const auto x = area.getX();
    const auto y = area.getY();

    g.setColour (theme.headerBackground);
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y + 1, juce::jmax (area.getWidth(), 0), 22).toFloat(), 4.0f);

    g.setColour (theme.mutedText);
    g.setFont (juce::Font (10.0f, juce::Font::bold));

    for (int i = 0; i < PresetTableColumns::numColumns; ++i)
    {
        // Column positions count from the left of the table, so the header's own x is added.
        const auto left = x + columns.getColumnX (i);
        const auto w = columns.getWidth (i);
        auto labelWidth = juce::jmax (w - 12, 0);

        // The sorted column gives up 14 pixels of its label for the mark. With a width of 80, the
        // label is 68 - 14 = 54 wide and ends at 60.
        if (i == sortColumn)
            labelWidth -= juce::jmin (labelWidth, 14);

        g.drawText (columnLabels[i],
                    juce::Rectangle<int> (left + 6, y, labelWidth, 24),
                    juce::Justification::centredLeft,
                    true);

        if (i == sortColumn)
        {
            // The mark's slot ends 5 pixels before the column's right edge and is up to 14 wide.
            // For a width of 80, a is 75 and b is 14, so the mark's area runs from 65 to 71, clear
            // of the label.
            const auto a = w - juce::jmin (w, 5);
            const auto b = juce::jmin (a, 14);
            paintSortMark (g, theme, { left + a - b + 4, y, juce::jmax (b - 8, 0), 24 }, sortAscending);
        }

        // The line marks a border between two columns, so the last one has none. The muted colour
        // is put back for the next label.
        if (i < PresetTableColumns::numColumns - 1)
        {
            g.setColour (theme.separator);
            g.drawLine ((float) (left + w), (float) (y + 4), (float) (left + w), (float) (y + 20));
            g.setColour (theme.mutedText);
        }
    }
}

juce::Path PresetBrowserPainter::createStar (juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    // Only the width sets the size; the height just places the centre.
    const auto radius = area.getWidth() / 2.0f;

    juce::Path star;

    for (int k = 0; k < 10; ++k)
    {
        // Ten corners lie 36 degrees apart, and taking off a quarter turn puts the first at the
        // top. Even corners are the points and odd ones the notches: for an area 12 wide, the
        // radii are 6 and 2.7.
        const auto angle = (float) k / 10.0f * juce::MathConstants<float>::twoPi - juce::MathConstants<float>::halfPi;
        const auto r = (k % 2) == 0 ? radius : 0.45f * radius;
        const juce::Point<float> vertex (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));

        if (k == 0)
            star.startNewSubPath (vertex);
        else
            star.lineTo (vertex);
    }

    star.closeSubPath();
    return star;
}

// Leaves the context in the star's colour, so callers set their own before drawing more. The
// filled star has the same colour in every theme, while the outline follows the theme.
void PresetBrowserPainter::paintStar (juce::Graphics& g,
                                      const PresetBrowserTheme& theme,
                                      juce::Rectangle<float> area,
                                      bool filled)
{
    const auto star = createStar (area);

    if (filled)
    {
        g.setColour (juce::Colour (starColour));
        g.fillPath (star);
    }
    else
    {
        g.setColour (theme.mutedText);
        g.strokePath (star, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void PresetBrowserPainter::paintSortMark (juce::Graphics& g,
                                          const PresetBrowserTheme& theme,
                                          juce::Rectangle<int> area,
                                          bool ascending)
{
    const auto c = area.toFloat().getCentre();
    // y grows downwards, so a negative tip puts the middle point 2.1 above the centre and the ends
    // 2.1 below: the mark points up for ascending order and down for descending.
    const auto tip = ascending ? -2.1f : 2.1f;

    juce::Path mark;
    mark.startNewSubPath (c.x - 3.2f, c.y - tip);
    mark.lineTo (c.x, c.y + tip);
    mark.lineTo (c.x + 3.2f, c.y - tip);

    g.setColour (theme.text.withAlpha ((juce::uint8) 0xB8));
    g.strokePath (mark, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // paintHeaderRow draws the next label without setting a colour first, so the muted one is
    // restored here.
    g.setColour (theme.mutedText);
}
} // namespace corvel
