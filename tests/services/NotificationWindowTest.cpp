/*
 * Checks the notification window and the unread badge by exact numbers: bounds, pixel colours,
 * hover, links, fades, and what a click does to rows and counts. A shared fixture gives the window
 * a known size and anchor, fills in rows and renders images. Rows are added first and take their
 * places in updateLayout, which also makes the window visible. Mouse input is simulated by calling
 * the handlers directly. The last tests feed a PluginNotifications service through its cache file
 * or by posting, then call showNotifications and compare the list, the badge and the service's
 * unread count.
 */
#include "services/NotificationWindow.h"
#include "services/CorvelTopNotificationAmount.h"
#include "services/GlobalSettings.h"
#include "services/NotificationTexts.h"
#include "services/PluginNotifications.h"
#include "services/ProductInfo.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

using corvel::CorvelTopNotificationAmount;
using corvel::NotificationList;
using corvel::NotificationWindow;
using corvel::PluginNotifications;
namespace Texts = corvel::NotificationTexts;

namespace
{
// The expected positions below derive from this point: the full-width panel ends at x 1000, and
// its outline starts at y 54.5, which is 24.5 below the anchor.
constexpr int anchorX = 1000, anchorY = 30;

/** A window laid over a 1100 x 600 main window, its panel hanging from the anchor. */
struct WindowFixture
{
    WindowFixture()
    {
        window.setBounds (0, 0, 1100, 600);
        window.setAnchor (anchorX, anchorY);
    }

    // Clears first so that the row count is exact, and calls updateLayout last because it places
    // all the rows added so far.
    void fill (int rows)
    {
        window.clearNotifications();

        for (int i = 0; i < rows; ++i)
            window.addNotification ("Title " + juce::String (i), "Text", "#", "news");

        window.updateLayout();
    }

    // Rendered at scale 1, so a pixel's position in the image equals its position in the window.
    juce::Image snapshot() { return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f); }

    NotificationWindow window;
};

// Compares alpha and each colour channel separately. The tolerance absorbs rounding when
// translucent colours are blended.
void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const std::string& what)
{
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << what;
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what;
}

// Changes the switch in the file through an instance of its own, as another plug-in instance
// would. Loading first keeps the other maker settings. A test's own GlobalSettings object learns
// of the change only by reading the file again.
void setNotificationsOn (bool on)
{
    GlobalSettings settings;
    settings.loadMakerSettings();
    settings.setMakerBool (ProductInfo::Keys::notificationsOn, on);
    settings.saveMakerSettings();
}
} // namespace

//==============================================================================
TEST (NotificationWindow, LayoutFollowsTheNumberOfRows)
{
    struct Case
    {
        int rows, panelHeight, widthAdjust;
        bool scrollBar;
    };

    // The panel is 64 pixels per row plus 2, but shows two rows at most: 1 row gives 66, and 2 or
    // more give 130. From the third row on, the scroll bar appears and the panel gets its full
    // width, so the adjustment goes from -10 to 0.
    const Case cases[] = { { 1, 66, -10, false }, { 2, 130, -10, false }, { 3, 130, 0, true }, { 5, 130, 0, true } };

    WindowFixture f;
    auto& viewport = f.window.getViewport();

    for (const auto& c : cases)
    {
        f.fill (c.rows);

        EXPECT_EQ (f.window.getPanelHeight(), c.panelHeight) << c.rows;
        EXPECT_EQ (f.window.getWidthAdjust(), c.widthAdjust) << c.rows;
        // The half-pixel offsets put a one-pixel line exactly on a pixel row or column. For one
        // row the outline is 289 wide and 65 high, reaching from x 700.5 to 989.5.
        EXPECT_EQ (f.window.getPanelOutline(),
                   juce::Rectangle<float> (700.5f, 54.5f, (float) (299 + c.widthAdjust), (float) (c.panelHeight - 1)))
            << c.rows;

        // The viewport keeps its width of 294 whatever the panel's width, and is 8 pixels lower in
        // height than the panel. Two rows need 128 pixels and get 122, yet no bar is expected: it
        // depends on the number of rows, not on whether they fit.
        EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (704, 58, 294, c.panelHeight - 8)) << c.rows;
        EXPECT_EQ (viewport.isVerticalScrollBarShown(), c.scrollBar) << c.rows;
        EXPECT_EQ (viewport.getVerticalScrollBar().isVisible(), c.scrollBar) << c.rows;
        EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible()) << c.rows;
        EXPECT_EQ (viewport.getScrollBarThickness(), 12);

        auto& list = f.window.getList();
        EXPECT_EQ (viewport.getViewedComponent(), &list);
        // The list is 282 wide, the viewport's 294 less the 12 of the scroll bar, even while the
        // bar is hidden. The rows therefore keep their width when it appears.
        EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 282, c.rows * 64)) << c.rows;

        for (int i = 0; i < c.rows; ++i)
        {
            EXPECT_EQ (list.getEntry (i)->getBounds(), juce::Rectangle<int> (0, i * 64, 282, 64)) << c.rows;
            EXPECT_EQ (list.getEntry (i)->isLastRow(), i == c.rows - 1) << "only the last row has no separator";
        }
    }
}

