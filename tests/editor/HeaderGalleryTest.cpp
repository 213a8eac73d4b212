// Pictures of the header's maker menu and its icons and of the settings panel's pages,
// written to <build>/gallery/.

#include "support/Gallery.h"

#include "WindowTestSupport.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using L = TessaraPluginWindow::SettingsLabels;

namespace
{
/** The window's header band with the open popup menu over it, as a user sees them. */
juce::Image paintWithOverlay (juce::Component& window, juce::Component& overlay, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    g.drawImageAt (window.createComponentSnapshot (area), 0, 0);

    // The menu's screen position is turned into a place in the picture: a menu at (130, 90) over a
    // window at (100, 50), with the area starting at (0, 0), is drawn at (30, 40).
    const auto overlayArea = overlay.getScreenBounds() - window.getScreenPosition() - area.getPosition();
    g.drawImageAt (overlay.createComponentSnapshot (overlay.getLocalBounds()), overlayArea.getX(), overlayArea.getY());
    return image;
}
} // namespace

TEST (HeaderGallery, MakerMenu)
{
    wintest::EditorFixture fixture;
    auto& window = fixture.window();

    // A menu closes when another program on the shared display takes the focus: it is
    // pictured as soon as it is there, and shown again if it went too early.
    juce::Image picture;

    for (int attempt = 0; attempt < 5 && ! picture.isValid(); ++attempt)
    {
        window.showMakerMenu();

        // Without a menu in time the picture stays invalid, which is what sends the loop round
        // again, up to five times.
        if (auto* menu = uitest::waitForModal())
            picture = paintWithOverlay (window, *menu, { 0, 0, 420, 260 });

        // Closed after each attempt, so that the next one opens a fresh menu and the last leaves
        // none behind.
        uitest::dismissMenus();
    }

    ASSERT_TRUE (picture.isValid());
    EXPECT_TRUE (Gallery::saveImage (picture, "header_maker_menu").existsAsFile());
}

TEST (HeaderGallery, MenuIconsSheet)
{
    const std::pair<const void*, int> icons[] {
        { BinaryData::logo_svg, BinaryData::logo_svgSize },
        { BinaryData::brand_discord_svg, BinaryData::brand_discord_svgSize },
        { BinaryData::brand_instagram_svg, BinaryData::brand_instagram_svgSize },
        { BinaryData::brand_bluesky_svg, BinaryData::brand_bluesky_svgSize },
        { BinaryData::brand_facebook_svg, BinaryData::brand_facebook_svgSize },
        { BinaryData::brand_youtube_svg, BinaryData::brand_youtube_svgSize },
        { BinaryData::settings_gear_svg, BinaryData::settings_gear_svgSize },
    };

    constexpr int cell = 96;
    // Seven icons in cells of 96 px make a sheet of 672 by 96.
    juce::Image sheet (juce::Image::ARGB, cell * (int) std::size (icons), cell, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xFFEDEDED));

    for (size_t i = 0; i < std::size (icons); ++i)
    {
        auto icon = juce::Drawable::createFromImageData (icons[i].first, (size_t) icons[i].second);
        ASSERT_NE (icon, nullptr) << i;
        // Only fills and strokes of exactly this opaque black change; other colours in an icon
        // stay.
        icon->replaceColour (juce::Colour (0xFF000000), juce::Colour (0xFF202020));
        // A margin of 12 px leaves 72 px of the cell; the placement scales an icon to fit and
        // keeps its proportions.
        icon->drawWithin (g,
                          juce::Rectangle<float> ((float) (i * cell), 0.0f, (float) cell, (float) cell).reduced (12.0f),
                          juce::RectanglePlacement::centred,
                          1.0f);
    }

    EXPECT_TRUE (Gallery::saveImage (sheet, "header_menu_icons").existsAsFile());
}

TEST (HeaderGallery, SettingsPanelPages)
{
    wintest::EditorFixture fixture;
    auto& window = fixture.window();
    // Set before the first picture, so it holds for both.
    fixture.processor.setBrightness (0.1f);
    window.toggleSettingsPanel();
    ASSERT_NE (window.getSettingsPanel(), nullptr);
    uitest::pump();
    EXPECT_TRUE (Gallery::saveImage (Gallery::paintComponent (window), "settings_panel_rows").existsAsFile());

    for (const auto* page : { L::graphics, L::brightness })
    {
        // A triggered click is delivered through the message loop, so the pump after it has to run
        // before the next row is looked up: the brightness row is searched for once the graphics
        // click has been handled.
        window.getSettingsPanel()->findRow (page)->triggerClick();
        uitest::pump();
    }

    EXPECT_TRUE (
        Gallery::saveImage (Gallery::paintComponent (window), "settings_panel_brightness_page").existsAsFile());
}
