/*
 * Runs real scans of a preset folder on disk and checks when a rescan may keep the library's
 * entries and when it has to rebuild them. Each test begins with the fixture's 41 presets, scans
 * them with startScan and the presettest helpers, and reads the outcome's finished and unchanged
 * flags. Two tests pass hand-made batches to applyBatch to play an interrupted scan and a late
 * one. What decides the result is the library's scan generation and the signatures it remembers
 * from the last complete scan.
 */
#include "PresetTestFolder.h"

#include "presets/PresetMetadata.h"
#include "presets/PresetPaths.h"
#include "presets/PresetScanner.h"

using corvel::PresetLibrary;

namespace
{
class PresetLibraryConcurrency : public ::testing::Test
{
protected:
    // No scan is started here, so a test sees an empty library until it scans. The numbers stop at
    // 40 because the tests add "Preset 41.vlp" as their new file.
    void SetUp() override
    {
        for (int i = 1; i <= 40; ++i)
            folder.writePreset ("Bank/Cat/Preset " + juce::String (i) + ".vlp");

        folder.writePreset ("Loose.vlp");
        library.setPresetRoot (folder.getRoot().getFullPathName());
    }

    // Keeps the library's own order, so comparing two of these lists also catches entries that
    // changed places.
    juce::StringArray paths() const
    {
        juce::StringArray result;

        for (const auto& entry : library.getEntries())
            result.add (entry.path);

        return result;
    }

    presettest::PresetTestFolder folder;
    // Must stay below folder: members are built in this order and the initialiser already asks
    // folder for its root. The library is then also destroyed before the folder.
    PresetLibrary library { folder.getRoot().getChildFile ("Tessara.fav"), nullptr };
};
} // namespace

TEST_F (PresetLibraryConcurrency, IncrementalAndFullRescans)
{
    auto outcome = presettest::scanToEnd (library);
    ASSERT_TRUE (outcome.finished);
    // A first scan has no earlier result to compare with, so it is a full one. The flag still
    // tells about the scan that has just ended.
    EXPECT_FALSE (library.isIncremental());
    EXPECT_FALSE (outcome.unchanged);
    EXPECT_TRUE (library.isFingerprintValid());
    EXPECT_TRUE (library.isScanComplete());
    EXPECT_FALSE (library.isScanning());
    ASSERT_EQ (library.getEntries().size(), 41);
    const auto before = paths();

    // Nothing changed on disk: the library stays, in one batch.
    library.startScan();
    EXPECT_TRUE (library.isIncremental());
    EXPECT_EQ (library.getEntries().size(), 41); // kept while scanning
    // The scan is already running, so it is only carried to its end here; scanToEnd is for the
    // cases that need no look at the library in between.
    outcome = presettest::finishScan (library);
    EXPECT_TRUE (outcome.unchanged);
    EXPECT_EQ (paths(), before);

    // A new file: the scan replaces the library.
    folder.writePreset ("Bank/Cat/Preset 41.vlp");
    outcome = presettest::scanToEnd (library);
    // Incremental means that the scan compared the disk with the kept library, not that it kept
    // it: here it found a difference and 41 entries became 42.
    EXPECT_TRUE (library.isIncremental());
    EXPECT_FALSE (outcome.unchanged);
    EXPECT_EQ (library.getEntries().size(), 42);

    // A time that moved by one millisecond alone counts as a change.
    const auto loose = folder.path ("Loose.vlp");
    ASSERT_TRUE (
        presettest::PresetTestFolder::setModified (loose, corvel::PresetPaths::readFileStamp (loose).modified + 1));
    EXPECT_FALSE (presettest::scanToEnd (library).unchanged);

    // A new presets root: a full scan that starts from an empty library.
    library.setPresetRoot (folder.getRoot().getFullPathName());
    library.startScan();
    // The root set above is the same path as in SetUp, so setting it is enough to end incremental
    // scanning, even without a different folder.
    EXPECT_FALSE (library.isIncremental());
    EXPECT_TRUE (library.getEntries().isEmpty());
    EXPECT_EQ (presettest::finishScan (library).finished, true);
    EXPECT_EQ (library.getEntries().size(), 42);
}

