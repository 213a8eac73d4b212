/*
 * Runs a preset browser over a small folder of real preset files and drives it through an attached
 * preset box, to check stepping, scanning and writing. The fixture plays the host with two
 * callbacks: one reports hostPath, the other counts a load and copies the browser's current path
 * back into hostPath. SetUp does not scan, so a test either scans to the end first or acts while a
 * scan is pending or running. Scans, message boxes and following the host advance on the message
 * loop, so tests pump it before they look at the outcome.
 */
#include "PresetTestFolder.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/PresetMetadata.h"
#include "support/ScopedFileSizeLimit.h"

namespace
{
/** A browser coupled to a preset box and a pretend host that loads what it is told. */
class PresetBrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.writePreset ("Pads/Cold/Ice.vlp", {}, "<PresetMetadata rating=\"2\" tags=\"cold\" author=\"Bo\"/>");
        // As plain text "Pad 10" would sort before "Pad 2", so this pair shows that lists order
        // numbers by value.
        folder.writePreset ("Pads/Warm/Pad 2.vlp");
        folder.writePreset ("Pads/Warm/Pad 10.vlp");
        folder.writePreset ("Bass/Deep.vlp");
        folder.makeFolder ("Empty");

        browser->setPresetRoot (folder.getRoot().getFullPathName());
        attach();
    }

    void attach()
    {
        browser->attachToPresetBox (
            box,
            [this] { return hostPath; },
            [this]
            {
                ++loads;
                // Keeps the host's answer in line with the browser; a step compares the two and
                // goes on from the host's preset when they differ.
                hostPath = browser->getCurrentPresetPath();

                // Runs last because a hook may destroy the browser, after which the pointer must
                // not be used here.
                if (onLoad != nullptr)
                    onLoad();
            });
    }

    juce::String current() const
    {
        return juce::File (browser->getCurrentPresetPath()).getRelativePathFrom (folder.getRoot());
    }

    // Gives a position among the library's entries, not among the rows of the selected bank. Tests
    // take a negative result as not listed.
    int indexOf (const juce::String& relative) const
    {
        return browser->getLibrary().indexOfPath (folder.path (relative));
    }

    // Members are destroyed in reverse order, so the browser goes before the box it is attached
    // to, and the folder object goes last.
    presettest::PresetTestFolder folder;
    corvel::ComboboxSubmenu box;
    std::unique_ptr<corvel::PresetBrowser> browser = std::make_unique<corvel::PresetBrowser>();
    juce::String hostPath;
    int loads = 0;
    std::function<void()> onLoad;
};

/** The message box that is showing, closed when the test has looked at it. */
juce::Component* waitForModal()
{
    // Gives up after two seconds and then returns null, so callers assert on the result before
    // using it.
    presettest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 2000);
    return juce::Component::getCurrentlyModalComponent();
}

void closeModal()
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);

    // Leaving the modal state is finished asynchronously, so the loop has to run briefly before
    // the box is really gone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

using PresetBrowserNavigation = PresetBrowserFixture;
using PresetBrowserConcurrency = PresetBrowserFixture;
using PresetBrowserEdits = PresetBrowserFixture;
} // namespace

TEST_F (PresetBrowserNavigation, NextAndPreviousWrapThroughTheFilteredList)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    browser->selectBank ("Pads"); // Ice, Pad 2, Pad 10

    const std::pair<int, const char*> steps[] = {
        { +1, "Pads/Cold/Ice.vlp" }, // no current preset: next is the first
        { +1, "Pads/Warm/Pad 2.vlp" },  { +1, "Pads/Warm/Pad 10.vlp" },
        { +1, "Pads/Cold/Ice.vlp" }, // wraps to the first
        { -1, "Pads/Warm/Pad 10.vlp" }, // and back to the last
    };

    int expectedLoads = 0;

    for (const auto& [step, expected] : steps)
    {
        if (step < 0)
            box.selectPrevious();
        else
            box.selectNext();

        EXPECT_EQ (current(), expected);
        // The expected count rises inside the check, so a step that loads twice or not at all
        // fails at once.
        EXPECT_EQ (++expectedLoads, loads);
        EXPECT_EQ (hostPath, browser->getCurrentPresetPath());
        EXPECT_EQ (box.getText(), juce::File (expected).getFileNameWithoutExtension());
        EXPECT_EQ (browser->getSelectedEntry()->path, folder.path (expected));
    }

    // The host switched to a preset outside the list: previous goes to the last.
    hostPath = folder.path ("Bass/Deep.vlp");
    // Nothing is pumped in between, so the step itself has to ask the host. Going on from Pad 10,
    // where the loop above ended, would give Pad 2 instead.
    box.selectPrevious();
    EXPECT_EQ (current(), "Pads/Warm/Pad 10.vlp");
}

