/*
 * Draws a button from two images that works either as a toggle, whose first state comes from a
 * parameter, or as a push button that a timer lets go after the release. A plain press goes to the
 * base class, while a right or Ctrl press opens the lock menu, whose answer returns through
 * handleMenuResult to setLocked. When the button has a parent, the lock badge is its sibling, so
 * place and visibility are kept in step by hand. Add the button to its parent before setupToggle,
 * because setLockEnabled chooses the badge's parent at that moment.
 */
#include "uikit/CorvelButton.h"

#include "uikit/CorvelInput.h"
#include "uikit/ParameterLockMenu.h"

namespace corvel
{
namespace
{
// The menu reports 0 when it is dismissed, so item ids begin at 1; handleMenuResult subtracts this
// again, making id 1 index 0.
constexpr int firstMenuItemId = 1;

// Sizes are divided by the mode, so anything outside 1 to 3, zero included, falls back to 1.
int validSizeMode (int mode)
{
    return mode >= 1 && mode <= 3 ? mode : 1;
}
} // namespace

CorvelButton::CorvelButton()
    : juce::ImageButton (juce::String())
    , lockBadge ("lockBadge")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    ParameterLockMenu::prepareBadge (lockBadge);
    menu.setLookAndFeel (&getLookAndFeel());
}

CorvelButton::~CorvelButton()
{
    stopTimer();
}

void CorvelButton::setImagesFrom (const juce::Image& normal, const juce::Image& down)
{
    // The first argument resizes the button to a valid normal image, so the 50 by 50 bounds set
    // before then matter only for the position. The final 0.0f lets transparent pixels take clicks
    // as well.
    setImages (true,
               true,
               true,
               normal,
               1.0f,
               juce::Colour(),
               juce::Image(),
               1.0f,
               juce::Colour(),
               down,
               1.0f,
               juce::Colour(),
               0.0f);

    baseWidth = normal.isValid() ? normal.getWidth() : 0;
    baseHeight = normal.isValid() ? normal.getHeight() : 0;
}

void CorvelButton::setupToggle (juce::AudioProcessorParameter* newParameter,
                                const juce::Image& normal,
                                const juce::Image& down,
                                int x,
                                int y)
{
    setBounds (x, y, 50, 50);
    setImagesFrom (normal, down);
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (true);

    parameter = newParameter;

    if (parameter != nullptr)
    {
        setLockEnabled (true);
        // Exactly 0.5 counts as off. No notification goes out, so showing the parameter's value
        // does not look like a click.
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (parameter->getName (50));
    }

    sizeMode = validSizeMode (sizeMode);
    // setImagesFrom has just set the full image size, so the size mode is applied again here.
    // Division rounds down: an image 100 wide at mode 3 gives 33.
    setBounds (x, y, baseWidth / sizeMode, baseHeight / sizeMode);
    menu.setLookAndFeel (&getLookAndFeel());
}

void CorvelButton::setupPush (const juce::Image& normal,
                              const juce::Image& down,
                              int x,
                              int y,
                              juce::Button::Listener* listener)
{
    setBounds (x, y, 50, 50);
    setImagesFrom (normal, down);

    if (listener != nullptr)
        addListener (listener);

    setClickingTogglesState (false);
    setTriggeredOnMouseDown (true);
}

void CorvelButton::addListeners (juce::Button::Listener* buttonListener, juce::ActionListener* actionListener)
{
    // Both lists ignore a listener that is already registered.
    if (buttonListener != nullptr)
        addListener (buttonListener);

    if (actionListener != nullptr)
        addActionListener (actionListener);
}

void CorvelButton::setSizeMode (int mode)
{
    sizeMode = validSizeMode (mode);
    setBounds (getX(), getY(), baseWidth / sizeMode, baseHeight / sizeMode);
}

void CorvelButton::setLockEnabled (bool shouldBeEnabled)
{
    lockEnabled = shouldBeEnabled;

    if (! lockEnabled)
    {
        // With locking off, locked reads true although no badge shows, as visibilityChanged also
        // asks for lockEnabled.
        locked = true;
        lockBadge.setVisible (false);
        return;
    }

    // The badge lives beside the button, so that it can overhang the button's edge.
    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (lockBadge);
        lockBadge.setBounds (getX() + 2, getY() + 2, ParameterLockMenu::badgeSize, ParameterLockMenu::badgeSize);
    }
    else
    {
        addChildComponent (lockBadge);
        lockBadge.setBounds (2, 2, ParameterLockMenu::badgeSize, ParameterLockMenu::badgeSize);
    }

    lockBadge.setVisible (false);
    ParameterLockMenu::prepareBadge (lockBadge);
}

void CorvelButton::setLocked (bool shouldBeLocked)
{
    if (! lockEnabled)
    {
        locked = true;
        return;
    }

    locked = shouldBeLocked;
    lockBadge.setVisible (locked);
    lockBadge.toFront (false);
    // Called by hand to hide the badge again when the button itself is hidden.
    visibilityChanged();
}

