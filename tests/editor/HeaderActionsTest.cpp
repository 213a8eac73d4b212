// The header bar's actions: the maker menu and its links, stepping through presets,
// deleting the current preset to the trash, the notifications button and the randomizer.

#include "editor/MakerLinks.h"
#include "engine/ParameterIndex.h"
#include "services/GlobalSettings.h"
#include "services/Platform.h"
#include "services/ProductInfo.h"

#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace P = ParameterIndex;

namespace
{
// Each test runs the real editor window on a headless host window, works the header as a user
// would, and then compares several views of the same state: the processor's parameters, its
// snapshot, the widgets and the files on disk. Button actions and dialogs run through the message
// loop, so a step is a click or an answer followed by pumping, and slower results are polled for.
// Presets go through the processor into the presets folder that the window reads. The randomizer
// tests build on the same fixture with a fixed seed and compare control values before and after
// each round.
class HeaderActions : public ::testing::Test
{
protected:
    HeaderActions()
    {
        // On a window, as in a host: the dialogs take the keyboard focus when they open.
        host.addAndMakeVisible (*fixture.editor);
        // Every address the window asks to open is appended here in order, so a test can compare
        // the whole sequence. The lambda captures this, so it depends on the fixture object
        // staying alive.
        window.setLinkOpener ([this] (const juce::String& address) { openedLinks.add (address); });
    }

    // The host holds the editor as a child but does not own it. Taking it out here, before the
    // members are destroyed, lets the fixture tear its editor down without a parent.
    ~HeaderActions() override { host.removeChildComponent (fixture.editor.get()); }

    /** Clicks a header button the way a user does and lets its action run. */
    void click (juce::Button& button)
    {
        // triggerClick only posts the click, and the button's action runs when the message loop
        // gets to it. Without the pump a caller would check the state from before the click.
        button.triggerClick();
        uitest::pump();
    }

    /** A preset of the current state written into a bank folder of the presets folder. */
    juce::File writePreset (const juce::String& relativePath)
    {
        // The path may name folders that do not exist yet, such as "User/Pads/A Pad.vlp", so the
        // parent is created before saving. An empty string from the processor means success. The
        // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
        // value.
        const auto file = GlobalSettings().getPresetsFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_EQ (fixture.processor.savePresetFile (file), juce::String());
        return file;
    }

    /** Loads a preset the way the host does and waits until the header's box follows it. */
    void makeCurrent (const juce::File& file)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in a test may start here. The file must already hold a loadable preset.
        ASSERT_TRUE (fixture.processor.loadPresetFile (file.getFullPathName()));
        ASSERT_TRUE (uitest::pumpUntil (
            [&]
            {
                // The refresh is part of every poll, so the wait does not rely on anything else
                // updating the box after the load.
                window.refresh();
                return window.getPresetBox().getCurrentFile() == file.getFullPathName();
            }));
    }

    // The order of these members matters. The host outlives the fixture, whose editor is its
    // child, and the window reference is bound from the fixture and so has to come after it.
    uitest::HeadlessWindow host;
    wintest::EditorFixture fixture;
    TessaraPluginWindow& window = fixture.window();
    juce::StringArray openedLinks;
};

juce::AlertWindow* waitForAlert()
{
    // The cast gives null both when no modal component turned up and when the one found is not an
    // alert, so callers assert on the result before they use it.
    return dynamic_cast<juce::AlertWindow*> (uitest::waitForModal());
}

void answer (juce::AlertWindow& alert, int result)
{
    // The result stands for the button pressed: in the delete tests 1 confirms and 0 cancels.
    alert.exitModalState (result);
    // The outcome of this wait is not checked, so an answer that leads straight to a second alert
    // does not fail here. Tests that expect a second one call waitForAlert again.
    uitest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    uitest::pump();
}

/** The knob-list controls by parameter index with their values. */
std::map<int, double> knobValues (const TessaraPluginWindow& window)
{
    std::map<int, double> values;

    // Knobs whose parameter is missing or not a FloatParameter are left out, since the cast gives
    // null for both. The map is ordered by index, so two calls can be compared as a whole or
    // looked up index by index.
    for (auto* knob : window.getKnobList())
        if (auto* p = dynamic_cast<FloatParameter*> (knob->getParameter()))
            values[p->getIndex()] = knob->getValue();

    return values;
}
} // namespace

