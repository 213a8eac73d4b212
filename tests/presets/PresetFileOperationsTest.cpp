/*
 * Runs create, move, rename and delete on a real folder tree and checks that the disk, the
 * favourites file, the scanned library and the browser's current preset still agree afterwards.
 * The fixture writes four presets, couples a browser to a pretend host and scans once; operations
 * are then reached through the browser. Each reports through a juce::Result whose text is compared
 * word for word, so a changed message breaks these tests. Files that a test adds by itself are
 * unknown to the library until the next scan, and scans run in the background, so tests wait for
 * them before reading entries that depend on them.
 */
#include "ArchiveTestSupport.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/PresetFavourites.h"
#include "presets/PresetPaths.h"
#include "presets/PresetScanner.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"

#include <fstream>
#include <functional>

using corvel::PresetFolderTarget;

namespace
{
/** A scanned presets folder, a browser coupled to a pretend host, and shortcuts to the files. */
class PresetFileOperations : public ::testing::Test
{
protected:
    // The root and the callbacks have to be in place before the scan, which comes last so that
    // every test starts with a filled library. Ice carries a Gain value so that its content can be
    // recognised later.
    void SetUp() override
    {
        folder.writePreset ("Pads/Cold/Ice.vlp", "Gain=\"0.25\"");
        folder.writePreset ("Pads/Warm/Pad.vlp");
        folder.writePreset ("Bass/Deep.vlp");
        folder.writePreset ("Loose.vlp");

        browser->setPresetRoot (folder.getRoot().getFullPathName());
        browser->attachToPresetBox (
            box,
            [this] { return hostPath; },
            [this]
            {
                // A load is counted and its path copied to the host. The counter lets a test tell
                // a real load from a mere change of path.
                ++loads;
                hostPath = browser->getCurrentPresetPath();
            });
        // A moved or renamed preset reaches the host here, changing its path without counting as a
        // load.
        browser->onLoadedPresetMoved = [this] (const juce::String& path) { hostPath = path; };

        ASSERT_TRUE (presettest::rescanToEnd (*browser));
    }

    corvel::PresetFileOperations& ops() { return browser->getFileOperations(); }
    juce::File file (const juce::String& relative) const { return folder.getRoot().getChildFile (relative); }

    // Returns a copy, so a later scan or rename in the library does not change what the test
    // holds. An unknown path fails the test and gives a default entry instead of reading the array
    // at -1.
    corvel::PresetEntry entry (const juce::String& relative) const
    {
        const auto index = browser->getLibrary().indexOfPath (folder.path (relative));
        EXPECT_GE (index, 0) << relative;
        return index >= 0 ? browser->getLibrary().getEntries()[index] : corvel::PresetEntry();
    }

    void makeFavourite (const juce::String& relative) { presettest::makeFavourite (*browser, folder.path (relative)); }
    juce::StringArray favourites() const { return presettest::favouritesOnDisk (*browser); }

    // The host's path is set first because syncCurrentPreset picks it up through the callback
    // given in SetUp. A failing ASSERT here leaves this helper but not the test that called it.
    void makeCurrent (const juce::String& relative)
    {
        hostPath = folder.path (relative);
        browser->syncCurrentPreset();
        ASSERT_EQ (browser->getCurrentPresetPath(), hostPath);
    }

    // Members are destroyed in reverse order, so the box and the folder both outlive the browser
    // that uses them.
    presettest::PresetTestFolder folder;
    corvel::ComboboxSubmenu box;
    std::unique_ptr<corvel::PresetBrowser> browser = std::make_unique<corvel::PresetBrowser>();
    juce::String hostPath;
    int loads = 0;
};

using PresetFileOperationsRename = PresetFileOperations;
} // namespace