TEST (NotificationWindow, StartsWithThePanelOffScreenLeft)
{
    NotificationWindow window;
    window.setBounds (0, 0, 1100, 600);
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_FALSE (window.isVisible());
    // No anchor has been set. The viewport sits 296 to the left of the anchor and 28 below it, so
    // an anchor at 0, 0 puts it at x -296, ending two pixels outside the window.
    EXPECT_EQ (window.getViewport().getBounds(), juce::Rectangle<int> (-296, 28, 294, 64));
}

TEST (NotificationWindow, PaintsDimmedBackgroundAndPanel)
{
    WindowFixture f;

    for (const auto rows : { 1, 3 })
    {
        f.fill (rows);
        const auto image = f.snapshot();

        // Far from the panel only the dimming is painted: black at alpha 0x73, about 45 percent.
        expectColourNear (image.getPixelAt (100, 400), juce::Colour (0x73000000), 1, "dimmed area");

        // The panel's grey, laid over the dimmed area, left of the rows and below them.
        const auto panel = juce::Colour (0x73000000).overlaidWith (juce::Colour (0xF2D2D2D2));
        // x 702 lies between the outline at 700.5 and the viewport at 704, where no row can cover
        // the panel's grey.
        expectColourNear (image.getPixelAt (702, 100), panel, 2, "panel rim");

        // With fewer than three rows the panel is drawn 10 pixels narrower.
        const auto beyondNarrowPanel = image.getPixelAt (992, 56);
        expectColourNear (beyondNarrowPanel, rows < 3 ? juce::Colour (0x73000000) : panel, 2, "right edge");
    }
}

