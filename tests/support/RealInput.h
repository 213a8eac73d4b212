#pragma once

// Real input through the X server's test extension: pointer motion, button presses,
// wheel notches (buttons 4 and 5) and keys reach windows exactly as a user's mouse and
// keyboard give them, so widgets see real events and real modifier state. Written on
// plain Xlib, so that both the unit tests and the host test (which has its own copy of
// JUCE) can use it. Keys go to the window that holds the keyboard focus.

struct _XDisplay;

namespace uitest
{
class RealInput
{
public:
    RealInput();
    ~RealInput();

    RealInput (const RealInput&) = delete;
    RealInput& operator= (const RealInput&) = delete;

    /** False without an X server or without its test extension. */
    bool isAvailable() const noexcept { return display != nullptr; }

    /** Moves the pointer to a position on the screen, in pixels. */
    void moveTo (int x, int y);

    /** Buttons as X numbers them: 1 left, 2 middle, 3 right. */
    void press (unsigned int button = 1);
    void release (unsigned int button = 1);
    void click (unsigned int button = 1);

    /** Wheel notches: positive turns the wheel up (away from the user), negative down. */
    void turnWheel (int notches);

    /** Presses or releases a key given by its X key name ("Return", "Escape", "Shift_L"). */
    void setKey (const char* keyName, bool down);

    /** Presses and releases a key given by its X key name. */
    void tapKey (const char* keyName);

    /** Types text made of letters, digits, '.', '-' and spaces. */
    void type (const char* text);

    /** Sends a window an event of no meaning, so that its client reads what waits for it. */
    void wake (unsigned long window);

private:
    void fakeButton (unsigned int button, bool down);

    _XDisplay* display = nullptr;
};
} // namespace uitest
