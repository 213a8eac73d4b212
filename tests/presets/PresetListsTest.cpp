/*
 * Checks what the preset browser shows for a small tree of banks: rows with counts, filtered and
 * sorted names, selections and the status text. The fixture writes eight presets, sets the root
 * and scans to the end; the tests then change the selection, search or sort order through
 * PresetBrowser and read the result back from its lists. Changes made on disk show up after
 * another rescan. The last two tests use a browser of their own, because they need an empty root
 * and the default one.
 */
#include "PresetTestFolder.h"

using corvel::PresetListRow;

namespace
{
// The texts go into the attributes as they are, so they must not hold quotes, ampersands or angle
// brackets.
juce::String metadata (int rating, const char* tags, const char* author)
{
    return "<PresetMetadata rating=\"" + juce::String (rating) + "\" tags=\"" + tags + "\" author=\"" + author + "\"/>";
}

/** Banks Bass, Pads, Favorites and Empty below the root, one loose preset beside them. */
class PresetLists : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a
    // completed scan.
    void SetUp() override
    {
        // Lying directly in the root, this preset belongs to the bank Factory and is the reason
        // that bank has a row.
        folder.writePreset ("X.vlp");
        folder.writePreset ("Bass/Deep.vlp", {}, metadata (3, "low, warm", "Ann"));
        folder.writePreset ("Bass/Sub/One.vlp");
        folder.writePreset ("Bass/Sub/Two.vlp");
        // Deep, this preset and Ice share rating 3 so that sorting by rating meets ties. The names
        // Pad 2 and Pad 10 tell number order from plain text order.
        folder.writePreset ("Pads/Warm/Pad 2.vlp", {}, metadata (3, "soft", "Cy"));
        folder.writePreset ("Pads/Warm/Pad 10.vlp");
        folder.writePreset ("Pads/Cold/Ice.vlp", {}, metadata (3, "glassy", "Bo"));
        folder.writePreset ("Favorites/F.vlp");
        // Folders without presets still give a bank row and a category row, each with the count 0.
        folder.makeFolder ("Empty/Cat");

        browser.setPresetRoot (folder.getRoot().getFullPathName());
        ASSERT_TRUE (presettest::rescanToEnd (browser));
    }

    // The result is a position in the library's present entries, so look it up right before use: a
    // rescan may replace them.
    int indexOf (const juce::String& relative) const
    {
        return browser.getLibrary().indexOfPath (folder.path (relative));
    }

    juce::Array<PresetListRow> bankRows() const { return browser.getLists().getBankRows(); }
    juce::Array<PresetListRow> categoryRows() const { return browser.getLists().getCategoryRows(); }

    presettest::PresetTestFolder folder;
    corvel::PresetBrowser browser;
};
} // namespace

TEST_F (PresetLists, BankRowsWithCounts)
{
    // The four bank rows after Favorites add up to 3 + 0 + 3 + 1 = 7. The eighth preset is
    // Favorites/F.vlp, whose folder gets no row of its own.
    EXPECT_EQ (bankRows(),
               presettest::rows ({ { "All Presets", 8 },
                                   { "Favorites", 0 },
                                   { "Bass", 3 },
                                   { "Empty", 0 },
                                   { "Pads", 3 },
                                   { "Factory", 1 } }));

    // No bank was chosen: the first refresh of the scan, with nothing found yet, chose All Presets.
    EXPECT_EQ (browser.getLists().getSelectedBank(), "All Presets");
    EXPECT_EQ (presettest::filteredNames (browser),
               juce::StringArray ({ "Deep", "F", "Ice", "One", "Pad 2", "Pad 10", "Two", "X" }));
    EXPECT_EQ (browser.getStatusText(), "8 presets");

    // A ".vlp" that could not be read is named in the count.
    folder.makeLink ("Bass/Gone.vlp", folder.getRoot().getChildFile ("Missing.vlp"));
    ASSERT_TRUE (presettest::rescanToEnd (browser));
    // The link's target does not exist, so the link is counted as skipped and the number of
    // presets stays at 8.
    EXPECT_EQ (browser.getStatusText(), "8 presets, 1 file skipped: too large or not a file");
}