// Every row must fail with its exact text. The tree is compared after each row, so that a refusal
// with a side effect is reported under its own name.
TEST_F (PresetFileOperations, RefusalsGiveTheirTextAndChangeNothing)
{
    // The extra Ice and Frost are the namesakes that the move and rename rows run into, and Sub is
    // a folder passed where a preset file is expected.
    folder.writePreset ("Pads/Warm/Ice.vlp");
    folder.writePreset ("Pads/Cold/Frost.vlp");
    folder.makeFolder ("Pads/Cold/Sub");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    makeFavourite ("Bass/Deep.vlp");

    const auto ice = file ("Pads/Cold/Ice.vlp");
    const auto iceEntry = entry ("Pads/Cold/Ice.vlp");
    const auto root = folder.getRoot().getFullPathName();
    // Each of the 128 characters takes two bytes in UTF-8. The name fits the limit of 128
    // characters, but with its extension it is 256 + 4 = 260 bytes, above the 255 that common
    // Linux file systems allow, so the refusal comes from the disk.
    const auto wideName = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 128);

    // The operation is held as a function so that nothing runs until the snapshots below have been
    // taken.
    struct Case
    {
        const char* what;
        std::function<juce::Result()> run;
        const char* message;
    };

    const Case cases[] = {
        { "create without bank",
          [&] {
              // Targets written out by hand give bank, category and folder in that order. They
              // reach states that makeFolderTarget would not hand out, such as a folder without a
              // bank.
              return ops().createFolder ({ "", "", root + "/X" }, true, true);
          },
          "Preset location is not valid" },
        { "create without folder",
          [&] {
              return ops().createFolder ({ "X", "", "" }, true, true);
          },
          "Preset location is not valid" },
        { "create in All Presets",
          [&] {
              // "All Presets" and "Favorites" are reserved names. They are refused although no
              // such folder exists and the path lies inside the root.
              return ops().createFolder ({ "All Presets", "", root + "/All Presets" }, true, true);
          },
          "Preset location cannot be edited" },
        { "create in Favorites",
          [&] {
              return ops().createFolder ({ "Favorites", "", root + "/Favorites" }, false, true);
          },
          "Preset location cannot be edited" },
        { "create an existing bank",
          [&] { return ops().createFolder (ops().makeFolderTarget ("Pads", ""), true, true); },
          "Preset location already exists" },
        { "create below a file",
          [&] {
              // The target itself looks valid, but its parent is a preset file, so the failure
              // comes only when the folder is to be made.
              return ops().createFolder ({ "Bass", "X", root + "/Bass/Deep.vlp/X" }, true, true);
          },
          "Could not create preset location" },
        { "move a missing file",
          [&] { return ops().movePreset (file ("Pads/None.vlp"), ops().makeFolderTarget ("Bass", "")); },
          "Preset file does not exist" },
        { "move a folder",
          [&] { return ops().movePreset (file ("Pads/Cold/Sub"), ops().makeFolderTarget ("Bass", "")); },
          "Preset file does not exist" },
        { "move onto a namesake",
          [&] { return ops().movePreset (ice, ops().makeFolderTarget ("Pads", "Warm")); },
          "A preset with this name already exists" },
        { "move into a file",
          [&] {
              return ops().movePreset (ice, { "Bass", "Deep.vlp", root + "/Bass/Deep.vlp" });
          },
          "Could not move preset" },
        { "move to no bank",
          [&] { return ops().movePreset (ice, ops().makeFolderTarget ("..", "")); },
          "Preset location is not valid" },
        { "delete a missing file",
          [&] { return ops().deletePreset (file ("Pads/None.vlp")); },
          "Preset file does not exist" },
        { "delete a folder as a preset",
          [&] { return ops().deletePreset (file ("Pads/Cold/Sub")); },
          "Preset file does not exist" },
        { "delete no folder",
          [&] {
              return ops().deleteFolder ({ "Pads", "", "" });
          },
          "Preset location is not valid" },
        { "delete a missing folder",
          [&] { return ops().deleteFolder (ops().makeFolderTarget ("Pads", "Gone")); },
          "Preset location does not exist" },
        { "delete a file as a folder",
          [&] {
              return ops().deleteFolder ({ "Bass", "", root + "/Bass/Deep.vlp" });
          },
          "Preset location does not exist" },
        { "rename to nothing",
          [&]
          {
              // renamePreset updates the entry it is given, so each rename row works on its own
              // copy. Here the cleaning removes every symbol and the trimming the spaces, which
              // leaves nothing.
              auto e = iceEntry;
              return ops().renamePreset (e, "  <>?*|  ");
          },
          "Preset name cannot be empty" },
        { "rename to the extension alone",
          [&]
          {
              // Trimming leaves ".vlp", and taking off the extension leaves an empty name.
              auto e = iceEntry;
              return ops().renamePreset (e, " .vlp ");
          },
          "Preset name cannot be empty" },
        { "rename to a namesake",
          [&]
          {
              auto e = iceEntry;
              return ops().renamePreset (e, "Frost");
          },
          "A preset with this name already exists" },
        { "rename to a dot",
          [&]
          {
              // Dots survive the cleaning, as "v1.2" needs them to, so a name made of dots alone
              // takes a check of its own.
              auto e = iceEntry;
              return ops().renamePreset (e, ".");
          },
          "Preset name is not valid" },
        { "rename to dots",
          [&]
          {
              auto e = iceEntry;
              return ops().renamePreset (e, " ... ");
          },
          "Preset name is not valid" },
        { "rename too long for the disk",
          [&]
          {
              auto e = iceEntry;
              return ops().renamePreset (e, wideName);
          },
          "Could not rename preset" },
    };

    const auto treeBefore = presettest::listTree (folder.getRoot());
    const auto favouritesBefore = browser->getFavouritesFile().loadFileAsString();

    for (const auto& c : cases)
    {
        const auto result = c.run();
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_EQ (result.getErrorMessage(), c.message) << c.what;
        EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore) << c.what;
    }

    // A tree listing does not show what is inside a file, so the favourites and Ice's content are
    // compared separately.
    EXPECT_EQ (browser->getFavouritesFile().loadFileAsString(), favouritesBefore);
    EXPECT_TRUE (file ("Pads/Cold/Ice.vlp").loadFileAsString().contains ("0.25"));
}

