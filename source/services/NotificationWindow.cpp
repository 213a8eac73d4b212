/*
 * Shows notices in a rounded panel over a dimmed background and fades away on a click. Opening it
 * empties the list, adds either the notices or one placeholder row, and then lets the row count
 * decide the panel's size before fading in. The layout hangs panel and viewport from the anchor,
 * and painting uses the same stored position, so these fields must be current before a repaint.
 */
#include "services/NotificationWindow.h"

#include "services/CorvelTopNotificationAmount.h"
#include "services/NotificationTexts.h"
#include "services/PluginNotifications.h"
#include "services/ProductInfo.h"

namespace corvel
{
NotificationWindow::NotificationWindow()
{
    setAlwaysOnTop (true);
    addAndMakeVisible (viewport);
    viewport.setScrollBarThickness (12);
    // False leaves ownership with this window, as the list is a member.
    viewport.setViewedComponent (&list, false);
}

NotificationWindow::~NotificationWindow()
{
    // Members are destroyed in reverse order, the list before the viewport, so the viewport lets
    // go of it first.
    viewport.setViewedComponent (nullptr, false);
}

void NotificationWindow::setAnchor (int x, int y)
{
    anchorX = x;
    anchorY = y;
    // Called directly because moving the anchor doesn't change the window's size.
    resized();
}

void NotificationWindow::addNotification (const juce::String& title,
                                          const juce::String& text,
                                          const juce::String& link,
                                          const juce::String& noticeId)
{
    list.addEntry (title, text, link, noticeId);
}

void NotificationWindow::clearNotifications()
{
    list.clearEntries();
}

void NotificationWindow::updateLayout()
{
    const auto n = list.getNumEntries();
    // One row gives a height of 64 + 2 = 66, two give 2 * 64 + 2 = 130. From three on the height
    // stays at 130, and the panel takes its full width to make room for the scroll bar.
    widthAdjust = n < 3 ? -10 : 0;
    panelHeight = n < 2 ? 66 : 130;
    viewport.setScrollBarsShown (n > 2, false);

    resized();
    repaint();

    animator.fadeIn (this, fadeMs);
    clickCount = 0;
    clicksToClose = 1;
}

void NotificationWindow::showNotifications (PluginNotifications& service,
                                            GlobalSettings& settings,
                                            CorvelTopNotificationAmount& badge)
{
    clearNotifications();

    settings.loadMakerSettings();

    if (! settings.getMakerBool (ProductInfo::Keys::notificationsOn, true))
    {
        // The placeholder word stands in for a notice id and so selects the blank face. Returning
        // early leaves the badge and the unread count untouched.
        addNotification (NotificationTexts::disabledTitle,
                         NotificationTexts::disabledText,
                         NotificationTexts::noLink,
                         NotificationTexts::placeholderIconWord);
        updateLayout();
        return;
    }

    const auto notices = service.getLatestNotifications();

    if (notices.isEmpty())
        addNotification (NotificationTexts::emptyTitle,
                         NotificationTexts::emptyText,
                         NotificationTexts::noLink,
                         NotificationTexts::placeholderIconWord);

    for (const auto& notice : notices)
        addNotification (notice.title, notice.text, notice.link, notice.noticeId);

    updateLayout();
    badge.setAmount (0);
    service.clearUnreadCount();
}

void NotificationWindow::resized()
{
    panelX = anchorX - panelWidth;
    panelY = anchorY + 24;

    // For one row the viewport is 66 - 8 = 58 pixels high, hiding only the row's bottom 6, below
    // its highlight.
    viewport.setBounds (panelX + 4, panelY + 4, panelWidth - 6, panelHeight - 8);
    // The list's width below allows for this bar: 300 - 6 - 12 = 282.
    viewport.setScrollBarThickness (12);

    // The viewport keeps its content at the top left of the visible area itself.
    list.setSize (panelWidth - 18, list.getNumEntries() * NotificationList::rowHeight);
    viewport.setViewedComponent (&list, false);
}

juce::Rectangle<float> NotificationWindow::getPanelOutline() const
{
    // The half-pixel offset lets the one-pixel border fall on whole pixels; the size shrinks by
    // one to keep it inside the panel.
    return { (float) panelX + 0.5f,
             (float) panelY + 0.5f,
             (float) (panelWidth + widthAdjust - 1),
             (float) (panelHeight - 1) };
}

void NotificationWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x73000000));

    const auto outline = getPanelOutline();
    g.setColour (juce::Colour (0xF2D2D2D2));
    g.fillRoundedRectangle (outline, 9.0f);
    g.setColour (juce::Colour (0x73969696));
    g.drawRoundedRectangle (outline, 9.0f, 1.0f);
}

void NotificationWindow::mouseDown (const juce::MouseEvent&)
{
    // Clicks on rows go to the rows, so they don't count here. updateLayout resets the count, and
    // with a limit of 1 the first click closes the window.
    ++clickCount;

    if (clickCount < clicksToClose)
        return;

    if (getAlpha() > 0.0f)
        animator.fadeOut (this, fadeMs);
}
} // namespace corvel