TEST_F (PresetBrowserNavigation, StepsSkipMissingFilesAndNeedPresets)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    browser->selectBank ("Pads");

    box.selectNext();
    ASSERT_EQ (current(), "Pads/Cold/Ice.vlp");

    // Deleted after the scan: skipped.
    ASSERT_TRUE (folder.getRoot().getChildFile ("Pads/Warm/Pad 2.vlp").deleteFile());
    // Without a rescan the list still holds Pad 2, so the step has to test the file itself and
    // moves from the first row over the second to the third.
    box.selectNext();
    EXPECT_EQ (current(), "Pads/Warm/Pad 10.vlp");

    // Every other file gone: the step loads nothing.
    ASSERT_TRUE (folder.getRoot().getChildFile ("Pads/Cold/Ice.vlp").deleteFile());
    ASSERT_TRUE (folder.getRoot().getChildFile ("Pads/Warm/Pad 10.vlp").deleteFile());
    const auto loadsBefore = loads;
    // The current preset's file is gone as well, so a full round finds nothing to load and has to
    // end rather than go on circling.
    box.selectNext();
    EXPECT_EQ (loads, loadsBefore);

    // An empty list drops the steps.
    browser->selectBank ("Empty");
    box.selectPrevious();
    box.selectNext();
    EXPECT_EQ (loads, loadsBefore);
}

TEST_F (PresetBrowserNavigation, TheHostsPresetIsFollowed)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    hostPath = folder.path ("Bass/Deep.vlp");
    // No call tells the browser about the new path; it has to notice by itself while messages are
    // dispatched, hence the wait.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return current() == "Bass/Deep.vlp"; }, 2000));
    EXPECT_EQ (box.getText(), "Deep");
    EXPECT_EQ (browser->getCurrentPresetName(), "Deep");

    // While the browser's own load runs, the host's answer does not move the current preset.
    onLoad = [&]
    {
        // Runs inside the load callback, after the fixture stored the browser's path, so host and
        // browser disagree at the moment of the sync.
        hostPath = folder.path ("Pads/Cold/Ice.vlp");
        browser->syncCurrentPreset();
        EXPECT_TRUE (browser->isLoading());
    };

    browser->selectBank ("Pads");
    box.selectPrevious();
    EXPECT_EQ (current(), "Pads/Warm/Pad 10.vlp");
    // The host still answers Ice after the load. These 250 ms give the browser time to follow it,
    // and it must stay on Pad 10 all the same.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    EXPECT_EQ (current(), "Pads/Warm/Pad 10.vlp");
    EXPECT_FALSE (browser->isLoading());
}

TEST_F (PresetBrowserNavigation, ALoadThatDestroysTheBrowserEndsTheSteps)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    browser->selectBank ("Pads");

    // The browser dies while stepPreset is still on the stack, so the step must not touch its
    // members once the callback returns.
    onLoad = [&] { browser.reset(); };
    browser->stepPreset (+1);
    EXPECT_EQ (browser, nullptr);
    EXPECT_EQ (loads, 1);

    // The box outlives the browser: no name, and steps do nothing.
    box.setCurrentPreset ("ignored", false, false);
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getCurrentFile(), "");
    box.selectNext();
    box.rebuildMenu (true);
    EXPECT_EQ (loads, 1);
}

