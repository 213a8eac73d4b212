#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    The unread badge on the header's Notifications button: a small red box with the
    number, nothing at all at 0. It takes no clicks, so a click reaches the button under it.
*/
class CorvelTopNotificationAmount : public juce::Component
{
public:
    CorvelTopNotificationAmount();

    /** Shows n, the badge keeping its position at 11 x 16. */
    void setAmount (int n);
    int getAmount() const noexcept { return amount; }

    void paint (juce::Graphics& g) override;

    static constexpr int badgeWidth = 11;
    static constexpr int badgeHeight = 16;

private:
    int cornerSize = 1;
    int amount = 0;
    juce::Colour fillColour { 0xFFE74F47 };
    juce::Colour textColour { 0xFFF2F2F2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelTopNotificationAmount)
};
} // namespace corvel
