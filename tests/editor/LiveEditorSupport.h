#pragma once

// The editor as a user meets it: in a window on the display, its 16 ms refresh running
// and the message loop pumped, driven with real pointer, wheel and key events.

#include "WindowTestSupport.h"

namespace wintest
{
struct LiveEditor : public EditorFixture
{
    LiveEditor()
        : host ({ 20, 20, TessaraPluginWindow::width, TessaraPluginWindow::height })
    {
        host.addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        uitest::pumpUntil ([this] { return editor->isShowing(); });
        waitForRefreshes();
    }

    ~LiveEditor() { host.removeChildComponent (editor.get()); }

    /** Lets a few ticks of the refresh run. */
    static void waitForRefreshes (int ticks = 6) { uitest::pump (ticks * TessaraPluginWindow::refreshIntervalMs + 10); }

    /** The middle of a component, in its own coordinates. */
    static juce::Point<int> middleOf (const juce::Component& c) { return c.getLocalBounds().getCentre(); }

    bool movePointerTo (juce::Component& c, juce::Point<int> p) { return uitest::movePointerTo (input, c, p); }
    bool clickAt (juce::Component& c, juce::Point<int> p, unsigned int button = 1)
    {
        return uitest::clickAt (input, c, p, button);
    }

    /** A real drag on a component from one point to another, in small steps. */
    bool drag (juce::Component& c, juce::Point<int> from, juce::Point<int> to)
    {
        if (! movePointerTo (c, from))
            return false;

        input.press();
        uitest::pump();

        for (int step = 1; step <= 8; ++step)
        {
            const auto p = from + (to - from) * step / 8;
            const auto screen = c.localPointToGlobal (p);
            input.moveTo (screen.x, screen.y);
            uitest::pump (10);
        }

        input.release();
        uitest::pump();
        return true;
    }

    /** Opens a control's right-click menu with the real pointer; the menu's window, or null. */
    juce::Component* openMenuOf (juce::Component& c)
    {
        if (! clickAt (c, middleOf (c), 3))
            return nullptr;

        return uitest::waitForModal();
    }

    /** "Edit Value" from a knob's right-click menu, as a user opens it. */
    bool openEditValue (corvel::CorvelKnob& knob)
    {
        auto* menu = openMenuOf (knob);
        return menu != nullptr && uitest::clickMenuItem (input, *menu, 0);
    }

    uitest::RealInput input;

    /** The window on the display that holds the editor, as a host's window does. */
    uitest::LiveWindow host;
};
} // namespace wintest
