/*
 * Checks the column arithmetic by itself and then the table built on it. The first tests need no
 * window: they give a PresetTableColumns widths and positions, or paint one row into an image and
 * read its pixels. The tests on the fixture call openAndScan first, because rows and entries are
 * looked up by name in the scanned lists, and then send presses, drags and keys. Edits are
 * compared in two places, the library's entry and the file, since a drag or a failed write can
 * make them differ for a while or by mistake.
 */
#include "BrowserViewFixture.h"

#include "presets/PresetBrowserPainter.h"
#include "support/ScopedFileSizeLimit.h"

namespace
{
using PresetBrowserTable = presettest::BrowserViewFixture;
using corvel::PresetTableColumns;
using Widths = std::array<int, PresetTableColumns::numColumns>;

/** The filled dots a preset row paints in its RATING column. */
int countFilledDots (const corvel::PresetEntry& entry, const PresetTableColumns& columns)
{
    const auto theme = corvel::PresetBrowserTheme::light();
    juce::Image image (juce::Image::ARGB, 500, 30, true);
    {
        // The inner block ends the Graphics object before any pixel is read, so that all drawing
        // has reached the image.
        juce::Graphics g (image);
        corvel::PresetBrowserPainter::paintPresetRow (g, theme, columns, entry, 0, 500, 30, false);
    }

    int filled = 0;
    const auto x0 = columns.getRatingDotsX();

    // Looks at one pixel in each dot, at offsets 2, 12, 22, 32 and 42 and half the row's height.
    // Only a filled dot has the text colour there.
    for (int i = 0; i < 5; ++i)
        filled += image.getPixelAt (x0 + 10 * i + 2, 15) == theme.text ? 1 : 0;

    return filled;
}
} // namespace

TEST (PresetTableColumns, FitsTheTableWidth)
{
    // The columns share what is left after the first 30 pixels: 405 leaves 375, which is 143 + 56
    // + 90 + 86. At 391 and below the minimums hold, and their sum of 362 may exceed the room.
    // Above the default total of 634 the extra goes to NAME alone: 730 leaves 700, so NAME grows
    // by 66 to 301.
    const std::pair<int, Widths> cases[] = {
        { 405, { 143, 56, 90, 86 } }, { 495, { 185, 56, 131, 93 } },  { 391, { 140, 56, 80, 86 } },
        { 100, { 140, 56, 80, 86 } }, { 730, { 301, 76, 181, 142 } }, { 664, { 235, 76, 181, 142 } },
    };

    for (const auto& [tableWidth, widths] : cases)
    {
        // A new object for each case, so that each starts from the default widths.
        PresetTableColumns columns;
        columns.fitToWidth (tableWidth);
        EXPECT_EQ (columns.getWidths(), widths) << tableWidth;
    }

    // No width at all changes nothing.
    PresetTableColumns columns;
    // Exactly 30 leaves nothing for the columns, and the widths stay as they were instead of
    // falling to their minimums.
    columns.fitToWidth (30);
    EXPECT_EQ (columns.getWidths(), PresetTableColumns::defaultWidths);
}

