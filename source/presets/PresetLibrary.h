#pragma once

#include "presets/PresetFavourites.h"
#include "presets/PresetLocations.h"
#include "presets/PresetScanner.h"

#include <functional>

namespace corvel
{
/**
    The live preset library: the locations, the entries and folders the last scan found,
    the favourites, and the scan state that decides whether a rescan may keep what it has.

    Everything here runs on the message thread except receiveScanBatch, which the scanner
    thread calls; it only merges the batch into the pending one under the lock and calls
    the batchPosted function, which should schedule applyPendingBatch on the message thread.
*/
class PresetLibrary : private PresetScanner::Sink
{
public:
    PresetLibrary (juce::File favouritesFile, std::function<void()> batchPosted);
    ~PresetLibrary() override;

    //==============================================================================
    void setPresetRoot (const juce::String& root);

    /** Replaces the location list (the presets root stays); the next scan is a full one. */
    void setLocations (juce::Array<PresetLocation> newLocations);

    const PresetLocations& getLocations() const noexcept { return locations; }

    /** Makes the next scan a full one. */
    void resetScanFingerprint();

    /** Stops a running scan, reloads the favourites and starts a new scan. When the
        locations changed or the last scan did not complete, the live library is cleared
        first; otherwise it stays until the scan finds a change. */
    void startScan();

    /** Stops the scanner thread and waits for it. */
    void stopScanner();

    /** What applying a batch did. */
    struct BatchOutcome
    {
        bool accepted = false; // false: a batch of an earlier scan, dropped
        bool finished = false;
        bool unchanged = false;
    };

    /** Moves the pending batch into the live library. */
    BatchOutcome applyPendingBatch();

    /** Moves one batch into the live library (as applyPendingBatch does with the pending one). */
    BatchOutcome applyBatch (ScanBatch batch);

    //==============================================================================
    const juce::Array<PresetEntry>& getEntries() const noexcept { return entries; }
    const juce::Array<PresetFolderEntry>& getFolderEntries() const noexcept { return folderEntries; }
    int indexOfPath (const juce::String& path) const;

    /** Replaces an entry's rating, tags and author in memory. */
    void setEntryMetadata (int entryIndex, const PresetMetadataInfo& info);

    /** Gives the live entry of a renamed preset file its new path, name and favourite key. */
    void renameEntry (const juce::String& oldPath, const juce::String& newPath);

    //==============================================================================
    const juce::StringArray& getFavourites() const noexcept { return favourites.getKeys(); }
    bool isFavourite (const juce::String& key) const { return favourites.contains (key); }
    const juce::File& getFavouritesFile() const noexcept { return favourites.getFile(); }
    void loadFavourites() { favourites.loadFavourites(); }

    /** Sets every entry's favourite flag from the favourites list. */
    void applyFavouriteFlags();

    /** Marks a preset as favourite or not: the file is reloaded, changed and saved, and the
        entries follow what the file then holds. */
    juce::Result setFavourite (const juce::String& favouriteKey, bool shouldBeFavourite);

    /** Any other change of the favourites list, made the same way. */
    juce::Result updateFavourites (const std::function<void (FavouriteKeys&)>& change);

    //==============================================================================
    /** Keep the signatures in step with changes the plug-in makes itself, so that the next
        rescan stays incremental. They do nothing while the signatures are not valid. */
    void refreshPresetSignature (const juce::File& file);
    void renamePresetSignature (const juce::File& from, const juce::File& to);
    void refreshFolderSignature (const juce::File& folder);

    /** Preset signatures first, each group in natural order of its keys. */
    void sortSignatures();

    const juce::Array<ScanSignature>& getSignatures() const noexcept { return signatures; }
    const juce::String& getScanFingerprint() const noexcept { return scanFingerprint; }

    //==============================================================================
    bool isScanning() const noexcept { return scanning; }
    bool isScanComplete() const noexcept { return scanComplete; }
    bool isFingerprintValid() const noexcept { return fingerprintValid; }
    bool isIncremental() const noexcept { return incremental; }

    /** How many ".vlp" files the last completed scan left out: files far larger than any
        preset and things that are no regular file (named pipes, devices, dangling links). */
    int getSkippedFileCount() const noexcept { return skippedFiles; }
    juce::uint32 getScanGeneration() const noexcept { return scanGeneration; }

    bool isRescanRequested() const noexcept { return rescanRequested; }
    void setRescanRequested (bool shouldRescan) noexcept { rescanRequested = shouldRescan; }

private:
    void receiveScanBatch (ScanBatch&& batch) override;
    ScanSignature* findSignature (const juce::String& key);
    void updateSignature (const juce::String& key, const juce::File& file);

    PresetLocations locations;
    juce::Array<PresetEntry> entries;
    juce::Array<PresetFolderEntry> folderEntries;
    PresetFavourites favourites;

    juce::Array<ScanSignature> signatures;
    juce::String scanFingerprint, scanningFingerprint;
    bool fingerprintValid = false;
    bool scanning = false;
    bool scanComplete = false;
    bool rescanRequested = false;
    bool incremental = false;
    juce::uint32 scanGeneration = 0;
    int skippedFiles = 0;

    juce::CriticalSection lock;
    ScanBatch pending; // guarded by lock
    std::function<void()> batchPosted;

    PresetScanner scanner; // last: stopped and destroyed before anything it reports to

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
} // namespace corvel
