// Pictures of the preset browser in its light and dark look, written to
// <build>/gallery for a person to look at.

#include "BrowserViewFixture.h"

namespace
{
using PresetBrowserGallery = presettest::BrowserViewFixture;

/** The whole browser at its size, and its panel at twice the size. */
void saveBrowser (corvel::PresetBrowser& browser, const juce::String& name)
{
    const auto image = Gallery::paintComponent (browser, 1.0f, juce::Colour (0xFF2A2D33));
    EXPECT_TRUE (Gallery::saveImage (image, name).existsAsFile());

    const auto panel = browser.getPanel().expanded (4);
    const auto large = Gallery::paintComponent (browser, 2.0f, juce::Colour (0xFF2A2D33));
    EXPECT_TRUE (Gallery::saveImage (large.getClippedImage (panel * 2), name + "_2x").existsAsFile());
}
} // namespace

TEST_F (PresetBrowserGallery, LightAndDark)
{
    openAndScan();
    browser.selectBank ("Pads");
    hostPath = folder.path ("Pads/Warm/Pad 2.vlp");
    browser.syncCurrentPreset();
    ASSERT_TRUE (browser.setPresetFavourite (browser.getLibrary().indexOfPath (folder.path ("Pads/Cold/Ice.vlp")), true)
                     .wasOk());

    saveBrowser (browser, "preset_browser_light");

    // Searching, with a new category being named and a cell being edited.
    browser.getSearchBox().setText ("pad", true);
    uitest::pump();
    browser.beginNameEntry (2);
    browser.beginInlineEdit (rowOf ("Loose"), corvel::PresetTableColumns::tagsColumn);
    browser.getInlineEditor().setText ("soft, wide", false);
    saveBrowser (browser, "preset_browser_light_editing");
    browser.endInlineEdit (false);
    browser.endNameEntry (false);
    browser.getSearchBox().setText ({}, true);
    uitest::pump();

    juce::Button* toggle = nullptr;
    for (auto* child : browser.getChildren())
        if (child->getName() == "Toggle preset browser dark mode")
            toggle = dynamic_cast<juce::Button*> (child);

    ASSERT_NE (toggle, nullptr);
    toggle->triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return browser.isDarkMode(); }));
    toggle->setState (juce::Button::buttonNormal); // no hover: the mouse is elsewhere
    browser.grabKeyboardFocus();
    saveBrowser (browser, "preset_browser_dark");

    browser.selectBank ("All Presets");
    browser.setSortOrder (1, false);
    browser.beginInlineEdit (rowOf ("Deep"), corvel::PresetTableColumns::authorColumn);
    saveBrowser (browser, "preset_browser_dark_editing");
    browser.endInlineEdit (false);

    // Back to light for whoever comes next.
    toggle->triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return ! browser.isDarkMode(); }));
}
