/*
 * Holds the native file dialogs to one answer for each request. A chooser appears later, from the
 * message loop, as the current modal component, and its callback gets an empty file when it is
 * cancelled, pushed aside by a newer request or still open when the dialogs object is destroyed.
 */
#include "PresetTestFolder.h"

#include "presets/NativePresetFileDialogs.h"

TEST (NativePresetFileDialogs, ANewChooserAnswersTheOpenOneAsCancelled)
{
    corvel::NativePresetFileDialogs dialogs;
    const corvel::FileChooserRequest request { "Import Presets",
                                               juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                               "*.zip",
                                               juce::FileBrowserComponent::openMode
                                                   | juce::FileBrowserComponent::canSelectFiles,
                                               nullptr };

    juce::Array<juce::File> first, second;
    dialogs.chooseFile (request, [&] (const juce::File& chosen) { first.add (chosen); });
    ASSERT_TRUE (presettest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000));
    EXPECT_TRUE (first.isEmpty());

    // The first request is answered inside this call, so the check that follows needs no pumping.
    dialogs.chooseFile (request, [&] (const juce::File& chosen) { second.add (chosen); });
    EXPECT_EQ (first, juce::Array<juce::File> (juce::File()));

    // Closing the chooser that is open answers it as cancelled, once.
    ASSERT_TRUE (presettest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000));
    juce::Component::getCurrentlyModalComponent()->exitModalState (0);
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! second.isEmpty(); }, 3000));
    // Gives a late second answer 50 ms to arrive; without this the count of one would be checked
    // too early to catch it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (second, juce::Array<juce::File> (juce::File()));
    EXPECT_EQ (first.size(), 1);
}

TEST (NativePresetFileDialogs, AChooserOpenAtTheEndAnswersAsCancelled)
{
    juce::Array<juce::File> answers;

    {
        // The inner block destroys the dialogs while the chooser is open. The answers array lies
        // outside it because the callback still writes to it during destruction.
        corvel::NativePresetFileDialogs dialogs;
        dialogs.chooseFile ({ "Export Presets",
                              juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                              {},
                              juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectDirectories,
                              nullptr },
                            [&] (const juce::File& chosen) { answers.add (chosen); });
        ASSERT_TRUE (
            presettest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000));
        EXPECT_TRUE (answers.isEmpty());
    }

    EXPECT_EQ (answers, juce::Array<juce::File> (juce::File()));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (answers.size(), 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