TEST_F (PresetLists, TheFavoritesRowCountsWhatItShows)
{
    // A bank folder that happens to be named "Favorites" adds nothing to the row.
    ASSERT_TRUE (browser.setPresetFavourite (indexOf ("Bass/Deep.vlp"), true).wasOk());
    EXPECT_EQ (bankRows()[1], (PresetListRow { "Favorites", 1 }));

    browser.selectBank ("Favorites");
    // Choosing this row lists the presets marked as favourites, whatever their bank. F lies in the
    // folder of that name but is left out until it is marked itself.
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Deep" }));
    EXPECT_TRUE (categoryRows().isEmpty());

    ASSERT_TRUE (browser.setPresetFavourite (indexOf ("Favorites/F.vlp"), true).wasOk());
    EXPECT_EQ (bankRows()[1], (PresetListRow { "Favorites", 2 }));
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Deep", "F" }));
}

TEST_F (PresetLists, CategoryRowsOfTheSelectedBank)
{
    browser.selectBank ("Pads");
    EXPECT_EQ (categoryRows(), presettest::rows ({ { "Cold", 1 }, { "Warm", 2 } }));
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Ice", "Pad 2", "Pad 10" }));

    browser.selectCategory ("Warm");
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Pad 2", "Pad 10" }));

    // A preset lying directly in its bank folder is counted under the bank but makes no category.
    browser.selectBank ("Bass");
    // Warm belongs to Pads, so it does not survive the change to Bass.
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");
    EXPECT_EQ (categoryRows(), presettest::rows ({ { "Sub", 2 } }));
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "Deep", "One", "Two" }));

    browser.selectBank ("All Presets");
    // Categories of all banks are listed together. Their counts add up to 5, not 8, because Deep,
    // F and X lie in no category folder.
    EXPECT_EQ (categoryRows(), presettest::rows ({ { "Cat", 0 }, { "Cold", 1 }, { "Sub", 2 }, { "Warm", 2 } }));
    EXPECT_EQ (presettest::filteredNames (browser).size(), 8);

    browser.selectBank ("Empty");
    EXPECT_EQ (categoryRows(), presettest::rows ({ { "Cat", 0 } }));
    EXPECT_TRUE (presettest::filteredNames (browser).isEmpty());

    // A category that the bank does not have is dropped.
    browser.selectCategory ("Warm");
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");
}

TEST_F (PresetLists, SearchCoversEveryBankAndField)
{
    // Bank and category are set first to show that a search looks past them: most hits below lie
    // outside Bass/Sub.
    browser.selectBank ("Bass");
    browser.selectCategory ("Sub");

    const std::pair<const char*, juce::StringArray> cases[] = {
        { "pad", { "Ice", "Pad 2", "Pad 10" } }, // names, and the bank Pads
        { "warm", { "Deep", "Pad 2", "Pad 10" } }, // tags, and the category Warm
        { "ANN", { "Deep" } }, // author
        { "  glassy ", { "Ice" } }, // trimmed
        { "factory", { "X" } }, // bank
        { "nothing", {} },
    };

    for (const auto& [text, names] : cases)
    {
        // Each text replaces the one before, so the cases do not narrow each other down.
        browser.setSearchText (text);
        EXPECT_EQ (presettest::filteredNames (browser), names) << text;
    }

    // Blanks alone are trimmed to nothing and count as no search, so the selection Bass/Sub,
    // untouched by the searches, filters again.
    browser.setSearchText ("   ");
    EXPECT_EQ (presettest::filteredNames (browser), juce::StringArray ({ "One", "Two" }));
}

TEST_F (PresetLists, SortingWithTiesAndDescendingOrder)
{
    browser.selectBank ("Pads");

    struct Case
    {
        // A plain number, so that one that names no column can be tried too: 9 gives the order by
        // name.
        int column;
        bool ascending;
        juce::StringArray names;
    };

    // Descending is the full reverse of ascending, ties included. By rating, Pad 10 has 0 while
    // Ice and Pad 2 both have 3, so going up the name puts Ice before Pad 2, and going down Pad 2
    // comes first. Empty tags and authors sort before filled ones.
    const Case cases[] = {
        { corvel::PresetLists::nameColumn, true, { "Ice", "Pad 2", "Pad 10" } },
        { corvel::PresetLists::nameColumn, false, { "Pad 10", "Pad 2", "Ice" } },
        { corvel::PresetLists::ratingColumn, true, { "Pad 10", "Ice", "Pad 2" } }, // 0 first; equal ratings by name
        { corvel::PresetLists::ratingColumn, false, { "Pad 2", "Ice", "Pad 10" } }, // both reversed
        { corvel::PresetLists::tagsColumn, true, { "Pad 10", "Ice", "Pad 2" } },
        { corvel::PresetLists::authorColumn, true, { "Pad 10", "Ice", "Pad 2" } },
        { corvel::PresetLists::authorColumn, false, { "Pad 2", "Ice", "Pad 10" } },
        { 9, true, { "Ice", "Pad 2", "Pad 10" } },
    };

    for (const auto& c : cases)
    {
        browser.setSortOrder (c.column, c.ascending);
        EXPECT_EQ (presettest::filteredNames (browser), c.names) << c.column << (c.ascending ? " up" : " down");
    }
}