// Two locations are in use, a read-only one outside the presets folder and the editable presets
// folder itself.
TEST_F (PresetFileOperations, ReadOnlyLocationsRefuseEveryChange)
{
    const auto vendor = folder.getRoot().getSiblingFile ("vendor");
    vendor.getChildFile ("Leads/Saw.vlp").getParentDirectory().createDirectory();
    ASSERT_TRUE (vendor.getChildFile ("Leads/Saw.vlp").replaceWithText ("<Tessara_SETTINGS/>"));

    // The read-only location comes first on purpose: the default editable location must then be
    // index 1, which proves that the search passes over index 0.
    const corvel::PresetLocation readOnly { vendor.getFullPathName(), "Vendor", "", true, false };
    const corvel::PresetLocation editable { folder.getRoot().getFullPathName(), "", "Factory", false, true };
    browser->setLocations (juce::Array<corvel::PresetLocation> (readOnly, editable));
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    const auto saw = vendor.getChildFile ("Leads/Saw.vlp");
    auto sawEntry = browser->getLibrary().getEntries()[browser->getLibrary().indexOfPath (saw.getFullPathName())];
    ASSERT_FALSE (sawEntry.editable);

    // The wording says "Factory" although this bank is called "Vendor", as the text does not
    // depend on the location's name. Move and delete are given the file, rename the scanned entry.
    EXPECT_EQ (ops().movePreset (saw, ops().makeFolderTarget ("Bass", "")).getErrorMessage(),
               "Factory presets cannot be moved");
    EXPECT_EQ (ops().deletePreset (saw).getErrorMessage(), "Factory presets cannot be deleted");
    EXPECT_EQ (ops().renamePreset (sawEntry, "Square").getErrorMessage(), "Factory presets cannot be renamed");
    EXPECT_TRUE (saw.existsAsFile());

    // A read-only bank gives no place to write: -1 for the location and an empty folder, both from
    // the lookup and in the finished target.
    EXPECT_FALSE (ops().isBankEditable ("Vendor"));
    EXPECT_EQ (ops().findEditableLocationForBank ("Vendor"), -1);
    EXPECT_EQ (ops().getFolderForBank ("Vendor", "Leads"), "");
    EXPECT_TRUE (ops().makeFolderTarget ("Vendor", "Leads").folder.isEmpty());

    EXPECT_EQ (ops().findDefaultEditableLocation(), 1);
    EXPECT_TRUE (ops().isBankEditable ("Pads"));
    // A bank that does not exist yet counts as editable because it would be made in the default
    // editable location, which is why "New" and "Cat" give a path below the presets folder.
    EXPECT_TRUE (ops().isBankEditable ("A Bank Yet To Be"));
    EXPECT_FALSE (ops().isBankEditable ("All Presets"));
    EXPECT_FALSE (ops().isBankEditable ("Favorites"));
    EXPECT_EQ (ops().getFolderForBank ("New", "Cat"), folder.path ("New/Cat"));

    // With no editable location left, the same unknown bank is refused. The answer follows the
    // locations at once, without a scan.
    browser->setLocations (juce::Array<corvel::PresetLocation> (readOnly));
    EXPECT_EQ (ops().findDefaultEditableLocation(), -1);
    EXPECT_FALSE (ops().isBankEditable ("A Bank Yet To Be"));
}

