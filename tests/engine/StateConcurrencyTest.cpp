// State saves and loads on a host's threads while audio runs and the editor reads.

#include "support/HostAudioThread.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace StateTestSupport;

// Four threads share one processor: a loader that alternates between two states, an audio thread,
// an editor that reads and changes settings, and this one, which saves. A save must hold the parts
// of one state alone, so the preset name it carries decides which vowel names and which Mix value
// must stand beside it.
TEST (StateConcurrency, SavesSeeWholeStatesWhileOthersLoadPlayAndRead)
{
    TessaraAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    FakeClipboard clipboard;
    clipboard.install (processor);

    // Two states that differ in every part a save carries.
    const auto chunkA = chunkForText (
        makeState (
            { { "Mix", "0.25" }, { "VowelNames", "a|a|a|a|a|a|a|a|a|a" }, { "Preset", "A" }, { "Parameter", "10" } })
            ->toString());
    const auto chunkB = chunkForText (
        makeState (
            { { "Mix", "0.75" }, { "VowelNames", "b|b|b|b|b|b|b|b|b|b" }, { "Preset", "B" }, { "Parameter", "20" } })
            ->toString());

    std::atomic<bool> stop { false };

    std::thread loader (
        [&]
        {
            while (! stop)
                for (const auto* chunk : { &chunkA, &chunkB })
                    processor.setStateInformation (chunk->getData(), (int) chunk->getSize());
        });

    // As a plug-in wrapper runs the processor: under its callback lock.
    HostAudioThread audio (processor, 0.0f);

    std::thread editor (
        [&]
        {
            while (! stop)
            {
                {
                    // Only tries the lock, so a pass in which another thread holds it skips the
                    // snapshot and goes on with the calls below instead of waiting.
                    const juce::ScopedTryLock tl (processor.getCallbackLock());

                    if (tl.isLocked())
                    {
                        EXPECT_EQ (processor.getEditorSnapshot().customVowelNames.size(), 10);
                    }
                }

                processor.copyStateToClipboard();

                // The window's lock messages and settings rows, on its own thread.
                processor.setParameterLocks ({ "Mix", "Bypass" });
                EXPECT_LE (processor.getParameterLocks().size(), 2);
                processor.setHiddenPanel (! processor.getHiddenPanel());
            }
        });

    const auto end = juce::Time::getMillisecondCounter() + 500;
    int saves = 0;

    // Runs for at least 500 ms and at least 20 saves, so a slow machine still checks enough of
    // them.
    while (juce::Time::getMillisecondCounter() < end || saves < 20)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        ++saves;

        const auto e = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_NE (e, nullptr);

        const auto locks = e->getStringAttribute ("ParameterLock");
        // The editor sets both locks in one call, so a save may find none or both, but "Mix" alone
        // would be a half-written list.
        EXPECT_TRUE (locks.isEmpty() || locks == "Mix|Bypass") << locks;

        const auto names = e->getStringAttribute ("VowelNames");
        const auto preset = e->getStringAttribute ("Preset");

        if (preset == "(Init)")
            continue; // before the first load

        const auto isA = preset == "A";
        EXPECT_TRUE (isA || preset == "B") << preset;
        EXPECT_EQ (names, isA ? "a|a|a|a|a|a|a|a|a|a" : "b|b|b|b|b|b|b|b|b|b");
        // 0.25 and 0.75 are exact in binary, so they can be compared without a tolerance.
        EXPECT_EQ (e->getDoubleAttribute ("Mix"), isA ? 0.25 : 0.75);
    }

    // The loader and editor loops end only on this flag, so it must be set before the joins.
    stop = true;
    loader.join();
    audio.stop();
    editor.join();

    EXPECT_FALSE (processor.isSuspended());
    // The editor thread filled the fake clipboard, so its text is read only after the join.
    EXPECT_TRUE (clipboard.text.contains ("Tessara_SETTINGS"));
}