TEST_F (PresetBrowserConcurrency, AStepQueuedDuringARealScanWaitsForItsEnd)
{
    browser->rescan();
    ASSERT_TRUE (browser->getLibrary().isScanning());

    box.selectNext();
    box.selectNext();
    EXPECT_EQ (loads, 0);

    // Both queued steps are kept, not merged into one: the first loads Deep and the second moves
    // on to Ice.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return loads == 2; }));
    EXPECT_FALSE (browser->getLibrary().isScanning());
    EXPECT_EQ (current(), "Pads/Cold/Ice.vlp"); // in All Presets: Deep, Ice, Pad 2, Pad 10

    // A step while nothing is scanned yet starts the scan it needs.
    auto other = std::make_unique<corvel::PresetBrowser>();
    other->setPresetRoot (folder.getRoot().getFullPathName());
    int otherLoads = 0;
    // The box serves one browser at a time: attaching this one takes it over, so the step below
    // goes to it and not to the fixture's browser.
    other->attachToPresetBox (
        box,
        [] { return juce::String(); },
        [&] { ++otherLoads; });
    box.selectPrevious();
    EXPECT_TRUE (other->getLibrary().isScanning());
    ASSERT_TRUE (presettest::pumpUntil ([&] { return otherLoads == 1; }));
    // The host names no preset, so stepping back starts from nothing and lands on the last of the
    // four.
    EXPECT_EQ (juce::File (other->getCurrentPresetPath()).getFileName(), "Pad 10.vlp");
}

TEST_F (PresetBrowserConcurrency, BackToBackRescansListEachPresetOnce)
{
    browser->rescan();
    browser->rescan();
    // A few milliseconds of dispatching let the scan get under way, so the third rescan can
    // interrupt one that has already found entries. Keeping those would list presets twice.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (3);
    browser->rescan();
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));

    EXPECT_EQ (browser->getLibrary().getEntries().size(), 4);
    // Row 0 counts the whole library, so it must agree with the number of entries.
    EXPECT_EQ (browser->getLists().getBankRows()[0].count, 4);
}

TEST_F (PresetBrowserConcurrency, ListChangesDuringAScanRescanAfterIt)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    browser->rescan();
    // Remembered to prove that a second scan ran, since the first might have found the new file by
    // chance.
    const auto generation = browser->getLibrary().getScanGeneration();
    folder.writePreset ("Bass/Saved.vlp");
    box.setCurrentPreset ({}, false, true); // as the save action does
    EXPECT_TRUE (browser->getLibrary().isRescanRequested());

    // One wait covers both scans: the requested one has to follow without an idle gap that would
    // end the pump early.
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    EXPECT_GT (browser->getLibrary().getScanGeneration(), generation);
    EXPECT_FALSE (browser->getLibrary().isRescanRequested());
    EXPECT_GE (indexOf ("Bass/Saved.vlp"), 0);

    // Not scanning: the box's change starts a rescan at once.
    box.rebuildMenu (true);
    EXPECT_TRUE (browser->getLibrary().isScanning());
}

TEST_F (PresetBrowserConcurrency, ADeletedCurrentPresetIsCleared)
{
    hostPath = folder.path ("Bass/Deep.vlp");
    // Makes Deep current before the library knows any file, so the scan has to keep a path it then
    // finds.
    browser->syncCurrentPreset();
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    EXPECT_EQ (box.getText(), "Deep");

    ASSERT_TRUE (folder.getRoot().getChildFile ("Bass/Deep.vlp").deleteFile());
    // The host still names the deleted file, but the rescan has to clear the current preset
    // regardless.
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    EXPECT_EQ (browser->getCurrentPresetPath(), "");
    EXPECT_EQ (box.getText(), "");

    // A name that is no path (the initial preset) stays.
    browser->setCurrentPreset ("(Init)");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    EXPECT_EQ (browser->getCurrentPresetPath(), "(Init)");
}

