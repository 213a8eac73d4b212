#pragma once

// Helpers for widget tests: pumping the message loop, synthetic mouse and wheel events,
// popup menus and alert windows shown for real (under the virtual X server), a window
// with a stand-in peer for keyboard-focus tests, and a window on the display for tests
// with real input.

#include "support/RealInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>

namespace juce
{
// Readable failure messages for the framework's types.
inline void PrintTo (const StringArray& strings, std::ostream* os)
{
    *os << "{ " << strings.joinIntoString (" | ") << " }";
}

inline void PrintTo (const Rectangle<int>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

namespace uitest
{
/** Runs before each short turn of the message loop while it is set (see LiveWindow). */
inline std::function<void()>& beforeEachTurn()
{
    static std::function<void()> hook;
    return hook;
}

/** One short turn of the message loop. */
inline void turnMessageLoop (int ms)
{
    if (beforeEachTurn() != nullptr)
        beforeEachTurn()();

    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** Runs the message loop until condition holds or timeoutMs pass; returns the condition.
    The time-out is generous: a loaded machine running many test processes at once can
    take far longer than usual to deliver a message. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        turnMessageLoop (5);
    }

    return true;
}

/** Runs the message loop for ms milliseconds. */
inline void pump (int ms = 30)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    do
        turnMessageLoop (juce::jmin (5, ms));
    while (juce::Time::getMillisecondCounter() < end);
}

/** A mouse event on target at position (in target's coordinates), of a gesture whose
    press was at downPosition. */
inline juce::MouseEvent mouseEvent (juce::Component& target,
                                    juce::Point<float> position,
                                    juce::ModifierKeys modifiers,
                                    int clicks,
                                    juce::Point<float> downPosition,
                                    juce::Time now = juce::Time::getCurrentTime())
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             1.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             &target,
                             &target,
                             now,
                             downPosition,
                             now,
                             clicks,
                             false);
}

/** A mouse event on target at position (in target's coordinates). */
inline juce::MouseEvent mouseEvent (juce::Component& target,
                                    juce::Point<float> position,
                                    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                    int clicks = 1,
                                    juce::Time now = juce::Time::getCurrentTime())
{
    return mouseEvent (target, position, modifiers, clicks, position, now);
}

/** A wheel movement; time tells events apart (the slider drops repeats with the same time). */
struct Wheel
{
    static juce::MouseWheelDetails make (float deltaX, float deltaY, bool smooth = false)
    {
        juce::MouseWheelDetails wheel;
        wheel.deltaX = deltaX;
        wheel.deltaY = deltaY;
        wheel.isReversed = false;
        wheel.isSmooth = smooth;
        wheel.isInertial = false;
        return wheel;
    }

    static juce::MouseEvent event (juce::Component& target, int index)
    {
        return mouseEvent (target, { 5.0f, 5.0f }, {}, 0, juce::Time (1000000 + (juce::int64) index));
    }
};

/** Records the action messages a broadcaster sends. */
struct MessageLog : public juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

/** The popup menu (or alert window) currently shown, once the message loop has shown it. */
inline juce::Component* waitForModal (int timeoutMs = 2000)
{
    juce::Component* modal = nullptr;
    pumpUntil (
        [&]
        {
            modal = juce::Component::getCurrentlyModalComponent();
            return modal != nullptr;
        },
        timeoutMs);
    return modal;
}

/** Closes every open popup menu (their callbacks get 0) and lets them go. */
inline void dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    pump();
}

/** Picks the first item of the open popup menu with the keyboard. */
inline void chooseFirstMenuItem (juce::Component& menuWindow)
{
    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    pump();
}

/**
    A top-level window that lives on no display: its peer is always focused, so keyboard
    focus behaves the same whatever other test processes do on a shared X server.
*/
class HeadlessWindow : public juce::Component
{
public:
    HeadlessWindow()
    {
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }

    ~HeadlessWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF303438)); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new Peer (*this, styleFlags); }

private:
    struct Peer : public juce::ComponentPeer
    {
        Peer (juce::Component& c, int flags)
            : juce::ComponentPeer (c, flags)
        {
        }

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& r, bool) override { bounds = r; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return true; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        void repaint (const juce::Rectangle<int>&) override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return {}; }

        juce::Rectangle<int> bounds;
    };
};

