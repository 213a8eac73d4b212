#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/** The kit's embedded lock artwork: the padlock badge and the two lock-menu icons. */
struct CorvelIcons
{
    /** The closed padlock badge, 64 x 64 RGBA (drawn scaled into 13 x 13). */
    static juce::Image getPadlockImage();

    /** A closed (locked) or open (unlocked) padlock icon, 448 x 512, whose black is
        replaced by a colour. Each call parses the icon anew. */
    static std::unique_ptr<juce::Drawable> createLockIcon (bool closed, juce::Colour colour);
};
} // namespace corvel
