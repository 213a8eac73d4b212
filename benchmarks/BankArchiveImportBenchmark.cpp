// Importing a bank archive of 1 000 presets (10 categories, compression level 9, as the
// browser exports them): planning the import, installing it as a new bank (extraction into
// the staging folder, byte checks, times, the swap) and installing it over the bank it
// already is (the old bank set aside and removed). "per_preset" is the wall time per preset.

#include "presets/BankArchives.h"

#include <benchmark/benchmark.h>

namespace
{
// Used both to build the archive and to check each install, so a timed pass counts as good only
// when every entry of the archive arrived.
constexpr int presetCount = 1000;

/** The archive and a presets root to import it into, made once per run. */
class ImportBenchmarkFiles
{
public:
    ImportBenchmarkFiles()
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("tessara-import-benchmark", {}, false))
        , root (base.getChildFile ("presets"))
        , archive (base.getChildFile ("Tessara Imported Presets.zip"))
    {
        juce::String body ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Tessara_SETTINGS");

        // The values come from a fixed formula, so each run packs the same text: Parameter1 gets
        // 7919 % 1000, written as 0.919, and Parameter2 gets 0.838.
        for (int i = 0; i < 39; ++i)
            body << "\r\n    Parameter" << i << "=\"0." << (i * 7919 % 1000) << "\"";

        body
            << ">\r\n  <PresetMetadata rating=\"3\" tags=\"warm, vowel\" author=\"Bench\"/>\r\n</Tessara_SETTINGS>\r\n";

        juce::ZipFile::Builder builder;

        for (int i = 0; i < presetCount; ++i)
        {
            // The number makes every preset's text different; Preset 1 has the author "Bench 0".
            const auto text = body.replace ("Bench", "Bench " + juce::String (i));
            // The stream has to keep its own copy, because the memory block is a temporary that is
            // gone before writeToStream reads the entry. The builder owns the stream. Index 0
            // becomes Category 1/Preset 1 and index 999 becomes Category 10/Preset 1000.
            builder.addEntry (
                new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true),
                corvel::BankArchives::compressionLevel,
                "Imported/Category " + juce::String (i % 10 + 1) + "/Preset " + juce::String (i + 1) + ".vlp",
                juce::Time::getCurrentTime());
        }

        // Creates base along with root, which gives the archive a folder to be written into.
        root.createDirectory();
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
    }

    ~ImportBenchmarkFiles() { base.deleteRecursively(); }

    // The order matters: root and archive are initialised from base, so base has to be declared
    // first.
    const juce::File base, root, archive;
};

const ImportBenchmarkFiles& files()
{
    // Built at the first call and shared by all the benchmarks; its destructor removes the folder
    // when the program exits.
    static const ImportBenchmarkFiles instance;
    return instance;
}

void reportPerPreset (benchmark::State& state)
{
    state.counters["presets"] = presetCount;
    // A rate divides by the measured time and kInvert turns it over: 10 iterations in 2 s give 2 /
    // (10 * 1000) = 0.0002 s per preset.
    state.counters["per_preset"] = benchmark::Counter ((double) state.iterations() * presetCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int install (const corvel::ArchiveImportPlan& plan, bool replace)
{
    int installed = 0;
    const auto result = corvel::BankArchives::installBank (files().archive, plan, files().root, replace, installed);
    // A failure becomes -1, which can't equal presetCount, so the callers need one comparison for
    // both a failed and an incomplete import.
    return result.wasOk() ? installed : -1;
}

void BankArchivePlanImport (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (corvel::BankArchives::planImport (files().root, files().archive));

    reportPerPreset (state);
}

void BankArchiveImportNewBank (benchmark::State& state)
{
    // Planned once before the loop and reused, so the time for planning stays out of the figure.
    const auto plan = corvel::BankArchives::planImport (files().root, files().archive);

    for (auto _ : state)
    {
        if (install (plan, false) != presetCount)
            state.SkipWithError ("the import failed");

        // Removing the bank is not timed, but it has to happen in each pass so that the next one
        // installs into a root without it.
        state.PauseTiming();
        juce::File (plan.targetFolder).deleteRecursively();
        state.ResumeTiming();
    }

    reportPerPreset (state);
}

void BankArchiveImportReplacingTheBank (benchmark::State& state)
{
    const auto plan = corvel::BankArchives::planImport (files().root, files().archive);
    // This untimed install puts the bank in place, so that the first timed pass already replaces
    // one.
    install (plan, false);

    for (auto _ : state)
        if (install (plan, true) != presetCount)
            state.SkipWithError ("the import failed");

    // The root is shared by the whole run, so the bank is removed for whichever benchmark or
    // repetition comes next.
    juce::File (plan.targetFolder).deleteRecursively();
    reportPerPreset (state);
}
} // namespace

BENCHMARK (BankArchivePlanImport)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BankArchiveImportNewBank)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BankArchiveImportReplacingTheBank)->Unit (benchmark::kMillisecond)->UseRealTime();
