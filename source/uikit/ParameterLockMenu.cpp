/*
 * Gives lockable widgets one shared set of lock menu items and one place that acts on them. A
 * widget calls addItems with its first item id, shows the menu, subtracts that id from the result
 * and passes the offset to handleResult, which tells listeners through an action message.
 */
#include "uikit/ParameterLockMenu.h"

#include "uikit/CorvelIcons.h"
#include "uikit/CorvelInput.h"

namespace corvel
{
void ParameterLockMenu::addItems (juce::PopupMenu& menu, bool locked, int firstItemId, juce::Colour iconColour)
{
    // The two entries keep separate ids: with firstItemId 100, a locked widget offers 101 and an
    // unlocked one 100.
    if (locked)
        menu.addItem (firstItemId + unlockItem,
                      juce::translate ("Unlock"),
                      true,
                      false,
                      CorvelIcons::createLockIcon (true, iconColour));
    else
        menu.addItem (firstItemId + lockItem,
                      juce::translate ("Lock"),
                      true,
                      false,
                      CorvelIcons::createLockIcon (false, iconColour));

    menu.addSeparator();
    menu.addItem (firstItemId + lockAllItem, juce::translate ("Lock All"));
    menu.addItem (firstItemId + unlockAllItem, juce::translate ("Unlock All"));
}

bool ParameterLockMenu::handleResult (int offset,
                                      juce::ActionBroadcaster& sender,
                                      const std::function<void (bool)>& setLocked)
{
    switch (offset)
    {
        case lockItem:
        case unlockItem:
            // The flag has to change before the message goes out, because receivers read it from
            // the sender. setLocked must hold a function, as an empty std::function throws when
            // called.
            setLocked (offset == lockItem);
            sender.sendActionMessage (updateMessage);
            return true;
        case lockAllItem:
            sender.sendActionMessage (lockAllMessage);
            return true;
        case unlockAllItem:
            sender.sendActionMessage (unlockAllMessage);
            return true;
        default:
            return false;
    }
}

juce::PopupMenu::Options ParameterLockMenu::optionsAtMouse (juce::Component& target)
{
    const auto mouse = CorvelInput::getMouseScreenPosition();

    // The empty rectangle makes the menu open at the mouse point instead of along the target's
    // edge.
    return juce::PopupMenu::Options()
        .withTargetComponent (&target)
        .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
        .withStandardItemHeight (24);
}

void ParameterLockMenu::prepareBadge (juce::ImageComponent& badge)
{
    badge.setImage (CorvelIcons::getPadlockImage(), juce::RectanglePlacement::centred);
    badge.setInterceptsMouseClicks (false, false);
    badge.setAlwaysOnTop (true);
}
} // namespace corvel
