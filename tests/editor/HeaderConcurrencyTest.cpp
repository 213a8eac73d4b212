// The header's randomizer and the settings rows that change the engine, used while the
// host's audio thread runs the processor.

#include "engine/ParameterIndex.h"

#include "support/HostAudioThread.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** A juce::PopupMenu item's action found by its texts, root first. */
std::function<void()> actionOf (const juce::PopupMenu& menu, const juce::StringArray& path)
{
    // The path goes one level down per text: for the state row and its copy entry, the first pass
    // steps into the submenu that item owns and the second returns a copy of the entry's function.
    // An empty function comes back when the last text has no match, so callers test the result
    // first.
    const auto* level = &menu;

    for (int i = 0; i < path.size(); ++i)
        for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
            if (it.getItem().text == path[i])
            {
                if (i == path.size() - 1)
                    return it.getItem().action;

                level = it.getItem().subMenu.get();
                break;
            }

    return {};
}

/** A host thread that saves the state over and over and restores the first save every
    restoreEvery saves, as some hosts do off the message thread. */
class HostSaveThread
{
public:
    HostSaveThread (TessaraAudioProcessor& p, int restoreEvery)
        : processor (p)
    {
        // The first save is taken before the thread starts; after that only the thread reads it,
        // so it needs no lock.
        processor.getStateInformation (saved);
        thread = std::thread (
            [this, restoreEvery]
            {
                while (! stop)
                {
                    juce::MemoryBlock state;
                    processor.getStateInformation (state);

                    // The count is tested before it goes up, so with restoreEvery at 8 the
                    // restores follow saves 1, 9, 17 and so on. It must not be zero.
                    if (saves++ % restoreEvery == 0)
                        processor.setStateInformation (saved.getData(), (int) saved.getSize());
                }
            });
    }

    // A failed ASSERT leaves the test early; joining here keeps a running std::thread from being
    // destroyed, which would end the program.
    ~HostSaveThread() { join(); }

    void join()
    {
        // The pass under way still ends before the join returns, and a second call finds nothing
        // to join.
        stop = true;

        if (thread.joinable())
            thread.join();
    }

    int getSaves() const { return saves.load(); }

private:
    TessaraAudioProcessor& processor;
    juce::MemoryBlock saved;
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 };
    std::thread thread;
};
} // namespace

TEST (HeaderConcurrency, RandomizerExtendedRangesAndPasteWhileAudioRuns)
{
    using L = TessaraPluginWindow::SettingsLabels;

    wintest::EditorFixture fixture;
    auto& processor = fixture.processor;
    auto& window = fixture.window();
    processor.prepareToPlay (48000.0, 256);

    juce::String clipboard;
    auto io = TessaraAudioProcessor::StateIo::system();
    // Copy and paste share this local string in place of the system clipboard; the paths below run
    // copy before paste, so a round pastes what it has just copied.
    io.copyText = [&] (const juce::String& text) { clipboard = text; };
    io.pasteText = [&] { return clipboard; };
    processor.setStateIo (io);

    HostAudioThread audio (processor);

    for (int round = 0; round < 40; ++round)
    {
        window.randomizeControls();
        window.refresh();

        window.buildSettingsRows();
        const auto& menu = window.getSettingsMenu();

        for (const auto& path : { juce::StringArray (L::extendRate),
                                  juce::StringArray (L::extendSmooth),
                                  juce::StringArray ({ L::state, L::copyState }),
                                  juce::StringArray ({ L::state, L::pasteState }) })
        {
            const auto action = actionOf (menu, path);
            ASSERT_TRUE (action != nullptr) << path.joinIntoString (" > ");
            action();
        }

        uitest::pump (5);
    }

    audio.stop();

    EXPECT_GT (audio.getBlocks(), 0);
    EXPECT_TRUE (audio.outputWasFinite());
}

TEST (HeaderConcurrency, LockChangesWhileTheHostSavesAndRestoresOnAnotherThread)
{
    wintest::EditorFixture fixture;
    auto& processor = fixture.processor;
    auto& window = fixture.window();

    HostSaveThread host (processor, 8);

    // Both bounds must be met: 200 rounds may be over before the other thread has had much time to
    // run, so the loop goes on until 50 saves have been made.
    for (int round = 0; round < 200 || host.getSaves() < 50; ++round)
        window.actionListenerCallback (round % 2 == 0 ? "LockParameterAll" : "unLockParameterAll");

    host.join();
    EXPECT_GT (host.getSaves(), 0);
    // With the host thread joined, no restore can undo this lock before the state is read.
    window.actionListenerCallback ("LockParameterAll");
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getStringAttribute ("ParameterLock").contains ("Bypass"));
}

TEST (HeaderConcurrency, EditorOpensAndClosesWhileTheHostSavesAndRestoresOnAnotherThread)
{
    TessaraAudioProcessor processor;
    // Declared after the processor, so it is destroyed, and its thread joined, before the
    // processor it refers to.
    HostSaveThread host (processor, 4);

    for (int round = 0; round < 4 || host.getSaves() < 20; ++round)
    {
        TessaraProcessorEditor editor (processor);
        editor.getWindow()->refresh();
        editor.getWindow()->actionListenerCallback ("LockParameterAll");
    }

    host.join();
    EXPECT_GT (host.getSaves(), 0);
}