TEST (PresetTableColumns, GeometryAndDividerDrags)
{
    PresetTableColumns columns; // 235, 76, 181, 142
    EXPECT_EQ (columns.getColumnX (0), 30);
    EXPECT_EQ (columns.getColumnX (3), 30 + 235 + 76 + 181);

    // A column includes its left edge but not its right: NAME covers 30 to 264, and 265 already
    // belongs to RATING. Positions before the first column and from 664 on give -1.
    const std::pair<int, int> columnAt[] = { { 0, -1 },  { 29, -1 }, { 30, 0 },  { 264, 0 },
                                             { 265, 1 }, { 341, 2 }, { 663, 3 }, { 664, -1 } };
    for (const auto& [x, column] : columnAt)
        EXPECT_EQ (columns.getColumnAt (x), column) << x;

    // Within 4 pixels either side of a divider hits it; 5 does not.
    const std::pair<int, int> dividerAt[] = { { 265, 0 },  { 261, 0 }, { 269, 0 }, { 260, -1 },
                                              { 270, -1 }, { 341, 1 }, { 522, 2 }, { 664, -1 } };
    // The right edge of the last column, 664, is no divider, as there is no column beyond it to
    // take or give width.
    for (const auto& [x, divider] : dividerAt)
        EXPECT_EQ (columns.getDividerAt (x), divider) << x;

    // Dragging NAME's divider: stops at NAME's and RATING's minimums; the pair keeps its sum.
    columns.beginResize (0, 265);
    // Each position is measured from the press at 265, not from the previous drag: 200 is 65 to
    // the left, so 235 becomes 170, and 280 gives 250 even after the drag to -500. At 900 RATING
    // is down to its 56, which leaves 311 - 56 = 255 for NAME.
    for (const auto& [x, name] : { std::pair { 200, 170 }, { -500, 140 }, { 280, 250 }, { 900, 255 } })
    {
        columns.dragResize (x);
        EXPECT_EQ (columns.getWidth (0), name) << x;
        EXPECT_EQ (columns.getWidth (0) + columns.getWidth (1), 311);
    }
    columns.endResize();
    EXPECT_EQ (columns.getResizeColumn(), -1);
    // Without an active resize the call has to leave the width at 255.
    columns.dragResize (0); // no drag without a press
    EXPECT_EQ (columns.getWidth (0), 255);

    // The rating dots move one pixel right once RATING is wider than 57.
    columns.setWidths ({ 235, 57, 181, 142 });
    EXPECT_EQ (columns.getRatingDotsX(), 30 + 235 + 6);
    columns.setWidths ({ 235, 58, 181, 142 });
    EXPECT_EQ (columns.getRatingDotsX(), 30 + 235 + 7);
}

TEST (PresetTableColumns, RatingDotsAreClampedToZeroToFive)
{
    PresetTableColumns columns;
    corvel::PresetEntry entry;
    entry.name = "Pad";

    // The clamping is done while painting, so an entry may carry a rating outside the range, such
    // as 7 or -1, and still be drawn with five dots or none.
    for (const auto& [rating, filled] : { std::pair { 7, 5 }, { 5, 5 }, { 3, 3 }, { 0, 0 }, { -1, 0 } })
    {
        entry.rating = rating;
        EXPECT_EQ (countFilledDots (entry, columns), filled) << rating;
    }
}

TEST_F (PresetBrowserTable, HeaderPressesSortAndDividerPressesResize)
{
    openAndScan();
    browser.selectBank ("Pads");
    const auto header = browser.getLayout().headerRow;
    const auto tableX = header.getX();
    const auto y = header.getCentreY();
    // getColumnX counts from the table's left edge, so the header's x is added to get the
    // browser's coordinates. This is the divider between NAME and RATING.
    const auto dividerX = tableX + browser.getColumnX (1);

    pressBrowser ({ tableX + browser.getColumnX (1) + 20, y }); // RATING
    EXPECT_EQ (browser.getLists().getSortColumn(), 1);
    EXPECT_TRUE (browser.getLists().isSortAscending());
    // The ratings are 0, 2, 4 and 5 in this order, which differs from the order by name.
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Loose", "Ice", "Pad 2", "Pad 10" }));

    // A second press on the label that already sorts turns the direction round.
    pressBrowser ({ tableX + browser.getColumnX (1) + 20, y });
    EXPECT_FALSE (browser.getLists().isSortAscending());
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Pad 10", "Pad 2", "Ice", "Loose" }));

    pressBrowser ({ tableX + 100, y }); // another label always starts ascending
    EXPECT_EQ (browser.getLists().getSortColumn(), 0);
    EXPECT_TRUE (browser.getLists().isSortAscending());

    // 5 pixels from a divider is a label press; 4 is a divider press.
    pressBrowser ({ dividerX + 5, y });
    EXPECT_EQ (browser.getLists().getSortColumn(), 1);
    pressBrowser ({ dividerX - 4, y });
    // The press lies 4 pixels inside NAME, so a sort column that is still RATING shows that it was
    // not taken for a label press.
    EXPECT_EQ (browser.getLists().getSortColumn(), 1);
    EXPECT_EQ (browser.getColumns().getResizeColumn(), 0);
    EXPECT_EQ (browser.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));

    const auto startName = browser.getColumns().getWidth (0);
    // The press was at -4 and the pointer is now at -34, so the divider moves by 30, the distance
    // from the press and not from the divider itself. What NAME loses, RATING gains.
    browser.mouseDrag (uitest::mouseEvent (browser, { (float) dividerX - 34.0f, (float) y }));
    EXPECT_EQ (browser.getColumns().getWidth (0), startName - 30);
    EXPECT_EQ (browser.getColumns().getWidth (1), 56 + 30);
    browser.mouseUp (uitest::mouseEvent (browser, { (float) dividerX - 34.0f, (float) y }));
    EXPECT_EQ (browser.getColumns().getResizeColumn(), -1);
    EXPECT_TRUE (browser.isVisible());

    // Below the header is no divider.
    const auto newDividerX = tableX + browser.getColumnX (1);
    // The bottom of a rectangle is the first line below it, so only the line above still belongs
    // to the header.
    EXPECT_EQ (browser.getColumnDividerAt ({ newDividerX + 2, header.getBottom() }), -1);
    EXPECT_EQ (browser.getColumnDividerAt ({ newDividerX + 2, header.getBottom() - 1 }), 0);
}