//==============================================================================
TEST_F (HeaderActions, MakerMenuOpensFromTheLogoAndTitleAndEachItemOpensItsAddress)
{
    // The logo and the left of the title belong to the maker button; the rest of the title
    // lets clicks through to the window.
    EXPECT_EQ (window.getComponentAt (20, 20), &window.getMakerButton());
    EXPECT_EQ (window.getComponentAt (120, 30), &window.getMakerButton());
    EXPECT_EQ (window.getComponentAt (150, 20), &window);
    EXPECT_EQ (window.getMakerButton().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    juce::StringArray texts;
    int separators = 0, icons = 0;
    std::vector<std::function<void()>> actions;

    for (juce::PopupMenu::MenuItemIterator it (window.getMakerMenu()); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
        {
            ++separators;
            // One text has been collected when the separator is reached, which places it directly
            // after the first item.
            EXPECT_EQ (texts.size(), 1) << "the separator follows the web site";
            continue;
        }

        texts.add (item.text);
        icons += item.image != nullptr ? 1 : 0;
        actions.push_back (item.action);
    }

    EXPECT_EQ (texts,
               juce::StringArray ({ MakerLinks::websiteText,
                                    "Join our Discord server",
                                    "Follow us on Instagram",
                                    "Follow us on Bluesky",
                                    "Follow us on Facebook",
                                    "Watch us on Youtube" }));
    EXPECT_EQ (separators, 1);
    EXPECT_EQ (icons, 6);

    // Running the actions in menu order makes the recorded addresses line up with the item texts
    // above, so an item wired to the wrong link shows up as a wrong position.
    for (auto& action : actions)
        action();

    EXPECT_EQ (openedLinks,
               juce::StringArray ({ MakerLinks::website,
                                    MakerLinks::discord,
                                    MakerLinks::instagram,
                                    MakerLinks::bluesky,
                                    MakerLinks::facebook,
                                    MakerLinks::youtube }));

    for (const auto& address : openedLinks)
        EXPECT_TRUE (juce::URL (address).isWellFormed() && address.startsWith ("https://")) << address;

    // A click on the button shows the menu for real; its first item is the web site.
    openedLinks.clear();
    // The earlier addresses were cleared first, so the single entry checked below can only come
    // from this click and the menu choice.
    click (window.getMakerButton());
    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    uitest::chooseFirstMenuItem (*menu);
    EXPECT_EQ (openedLinks, juce::StringArray (MakerLinks::website));
}

TEST_F (HeaderActions, NextAndPrevStepThroughThePresetsAndLoadThem)
{
    // The two presets differ only in the gain set before each save, 0.2 in A and 0.7 in B. Each
    // load is therefore visible in the parameter: 0.2 after A is made current, 0.7 after Next, 0.2
    // after Prev.
    fixture.setFromHost (P::gain, 0.2f);
    const auto a = writePreset ("User/Pads/A Pad.vlp");
    fixture.setFromHost (P::gain, 0.7f);
    const auto b = writePreset ("User/Pads/B Pad.vlp");
    makeCurrent (a);
    ASSERT_NEAR (fixture.parameter (P::gain).getValue(), 0.2f, 1.0e-6f);

    const auto waitForPreset = [&] (const juce::File& file)
    { return uitest::pumpUntil ([&] { return fixture.processor.getCurrentPresetName() == file.getFullPathName(); }); };

    click (window.getNextButton());
    ASSERT_TRUE (waitForPreset (b));
    EXPECT_NEAR (fixture.parameter (P::gain).getValue(), 0.7f, 1.0e-6f);
    // The knob holds a double while the parameter is a float, and 0.7f is about 1.2e-8 below 0.7,
    // so the comparison needs a tolerance.
    EXPECT_NEAR (window.findKnob (P::gain)->getValue(), 0.7, 1.0e-6) << "the controls show the loaded preset at once";
    EXPECT_EQ (window.getPresetBox().getText(), "B Pad");

    click (window.getPrevButton());
    ASSERT_TRUE (waitForPreset (a));
    EXPECT_NEAR (fixture.parameter (P::gain).getValue(), 0.2f, 1.0e-6f);
}

TEST_F (HeaderActions, APresetThatCannotBeLoadedIsReportedAndChangesNothing)
{
    fixture.setFromHost (P::mix, 0.3f);
    const auto good = writePreset ("User/Good.vlp");
    makeCurrent (good);

    const auto broken = GlobalSettings().getPresetsFolder().getChildFile ("User/Broken.vlp");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));
    // Mix is moved away from the 0.3 stored in the good preset. If the failed load fell back to
    // reloading that preset, 0.3 would return, so 0.8 afterwards shows that the sound was not
    // touched.
    fixture.setFromHost (P::mix, 0.8f);

    // The browser is pointed at the broken file before the load. The later check for the good path
    // therefore proves that the selection is put back, not merely that it never moved.
    window.getPresetBrowser().setCurrentPreset (broken.getFullPathName());
    window.loadBrowserPreset();

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Browser");
    EXPECT_TRUE (alert->getDescription().contains ("\"Broken\" could not be loaded")) << alert->getDescription();
    answer (*alert, 1);

    // The sound, the processor's preset, the box and the browser stay where they were.
    EXPECT_FLOAT_EQ (fixture.parameter (P::mix).getValue(), 0.8f);
    EXPECT_EQ (fixture.snapshot().presetName, good.getFullPathName());
    EXPECT_EQ (window.getPresetBrowser().getCurrentPresetPath(), good.getFullPathName());
    EXPECT_EQ (window.getPresetBox().getText(), "Good");
}

