// Scanning a presets folder of 10 000 presets on the scanner thread, as the browser does:
// a full scan (walk, signatures and every preset's metadata) and a rescan that finds
// nothing changed (walk and signatures only). "per_preset" is the wall time per preset.

#include "presets/PresetLibrary.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int presetCount = 10000;

/** 10 000 preset files in 20 banks of 5 categories, written once per run. */
class ScanBenchmarkFolder
{
public:
    ScanBenchmarkFolder()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("tessara-scan-benchmark", {}, false))
    {
        juce::String body ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Tessara_SETTINGS");

        for (int i = 0; i < 39; ++i)
            body << "\r\n    Parameter" << i << "=\"0." << (i * 7919 % 1000) << "\"";

        body
            << ">\r\n  <PresetMetadata rating=\"3\" tags=\"warm, vowel\" author=\"Bench\"/>\r\n</Tessara_SETTINGS>\r\n";

        for (int i = 0; i < presetCount; ++i)
        {
            const auto file = root.getChildFile ("Bank " + juce::String (i % 20 + 1))
                                  .getChildFile ("Category " + juce::String (i / 20 % 5 + 1))
                                  .getChildFile ("Preset " + juce::String (i + 1) + ".vlp");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (body, false, false, nullptr);
        }
    }

    ~ScanBenchmarkFolder() { root.deleteRecursively(); }

    const juce::File root;
};

const ScanBenchmarkFolder& folder()
{
    static const ScanBenchmarkFolder instance;
    return instance;
}

/** A library over the benchmark folder whose batches are applied as they arrive. */
class ScanRunner
{
public:
    ScanRunner() { library.setPresetRoot (folder().root.getFullPathName()); }

    void scanToEnd()
    {
        library.startScan();

        while (! library.applyPendingBatch().finished)
            batchReady.wait (1000);
    }

    juce::WaitableEvent batchReady;
    corvel::PresetLibrary library { folder().root.getSiblingFile ("tessara-scan-benchmark.fav"),
                                    [this] { batchReady.signal(); } };
};

void reportPerPreset (benchmark::State& state, int presets)
{
    state.counters["presets"] = presets;
    state.counters["per_preset"] = benchmark::Counter ((double) state.iterations() * presets,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PresetScanFull (benchmark::State& state)
{
    ScanRunner runner;

    for (auto _ : state)
    {
        runner.library.resetScanFingerprint();
        runner.scanToEnd();
    }

    reportPerPreset (state, runner.library.getEntries().size());
}

void PresetScanUnchanged (benchmark::State& state)
{
    ScanRunner runner;
    runner.scanToEnd();

    for (auto _ : state)
        runner.scanToEnd();

    reportPerPreset (state, runner.library.getEntries().size());
}
} // namespace

BENCHMARK (PresetScanFull)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (PresetScanUnchanged)->Unit (benchmark::kMillisecond)->UseRealTime();
