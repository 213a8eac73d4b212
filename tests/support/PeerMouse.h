#pragma once

// Mouse input the way the display delivers it: a top-level window on the (virtual) X
// display, and a mouse whose moves, presses, releases and wheel turns go through the
// window's peer. The framework then does all the rest itself: it finds the component
// under the mouse, counts double-clicks from the presses' times and places, and sends
// enter, exit, drag and wheel events.

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest
{
/** The first direct child of parent with this component name, or nullptr. */
inline juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

/** A window on the desktop of the display the tests run under. The window manager
    leaves it as it is (it would otherwise make it fill the screen). */
class DesktopWindow : public juce::Component
{
public:
    DesktopWindow (int width, int height)
    {
        setOpaque (true);
        setBounds (0, 0, width, height);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~DesktopWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF303438)); }
};

/**
    A mouse on one window. Positions are given in the coordinates of any component of the
    window. Every gesture gets its own time, a second after the last one, so that two
    gestures never count as one double-click; doubleClick presses twice well within the
    double-click time.
*/
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& topLevelWindow)
        : window (topLevelWindow)
    {
    }

    void moveTo (juce::Component& c, juce::Point<int> p) { send (c, p, {}, nextGesture()); }

    void press (juce::Component& c, juce::Point<int> p) { send (c, p, left(), time); }
    void release (juce::Component& c, juce::Point<int> p) { send (c, p, {}, time += 40); }

    /** A move there, a press and a release. */
    void click (juce::Component& c, juce::Point<int> p)
    {
        moveTo (c, p);
        press (c, p);
        release (c, p);
    }

    /** Two clicks 120 ms apart at one place, as a user double-clicks. */
    void doubleClick (juce::Component& c, juce::Point<int> p)
    {
        click (c, p);
        time += 80;
        press (c, p);
        release (c, p);
    }

    /** A press at from, a drag through the points and a release at the last. */
    void drag (juce::Component& c, juce::Point<int> from, std::initializer_list<juce::Point<int>> through)
    {
        moveTo (c, from);
        press (c, from);
        auto last = from;

        for (const auto p : through)
        {
            send (c, p, left(), time += 20);
            last = p;
        }

        release (c, last);
    }

    /** One notch of a mouse wheel there; positive deltaY turns it away from the user. */
    void wheel (juce::Component& c, juce::Point<int> p, float deltaY)
    {
        moveTo (c, p);

        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;

        if (auto* peer = window.getPeer())
            peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (c, p), time += 10, details);
    }

private:
    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    juce::int64 nextGesture() { return time += 1000; }

    juce::Point<float> toPeer (juce::Component& c, juce::Point<int> p) const
    {
        return window.getLocalPoint (&c, p).toFloat();
    }

    void send (juce::Component& c, juce::Point<int> p, juce::ModifierKeys buttons, juce::int64 when)
    {
        if (auto* peer = window.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                    toPeer (c, p),
                                    buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    when);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace uitest