TEST (NotificationWindow, RowsSeparatorHoverAndIcons)
{
    juce::LookAndFeel_V4 lookAndFeel;
    // A known highlight colour, from which the expected hover fill is worked out below.
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF3060A0));
    WindowFixture f;
    f.window.setLookAndFeel (&lookAndFeel);
    f.window.addNotification ("New Version Available: v.2.1.0", "Log in.", "https://example.invalid/a", "update-210");
    f.window.addNotification ("Nothing", "Here.", "#", "status");
    f.window.updateLayout();

    auto& list = f.window.getList();
    auto* first = list.getEntry (0);
    auto* second = list.getEntry (1);

    using Kind = NotificationList::NotificationEntry::IconKind;
    // The kind is chosen from the notice's id text alone, so it can be checked without a row.
    EXPECT_EQ (NotificationList::NotificationEntry::getIconKind ("update-210"), Kind::download);
    EXPECT_EQ (NotificationList::NotificationEntry::getIconKind ("status"), Kind::blankFace);
    EXPECT_EQ (NotificationList::NotificationEntry::getIconKind ("weekly-news"), Kind::newspaper);

    for (auto* entry : { first, second })
    {
        ASSERT_NE (entry->getIcon(), nullptr);
        const auto iconBounds = entry->getIcon()->getBoundsInParent();
        // The icon may be smaller than its 17 by 17 box, depending on its shape, but must not
        // leave it.
        EXPECT_TRUE (juce::Rectangle<int> (4, 4, 17, 17).contains (iconBounds)) << iconBounds.toString();
    }

    // Title and text each end with a line break, and each has its own attribute run: run 0 is the
    // bold title, run 1 the plain text.
    EXPECT_EQ (first->getContent().getText(), "New Version Available: v.2.1.0\nLog in.\n");
    EXPECT_TRUE (first->getContent().getAttribute (0).font.isBold());
    EXPECT_FALSE (first->getContent().getAttribute (1).font.isBold());

    auto image = first->createComponentSnapshot (first->getLocalBounds());
    // The row paints no background of its own, so the image is transparent apart from what is
    // drawn. Alpha alone therefore shows whether the separator, the hover fill or neither is
    // present at a pixel.
    const auto separator = image.getPixelAt (100, 61);
    EXPECT_GT (separator.getAlpha(), 100) << "separator line";
    EXPECT_NEAR (separator.getRed(), 0x20, 2) << "separator line";
    EXPECT_EQ (image.getPixelAt (3, 40).getAlpha(), 0) << "no hover fill";

    // The icon is drawn in the ink colour, not black.
    bool inkInIcon = false;

    // One pixel of the exact ink colour is enough. Antialiased edges are blended and would not
    // match, so the whole inside of the icon box is searched.
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 20; ++x)
            inkInIcon = inkInIcon || image.getPixelAt (x, y) == juce::Colour (0xFF202020);

    EXPECT_TRUE (inkInIcon);

    first->mouseEnter (uitest::mouseEvent (*first, { 5.0f, 5.0f }));
    image = first->createComponentSnapshot (first->getLocalBounds());
    // The look's highlight colour, slightly brightened and made a little transparent.
    const auto hover = juce::Colour (0xFF3060A0).brighter (0.08f).withAlpha ((juce::uint8) 0xF2);
    expectColourNear (image.getPixelAt (3, 40), hover, 2, "hover fill");
    // The fill has to end above y 59, leaving a gap before the separator at y 61.
    EXPECT_EQ (image.getPixelAt (3, 59).getAlpha(), 0) << "the hover fill leaves the separator's gap";

    first->mouseExit (uitest::mouseEvent (*first, { 5.0f, 5.0f }));
    EXPECT_FALSE (first->isHovered());

    // The second row is the last one here, so the pixel that held the first row's line must be
    // empty.
    image = second->createComponentSnapshot (second->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (100, 61).getAlpha(), 0) << "the last row has no separator";

    // Detaches the local look from the window while both still exist.
    f.window.setLookAndFeel (nullptr);
}

TEST (NotificationWindow, OnlyRealLinksShowTheHandAndOpen)
{
    WindowFixture f;
    juce::StringArray opened;
    // Replaces the real opener, so the test records links and starts no browser.
    f.window.getList().setLinkOpener ([&] (const juce::String& link) { opened.add (link); });

    // An empty link and "#" both mean that there is nothing to open; only the third is a real
    // address.
    const juce::StringArray links { "", "#", "https://www.velmora.com/account/?source=pni" };

    for (const auto& link : links)
        f.window.addNotification ("Title", "Text", link, "news");

    f.window.updateLayout();

    for (int i = 0; i < links.size(); ++i)
    {
        auto* entry = f.window.getList().getEntry (i);
        const auto expected = i == 2 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (entry->getMouseCursor() == juce::MouseCursor (expected)) << links[i];
        // Every row is clicked, but just the real link may reach the opener, so exactly one entry
        // is expected afterwards.
        entry->mouseDown (uitest::mouseEvent (*entry, { 5.0f, 5.0f }));
    }

    EXPECT_EQ (opened, juce::StringArray (links[2]));
    EXPECT_TRUE (f.window.isVisible()) << "opening a link leaves the window open";
}

