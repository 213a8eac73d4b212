// Audio thread and message thread at once: the audio thread runs processBlock under the
// callback lock (as the plug-in wrappers do) while another thread sets random parameter
// values and retunes Custom vowels. The output must stay finite throughout.

#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (AudioSoakConcurrency, RandomParametersWhileProcessing)
{
    namespace P = ParameterIndex;

    TessaraAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (1);

            while (! stop.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

                {
                    const juce::ScopedLock sl (processor.getCallbackLock());
                    processor.processBlock (buffer, midi);
                }

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        if (! std::isfinite (buffer.getSample (ch, i)))
                            finite.store (false);

                ++blocks;
            }
        });

    juce::Random random (2);

    for (int change = 0; change < 4000 || blocks.load() < 200; ++change)
    {
        processor.getParameterAt (random.nextInt (P::count)).setValue (random.nextFloat());

        if (change % 97 == 0)
            processor.setCustomVowel (random.nextInt (10),
                                      "x",
                                      { random.nextInt (5000), random.nextInt (5000), random.nextInt (20000) });

        if (change % 16 == 0)
            std::this_thread::yield();
    }

    stop.store (true);
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GE (blocks.load(), 200);
}