void CorvelButton::placeLockBadge (int xOffset, int yOffset)
{
    if (getParentComponent() != nullptr)
        lockBadge.setBounds (getX() + xOffset,
                             getY() + yOffset,
                             ParameterLockMenu::badgeSize,
                             ParameterLockMenu::badgeSize);
    else
        lockBadge.setBounds (xOffset, yOffset, ParameterLockMenu::badgeSize, ParameterLockMenu::badgeSize);

    lockBadge.toFront (false);
}

//==============================================================================
juce::PopupMenu& CorvelButton::buildMenu()
{
    menu.clear();
    ParameterLockMenu::addItems (menu, locked, firstMenuItemId, findColour (juce::Label::textColourId));
    return menu;
}

void CorvelButton::handleMenuResult (int result)
{
    ParameterLockMenu::handleResult (result - firstMenuItemId,
                                     *this,
                                     [this] (bool shouldLock) { setLocked (shouldLock); });
}

void CorvelButton::mouseDown (const juce::MouseEvent& e)
{
    auto modifiers = CorvelInput::getCurrentModifiers();

    if (swapMouseButtons)
    {
        // Any press that is not a right press counts as one, and a right press as left.
        if (modifiers.isRightButtonDown())
            modifiers = modifiers.withoutFlags (juce::ModifierKeys::rightButtonModifier)
                            .withFlags (juce::ModifierKeys::leftButtonModifier);
        else
            modifiers = modifiers.withoutFlags (juce::ModifierKeys::leftButtonModifier)
                            .withFlags (juce::ModifierKeys::rightButtonModifier);
    }

    // Ctrl opens the menu whichever button is pressed, since the swap leaves it alone. A menu
    // press never reaches the base class, so it cannot click the button.
    if (! modifiers.isRightButtonDown() && ! modifiers.isCtrlDown())
    {
        // Set before the base call, which fires the click on the press, so listeners already find
        // the button on.
        if (isPushButton())
            setToggleState (true, juce::dontSendNotification);

        juce::ImageButton::mouseDown (e);
        return;
    }

    if (! lockEnabled)
        return;

    // The call returns at once and the answer comes later; the safe pointer covers a button
    // deleted while the menu is open.
    buildMenu().showMenuAsync (ParameterLockMenu::optionsAtMouse (*this),
                               [safeThis = juce::Component::SafePointer<CorvelButton> (this)] (int result)
                               {
                                   if (safeThis != nullptr && result != 0)
                                       safeThis->handleMenuResult (result);
                               });
}

void CorvelButton::mouseUp (const juce::MouseEvent& e)
{
    const auto modifiers = CorvelInput::getCurrentModifiers();

    if (! modifiers.isRightButtonDown() && ! modifiers.isCtrlDown() && isPushButton())
        startTimer (pushReleaseMs);

    juce::ImageButton::mouseUp (e);
}

void CorvelButton::timerCallback()
{
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}

void CorvelButton::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A push button's action (delete, next preset...) must never run from a scroll over
    // it: the wheel goes on to the parent, as over any other component.
    if (isPushButton())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // Movement within 0.01 is ignored: deltaY 0.02 switches on, -0.02 off, and 0.005 alone does
    // nothing. Switching on wins when the axes disagree, as it is tested first. The state is set,
    // not flipped, so further scrolling the same way changes nothing.
    if (wheel.deltaY > 0.01f || wheel.deltaX < -0.01f)
        setToggleState (true, juce::sendNotification);
    else if (wheel.deltaY < -0.01f || wheel.deltaX > 0.01f)
        setToggleState (false, juce::sendNotification);
}

void CorvelButton::visibilityChanged()
{
    // A sibling badge does not follow the button's visibility, so it is worked out here from all
    // three conditions.
    lockBadge.setVisible (isVisible() && lockEnabled && locked);
}

void CorvelButton::lookAndFeelChanged()
{
    menu.setLookAndFeel (&getLookAndFeel());
}

bool CorvelButton::keyPressed (const juce::KeyPress&)
{
    // Keys are left to the parent; the base class would take Return as a click.
    return false;
}

//==============================================================================
juce::Image CorvelButton::getImageToDraw() const
{
    return getToggleState() ? getDownImage() : getNormalImage();
}

void CorvelButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto image = getImageToDraw();

    if (! image.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // Scaled to fit, proportions kept, centred (as the images are set up).
    const auto imageRatio = (float) image.getHeight() / (float) image.getWidth();
    const auto destRatio = (float) getHeight() / (float) getWidth();
    int w = getWidth(), h = getHeight();

    // The limiting side keeps its full length: a 100 by 50 image in a 60 by 60 button has ratio
    // 0.5 against 1.0, so w stays 60, h becomes 30 and the top margin 15.
    if (imageRatio > destRatio)
        w = juce::roundToInt ((float) h / imageRatio);
    else
        h = juce::roundToInt ((float) w * imageRatio);

    getLookAndFeel()
        .drawImageButton (g, &image, (getWidth() - w) / 2, (getHeight() - h) / 2, w, h, juce::Colour(), 1.0f, *this);
}
} // namespace corvel