TEST_F (PresetBrowserTable, BankAndCategoryClicks)
{
    openAndScan();
    auto& banks = browser.getBanksList();
    auto& categories = browser.getCategoriesList();

    // The row is looked up by name, so the test does not depend on the order of the banks.
    clickRow (banks, browser.findBankRow ("Pads"), 40);
    EXPECT_EQ (browser.getLists().getSelectedBank(), "Pads");
    EXPECT_TRUE (banks.isRowSelected (browser.findBankRow ("Pads")));
    EXPECT_EQ (browser.getLists().getCategoryRows().size(), 2); // Cold, Warm

    clickRow (categories, 1, 40);
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "Warm");
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Pad 2", "Pad 10" }));
    EXPECT_TRUE (categories.isRowSelected (1));

    // The selected category again clears the filter.
    clickRow (categories, 1, 40);
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");
    EXPECT_EQ (categories.getNumSelectedRows(), 0);
    EXPECT_EQ (presettest::filteredNames (browser).size(), 4);

    // A bank click always clears the category.
    clickRow (categories, 0, 40);
    // Pads is already selected here, so the category is cleared even when the bank does not
    // change.
    clickRow (banks, browser.findBankRow ("Pads"), 40);
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");
}

TEST_F (PresetBrowserTable, ClicksToggleFavouritesSelectOrLoad)
{
    openAndScan();
    browser.selectBank ("Pads");
    auto& table = browser.getPresetsList();
    // An offset of 10 is clear of the star area and of the dividers, in a column where a single
    // click only selects.
    const auto tagsX = browser.getColumnX (2) + 10;

    // The star area: a favourite, no selection, no load.
    clickRow (table, rowOf ("Loose"), 12);
    EXPECT_TRUE (entryNamed ("Loose").isFavourite);
    EXPECT_EQ (table.getNumSelectedRows(), 0);
    EXPECT_EQ (browser.getCurrentPresetPath(), "");
    EXPECT_EQ (loads, 0);
    // The same click again takes the favourite back.
    clickRow (table, rowOf ("Loose"), 12);
    EXPECT_FALSE (entryNamed ("Loose").isFavourite);

    // TAGS selects without loading; the current preset stays the host's.
    clickRow (table, rowOf ("Pad 2"), tagsX);
    EXPECT_EQ (browser.getCurrentPresetName(), "");
    // The selected entry is what the commands act on, while the current preset is what the host
    // has loaded. A click in TAGS changes the first and leaves the second empty.
    EXPECT_EQ (browser.getSelectedEntry()->name, "Pad 2");
    EXPECT_TRUE (table.isRowSelected (rowOf ("Pad 2")));
    EXPECT_EQ (loads, 0);

    // A star click keeps that selection.
    clickRow (table, rowOf ("Ice"), 12);
    EXPECT_TRUE (entryNamed ("Ice").isFavourite);
    EXPECT_TRUE (table.isRowSelected (rowOf ("Pad 2")));

    // NAME loads once the click is known to be a single one.
    clickRow (table, rowOf ("Ice"), 60);
    // Nothing may load yet, because a second click could still turn this into a double-click,
    // which asks for an edit instead.
    EXPECT_EQ (loads, 0);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return loads == 1; }));
    EXPECT_EQ (hostPath, folder.path ("Pads/Cold/Ice.vlp"));
    EXPECT_EQ (box.getText(), "Ice");
    EXPECT_EQ (browser.getSelectedEntry()->name, "Ice");
}

