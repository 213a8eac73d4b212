/*
 * Drives the controller through a listener that is no component, so what is tested is the calls
 * the controller makes and their order. The fixture scans a folder of three presets and then
 * empties the log, so a test finds there just what its own commands caused. Questions to the user
 * are kept as callbacks instead of being answered, which lets a test look at the disk between
 * question and answer. A scan goes on after the call that starts it, so the tests pump messages
 * until it has ended before they rely on its result.
 */
#include "ArchiveTestSupport.h"

#include "presets/PresetBrowserController.h"

#include <functional>
#include <utility>
#include <vector>

using corvel::PresetBrowserController;

namespace
{
/** A view that notes what the controller tells it and holds the questions it is asked. */
class RecordingView : public PresetBrowserController::Listener
{
public:
    void listsAboutToChange() override { log.add ("about to change"); }
    void listsChanged() override { log.add ("lists changed"); }
    void currentPresetChanged() override { log.add ("current preset"); }
    void presetPathChanged (const juce::String&, const juce::String&) override { log.add ("path changed"); }
    void loadedPresetMoved (const juce::String&) override { log.add ("loaded preset moved"); }
    void showError (const juce::String& text) override { log.add ("error: " + text); }
    void showStatus (const juce::String& text) override { log.add ("status: " + text); }

    void chooseFile (const corvel::FileChooserRequest& request,
                     corvel::PresetFileDialogs::ChosenCallback chosen) override
    {
        log.add ("choose: " + request.title);
        pendingChooser = std::move (chosen);
    }

    void confirm (const juce::String& question, const juce::String&, std::function<void()> onConfirm) override
    {
        log.add ("confirm: " + question);
        pendingConfirm = std::move (onConfirm);
    }

    // Keeps the lines with the prefix that showError puts before its text, so status lines and
    // questions do not count as errors.
    juce::StringArray errors() const
    {
        juce::StringArray found;

        for (const auto& line : log)
            if (line.startsWith ("error: "))
                found.add (line);

        return found;
    }

    juce::StringArray log;
    corvel::PresetFileDialogs::ChosenCallback pendingChooser;
    std::function<void()> pendingConfirm;
};

/** A controller with no component at all over a scanned presets folder. */
class PresetBrowserControllerAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.writePreset ("Pads/Cold/Ice.vlp");
        folder.writePreset ("Pads/Warm/Pad.vlp");
        folder.writePreset ("Bass/Deep.vlp");

        controller.setPresetRoot (folder.getRoot().getFullPathName());
        ASSERT_TRUE (rescanToEnd());
        // The scan above has already told the view about changed lists; without this, the first
        // line of a test's log would come from the setup.
        view.log.clear();
    }

    bool rescanToEnd()
    {
        controller.rescan();
        return scanned();
    }

    bool scanned()
    {
        return presettest::pumpUntil ([&] { return ! controller.getLibrary().isScanning(); });
    }

    int indexOf (const juce::String& relative) const
    {
        return controller.getLibrary().indexOfPath (folder.path (relative));
    }

    presettest::PresetTestFolder folder;
    RecordingView view;
    // The view is declared first because the controller takes it here by reference; it is also
    // destroyed after the controller.
    PresetBrowserController controller { view };
};
} // namespace

TEST_F (PresetBrowserControllerAlone, CommandsReturnTheirFailureAndLeaveTellingTheUserToTheView)
{
    const auto missing = folder.path ("Pads/None.vlp");

    // The lambdas put off each call until the loop below, after the bank has been selected.
    // Indexes -1 and 99 lie on either side of the valid range, and both have to end in a message.
    const std::vector<std::pair<std::function<juce::Result()>, juce::String>> commands = {
        { [&] { return controller.createBank ("Pads"); }, "Preset location already exists" },
        { [&] { return controller.createCategory ("Soft"); }, "Select an editable bank first" },
        { [&] { return controller.removeFolder (controller.makeFolderTarget ("Gone", {}), true); },
          "Preset location does not exist" },
        { [&] { return controller.movePreset (missing, controller.makeFolderTarget ("Bass", {})); },
          "Preset file does not exist" },
        { [&] { return controller.deletePreset (missing); }, "Preset file does not exist" },
        { [&] { return controller.renameEntry (indexOf ("Bass/Deep.vlp"), "  "); }, "Preset name cannot be empty" },
        { [&] { return controller.updatePresetMetadata (-1, {}); }, "Select a preset first" },
        { [&] { return controller.setPresetFavourite (99, true); }, "Select a preset first" },
    };

    controller.selectBank ("All Presets");

    for (const auto& [command, error] : commands)
        EXPECT_EQ (command().getErrorMessage(), error);

    EXPECT_EQ (view.errors(), juce::StringArray()) << "the view would show each failure twice";
    EXPECT_TRUE (folder.getRoot().getChildFile ("Bass/Deep.vlp").existsAsFile());
}

TEST_F (PresetBrowserControllerAlone, EveryChangeOfTheListsLetsTheViewCommitItsEditFirst)
{
    // The cases run in this order on one controller: the category Warm can be chosen because the
    // case before it selected Pads.
    const std::vector<std::pair<juce::String, std::function<void()>>> changes = {
        { "rescan", [&] { controller.rescan(); } },
        { "bank", [&] { controller.selectBank ("Pads"); } },
        { "category", [&] { controller.selectCategory ("Warm"); } },
        { "search", [&] { controller.setSearchText ("ice"); } },
        { "sort", [&] { controller.setSortOrder (1, false); } },
        { "new bank", [&] { ASSERT_TRUE (controller.createBank ("Keys").wasOk()); } },
    };

    for (const auto& [name, change] : changes)
    {
        view.log.clear();
        change();

        ASSERT_GE (view.log.indexOf ("lists changed"), 0) << name;
        // The warning has to be the very first line, since an open edit belongs to a row of the
        // old lists.
        EXPECT_EQ (view.log[0], "about to change") << name;
        // A scan still running could write its lines into the log of the next case.
        ASSERT_TRUE (scanned());
    }
}

TEST_F (PresetBrowserControllerAlone, AnImportAsksTheViewForTheArchiveAndBeforeReplacingABank)
{
    const auto zip = presettest::writeZip (
        folder.getRoot().getSiblingFile ("Pads.zip"),
        { { "Pads/New.vlp", folder.getRoot().getChildFile ("Bass/Deep.vlp").loadFileAsString() } });

    controller.importPresets();
    ASSERT_EQ (view.log, juce::StringArray ("choose: Import Presets"));
    // The member is emptied before the callback runs, so a callback that asks again can store its
    // new question there.
    std::exchange (view.pendingChooser, nullptr) (zip);

    ASSERT_EQ (view.log.size(), 2);
    EXPECT_EQ (view.log[1], "confirm: Overwrite Bank");
    EXPECT_TRUE (folder.getRoot().getChildFile ("Pads/Cold/Ice.vlp").existsAsFile()) << "nothing before the answer";

    std::exchange (view.pendingConfirm, nullptr)();
    EXPECT_EQ (view.log[view.log.size() - 1], "status: Imported 1 presets");
    ASSERT_TRUE (scanned());

    EXPECT_EQ (controller.getLists().getSelectedBank(), "Pads");
    // The archive replaces the bank instead of merging into it: Cold/Ice.vlp and Warm/Pad.vlp are
    // gone and New.vlp alone is left.
    EXPECT_EQ (presettest::listTree (folder.getRoot().getChildFile ("Pads")), juce::StringArray ("New.vlp"));
    EXPECT_EQ (view.errors(), juce::StringArray());
    zip.deleteFile();
}
