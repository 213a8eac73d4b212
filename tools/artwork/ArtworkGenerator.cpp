// Draws the editor's bitmap artwork and writes it into resources/images:
//   knob_strip_a.png  64 x 3770 (65 frames of 64 x 58)
//   knob_strip_b.png  55 x 3250 (65 frames of 55 x 50)
//   padlock.png       64 x 64, the lock badge (grey shackle, amber body)
//   header_*.png      the header buttons in pairs (normal and pressed, or bypass off and on)
//   power_off.png, power_on.png  17 x 18, the images behind the power toggles
// Run by hand after changing the artwork, then commit the images:
//   cmake -B build/dev -DTESSARA_BUILD_TOOLS=ON && cmake --build build/dev --target tessara_artwork
//   build/dev/tessara_artwork resources/images

#include "uikit/CorvelKnobStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// An odd count gives the middle position a frame of its own: frame 32 is exactly 0.5.
constexpr int framesPerStrip = 65;
// Applies to both directions, so every final pixel is the mean of 16 drawn ones. The large image,
// the transform and the divisor all take their size from this constant.
constexpr int supersampling = 4;

/** Averages each block of supersampling x supersampling premultiplied pixels into one. */
juce::Image downsample (const juce::Image& large)
{
    // The division drops a remainder, so columns or rows beyond a whole block would be lost.
    // drawSupersampled passes exact multiples, which leaves none.
    const auto width = large.getWidth() / supersampling;
    const auto height = large.getHeight() / supersampling;
    juce::Image small (juce::Image::ARGB, width, height, true);

    const juce::Image::BitmapData src (large, juce::Image::BitmapData::readOnly);
    // Write-only access is enough because the loops below set every pixel of the small image.
    juce::Image::BitmapData dst (small, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Kept in the order alpha, red, green, blue, as setARGB takes them. A sum reaches at
            // most 16 x 255 = 4080.
            juce::uint32 sums[4] = {};

            for (int dy = 0; dy < supersampling; ++dy)
            {
                for (int dx = 0; dx < supersampling; ++dx)
                {
                    // The cast relies on both images being ARGB, which JUCE stores premultiplied.
                    // Averaging in that form keeps clear pixels from darkening an edge: 8 white
                    // and 8 clear pixels give 128 in all four channels, which is still white at
                    // half opacity.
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
            // Adding half the divisor rounds to nearest instead of down: a sum of 8 becomes 1 and
            // a sum of 7 becomes 0. The largest sum gives 4088 / 16 = 255, so the cast to 8 bits
            // cannot wrap.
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
    // Cleared to transparent, so whatever the callback leaves undrawn stays see-through in the
    // PNG.
    juce::Image large (juce::Image::ARGB, width * supersampling, height * supersampling, true);
    {
        // The inner scope ends the Graphics object before the pixels are read, so no drawing can
        // still be pending.
        juce::Graphics g (large);
        // Lets the callback work in final-size coordinates while its strokes land on four times as
        // many pixels each way.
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
    // These settings replace those of the preset, so they have to follow makePreset. The preset is
    // made for the shorter side of the frame, 58 for the 64 x 58 strip.
    style.showTicks = true;
    style.tickCount = 11;
    style.tickOuterRadius = 0.5f;
    style.tickLength = 0.035f;
    style.tickThickness = 0.02f;
    // Alpha comes first in these colours: 0x59 is 89 of 255, so the ticks are white at about 35
    // percent.
    style.tickColour = juce::Colour (0x59FFFFFF);
    // Zero alpha makes the tick shadow invisible; pointerCoreColour below is switched off in the
    // same way.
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

    // The frames are stacked downwards in one column, so the strip is as wide as a single frame.
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * framesPerStrip, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < framesPerStrip; ++frame)
    {
        // Dividing by 64 and not 65 makes the last frame exactly 1.0. With 65 the strip would end
        // at about 0.985 and never show the knob fully turned.
        const auto proportion = (float) frame / (float) (framesPerStrip - 1);
        // Every frame is drawn into an image of its own, so nothing that reaches over its edge can
        // spill into a neighbouring frame.
        const auto image =
            drawSupersampled (frameWidth,
                              frameHeight,
                              [&] (juce::Graphics& fg) {
                                  style.drawLayers (fg, { (float) frameWidth, (float) frameHeight }, proportion, true);
                              });
        // In the 58 pixel high strip the last frame starts at 64 x 58 = 3712 and ends at 3770, the
        // full height.
        g.drawImageAt (image, 0, frame * frameHeight);
    }

    return strip;
}

// Painted from back to front: the body has to come after the shackle to cover the ends of its
// legs, and the keyhole comes last.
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
            // JUCE measures these angles clockwise from the top, so the arc runs from the left
            // over the top to the right. Its centre at 32 and radius of 13 put the ends at x = 19
            // and 45, where the two legs stand.
            shackle.addCentredArc (32.0f,
                                   22.0f,
                                   13.0f,
                                   13.0f,
                                   0.0f,
                                   -juce::MathConstants<float>::halfPi,
                                   juce::MathConstants<float>::halfPi);
            // The leg ends at y = 32, which is 4 below the top of the body, so no gap shows where
            // they meet.
            shackle.lineTo (45.0f, 32.0f);

            g.setColour (juce::Colour (0xFF3E434A));
            // A wide dark stroke goes down first. The 6.5 wide stroke on the same path then leaves
            // 1.5 of it showing on each side as an outline.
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
            // Fills the whole block in the rim colour. The amber block on top is 2.2 smaller on
            // every side, and that difference is the visible rim.
            g.fillRoundedRectangle (body, 7.0f);

            // Both points share the same x, so the colour changes from top to bottom only.
            juce::ColourGradient amber (juce::Colour (0xFFFFD15C),
                                        0.0f,
                                        body.getY(),
                                        juce::Colour (0xFFD98A0B),
                                        0.0f,
                                        body.getBottom(),
                                        false);
            // The middle tone sits at 45 percent of the height, which is y = 28 + 0.45 x 32 =
            // 42.4.
            amber.addColour (0.45, juce::Colour (0xFFF5B12E));
            g.setGradientFill (amber);
            g.fillRoundedRectangle (body.reduced (2.2f), 5.2f);

            g.setColour (juce::Colour (0x66FFFFFF));
            // A strip from x = 14 to 50 whose corner radius is half its height, so both ends are
            // fully round.
            g.fillRoundedRectangle (body.getX() + 6.0f, body.getY() + 3.5f, body.getWidth() - 12.0f, 3.0f, 1.5f);

            // Keyhole.
            juce::Path keyhole;
            // The circle ends at y = 46 and the slot begins at 42, so the two overlap. Both are
            // centred on x = 32, the middle of the image.
            keyhole.addEllipse (27.5f, 37.0f, 9.0f, 9.0f);
            keyhole.addRoundedRectangle (29.6f, 42.0f, 4.8f, 10.0f, 1.6f);
            g.setColour (juce::Colour (0xFF5C3904));
            g.fillPath (keyhole);
        });
}