TEST_F (PresetLibraryConcurrency, AnInterruptedScanIsNotTakenAsUnchanged)
{
    ASSERT_TRUE (presettest::scanToEnd (library).finished);
    folder.writePreset ("Bank/Cat/Preset 41.vlp");

    // A scan finds the change; only its reset batch and first 32 presets reach the
    // library before it is interrupted.
    library.startScan();
    ASSERT_TRUE (library.isIncremental());
    // The real scan has to stop first, or its own batches could mix with the hand-made one and
    // spoil the count of 32.
    library.stopScanner();

    const auto& locations = library.getLocations();
    juce::StringArray files, folders;
    int skipped = 0;
    ASSERT_TRUE (corvel::PresetScanner::scanFolder (folder.getRoot(), files, folders, skipped, [] { return false; }));
    // Signatures and entries are both made from these lists, so sorting and removing repeats has
    // to come before either is built.
    corvel::PresetScanner::sortAndRemoveRepeats (files);
    corvel::PresetScanner::sortAndRemoveRepeats (folders);

    corvel::ScanBatch partial;
    // Needs the current generation, as applyBatch drops a batch that carries an older one.
    partial.generation = library.getScanGeneration();
    partial.reset = true;
    // These signatures cover all 42 files while the batch brings 32 entries. If the next scan
    // trusted them, it would find nothing changed and the other ten presets would stay missing.
    partial.signatures = corvel::PresetScanner::buildScanSignatures (locations, files, folders);
    partial.folderEntries = corvel::PresetScanner::buildFolderEntries (locations, folders);

    for (int i = 0; i < 32; ++i)
        partial.entries.add (corvel::PresetScanner::makeEntry (locations, files[i], {}));

    const auto outcome = library.applyBatch (partial);
    ASSERT_TRUE (outcome.accepted);
    EXPECT_FALSE (outcome.finished);
    // The reset dropped the 41 old entries first; without it there would be 41 + 32 = 73.
    EXPECT_EQ (library.getEntries().size(), 32);
    EXPECT_FALSE (library.isFingerprintValid());

    // The next rescan must rebuild the library, not keep the partial one.
    library.startScan();
    EXPECT_FALSE (library.isIncremental());
    ASSERT_TRUE (presettest::finishScan (library).finished);
    EXPECT_EQ (library.getEntries().size(), 42);
    EXPECT_TRUE (library.isFingerprintValid());
}

TEST_F (PresetLibraryConcurrency, BackToBackRescansGiveNoDuplicates)
{
    library.startScan();
    library.startScan();
    // Lets the second scan get some way before the third replaces it. Whether it is partway or
    // done by then, the counts below must be the same.
    juce::Thread::sleep (5);
    library.startScan();
    ASSERT_TRUE (presettest::finishScan (library).finished);

    EXPECT_EQ (library.getEntries().size(), 41);
    auto unique = paths();
    // False means that case is not ignored, so just exact repeats of a path are removed.
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 41);

    // Again, with the library kept between scans.
    library.startScan();
    library.startScan();
    ASSERT_TRUE (presettest::finishScan (library).finished);
    EXPECT_EQ (library.getEntries().size(), 41);
}

TEST_F (PresetLibraryConcurrency, ABatchOfAnEarlierScanIsDropped)
{
    ASSERT_TRUE (presettest::scanToEnd (library).finished);

    corvel::ScanBatch stale;
    stale.generation = library.getScanGeneration() - 1;
    // With reset set and no entries, this batch would leave the library empty if it were accepted,
    // so the count of 41 shows that it was dropped.
    stale.reset = true;
    stale.finished = true;

    EXPECT_FALSE (library.applyBatch (stale).accepted);
    EXPECT_EQ (library.getEntries().size(), 41);
    EXPECT_TRUE (library.isFingerprintValid());
}

TEST_F (PresetLibraryConcurrency, OwnChangesKeepTheNextRescanIncremental)
{
    ASSERT_TRUE (presettest::scanToEnd (library).finished);

    const juce::File file (folder.path ("Bank/Cat/Preset 7.vlp"));
    ASSERT_TRUE (corvel::PresetMetadata::write (file, { 4, "bright", "Dee" }).wasOk());
    // Brings the remembered signature in line with the file just written, so the next scan sees no
    // difference for it.
    library.refreshPresetSignature (file);

    const auto outcome = presettest::scanToEnd (library);
    EXPECT_TRUE (outcome.unchanged);

    // Without the refresh the same change makes a full scan, which reads the new metadata.
    ASSERT_TRUE (corvel::PresetMetadata::write (file, { 2, "dark", "Dee" }).wasOk());
    EXPECT_FALSE (presettest::scanToEnd (library).unchanged);
    const auto index = library.indexOfPath (file.getFullPathName());
    // A path that is not found would give a negative index, which must not reach the entries
    // below.
    ASSERT_GE (index, 0);
    EXPECT_EQ (library.getEntries()[index].rating, 2);
    EXPECT_EQ (library.getEntries()[index].tags, "dark");
}

TEST_F (PresetLibraryConcurrency, FavouritesFollowTheFileAtEveryRescan)
{
    ASSERT_TRUE (presettest::scanToEnd (library).finished);

    const auto& entry = library.getEntries().getReference (0);
    EXPECT_EQ (entry.favouriteKey, "Bank/Cat/Preset 1.vlp");
    ASSERT_TRUE (library.setFavourite (entry.favouriteKey, true).wasOk());
    EXPECT_TRUE (library.getEntries()[0].isFavourite);

    // Another instance removes it and adds the loose preset (a key with the full path).
    corvel::PresetFavourites other (library.getFavouritesFile());
    ASSERT_TRUE (other.setFavourite ("Bank/Cat/Preset 1.vlp", false).wasOk());
    ASSERT_TRUE (other.setFavourite (folder.path ("Loose.vlp"), true).wasOk());

    // The preset files are the same, so the entries are kept, yet the favourite marks still have
    // to be taken anew from the favourites file.
    EXPECT_TRUE (presettest::scanToEnd (library).unchanged);

    for (const auto& e : library.getEntries())
        EXPECT_EQ (e.isFavourite, e.name == "Loose") << e.name;
}
