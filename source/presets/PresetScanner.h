#pragma once

#include "presets/FavouriteKeys.h"
#include "presets/PresetLocations.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace corvel
{
/** What a scan is started with: copies, so that the scanner thread shares nothing. */
struct ScanInputs
{
    PresetLocations locations;
    FavouriteKeys favourites;
    juce::Array<ScanSignature> previousSignatures;
    bool incremental = false; // the previous signatures describe the live library
    juce::uint32 generation = 0;
};

/** Results that a scan hands over; the receiver merges them until it takes them. */
struct ScanBatch
{
    juce::Array<PresetEntry> entries;
    juce::Array<PresetFolderEntry> folderEntries;
    juce::Array<ScanSignature> signatures;
    bool reset = false; // the live library is to be replaced: folders and signatures come with it
    bool unchanged = false; // nothing changed on disk: the live library stays
    bool finished = false; // the last batch of its scan
    int skippedFiles = 0; // in the last batch: ".vlp" files the walk left out
    juce::uint32 generation = 0;
};

/**
    The "Preset Browser Scanner" thread: walks every location, reads each preset's metadata
    and hands its findings to a Sink in batches of 32 entries. A scan that is asked to stop
    hands over nothing more.
*/
class PresetScanner : private juce::Thread
{
public:
    /** Receives a scan's batches on the scanner thread. */
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void receiveScanBatch (ScanBatch&& batch) = 0;
    };

    explicit PresetScanner (Sink& sinkToUse);
    ~PresetScanner() override;

    /** Starts a scan at low priority; a scan still running is stopped first. */
    void start (ScanInputs inputs);

    /** Asks the scan to stop and waits for the thread to end. */
    void stop();

    bool isRunning() const { return isThreadRunning(); }

    /** True once the running scan has been asked to stop. */
    bool isStopRequested() const { return threadShouldExit(); }

    static constexpr int batchSize = 32;
    static inline const juce::String threadName { "Preset Browser Scanner" };

    using ExitCheck = std::function<bool()>;

    /** Collects the preset files and folders below folder, depth first. Links to folders
        and staging folders (".corvel-...") are skipped; hidden folders are scanned; a link
        to a preset file is a preset file. A ".vlp" that is no regular file (a named pipe,
        a dangling link) or is far larger than any preset is not read but counted in
        skipped. Returns false when stopped by exitRequested. */
    static bool scanFolder (const juce::File& folder,
                            juce::StringArray& presetFiles,
                            juce::StringArray& folders,
                            int& skipped,
                            const ExitCheck& exitRequested);

    /** Sorts paths in natural order and removes repeats (the first stays). */
    static void sortAndRemoveRepeats (juce::StringArray& paths);

    static juce::Array<ScanSignature> buildScanSignatures (const PresetLocations& locations,
                                                           const juce::StringArray& presetFiles,
                                                           const juce::StringArray& folders);

    static juce::Array<PresetFolderEntry> buildFolderEntries (const PresetLocations& locations,
                                                              const juce::StringArray& folders);

    /** The library entry of one preset file, its metadata read from the file. */
    static PresetEntry
    makeEntry (const PresetLocations& locations, const juce::String& path, const FavouriteKeys& favourites);

private:
    void run() override;
    void post (ScanBatch&& batch);

    Sink& sink;
    ScanInputs inputs;
};
} // namespace corvel
