#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    The kit's two-image button, used either as a toggle of a two-state parameter (with a
    padlock badge and a right-click "Parameter Lock" menu when the lock feature is on)
    or as a push button that shows its down image from the press until 80 ms after the
    release.

    Presses reach the juce::Button::Listener; lock changes leave as action messages
    ("LockParameterUpdate", "LockParameterAll", "unLockParameterAll"). Product buttons
    derive from it and replace paintButton.
*/
class CorvelButton : public juce::ImageButton, public juce::ActionBroadcaster, private juce::Timer
{
public:
    CorvelButton();
    ~CorvelButton() override;

    /** A toggle of parameter (null for a plain toggle), placed at (x, y). */
    void setupToggle (juce::AudioProcessorParameter* parameter,
                      const juce::Image& normal,
                      const juce::Image& down,
                      int x,
                      int y);

    /** A push button at (x, y); listener (may be null) hears its clicks. */
    void setupPush (const juce::Image& normal, const juce::Image& down, int x, int y, juce::Button::Listener* listener);

    /** Either may be null; neither is added twice. */
    void addListeners (juce::Button::Listener* buttonListener, juce::ActionListener* actionListener);

    /** The divisor of the image size (1, 2 or 3; anything else counts as 1). */
    void setSizeMode (int mode);
    int getSizeMode() const noexcept { return sizeMode; }

    void setLockEnabled (bool shouldBeEnabled);
    bool isLockEnabled() const noexcept { return lockEnabled; }

    /** With the lock feature off the button always reads as locked. */
    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked; }

    /** Puts the badge at the button's top-left corner plus an offset (after the button moved). */
    void placeLockBadge (int xOffset = 2, int yOffset = 2);

    void setSwapMouseButtons (bool shouldSwap) noexcept { swapMouseButtons = shouldSwap; }
    bool getSwapMouseButtons() const noexcept { return swapMouseButtons; }

    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }

    int getBaseWidth() const noexcept { return baseWidth; }
    int getBaseHeight() const noexcept { return baseHeight; }

    /** The size that setSizeMode divides, for buttons drawn without images. */
    void setBaseSize (int width, int height) noexcept
    {
        baseWidth = width;
        baseHeight = height;
    }

    juce::ImageComponent& getLockBadge() noexcept { return lockBadge; }

    /** The image for the current state: the down image while on, else the normal one. */
    juce::Image getImageToDraw() const;

    /** Rebuilds the right-click menu for the current lock state and returns it. */
    juce::PopupMenu& buildMenu();

    /** Applies a right-click menu result (0 does nothing). */
    void handleMenuResult (int result);

    /** True from a push button's release until its down image goes. */
    bool isReleasePending() const { return isTimerRunning(); }

    /** How long the down image stays after the release now pending (0 when none is). */
    int getReleaseDelayMs() const { return isTimerRunning() ? getTimerInterval() : 0; }

    static constexpr int pushReleaseMs = 80;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void timerCallback() override;
    void setImagesFrom (const juce::Image& normal, const juce::Image& down);
    bool isPushButton() const { return ! getClickingTogglesState(); }

    int sizeMode = 1;
    int baseWidth = 1, baseHeight = 1;
    juce::ImageComponent lockBadge;
    juce::PopupMenu menu;
    bool lockEnabled = false;
    bool locked = false;
    bool swapMouseButtons = false;
    juce::AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelButton)
};
} // namespace corvel