TEST_F (HeaderActions, PresetBoxOpensTheBrowserAndTheOptionsButtonClosesIt)
{
    auto& browser = window.getPresetBrowser();
    EXPECT_EQ (browser.getPreferredPanelWidth(), 850);
    EXPECT_EQ (browser.getPreferredPanelHeight(), 500);

    // mouseDown is public in juce::Component, so calling through the base works whatever access
    // the box gives its own override.
    auto& box = static_cast<juce::Component&> (window.getPresetBox());
    box.mouseDown (uitest::mouseEvent (box, { 100.0f, 12.0f }));
    uitest::pump();
    EXPECT_TRUE (browser.isVisible());
    // The browser component covers the whole window, although the panel it prefers to show is only
    // 850 by 500.
    EXPECT_EQ (browser.getBounds(), window.getLocalBounds());

    // The settings panel takes the place of the browser and of the save dialog.
    click (window.getOptionsButton());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_NE (window.getSettingsPanel(), nullptr);
    click (window.getOptionsButton());

    click (window.getSaveButton());
    EXPECT_TRUE (window.getSaveDialog().isVisible());
    click (window.getOptionsButton());
    EXPECT_FALSE (window.getSaveDialog().isVisible());
}

TEST_F (HeaderActions, SaveWritesThePresetAndItsMetadataAndMakesItCurrent)
{
    fixture.setFromHost (P::gain, 0.35f);
    click (window.getSaveButton());

    auto& dialog = window.getSaveDialog();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getPresetsFolder(), GlobalSettings().getPresetsFolder());
    EXPECT_EQ (dialog.getFactoryFolder(), GlobalSettings().getPresetsFolder().getChildFile ("Factory"));

    dialog.getNameEditor().setText ("Warm Pad", false);
    dialog.getRatingSelector().setRating (4);
    dialog.getTagsEditor().setText ("airy", false);
    dialog.getAuthorEditor().setText ("Bo", false);
    // The target file is worked out from the dialog's fields while they still hold the entered
    // values, before save() closes the dialog.
    const auto file = dialog.buildSaveDetails().file;
    dialog.save();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! dialog.isVisible(); }));

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getFileName(), "Warm Pad.vlp");
    // The metadata is read back from the file, so this checks what was written and not what the
    // dialog still holds.
    const auto info = corvel::PresetBrowser::readPresetMetadata (file);
    EXPECT_EQ (info.rating, 4);
    EXPECT_EQ (info.tags, "airy");
    EXPECT_EQ (info.author, "Bo");

    EXPECT_EQ (fixture.processor.getCurrentPresetName(), file.getFullPathName());
    EXPECT_EQ (window.getSnapshot().presetName, file.getFullPathName());
    EXPECT_EQ (window.getPresetBrowser().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_TRUE (uitest::pumpUntil ([&] { return window.getPresetBox().getText() == "Warm Pad"; }))
        << window.getPresetBox().getText();

    // The file holds the state that was saved.
    fixture.setFromHost (P::gain, 0.9f);
    // Gain was moved to 0.9 after the save, so 0.35 can only come out of the file.
    ASSERT_TRUE (fixture.processor.loadPresetFile (file.getFullPathName()));
    EXPECT_NEAR (fixture.parameter (P::gain).getValue(), 0.35f, 1.0e-6f);
}