TEST_F (PresetBrowserTable, KeysNeverMoveASelectionAwayFromWhatTheCommandsActOn)
{
    openAndScan();
    browser.selectBank ("Pads");
    auto& table = browser.getPresetsList();
    // The keys go in at the window's peer, so that they take the usual way to the component with
    // the focus.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    for (auto* list : { &browser.getBanksList(), &table })
    {
        // A press on a list gives the keyboard focus to the nearest component that takes it.
        clickRow (table, rowOf ("Ice"), browser.getColumnX (2) + 10);
        list->grabKeyboardFocus();

        // A JUCE list box answers these keys by moving its own selected row. If that happened, the
        // highlighted row and the entry the commands act on would no longer be the same.
        for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::endKey })
            peer->handleKeyPress (juce::KeyPress (key));

        EXPECT_EQ (browser.getLists().getSelectedBank(), "Pads");
        EXPECT_TRUE (browser.getBanksList().isRowSelected (browser.findBankRow ("Pads")));
        ASSERT_NE (browser.getSelectedEntry(), nullptr);
        EXPECT_EQ (browser.getSelectedEntry()->name, "Ice");
        // The row highlighted in the list has to agree with the selected entry as well.
        EXPECT_EQ (table.getSelectedRow(), rowOf ("Ice"));
    }

    // Escape still reaches the browser.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (browser.isVisible());
}

TEST_F (PresetBrowserTable, InlineEditsWriteTagsAndAuthors)
{
    openAndScan();
    browser.selectBank ("Pads");
    auto& editor = browser.getInlineEditor();

    // A double-click on RATING opens nothing.
    clickRow (browser.getPresetsList(), rowOf ("Ice"), browser.getColumnX (1) + 20, 2);
    EXPECT_FALSE (browser.isInlineEditing());

    browser.beginInlineEdit (rowOf ("Ice"), PresetTableColumns::tagsColumn);
    ASSERT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getText(), "cold, airy");
    EXPECT_EQ (editor.getHighlightedText(), "cold, airy");
    EXPECT_TRUE (editor.hasKeyboardFocus (true));
    // The editor sits inside its cell with 3 pixels free at each side, hence the width less 6, and
    // 4 pixels above and below, which leaves 22 of the 30 pixel row. The y holds for a table that
    // is not scrolled.
    EXPECT_EQ (editor.getBounds(),
               juce::Rectangle<int> (browser.getPresetsList().getX() + 3 + browser.getColumnX (2),
                                     browser.getPresetsList().getY() + 4 + rowOf ("Ice") * 30,
                                     browser.getColumns().getWidth (2) - 6,
                                     22));

    // Escape cancels.
    editor.setText ("changed", false);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The editor closes through the message loop and not inside keyPressed, so the test has to
    // pump before it looks at the entry.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    EXPECT_EQ (entryNamed ("Ice").tags, "cold, airy");

    // Return commits, trimmed, into the file.
    browser.beginInlineEdit (rowOf ("Ice"), PresetTableColumns::authorColumn);
    editor.setText ("  Dee  ", false);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! editor.isVisible(); }));
    EXPECT_EQ (entryNamed ("Ice").author, "Dee");
    // An edit of one field writes the metadata as a whole, so the other fields are checked too:
    // they have to come through unchanged.
    const auto onDisk = corvel::PresetMetadata::read (juce::File (entryNamed ("Ice").path));
    EXPECT_EQ (onDisk.author, "Dee");
    EXPECT_EQ (onDisk.tags, "cold, airy");
    EXPECT_EQ (onDisk.rating, entryNamed ("Ice").rating); // the double-click on RATING rated it

    // A press outside the panel commits first, then closes.
    browser.beginInlineEdit (rowOf ("Pad 2"), PresetTableColumns::tagsColumn);
    // The text is set but not confirmed by a key, so what is stored below can only come from the
    // press outside.
    editor.setText ("lush", false);
    pressBrowser ({ 20, 20 });
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (entryNamed ("Pad 2").tags, "lush");
    EXPECT_EQ (corvel::PresetMetadata::read (juce::File (entryNamed ("Pad 2").path)).tags, "lush");
}