// Reports success or failure on the console and passes it on, so the callers can stop at the first
// file that fails.
bool writePng (const juce::Image& image, const juce::File& file)
{
    // A JUCE FileOutputStream opens an existing file at its end. Without this the new image would
    // be appended to the old one, and readers would go on showing the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    // The stream is checked first, so nothing is encoded into a file that did not open.
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "error: could not write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return true;
}
//==============================================================================
// Header buttons. Each is drawn in the pixels it shows on screen (half the image
// size), so the picture is described at the size the user sees.
constexpr juce::uint32 headerIconColour = 0xFF9AA0A8;
// Brighter than the normal colour; the lit bell uses it as well.
constexpr juce::uint32 headerIconPressedColour = 0xFFE4E6E9;

// The size is given in image pixels, but the callback receives half of it and must draw in those
// units: a 42 x 24 image is described as 21 x 12.
juce::Image drawHeaderIcon (int width, int height, const std::function<void (juce::Graphics&, float, float)>& draw)
{
    return drawSupersampled (width,
                             height,
                             [&] (juce::Graphics& g)
                             {
                                 // Comes on top of the supersampling scale, so one unit covers 8
                                 // pixels of the large image and 2 of the finished one. Both are
                                 // plain scales, so their order makes no difference.
                                 g.addTransform (juce::AffineTransform::scale (2.0f));
                                 draw (g, (float) width * 0.5f, (float) height * 0.5f);
                             });
}

