/*
 * Checks how a preset's path is turned into its bank, category, favourite key and editable flag,
 * and how its display name is cut out. The tests work on path text alone and create none of the
 * folders they name. Setting a preset root gives one location, and setLocations puts a list of
 * several in its place; placeEntry, getFavouriteKey and describeFolder then answer from the
 * location that holds the path. The fingerprint writes all locations out as one text.
 */
#include "presets/PresetLocations.h"
#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

using corvel::PresetEntry;
using corvel::PresetLocation;
using corvel::PresetLocations;

namespace
{
// The last folder name matters: with several locations it becomes the first part of the favourite
// keys, as in "Tessara/B/X.vlp".
const juce::String root { "/data/Velmora/Presets/Tessara" };

PresetLocations defaultLocations()
{
    PresetLocations locations;
    locations.setPresetRoot (root);
    return locations;
}

// Just the path is filled in beforehand; bank, category and editable are what placeEntry works out
// from it.
PresetEntry placed (const PresetLocations& locations, const juce::String& path)
{
    PresetEntry entry;
    entry.path = path;
    locations.placeEntry (entry);
    return entry;
}
} // namespace

TEST (PresetLocations, DefaultLocationIsTheRootAsFactoryFolders)
{
    const auto locations = defaultLocations();
    ASSERT_EQ (locations.getLocations().size(), 1);

    const auto& location = locations.getLocations().getReference (0);
    EXPECT_EQ (location.path, root);
    EXPECT_EQ (location.displayName, "");
    EXPECT_EQ (location.defaultBank, "Factory");
    EXPECT_FALSE (location.isBank);
    EXPECT_TRUE (location.editable);
    // The parts are path, display name, default bank, kind and access, with a bar between them.
    // The display name is empty here, which gives the two bars in a row.
    EXPECT_EQ (locations.buildScanFingerprint(), root + "||Factory|folders|editable");

    PresetLocations none;
    none.setPresetRoot ({});
    // An empty root gives no location at all, not one with an empty path.
    EXPECT_TRUE (none.isEmpty());
}

TEST (PresetLocations, PlacementAndFavouriteKeys)
{
    struct Case
    {
        const char* path;
        const char* bank;
        const char* category;
        juce::String key;
    };

    // The first folder below the root is the bank and the second the category; deeper ones count
    // for neither, so B/C/D/X.vlp is still in C. The last part is taken as the file name, even for
    // a folder such as "/B". A key is relative to the root once a folder stands before the name,
    // and otherwise the full path.
    const Case cases[] = {
        { "/X.vlp", "Factory", "All Presets", root + "/X.vlp" },
        { "/B/X.vlp", "B", "All Presets", "B/X.vlp" },
        { "/B/C/X.vlp", "B", "C", "B/C/X.vlp" },
        { "/B/C/D/X.vlp", "B", "C", "B/C/D/X.vlp" },
        { "/B", "Factory", "All Presets", root + "/B" }, // a bank folder's key is its full path
        { "/B/C", "B", "All Presets", "B/C" },
    };

    const auto locations = defaultLocations();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto entry = placed (locations, root + c.path);
        EXPECT_EQ (entry.bank, c.bank);
        EXPECT_EQ (entry.category, c.category);
        EXPECT_TRUE (entry.editable);
        EXPECT_EQ (locations.getFavouriteKey (root + c.path), c.key);
    }
}

TEST (PresetLocations, PathsOutsideTheRootAndCaseOfNames)
{
    const auto locations = defaultLocations();

    // Outside the root: the full path as key, the Factory bank, editable.
    const juce::String outside { "/elsewhere/B/X.vlp" };
    EXPECT_EQ (locations.getFavouriteKey (outside), outside);
    EXPECT_EQ (locations.getRelativePath (outside), "X.vlp");
    EXPECT_EQ (placed (locations, outside).bank, "Factory");
    // No location holds the path, hence -1, yet placing it still gives a usable bank instead of an
    // empty one.
    EXPECT_EQ (locations.findLocationIndex (outside), -1);

    // A sibling whose name only begins like the root is not inside it.
    EXPECT_EQ (locations.findLocationIndex (root + "2/B/X.vlp"), -1);

    // Linux file names are case-sensitive: another case is another folder.
    EXPECT_EQ (locations.findLocationIndex (root.toUpperCase() + "/B/X.vlp"), -1);
    EXPECT_EQ (locations.findLocationIndex (root + "/B/X.vlp"), 0);
    // A location also holds its own folder, not just what lies below it.
    EXPECT_EQ (locations.findLocationIndex (root), 0);
}

