// A library of 3 000 presets of which all 3 000 are favourites, as a user who stars every
// preset has: a star click (the favourites file reloaded under its lock, changed and saved,
// every entry's flag set again) and a rescan that finds nothing changed (the favourites
// file reloaded, the walk and the signatures, every entry's flag set again).

#include "presets/PresetLibrary.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int presetCount = 3000;

/** 3 000 presets in 10 banks, each of them a favourite; written once per run. */
class FavouritesBenchmarkFolder
{
public:
    FavouritesBenchmarkFolder()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("tessara-favourites-benchmark", {}, false))
        , favouritesFile (root.getSiblingFile (root.getFileName() + ".fav"))
    {
        const juce::String body ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Tessara_SETTINGS Mix=\"0.5\">\r\n"
                                 "  <PresetMetadata rating=\"3\" tags=\"warm\" author=\"Bench\"/>\r\n"
                                 "</Tessara_SETTINGS>\r\n");
        juce::XmlElement favourites ("VelmoraPresetFavorites");

        for (int i = 0; i < presetCount; ++i)
        {
            const auto relative = "Bank " + juce::String (i % 10 + 1) + "/Preset " + juce::String (i + 1) + ".vlp";
            const auto file = root.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (body, false, false, nullptr);
            favourites.createNewChildElement ("Preset")->setAttribute ("path", relative);
        }

        favourites.writeTo (favouritesFile);
    }

    ~FavouritesBenchmarkFolder()
    {
        root.deleteRecursively();
        favouritesFile.deleteFile();
    }

    const juce::File root, favouritesFile;
};

const FavouritesBenchmarkFolder& folder()
{
    static const FavouritesBenchmarkFolder instance;
    return instance;
}

/** A scanned library over the folder whose batches are applied as they arrive. */
class FavouritesRunner
{
public:
    FavouritesRunner()
    {
        library.setPresetRoot (folder().root.getFullPathName());
        scanToEnd();
    }

    void scanToEnd()
    {
        library.startScan();

        while (! library.applyPendingBatch().finished)
            batchReady.wait (1000);
    }

    juce::WaitableEvent batchReady;
    corvel::PresetLibrary library { folder().favouritesFile, [this] { batchReady.signal(); } };
};

void PresetFavouriteStarClick (benchmark::State& state)
{
    FavouritesRunner runner;
    const auto key = runner.library.getEntries().getFirst().favouriteKey;
    auto favourite = false;

    for (auto _ : state)
    {
        runner.library.setFavourite (key, favourite);
        favourite = ! favourite;
    }

    runner.library.setFavourite (key, true);
    state.counters["favourites"] = (double) runner.library.getFavourites().size();
}

void PresetFavouriteUnchangedRescan (benchmark::State& state)
{
    FavouritesRunner runner;

    for (auto _ : state)
        runner.scanToEnd();

    state.counters["favourites"] = (double) runner.library.getFavourites().size();
}
} // namespace

BENCHMARK (PresetFavouriteStarClick)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (PresetFavouriteUnchangedRescan)->Unit (benchmark::kMillisecond)->UseRealTime();
