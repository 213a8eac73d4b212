#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvel
{
/**
    The kit's choice box: a centred label showing the selected item. A click opens a
    menu of all items with the selected one ticked, each notch of the mouse wheel moves
    one item (up toward the first) and a right click or Ctrl-click opens the
    "Parameter Lock" menu.

    A new selection made with notify is reported by a change message; lock changes
    leave as action messages ("LockParameterUpdate", "LockParameterAll",
    "unLockParameterAll"). For 50 ms after a menu choice or a wheel step, selections
    without force are ignored, so that a refresh from the parameter cannot undo the
    user's choice before it is reported.
*/
class ValueBox : public juce::Component, public juce::ChangeBroadcaster, public juce::ActionBroadcaster
{
public:
    ValueBox();
    ~ValueBox() override;

    /** The text "=SEPARATOR=" adds a separator (at the current item count) and no item. */
    void addItem (const juce::String& text, float value);

    /** Removes all items, values and separators; the label keeps its text until the next selection. */
    void clearItems();

    /**
        Selects an item: an index past the end selects the last, -1 the first, any
        other negative index nothing. Without force the call is ignored during the 50 ms
        after a menu choice and when the item is selected already.
    */
    void setSelectedIndex (int index, bool notify, bool force = false);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    int getNumItems() const noexcept { return itemTexts.size(); }
    const juce::StringArray& getItemTexts() const noexcept { return itemTexts; }
    const juce::Array<float>& getItemValues() const noexcept { return itemValues; }
    const juce::Array<int>& getSeparators() const noexcept { return separators; }

    /** Both menus take the look-and-feel of the nearest ancestor that has one. */
    void refreshLookAndFeel();

    void setTextFont (const juce::Font& font);
    void setTextColour (juce::Colour colour);
    void setGlow (float radius, juce::Colour colour);

    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked; }
    bool isLockEnabled() const noexcept { return lockEnabled; }

    /** Puts the padlock badge at the box's top-left corner plus an offset. The badge lives
        beside the box in its parent (so it may stand outside the box) and follows it. */
    void placeLockBadge (int xOffset = 2, int yOffset = 2);

    void setRandomLockEnabled (bool shouldBeEnabled) noexcept { randomLockEnabled = shouldBeEnabled; }
    bool isRandomLockEnabled() const noexcept { return randomLockEnabled; }
    bool isRandomLocked() const noexcept { return randomLocked; }
    void setRandomLocked (bool shouldBeLocked) noexcept { randomLocked = shouldBeLocked; }

    /** True during the 50 ms after a menu choice. */
    bool isMenuGuardActive() const { return juce::Time::getMillisecondCounterHiRes() < menuGuardEndMs; }

    /** Starts the 50 ms guard, as a menu choice does (for boxes with their own step zones). */
    void startMenuGuard() { menuGuardEndMs = juce::Time::getMillisecondCounterHiRes() + menuGuardMs; }

    const juce::PopupMenu& getItemMenu() const noexcept { return itemMenu; }
    juce::Label& getLabel() noexcept { return label; }
    juce::ImageComponent& getLockBadge() noexcept { return lockBadge; }

    /** Rebuilds the right-click menu for the current lock state and returns it. */
    juce::PopupMenu& buildMenu();

    /** Applies a right-click menu result (0 does nothing). */
    void handleMenuResult (int result);

    /** Applies a result of the item menu: starts the guard, then selects (0 selects nothing). */
    void handleItemMenuResult (int result);

    static constexpr const char* separatorText = "=SEPARATOR=";
    static constexpr int menuGuardMs = 50;

    /** The wheel movement of one notch; a smooth wheel steps once it has gathered this much. */
    static constexpr float wheelNotch = 50.0f / 256.0f;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;
    void moved() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

private:
    void updateLockBadge();
    void rebuildItemMenu();
    void showItemMenu();
    void showLockMenu();

    std::unique_ptr<juce::GlowEffect> glow;
    juce::StringArray itemTexts;
    juce::Array<float> itemValues;
    juce::Array<int> separators;
    int selectedIndex = -1;
    juce::Label label;
    juce::PopupMenu itemMenu;
    bool lockEnabled = true;
    bool locked = false;
    bool randomLockEnabled = false;
    bool randomLocked = false;
    juce::ImageComponent lockBadge;
    juce::Point<int> lockBadgeOffset { 2, 2 };
    juce::PopupMenu lockMenu;
    float wheelRemainder = 0.0f;
    juce::Time lastWheelTime;

    // The guard's end on the high-resolution millisecond clock. A deadline rather than a
    // timer: a framework timer started while the timer thread sleeps may fire early.
    double menuGuardEndMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBox)
};
} // namespace corvel