TEST (NotificationWindow, ClickFadesOutAndHidesTheWindow)
{
    juce::Component mainWindow;
    mainWindow.setBounds (50, 50, 1100, 600);
    // On the desktop the window counts as showing, and JUCE's animator creates a proxy for a
    // fade-out only for a component that is showing.
    mainWindow.addToDesktop (0);
    mainWindow.setVisible (true);

    NotificationWindow window;
    mainWindow.addChildComponent (window);
    window.setBounds (mainWindow.getLocalBounds());
    window.setAnchor (anchorX, anchorY);

    // The second round shows that the window can come back after a fade-out, with its alpha at
    // full strength again.
    for (int round = 0; round < 2; ++round)
    {
        window.addNotification ("Title", "Text", "#", "news");
        window.updateLayout();
        EXPECT_TRUE (window.isVisible());
        // The fades last 35 ms; a loaded machine may hold the animator's timer back, so
        // the test waits for each fade to end rather than for a fixed time.
        EXPECT_TRUE (uitest::pumpUntil ([&] { return ! window.isAnimating(); }, 5000));
        EXPECT_FLOAT_EQ (window.getAlpha(), 1.0f);

        // The point is in the dimmed area, far left of the panel, so this click means dismiss.
        window.mouseDown (uitest::mouseEvent (window, { 5.0f, 5.0f }));
        EXPECT_FALSE (window.isVisible()) << "hidden at once, a proxy fades out";
        // While the fade runs, the main window has two children, the hidden notification window
        // and the proxy. A count of one means that the proxy has been removed.
        EXPECT_TRUE (uitest::pumpUntil ([&]
                                        { return ! window.isAnimating() && mainWindow.getNumChildComponents() == 1; },
                                        5000));
        EXPECT_FALSE (window.isVisible());
        EXPECT_EQ (mainWindow.getNumChildComponents(), 1) << "the fading proxy is gone";
    }
}

TEST (CorvelTopNotificationAmount, DrawsTheNumberOrNothing)
{
    CorvelTopNotificationAmount badge;
    badge.setTopLeftPosition (40, 7);
    badge.setAmount (1);
    // The badge sizes itself to 11 by 16 and keeps the position it was given.
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (40, 7, 11, 16));

    auto image = badge.createComponentSnapshot (badge.getLocalBounds());

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "a one-pixel margin";
    // This pixel and the next lie near opposite corners, just inside the margin, so the red fill
    // has to span the whole badge.
    EXPECT_EQ (image.getPixelAt (1, 3), juce::Colour (0xFFE74F47));
    EXPECT_EQ (image.getPixelAt (9, 13), juce::Colour (0xFFE74F47));

    int lightPixels = 0;

    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 9; ++x)
            lightPixels += image.getPixelAt (x, y).getBrightness() > 0.85f ? 1 : 0;

    EXPECT_GT (lightPixels, 3) << "the number is drawn in the light text colour";

    // Zero removes the red background along with the number: each pixel has to be fully
    // transparent.
    badge.setAmount (0);
    image = badge.createComponentSnapshot (badge.getLocalBounds());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST (CorvelTopNotificationAmount, ClicksReachTheButtonUnderIt)
{
    juce::Component header;
    header.setBounds (0, 0, 200, 50);
    // A new JUCE component is invisible, and getComponentAt finds nothing in an invisible one.
    header.setVisible (true);
    juce::TextButton button;
    header.addAndMakeVisible (button);
    button.setBounds (30, 5, 40, 30);

    CorvelTopNotificationAmount badge;
    header.addAndMakeVisible (badge);
    badge.setTopLeftPosition (50, 5);
    badge.setAmount (3);

    // The point lies inside both: the badge covers x 50 to 61, the button 30 to 70. The badge was
    // added later and is on top, so the button is found only if the badge lets clicks pass.
    EXPECT_EQ (header.getComponentAt (55, 10), &button);
}

//==============================================================================
class ShowNotificationsConcurrency : public ::testing::Test
{
protected:
    /** A service whose fresh cache gave one unread update notice; its download has failed. */
    static std::unique_ptr<PluginNotifications> makeServiceWithNotice()
    {
        // Constructing GlobalSettings sets up the folders, so the cache file can be written
        // straight away. That has to happen before the check, which takes its notice from this
        // file.
        const auto cache = GlobalSettings().getNewsCacheFile();
        cache.replaceWithText ("<VELMORA_NOTICE_DOC version=\"2.4.0\" id=\"update-240\"/>");

        // Port 9 on the local machine stands for a server that cannot be reached, so no download
        // can replace the cached notice.
        auto service = std::make_unique<PluginNotifications> (Texts::productId, "http://127.0.0.1:9/");
        service->checkForNotifications();
        // The check runs on the service's own thread. Waiting for it to end settles the unread
        // count before a test looks at it.
        service->waitForThreadToExit (10000);
        return service;
    }

