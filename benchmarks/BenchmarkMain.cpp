// Entry point of the benchmark binary: JUCE's message manager exists for the whole run
// (components, timers and async updaters need it), and HOME and XDG_DATA_HOME point at
// a fresh temporary folder so no benchmark touches real user data (nor, with
// notifications off there, the network).
//
// After the usual report it prints a summary: for every benchmark its median time per
// iteration (CPU time of its thread, or wall-clock time where it uses real time) over the
// repetitions (--benchmark_repetitions; the run itself without them),
// for every benchmark that reports the counter "audioSeconds" (seconds of audio one
// iteration processes) its real-time factor, and for every benchmark named "Group/Case"
// its median relative to the median of "Group/Baseline".

#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;

            const auto isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

            if (run.run_type != Run::RT_Iteration && ! isMedian)
                continue;

            auto& result = find (run.run_name.function_name);

            if (const auto counter = run.counters.find ("audioSeconds"); counter != run.counters.end())
                result.audioSeconds = counter->second.value;

            // The CPU time of the benchmark's thread, so that what other processes on the
            // machine take is not counted; wall-clock time for benchmarks that ask for it
            // (their work runs on other threads).
            const auto usesRealTime = ! run.run_name.time_type.empty();
            const auto seconds = (usesRealTime ? run.real_accumulated_time : run.cpu_accumulated_time)
                                 / static_cast<double> (run.iterations);

            if (run.run_type == Run::RT_Iteration)
            {
                result.repetitions.push_back (seconds);
            }
            else
            {
                result.reportedMedian = seconds;
                result.reportedRuns = static_cast<int> (run.repetitions);
            }
        }

        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary() const
    {
        std::map<std::string, double> baselines;

        for (const auto& r : results)
            if (const auto slash = r.name.find ('/');
                slash != std::string::npos && r.name.substr (slash + 1) == "Baseline")
                baselines[r.name.substr (0, slash)] = r.median();

#ifdef TESSARA_BENCHMARK_BUILD_TYPE
        if (std::string (TESSARA_BENCHMARK_BUILD_TYPE) != "Release")
            std::printf ("\nNote: built as %s, not with the shipped Release flags; the figures are not the "
                         "plug-in's.\n",
                         TESSARA_BENCHMARK_BUILD_TYPE);
#endif

        std::printf ("\n%-44s %8s %16s %16s %12s\n",
                     "Summary (medians)",
                     "runs",
                     "us / iteration",
                     "real-time factor",
                     "x baseline");

        // By name, whatever order interleaved repetitions ran in.
        auto sorted = results;
        std::sort (sorted.begin(), sorted.end(), [] (const Result& a, const Result& b) { return a.name < b.name; });

        for (const auto& r : sorted)
        {
            const auto median = r.median();

            if (! (median > 0.0))
                continue;

            std::printf ("%-44s %8d %16.3f", r.name.c_str(), r.runs(), median * 1.0e6);

            if (r.audioSeconds > 0.0)
                std::printf (" %16.1f", r.audioSeconds / median);
            else
                std::printf (" %16s", "-");

            const auto slash = r.name.find ('/');
            const auto baseline =
                slash != std::string::npos ? baselines.find (r.name.substr (0, slash)) : baselines.end();

            if (baseline != baselines.end() && baseline->second > 0.0)
                std::printf (" %12.2f", median / baseline->second);
            else
                std::printf (" %12s", "-");

            std::printf ("\n");
        }
    }

private:
    struct Result
    {
        std::string name;
        std::vector<double> repetitions; // seconds per iteration, one per repetition
        double reportedMedian = 0.0; // the median the library computed, when it shows only that
        int reportedRuns = 0;
        double audioSeconds = 0.0;

        double median() const
        {
            if (repetitions.empty())
                return reportedMedian;

            auto sorted = repetitions;
            std::sort (sorted.begin(), sorted.end());
            const auto n = sorted.size();
            return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
        }

        int runs() const { return repetitions.empty() ? reportedRuns : static_cast<int> (repetitions.size()); }
    };

    Result& find (const std::string& name)
    {
        for (auto& r : results)
            if (r.name == name)
                return r;

        results.push_back ({ name, {}, 0.0, 0, 0.0 });
        return results.back();
    }

    std::vector<Result> results;
};
} // namespace

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tessara-bench-XXXXXX";
    const auto* dir = ::mkdtemp (pattern);
    const juce::File home (juce::String (dir != nullptr ? dir : "/tmp/tessara-bench"));
    home.getChildFile (".local/share").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    // Processors built here check no notice feed: no download thread, no network.
    {
        GlobalSettings settings;
        settings.loadMakerSettings();
        settings.setMakerBool (ProductInfo::Keys::notificationsOn, false);
        settings.saveMakerSettings();
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        reporter.printSummary();
        benchmark::Shutdown();
        juce::DeletedAtShutdown::deleteAll();
    }

    home.deleteRecursively();
    return 0;
}
