#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    What the kit's lockable widgets share: the lock items of their right-click menus,
    the messages they send, the padlock badge and how their menus open at the mouse.
*/
struct ParameterLockMenu
{
    /** Sent after "Lock" or "Unlock"; the receiver reads the sender's locked flag. */
    static constexpr const char* updateMessage = "LockParameterUpdate";
    static constexpr const char* lockAllMessage = "LockParameterAll";
    static constexpr const char* unlockAllMessage = "unLockParameterAll";

    /** Item ids are the widget's first id plus these. */
    enum ItemOffset
    {
        lockItem = 0,
        unlockItem = 1,
        lockAllItem = 2,
        unlockAllItem = 3
    };

    /**
        Adds "Unlock" with the closed padlock when locked, else "Lock" with the open one;
        a separator; "Lock All" and "Unlock All". The icons' black becomes iconColour;
        the texts pass through juce::translate.
    */
    static void addItems (juce::PopupMenu& menu, bool locked, int firstItemId, juce::Colour iconColour);

    /**
        Carries out a lock item chosen from the menu (offset = result - first item id):
        locks or unlocks through setLocked and sends the matching message from sender.
        Returns false for a result that is not a lock item.
    */
    static bool handleResult (int offset, juce::ActionBroadcaster& sender, const std::function<void (bool)>& setLocked);

    /** A kit menu for target: at the current mouse position, standard item height 24. */
    static juce::PopupMenu::Options optionsAtMouse (juce::Component& target);

    /** The 13 x 13 padlock: centred image, ignores the mouse, always on top. */
    static void prepareBadge (juce::ImageComponent& badge);

    static constexpr int badgeSize = 13;
};
} // namespace corvel
