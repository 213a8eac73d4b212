/*
 * Runs the preset scanner over real folders, links and files, first through its static steps and
 * then on its own thread. A full threaded scan hands its sink one batch with reset set and the
 * signatures of what was found, then the entries in groups of up to 32, the last one marked
 * finished. RecordingSink stores them under a lock and signals done at the finished batch, so a
 * test starts the scanner, waits for done and then takes the batches. Giving the signatures to an
 * incremental scan lets it answer with a single unchanged batch.
 */
#include "PresetTestFolder.h"

#include "presets/PresetScanner.h"
#include "support/FileTestSupport.h"

#include <mutex>
#include <vector>

using corvel::PresetScanner;
using corvel::ScanBatch;

namespace
{
const PresetScanner::ExitCheck never = [] { return false; };

// The temporary root can differ between runs, so results are compared by their path below it.
juce::StringArray relative (const presettest::PresetTestFolder& folder, const juce::StringArray& paths)
{
    juce::StringArray result;

    for (const auto& path : paths)
        result.add (juce::File (path).getRelativePathFrom (folder.getRoot()));

    return result;
}

/** Keeps every batch a scan hands over, each on its own. */
class RecordingSink : public PresetScanner::Sink
{
public:
    void receiveScanBatch (ScanBatch&& batch) override
    {
        // Called before the lock is taken and the batch stored, so a test can hold the scanner
        // thread here, and the batch still arrives afterwards.
        if (onBatch != nullptr)
            onBatch (batch);

        const std::lock_guard<std::mutex> guard (mutex);
        const auto finished = batch.finished;
        batches.push_back (std::move (batch));

        // Signalled after the batch is stored, so whoever wakes up finds it in take().
        if (finished)
            done.signal();
    }

    std::vector<ScanBatch> take()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Moving the vector out leaves it empty, so the next scan's batches start at index 0
        // again.
        return std::move (batches);
    }

    std::function<void (const ScanBatch&)> onBatch; // called on the scanner thread
    juce::WaitableEvent done;

private:
    std::mutex mutex;
    std::vector<ScanBatch> batches;
};

corvel::ScanInputs inputsFor (const presettest::PresetTestFolder& folder, juce::uint32 generation = 7)
{
    corvel::ScanInputs inputs;
    inputs.locations.setPresetRoot (folder.getRoot().getFullPathName());
    inputs.generation = generation;
    return inputs;
}

// The numbers carry no leading zeros, so natural order and plain text order differ.
void writeNumbered (const presettest::PresetTestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i)
        folder.writePreset ("Bank/Preset " + juce::String (i + 1) + ".vlp");
}
} // namespace

TEST (PresetScannerWalk, FindsPresetFilesAndLinksToThemAndSkipsLinkedFoldersAndStagingFolders)
{
    presettest::PresetTestFolder folder, elsewhere;
    folder.writePreset ("X.VLP");
    folder.writePreset ("Bass.Deep.vlp");
    folder.writeText ("x.txt", "not a preset");
    folder.writePreset ("Pad.vlp");
    folder.writePreset ("pad.vlp");
    folder.writePreset ("B/C/Z.vlp");
    folder.writePreset (".hidden/H.vlp");
    // Staging folders are passed over in the root and deeper down; an ordinary hidden folder is
    // not.
    folder.writePreset (".corvel-B.importing/Y.vlp");
    folder.writePreset ("B/.corvel-C.backup/Y.vlp");
    folder.makeFolder (".Corvel-Other");
    folder.writeText ("folder.vlp/inside.txt", "a folder named like a preset");
    elsewhere.writePreset ("Linked/E.vlp");
    folder.makeLink ("LinkedFolder", elsewhere.getRoot().getChildFile ("Linked"));
    folder.makeLink ("LinkedFile.vlp", folder.getRoot().getChildFile ("Pad.vlp"));
    folder.makeLink ("Dangling.vlp", folder.getRoot().getChildFile ("Gone.vlp"));
    // A walk that followed folder links would go round in the root without end.
    folder.makeLink ("Loop", folder.getRoot());

    juce::StringArray presetFiles, folders;
    int skipped = 0;
    ASSERT_TRUE (PresetScanner::scanFolder (folder.getRoot(), presetFiles, folders, skipped, never));
    // The walk's order depends on the file system, so the lists are sorted before the comparison.
    PresetScanner::sortAndRemoveRepeats (presetFiles);
    PresetScanner::sortAndRemoveRepeats (folders);

    EXPECT_EQ (relative (folder, presetFiles),
               juce::StringArray (
                   { ".hidden/H.vlp", "B/C/Z.vlp", "Bass.Deep.vlp", "LinkedFile.vlp", "Pad.vlp", "pad.vlp", "X.VLP" }));
    EXPECT_EQ (relative (folder, folders),
               juce::StringArray ({ ".Corvel-Other", ".hidden", "B", "B/C", "folder.vlp" }));
    // The text file, the linked folders and the staging folders are left out without being
    // counted.
    EXPECT_EQ (skipped, 1) << "the dangling link";

    // A linked preset changes when the file it points at does.
    const auto linkSignature =
        PresetScanner::buildScanSignatures (inputsFor (folder).locations, { folder.path ("LinkedFile.vlp") }, {})[0];
    // A link's own size is the length of its target path, so equality shows that the target was
    // measured.
    EXPECT_EQ (linkSignature.size, folder.getRoot().getChildFile ("Pad.vlp").getSize());

    // A preset directly in the root has no bank folder and is listed under Factory. Just the last
    // extension is cut from its name.
    const auto entry = PresetScanner::makeEntry (inputsFor (folder).locations, folder.path ("Bass.Deep.vlp"), {});
    EXPECT_EQ (entry.name, "Bass.Deep");
    EXPECT_EQ (entry.bank, "Factory");
    EXPECT_EQ (entry.category, "All Presets");
}