// Round joins and ends for the stroked icons. The thickness is in the halved units, so 1.3 comes
// out as 2.6 image pixels.
juce::PathStrokeType iconStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::Image drawTriangleIcon (bool pointsUp, juce::Colour colour)
{
    return drawHeaderIcon (42,
                           24,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               const auto cx = w * 0.5f, cy = h * 0.5f;
                               // Flips the triangle about its centre line. With cy = 6 the upward
                               // one has its tip at 3 and its base at 8.6, the downward one its
                               // tip at 9 and its base at 3.4.
                               const auto d = pointsUp ? -1.0f : 1.0f;
                               juce::Path p;
                               p.addTriangle (cx, cy + 3.0f * d, cx - 4.2f, cy - 2.6f * d, cx + 4.2f, cy - 2.6f * d);
                               g.setColour (colour);
                               g.fillPath (p);
                           });
}

juce::Image drawSaveIcon (juce::Colour colour)
{
    return drawHeaderIcon (
        62,
        50,
        [=] (juce::Graphics& g, float w, float h)
        {
            // A 13 unit square centred in the 31 x 25 area, so its corner is at (9, 6). The
            // details below are offsets from that corner.
            const juce::Rectangle<float> disk (w * 0.5f - 6.5f, h * 0.5f - 6.5f, 13.0f, 13.0f);
            juce::Path body;
            // The outline runs clockwise from just below the top left corner. Three corners are
            // rounded by 1.5, and the top right one is cut off straight by 3.
            body.startNewSubPath (disk.getX(), disk.getY() + 1.5f);
            body.quadraticTo (disk.getX(), disk.getY(), disk.getX() + 1.5f, disk.getY());
            body.lineTo (disk.getRight() - 3.0f, disk.getY());
            body.lineTo (disk.getRight(), disk.getY() + 3.0f);
            body.lineTo (disk.getRight(), disk.getBottom() - 1.5f);
            body.quadraticTo (disk.getRight(), disk.getBottom(), disk.getRight() - 1.5f, disk.getBottom());
            body.lineTo (disk.getX() + 1.5f, disk.getBottom());
            body.quadraticTo (disk.getX(), disk.getBottom(), disk.getX(), disk.getBottom() - 1.5f);
            // Draws the left side, back up to the starting point.
            body.closeSubPath();

            g.setColour (colour);
            g.strokePath (body, iconStroke (1.3f));
            g.fillRoundedRectangle (disk.getX() + 3.0f, disk.getY() + 1.6f, 5.5f, 3.2f, 0.6f);
            // The lower frame is 7.8 wide and starts 2.6 in, which centres it in the 13 wide
            // square.
            g.drawRoundedRectangle (disk.getX() + 2.6f, disk.getY() + 7.4f, 7.8f, 4.0f, 0.8f, 1.1f);
        });
}

juce::Image drawBinIcon (juce::Colour colour)
{
    return drawHeaderIcon (62,
                           50,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               const auto cx = w * 0.5f, top = h * 0.5f - 6.5f;
                               g.setColour (colour);

                               juce::Path lid;
                               lid.startNewSubPath (cx - 6.0f, top + 2.2f);
                               lid.lineTo (cx + 6.0f, top + 2.2f);
                               // A new sub-path, so the handle is stroked together with the lid
                               // without a line joining the two.
                               lid.startNewSubPath (cx - 2.2f, top + 2.2f);
                               lid.lineTo (cx - 2.2f, top);
                               lid.lineTo (cx + 2.2f, top);
                               lid.lineTo (cx + 2.2f, top + 2.2f);
                               g.strokePath (lid, iconStroke (1.3f));

                               juce::Path body;
                               // Left open at the top. It starts 2 units below the lid line, which
                               // keeps a gap between lid and bin after both strokes are drawn.
                               body.startNewSubPath (cx - 4.6f, top + 4.2f);
                               body.lineTo (cx - 3.8f, top + 13.0f);
                               body.lineTo (cx + 3.8f, top + 13.0f);
                               body.lineTo (cx + 4.6f, top + 4.2f);
                               g.strokePath (body, iconStroke (1.3f));

                               juce::Path ribs;
                               for (auto dx : { -1.7f, 0.0f, 1.7f })
                               {
                                   ribs.startNewSubPath (cx + dx, top + 6.2f);
                                   // The lower ends move in by a tenth, from 1.7 to 1.53, so the
                                   // outer ribs lean with the tapering sides. The middle rib stays
                                   // upright.
                                   ribs.lineTo (cx + dx * 0.9f, top + 11.0f);
                               }
                               // Thinner than the outline, so that three ribs fit inside without
                               // running together.
                               g.strokePath (ribs, iconStroke (0.9f));
                           });
}

