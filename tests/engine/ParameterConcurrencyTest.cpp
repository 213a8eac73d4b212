#include "engine/TessaraAudioProcessor.h"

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

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (1);

            while (running.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

                const juce::ScopedLock sl (processor.getCallbackLock());

                if (! processor.isSuspended())
                    processor.processBlock (buffer, midi);

                ++blocks;
            }
        });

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

    while (blocks.load() < 10)
        std::this_thread::yield();

    running = false;
    audio.join();
}
