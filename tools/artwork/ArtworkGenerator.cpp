// Draws the editor's bitmap artwork and writes it into resources/images:
//   knob_strip_a.png  64 x 3770 (65 frames of 64 x 58)
//   knob_strip_b.png  55 x 3250 (65 frames of 55 x 50)
//   padlock.png       64 x 64, the lock badge (grey shackle, amber body)
// Run by hand after changing the artwork, then commit the images:
//   cmake -B build/dev -DTESSARA_BUILD_TOOLS=ON && cmake --build build/dev --target tessara_artwork
//   build/dev/tessara_artwork resources/images

#include "uikit/CorvelKnobStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int framesPerStrip = 65;
constexpr int supersampling = 4;

/** Averages each block of supersampling x supersampling premultiplied pixels into one. */
juce::Image downsample (const juce::Image& large)
{
    const auto width = large.getWidth() / supersampling;
    const auto height = large.getHeight() / supersampling;
    juce::Image small (juce::Image::ARGB, width, height, true);

    const juce::Image::BitmapData src (large, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (small, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            juce::uint32 sums[4] = {};

            for (int dy = 0; dy < supersampling; ++dy)
            {
                for (int dx = 0; dx < supersampling; ++dx)
                {
                    const auto* p = reinterpret_cast<const juce::PixelARGB*> (
                        src.getPixelPointer (x * supersampling + dx, y * supersampling + dy));
                    sums[0] += p->getAlpha();
                    sums[1] += p->getRed();
                    sums[2] += p->getGreen();
                    sums[3] += p->getBlue();
                }
            }

            constexpr auto count = (juce::uint32) (supersampling * supersampling);
            auto* out = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));
            out->setARGB ((juce::uint8) ((sums[0] + count / 2) / count),
                          (juce::uint8) ((sums[1] + count / 2) / count),
                          (juce::uint8) ((sums[2] + count / 2) / count),
                          (juce::uint8) ((sums[3] + count / 2) / count));
        }
    }

    return small;
}

/** Draws at a multiple of the final size and scales down, for clean thin strokes. */
juce::Image drawSupersampled (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image large (juce::Image::ARGB, width * supersampling, height * supersampling, true);
    {
        juce::Graphics g (large);
        g.addTransform (juce::AffineTransform::scale ((float) supersampling));
        draw (g);
    }
    return downsample (large);
}

juce::Image drawKnobStrip (int frameWidth, int frameHeight)
{
    // The flat house knob in a neutral steel accent; the editor restyles its knobs in
    // their column colours, so the strip is what shows until then and in other hosts
    // of the kit.
    auto style =
        corvel::CorvelKnobStyle::makePreset (juce::jmin (frameWidth, frameHeight), juce::Colour (0xFF8C9AA6), false);
    style.showTicks = true;
    style.tickCount = 11;
    style.tickOuterRadius = 0.5f;
    style.tickLength = 0.035f;
    style.tickThickness = 0.02f;
    style.tickColour = juce::Colour (0x59FFFFFF);
    style.tickShadowColour = juce::Colour (0x00000000);
    style.bodyDiameter = 0.8f;
    style.ringInset = 0.045f;
    style.bodyShadowColour = juce::Colour (0x66000000);
    style.bodyTopColour = juce::Colour (0xFF2C3038);
    style.bodyMiddleColour = juce::Colour (0xFF1E2127);
    style.bodyBottomColour = juce::Colour (0xFF121418);
    style.glossColour = juce::Colour (0x14FFFFFF);
    style.pointerStart = 0.1f;
    style.pointerLength = 0.18f;
    style.pointerWidth = 0.05f;
    style.pointerColour = juce::Colour (0xFFE4E8EC);
    style.pointerShadowColour = juce::Colour (0x80000000);
    style.pointerCoreColour = juce::Colour (0x00000000);

    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * framesPerStrip, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < framesPerStrip; ++frame)
    {
        const auto proportion = (float) frame / (float) (framesPerStrip - 1);
        const auto image =
            drawSupersampled (frameWidth,
                              frameHeight,
                              [&] (juce::Graphics& fg) {
                                  style.drawLayers (fg, { (float) frameWidth, (float) frameHeight }, proportion, true);
                              });
        g.drawImageAt (image, 0, frame * frameHeight);
    }

    return strip;
}

juce::Image drawPadlock()
{
    return drawSupersampled (
        64,
        64,
        [] (juce::Graphics& g)
        {
            // Shackle: a thick grey arch whose legs reach into the body.
            juce::Path shackle;
            shackle.startNewSubPath (19.0f, 32.0f);
            shackle.lineTo (19.0f, 22.0f);
            shackle.addCentredArc (32.0f,
                                   22.0f,
                                   13.0f,
                                   13.0f,
                                   0.0f,
                                   -juce::MathConstants<float>::halfPi,
                                   juce::MathConstants<float>::halfPi);
            shackle.lineTo (45.0f, 32.0f);

            g.setColour (juce::Colour (0xFF3E434A));
            g.strokePath (shackle, { 9.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE1E5EA),
                                                     20.0f,
                                                     6.0f,
                                                     juce::Colour (0xFF858C95),
                                                     44.0f,
                                                     32.0f,
                                                     false));
            g.strokePath (shackle, { 6.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

            // Body: an amber block with a dark rim and a soft top highlight.
            const juce::Rectangle<float> body (8.0f, 28.0f, 48.0f, 32.0f);
            g.setColour (juce::Colour (0xFF6B4306));
            g.fillRoundedRectangle (body, 7.0f);

            juce::ColourGradient amber (juce::Colour (0xFFFFD15C),
                                        0.0f,
                                        body.getY(),
                                        juce::Colour (0xFFD98A0B),
                                        0.0f,
                                        body.getBottom(),
                                        false);
            amber.addColour (0.45, juce::Colour (0xFFF5B12E));
            g.setGradientFill (amber);
            g.fillRoundedRectangle (body.reduced (2.2f), 5.2f);

            g.setColour (juce::Colour (0x66FFFFFF));
            g.fillRoundedRectangle (body.getX() + 6.0f, body.getY() + 3.5f, body.getWidth() - 12.0f, 3.0f, 1.5f);

            // Keyhole.
            juce::Path keyhole;
            keyhole.addEllipse (27.5f, 37.0f, 9.0f, 9.0f);
            keyhole.addRoundedRectangle (29.6f, 42.0f, 4.8f, 10.0f, 1.6f);
            g.setColour (juce::Colour (0xFF5C3904));
            g.fillPath (keyhole);
        });
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "error: could not write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tessara_artwork <output folder, normally resources/images>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "error: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto ok = writePng (drawKnobStrip (64, 58), folder.getChildFile ("knob_strip_a.png"))
                    && writePng (drawKnobStrip (55, 50), folder.getChildFile ("knob_strip_b.png"))
                    && writePng (drawPadlock(), folder.getChildFile ("padlock.png"));

    return ok ? 0 : 1;
}
