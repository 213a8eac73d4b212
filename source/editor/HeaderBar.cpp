/*
 * Lays out the bar and places its controls straight in context.window as children, so it is no
 * component itself. Clicks reach the bar's own preset browser, save dialog and notification
 * window, or go out through the std::function callbacks the window sets. The current preset is
 * known by its full path in four places: the processor, context.snapshot, the browser and the
 * preset box. The load, save and move handlers change these together, and refresh() catches up
 * when the processor's preset has changed elsewhere. Setup order matters, because later children
 * lie over earlier ones and the badge is placed from the bell's final position.
 */
#include "editor/HeaderBar.h"

#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/Platform.h"
#include "uikit/MessageBoxes.h"

#include <BinaryData.h>

namespace
{
/** The bar's places in the design. A push button takes the size of its images at half
    scale from its top-left point. */
namespace Layout
{
// Coordinates are the window's, not relative to a bar. The maker button spans x 0 to 130 and so
// covers the logo (5 to 40) and the first part of the title (37 to 187).
const juce::Rectangle<int> logo { 5, 5, 35, 35 };
const juce::Rectangle<int> title { 37, 0, 150, 46 };
const juce::Rectangle<int> makerButton { 0, 0, 130, 46 };
const juce::Rectangle<int> leftBox { 388, 8, 322, 29 };
const juce::Rectangle<int> rightBox { 990, 8, 92, 29 };
// Spans x 411 to 613, which leaves it between the step buttons at 390 and the save button at 614;
// changing its width means moving its neighbours too.
const juce::Rectangle<int> presetBox { 411, 9, 202, 25 };
// The two step buttons share x 390 and are stacked, the second 14 below the first.
const juce::Point<int> prev { 390, 9 }, next { 390, 23 };
const juce::Point<int> save { 614, 9 }, remove { 646, 9 }, randomizer { 678, 9 };
const juce::Point<int> notifications { 995, 12 }, options { 1025, 12 }, bypass { 1055, 12 };
const juce::Point<int> badgeOffset { 12, -3 }; // from the Notifications button
const juce::Point<int> anchorOffset { 19, 3 }; // the notification window's, likewise
} // namespace Layout

juce::Image loadImage (const void* data, int size)
{
    // The image cache returns the already decoded image while it still holds one for this data, so
    // opening another editor need not decode the PNG again.
    return juce::ImageCache::getFromMemory (data, size);
}

/** An embedded SVG document with its black replaced by colour (null if it does not parse). */
std::unique_ptr<juce::Drawable> createIcon (const void* data, int size, juce::Colour colour)
{
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);

    if (icon != nullptr)
        icon->replaceColour (juce::Colour (0xFF000000), colour);

    // Each call parses a new drawable, so recolouring one icon leaves others made from the same
    // SVG data unchanged.
    return icon;
}

/** A push button of the bar: its images, its place, its title and what a click does. */
struct Push
{
    // Held by reference: a Push lives only for the setup call, while the button is a member of the
    // bar.
    corvel::CorvelButton& button;
    juce::Image normal, down;
    juce::Point<int> position;
    const char* title;
    std::function<void()> onClick;
};

void setUpHeaderBox (juce::Component& window, corvel::CorvelTopBox& box, juce::Rectangle<int> bounds)
{
    // A box is added before the buttons that stand on it, since a child added later is drawn in
    // front and gets the mouse first.
    window.addAndMakeVisible (box);
    box.setBounds (bounds);
    box.setColours (juce::Colour (0xFF202124), juce::Colour (0xFF0A0A0B), juce::Colour (0xB2333535));
    box.repaint();
}

void setUpPushes (juce::Component& window, std::initializer_list<Push> pushes)
{
    for (const auto& push : pushes)
    {
        window.addAndMakeVisible (push.button);
        push.button.setupPush (push.normal, push.down, push.position.x, push.position.y, nullptr);
        push.button.setSizeMode (2);
        push.button.setTitle (push.title);
        // The elements of an initializer list are const, so the handler is copied into the button
        // and outlives the list.
        push.button.onClick = push.onClick;
    }
}
} // namespace

