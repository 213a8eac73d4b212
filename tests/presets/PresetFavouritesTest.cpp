/*
 * Exercises a list of favourite preset keys that is kept in an XML file, using real files and no
 * mocks. Changes go in through setFavourite, which saves at once, and several tests then load the
 * same file into a fresh instance, so that the verdict rests on what reached the disk and not on
 * one object's memory. The later tests share one file between instances and then between
 * processes, where a change must build on the file's present content. The last test runs its own
 * body again in two child processes, told apart by a role string.
 */
#include "PresetTestFolder.h"

#include "presets/PresetFavourites.h"
#include "support/ChildTestProcess.h"
#include "support/FileTestSupport.h"

using corvel::PresetFavourites;

// Tag names match in any letter case but the attribute name does not: of the seven children, the
// repeated X, the empty path, the missing path, the Other tag and the capitalised Path all drop
// out, leaving X and Y. The root's tag is not checked.
TEST (PresetFavourites, LoadReadsPresetChildrenOfAnyCaseOnce)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.writeText ("Tessara.fav",
                                        "<?xml version=\"1.0\"?><AnyRoot>"
                                        "<Preset path=\"B/X.vlp\"/><preset path=\"B/Y.vlp\"/>"
                                        "<PRESET path=\"B/X.vlp\"/><Preset path=\"\"/><Preset/>"
                                        "<Other path=\"B/Z.vlp\"/><Preset Path=\"B/W.vlp\"/>"
                                        "</AnyRoot>");

    PresetFavourites favourites (file);
    favourites.loadFavourites();
    EXPECT_EQ (favourites.getKeys(), juce::StringArray ({ "B/X.vlp", "B/Y.vlp" }));

    // XML cut off in the middle must empty the list. Keeping X and Y from the first load would
    // show favourites the file no longer holds.
    folder.writeText ("Tessara.fav", "<VelmoraPresetFavorites><Preset path=");
    favourites.loadFavourites();
    EXPECT_TRUE (favourites.getKeys().isEmpty());

    PresetFavourites missing (folder.getRoot().getChildFile ("None.fav"));
    missing.loadFavourites();
    EXPECT_TRUE (missing.getKeys().isEmpty());
}

TEST (PresetFavourites, SaveWritesTheFavouritesFile)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.getRoot().getChildFile ("Tessara.fav");

    PresetFavourites favourites (file);
    // No load comes first and the file does not exist yet, so the first change has to create it.
    ASSERT_TRUE (favourites.setFavourite ("B/X.vlp", true).wasOk());
    ASSERT_TRUE (favourites.setFavourite ("/abs/Y.vlp", true).wasOk());
    // Adding X again succeeds without a second entry, so the file holds two children below, with X
    // still first.
    ASSERT_TRUE (favourites.setFavourite ("B/X.vlp", true).wasOk());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    // Line ends are checked on the raw text, since parsing would hide them.
    EXPECT_TRUE (text.contains ("\r\n"));

    const auto root = juce::XmlDocument (file).getDocumentElement();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "VelmoraPresetFavorites");
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "Preset");
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("path"), "B/X.vlp");
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("path"), "/abs/Y.vlp");

    ASSERT_TRUE (favourites.setFavourite ("B/X.vlp", false).wasOk());
    PresetFavourites reread (file);
    reread.loadFavourites();
    EXPECT_EQ (reread.getKeys(), juce::StringArray ({ "/abs/Y.vlp" }));
}

TEST (PresetFavourites, TwoInstancesKeepEachOthersChanges)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.getRoot().getChildFile ("Tessara.fav");

    // Both load while the file is missing and so start empty. Each later change has to be merged
    // into what the file holds by then; writing out the instance's own list would lose A or B.
    PresetFavourites first (file), second (file);
    first.loadFavourites();
    second.loadFavourites();

    ASSERT_TRUE (first.setFavourite ("A.vlp", true).wasOk());
    ASSERT_TRUE (second.setFavourite ("B.vlp", true).wasOk()); // second never saw A
    ASSERT_TRUE (first.setFavourite ("C.vlp", true).wasOk()); // first never saw B

    PresetFavourites reread (file);
    reread.loadFavourites();
    EXPECT_EQ (reread.getKeys(), juce::StringArray ({ "A.vlp", "B.vlp", "C.vlp" }));
}

TEST (PresetFavourites, FailedSaveIsReportedAndTheListFollowsTheFile)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.getRoot().getChildFile ("Tessara.fav");

    PresetFavourites favourites (file);
    ASSERT_TRUE (favourites.setFavourite ("A.vlp", true).wasOk());

    // A folder that is not empty takes the favourites file's place.
    file.deleteFile();
    // Creating a child also creates its parent, so the favourites path becomes a folder, and one
    // with content cannot be replaced by a file.
    file.getChildFile ("keep").create();

    const auto result = favourites.setFavourite ("B.vlp", true);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().startsWith ("Could not save the favourites"));
    // Neither the refused B nor the earlier A remains: with no readable file, the list is empty.
    EXPECT_TRUE (favourites.getKeys().isEmpty());
}

TEST (PresetFavourites, TwoProcessesAddingAtOnceKeepEveryFavourite)
{
    constexpr int perProcess = 300;
    // The parent and both children run this line, and the counts below hold only if all three
    // arrive at the same file.
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Tessara.fav");

    // Inside a child the role is its name, which also prefixes its keys. The two sets cannot
    // overlap, so 300 from each must add up to 600.
    if (const juce::String role = testsupport::childTestRole(); role.isNotEmpty())
    {
        testsupport::waitForChildStartSignal();
        PresetFavourites favourites (file);

        for (int i = 0; i < perProcess; ++i)
            ASSERT_TRUE (favourites.setFavourite (role + "/" + juce::String (i) + ".vlp", true).wasOk()) << i;

        // Without this return a child would go on to start children of its own.
        return;
    }

    testsupport::ChildTestProcess first ("first"), second ("second");
    testsupport::startChildren();
    EXPECT_TRUE (first.succeeded()) << first.getOutput();
    EXPECT_TRUE (second.succeeded()) << second.getOutput();

    PresetFavourites reread (file);
    reread.loadFavourites();
    EXPECT_EQ (reread.getKeys().size(), 2 * perProcess);

    // Each process's favourites stay in the order it added them.
    juce::StringArray fromFirst;

    // The prefix is cut off, so "first/0.vlp" is compared as "0.vlp". Keys of the second process
    // may lie anywhere in between.
    for (const auto& key : reread.getKeys())
        if (key.startsWith ("first/"))
            fromFirst.add (key.fromFirstOccurrenceOf ("/", false, false));

    EXPECT_EQ (fromFirst.size(), perProcess);
    EXPECT_EQ (fromFirst[0], "0.vlp");
    EXPECT_EQ (fromFirst[perProcess - 1], juce::String (perProcess - 1) + ".vlp");
    EXPECT_TRUE (filetest::stagingLeftovers (file.getParentDirectory()).isEmpty());
}
