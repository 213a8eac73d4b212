#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    Where the kit's widgets read the live modifier keys and the mouse position from.
    Widgets decide on menus, resets and value entry from the keys held at the moment of
    a press (not from the event's own copy) and open menus at the mouse; reading both
    through this one place lets a test press keys and place the mouse without a real
    input device.
*/
class CorvelInput
{
public:
    /** The modifier keys and mouse buttons held right now. */
    static juce::ModifierKeys getCurrentModifiers();

    /** The mouse position in screen coordinates. */
    static juce::Point<int> getMouseScreenPosition();

    /** Replaces the real input for as long as it lives (tests only; not nestable). */
    class ScopedOverride
    {
    public:
        ScopedOverride (juce::ModifierKeys modifiers, juce::Point<int> mouseScreenPosition = {});
        ~ScopedOverride();

        void setModifiers (juce::ModifierKeys newModifiers) { modifiers = newModifiers; }
        void setMouseScreenPosition (juce::Point<int> newPosition) { position = newPosition; }

    private:
        friend class CorvelInput;

        juce::ModifierKeys modifiers;
        juce::Point<int> position;

        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

private:
    static ScopedOverride* activeOverride;
};
} // namespace corvel