//==============================================================================
HeaderBar::HeaderBar (SectionContext& c)
    : context (c)
{
    // The handlers set up from here on capture this, so the bar has to stay at one address for its
    // whole life.
    setUpLogoAndTitle();
    setUpButtons();
    buildMakerMenu();
}

HeaderBar::~HeaderBar()
{
    // The attachment ties the button to its parameter, so it goes while both still exist.
    bypassAttachment.reset();
    // The look-and-feel is obtained from the processor and not owned here; the box and the menu
    // let go of it before they are destroyed.
    presetBox.setLookAndFeel (nullptr);
    makerMenu.setLookAndFeel (nullptr);
}

void HeaderBar::setUpLogoAndTitle()
{
    auto& window = context.window;
    logo = juce::Drawable::createFromImageData (BinaryData::logo_svg, BinaryData::logo_svgSize);

    // If the SVG does not parse, the bar goes without a logo and getLogo() returns null; the maker
    // button works all the same.
    if (logo != nullptr)
    {
        window.addAndMakeVisible (*logo);
        // Scales the drawing to fit the 35 by 35 square, keeping its proportions and centring what
        // is left over.
        logo->setTransformToFit (Layout::logo.toFloat(), juce::RectanglePlacement::centred);
        logo->replaceColour (juce::Colour (0xFF000000), juce::Colour (0xFFD2D2D2));
    }

    window.addAndMakeVisible (titleLabel);
    titleLabel.setBounds (Layout::title);
    titleLabel.setJustificationType (juce::Justification::left);
    // The label takes no clicks, so its part beyond the maker button, x 130 to 187, lets the mouse
    // through to the window.
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setText ("Tessara 2", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFD2D2D2));

    // Added after the logo and the title so that it lies in front of both and a click on either
    // opens the menu.
    window.addAndMakeVisible (makerButton);
    makerButton.setBounds (Layout::makerButton);
    makerButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    makerButton.onClick = [this] { showMakerMenu(); };
}

void HeaderBar::setUpButtons()
{
    using namespace BinaryData;
    auto& window = context.window;
    // Takes the callback by reference and looks at it when the click comes. The window can
    // therefore assign onRandomize or onOptions after the bar is built, and a click before that
    // does nothing.
    const auto call = [] (const std::function<void()>& f)
    {
        if (f != nullptr)
            f();
    };

    setUpHeaderBox (window, leftHeaderBox, Layout::leftBox);
    setUpPushes (window,
                 {
                     { prevButton,
                       loadImage (header_prev_png, header_prev_pngSize),
                       loadImage (header_prev_down_png, header_prev_down_pngSize),
                       Layout::prev,
                       "Prev Preset",
                       [this] { presetBox.selectPrevious(); } },
                     { nextButton,
                       loadImage (header_next_png, header_next_pngSize),
                       loadImage (header_next_down_png, header_next_down_pngSize),
                       Layout::next,
                       "Next Preset",
                       [this] { presetBox.selectNext(); } },
                 });

    // Needs nothing from the step buttons' setup; their handlers look at the preset box only when
    // clicked.
    setUpPresetBox();

    setUpPushes (window,
                 {
                     { saveButton,
                       loadImage (header_save_png, header_save_pngSize),
                       loadImage (header_save_down_png, header_save_down_pngSize),
                       Layout::save,
                       "Save Preset",
                       [this] { showSaveDialog(); } },
                     { deleteButton,
                       loadImage (header_delete_png, header_delete_pngSize),
                       loadImage (header_delete_down_png, header_delete_down_pngSize),
                       Layout::remove,
                       "Delete Preset",
                       [this] { confirmDeletePreset(); } },
                     { randomizerButton,
                       loadImage (header_random_png, header_random_pngSize),
                       loadImage (header_random_down_png, header_random_down_pngSize),
                       Layout::randomizer,
                       "Randomizer",
                       [this, call] { call (onRandomize); } },
                 });

    setUpHeaderBox (window, rightHeaderBox, Layout::rightBox);
    setUpPushes (window,
                 { { notificationsButton,
                     loadImage (header_bell_png, header_bell_pngSize),
                     loadImage (header_bell_lit_png, header_bell_lit_pngSize),
                     Layout::notifications,
                     "Notifications",
                     [this] { showNotifications(); } } });
    // The toggle state mirrors whether the notification window is open, and refresh() is what sets
    // it.
    notificationsButton.setToggleable (true);
    // Has to follow the setup of the bell button, whose position it reads.
    setUpNotifications();

    setUpPushes (window,
                 { { optionsButton,
                     loadImage (header_options_png, header_options_pngSize),
                     loadImage (header_options_down_png, header_options_down_pngSize),
                     Layout::options,
                     "Options",
                     [this, call] { call (onOptions); } } });

    // Bound to its parameter; it hears the lock messages like every switch, but has no
    // lock of its own.
    auto& bypass = context.parameter (ParameterIndex::bypass);
    window.addAndMakeVisible (bypassButton);
    bypassButton.setupToggle (&bypass,
                              loadImage (header_bypass_off_png, header_bypass_off_pngSize),
                              loadImage (header_bypass_on_png, header_bypass_on_pngSize),
                              Layout::bypass.x,
                              Layout::bypass.y);
    // Made after setupToggle(), when the button has its images and place, and kept in a member
    // because the destructor has to release it first.
    bypassAttachment = std::make_unique<ControlAttachment> (bypassButton, bypass);
    bypassButton.addListeners (nullptr, &context.lockListener);
    bypassButton.setLockEnabled (false);
    bypassButton.setLocked (true);
    bypassButton.setSizeMode (2);
    bypassButton.setTitle ("Bypass");
}