TEST (PresetScannerWalk, NaturalOrderAndRepeats)
{
    // Plain text order would put Preset 10 before Preset 2 and the lower case name last. Of the
    // two equal paths one stays.
    juce::StringArray paths { "/p/Preset 10.vlp",
                              "/p/Preset 2.vlp",
                              "/p/preset 1.vlp",
                              "/p/Preset 2.vlp",
                              "/p/B/Preset 3.vlp" };
    PresetScanner::sortAndRemoveRepeats (paths);
    EXPECT_EQ (paths,
               juce::StringArray ({ "/p/B/Preset 3.vlp", "/p/preset 1.vlp", "/p/Preset 2.vlp", "/p/Preset 10.vlp" }));
}

TEST (PresetScannerWalk, SignaturesAndFolderEntries)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.writePreset ("B/C/X.vlp");
    folder.makeFolder ("B/C/D");
    folder.makeFolder ("B2");

    const auto inputs = inputsFor (folder);
    const juce::StringArray files { file.getFullPathName() };
    const juce::StringArray folders { folder.path ("B"),
                                      folder.path ("B/C"),
                                      folder.path ("B/C/D"),
                                      folder.path ("B2") };

    const auto signatures = PresetScanner::buildScanSignatures (inputs.locations, files, folders);
    ASSERT_EQ (signatures.size(), 5);
    EXPECT_EQ (signatures[0].key, "preset:B/C/X.vlp");
    EXPECT_EQ (signatures[0].size, file.getSize());
    EXPECT_GT (signatures[0].modified, 0);
    // A folder directly in the root is keyed by its full path, a deeper one by its path below the
    // root.
    EXPECT_EQ (signatures[1].key, "folder:" + folder.path ("B"));
    EXPECT_EQ (signatures[2].key, "folder:B/C");

    // Times carry milliseconds.
    const juce::int64 withMs = 1704164645678;
    // In whole seconds this would read 1704164645000, and a later write within the same second
    // could go unnoticed if the size stayed equal.
    ASSERT_TRUE (presettest::PresetTestFolder::setModified (file, withMs));
    EXPECT_EQ (PresetScanner::buildScanSignatures (inputs.locations, files, {})[0].modified, withMs);

    // B/C and B/C/D name the same category: the first stays.
    const auto entries = PresetScanner::buildFolderEntries (inputs.locations, folders);
    ASSERT_EQ (entries.size(), 3);
    EXPECT_EQ (entries[0].bank, "B");
    EXPECT_FALSE (entries[0].isCategory);
    EXPECT_EQ (entries[1].category, "C");
    EXPECT_EQ (entries[1].relativePath, "B/C");
    EXPECT_EQ (entries[2].bank, "B2");
}

TEST (PresetScannerConcurrency, FilesOfHostileSizeOrKindAreSkippedAndCounted)
{
    presettest::PresetTestFolder folder;
    folder.writePreset ("B/Good.vlp");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a scan
    // that did so could hang.
    const filetest::NamedPipe pipe (folder.getRoot().getChildFile ("B/Pipe.vlp"));
    folder.writePreset ("B/Large.vlp", "Pad=\"" + juce::String::repeatedString ("x", 5 * 1024 * 1024) + "\"");

    // 300 MB that take no room on disk.
    const auto huge = folder.getRoot().getChildFile ("B/Huge.vlp");
    ASSERT_TRUE (huge.create().wasOk());
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), 300 * 1024 * 1024), 0);

    corvel::PresetLibrary library (folder.getRoot().getChildFile ("Tessara.fav"), {});
    library.setPresetRoot (folder.getRoot().getFullPathName());

    corvel::PresetLibrary::BatchOutcome outcome;
    // The scan gets a time limit, and the last function lets go of readers that wait on the pipe.
    EXPECT_TRUE (filetest::finishesWithin (
        10000,
        [&] { outcome = presettest::scanToEnd (library); },
        [&] { pipe.releaseReaders(); }));
    EXPECT_TRUE (outcome.finished);

    juce::StringArray names;

    for (const auto& entry : library.getEntries())
        names.add (entry.name);

    EXPECT_EQ (names, juce::StringArray ("Good"));
    // The pipe, the 5 MB preset and the 300 MB file.
    EXPECT_EQ (library.getSkippedFileCount(), 3);
}

