// The kit's gallery: pictures of each widget in its main states, written to
// <build>/gallery/*.png for a person to look at. The tests only check that they render.

#include "support/Gallery.h"
#include "uikit/CorvelIcons.h"
#include "uikit/CorvelKnobStyle.h"
#include "uikit/CorvelLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
const juce::Colour editorBackground (0xFF2A2D33);

juce::Image loadResource (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}
} // namespace

TEST (Gallery, KnobStylesAndFilmStrips)
{
    corvel::CorvelLookAndFeel lnf;
    constexpr int cell = 90;
    constexpr float scale = 2.0f;

    const juce::Colour accents[] = { juce::Colour (0xFF668C9B),
                                     juce::Colour (0xFF8A7394),
                                     juce::Colour (0xFFAC895D),
                                     juce::Colour (0xFF6F907E),
                                     juce::Colour (0xFFA66F63) };
    const float proportions[] = { 0.0f, 0.3f, 0.5f, 0.75f, 1.0f };

    juce::Image image (juce::Image::ARGB, (int) (cell * 5 * scale), (int) (cell * 5 * scale), true);
    {
        juce::Graphics g (image);
        g.fillAll (editorBackground);
        g.addTransform (juce::AffineTransform::scale (scale));

        // Rows 1-2: the preset in the five column colours, and bipolar.
        for (int i = 0; i < 5; ++i)
        {
            juce::Rectangle<float> area ((float) (i * cell + 8), 8.0f, 73.0f, 73.0f);
            corvel::CorvelKnobStyle::makePreset (73, accents[i], false).drawLayers (g, area, proportions[i], true);
            corvel::CorvelKnobStyle::makePreset (73, accents[i], true)
                .drawLayers (g, area.translated (0.0f, (float) cell), proportions[i], i != 4);
        }

        // Row 3: the default (shaded) style, hovered and disabled.
        for (int i = 0; i < 5; ++i)
        {
            const corvel::CorvelKnobStyle style;
            const auto drawn = i == 3 ? style.withHover() : style;
            drawn.drawLayers (g,
                              { (float) (i * cell + 8), (float) (2 * cell + 8), 73.0f, 73.0f },
                              proportions[i],
                              i != 4);
        }

        // Rows 4-5: frames 0, 16, 32, 48 and 64 of both film strips.
        const auto stripA = loadResource ("knob_strip_a_png");
        const auto stripB = loadResource ("knob_strip_b_png");
        g.setOpacity (1.0f);

        for (int i = 0; i < 5; ++i)
        {
            const auto frame = i * 16;
            g.drawImage (stripA, i * cell + 13, 3 * cell + 16, 64, 58, 0, frame * 58, 64, 58);
            g.drawImage (stripB, i * cell + 17, 4 * cell + 20, 55, 50, 0, frame * 50, 55, 50);
        }
    }

    EXPECT_TRUE (Gallery::saveImage (image, "knob-styles").existsAsFile());
}

TEST (Gallery, LockArtwork)
{
    juce::Image image (juce::Image::ARGB, 400, 140, true);
    {
        juce::Graphics g (image);
        g.fillAll (editorBackground);

        const auto padlock = corvel::CorvelIcons::getPadlockImage();
        g.drawImage (padlock, { 10.0f, 10.0f, 64.0f, 64.0f });
        g.drawImage (padlock, { 90.0f, 10.0f, 13.0f, 13.0f });
        g.drawImage (padlock, { 90.0f, 30.0f, 26.0f, 26.0f });

        auto closed = corvel::CorvelIcons::createLockIcon (true, juce::Colour (0xFFD2D2D2));
        auto open = corvel::CorvelIcons::createLockIcon (false, juce::Colour (0xFFD2D2D2));
        closed->drawWithin (g, { 140.0f, 10.0f, 100.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
        open->drawWithin (g, { 260.0f, 10.0f, 100.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
    }

    EXPECT_TRUE (Gallery::saveImage (image, "lock-artwork").existsAsFile());
}
