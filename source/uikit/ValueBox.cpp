/*
 * Turns menu results and wheel movement into one selected index and shows that item's text in a
 * label that lets clicks through to the box. Both inputs start the guard first and then call
 * setSelectedIndex with force, so their own choice passes while unforced refreshes are held back.
 * That call clamps the index, updates the label, rebuilds the menu to move the tick and may then
 * send the change message. The lock state is separate and drives a badge that is realigned when
 * the box moves, changes parent or changes visibility.
 */
#include "uikit/ValueBox.h"

#include "uikit/CorvelInput.h"
#include "uikit/ParameterLockMenu.h"

namespace corvel
{
namespace
{
// Added to the lock menu's ids when it is built and subtracted again in handleMenuResult: id 5
// comes back as 0.
constexpr int firstLockItemId = 5;
} // namespace

ValueBox::ValueBox()
    : lockBadge ("lockBadge")
{
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (juce::Font (16.0f, juce::Font::plain));
    addAndMakeVisible (label);

    ParameterLockMenu::prepareBadge (lockBadge);
    updateLockBadge();

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearItems();
    refreshLookAndFeel();
}

ValueBox::~ValueBox()
{
    // The label holds a plain pointer to the effect that glow owns, so the link is cut before the
    // members are destroyed.
    label.setComponentEffect (nullptr);
}

void ValueBox::addItem (const juce::String& text, float value)
{
    if (text == separatorText)
    {
        // The stored number is the index of the item that will follow: after two items it is 2,
        // and the line is drawn above item 2.
        separators.add (itemTexts.size());
        return;
    }

    itemTexts.add (text);
    itemValues.add (value);
}

void ValueBox::clearItems()
{
    itemTexts.clear();
    itemValues.clear();
    separators.clear();
    selectedIndex = -1;
}

void ValueBox::setSelectedIndex (int index, bool notify, bool force)
{
    const auto count = itemTexts.size();

    if (! force)
    {
        if (isMenuGuardActive())
            return;

        // The range check keeps -1 from counting as already selected: it also stands for no
        // selection, and must still go on to pick the first item.
        if (index == selectedIndex && juce::isPositiveAndBelow (index, count))
            return;
    }

    if (count == 0)
    {
        label.setText ("x", juce::dontSendNotification);
        return;
    }

    // With five items, 9 becomes 4, -1 becomes 0, -3 becomes -1 and 2 stays 2.
    if (index >= count)
        selectedIndex = count - 1;
    else if (index == -1)
        selectedIndex = 0;
    else if (index < -1)
        selectedIndex = -1;
    else
        selectedIndex = index;

    label.setText (selectedIndex >= 0 ? itemTexts[selectedIndex] : juce::String(), juce::dontSendNotification);
    rebuildItemMenu();

    if (notify)
        sendChangeMessage();
}

void ValueBox::rebuildItemMenu()
{
    itemMenu.clear();

    for (int i = 0; i < itemTexts.size(); ++i)
    {
        for (auto position : separators)
            if (position == i)
                itemMenu.addSeparator();

        // Ids start at 1 because a popup menu returns 0 when it is dismissed; handleItemMenuResult
        // takes the 1 off again.
        itemMenu.addItem (i + 1, itemTexts[i], true, i == selectedIndex);
    }
}

void ValueBox::refreshLookAndFeel()
{
    itemMenu.setLookAndFeel (&getLookAndFeel());
    lockMenu.setLookAndFeel (&getLookAndFeel());
}

void ValueBox::setTextFont (const juce::Font& font)
{
    label.setFont (font);
    repaint();
}

void ValueBox::setTextColour (juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
}

void ValueBox::setGlow (float radius, juce::Colour colour)
{
    auto newGlow = std::make_unique<juce::GlowEffect>();
    newGlow->setGlowProperties (radius, colour);
    // The label is switched to the new effect before the move assignment deletes the old one, so
    // it is not left with a dangling pointer.
    label.setComponentEffect (newGlow.get());
    glow = std::move (newGlow);
}

void ValueBox::setLocked (bool shouldBeLocked)
{
    if (lockEnabled)
    {
        locked = shouldBeLocked;
        updateLockBadge();
    }

    if (randomLockEnabled)
        randomLocked = shouldBeLocked;
}

void ValueBox::placeLockBadge (int xOffset, int yOffset)
{
    lockBadgeOffset = { xOffset, yOffset };
    updateLockBadge();
}

void ValueBox::updateLockBadge()
{
    // Beside the box in its parent, so that it can stand clear of what the box draws;
    // a box without a parent holds it itself.
    auto* parent = getParentComponent();
    auto* holder = parent != nullptr ? parent : this;

    if (lockBadge.getParentComponent() != holder)
        holder->addChildComponent (lockBadge);

    const auto origin = parent != nullptr ? getPosition() : juce::Point<int>();
    lockBadge.setBounds (juce::Rectangle<int> (ParameterLockMenu::badgeSize, ParameterLockMenu::badgeSize)
                             .withPosition (origin + lockBadgeOffset));
    // As a sibling, the badge does not vanish with the box, so the box's own visibility is part of
    // the condition.
    lockBadge.setVisible (locked && isVisible());
}

void ValueBox::moved()
{
    updateLockBadge();
}

void ValueBox::parentHierarchyChanged()
{
    updateLockBadge();
}

void ValueBox::visibilityChanged()
{
    updateLockBadge();
}

//==============================================================================
juce::PopupMenu& ValueBox::buildMenu()
{
    juce::PopupMenu lockItems;
    ParameterLockMenu::addItems (lockItems, locked, firstLockItemId, findColour (juce::Label::textColourId));

    lockMenu.clear();
    lockMenu.addSubMenu (juce::translate ("Parameter Lock"), lockItems, true);
    return lockMenu;
}

void ValueBox::handleMenuResult (int result)
{
    ParameterLockMenu::handleResult (result - firstLockItemId,
                                     *this,
                                     [this] (bool shouldLock) { setLocked (shouldLock); });
}

void ValueBox::handleItemMenuResult (int result)
{
    startMenuGuard();

    // Force is needed here: the guard started above would otherwise reject this very selection.
    if (result != 0)
        setSelectedIndex (result - 1, true, true);
}

void ValueBox::mouseDown (const juce::MouseEvent&)
{
    const auto modifiers = CorvelInput::getCurrentModifiers();

    if (modifiers.isRightButtonDown() || modifiers.isCtrlDown())
        showLockMenu();
    else
        showItemMenu();
}

void ValueBox::showItemMenu()
{
    itemMenu.showMenuAsync (
        ParameterLockMenu::optionsAtMouse (*this).withMinimumWidth (getWidth()).withMaximumNumColumns (1),
        [safeThis = juce::Component::SafePointer<ValueBox> (this)] (int result)
        {
            // The menu closes later, when the box may already be deleted. Zero is passed on too,
            // because a dismissed menu also starts the guard.
            if (safeThis != nullptr)
                safeThis->handleItemMenuResult (result);
        });
}

void ValueBox::showLockMenu()
{
    buildMenu().showMenuAsync (ParameterLockMenu::optionsAtMouse (*this),
                               [safeThis = juce::Component::SafePointer<ValueBox> (this)] (int result)
                               {
                                   if (safeThis != nullptr && result != 0)
                                       safeThis->handleMenuResult (result);
                               });
}

void ValueBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The same event may arrive twice (through a child and again here).
    if (e.eventTime == lastWheelTime || wheel.isInertial)
        return;

    lastWheelTime = e.eventTime;

    const auto delta = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                       * (wheel.isReversed ? -1.0f : 1.0f);
    auto notches = 0;

    if (wheel.isSmooth)
    {
        // Fractions are carried over: two movements of 0.125 give 0.64 and then 1.28, which is one
        // step with 0.28 kept. The cast truncates toward zero, so both directions gather alike.
        wheelRemainder += delta / wheelNotch;
        notches = (int) wheelRemainder;
        wheelRemainder -= (float) notches;
    }
    else if (delta != 0.0f)
    {
        // Wheels differ in how far one notch turns; each notch is one item.
        notches = delta > 0.0f ? 1 : -1;
    }

    const auto count = itemTexts.size();

    if (notches == 0 || count == 0)
        return;

    // Turning up moves toward the first item; the ends stop the wheel.
    const auto index = juce::jlimit (0, count - 1, selectedIndex - notches);

    // When the wheel is stopped at an end, no message is sent and the guard is not started.
    if (index == selectedIndex)
        return;

    startMenuGuard();
    setSelectedIndex (index, true, true);
}

void ValueBox::resized()
{
    label.setBounds (getLocalBounds());
}
} // namespace corvel