TEST (PresetScannerConcurrency, SeventyPresetsArriveInBatchesOf32)
{
    presettest::PresetTestFolder folder;
    writeNumbered (folder, 70);

    RecordingSink sink;
    PresetScanner scanner (sink);
    scanner.start (inputsFor (folder, 7));
    ASSERT_TRUE (sink.done.wait (20000));
    scanner.stop();

    const auto batches = sink.take();
    // 70 presets make 32 + 32 + 6, and the reset batch comes ahead of them.
    ASSERT_EQ (batches.size(), 4u);

    EXPECT_TRUE (batches[0].reset);
    EXPECT_TRUE (batches[0].entries.isEmpty());
    EXPECT_EQ (batches[0].signatures.size(), 71); // 70 presets and the bank folder
    EXPECT_EQ (batches[0].folderEntries.size(), 1);

    const int sizes[] = { 0, 32, 32, 6 };

    for (size_t i = 0; i < batches.size(); ++i)
    {
        EXPECT_EQ (batches[i].entries.size(), sizes[i]);
        EXPECT_EQ (batches[i].finished, i == 3);
        EXPECT_FALSE (batches[i].unchanged);
        EXPECT_EQ (batches[i].generation, 7u);
    }

    // Natural order: Preset 2 comes before Preset 10.
    EXPECT_EQ (batches[1].entries[0].name, "Preset 1");
    EXPECT_EQ (batches[1].entries[1].name, "Preset 2");
    EXPECT_EQ (batches[1].entries[9].name, "Preset 10");
    // Two full batches hold presets 1 to 64, so index 5 of the last one is 64 + 6 = 70.
    EXPECT_EQ (batches[3].entries[5].name, "Preset 70");
    EXPECT_EQ (batches[3].entries[5].bank, "Bank");
}

TEST (PresetScannerConcurrency, UnchangedFilesGiveOneBatch)
{
    presettest::PresetTestFolder folder;
    writeNumbered (folder, 40);

    RecordingSink sink;
    PresetScanner scanner (sink);
    scanner.start (inputsFor (folder));
    ASSERT_TRUE (sink.done.wait (20000));

    auto inputs = inputsFor (folder);
    // The signatures come with the first batch; take() also empties the sink for the second scan.
    inputs.previousSignatures = sink.take().front().signatures;
    inputs.incremental = true;

    sink.done.reset();
    scanner.start (inputs);
    ASSERT_TRUE (sink.done.wait (20000));

    auto batches = sink.take();
    ASSERT_EQ (batches.size(), 1u);
    EXPECT_TRUE (batches[0].unchanged);
    EXPECT_TRUE (batches[0].finished);
    EXPECT_TRUE (batches[0].entries.isEmpty());

    // One file written again: a full scan.
    folder.writePreset ("Bank/Preset 3.vlp", "Extra=\"1\"");
    // The inputs still hold the old signatures, and the added attribute changes the file's size,
    // so the two no longer match. The 40 presets then give the reset batch, 32 and 8.
    sink.done.reset();
    scanner.start (inputs);
    ASSERT_TRUE (sink.done.wait (20000));

    batches = sink.take();
    ASSERT_EQ (batches.size(), 3u);
    EXPECT_TRUE (batches[0].reset);
    EXPECT_FALSE (batches[2].unchanged);
}

TEST (PresetScannerConcurrency, AStoppedScanHandsOverNothingMore)
{
    presettest::PresetTestFolder folder;
    writeNumbered (folder, 100);

    RecordingSink sink;
    PresetScanner scanner (sink);
    juce::WaitableEvent firstEntries;

    // Hold the scan in its first batch of entries until it is asked to stop.
    sink.onBatch = [&] (const ScanBatch& batch)
    {
        if (batch.entries.isEmpty())
            return;

        firstEntries.signal();

        // This runs on the scanner thread, so sleeping here keeps the scan from going on to its
        // next batch. The count ends the wait after some 20 seconds if no stop comes.
        for (int i = 0; i < 20000 && ! scanner.isStopRequested(); ++i)
            juce::Thread::sleep (1);
    };

    scanner.start (inputsFor (folder));
    ASSERT_TRUE (firstEntries.wait (20000));
    scanner.stop();
    EXPECT_FALSE (scanner.isRunning());

    const auto batches = sink.take();
    // The batch held back when the stop came is still delivered, and nothing after it. A full scan
    // of 100 presets would give five: the reset one, then 32, 32, 32 and 4.
    ASSERT_EQ (batches.size(), 2u);
    EXPECT_TRUE (batches[0].reset);
    EXPECT_EQ (batches[1].entries.size(), 32);
    EXPECT_FALSE (batches[1].finished);
}
