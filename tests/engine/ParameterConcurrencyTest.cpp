#include "engine/TessaraAudioProcessor.h"
#include "support/HostAudioThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// One thread runs the audio callback the way a plug-in wrapper does (under the
// callback lock), others write random values to every parameter and read what the
// editor and the host read. ThreadSanitizer runs this suite.
TEST (ParameterConcurrency, AudioThreadAndParameterWritersShareTheEngine)
{
    TessaraAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    HostAudioThread audio (processor, 1.0f, 1);

    std::thread writer (
        [&]
        {
            juce::Random random (2);
            const auto& parameters = processor.getParameters();

            for (int i = 0; i < 20000; ++i)
                parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());
        });

    std::thread reader (
        [&]
        {
            const auto& parameters = processor.getParameters();

            for (int i = 0; i < 5000; ++i)
            {
                auto* p = parameters[i % parameters.size()];
                EXPECT_FALSE (p->getText (p->getValue(), 100).isEmpty());
                EXPECT_TRUE (std::isfinite (processor.getDisplayedDrift()));

                const juce::ScopedTryLock tl (processor.getCallbackLock());

                if (tl.isLocked())
                {
                    EXPECT_GE (processor.getEditorSnapshot().vowelCount, 2);
                }
            }
        });

    writer.join();
    reader.join();

    audio.waitForBlocks (10);
    audio.stop();
}

// Two threads set the same parameter at the same moment, round after round: whichever
// value the parameter ends up holding is the one the engine runs with.
TEST (ParameterConcurrency, SimultaneousWritersLeaveTheEngineAtTheStoredValue)
{
    TessaraAudioProcessor processor;
    auto& parameter = processor.getParameterAt (ParameterIndex::driftAmount);

    constexpr int rounds = 5000;
    std::atomic<int> round { 0 }, finished { 0 };

    const auto writer = [&] (float v)
    {
        for (int r = 1; r <= rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();

            parameter.setValue (v + static_cast<float> (r % 100) * 0.001f);
            ++finished;
        }
    };

    std::thread first (writer, 0.2f), second (writer, 0.6f);
    auto mismatches = 0;

    for (int r = 1; r <= rounds; ++r)
    {
        finished = 0;
        round = r;

        while (finished.load() < 2)
            std::this_thread::yield();

        // "Drift Amount" shows its engine value as the displayed drift.
        mismatches += processor.getDisplayedDrift() != parameter.getValue() ? 1 : 0;
    }

    first.join();
    second.join();
    EXPECT_EQ (mismatches, 0);
}
