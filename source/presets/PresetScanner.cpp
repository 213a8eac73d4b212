/*
 * Finds presets on a low-priority background thread and hands them to a sink in pieces. The run
 * method walks the locations, sorts the paths and turns them into signatures; if an incremental
 * scan finds these equal to the previous ones, a single unchanged batch ends it. Otherwise a reset
 * batch with folders and signatures goes first, followed by the entries with their metadata.
 * Starting a scan joins the old thread before the inputs are replaced, so run can read them
 * without a lock. The sink is called on the scanner thread.
 */
#include "presets/PresetScanner.h"

#include "presets/PresetMetadata.h"
#include "presets/PresetPaths.h"
#include "services/FileAccess.h"
#include "services/Platform.h"
#include "services/ProductInfo.h"

#include <algorithm>
#include <set>

namespace corvel
{
PresetScanner::PresetScanner (Sink& sinkToUse)
    : juce::Thread (threadName)
    , sink (sinkToUse)
{
}

// The thread has to end before the members are destroyed, because run uses the inputs and the sink
// until it returns. The sink must therefore outlive this object.
PresetScanner::~PresetScanner()
{
    stop();
}

void PresetScanner::start (ScanInputs newInputs)
{
    stop();
    inputs = std::move (newInputs);
    startThread (juce::Thread::Priority::low);
}

void PresetScanner::stop()
{
    signalThreadShouldExit();
    notify();
    // The wait has no time limit, so the caller must not hold a lock that receiveScanBatch needs,
    // or both threads would block for good.
    waitForThreadToExit (-1);
}

void PresetScanner::post (ScanBatch&& batch)
{
    batch.generation = inputs.generation;
    sink.receiveScanBatch (std::move (batch));
}

// A false result passes up through every level of the recursion. The lists then hold only part of
// the tree, and run drops them.
bool PresetScanner::scanFolder (const juce::File& folder,
                                juce::StringArray& presetFiles,
                                juce::StringArray& folders,
                                int& skipped,
                                const ExitCheck& exitRequested)
{
    for (const auto& child : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        if (exitRequested())
            return false;

        const auto& file = child.getFile();
        const auto isLink = Platform::isLink (file);

        if (! child.isDirectory() || isLink)
        {
            // A link to a folder is never followed, so the walk never leaves the presets
            // folder and never loops; a link to a preset file is listed as the file.
            if (! file.hasFileExtension (ProductInfo::presetExtension) || (isLink && file.isDirectory()))
                continue;

            const auto size = FileAccess::getRegularFileSize (file);

            // A file of exactly maxDocumentBytes is still listed.
            if (size < 0 || size > FileAccess::maxDocumentBytes)
                ++skipped;
            else
                presetFiles.add (file.getFullPathName());

            continue;
        }

        if (file.getFileName().startsWith (PresetNames::stagingPrefix))
            continue;

        // Added before its contents are walked, so a folder without presets is listed too.
        folders.add (file.getFullPathName());

        if (! scanFolder (file, presetFiles, folders, skipped, exitRequested))
            return false;
    }

    return ! exitRequested();
}

void PresetScanner::sortAndRemoveRepeats (juce::StringArray& paths)
{
    // Natural order puts "Bass 2" before "Bass 10". The plain comparison settles paths that it
    // calls equal, so the result does not depend on the order in which the disk lists them.
    std::stable_sort (paths.begin(),
                      paths.end(),
                      [] (const juce::String& a, const juce::String& b)
                      {
                          const auto order = a.compareNatural (b);
                          return (order != 0 ? order : a.compare (b)) < 0;
                      });

    // Only neighbours are compared, which relies on the sort above. Going backwards keeps the
    // indices still to be visited valid: of three matching paths, i = 2 and then i = 1 are removed
    // and index 0 stays.
    for (int i = paths.size(); --i > 0;)
        if (PresetPaths::namesMatch (paths[i], paths[i - 1]))
            paths.remove (i);
}

// Signatures are later compared position by position, so both lists must already be sorted; the
// same files in another order would count as a change.
juce::Array<ScanSignature> PresetScanner::buildScanSignatures (const PresetLocations& locations,
                                                               const juce::StringArray& presetFiles,
                                                               const juce::StringArray& folders)
{
    juce::Array<ScanSignature> signatures;
    signatures.ensureStorageAllocated (presetFiles.size() + folders.size());

    const auto addSignature = [&] (const char* kind, const juce::String& path)
    {
        const auto stamp = PresetPaths::readFileStamp (path);
        signatures.add ({ kind + locations.getFavouriteKey (path), stamp.modified, stamp.size });
    };

    for (const auto& path : presetFiles)
        addSignature ("preset:", path);

    for (const auto& path : folders)
        addSignature ("folder:", path);

    return signatures;
}

juce::Array<PresetFolderEntry> PresetScanner::buildFolderEntries (const PresetLocations& locations,
                                                                  const juce::StringArray& folders)
{
    juce::Array<PresetFolderEntry> entries;
    std::set<juce::String> seen;

    for (const auto& path : folders)
    {
        PresetFolderEntry entry;

        if (! locations.describeFolder (path, entry))
            continue;

        // The key is "Bank/" for a bank and "Bank/Pads" for a category, so a bank and its
        // categories stay distinct, while folders in different locations that map to the same pair
        // give one entry.
        if (seen.insert (entry.bank + "/" + (entry.isCategory ? entry.category : juce::String())).second)
            entries.add (std::move (entry));
    }

    return entries;
}

PresetEntry
PresetScanner::makeEntry (const PresetLocations& locations, const juce::String& path, const FavouriteKeys& favourites)
{
    PresetEntry entry;
    entry.path = path;
    entry.name = PresetPaths::getPresetName (path);
    entry.favouriteKey = locations.getFavouriteKey (path);
    entry.isFavourite = favourites.contains (entry.favouriteKey);

    const auto metadata = PresetMetadata::read (juce::File (path));
    entry.rating = metadata.rating;
    entry.tags = metadata.tags;
    entry.author = metadata.author;

    locations.placeEntry (entry);
    return entry;
}

void PresetScanner::run()
{
    const ExitCheck exitRequested = [this] { return threadShouldExit(); };
    const auto& locations = inputs.locations;
    juce::StringArray presetFiles, folders;
    int skipped = 0;

    for (const auto& location : locations.getLocations())
    {
        if (exitRequested())
            return;

        const juce::File folder (location.path);

        if (folder.isDirectory() && ! scanFolder (folder, presetFiles, folders, skipped, exitRequested))
            return;
    }

    sortAndRemoveRepeats (presetFiles);
    sortAndRemoveRepeats (folders);

    if (exitRequested())
        return;

    // Stamps are taken before any metadata is read. A preset rewritten during the reads then
    // differs from its signature at the next scan and is read again.
    auto signatures = buildScanSignatures (locations, presetFiles, folders);

    if (inputs.incremental && signatures == inputs.previousSignatures)
    {
        ScanBatch batch;
        batch.unchanged = true;
        batch.finished = true;
        batch.skippedFiles = skipped;
        post (std::move (batch));
        return;
    }

    {
        // Sent even when there are no presets, so that the receiver replaces the old library
        // before the first entries arrive.
        ScanBatch batch;
        batch.reset = true;
        batch.signatures = std::move (signatures);
        batch.folderEntries = buildFolderEntries (locations, folders);
        post (std::move (batch));
    }

    ScanBatch batch;

    for (const auto& path : presetFiles)
    {
        if (exitRequested())
            return;

        auto entry = makeEntry (locations, path, inputs.favourites);

        // Reading the metadata can take a while, so a stop request that came in meanwhile is
        // honoured before the entry is used.
        if (exitRequested())
            return;

        batch.entries.add (std::move (entry));

        if (batch.entries.size() == batchSize)
        {
            post (std::move (batch));
            batch = {};
        }
    }

    // The last batch goes out even when empty, since it carries the finished flag: 70 presets give
    // 32, 32 and 6 entries, 64 give 32, 32 and 0.
    batch.finished = true;
    batch.skippedFiles = skipped;
    post (std::move (batch));
}
} // namespace corvel