    WindowFixture f;
    // Separate from the instance in setNotificationsOn, so a change made there gets here only
    // through the file.
    GlobalSettings settings;
    CorvelTopNotificationAmount badge;
};

TEST_F (ShowNotificationsConcurrency, DisabledShowsItsPlaceholderAndKeepsTheCount)
{
    const auto service = makeServiceWithNotice();
    ASSERT_EQ (service->getUnreadCount(), 1);
    // Set by hand, since nothing in this test links the service's count to the badge before the
    // window is shown.
    badge.setAmount (1);

    // The switch changes behind the back of the settings object, so showNotifications has to read
    // the file again to notice it.
    setNotificationsOn (false);
    f.window.showNotifications (*service, settings, badge);

    auto& list = f.window.getList();
    ASSERT_EQ (list.getNumEntries(), 1);
    EXPECT_EQ (list.getEntry (0)->getContent().getText(),
               juce::String (Texts::disabledTitle) + "\n" + Texts::disabledText + "\n");
    EXPECT_EQ (list.getEntry (0)->getLink(), "#");
    EXPECT_EQ (NotificationList::NotificationEntry::getIconKind (Texts::placeholderIconWord),
               NotificationList::NotificationEntry::IconKind::blankFace);
    EXPECT_TRUE (f.window.isVisible());
    EXPECT_EQ (f.window.getPanelHeight(), 66);
    // The placeholder does not count as reading: the badge and the unread count stay at 1, and the
    // notice is still there once notifications are switched back on.
    EXPECT_EQ (badge.getAmount(), 1);
    EXPECT_EQ (service->getUnreadCount(), 1);

    setNotificationsOn (true);
    f.window.showNotifications (*service, settings, badge);

    ASSERT_EQ (list.getNumEntries(), 1) << "rows are rebuilt from scratch";
    EXPECT_EQ (list.getEntry (0)->getContent().getText(),
               "New Version Available: v.2.4.0\nLog in to your account to download the new version.\n");
    // The link and the title are built from the version and id in the cache file; the document
    // itself holds no text.
    EXPECT_EQ (list.getEntry (0)->getLink(), "https://www.velmora.com/account/?source=pni");
    // Now the notice really has been shown, so the badge and the service go to zero together.
    EXPECT_EQ (badge.getAmount(), 0);
    EXPECT_EQ (service->getUnreadCount(), 0);
}

TEST_F (ShowNotificationsConcurrency, NoNoticeShowsItsPlaceholderAndClearsTheBadge)
{
    // No cache file and no check, so this service has nothing to show.
    PluginNotifications service (Texts::productId, "http://127.0.0.1:9/");
    // A leftover count that does not match the empty service; showing the window has to clear it.
    badge.setAmount (2);

    f.window.showNotifications (service, settings, badge);

    auto& list = f.window.getList();
    ASSERT_EQ (list.getNumEntries(), 1);
    EXPECT_EQ (list.getEntry (0)->getContent().getText(),
               juce::String (Texts::emptyTitle) + "\n" + Texts::emptyText + "\n");
    EXPECT_TRUE (list.getEntry (0)->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (badge.getAmount(), 0);
    EXPECT_EQ (service.getUnreadCount(), 0);

    // A later batch shows at the next click, several rows at once.
    service.postNotifications ({ PluginNotifications::makeUpdateNotice ("2.1.0", "update-a"),
                                 { "Weekly", "News", "#", "news-b" },
                                 { "More", "News", "#", "news-c" } });
    f.window.showNotifications (service, settings, badge);
    // Three rows, not four: the placeholder from the first click is gone. Three is also the
    // smallest number that brings up the scroll bar.
    EXPECT_EQ (list.getNumEntries(), 3);
    EXPECT_TRUE (f.window.getViewport().getVerticalScrollBar().isVisible());
}
