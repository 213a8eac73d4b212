// The preset browser's flows that reach the processor, on a real processor and editor in
// a window on the display, with the mouse sent through the window's peer: renaming and
// moving the loaded preset keep its sound, and the header follows the loaded preset.

#include "engine/ParameterIndex.h"
#include "services/GlobalSettings.h"
#include "support/PeerMouse.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace P = ParameterIndex;
using corvel::PresetTableColumns;

namespace
{
// Each test starts from three presets whose Gain values differ, so reading Gain shows which sound
// is in place and whether a load has overwritten an edit. The helpers act through the mouse and
// then pump messages until the result shows.
class PresetFlows : public ::testing::Test
{
protected:
    PresetFlows() { host.addAndMakeVisible (*fixture.editor); }

    // A failed ASSERT can leave a test with a menu or dialog still open, so up to ten are closed
    // here, each with 20 ms to go away. The limit keeps one that will not close from hanging the
    // run. The editor belongs to the fixture and is taken out of the window while both still
    // exist.
    ~PresetFlows() override
    {
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
        {
            juce::Component::getCurrentlyModalComponent()->exitModalState (0);
            uitest::pump (20);
        }

        host.removeChildComponent (fixture.editor.get());
    }

    void SetUp() override
    {
        // Only these presets, whatever an earlier test of the process left in the folder.
        GlobalSettings().getPresetsFolder().deleteRecursively();
        // Saving writes the live state, so this order leaves Gain at 0.7, which neither of the
        // Leads presets holds. Finding 0.2 after a click therefore shows that a load took place.
        coldLead = writePreset ("Leads/Mono/Cold Lead.vlp", 0.2f);
        glassyLead = writePreset ("Leads/Mono/Glassy Lead.vlp", 0.5f);
        writePreset ("Keys/Soft Keys.vlp", 0.7f);
    }

    /** A preset holding the current state with Gain at gain. */
    juce::File writePreset (const juce::String& relativePath, float gain)
    {
        const auto file = GlobalSettings().getPresetsFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        fixture.setFromHost (P::gain, gain);
        // savePresetFile returns an error text that is empty on success. EXPECT is used because a
        // GoogleTest ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ (fixture.processor.savePresetFile (file), juce::String());
        return file;
    }

    corvel::PresetBrowser& browser() { return window.getPresetBrowser(); }
    juce::ListBox& table() { return browser().getPresetsList(); }
    float gain() { return fixture.parameter (P::gain).getValue(); }

    /** Opens the browser with a click on the header's preset box and shows the bank Leads. */
    void openLeads()
    {
        // The rows depend on the library, so the wait covers the end of the scan as well as the
        // browser becoming visible. An ASSERT that fails in this helper leaves the helper, not the
        // test that called it.
        auto& box = window.getPresetBox();
        mouse.click (box, box.getLocalBounds().getCentre());
        ASSERT_TRUE (
            uitest::pumpUntil ([&] { return browser().isVisible() && ! browser().getLibrary().isScanning(); }));

        auto& banks = browser().getBanksList();
        mouse.click (banks, banks.getRowPosition (browser().findBankRow ("Leads"), true).getCentre());
        ASSERT_EQ (browser().getLists().getSelectedBank(), "Leads");
    }

    // Table rows index the filtered list, whose items in turn index the library's entries. A
    // preset that the current bank or filter hides gives -1.
    int rowOf (const juce::String& name)
    {
        const auto& entries = browser().getLibrary().getEntries();
        const auto& filtered = browser().getLists().getFilteredIndices();

        for (int row = 0; row < filtered.size(); ++row)
            if (entries.getReference (filtered.getUnchecked (row)).name == name)
                return row;

        return -1;
    }

    // Gives a point in table coordinates, dx pixels into the column and halfway down the row. The
    // preset must be in the list now shown, and the point goes stale when the rows change.
    juce::Point<int> cell (const juce::String& name, int column, int dx = 12)
    {
        const auto row = rowOf (name);
        EXPECT_GE (row, 0) << name;
        return { browser().getColumnX (column) + dx, table().getRowPosition (row, true).getCentreY() };
    }

    /** A click on the preset's NAME, and the wait until the processor has loaded it. */
    void loadByClick (const juce::File& preset)
    {
        // The processor's preset name is compared with the full path, so a preset of the same name
        // in another bank would not end the wait.
        mouse.click (table(), cell (preset.getFileNameWithoutExtension(), PresetTableColumns::nameColumn));
        ASSERT_TRUE (
            uitest::pumpUntil ([&] { return fixture.processor.getCurrentPresetName() == preset.getFullPathName(); }));
    }

    juce::String boxText() { return window.getPresetBox().getText(); }

    // The order counts: mouse needs host, and window refers into fixture. Destruction runs
    // backwards, so mouse and host are gone before the processor and editor.
    wintest::EditorFixture fixture;
    uitest::DesktopWindow host { TessaraPluginWindow::width, TessaraPluginWindow::height };
    uitest::PeerMouse mouse { host };
    TessaraPluginWindow& window = fixture.window();
    juce::File coldLead, glassyLead;
};
} // namespace

