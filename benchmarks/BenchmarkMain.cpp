// Entry point of the benchmark binary: JUCE's message manager exists for the whole run
// (components, timers and async updaters need it), and HOME and XDG_DATA_HOME point at
// a fresh temporary folder so no benchmark touches real user data (nor, with
// notifications off there, the network).
//
// After the usual report it prints a summary: for every benchmark that reports the
// counter "audioSeconds" (seconds of audio one iteration processes) its real-time factor,
// and for every benchmark named "Group/Case" its time relative to "Group/Baseline". With
// --benchmark_repetitions the fastest repetition of each benchmark counts.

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
struct Result
{
    std::string name;
    double secondsPerIteration = 0.0;
    double audioSeconds = 0.0;
};

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;

            Result result;
            result.name = run.run_name.function_name;
            result.secondsPerIteration = run.real_accumulated_time / static_cast<double> (run.iterations);

            if (const auto counter = run.counters.find ("audioSeconds"); counter != run.counters.end())
                result.audioSeconds = counter->second.value;

            // With repetitions, the fastest run counts: it is the one least disturbed.
            const auto same = std::find_if (results.begin(),
                                            results.end(),
                                            [&result] (const Result& r) { return r.name == result.name; });

            if (same == results.end())
                results.push_back (result);
            else if (result.secondsPerIteration < same->secondsPerIteration)
                *same = result;
        }

        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary() const
    {
        std::map<std::string, double> baselines;

        for (const auto& r : results)
            if (const auto slash = r.name.find ('/');
                slash != std::string::npos && r.name.substr (slash + 1) == "Baseline")
                baselines[r.name.substr (0, slash)] = r.secondsPerIteration;

        std::printf ("\n%-40s %16s %16s\n", "Summary", "real-time factor", "x baseline");

        for (const auto& r : results)
        {
            const auto group = r.name.substr (0, r.name.find ('/'));

            if (r.audioSeconds <= 0.0 && baselines.count (group) == 0)
                continue;

            std::printf ("%-40s", r.name.c_str());

            if (r.audioSeconds > 0.0 && r.secondsPerIteration > 0.0)
                std::printf (" %16.1f", r.audioSeconds / r.secondsPerIteration);
            else
                std::printf (" %16s", "-");

            const auto slash = r.name.find ('/');
            const auto baseline =
                slash != std::string::npos ? baselines.find (r.name.substr (0, slash)) : baselines.end();

            if (baseline != baselines.end() && baseline->second > 0.0)
                std::printf (" %16.2f", r.secondsPerIteration / baseline->second);
            else
                std::printf (" %16s", "-");

            std::printf ("\n");
        }
    }

private:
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
