// Audio thread and message thread at once: the audio thread runs processBlock under the
// callback lock (as the plug-in wrappers do) while another thread sets random parameter
// values and retunes Custom vowels. The output must stay finite throughout.

#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "support/HostAudioThread.h"

#include <gtest/gtest.h>

#include <thread>

TEST (AudioSoakConcurrency, RandomParametersWhileProcessing)
{
    namespace P = ParameterIndex;

    TessaraAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    HostAudioThread audio (processor, 1.0f, 1);

    juce::Random random (2);

    for (int change = 0; change < 4000 || audio.getBlocks() < 200; ++change)
    {
        processor.getParameterAt (random.nextInt (P::count)).setValue (random.nextFloat());

        if (change % 97 == 0)
            processor.setCustomVowel (random.nextInt (10),
                                      "x",
                                      { random.nextInt (5000), random.nextInt (5000), random.nextInt (20000) });

        if (change % 16 == 0)
            std::this_thread::yield();
    }

    audio.stop();

    EXPECT_TRUE (audio.outputWasFinite());
    EXPECT_GE (audio.getBlocks(), 200);
}