TEST_F (PresetFlows, RenamingTheLoadedPresetByADoubleClickKeepsItsSound)
{
    openLeads();
    loadByClick (coldLead);
    EXPECT_FLOAT_EQ (gain(), 0.2f);
    // The file still holds 0.2, so a reload would give itself away by taking Gain back from 0.9.
    fixture.setFromHost (P::gain, 0.9f); // edited, not saved

    mouse.doubleClick (table(), cell ("Cold Lead", PresetTableColumns::nameColumn));
    ASSERT_TRUE (browser().isInlineEditing());
    EXPECT_EQ (browser().getInlineEditColumn(), PresetTableColumns::nameColumn);

    // Neither click of the double-click loads, not even once the double-click time is over.
    uitest::pump (juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_FLOAT_EQ (gain(), 0.9f);

    auto& editor = browser().getInlineEditor();
    editor.setText ("Cold Lead 2", false);
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    uitest::pump();

    // The typed name has no extension, yet the file is expected to keep .vlp and to stay in its
    // folder.
    const auto renamed = coldLead.getSiblingFile ("Cold Lead 2.vlp");
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (coldLead.exists());

    // A load put off until the double-click time has passed would not show at once, hence a second
    // wait after the rename.
    uitest::pump (juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_FLOAT_EQ (gain(), 0.9f) << "the edit survives the rename";
    EXPECT_EQ (fixture.processor.getCurrentPresetName(), renamed.getFullPathName());
    EXPECT_EQ (browser().getCurrentPresetPath(), renamed.getFullPathName());
    EXPECT_EQ (boxText(), "Cold Lead 2");
}

TEST_F (PresetFlows, MovingTheLoadedPresetMovesWhereTheNextSaveGoes)
{
    openLeads();
    loadByClick (coldLead);

    auto* assign = uitest::findChildNamed (browser(), "Assign category");
    ASSERT_NE (assign, nullptr);
    mouse.click (*assign, assign->getLocalBounds().getCentre());
    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    // The menu helper picks whatever comes first, so the first target is checked to be the bank
    // Keys beforehand.
    ASSERT_EQ (browser().getMoveTargets().getFirst().bank, "Keys");
    uitest::chooseFirstMenuItem (*menu);

    const auto moved = GlobalSettings().getPresetsFolder().getChildFile ("Keys/Cold Lead.vlp");
    ASSERT_TRUE (moved.existsAsFile());
    EXPECT_EQ (fixture.processor.getCurrentPresetName(), moved.getFullPathName());
    EXPECT_EQ (boxText(), "Cold Lead");

    // The header's Save proposes where the preset now lies, and asks before writing over it.
    browser().close();
    // triggerClick posts a message instead of clicking at once, so the dialog cannot be expected
    // before the pump.
    window.getSaveButton().triggerClick();
    uitest::pump();
    auto& dialog = window.getSaveDialog();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getBankBox().getText(), "Keys");
    // The file lies directly in Keys with no folder between, which the dialog shows as No
    // Category.
    EXPECT_EQ (dialog.getCategoryBox().getText(), "No Category");
    EXPECT_EQ (dialog.getNameEditor().getText(), "Cold Lead");

    dialog.getSaveButton().triggerClick();
    auto* question = dynamic_cast<juce::AlertWindow*> (uitest::waitForModal());
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Overwrite Preset");
    question->exitModalState (0);
    uitest::pump();
    EXPECT_FALSE (coldLead.exists()) << "no second copy at the old place";
}

TEST_F (PresetFlows, TheHeaderFollowsTheLoadedPresetWhileTheBrowserSelectsAnother)
{
    openLeads();
    loadByClick (glassyLead);
    ASSERT_EQ (boxText(), "Glassy Lead");

    // These columns select a row without loading it, unlike NAME. The rating cell is hit 7 px in
    // instead of the usual 12.
    const std::pair<const char*, juce::Point<int>> clicks[] {
        { "TAGS", cell ("Cold Lead", PresetTableColumns::tagsColumn) },
        { "AUTHOR", cell ("Cold Lead", PresetTableColumns::authorColumn) },
        { "RATING", cell ("Cold Lead", PresetTableColumns::ratingColumn, 7) },
    };

    for (const auto& [what, point] : clicks)
    {
        SCOPED_TRACE (what);
        mouse.click (table(), point);
        // The wait outlasts the double-click time, so a delayed load would have happened before
        // the checks below.
        uitest::pump (juce::MouseEvent::getDoubleClickTimeout() + 100);

        ASSERT_NE (browser().getSelectedEntry(), nullptr);
        EXPECT_EQ (browser().getSelectedEntry()->name, "Cold Lead") << "selected in the browser";
        EXPECT_EQ (fixture.processor.getCurrentPresetName(), glassyLead.getFullPathName()) << "not loaded";
        EXPECT_EQ (boxText(), "Glassy Lead");
        EXPECT_EQ (window.getPresetBox().getCurrentFile(), glassyLead.getFullPathName());
    }

    // The header's Delete and Save both name the loaded preset.
    browser().close();
    window.getDeleteButton().triggerClick();
    auto* question = dynamic_cast<juce::AlertWindow*> (uitest::waitForModal());
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->getDescription().contains ("Are you sure you want to delete Glassy Lead?"))
        << question->getDescription();
    // Leaving the question with 0 declines the deletion, so the loaded preset is still there for
    // the Save check.
    question->exitModalState (0);
    uitest::pump();
    EXPECT_TRUE (glassyLead.existsAsFile());

    window.getSaveButton().triggerClick();
    uitest::pump();
    EXPECT_EQ (window.getSaveDialog().getNameEditor().getText(), "Glassy Lead");
}
