/*
 * Sends fake mouse and keyboard input to the X server through the XTest extension, over a display
 * connection of its own. Clicks, wheel turns and typed text are built from single button and key
 * changes, each synced so that the server has handled it before the next. Without a display or the
 * extension, the connection is null and the methods do nothing.
 */
#include "support/RealInput.h"

#include <initializer_list>

// Xlib before its extension's header.
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace uitest
{
RealInput::RealInput()
    : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (display != nullptr && ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (display);
        display = nullptr;
    }
}

RealInput::~RealInput()
{
    if (display == nullptr)
        return;

    // No button or modifier stays held for whatever runs next.
    for (unsigned int button = 1; button <= 3; ++button)
        XTestFakeButtonEvent (display, button, False, CurrentTime);

    for (const auto* key : { "Shift_L", "Control_L", "Alt_L" })
        setKey (key, false);

    XSync (display, False);
    XCloseDisplay (display);
}

void RealInput::moveTo (int x, int y)
{
    if (display == nullptr)
        return;

    // Screen -1 means the one the pointer is on; x and y are absolute there.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
}

void RealInput::press (unsigned int button)
{
    fakeButton (button, true);
}

void RealInput::release (unsigned int button)
{
    fakeButton (button, false);
}

void RealInput::click (unsigned int button)
{
    press (button);
    release (button);
}

void RealInput::turnWheel (int notches)
{
    // X reports wheel turns as button clicks: -3 clicks Button5 three times, and 0 clicks nothing.
    const auto button = notches > 0 ? (unsigned int) Button4 : (unsigned int) Button5;

    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
        click (button);
}

void RealInput::fakeButton (unsigned int button, bool down)
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (display, button, down ? True : False, CurrentTime);
    XSync (display, False);
}

void RealInput::setKey (const char* keyName, bool down)
{
    if (display == nullptr)
        return;

    // A name that X doesn't know, or a key missing from the keyboard map, gives keycode 0 and is
    // skipped.
    if (const auto keycode = XKeysymToKeycode (display, XStringToKeysym (keyName)); keycode != 0)
    {
        XTestFakeKeyEvent (display, keycode, down ? True : False, CurrentTime);
        XSync (display, False);
    }
}

void RealInput::tapKey (const char* keyName)
{
    setKey (keyName, true);
    setKey (keyName, false);
}

void RealInput::type (const char* text)
{
    for (auto* c = text; *c != 0; ++c)
    {
        // Punctuation needs its keysym name, while a letter or digit is its own: "1.5" taps "1",
        // "period" and "5".
        if (*c == '.')
            tapKey ("period");
        else if (*c == '-')
            tapKey ("minus");
        else if (*c == ' ')
            tapKey ("space");
        else
        {
            const char name[] = { *c, 0 };
            tapKey (name);
        }
    }
}

void RealInput::wake (unsigned long window)
{
    if (display == nullptr || window == 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) window;
    event.xclient.message_type = XInternAtom (display, "TESSARA_TEST_WAKE", False);
    event.xclient.format = 32;
    // With an empty event mask, the event goes to the client that created the window. The flush is
    // needed because the request would otherwise wait in this connection's buffer.
    XSendEvent (display, (Window) window, False, NoEventMask, &event);
    XFlush (display);
}
} // namespace uitest