TEST_F (PresetBrowserTable, InlineEditsRefuseFactoryPresetsAndReportWriteErrors)
{
    openAndScan();
    browser.selectBank ("Factory");

    clickRow (browser.getPresetsList(), 0, 60, 2);
    EXPECT_FALSE (browser.isInlineEditing());
    EXPECT_EQ (browser.getStatusText(), "Factory presets cannot be edited");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertMessage (*alert), "Factory presets cannot be edited");
    // The alert is answered before the next step, so that the next wait cannot find this one
    // again.
    answerAlert (0);

    // A file that cannot be written: the user is told, and the cell shows what the file holds.
    browser.selectBank ("Bass");
    browser.beginInlineEdit (0, PresetTableColumns::tagsColumn);
    browser.getInlineEditor().setText ("new", false);

    {
        // The limit lasts for this block only, in which the edit is ended and tries to write its
        // file.
        const ScopedFileSizeLimit diskFull (64);
        browser.endInlineEdit (true);
    }

    EXPECT_EQ (browser.getStatusText(), "Could not write preset metadata");
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertMessage (*alert), "Could not write preset metadata");
    answerAlert (0);
    // The entry must not keep the text that never reached the disk, so it is back at the old tags.
    EXPECT_EQ (entryNamed ("Deep").tags, "sub");

    // The same for a rating: the entry goes back to the file's rating.
    const auto before = entryNamed ("Deep").rating;

    {
        const ScopedFileSizeLimit diskFull (64);
        // An offset of 45 is on the fifth dot, so a write that went through would have given 5.
        clickRow (browser.getPresetsList(), 0, browser.getColumns().getRatingDotsX() + 45);
    }

    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertMessage (*alert), "Could not write preset metadata");
    answerAlert (0);
    EXPECT_EQ (entryNamed ("Deep").rating, before);
    EXPECT_EQ (corvel::PresetMetadata::read (juce::File (entryNamed ("Deep").path)).rating, before);
}