void HeaderBar::setUpPresetBox()
{
    // The preset box fills the space between the step buttons and the preset actions. It
    // shows the browser's current preset, which follows the processor's.
    context.window.addAndMakeVisible (presetBox);
    presetBox.setBounds (Layout::presetBox);
    // The browser gets two ways into the bar: the first asks which preset the processor has, the
    // second loads the one chosen in the browser. Both capture this, which holds because the
    // browser is a member of the bar.
    presetBrowser.attachToPresetBox (
        presetBox,
        [this] { return getProcessorPresetPath(); },
        [this] { loadBrowserPreset(); });
    presetBrowser.onLoadedPresetMoved = [this] (const juce::String& path) { followMovedPreset (path); };
    // Syncing first makes the panel open on the processor's preset even if that changed after the
    // last refresh().
    presetBox.onClick = [this]
    {
        presetBrowser.syncCurrentPreset();
        presetBrowser.open();
    };
    presetBrowser.setPreferredPanelSize (850, 500);
    presetBrowser.resized();
    // Comes after attachToPresetBox(), which supplies the function that reads the processor's
    // path.
    presetBrowser.syncCurrentPreset();
    // The last flag is false because no file has changed; savePreset() passes true to have the
    // folder scanned again.
    presetBox.setCurrentPreset (context.snapshot.presetName, false, false);
    presetBox.setTitle ("Preset Box");
    presetBox.setLookAndFeel (context.processor.getCorvelLookAndFeel());
}

void HeaderBar::setUpNotifications()
{
    // The button is a child of the window, so its position is already in window coordinates. From
    // (995, 12) the badge lands at (1007, 9) and the notification window's anchor at (1014, 15).
    const auto origin = notificationsButton.getPosition();
    context.window.addAndMakeVisible (unreadBadge);
    unreadBadge.setBounds (juce::Rectangle<int> (10, 20).withPosition (origin + Layout::badgeOffset));
    // Shows the count as it stands when the editor opens; showNotifications() later hands the
    // badge itself to the notification window.
    unreadBadge.setAmount (context.processor.getNotifications().getUnreadCount());

    const auto anchor = origin + Layout::anchorOffset;
    notificationWindow.setAnchor (anchor.x, anchor.y);
}