TEST_F (HeaderActions, AFailedSaveLeavesTheCurrentPresetAsItWas)
{
    const auto current = writePreset ("User/Pads/Current.vlp");
    makeCurrent (current);

    // This starts as a copy of the system functions and replaces only the preset write, which now
    // reports failure without touching the disk. It must be installed after the current preset has
    // been written, as that step needs the real write.
    auto io = TessaraAudioProcessor::StateIo::system();
    io.writePresetFile = [] (const juce::XmlElement&, const juce::File&) { return false; };
    fixture.processor.setStateIo (io);

    click (window.getSaveButton());
    auto& dialog = window.getSaveDialog();
    dialog.getNameEditor().setText ("Never", false);
    // The window's save is called directly, not through the dialog, to get at the result and its
    // message.
    const auto result = window.savePreset (dialog.buildSaveDetails());
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), ProductInfo::presetWriteError);

    EXPECT_EQ (fixture.processor.getCurrentPresetName(), current.getFullPathName());
    EXPECT_EQ (window.getPresetBrowser().getCurrentPresetPath(), current.getFullPathName());
    EXPECT_EQ (window.getSnapshot().presetName, current.getFullPathName());
}

TEST (HeaderPresetName, IsTheFileNameWithoutItsExtension)
{
    // Only the part after the last dot is dropped, so "Bright.Lead.vlp" gives "Bright.Lead". A dot
    // that begins the name does not start an extension, which keeps ".hidden" whole, and an empty
    // path gives an empty name.
    const std::pair<const char*, const char*> cases[] {
        { "/data/Presets/Tessara/User/Pads/Warm Pad.vlp", "Warm Pad" },
        { "/data/Warm Pad.vlp", "Warm Pad" },
        { "/data/.hidden", ".hidden" },
        { "/data/Bright.Lead.vlp", "Bright.Lead" },
        { "/data/No Extension", "No Extension" },
        { "Warm Pad.vlp", "Warm Pad" },
        { "", "" },
    };

    for (const auto& [path, name] : cases)
        EXPECT_EQ (TessaraPluginWindow::presetNameOfPath (path), name) << path;
}

TEST_F (HeaderActions, DeleteAsksFirstAndMovesThePresetToTheTrash)
{
    const auto preset = writePreset ("User/Pads/Warm Pad.vlp");
    makeCurrent (preset);

    // Cancel keeps the file.
    click (window.getDeleteButton());
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete Preset");
    EXPECT_TRUE (alert->getDescription().endsWith ("Are you sure you want to delete Warm Pad?"))
        << alert->getDescription();
    answer (*alert, 0);
    EXPECT_TRUE (preset.existsAsFile());

    // OK moves it to the trash, from where it can be restored.
    click (window.getDeleteButton());
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    answer (*alert, 1);
    EXPECT_FALSE (preset.existsAsFile());
    // The "files" subfolder is where the freedesktop.org trash layout keeps the deleted items
    // themselves.
    EXPECT_TRUE (Platform::getTrashFolder().getChildFile ("files/Warm Pad.vlp").existsAsFile());

    // The browser rescans and lets the deleted preset go; deleting again asks about no
    // name and deletes nothing.
    ASSERT_TRUE (uitest::pumpUntil (
        [&]
        {
            window.refresh();
            return window.getPresetBox().getCurrentFile().isEmpty();
        }));

    // This second preset lies in the same folder as the deleted one, so a delete without a current
    // preset that picked a neighbour would be noticed.
    const auto other = writePreset ("User/Pads/Other.vlp");
    click (window.getDeleteButton());
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->getDescription().endsWith ("Are you sure you want to delete ?")) << alert->getDescription();
    answer (*alert, 1);
    EXPECT_TRUE (other.existsAsFile());
}