TEST_F (PresetLists, SelectionsAreRepairedAfterChangesOnDisk)
{
    browser.selectBank ("Bass");
    browser.selectCategory ("Sub");

    // The bank is deleted: the current preset's bank takes over.
    browser.setCurrentPreset (folder.path ("Pads/Cold/Ice.vlp"));
    ASSERT_TRUE (folder.getRoot().getChildFile ("Bass").deleteRecursively());
    // The lists repair their selection when the rescan brings the deletion in; removing the folder
    // alone does not reach them.
    ASSERT_TRUE (presettest::rescanToEnd (browser));
    EXPECT_EQ (browser.getLists().getSelectedBank(), "Pads");
    EXPECT_EQ (browser.getLists().getSelectedCategory(), "");
    // Pads lists Ice, Pad 2 and Pad 10, so the current preset is found in row 0.
    EXPECT_EQ (browser.getLists().getSelectedRow(), 0);
    EXPECT_EQ (browser.getSelectedEntry()->name, "Ice");

    // Without a current preset: Factory, and without Factory: All Presets.
    browser.setCurrentPreset ({});
    // A name that is not among the banks is repaired in the same way as a bank that has vanished.
    browser.selectBank ("Gone");
    EXPECT_EQ (browser.getLists().getSelectedBank(), "Factory");

    // X is the one preset in Factory, so deleting it takes the Factory row away and leaves All
    // Presets as the last choice.
    ASSERT_TRUE (folder.getRoot().getChildFile ("X.vlp").deleteFile());
    ASSERT_TRUE (presettest::rescanToEnd (browser));
    browser.selectBank ("Gone");
    EXPECT_EQ (browser.getLists().getSelectedBank(), "All Presets");
    // No current preset is set, so there is no row to select, and the selected entry is null.
    EXPECT_EQ (browser.getLists().getSelectedRow(), -1);
    EXPECT_EQ (browser.getSelectedEntry(), nullptr);
}

TEST_F (PresetLists, StatusTextDuringAndAfterAScan)
{
    browser.rescan(); // incremental: the library stays while scanning
    // Has to be read before pumpUntil lets the scan finish, since the text changes as soon as the
    // scan is over.
    EXPECT_EQ (browser.getStatusText(), "8 found...");
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser.getLibrary().isScanning(); }));
    EXPECT_EQ (browser.getStatusText(), "8 presets");
}

TEST (PresetListsEmpty, NoPresetsStillListAllPresetsAndFavorites)
{
    presettest::PresetTestFolder folder;
    corvel::PresetBrowser browser;
    browser.setPresetRoot (folder.getRoot().getFullPathName());
    ASSERT_TRUE (presettest::rescanToEnd (browser));

    // Factory is missing because no preset lies loose in the root, whereas the first two rows are
    // there even with nothing to count.
    EXPECT_EQ (browser.getLists().getBankRows(), presettest::rows ({ { "All Presets", 0 }, { "Favorites", 0 } }));
    EXPECT_EQ (browser.getLists().getSelectedBank(), "All Presets");
    EXPECT_EQ (browser.getStatusText(), "0 presets");
}

TEST (PresetListsEmpty, TheDefaultLocationIsThePresetsFolder)
{
    corvel::PresetBrowser browser;
    // The browser is given no root here, so it has to take the folder from the settings. Exactly
    // one entry is expected below, so this folder must hold no other presets when the test starts.
    const auto presetsFolder = GlobalSettings().getPresetsFolder();
    ASSERT_TRUE (presetsFolder.getChildFile ("Bank").createDirectory());
    ASSERT_TRUE (presetsFolder.getChildFile ("Bank/A.vlp").replaceWithText ("<Tessara_SETTINGS/>"));

    ASSERT_TRUE (presettest::rescanToEnd (browser));
    ASSERT_EQ (browser.getLibrary().getLocations().getLocations().size(), 1);
    EXPECT_EQ (browser.getLibrary().getLocations().getPresetRoot(), presetsFolder.getFullPathName());
    ASSERT_EQ (browser.getLibrary().getEntries().size(), 1);
    EXPECT_EQ (browser.getLibrary().getEntries()[0].favouriteKey, "Bank/A.vlp");
}