void HeaderBar::buildMakerMenu()
{
    const juce::Colour iconColour (0xFF202020);

    // The pointers refer to string literals, link constants and embedded data, so the struct owns
    // nothing.
    struct Link
    {
        const char* text;
        const char* address;
        const void* icon;
        int iconSize;
    };

    // Array order is menu order, and the first entry is the one set apart by the separator.
    const Link links[] {
        { MakerLinks::websiteText, MakerLinks::website, BinaryData::logo_svg, BinaryData::logo_svgSize },
        { "Join our Discord server",
          MakerLinks::discord,
          BinaryData::brand_discord_svg,
          BinaryData::brand_discord_svgSize },
        { "Follow us on Instagram",
          MakerLinks::instagram,
          BinaryData::brand_instagram_svg,
          BinaryData::brand_instagram_svgSize },
        { "Follow us on Bluesky",
          MakerLinks::bluesky,
          BinaryData::brand_bluesky_svg,
          BinaryData::brand_bluesky_svgSize },
        { "Follow us on Facebook",
          MakerLinks::facebook,
          BinaryData::brand_facebook_svg,
          BinaryData::brand_facebook_svgSize },
        { "Watch us on Youtube",
          MakerLinks::youtube,
          BinaryData::brand_youtube_svg,
          BinaryData::brand_youtube_svgSize },
    };

    // Starting from an empty menu means that building it again replaces the entries instead of
    // doubling them.
    makerMenu.clear();

    for (const auto& link : links)
    {
        juce::PopupMenu::Item item (link.text);
        // An icon that does not parse is null, and the entry then simply has no image.
        item.setImage (createIcon (link.icon, link.iconSize, iconColour));
        // The menu is asynchronous, so a choice can arrive after the window has been deleted. The
        // safe pointer is then null and the choice is dropped before this is used, which relies on
        // the bar living as long as its window. The address is copied into the action.
        item.setAction (
            [safeWindow = juce::Component::SafePointer<juce::Component> (&context.window),
             this,
             address = juce::String (link.address)]
            {
                if (safeWindow != nullptr)
                    openLink (address);
            });
        makerMenu.addItem (std::move (item));

        // Compares addresses, so it holds only for the first element. It needs link to be a
        // reference; a copy would never match.
        if (&link == links)
            makerMenu.addSeparator();
    }

    makerMenu.setLookAndFeel (context.processor.getCorvelLookAndFeel());
}

//==============================================================================
void HeaderBar::refresh (const EditorSnapshot& snapshot)
{
    // The preset name in the snapshot is a full path, hence the comparison with the browser's
    // path. When they agree the browser and the box are left alone, so a refresh with nothing new
    // costs little.
    if (snapshot.presetName != presetBrowser.getCurrentPresetPath())
    {
        presetBrowser.syncCurrentPreset();
        presetBox.setCurrentPreset (snapshot.presetName, false, false);
    }

    // Polled here because the window's visibility can change without a click on the bell; no
    // notification is sent, since this only shows a state.
    notificationsButton.setToggleState (notificationWindow.isVisible(), juce::dontSendNotification);
}

juce::Array<SectionToggle> HeaderBar::getToggles()
{
    return { SectionToggle { &bypassButton, ParameterIndex::bypass } };
}

//==============================================================================
void HeaderBar::showMakerMenu()
{
    // Returns at once; the action stored in the chosen item does the rest.
    makerMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&makerButton).withStandardItemHeight (24));
}

void HeaderBar::setLinkOpener (MakerLinks::Opener opener)
{
    linkOpener = std::move (opener);
}

void HeaderBar::openLink (const juce::String& address)
{
    // An empty opener is allowed and turns every link into a click without effect.
    if (linkOpener != nullptr)
        linkOpener (address);
}

void HeaderBar::showNotifications()
{
    notificationWindow.showNotifications (context.processor.getNotifications(), context.settings, unreadBadge);
}

//==============================================================================
void HeaderBar::showSaveDialog()
{
    // Brings context.snapshot up to date so that the dialog starts from the processor's present
    // preset name.
    context.takeSnapshot();

    // Read at each opening, so a presets folder changed in the settings takes effect the next
    // time.
    saveDialog.setPresetsFolder (context.settings.getPresetsFolder());
    saveDialog.setFactoryFolder ({});
    saveDialog.setPreferredSize (320, 320);
    saveDialog.resized();
    saveDialog.show (context.snapshot.presetName,
                     [this] (const corvel::PresetSaveWindow::SaveDetails& details) { return savePreset (details); });
}

