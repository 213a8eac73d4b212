/*
 * Renders components off screen and stores them as PNG files. A snapshot passes through painting,
 * then saving, which creates the folder when needed.
 */
#include "support/Gallery.h"

namespace Gallery
{
juce::File getFolder()
{
    const auto folder = juce::File (TESSARA_BINARY_DIR).getChildFile ("gallery");
    folder.createDirectory();
    return folder;
}

juce::Image paintComponent (juce::Component& component, float scale, juce::Colour background)
{
    // At least one pixel, so a component without size still gives a valid image; 15 wide at scale
    // 2 gives 30.
    const auto w = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
    const auto h = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));

    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);

    if (! background.isTransparent())
        g.fillAll (background);

    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

juce::File saveImage (const juce::Image& image, const juce::String& name)
{
    auto file = getFolder().getChildFile (name + ".png");
    // A FileOutputStream appends to an existing file, so the old picture must go first.
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    // Failure returns an invalid File.
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        return {};

    return file;
}

juce::File saveSnapshot (juce::Component& component, const juce::String& name, juce::Colour background)
{
    return saveImage (paintComponent (component, 2.0f, background), name);
}
} // namespace Gallery
