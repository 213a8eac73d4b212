// Gallery pictures of the notification window and the unread badge in the house look.

#include "services/CorvelTopNotificationAmount.h"
#include "services/NotificationTexts.h"
#include "services/NotificationWindow.h"
#include "services/PluginNotifications.h"
#include "support/Gallery.h"
#include "support/UiTestSupport.h"
#include "uikit/CorvelLookAndFeel.h"

#include <gtest/gtest.h>

namespace Texts = corvel::NotificationTexts;

namespace
{
/** A stand-in for the main window under the notification window: a dark, striped area. */
struct MainWindowBackdrop : juce::Component
{
    // Opaque stripes, 20 pixels wide and starting every 40, so the see-through parts of the window
    // above show against them.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF2A2D33));
        g.setColour (juce::Colour (0xFF3A3F47));

        for (int x = 0; x < getWidth(); x += 40)
            g.fillRect (x, 0, 20, getHeight());
    }
};

// Everything one picture needs: the house look, the backdrop and the notification window laid over
// all of it. The window starts hidden; updateLayout shows it once rows have been added.
struct GalleryScene
{
    GalleryScene()
    {
        backdrop.setLookAndFeel (&lookAndFeel);
        backdrop.setSize (420, 260);
        backdrop.addChildComponent (window);
        window.setBounds (backdrop.getLocalBounds());
        // In the backdrop's coordinates, near its right edge, because the panel extends to the
        // left of the anchor and needs about 300 of the 420 pixels.
        window.setAnchor (380, 4);
    }

    // The backdrop must let go of the look before the look is destroyed.
    ~GalleryScene() { backdrop.setLookAndFeel (nullptr); }

    // Waits up to five seconds for the fade, since a snapshot taken during it would show a
    // half-transparent window and differ from run to run.
    void save (const juce::String& name)
    {
        // Let the window's fade-in finish first.
        EXPECT_TRUE (uitest::pumpUntil ([this] { return ! window.isAnimating(); }, 5000));
        EXPECT_FLOAT_EQ (window.getAlpha(), 1.0f);
        Gallery::saveSnapshot (backdrop, name);
    }

    // Declared first and so destroyed last, after the components drawn with it.
    corvel::CorvelLookAndFeel lookAndFeel;
    MainWindowBackdrop backdrop;
    corvel::NotificationWindow window;
};
} // namespace

TEST (NotificationGallery, Window)
{
    GalleryScene scene;
    auto& window = scene.window;

    window.addNotification (Texts::emptyTitle, Texts::emptyText, Texts::noLink, Texts::placeholderIconWord);
    window.updateLayout();
    scene.save ("notification-window-empty");

    // Rows add up until they are cleared, so each single-row picture starts from an empty list.
    window.clearNotifications();
    window.addNotification (Texts::disabledTitle, Texts::disabledText, Texts::noLink, Texts::placeholderIconWord);
    window.updateLayout();
    scene.save ("notification-window-disabled");

    const auto notice = corvel::PluginNotifications::makeUpdateNotice ("2.1.0", "update-210");
    window.clearNotifications();
    window.addNotification (notice.title, notice.text, notice.link, notice.noticeId);
    window.updateLayout();
    scene.save ("notification-window-update");

    // Not cleared this time: the update notice stays as the first of three rows, enough to bring
    // up the scroll bar.
    window.addNotification ("Spring sale", "Every bank of presets at half price this week.", "#", "weekly");
    window.addNotification ("Tessara 2.1 tour", "Watch the new vowel sequencer at work.", "#", "video");
    window.updateLayout();
    auto* first = window.getList().getEntry (0);
    // Calls the handler directly, so the hover look does not depend on a real mouse pointer.
    first->mouseEnter (uitest::mouseEvent (*first, { 5.0f, 5.0f }));
    scene.save ("notification-window-three-rows-hover");

    // One file stands for them all, as proof that pictures reach the gallery folder.
    EXPECT_TRUE (Gallery::getFolder().getChildFile ("notification-window-update.png").existsAsFile());
}

TEST (NotificationGallery, Badge)
{
    corvel::CorvelLookAndFeel lookAndFeel;
    juce::Component button;
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (40, 24);

    corvel::CorvelTopNotificationAmount badge;
    button.addAndMakeVisible (badge);
    badge.setTopLeftPosition (24, 2);

    // With 0 the badge draws nothing, so that picture shows the plain button.
    for (const auto amount : { 0, 1, 7 })
    {
        badge.setAmount (amount);
        Gallery::saveImage (Gallery::paintComponent (button, 6.0f, juce::Colour (0xFF2A2D33)),
                            "notification-badge-" + juce::String (amount));
    }

    // The local look is about to go out of scope, so the button gives up its pointer to it first.
    button.setLookAndFeel (nullptr);
    EXPECT_TRUE (Gallery::getFolder().getChildFile ("notification-badge-1.png").existsAsFile());
}
