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

    browser.getSearchBox().setText ("pad", true);
    browser.getSearchBox().grabKeyboardFocus();
    uitest::pump();
    saveBrowser (browser, "preset_browser_light_search");
    browser.getSearchBox().setText ({}, true);
    uitest::pump();

    for (auto* child : browser.getChildren())
        if (auto* button = dynamic_cast<corvel::PresetBrowserIconButton*> (child))
            if (button->getIconId() == corvel::PresetBrowserIconButton::themeIcon)
                button->triggerClick();

    ASSERT_TRUE (uitest::pumpUntil ([&] { return browser.isDarkMode(); }));
    saveBrowser (browser, "preset_browser_dark");
}