TEST_F (PresetBrowserEdits, MetadataWrites)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    const auto index = indexOf ("Pads/Cold/Ice.vlp");
    ASSERT_GE (index, 0);

    // The rating of 8 is above the range and is expected as 5, both in the entry and in the file.
    ASSERT_TRUE (browser->updatePresetMetadata (index, { 8, "icy", "Cat" }).wasOk());
    const auto& entry = browser->getLibrary().getEntries().getReference (index);
    EXPECT_EQ (entry.rating, 5);
    EXPECT_EQ (entry.tags, "icy");

    const auto onDisk = corvel::PresetMetadata::read (juce::File (entry.path));
    EXPECT_EQ (onDisk.rating, 5);
    EXPECT_EQ (onDisk.author, "Cat");

    // The browser's own write keeps the next rescan incremental.
    browser->rescan();
    ASSERT_TRUE (browser->getLibrary().isIncremental());
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    EXPECT_TRUE (browser->getLibrary().isFingerprintValid());
    // Looked up again by index, because the reference taken above points into an array that the
    // rescan may have rebuilt.
    EXPECT_EQ (browser->getLibrary().getEntries()[index].tags, "icy");
}

TEST_F (PresetBrowserEdits, AFailedMetadataWriteIsShownAndTheEntryFollowsTheFile)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    const auto index = indexOf ("Pads/Cold/Ice.vlp");

    auto result = juce::Result::ok();

    {
        // The limit ends with this block, so it hits only the metadata write and not what the
        // message box or later checks may write.
        const ScopedFileSizeLimit diskFull (64); // the new text cannot be written
        result = browser->updatePresetMetadata (index, { 5, "icy", "Cat" });
    }

    EXPECT_EQ (result.getErrorMessage(), "Could not write preset metadata");
    EXPECT_EQ (browser->getStatusText(), "Could not write preset metadata");

    auto* modal = waitForModal();
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->getName(), "Preset Browser");
    closeModal();

    const auto& entry = browser->getLibrary().getEntries().getReference (index);
    // These are the values SetUp wrote to Ice.vlp; none of the rejected 5, "icy" and "Cat" may
    // remain in memory.
    EXPECT_EQ (entry.rating, 2);
    EXPECT_EQ (entry.tags, "cold");
    EXPECT_EQ (entry.author, "Bo");
}

TEST_F (PresetBrowserEdits, FavouritesAreSavedOrTheFailureShown)
{
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    const auto index = indexOf ("Bass/Deep.vlp");
    const auto favourites = browser->getFavouritesFile();
    EXPECT_EQ (favourites.getFileName(), "Tessara.fav");

    ASSERT_TRUE (browser->setPresetFavourite (index, true).wasOk());
    EXPECT_TRUE (browser->getLibrary().getEntries()[index].isFavourite);
    // The path is stored relative to the preset root, not as an absolute path.
    EXPECT_TRUE (favourites.loadFileAsString().contains ("path=\"Bass/Deep.vlp\""));
    EXPECT_EQ (browser->getLists().getBankRows()[1].count, 1);

    // The file cannot be written: the failure is shown and the list keeps what is on disk.
    ASSERT_TRUE (favourites.deleteFile());
    // Creating a file below the favourites path turns that path into a directory, so writing it as
    // a file has to fail.
    ASSERT_TRUE (favourites.getChildFile ("blocked").create());

    const auto result = browser->setPresetFavourite (indexOf ("Pads/Cold/Ice.vlp"), true);
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (browser->getStatusText(), result.getErrorMessage());
    ASSERT_NE (waitForModal(), nullptr);
    closeModal();

    // Deep loses its mark too, because the file that held it was deleted above and the entries
    // follow the disk.
    for (const auto& entry : browser->getLibrary().getEntries())
        EXPECT_FALSE (entry.isFavourite) << entry.name;

    EXPECT_EQ (browser->getLists().getBankRows()[1].count, 0);
}
