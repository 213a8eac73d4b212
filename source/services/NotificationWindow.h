#pragma once

#include "services/GlobalSettings.h"
#include "services/NotificationList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
class CorvelTopNotificationAmount;
class PluginNotifications;

/**
    The pop-up list of notices. It covers the whole main window, dims it, and draws a
    rounded panel hanging below its anchor point with the rows in a scrolling viewport.
    It fades in when filled and fades out at a click on the dimmed area or the panel's rim.
*/
class NotificationWindow : public juce::Component
{
public:
    NotificationWindow();
    ~NotificationWindow() override;

    /** The point the panel hangs from: its right edge at x, its top 24 pixels below y. */
    void setAnchor (int x, int y);

    void addNotification (const juce::String& title,
                          const juce::String& text,
                          const juce::String& link,
                          const juce::String& noticeId);
    void clearNotifications();

    /** Sizes the panel for the rows and fades the window in. */
    void updateLayout();

    /**
        The Notifications button's action: fills the window from the service's latest
        batch (or a placeholder row) and opens it. When notifications are on, the badge
        and the service's unread count are cleared.
    */
    void showNotifications (PluginNotifications& service, GlobalSettings& settings, CorvelTopNotificationAmount& badge);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    NotificationList& getList() noexcept { return list; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    bool isAnimating() const { return animator.isAnimating(); }

    int getPanelHeight() const noexcept { return panelHeight; }
    int getWidthAdjust() const noexcept { return widthAdjust; }
    juce::Rectangle<float> getPanelOutline() const;

    static constexpr int fadeMs = 35;

private:
    juce::ComponentAnimator animator;
    juce::Viewport viewport;
    NotificationList list;
    int panelWidth = 300;
    int panelHeight = 72;
    int widthAdjust = 0;
    int panelX = 1, panelY = 1;
    int clickCount = 0;
    int clicksToClose = 1;
    int anchorX = 0, anchorY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationWindow)
};
} // namespace corvel