TEST_F (HeaderActions, ADeleteThatCannotReachTheTrashKeepsThePresetAndSaysSo)
{
    // The trash on another, full disk.
    ScopedTmpfs trashDisk (Platform::getTrashFolder(), 256 * 1024);

    // Mounting may not be possible on the machine that runs the tests. The test is then skipped,
    // because without the small disk the move could succeed.
    if (! trashDisk.isMounted())
        GTEST_SKIP() << trashDisk.getProblem().toStdString();

    ASSERT_TRUE (trashDisk.fillUntilFree (16 * 1024));

    const auto preset = writePreset ("User/Big.vlp");
    // The trash has 16 KiB (16384 bytes) left and this adds 60000 characters, so the preset cannot
    // fit. The trash is a separate file system, where a move means copying the data and not just
    // renaming. The text is an XML comment after the root element, so the preset still loads.
    ASSERT_TRUE (preset.appendText ("<!-- " + filetest::randomText (60000) + " -->\r\n"));
    const auto content = filetest::fileBytes (preset);
    makeCurrent (preset);

    click (window.getDeleteButton());
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    answer (*alert, 1);

    // The first alert was the question and this one is the error report, so a new pointer is
    // needed.
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete Preset");
    EXPECT_TRUE (alert->getDescription().contains ("\"Big.vlp\" could not be moved to the trash"))
        << alert->getDescription();
    answer (*alert, 1);

    EXPECT_EQ (filetest::fileBytes (preset), content);
    EXPECT_EQ (window.getPresetBox().getCurrentFile(), preset.getFullPathName());
}

TEST_F (HeaderActions, DeleteBeforeAnyPresetWasLoadedDeletesNothing)
{
    // The factory preset lies on disk, but the processor's "(Init)" names no file.
    const auto factory = writePreset ("Factory/(Init).vlp");
    // The box names "(Init)" here, which is not a full path. The factory file of the same name
    // exists to show that this name is not matched to a file.
    ASSERT_EQ (window.getPresetBox().getCurrentFile(), "(Init)");

    click (window.getDeleteButton());
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->getDescription().endsWith ("Are you sure you want to delete (Init)?"));
    answer (*alert, 1);

    EXPECT_TRUE (factory.existsAsFile());
    EXPECT_FALSE (Platform::getTrashFolder().getChildFile ("files/(Init).vlp").exists());
}

TEST_F (HeaderActions, NotificationsButtonOpensTheListAndClearsTheBadge)
{
    auto& badge = window.getUnreadBadge();
    badge.setAmount (3);

    click (window.getNotificationsButton());
    EXPECT_TRUE (window.getNotificationWindow().isVisible());
    EXPECT_EQ (badge.getAmount(), 0);
    EXPECT_GE (window.getNotificationWindow().getList().getNumChildComponents(), 1) << "at least a placeholder row";

    window.refresh();
    EXPECT_TRUE (window.getNotificationsButton().getToggleState()) << "the bell is lit while the list is open";
}

//==============================================================================
class Randomizer : public HeaderActions
{
protected:
    // A fixed seed repeats the same draws on every run, which keeps checks that count changes,
    // such as more than 10 in a round, from passing or failing by chance.
    Randomizer() { window.getRandom().setSeed (20240611); }

    void randomize()
    {
        click (window.getRandomizerButton());
        uitest::pump (50); // slider changes arrive asynchronously
    }
};

