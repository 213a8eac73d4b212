#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
/**
    The two Open Sans faces compiled into the plug-in, and the rule that routes fonts to
    them: a font with the default sans-serif name, the knob font name or the embedded
    family's own name is drawn with the embedded Bold when its style is exactly bold,
    else with the embedded Regular.

    The faces are created on first use (safe from any thread), shared by every plug-in
    instance in the process and released when JUCE shuts down.
*/
struct CorvelTypefaces
{
    /** The typeface name the knob gives its value font. */
    static constexpr const char* knobFontName = "CorvelKnob";

    static juce::Typeface::Ptr getRegular();
    static juce::Typeface::Ptr getBold();

    /** A font on the embedded Regular or Bold face. */
    static juce::Font regular (float height);
    static juce::Font bold (float height);

    /** True for the names that are drawn with the embedded faces. */
    static bool isEmbeddedName (const juce::String& typefaceName);

    /** The embedded face for a font with one of those names, else nullptr. */
    static juce::Typeface::Ptr findEmbeddedFaceFor (const juce::Font& font);
};
} // namespace corvel