/**
    A top-level window on the X display for tests with real input (RealInput). The
    window manager leaves it alone, so it keeps its place and size; real pointer events
    reach whatever lies under the pointer in it, and it can hold the keyboard focus.

    The pointer and the focus belong to the whole display: tests that use this window
    have suite names starting with "Live", and CTest runs them one at a time.
*/
class LiveWindow : public juce::Component
{
public:
    explicit LiveWindow (juce::Rectangle<int> bounds)
    {
        setOpaque (true);
        setBounds (bounds);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        toFront (false);

        // JUCE reads X events only when its connection has news. Asking the server for the
        // pointer (as menus and modifier checks do) takes events already sent into Xlib's
        // queue, where they wait for the next event to come in: test input comes all at
        // once, not in a hand's steady stream, so the message loop wakes JUCE each turn.
        const auto window = (unsigned long) (juce::pointer_sized_uint) getPeer()->getNativeHandle();
        beforeEachTurn() = [this, window] { waker.wake (window); };
    }

    ~LiveWindow() override
    {
        beforeEachTurn() = nullptr;
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF303438)); }

private:
    RealInput waker;
};

/** Moves the real pointer to a point of a component (in its own coordinates) and waits
    until the component has had the move. */
inline bool movePointerTo (RealInput& input, juce::Component& target, juce::Point<int> position)
{
    struct MoveWatcher : public juce::MouseListener
    {
        void mouseMove (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
        void mouseEnter (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
        void mouseDrag (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
        juce::Point<int> last { -1, -1 };
    };

    // The target may go while the message loop runs (a popup menu that closes).
    const juce::Component::SafePointer<juce::Component> guard (&target);
    MoveWatcher watcher;
    target.addMouseListener (&watcher, true);

    // A step aside first, so that there is a move even when the pointer is there already.
    auto screen = target.localPointToGlobal (position);
    input.moveTo (screen.x + 1, screen.y);
    input.moveTo (screen.x, screen.y);

    // The target can still move while the events travel (the window manager placing the
    // window, a refresh placing the component): the pointer follows it there.
    const auto arrived = pumpUntil (
        [&]
        {
            if (guard == nullptr)
                return true;

            const auto now = guard->localPointToGlobal (position);

            if (now != screen)
            {
                screen = now;
                input.moveTo (screen.x + 1, screen.y);
                input.moveTo (screen.x, screen.y);
            }

            return watcher.last.getDistanceFrom (screen) <= 1;
        },
        3000);

    if (guard == nullptr)
        return false;

    guard->removeMouseListener (&watcher);
    return arrived;
}

/** A real click at a point of a component: the button is held until the press has
    arrived, as a hand holds it, since widgets read the buttons held at that moment. */
inline bool clickAt (RealInput& input, juce::Component& target, juce::Point<int> position, unsigned int button = 1)
{
    if (! movePointerTo (input, target, position))
        return false;

    input.press (button);
    pump (50);
    input.release (button);
    pump();
    return true;
}

/** Clicks item n (from 0, separators counted) of an open popup menu with the real
    pointer, and waits for the menu to close. A menu watches the pointer and its buttons
    from a timer and takes no release in its first 250 ms: the hand rests on the item
    first and holds the button long enough to be seen. */
inline bool clickMenuItem (RealInput& input, juce::Component& menuWindow, int n)
{
    // A menu closes and deletes itself at any turn of the message loop once it loses the
    // keyboard focus: it is checked after every wait, and a menu gone early fails the click.
    const juce::Component::SafePointer<juce::Component> menu (&menuWindow);
    auto* item = menuWindow.getChildComponent (n);

    if (item == nullptr || ! movePointerTo (input, *item, item->getLocalBounds().getCentre()))
        return false;

    pump (300);

    if (menu == nullptr || ! menu->isShowing())
        return false;

    input.press();
    pump (150);
    input.release();

    return pumpUntil ([&] { return menu == nullptr || ! menu->isShowing(); }, 3000);
}

} // namespace uitest