TEST_F (Randomizer, GivesEveryUnlockedControlAValueInHundredthsAndMixAtLeastHalf)
{
    // A Sync change would move its Rate to a synced step: the Sync switches are locked.
    for (int column = 0; column < 3; ++column)
        window.getLfoColumn (column).sync.setLocked (true);

    auto* gain = window.findKnob (P::gain);
    gain->setLocked (true);
    const auto lockedGain = gain->getValue();
    const auto vowelBefore = fixture.parameter (P::vowel).getValue();
    const auto mapBefore = fixture.snapshot().vowelMap;
    const auto bypassBefore = fixture.parameter (P::bypass).getValue();

    int mixChanges = 0;
    auto lastMix = window.findKnob (P::mix)->getValue();

    for (int round = 0; round < 20; ++round)
    {
        const auto before = knobValues (window);
        randomize();
        const auto after = knobValues (window);

        EXPECT_EQ (gain->getValue(), lockedGain);
        EXPECT_EQ (fixture.parameter (P::bypass).getValue(), bypassBefore);
        EXPECT_EQ (fixture.parameter (P::vowel).getValue(), vowelBefore) << "the vowel menu and the pad keep theirs";
        EXPECT_EQ (fixture.snapshot().vowelMap, mapBefore) << "the vowel-slot boxes keep theirs";

        const auto mix = window.findKnob (P::mix)->getValue();
        EXPECT_GE (mix, 0.5);
        EXPECT_LE (mix, 0.99);
        EXPECT_NEAR (mix * 100.0, std::round (mix * 100.0), 1.0e-4) << mix;
        // Counts the rounds in which Mix moved. A single draw may repeat the last value, so more
        // than 10 of the 20 rounds are asked for and not all of them.
        mixChanges += mix != lastMix ? 1 : 0;
        lastMix = mix;

        int changed = 0;

        for (const auto& [index, value] : after)
        {
            // The parameters follow their controls.
            EXPECT_NEAR (fixture.parameter (index).getValue(), value, 1.0e-6) << index;
            // Both maps come from the same knob list, so every index in one is in the other and
            // at() finds it.
            changed += value != before.at (index) ? 1 : 0;
        }

        // Draws in hundredths, put on the control's own steps (coarse boxes, synced rates);
        // the refresh may have brought the parameters' single-precision values back.
        for (auto* knob : window.getKnobList())
        {
            const auto value = knob->getValue();
            // A knob without an interval is continuous and is measured in hundredths. A value then
            // has to be a whole number of steps, as 0.37 / 0.01 = 37, except that 1.0 is accepted
            // as the end of the range even where the steps do not reach it.
            const auto interval = knob->getInterval() > 0.0 ? knob->getInterval() : 0.01;
            const auto steps = value / interval;
            EXPECT_TRUE (std::abs (steps - std::round (steps)) < 1.0e-4 || value == 1.0)
                << knob->getTitle() << " " << value;

            // For steps finer than a hundredth the check above is too weak: with an interval of
            // 0.001, 0.123 would pass it. Coarser steps need not fall on hundredths, so they are
            // left out here.
            if (interval <= 0.01)
            {
                EXPECT_NEAR (value * 100.0, std::round (value * 100.0), 1.0e-4) << knob->getTitle() << " " << value;
            }
        }

        EXPECT_GT (changed, 10);

        for (auto index : { P::vowelLfoWave, P::driftLfoWave, P::emphasisLfoWave })
        {
            const auto wave = (double) fixture.parameter (index).getValue();
            EXPECT_NEAR (wave * 100.0, std::round (wave * 100.0), 1.0e-4) << index;
        }
    }

    EXPECT_GT (mixChanges, 10);
}

TEST_F (Randomizer, NewValuesSurviveARefreshThatComesFirst)
{
    const auto before = knobValues (window);
    // The new slider values are set but their change messages have not been delivered yet. A
    // refresh at this point must not copy the old parameter values back over the controls; the
    // pump afterwards then carries the new values to the parameters.
    window.randomizeControls();
    window.refresh();
    uitest::pump (50);

    const auto after = knobValues (window);
    int changed = 0;

    for (const auto& [index, value] : after)
    {
        changed += value != before.at (index) ? 1 : 0;
        EXPECT_NEAR (fixture.parameter (index).getValue(), value, 1.0e-6) << index;
    }

    EXPECT_GT (changed, 10);
}

TEST_F (Randomizer, GenreLandsOnAStepAndRefillsTheVowelMenu)
{
    const juce::StringArray genres { "Male", "Female", "Child", "Custom" };
    juce::StringArray seen;

    for (int round = 0; round < 30; ++round)
    {
        randomize();
        const auto genre = fixture.parameter (P::genre).getValue();
        // The voice types lie 0.34 apart: 0, 0.34 and 0.68 are 0, 1 and 2 steps. The last one is
        // held at 1.0, which is about 2.94 steps, so it is accepted separately.
        const auto step = genre / 0.34f;
        EXPECT_TRUE (std::abs (step - std::round (step)) < 1.0e-4f || genre == 1.0f) << genre;

        const auto snapshot = fixture.snapshot();
        auto& menu = window.getVowelMenu();
        ASSERT_EQ (menu.getNumItems(), snapshot.vowelCount);
        // The menu's first entry goes through two lookups: the map's first slot holds an index
        // into the list of vowel names.
        EXPECT_EQ (menu.getItemTexts()[0], snapshot.vowelNames[snapshot.vowelMap[0]]);
        seen.addIfNotAlreadyThere (juce::String (snapshot.voiceType));
    }

    EXPECT_GE (seen.size(), 3) << "the randomizer reaches the voice types";
}