// Favourite keys are paths relative to the presets folder, so a move has to rewrite the key as
// well as the browser's current path.
TEST_F (PresetFileOperations, MovingAFavouriteMovesItsKeyAndTheCurrentPreset)
{
    makeFavourite ("Pads/Cold/Ice.vlp");
    makeCurrent ("Pads/Cold/Ice.vlp");

    // "Sub" does not exist yet, so the move also has to create the category.
    ASSERT_TRUE (ops().movePreset (file ("Pads/Cold/Ice.vlp"), ops().makeFolderTarget ("Bass", "Sub")).wasOk());

    EXPECT_FALSE (file ("Pads/Cold/Ice.vlp").exists());
    EXPECT_TRUE (file ("Bass/Sub/Ice.vlp").existsAsFile());
    EXPECT_EQ (favourites(), juce::StringArray ("Bass/Sub/Ice.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), folder.path ("Bass/Sub/Ice.vlp"));

    // The entry at the new path is read once the library is idle, so that the category and the
    // favourite mark come from a finished scan.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    EXPECT_TRUE (entry ("Bass/Sub/Ice.vlp").isFavourite);
    EXPECT_EQ (entry ("Bass/Sub/Ice.vlp").category, "Sub");

    // Into its own folder: nothing to do. A preset that is no favourite leaves the file alone.
    const auto favouritesText = browser->getFavouritesFile().loadFileAsString();
    EXPECT_TRUE (ops().movePreset (file ("Bass/Sub/Ice.vlp"), ops().makeFolderTarget ("Bass", "Sub")).wasOk());
    EXPECT_TRUE (ops().movePreset (file ("Bass/Deep.vlp"), ops().makeFolderTarget ("Pads", "Warm")).wasOk());
    EXPECT_TRUE (file ("Pads/Warm/Deep.vlp").existsAsFile());
    EXPECT_EQ (browser->getFavouritesFile().loadFileAsString(), favouritesText);
}

// Needs a file system that tells "B" from "b". Matching the bank without regard to case would
// choose "B", the preset's own folder, and the move would report success without doing anything.
TEST_F (PresetFileOperations, BanksDifferingOnlyInLetterCaseAreTwoFolders)
{
    folder.writePreset ("B/X.vlp", "Gain=\"0.75\"");
    folder.makeFolder ("b");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    const auto target = ops().makeFolderTarget ("b", "");
    EXPECT_EQ (target.folder, folder.path ("b"));
    ASSERT_TRUE (ops().movePreset (file ("B/X.vlp"), target).wasOk());

    EXPECT_FALSE (file ("B/X.vlp").exists());
    EXPECT_TRUE (file ("b/X.vlp").loadFileAsString().contains ("0.75"));
}

TEST_F (PresetFileOperations, ExistingBanksAndCategoriesKeepTheirExactFolders)
{
    // Joined as text: getChildFile would take "~" for the home folder.
    const auto exact = [&] (const juce::String& relative)
    { return juce::File (folder.getRoot().getFullPathName() + "/" + relative); };

    // The names are chosen to be damaged by careless handling: dropping "#" would turn the first
    // bank into the second, "~" stands for the home folder in juce::File, and the colon is a
    // character that new names lose.
    for (const auto* bank : { "Drums #2", "Drums 2", "~", "Lead: Mono" })
    {
        ASSERT_TRUE (exact (juce::String (bank) + "/Cat #1").createDirectory().wasOk());
        ASSERT_TRUE (exact (juce::String (bank) + "/Cat #1/A.vlp").replaceWithText ("<Tessara_SETTINGS/>"));
    }

    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    for (const auto* bank : { "Drums #2", "Drums 2", "~", "Lead: Mono" })
    {
        // An existing bank is matched by its exact name before any cleaning, so "Lead: Mono" keeps
        // its colon while the new "New: Bank?" further down becomes "New Bank".
        const auto target = ops().makeFolderTarget (bank, "");
        EXPECT_EQ (target.bank, bank);
        EXPECT_EQ (target.folder, exact (bank).getFullPathName()) << bank;
        EXPECT_EQ (ops().makeFolderTarget (bank, "Cat #1").folder,
                   exact (juce::String (bank) + "/Cat #1").getFullPathName());
    }

    // New names are cleaned; names that would leave the presets folder name no folder.
    EXPECT_EQ (ops().makeFolderTarget ("  New: Bank?  ", "").bank, "New Bank");
    EXPECT_EQ (ops().makeFolderTarget ("  New: Bank?  ", "").folder, folder.path ("New Bank"));
    EXPECT_EQ (ops().makeFolderTarget ("..", "").folder, "");
    EXPECT_EQ (ops().makeFolderTarget ("Pads", "..").folder, "");
    EXPECT_EQ (ops().makeFolderTarget ("Pads", "<>").folder, "") << "a category that cleans to nothing is not the bank";
    // "All Categories" means no category, so the target is the bank's own folder.
    EXPECT_EQ (ops().makeFolderTarget ("Pads", "All Categories").folder, folder.path ("Pads"));

    // The near namesake "Drums 2" must survive, which shows that the delete went to the exact
    // folder.
    ASSERT_TRUE (ops().deleteFolder (ops().makeFolderTarget ("Drums #2", "")).wasOk());
    EXPECT_FALSE (file ("Drums #2").exists());
    EXPECT_TRUE (file ("Drums 2/Cat #1/A.vlp").existsAsFile());

    // Had "~" been expanded, this delete would have been aimed at the home folder. Both it and the
    // presets folder are checked afterwards.
    ASSERT_TRUE (ops().deleteFolder (ops().makeFolderTarget ("~", "")).wasOk());
    EXPECT_FALSE (exact ("~").exists());
    EXPECT_TRUE (juce::File::getSpecialLocation (juce::File::userHomeDirectory).isDirectory());
    EXPECT_TRUE (folder.getRoot().isDirectory());
}

TEST_F (PresetFileOperations, CreatingFoldersAndMovingIntoThem)
{
    ASSERT_TRUE (ops().createFolder (ops().makeFolderTarget ("Keys", ""), true, true).wasOk());
    // The new bank shows up in the browser once the scan that follows has ended. It gets a row
    // although it holds no preset.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    EXPECT_GE (browser->findBankRow ("Keys"), 0);
    EXPECT_EQ (ops().createFolder (ops().makeFolderTarget ("Keys", ""), true, true).getErrorMessage(),
               "Preset location already exists");

    // A move into a category that exists, and one into a category made on the way.
    EXPECT_TRUE (ops().movePreset (file ("Loose.vlp"), ops().makeFolderTarget ("Pads", "Warm")).wasOk());
    // Neither "Organs" nor "Church" exists here, so two levels have to be made for one move.
    EXPECT_TRUE (ops().movePreset (file ("Bass/Deep.vlp"), ops().makeFolderTarget ("Organs", "Church")).wasOk());
    EXPECT_TRUE (file ("Pads/Warm/Loose.vlp").existsAsFile());
    EXPECT_TRUE (file ("Organs/Church/Deep.vlp").existsAsFile());
}

// Two presets are favourites and one of them is deleted, so the test can tell dropping one key
// from clearing the list.
TEST_F (PresetFileOperations, DeletingAPresetClearsItsFavouriteAndTheCurrentPreset)
{
    makeFavourite ("Pads/Cold/Ice.vlp");
    makeFavourite ("Bass/Deep.vlp");
    makeCurrent ("Pads/Cold/Ice.vlp");

    ASSERT_TRUE (ops().deletePreset (file ("Pads/Cold/Ice.vlp")).wasOk());

    EXPECT_FALSE (file ("Pads/Cold/Ice.vlp").exists());
    EXPECT_EQ (favourites(), juce::StringArray ("Bass/Deep.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), "");
}

TEST_F (PresetFileOperations, DeletingAFolderDropsItsFavouritesAndTheCurrentPresetButNotWhatLinksPointAt)
{
    const auto elsewhere = folder.getRoot().getSiblingFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.getChildFile ("Keep.vlp").replaceWithText ("<Tessara_SETTINGS/>"));
    // One link leads to a folder and one to a file. The delete must remove the links themselves,
    // since following them would empty the folder outside the presets tree.
    folder.makeLink ("Pads/Cold/Linked", elsewhere);
    folder.makeLink ("Pads/Cold/Keep.vlp", elsewhere.getChildFile ("Keep.vlp"));
    // Hail lies one level further down, so favourites and the current preset have to be dropped
    // for everything below the deleted folder, not just for its direct children.
    folder.writePreset ("Pads/Cold/Deeper/Hail.vlp");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    makeFavourite ("Pads/Cold/Ice.vlp");
    makeFavourite ("Pads/Cold/Deeper/Hail.vlp");
    makeFavourite ("Bass/Deep.vlp");
    makeCurrent ("Pads/Cold/Deeper/Hail.vlp");

    ASSERT_TRUE (ops().deleteFolder (ops().makeFolderTarget ("Pads", "Cold")).wasOk());

    EXPECT_FALSE (file ("Pads/Cold").exists());
    EXPECT_TRUE (file ("Pads/Warm/Pad.vlp").existsAsFile());
    EXPECT_TRUE (elsewhere.getChildFile ("Keep.vlp").existsAsFile());
    EXPECT_EQ (favourites(), juce::StringArray ("Bass/Deep.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), "");

    // The category leaves the browser's list with the scan that follows, so its row is looked up
    // after that scan.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    EXPECT_EQ (browser->getLists().findCategoryRow ("Cold"), -1);
}

TEST_F (PresetFileOperations, AFolderDeleteThatFailsPartWayDropsTheFavouritesOfWhatItDeleted)
{
    // A disk mounted inside the bank cannot be removed with it; everything else goes.
    ScopedTmpfs disk (file ("Pads/Mounted"), 64 * 1024);

    // Mounting may not be possible where the tests run. That says nothing about the code under
    // test, so the test is skipped and not failed.
    if (! disk.isMounted())
        GTEST_SKIP() << disk.getProblem().toStdString();

    // Written after the mount, so the file lies on the mounted disk and not hidden in the folder
    // beneath it.
    folder.writePreset ("Pads/Mounted/Inside.vlp");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    // The three favourites cover a preset in an ordinary folder, one on the mounted disk and one
    // outside the deleted bank.
    makeFavourite ("Pads/Cold/Ice.vlp");
    makeFavourite ("Pads/Mounted/Inside.vlp");
    makeFavourite ("Bass/Deep.vlp");
    makeCurrent ("Pads/Warm/Pad.vlp");

    // The mount point stays in use, so the folder cannot go and the call reports failure, even
    // though the presets inside are deleted. Favourites and the current preset must follow what is
    // really gone, not the overall result.
    EXPECT_EQ (ops().deleteFolder (ops().makeFolderTarget ("Pads", "")).getErrorMessage(),
               "Could not delete preset location");

    EXPECT_FALSE (file ("Pads/Cold/Ice.vlp").exists());
    EXPECT_FALSE (file ("Pads/Warm/Pad.vlp").exists());
    EXPECT_TRUE (file ("Pads/Mounted").isDirectory());
    EXPECT_EQ (favourites(), juce::StringArray ("Bass/Deep.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), "");
}

TEST_F (PresetFileOperations, AMoveToABankOnAnotherDiskMovesTheWholeFileOrNothing)
{
    // A plain rename cannot cross from one file system to another, so this move has to copy the
    // file and then remove the source.
    ScopedTmpfs disk (file ("Stick"), 1024 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.getProblem().toStdString();

    for (const auto* name : { "Bass/Big.vlp", "Bass/Bigger.vlp" })
        folder.writePreset (name, "Noise=\"" + filetest::randomText (60000) + "\"");

    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    // These bytes are also compared with Bigger at the end. That works as long as randomText gives
    // the same text on both calls and writePreset adds nothing that depends on the name.
    const auto content = filetest::fileBytes (file ("Bass/Big.vlp"));

    ASSERT_TRUE (ops().movePreset (file ("Bass/Big.vlp"), ops().makeFolderTarget ("Stick", "")).wasOk());
    EXPECT_FALSE (file ("Bass/Big.vlp").exists());
    EXPECT_EQ (filetest::fileBytes (file ("Stick/Big.vlp")), content);

    // Without room for it, the preset stays where it was and nothing of it is left behind.
    ASSERT_TRUE (disk.fillUntilFree (20 * 1024));
    // The preset holds over 60,000 bytes and 20 * 1024 = 20,480 are free, so the copy cannot be
    // completed.
    EXPECT_EQ (ops().movePreset (file ("Bass/Bigger.vlp"), ops().makeFolderTarget ("Stick", "")).getErrorMessage(),
               "Could not move preset");
    EXPECT_EQ (filetest::fileBytes (file ("Bass/Bigger.vlp")), content);
    // "filler" is what took up the space. A partial "Bigger.vlp" or a temporary file would show up
    // in this listing.
    EXPECT_EQ (presettest::listTree (file ("Stick")), juce::StringArray ({ "Big.vlp", "filler" }));
}

TEST_F (PresetFileOperationsRename, NamesAreCleanedAndStayInTheirFolder)
{
    struct Case
    {
        juce::String typed;
        juce::String fileName;
    };

    // Forbidden characters go first, so "../Escape" loses its slash and stays in the folder as
    // "..Escape". Names are cut to 128 characters and trimmed again: 127 times "b" plus two spaces
    // and "c" is cut after the first space, which is then dropped, leaving 127. A typed extension
    // is removed in any letter case before ".vlp" is added, so it does not appear twice.
    const Case cases[] = {
        { "  Lead: v1.2?  ", "Lead v1.2.vlp" },
        { "A\"@,;<>*^|\\/Z", "AZ.vlp" },
        { juce::String::repeatedString ("a", 200), juce::String::repeatedString ("a", 128) + ".vlp" },
        { juce::String::repeatedString ("b", 127) + "  c", juce::String::repeatedString ("b", 127) + ".vlp" },
        { "~home", "~home.vlp" },
        { "../Escape", "..Escape.vlp" },
        { "Pad 1.5", "Pad 1.5.vlp" },
        { "#1 Pad", "#1 Pad.vlp" },
        { "Lead.vlp", "Lead.vlp" },
        { "Lead v2.VLP ", "Lead v2.vlp" },
    };

    int number = 0;

    for (const auto& c : cases)
    {
        // The file is made after the fixture's scan, so the library does not know it. The entry is
        // filled in by hand with a path and a name, which is all the rename needs; the favourite
        // key checked below is set by the rename.
        const auto original = folder.writePreset ("Rename/" + juce::String (++number) + ".vlp");
        corvel::PresetEntry renamed;
        renamed.path = original.getFullPathName();
        renamed.name = juce::String (number);

        const auto result = ops().renamePreset (renamed, c.typed);
        ASSERT_TRUE (result.wasOk()) << c.typed << ": " << result.getErrorMessage();

        EXPECT_EQ (presettest::listTree (file ("Rename")), juce::StringArray (c.fileName)) << c.typed;
        EXPECT_EQ (renamed.path, file ("Rename").getFullPathName() + "/" + c.fileName);
        // The four characters dropped are ".vlp".
        EXPECT_EQ (renamed.name, c.fileName.dropLastCharacters (4));
        EXPECT_EQ (renamed.favouriteKey, "Rename/" + c.fileName);

        // Cleared for each round, because the listing above expects a single file.
        file ("Rename").deleteRecursively();
    }
}

TEST_F (PresetFileOperationsRename, RenamingTheCurrentFavouriteTellsTheHostWithoutAReloadAndKeepsTheLibraryInStep)
{
    makeFavourite ("Pads/Cold/Ice.vlp");
    makeCurrent ("Pads/Cold/Ice.vlp");
    // Counted from here, as the setup may already have caused loads.
    const auto loadsBefore = loads;

    // This copy is passed in to be updated: path, name and key must change together while the
    // favourite mark stays.
    auto ice = entry ("Pads/Cold/Ice.vlp");
    ASSERT_TRUE (ops().renamePreset (ice, "Frost").wasOk());

    EXPECT_EQ (ice.path, folder.path ("Pads/Cold/Frost.vlp"));
    EXPECT_EQ (ice.name, "Frost");
    EXPECT_EQ (ice.favouriteKey, "Pads/Cold/Frost.vlp");
    EXPECT_TRUE (ice.isFavourite);
    EXPECT_EQ (favourites(), juce::StringArray ("Pads/Cold/Frost.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), folder.path ("Pads/Cold/Frost.vlp"));
    EXPECT_EQ (loads, loadsBefore) << "the host keeps its sound";
    EXPECT_EQ (hostPath, folder.path ("Pads/Cold/Frost.vlp"));

    // There is no wait for a scan before this lookup, so the rename itself must have updated the
    // library's entry.
    const auto live = entry ("Pads/Cold/Frost.vlp");
    EXPECT_EQ (live.name, "Frost");
    EXPECT_TRUE (live.isFavourite);

    // The signatures kept in step are those a full scan of the folder finds.
    const auto describe = [] (const juce::Array<corvel::ScanSignature>& signatures)
    {
        juce::StringArray texts;

        for (const auto& signature : signatures)
            texts.add (signature.key + " " + juce::String (signature.modified) + " " + juce::String (signature.size));

        // Sorted because a renamed entry may stand at a different position from the one a scan
        // gives it.
        texts.sort (false);
        return texts;
    };

    // Taken as text before the scan replaces the signatures. Key, modification time and size must
    // all match afterwards, so a stale time or an old key would show.
    const auto kept = describe (browser->getLibrary().getSignatures());
    EXPECT_TRUE (kept.joinIntoString ("|").contains ("preset:Pads/Cold/Frost.vlp "));
    browser->resetScanFingerprint();
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    EXPECT_EQ (kept, describe (browser->getLibrary().getSignatures()));
}

TEST_F (PresetFileOperationsRename, AFileNameThatIsNoUtf8IsRenamedByItsBytes)
{
    // "Café" written in Latin-1, as an older system may have named it.
    ASSERT_TRUE (file ("Latin").createDirectory());
    {
        // The byte E9 followed by a dot is not valid UTF-8, so the name is written as raw bytes
        // through a standard stream. The surrounding block closes the stream, so the content is on
        // disk before the scan.
        std::ofstream out (file ("Latin").getFullPathName().toStdString() + "/Caf\xe9.vlp", std::ios::binary);
        out << "<Tessara_SETTINGS Gain=\"0.5\"/>";
    }

    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    const auto& entries = browser->getLibrary().getEntries();
    // Looked up by bank because the path cannot be spelled faithfully as text here.
    const auto* latin = std::find_if (entries.begin(), entries.end(), [] (const auto& e) { return e.bank == "Latin"; });
    ASSERT_NE (latin, entries.end());

    // Copied before the rename, since the iterator points into the library's own array, which the
    // rename may change.
    auto renamed = *latin;
    ASSERT_TRUE (ops().renamePreset (renamed, "Cafe Renamed").wasOk());

    EXPECT_EQ (presettest::listTree (file ("Latin")), juce::StringArray ("Cafe Renamed.vlp"));
    EXPECT_EQ (renamed.path, folder.path ("Latin/Cafe Renamed.vlp"));
    EXPECT_EQ (renamed.name, "Cafe Renamed");

    // A new scan confirms that the name now comes from the disk and not just from the updated
    // entry.
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    EXPECT_EQ (entry ("Latin/Cafe Renamed.vlp").name, "Cafe Renamed");
}

// The old and new names differ in case alone. The preset must not be refused as its own namesake,
// and one file with the same content must remain.
TEST_F (PresetFileOperationsRename, ALetterCaseRenameLeavesNothingBehind)
{
    const auto before = file ("Pads/Warm/Pad.vlp").loadFileAsString();
    makeCurrent ("Pads/Warm/Pad.vlp");

    auto pad = entry ("Pads/Warm/Pad.vlp");
    ASSERT_TRUE (ops().renamePreset (pad, "pad").wasOk());

    EXPECT_EQ (presettest::listTree (file ("Pads/Warm")), juce::StringArray ("pad.vlp"));
    EXPECT_EQ (file ("Pads/Warm/pad.vlp").loadFileAsString(), before);
    EXPECT_EQ (pad.name, "pad");
    EXPECT_EQ (browser->getCurrentPresetPath(), folder.path ("Pads/Warm/pad.vlp"));
}

TEST_F (PresetFileOperationsRename, ALetterCaseRenameNeverReplacesAnotherPreset)
{
    // No scan follows, so the library knows nothing of this second preset. The refusal has to come
    // from looking at the disk, which must tell "Pad" from "pad".
    folder.writePreset ("Pads/Warm/pad.vlp", "Gain=\"0.125\"");

    auto pad = entry ("Pads/Warm/Pad.vlp");
    EXPECT_EQ (ops().renamePreset (pad, "pad").getErrorMessage(), "A preset with this name already exists");

    EXPECT_EQ (presettest::listTree (file ("Pads/Warm")), juce::StringArray ({ "Pad.vlp", "pad.vlp" }));
    EXPECT_TRUE (file ("Pads/Warm/pad.vlp").loadFileAsString().contains ("0.125"));
    // A refused rename leaves the caller's entry pointing at the old file.
    EXPECT_EQ (pad.path, folder.path ("Pads/Warm/Pad.vlp"));
}

TEST_F (PresetFileOperations, AFavouritesFileThatCannotBeWrittenIsReportedAfterTheMove)
{
    makeFavourite ("Pads/Cold/Ice.vlp");

    // A folder in the file's place: the favourites cannot be saved.
    const auto favouritesFile = browser->getFavouritesFile();
    // The file has to go first so that creating "blocked" can make a folder of the same name,
    // which then cannot be replaced because it is not empty.
    ASSERT_TRUE (favouritesFile.deleteFile());
    ASSERT_TRUE (favouritesFile.getChildFile ("blocked").create());

    // The move itself went through; the user is told that the favourites did not follow.
    ASSERT_TRUE (ops().movePreset (file ("Pads/Cold/Ice.vlp"), ops().makeFolderTarget ("Bass", "Sub")).wasOk());
    EXPECT_TRUE (file ("Bass/Sub/Ice.vlp").existsAsFile());

    // The result of the move is success, so the failed save reaches the user through this separate
    // window.
    auto* alert = dynamic_cast<juce::AlertWindow*> (uitest::waitForModal());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Browser");
    EXPECT_TRUE (alert->getDescription().contains ("Could not save the favourites")) << alert->getDescription();
    // Closed before the messages are pumped again, so that no modal window is left open for the
    // rest of the run.
    alert->exitModalState (0);

    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    // The moved preset is in the library but carries no mark, because its new key could not be
    // saved.
    EXPECT_FALSE (entry ("Bass/Sub/Ice.vlp").isFavourite);
}