juce::Image drawDieIcon (juce::Colour colour)
{
    return drawHeaderIcon (62,
                           50,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               const juce::Rectangle<float> die (w * 0.5f - 6.5f, h * 0.5f - 6.5f, 13.0f, 13.0f);
                               g.setColour (colour);
                               g.drawRoundedRectangle (die, 2.6f, 1.3f);

                               const auto c = die.getCentre();
                               // Five pips: the centre and four at 3.3 units from it in both
                               // directions. With a radius of 1.15 they reach 4.45 units out,
                               // clear of the frame at 6.5.
                               const juce::Point<float> pips[] = { c,
                                                                   c + juce::Point<float> (-3.3f, -3.3f),
                                                                   c + juce::Point<float> (3.3f, -3.3f),
                                                                   c + juce::Point<float> (-3.3f, 3.3f),
                                                                   c + juce::Point<float> (3.3f, 3.3f) };

                               for (auto pip : pips)
                                   g.fillEllipse (pip.x - 1.15f, pip.y - 1.15f, 2.3f, 2.3f);
                           });
}

juce::Image drawBellIcon (juce::Colour colour)
{
    return drawHeaderIcon (40,
                           40,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               const auto cx = w * 0.5f, cy = h * 0.5f;
                               juce::Path bell;
                               // Runs from the lower left over the crown to the lower right with
                               // mirrored control points, so a change on one side needs its
                               // counterpart on the other. Closing the path draws the flat base.
                               bell.startNewSubPath (cx - 5.5f, cy + 3.5f);
                               bell.quadraticTo (cx - 4.2f, cy + 2.0f, cx - 4.2f, cy - 0.5f);
                               bell.cubicTo (cx - 4.2f, cy - 4.5f, cx - 2.4f, cy - 6.0f, cx, cy - 6.0f);
                               bell.cubicTo (cx + 2.4f, cy - 6.0f, cx + 4.2f, cy - 4.5f, cx + 4.2f, cy - 0.5f);
                               bell.quadraticTo (cx + 4.2f, cy + 2.0f, cx + 5.5f, cy + 3.5f);
                               bell.closeSubPath();

                               g.setColour (colour);
                               g.fillPath (bell);
                               // Starts 0.7 below the base of the bell, so the clapper stays a
                               // separate shape.
                               g.fillEllipse (cx - 1.6f, cy + 4.2f, 3.2f, 2.6f);
                               // Ends at cy - 5.6, a little below the crown at cy - 6, so the knob
                               // joins the bell.
                               g.fillEllipse (cx - 0.9f, cy - 7.4f, 1.8f, 1.8f);
                           });
}

juce::Image drawBarsIcon (juce::Colour colour)
{
    return drawHeaderIcon (40,
                           40,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               const auto cx = w * 0.5f, cy = h * 0.5f;
                               juce::Path bars;

                               // A spacing of 3.8 with strokes 1.5 thick leaves gaps of 2.3
                               // between the bars.
                               for (auto dy : { -3.8f, 0.0f, 3.8f })
                               {
                                   bars.startNewSubPath (cx - 5.5f, cy + dy);
                                   bars.lineTo (cx + 5.5f, cy + dy);
                               }

                               g.setColour (colour);
                               g.strokePath (bars, iconStroke (1.5f));
                           });
}

