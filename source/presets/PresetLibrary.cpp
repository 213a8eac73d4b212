/*
 * Runs the scans of the preset folders and keeps the entries, folders and file signatures they
 * bring in. startScan hands the scanner its inputs under a new generation number; the scanner
 * thread merges its batches into pending, and the message thread swaps pending out and applies it.
 * A reset batch replaces the live library, later batches add to it and a finished one closes the
 * scan. Changes the plug-in makes itself go into the existing signatures, which the next scan
 * receives as the previous ones.
 */
#include "presets/PresetLibrary.h"

#include "presets/PresetPaths.h"

#include <algorithm>

namespace corvel
{
namespace
{
const juce::String presetKeyPrefix { "preset:" };
const juce::String folderKeyPrefix { "folder:" };
} // namespace

PresetLibrary::PresetLibrary (juce::File favouritesFile, std::function<void()> onBatchPosted)
    : favourites (std::move (favouritesFile))
    , batchPosted (std::move (onBatchPosted))
    , scanner (*this)
{
}

PresetLibrary::~PresetLibrary()
{
    scanner.stop();
}

void PresetLibrary::setPresetRoot (const juce::String& root)
{
    locations.setPresetRoot (root);
    resetScanFingerprint();
}

void PresetLibrary::setLocations (juce::Array<PresetLocation> newLocations)
{
    locations.setLocations (std::move (newLocations));
    resetScanFingerprint();
}

void PresetLibrary::resetScanFingerprint()
{
    fingerprintValid = false;
    scanComplete = false;
    scanFingerprint.clear();
    signatures.clear();
}

void PresetLibrary::stopScanner()
{
    scanner.stop();
    scanning = false;
}

void PresetLibrary::startScan()
{
    // Once the old thread has ended, no late batch can land in pending after it is emptied below.
    stopScanner();
    rescanRequested = false;

    favourites.loadFavourites();
    applyFavouriteFlags();

    const auto newFingerprint = locations.buildScanFingerprint();
    // Both parts are needed: an equal fingerprint says the locations are the same, a valid one
    // says the scan that filled the library ran to its end, so entries and signatures are whole.
    incremental = fingerprintValid && scanFingerprint == newFingerprint;

    if (! incremental)
    {
        entries.clear();
        folderEntries.clear();
    }

    scanning = true;
    scanComplete = false;

    ScanInputs inputs;
    inputs.locations = locations;
    inputs.favourites = favourites.getKeySet();
    inputs.previousSignatures = signatures;
    inputs.incremental = incremental;
    scanningFingerprint = newFingerprint;

    // Zero is the value before the first scan, so the counter skips it when it wraps: 4294967295
    // is followed by 1.
    if (++scanGeneration == 0)
        scanGeneration = 1;

    inputs.generation = scanGeneration;

    {
        const juce::ScopedLock sl (lock);
        pending = {};
        pending.generation = scanGeneration;
    }

    scanner.start (std::move (inputs));
}

// Several batches may arrive before the message thread takes them, so entries are appended and the
// flags are joined with "or". Signatures and folders are taken from reset batches only. The
// skipped count is overwritten, so the scanner's last batch has to carry the whole number.
void PresetLibrary::receiveScanBatch (ScanBatch&& batch)
{
    {
        const juce::ScopedLock sl (lock);

        if (batch.reset)
        {
            pending.reset = true;
            pending.signatures = std::move (batch.signatures);
            pending.folderEntries.addArray (batch.folderEntries);
        }

        pending.entries.addArray (batch.entries);
        pending.unchanged = pending.unchanged || batch.unchanged;
        pending.finished = pending.finished || batch.finished;
        pending.skippedFiles = batch.skippedFiles;
        pending.generation = batch.generation;
    }

    if (batchPosted != nullptr)
        batchPosted();
}

PresetLibrary::BatchOutcome PresetLibrary::applyPendingBatch()
{
    ScanBatch taken;

    {
        const juce::ScopedLock sl (lock);
        const auto generation = pending.generation;
        std::swap (taken, pending);
        // The swap leaves a blank batch behind. With the generation kept, a second call with
        // nothing new is accepted and changes nothing, instead of looking like a batch of an
        // earlier scan.
        pending.generation = generation;
    }

    return applyBatch (std::move (taken));
}

PresetLibrary::BatchOutcome PresetLibrary::applyBatch (ScanBatch batch)
{
    BatchOutcome outcome;

    // A new scan may have started since the batch was posted: one of generation 3 is dropped when
    // scanGeneration is already 4, and the outcome stays all false.
    if (batch.generation != scanGeneration)
        return outcome;

    outcome.accepted = true;
    outcome.finished = batch.finished;
    outcome.unchanged = batch.unchanged;

    if (batch.reset)
    {
        entries.clear();
        folderEntries.clear();
        scanFingerprint = scanningFingerprint;
        signatures = std::move (batch.signatures);

        // Until this scan completes, the live library is partial: a rescan must not
        // take it as unchanged.
        fingerprintValid = false;
    }

    folderEntries.addArray (batch.folderEntries);
    entries.addArray (batch.entries);

    if (batch.finished)
    {
        scanning = false;
        scanComplete = true;
        skippedFiles = batch.skippedFiles;

        // An unchanged scan leaves entries, signatures and fingerprint as they are. Any other has
        // now filled them completely, so the next scan may be incremental.
        if (batch.unchanged)
            applyFavouriteFlags();
        else
            fingerprintValid = true;
    }

    return outcome;
}

int PresetLibrary::indexOfPath (const juce::String& path) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).path == path)
            return i;

    return -1;
}