TEST_F (PresetBrowserTable, RatingClicksAndDragsWriteOnceOnRelease)
{
    openAndScan();
    browser.selectBank ("Bass"); // Deep, rating -1 in its file
    auto& table = browser.getPresetsList();
    const auto s = browser.getColumns().getRatingDotsX();
    const juce::File file (entryNamed ("Deep").path);

    // The clicks build on each other. The first sets 2 and the second, on the rating the preset
    // now has, clears it to 0. Left of the dots, at -1, the rating is 0 too. The second dot's area
    // starts at 8, so 7 still gives 1, and 45 gives 5.
    const std::pair<int, int> ratings[] = { { s + 8, 2 }, { s + 8, 0 }, { s - 1, 0 }, { s + 7, 1 }, { s + 45, 5 } };
    for (const auto& [x, rating] : ratings)
    {
        clickRow (table, 0, x);
        EXPECT_EQ (entryNamed ("Deep").rating, rating) << x - s;
        EXPECT_EQ (corvel::PresetMetadata::read (file).rating, rating) << x - s;
    }

    EXPECT_EQ (browser.getSelectedEntry()->name, "Deep");
    EXPECT_EQ (browser.getCurrentPresetName(), "") << "selected, not loaded";
    EXPECT_TRUE (table.isRowSelected (0));
    EXPECT_EQ (loads, 0);

    // A drag from one dot to the fifth writes only at the release.
    clickRow (table, 0, s + 2); // 5 -> 1
    ASSERT_EQ (corvel::PresetMetadata::read (file).rating, 1);
    // The events go straight to the row's component, and all of them carry the same press
    // position, as in one unbroken drag.
    const auto [target, position] = rowTarget (table, 0, s + 12);
    ASSERT_NE (target, nullptr);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    target->mouseDown (eventFor (*target, position, left, 1, position)); // 2
    // The pointer is now at 12 + 20 = 32, which is the fourth dot; the next step takes it to 47,
    // the fifth.
    target->mouseDrag (eventFor (*target, position.translated (20.0f, 0.0f), left, 1, position));
    target->mouseDrag (eventFor (*target, position.translated (35.0f, 0.0f), left, 1, position));
    EXPECT_EQ (entryNamed ("Deep").rating, 5);
    // During the drag the entry follows the pointer, but the file still holds the rating from
    // before the press.
    EXPECT_EQ (corvel::PresetMetadata::read (file).rating, 1);
    target->mouseUp (eventFor (*target, position.translated (35.0f, 0.0f), {}, 1, position));
    EXPECT_EQ (corvel::PresetMetadata::read (file).rating, 5);
}

TEST_F (PresetBrowserTable, ARatingDragFollowsItsPresetWhenTheSortMovesIt)
{
    openAndScan();
    browser.selectBank ("Pads");
    browser.setSortOrder (1, true); // by rating: Loose 0, Ice 2, Pad 2 4, Pad 10 5
    auto& table = browser.getPresetsList();
    const auto s = browser.getColumns().getRatingDotsX();

    // Offsets 2, 32 and 22 give the ratings 1, 4 and 3. At 4 Loose ranks above Ice, so its place
    // in the sorted list is no longer the row that was pressed. The drag has to hold on to the
    // preset and not to the row number, or the later steps would rate a neighbour.
    const auto [target, position] = rowTarget (table, rowOf ("Loose"), s + 2);
    ASSERT_NE (target, nullptr);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    target->mouseDown (eventFor (*target, position, left, 1, position)); // Loose: 1
    target->mouseDrag (eventFor (*target, position.translated (30.0f, 0.0f), left, 1, position)); // 4
    target->mouseDrag (eventFor (*target, position.translated (20.0f, 0.0f), left, 1, position)); // 3
    target->mouseUp (eventFor (*target, position.translated (20.0f, 0.0f), {}, 1, position));

    EXPECT_EQ (entryNamed ("Loose").rating, 3);
    // The neighbours' ratings are checked as well, since a drag that stayed with the row would
    // have changed one of them.
    EXPECT_EQ (entryNamed ("Ice").rating, 2);
    EXPECT_EQ (entryNamed ("Pad 2").rating, 4);
    EXPECT_EQ (corvel::PresetMetadata::read (juce::File (entryNamed ("Loose").path)).rating, 3);
    EXPECT_EQ (corvel::PresetMetadata::read (juce::File (entryNamed ("Ice").path)).rating, 2);
}

TEST_F (PresetBrowserTable, FactoryRatingsAreRefused)
{
    openAndScan();
    browser.selectBank ("Factory");
    // An offset of 30 means four dots, which differs from the preset's 3, so an accepted click
    // could not go unnoticed.
    clickRow (browser.getPresetsList(), 0, browser.getColumns().getRatingDotsX() + 30);

    EXPECT_EQ (entryNamed ("Factory Lead").rating, 3);
    EXPECT_EQ (browser.getStatusText(), "Factory presets cannot be edited");
    ASSERT_NE (waitForAlert(), nullptr);
}