juce::Path powerSymbol (float cx, float cy, float r)
{
    juce::Path p;
    // The arc leaves out 0.72 radians on each side of the top, an opening of about 83 degrees for
    // the bar. The last argument starts a new sub-path, so no line leads to the arc from
    // elsewhere.
    p.addCentredArc (cx, cy, r, r, 0.0f, 0.72f, juce::MathConstants<float>::twoPi - 0.72f, true);
    // The bar starts 0.8 above the circle's radius and stops 0.6 short of the centre. With a
    // radius of 5.2 it runs from 6 to 0.6 units above the centre.
    p.startNewSubPath (cx, cy - r - 0.8f);
    p.lineTo (cx, cy - 0.6f);
    return p;
}

juce::Image drawPowerIcon (int width, int height, float radius, float thickness, juce::Colour colour)
{
    return drawHeaderIcon (width,
                           height,
                           [=] (juce::Graphics& g, float w, float h)
                           {
                               g.setColour (colour);
                               // The bar makes the symbol 0.8 taller above its centre than below,
                               // so moving it down by half of that centres it in the image.
                               g.strokePath (powerSymbol (w * 0.5f, h * 0.5f + 0.4f, radius), iconStroke (thickness));
                           });
}

// Draws all the images first and then writes them in list order. A failed write ends the loop, so
// the later files keep whatever content they had.
bool writeHeaderImages (const juce::File& folder)
{
    const juce::Colour normal (headerIconColour), pressed (headerIconPressedColour);

    struct Item
    {
        const char* name;
        juce::Image image;
    };

    const Item items[] = {
        { "header_prev.png", drawTriangleIcon (true, normal) },
        { "header_prev_down.png", drawTriangleIcon (true, pressed) },
        { "header_next.png", drawTriangleIcon (false, normal) },
        { "header_next_down.png", drawTriangleIcon (false, pressed) },
        { "header_save.png", drawSaveIcon (normal) },
        { "header_save_down.png", drawSaveIcon (pressed) },
        { "header_delete.png", drawBinIcon (normal) },
        { "header_delete_down.png", drawBinIcon (pressed) },
        { "header_random.png", drawDieIcon (normal) },
        { "header_random_down.png", drawDieIcon (pressed) },
        { "header_bell.png", drawBellIcon (normal) },
        { "header_bell_lit.png", drawBellIcon (pressed) },
        { "header_options.png", drawBarsIcon (normal) },
        { "header_options_down.png", drawBarsIcon (pressed) },
        // Bypass: light while the effect runs, dark while it is bypassed.
        { "header_bypass_off.png", drawPowerIcon (40, 40, 5.2f, 1.6f, juce::Colour (0xFFD2D2D2)) },
        { "header_bypass_on.png", drawPowerIcon (40, 40, 5.2f, 1.6f, juce::Colour (0xFF50555C)) },
        { "power_off.png", drawPowerIcon (17, 18, 2.4f, 0.9f, juce::Colour (0x57FFFFFF)) },
        { "power_on.png", drawPowerIcon (17, 18, 2.4f, 0.9f, juce::Colour (0xFFAC895D)) },
    };

    for (const auto& item : items)
        if (! writePng (item.image, folder.getChildFile (item.name)))
            return false;

    return true;
}

} // namespace

int main (int argc, char** argv)
{
    // The program name counts as the first argument, so exactly one folder must be given. A usage
    // error returns 2, a failed folder or file returns 1.
    if (argc != 2)
    {
        std::cerr << "usage: tessara_artwork <output folder, normally resources/images>\n";
        return 2;
    }

    // Sets up JUCE before the first image is drawn. It is declared ahead of everything that uses
    // it, so it is also shut down last.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative path is taken from the current directory; an absolute one is used as it stands.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // Succeeds as well when the folder already exists, so the tool can be run again over its
    // earlier output.
    if (! folder.createDirectory())
    {
        std::cerr << "error: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The && chain stops at the first failure, and the images after it are not even drawn. Files
    // already written stay in the folder.
    const auto ok = writePng (drawKnobStrip (64, 58), folder.getChildFile ("knob_strip_a.png"))
                    && writePng (drawKnobStrip (55, 50), folder.getChildFile ("knob_strip_b.png"))
                    && writePng (drawPadlock(), folder.getChildFile ("padlock.png")) && writeHeaderImages (folder);

    return ok ? 0 : 1;
}
