/*
 * Applies brightness and contrast to an image through a 256-entry lookup table and draws the
 * result. Each call works only on the part of the source inside the clip, writing to an output
 * image kept between calls. The table is rebuilt when either value changes, and the output when
 * the source's size or format does.
 */
#include "uikit/GraphicsAdjustmentEffect.h"

GraphicsAdjustmentEffect::Table GraphicsAdjustmentEffect::makeTable (float b, float c) noexcept
{
    // The classic contrast factor; it has a pole at c = 2.59, far outside the settings'
    // range, which is kept away from so that no value can turn the table into garbage.
    const auto denominator = juce::jmax (1.0e-3f, 255.0f * (259.0f - 100.0f * c));
    // Contrast 0 gives exactly 1, and contrast 1 gives about 2.27.
    const auto factor = 259.0f * (100.0f * c + 255.0f) / denominator;

    Table result {};

    for (int v = 0; v < 256; ++v)
    {
        // Contrast pivots on 128 and brightness is added after it, unscaled. With b = 0 and c = 1,
        // 100 becomes 64 and 228 is clamped to 255; with b = 0.25 and c = 0, 100 becomes 132.
        const auto adjusted = ((float) v - 128.0f) * factor + 128.0f + 128.0f * b;
        result[(size_t) v] = (juce::uint8) (int) juce::jlimit (0.0f, 255.0f, adjusted);
    }

    return result;
}

void GraphicsAdjustmentEffect::applyEffect (juce::Image& source, juce::Graphics& g, float, float alpha)
{
    // Each value is read once, so the neutral test, the table and its remembered keys agree even
    // if a setter runs meanwhile.
    const auto b = brightness.load();
    const auto c = contrast.load();

    if (b == 0.0f && c == 0.0f)
    {
        g.setOpacity (alpha);
        g.drawImageAt (source, 0, 0);
        return;
    }

    // Clip and source share coordinates only if the caller has set g to one unit per image pixel.
    const auto area = g.getClipBounds().expanded (2).getIntersection (source.getBounds());

    if (area.isEmpty())
        return;

    if (! tableValid || tableBrightness != b || tableContrast != c)
    {
        table = makeTable (b, c);
        tableValid = true;
        tableBrightness = b;
        tableContrast = c;
    }

    if (! output.isValid() || output.getFormat() != source.getFormat() || output.getWidth() != source.getWidth()
        || output.getHeight() != source.getHeight())
    {
        // Needs no clearing: the area about to be shown is overwritten first, and leftovers
        // elsewhere fall outside the clip.
        output =
            juce::Image (source.getFormat(), source.getWidth(), source.getHeight(), false, juce::SoftwareImageType());
    }

    adjustArea (source, area);

    g.setOpacity (alpha);
    g.drawImageAt (output, 0, 0);
}

// Expects a current table, an output matching the source's size and format, and an area inside
// both.
void GraphicsAdjustmentEffect::adjustArea (juce::Image& source, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData in (source,
                                      area.getX(),
                                      area.getY(),
                                      area.getWidth(),
                                      area.getHeight(),
                                      juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (output,
                                 area.getX(),
                                 area.getY(),
                                 area.getWidth(),
                                 area.getHeight(),
                                 juce::Image::BitmapData::writeOnly);

    // All three bytes of a pixel go through the same table, so channel order does not matter and a
    // row is one run of bytes.
    if (source.getFormat() == juce::Image::RGB && in.pixelStride == 3 && out.pixelStride == 3)
    {
        const auto rowBytes = (size_t) area.getWidth() * 3;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            const auto* src = in.getLinePointer (y);
            auto* dst = out.getLinePointer (y);

            for (size_t i = 0; i < rowBytes; ++i)
                dst[i] = table[src[i]];
        }

        return;
    }

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // JUCE stores ARGB premultiplied, so this path goes through Colour to look up the
            // unmultiplied channels; alpha passes unchanged.
            const auto colour = in.getPixelColour (x, y);
            out.setPixelColour (x,
                                y,
                                juce::Colour (table[colour.getRed()],
                                              table[colour.getGreen()],
                                              table[colour.getBlue()],
                                              colour.getAlpha()));
        }
    }
}