TEST_F (Randomizer, WritesAToggleWithAGestureOnlyWhenItsStateChanges)
{
    std::vector<std::unique_ptr<wintest::ParameterRecorder>> recorders;
    std::vector<corvel::CorvelButton*> toggles;

    for (auto* button : window.getButtonList())
        if (button != &window.getBypassButton())
        {
            auto* p = button->getParameter();

            if (p == nullptr)
            {
                // A button that carries no parameter of its own is matched by asking the window
                // for the toggle of each index. The loop ends at the first match, and the
                // assertion below catches a button that has none.
                for (int i = 0; i < P::count && p == nullptr; ++i)
                    if (window.findToggle (i) == button)
                        p = &fixture.parameter (i);
            }

            ASSERT_NE (p, nullptr);
            // Each recorder is pushed together with its button, so the same position in both lists
            // means the same control. Holding them by pointer keeps their addresses fixed while
            // the vector grows.
            recorders.push_back (std::make_unique<wintest::ParameterRecorder> (*p));
            toggles.push_back (button);
        }

    ASSERT_EQ (toggles.size(), 10u) << "soft clip, three formant powers, three LFO powers and syncs";

    int unchanged = 0, changed = 0;

    for (int round = 0; round < 8; ++round)
    {
        std::vector<bool> before;

        for (auto* t : toggles)
            before.push_back (t->getToggleState());

        // Clearing before each round means the lists hold only that round's events; otherwise an
        // unchanged toggle would still show an earlier gesture.
        for (auto& r : recorders)
            r->events.clear();

        randomize();

        for (size_t i = 0; i < toggles.size(); ++i)
        {
            if (toggles[i]->getToggleState() == before[i])
            {
                ++unchanged;
                EXPECT_TRUE (recorders[i]->events.isEmpty()) << i;
            }
            else
            {
                ++changed;
                EXPECT_EQ (recorders[i]->events, juce::StringArray ({ "begin", "v", "end" })) << i;
            }
        }
    }

    // Both branches must have been taken at least once, or one half of the rule would have gone
    // untested.
    EXPECT_GT (unchanged, 0);
    EXPECT_GT (changed, 0);
}

TEST_F (Randomizer, LockAllKeepsEveryControlAndUnlockAllFreesThemAgain)
{
    // Before any lock change the processor's list is empty; the first rebuild names Bypass.
    EXPECT_FALSE (fixture.processor.getParameterLocks().contains ("Bypass"));

    window.actionListenerCallback ("LockParameterAll");
    EXPECT_TRUE (fixture.processor.getParameterLocks().contains ("Bypass"));

    const auto knobsBefore = knobValues (window);
    std::vector<bool> togglesBefore;

    // Bypass is included, so positions here match those in the button list when the states are
    // compared later.
    for (auto* button : window.getButtonList())
        togglesBefore.push_back (button->getToggleState());

    const auto waveBefore = fixture.parameter (P::driftLfoWave).getValue();

    randomize();
    EXPECT_EQ (knobValues (window), knobsBefore);
    EXPECT_EQ (fixture.parameter (P::driftLfoWave).getValue(), waveBefore);

    for (int i = 0; i < window.getButtonList().size(); ++i)
        EXPECT_EQ (window.getButtonList()[i]->getToggleState(), togglesBefore[(size_t) i]);

    // The power and sync switches are unlocked with the rest; Bypass never takes part.
    window.actionListenerCallback ("unLockParameterAll");
    EXPECT_TRUE (fixture.processor.getParameterLocks().contains ("Bypass"));

    // One round may leave a switch as it was, so several are run before looking for changes.
    for (int round = 0; round < 6; ++round)
        randomize();

    EXPECT_NE (knobValues (window), knobsBefore);

    int switchesChanged = 0;

    for (int i = 0; i < window.getButtonList().size(); ++i)
    {
        auto* button = window.getButtonList()[i];

        // Bypass must be as it was even after unlocking. Soft clip is kept out of the count, so
        // the final check can only be met by a power or sync switch.
        if (button == &window.getBypassButton())
            EXPECT_EQ (button->getToggleState(), togglesBefore[(size_t) i]);
        else if (button != &window.getSoftClipButton())
            switchesChanged += button->getToggleState() != togglesBefore[(size_t) i] ? 1 : 0;
    }

    EXPECT_GT (switchesChanged, 0);
}
