/*
 * Decodes the lock artwork compiled into the binary, the badge through JUCE's shared image cache
 * and the icons as drawables recoloured for the caller.
 */
#include "uikit/CorvelIcons.h"

#include <BinaryData.h>

namespace corvel
{
juce::Image CorvelIcons::getPadlockImage()
{
    return juce::ImageCache::getFromMemory (BinaryData::padlock_png, BinaryData::padlock_pngSize);
}

std::unique_ptr<juce::Drawable> CorvelIcons::createLockIcon (bool closed, juce::Colour colour)
{
    auto icon = closed ? juce::Drawable::createFromImageData (BinaryData::lock_svg, BinaryData::lock_svgSize)
                       : juce::Drawable::createFromImageData (BinaryData::unlock_svg, BinaryData::unlock_svgSize);

    // An icon that failed to parse goes back to the caller as null.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, colour);

    return icon;
}
} // namespace corvel