void PresetLibrary::setEntryMetadata (int entryIndex, const PresetMetadataInfo& info)
{
    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return;

    auto& entry = entries.getReference (entryIndex);
    entry.rating = juce::jlimit (0, 5, info.rating);
    entry.tags = info.tags;
    entry.author = info.author;
}

// Bank and category are left alone, so this fits only a rename inside the same folder. The
// favourite flag is looked up again because the key contains the file name.
void PresetLibrary::renameEntry (const juce::String& oldPath, const juce::String& newPath)
{
    const auto index = indexOfPath (oldPath);

    if (index < 0)
        return;

    auto& entry = entries.getReference (index);
    entry.path = newPath;
    entry.name = PresetPaths::getPresetName (newPath);
    entry.favouriteKey = locations.getFavouriteKey (newPath);
    entry.isFavourite = favourites.contains (entry.favouriteKey);
}

void PresetLibrary::applyFavouriteFlags()
{
    for (auto& entry : entries)
        entry.isFavourite = favourites.contains (entry.favouriteKey);
}

// The flags are set again even when the update fails, so the entries match the list in memory
// either way.
juce::Result PresetLibrary::updateFavourites (const std::function<void (FavouriteKeys&)>& change)
{
    auto result = favourites.update (change);
    applyFavouriteFlags();
    return result;
}

juce::Result PresetLibrary::setFavourite (const juce::String& favouriteKey, bool shouldBeFavourite)
{
    auto result = favourites.setFavourite (favouriteKey, shouldBeFavourite);
    applyFavouriteFlags();
    return result;
}

// The pointer refers into the signatures array, so it must not be kept across a change or sort of
// that array.
ScanSignature* PresetLibrary::findSignature (const juce::String& key)
{
    for (auto& signature : signatures)
        if (signature.key == key)
            return &signature;

    return nullptr;
}

// A key without a signature is ignored; none is added here.
void PresetLibrary::updateSignature (const juce::String& key, const juce::File& file)
{
    if (auto* signature = findSignature (key))
    {
        const auto stamp = PresetPaths::readFileStamp (file.getFullPathName());
        signature->modified = stamp.modified;
        signature->size = stamp.size;
    }
}

void PresetLibrary::refreshPresetSignature (const juce::File& file)
{
    if (! fingerprintValid)
        return;

    updateSignature (presetKeyPrefix + locations.getFavouriteKey (file.getFullPathName()), file);

    // Writing a file changes its folder's time too.
    refreshFolderSignature (file.getParentDirectory());
}

void PresetLibrary::renamePresetSignature (const juce::File& from, const juce::File& to)
{
    if (! fingerprintValid)
        return;

    if (auto* signature = findSignature (presetKeyPrefix + locations.getFavouriteKey (from.getFullPathName())))
    {
        // The signature keeps its place under the new key, which can break the sort order until
        // sortSignatures runs. The parent folder's signature is not touched here;
        // refreshFolderSignature does that.
        signature->key = presetKeyPrefix + locations.getFavouriteKey (to.getFullPathName());
        updateSignature (signature->key, to);
    }
}

void PresetLibrary::refreshFolderSignature (const juce::File& folder)
{
    if (fingerprintValid && folder.isDirectory())
        updateSignature (folderKeyPrefix + locations.getFavouriteKey (folder.getFullPathName()), folder);
}

void PresetLibrary::sortSignatures()
{
    std::stable_sort (signatures.begin(),
                      signatures.end(),
                      [] (const ScanSignature& a, const ScanSignature& b)
                      {
                          const auto aIsPreset = a.key.startsWith (presetKeyPrefix);
                          const auto bIsPreset = b.key.startsWith (presetKeyPrefix);

                          if (aIsPreset != bIsPreset)
                              return aIsPreset;

                          // Numbers inside the keys are compared by value, so "Bank 2" comes
                          // before "Bank 10".
                          return a.key.compareNatural (b.key) < 0;
                      });
}
} // namespace corvel