juce::Result HeaderBar::savePreset (const corvel::PresetSaveWindow::SaveDetails& details)
{
    auto& processor = context.processor;

    // An empty string means success. The preset is written first because the metadata goes to the
    // same file, and a failure in either step returns to the dialog before the current preset is
    // changed.
    if (const auto error = processor.savePresetFile (details.file); error.isNotEmpty())
        return juce::Result::fail (error);

    if (const auto written =
            corvel::PresetBrowser::writePresetMetadata (details.file,
                                                        { (int) details.rating, details.tags, details.author });
        written.failed())
        return written;

    const auto path = details.file.getFullPathName();
    processor.setCurrentPresetName (path);
    // Updated by hand so that the next refresh() finds the snapshot and the browser in agreement.
    context.snapshot.presetName = path;

    // The box tells the browser to rescan, so that the new file is listed.
    presetBox.setCurrentPreset (path, false, true);
    presetBrowser.setCurrentPreset (path);
    return juce::Result::ok();
}

juce::String HeaderBar::presetNameOfPath (const juce::String& path)
{
    // Without a separator the whole string counts as the file name. "Pads/Warm.v2.abc" on a
    // platform with forward slashes gives "Warm.v2.abc" here and "Warm.v2" below, as only the last
    // extension is cut.
    const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    const auto dot = fileName.lastIndexOfChar ('.');
    // No dot gives -1 and a leading dot gives 0; both keep the whole name, so the question never
    // loses a name such as ".abc".
    return dot > 0 ? fileName.substring (0, dot) : fileName;
}

void HeaderBar::confirmDeletePreset()
{
    const auto name = presetNameOfPath (presetBox.getCurrentFile());
    auto* window = &context.window;

    // The call does not wait for an answer; the deletion runs in the callback once the user
    // confirms.
    corvel::showConfirmBox (window,
                            "Delete Preset",
                            "Are you sure you want to delete " + name + "?",
                            [this, window]
                            {
                                // The question may have been open for a while: delete what
                                // is current now, and only a preset file.
                                const auto path = presetBox.getCurrentFile();

                                // juce::File expects an absolute path, so an empty or bare name is
                                // passed over here.
                                if (juce::File::isAbsolutePath (path))
                                {
                                    // True for a file only: a folder, or a file that has gone in
                                    // the meantime, is skipped without a message.
                                    if (const juce::File file (path); file.existsAsFile())
                                    {
                                        const auto result = Platform::moveToTrash (file);

                                        if (result.failed())
                                            corvel::showMessageBox (window, "Delete Preset", result.getErrorMessage());
                                    }
                                }

                                // Runs even when nothing was moved, so a file that had already
                                // vanished also leads to a rebuilt menu.
                                presetBox.rebuildMenu (true);
                            });
}

juce::String HeaderBar::getProcessorPresetPath()
{
    // Keeps the audio callback out while the name is read. The lock is held until the returned
    // string has been made, so the work under it should stay short.
    const juce::ScopedLock sl (context.processor.getCallbackLock());
    return context.processor.getEditorSnapshot().presetName;
}

void HeaderBar::loadBrowserPreset()
{
    auto& processor = context.processor;
    // Kept in a local because a failed load sets the browser back, while the message still has to
    // name the preset that failed.
    const auto path = presetBrowser.getCurrentPresetPath();
    presetBox.setCurrentPreset (path, false, false);
    const auto loaded = processor.loadPresetFile (path);
    // Taken after success and failure alike; after a failure it holds the name of the preset the
    // processor kept.
    context.takeSnapshot();

    // Also called when the load failed, so the window must not take the call as proof of a new
    // preset.
    if (onPresetLoaded != nullptr)
        onPresetLoaded();

    if (! loaded)
    {
        // The processor keeps the preset it had, and so do the browser and the box.
        presetBrowser.setCurrentPreset (context.snapshot.presetName);
        presetBox.setCurrentPreset (context.snapshot.presetName, false, false);
        // Shown last, when the browser, the box and the snapshot agree again.
        corvel::showMessageBox (&context.window,
                                "Preset Browser",
                                "The preset \"" + presetNameOfPath (path) + "\" could not be loaded.");
    }
}

void HeaderBar::followMovedPreset (const juce::String& path)
{
    // A rename or move keeps the sound as it is, unsaved edits included: only the path
    // and the name change, so that the next save goes where the preset now lies.
    context.processor.setCurrentPresetName (path);
    // The snapshot and the box are brought in line here; the browser is not told, as the report
    // came from it.
    context.snapshot.presetName = path;
    presetBox.setCurrentPreset (path, false, false);
}