TEST (PresetLocations, EmptyRootHoldsNothing)
{
    PresetLocations locations;
    locations.setPresetRoot ({});

    EXPECT_EQ (locations.getRelativePath ("/home/user/B/C/X.vlp"), "X.vlp");
    EXPECT_EQ (locations.getFavouriteKey ("/home/user/B/C/X.vlp"), "/home/user/B/C/X.vlp");

    const auto entry = placed (locations, "/home/user/B/C/X.vlp");
    EXPECT_EQ (entry.bank, "Factory");
    EXPECT_EQ (entry.category, "All Presets");
    // Every text begins with the empty text, so a plain prefix test would put all paths inside an
    // empty folder.
    EXPECT_FALSE (corvel::PresetPaths::folderHolds ({}, "/home/user"));
}

TEST (PresetLocations, SeveralLocations)
{
    PresetLocations locations;
    locations.setPresetRoot (root);
    // Replaces the location that setPresetRoot made: the fingerprint below names the root once.
    // The values are path, display name, default bank, whether it is a bank, and whether it is
    // editable.
    locations.setLocations ({
        PresetLocation { root, {}, "Factory", false, true },
        PresetLocation { "/opt/Pads", "Pad Bank", "Pad Bank", true, false },
        PresetLocation { root + "/Nested", {}, "Nested", false, true },
    });

    // Bank location: the whole location is one bank, its sub-folders are categories.
    auto entry = placed (locations, "/opt/Pads/Warm/X.vlp");
    EXPECT_EQ (entry.bank, "Pad Bank");
    EXPECT_EQ (entry.category, "Warm");
    EXPECT_FALSE (entry.editable);
    // With several locations a key begins with the location's display name, or with its folder
    // name if that is empty, as for Nested and Tessara below. Equal relative paths in two
    // locations thus get different keys.
    EXPECT_EQ (locations.getFavouriteKey ("/opt/Pads/Warm/X.vlp"), "Pad Bank/Warm/X.vlp");

    // The longest holding location wins.
    EXPECT_EQ (locations.findLocationIndex (root + "/Nested/B/X.vlp"), 2);
    EXPECT_EQ (locations.getFavouriteKey (root + "/Nested/B/X.vlp"), "Nested/B/X.vlp");
    EXPECT_EQ (locations.getFavouriteKey (root + "/B/X.vlp"), "Tessara/B/X.vlp");

    entry = placed (locations, root + "/Nested/Y.vlp");
    EXPECT_EQ (entry.bank, "Nested");

    // The locations are written in the order they were set, with a semicolon between them, so
    // changing their order changes the fingerprint too.
    EXPECT_EQ (locations.buildScanFingerprint(),
               root + "||Factory|folders|editable;/opt/Pads|Pad Bank|Pad Bank|bank|readonly;" + root
                   + "/Nested||Nested|folders|editable");
}

TEST (PresetLocations, FolderEntries)
{
    const auto locations = defaultLocations();
    corvel::PresetFolderEntry entry;

    ASSERT_TRUE (locations.describeFolder (root + "/B", entry));
    EXPECT_EQ (entry.bank, "B");
    EXPECT_FALSE (entry.isCategory);
    EXPECT_EQ (entry.relativePath, "B");

    // The entry is used again, so the call has to overwrite what it held. The category stops at
    // the second folder, C, while the relative path keeps D.
    ASSERT_TRUE (locations.describeFolder (root + "/B/C/D", entry));
    EXPECT_EQ (entry.bank, "B");
    EXPECT_TRUE (entry.isCategory);
    EXPECT_EQ (entry.category, "C");
    EXPECT_EQ (entry.relativePath, "B/C/D");
}

TEST (PresetPaths, PresetNames)
{
    struct Case
    {
        const char* path;
        const char* name;
    };

    // Slashes and backslashes both end a folder, and the last dot after them starts the extension.
    // A dot at the very start of the name is kept, so "/p/.vlp" gives ".vlp", and a dot in a
    // folder name does not count.
    const Case cases[] = {
        { "/p/Bass.Deep.vlp", "Bass.Deep" },
        { "/p/Warm Pad.vlp", "Warm Pad" },
        { "C:\\Presets\\Factory\\Warm Pad.vlp", "Warm Pad" },
        { "/p/NoExtension", "NoExtension" },
        { "/p/.vlp", ".vlp" },
        { "/p.d/name", "name" },
        { "Plain", "Plain" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (corvel::PresetPaths::getPresetName (c.path), c.name) << c.path;
}
