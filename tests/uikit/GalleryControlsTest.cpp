// Gallery pictures of the kit's buttons, boxes, bubble, settings panel, resize grip,
// brightness and contrast, lock menus and alert boxes, written to <build>/gallery/.
// The tests only check that they render; a person looks at the pictures.

#include "support/FakeParameter.h"
#include "support/Gallery.h"
#include "uikit/CorvelBubble.h"
#include "uikit/CorvelButton.h"
#include "uikit/CorvelInput.h"
#include "uikit/CorvelLookAndFeel.h"
#include "uikit/CorvelTopBox.h"
#include "uikit/GraphicsAdjustmentCache.h"
#include "uikit/RoundedResizeGrip.h"
#include "uikit/SettingsSidePanel.h"
#include "uikit/ValueBox.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Lays out live widgets at fixed coordinates, puts them into the wanted state through their
// setters or through made-up key and mouse events, and saves the result at twice its size.
// HouseLook holds the look-and-feel and the headless window that its tests share, and PanelGallery
// adds a sample menu for the settings panel. Widgets are locals of the test bodies, so they are
// gone before TearDown detaches the look-and-feel. The panel and lock menu tests are sequences:
// each picture shows the state left by the steps before it. The brightness and contrast test uses
// no fixture and paints a plain sheet component instead.
const juce::Colour editorBackground (0xFF2A2D33);

/** A switch picture of the kind the editor's toggle images show, at twice its drawn size. */
juce::Image makeSwitchImage (bool on)
{
    // The 2 pixel inset leaves an area of 96 by 44, so a corner radius of 22 is half the height
    // and gives round ends. The inset also keeps the 2 pixel outline inside the image.
    juce::Image image (juce::Image::ARGB, 100, 48, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (2.0f);
    g.setColour (on ? juce::Colour (0xFFE0A030) : juce::Colour (0xFF43474F));
    g.fillRoundedRectangle (area, 22.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (area, 22.0f, 2.0f);
    g.setColour (juce::Colour (0xFFF2F2F2));
    // The 40 pixel thumb keeps 2 pixels clear of the area's edge on either side: off it spans x 4
    // to 44, on it starts at 98 - 42 = 56 and ends at 96.
    g.fillEllipse (on ? area.getRight() - 42.0f : area.getX() + 2.0f, area.getY() + 2.0f, 40.0f, 40.0f);
    return image;
}

// Draws a right-pointing triangle on a transparent ground. The up and down pictures differ in
// colour alone, so the arrow does not shift when a button changes state.
juce::Image makePushImage (bool down)
{
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (image);
    g.setColour (down ? juce::Colour (0xFF62BFDC) : juce::Colour (0xFF8A8F98));
    juce::Path arrow;
    arrow.addTriangle (18.0f, 12.0f, 18.0f, 48.0f, 46.0f, 30.0f);
    g.fillPath (arrow);
    return image;
}

// Fixture that gives a test a headless window wearing the kit's look-and-feel. Children added to
// the window inherit that look, so the tests need not set it on each widget.
struct HouseLook : public ::testing::Test
{
    void SetUp() override
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setOpaque (true);
    }

    void TearDown() override
    {
        // Dismisses a menu that a test left open, also when a failed ASSERT ended the test early.
        // This comes before the look-and-feel is detached, so that no open menu is around when the
        // window loses its look.
        uitest::dismissMenus();
        window.setLookAndFeel (nullptr);
    }

    // Renders the component with its children at scale 2, so the 460 by 150 window becomes a 920
    // by 300 image. The returned file is what callers test for existence; the pixels are not
    // compared with anything.
    juce::File snapshot (juce::Component& c, const juce::String& name)
    {
        return Gallery::saveImage (c.createComponentSnapshot (c.getLocalBounds(), true, 2.0f), name);
    }

    // Declared before the window, so it is destroyed after it; a component must not outlive the
    // look-and-feel it uses.
    corvel::CorvelLookAndFeel lookAndFeel;
    uitest::HeadlessWindow window;
};

TEST_F (HouseLook, ButtonsValueBoxesAndHeaderBoxes)
{
    window.setBounds (0, 0, 460, 150);
    FakeParameter bypass ("Bypass", 0.0f, 2), clip ("Soft Clip", 1.0f, 2);
    // Owns the widgets made below. It is declared after the parameters, so the widgets are deleted
    // before the parameters that the toggles point to.
    juce::OwnedArray<juce::Component> parts;
    // Hands the new widget to the array, shows it in the window and returns it with its own type,
    // so that calls such as setupPush can follow without a cast.
    const auto add = [&] (auto* part)
    {
        parts.add (part);
        window.addAndMakeVisible (part);
        return part;
    };

    add (new corvel::CorvelTopBox())->setBounds (10, 8, 250, 40);
    auto* secondBox = add (new corvel::CorvelTopBox());
    secondBox->setColours (juce::Colour (0xFF23262B), juce::Colour (0xFF0B0C0E), juce::Colour (0xFF34383F));
    secondBox->setBounds (270, 8, 180, 40);

    // Row 1: push buttons over a header box (one shown pressed), toggles off, on and locked.
    for (int i = 0; i < 3; ++i)
    {
        auto* push = add (new corvel::CorvelButton());
        // The buttons start at x 20, 60 and 100, all within the first header box, which spans x 10
        // to 260. They are added after that box and so are drawn on top of it.
        push->setupPush (makePushImage (false), makePushImage (true), 20 + i * 40, 13, nullptr);
        push->setSizeMode (2);
        // The middle button is shown pressed by setting its toggle state, without telling
        // listeners, rather than by a mouse event.
        push->setToggleState (i == 1, juce::dontSendNotification);
    }

    // The state shown comes from the parameter: bypass holds 0 and clip holds 1. The last two
    // entries share clip, so the pair differs by the lock alone.
    const std::pair<FakeParameter*, bool> toggles[] = { { &bypass, false }, { &clip, false }, { &clip, true } };

    for (int i = 0; i < 3; ++i)
    {
        auto* toggle = add (new corvel::CorvelButton());
        toggle->setSizeMode (2);
        toggle->setupToggle (toggles[i].first, makeSwitchImage (false), makeSwitchImage (true), 290 + i * 55, 16);
        toggle->setLocked (toggles[i].second);
    }

    // Row 2: value boxes: plain, with glow, locked, empty.
    const char* texts[] = { "Female", "Sine", "1/8 T", nullptr };

    for (int i = 0; i < 4; ++i)
    {
        auto* box = add (new corvel::ValueBox());
        box->refreshLookAndFeel();
        box->setBounds (10 + i * 110, 70, 100, 28);
        box->setTextColour (juce::Colour (0xFFD2D2D2));

        // The null entry adds no item, which leaves the fourth box empty.
        if (texts[i] != nullptr)
            box->addItem (texts[i], 0.0f);

        box->setSelectedIndex (0, false); // an empty box shows "x"

        if (i == 1)
            box->setGlow (4.0f, juce::Colour (0xAA62BFDC));

        if (i == 2)
            box->setLocked (true);
    }

    // Row 3: the speech bubble.
    auto* bubble = add (new corvel::CorvelBubble (14.0f));
    bubble->setFont (juce::Font (15.0f));
    bubble->setText ("You found a hidden message!");
    bubble->setBounds (10, 110, 260, 30);
    // Sets the alpha outright, so the bubble is opaque in the picture whatever alpha it had
    // before.
    bubble->setAlpha (1.0f);

    EXPECT_TRUE (snapshot (window, "controls-buttons-boxes").existsAsFile());
}

//==============================================================================
struct PanelGallery : public HouseLook
{
    // Builds a fresh sample menu on each call, with ticked, unticked, disabled and sub-menu
    // entries and separators. The ids matter: the classifier in makePanel picks a row's behaviour
    // by id range, so a new item needs an id from the matching range.
    juce::PopupMenu buildMenu() const
    {
        juce::PopupMenu quality;
        quality.addItem (31, "Eco", true, false);
        quality.addItem (32, "Normal", true, true);
        quality.addItem (33, "High", true, false);

        juce::PopupMenu menu;
        menu.addItem (1, "GPU Acceleration", true, true);
        menu.addItem (2, "Swap Mouse Buttons", true, false);
        menu.addItem (3, "Show Dot Tail", false, true);
        menu.addSeparator();
        menu.addSubMenu ("Display Quality", quality);
        menu.addItem (4, "Small Window", true, true);
        menu.addItem (5, "Large Window", true, false);
        menu.addSeparator();
        menu.addItem (6, "About");
        return menu;
    }

    // Creates the panel and attaches it to the fixture's window. The menu callback captures the
    // fixture, which outlives the panel because the caller holds the panel as a local of the test
    // body.
    std::unique_ptr<corvel::SettingsSidePanel> makePanel()
    {
        auto panel = std::make_unique<corvel::SettingsSidePanel> (
            [this] { return buildMenu(); },
            [] (const juce::StringArray&, const juce::PopupMenu::Item& item)
            {
                // Has to be tested first. An item added by addSubMenu without an id has id 0,
                // which the next test would otherwise take for a switch.
                if (item.subMenu != nullptr)
                    return corvel::SettingsSidePanel::keepOpen;

                if (item.itemID <= 3)
                    return corvel::SettingsSidePanel::toggleSwitch;

                // Covers the two window sizes and the quality choices, for example 32 for
                // "Normal". Of the items in buildMenu this leaves "About", id 6, to close the
                // panel.
                if (item.itemID == 4 || item.itemID == 5 || item.itemID > 30)
                    return corvel::SettingsSidePanel::tickChoice;

                return corvel::SettingsSidePanel::closePanel;
            },
            nullptr,
            [] {});
        panel->attachTo (window);
        return panel;
    }
};

TEST_F (PanelGallery, RootAndSubMenu)
{
    window.setBounds (0, 0, 700, 480);
    auto panel = makePanel();

    // Keyboard focus on the second row, as after pressing Down twice.
    panel->grabKeyboardFocus();
    panel->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    panel->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_TRUE (snapshot (window, "settings-panel-root").existsAsFile());

    // The row is looked up by its text, so this must match the name given in buildMenu.
    // triggerClick queues the click instead of running it at once, hence the pumping until the
    // path is no longer empty.
    panel->findRow ("Display Quality")->triggerClick();
    uitest::pumpUntil ([&] { return ! panel->getPath().isEmpty(); });
    EXPECT_TRUE (snapshot (window, "settings-panel-submenu").existsAsFile());

    // Back at the root in a small window: the list scrolls.
    panel->keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    // Waits for the root list before shrinking the window, so that the scroll bar check and the
    // picture concern the root rows and not the shorter sub-menu.
    uitest::pumpUntil ([&] { return panel->getPath().isEmpty(); });
    // The test resizes the window and not the panel, so the check below also relies on the panel
    // following its window.
    window.setSize (420, 260);
    EXPECT_TRUE (panel->getViewport().isVerticalScrollBarShown());
    EXPECT_TRUE (snapshot (window, "settings-panel-small-window").existsAsFile());
}

//==============================================================================
/** A window stand-in with colour swatches and a grey ramp to show an adjustment on. */
struct SwatchWindow : public juce::Component
{
    // Opaque components must cover their whole area when painting, which the fillAll in paint
    // does.
    SwatchWindow() { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (editorBackground);
        const juce::Colour swatches[] = { juce::Colour (0xFF668C9B),
                                          juce::Colour (0xFF8A7394),
                                          juce::Colour (0xFFAC895D),
                                          juce::Colour (0xFF6F907E),
                                          juce::Colour (0xFFA66F63) };

        for (int i = 0; i < 5; ++i)
        {
            g.setColour (swatches[i]);
            g.fillRoundedRectangle ((float) (8 + i * 22), 8.0f, 18.0f, 18.0f, 4.0f);
        }

        // The gradient runs from x 8 to x 112, the same span as the bar, so the ramp goes from
        // full black to full white. Both ends share one y, which makes it horizontal.
        g.setGradientFill (
            juce::ColourGradient (juce::Colours::black, 8.0f, 0.0f, juce::Colours::white, 112.0f, 0.0f, false));
        g.fillRect (8, 32, 104, 12);
        g.setColour (juce::Colour (0xFFD2D2D2));
        g.setFont (juce::Font (12.0f));
        g.drawText (label, 8, 48, 104, 14, juce::Justification::centredLeft);
    }

    juce::String label;
};

TEST (GalleryControls, BrightnessContrastAndResizeGrip)
{
    corvel::CorvelLookAndFeel lookAndFeel;
    // Pairs of brightness and contrast. The first pair is zero for both and serves as the
    // reference; the next four change one value at a time and the last changes both.
    const std::pair<float, float> settings[] = { { 0.0f, 0.0f }, { 0.3f, 0.0f },  { -0.3f, 0.0f },
                                                 { 0.0f, 0.4f }, { 0.0f, -0.4f }, { 0.2f, 0.3f } };

    juce::Component sheet;
    sheet.setLookAndFeel (&lookAndFeel);
    // Six columns of 124 hold windows 120 wide, which leaves a gap of 4 between neighbours.
    sheet.setBounds (0, 0, 6 * 124, 110);

    juce::OwnedArray<SwatchWindow> windows;
    // One effect per window. They are kept in an array because they must still exist when the
    // sheet is painted, well after the loop has ended.
    juce::OwnedArray<GraphicsAdjustmentEffect> effects;

    for (int i = 0; i < 6; ++i)
    {
        auto* w = windows.add (new SwatchWindow());
        auto* effect = effects.add (new GraphicsAdjustmentEffect());
        w->label = "b " + juce::String (settings[i].first, 1) + "  c " + juce::String (settings[i].second, 1);
        w->setBounds (i * 124, 0, 120, 66);
        sheet.addAndMakeVisible (w);
        GraphicsAdjustmentCache::update (*w, *effect, settings[i].first, settings[i].second);
    }

    juce::Component corner;
    corner.setBounds (0, 70, 120, 40);
    sheet.addAndMakeVisible (corner);
    RoundedResizeGrip grip (&corner, nullptr);
    // Puts the grip in the bottom right of its parent: 80 + 40 = 120 and 10 + 30 = 40 are the
    // parent's width and height.
    grip.setBounds (80, 10, 40, 30);
    corner.addAndMakeVisible (grip);

    const auto image = Gallery::paintComponent (sheet, 2.0f, editorBackground);
    EXPECT_TRUE (Gallery::saveImage (image, "brightness-contrast-and-grip").existsAsFile());

    sheet.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (HouseLook, LockMenusOfButtonAndValueBox)
{
    window.setBounds (0, 0, 420, 260);
    FakeParameter clip ("Soft Clip", 1.0f, 2);

    corvel::CorvelButton toggle;
    window.addAndMakeVisible (toggle);
    toggle.setSizeMode (2);
    toggle.setupToggle (&clip, makeSwitchImage (false), makeSwitchImage (true), 20, 20);
    toggle.setLocked (true);

    {
        // Stands in for the real mouse state, here a held right button and a position. The block
        // limits it to this one mouseDown, so it does not affect later steps.
        const corvel::CorvelInput::ScopedOverride input (juce::ModifierKeys::rightButtonModifier, { 40, 40 });
        toggle.mouseDown (uitest::mouseEvent (toggle, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    }

    // Pictured at once: a menu of a window that has no real focus closes itself soon.
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (snapshot (window, "lock-menu-button").existsAsFile());
    uitest::dismissMenus();

    // The value box is placed at the same corner, 20, 20, so the button is hidden to keep it out
    // of the second picture.
    toggle.setVisible (false);

    corvel::ValueBox box;
    window.addAndMakeVisible (box);
    box.refreshLookAndFeel(); // as the window does once the box is its child
    box.setBounds (20, 20, 110, 28);
    box.setTextColour (juce::Colour (0xFFD2D2D2));

    for (auto* text : { "Male", "Female", "=SEPARATOR=", "Child", "Custom" })
        box.addItem (text, 0.0f);

    // Index 1 is "Female". It lies ahead of the "=SEPARATOR=" entry, so the choice does not depend
    // on whether that entry counts as an item.
    box.setSelectedIndex (1, false);

    {
        const corvel::CorvelInput::ScopedOverride input (juce::ModifierKeys::leftButtonModifier, { 30, 50 });
        box.mouseDown (uitest::mouseEvent (box, { 5.0f, 5.0f }));
    }

    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (snapshot (window, "value-box-menu").existsAsFile());
}

TEST_F (HouseLook, MessageAndConfirmBoxes)
{
    // The boxes as the look-and-feel builds them for a component that uses it (on a
    // desktop the window manager may stretch a real one).
    window.setBounds (0, 0, 400, 300);

    // Builds an alert box, pictures it and deletes it on return, so no box is left when TearDown
    // runs. createAlertWindow hands over ownership, hence the unique_ptr. The saved picture has
    // the size of the box, not of the window.
    const auto picture = [this] (const juce::String& title,
                                 const juce::String& message,
                                 juce::MessageBoxIconType icon,
                                 int numButtons,
                                 const juce::String& name)
    {
        std::unique_ptr<juce::AlertWindow> box (window.getLookAndFeel().createAlertWindow (title,
                                                                                           message,
                                                                                           juce::translate ("OK"),
                                                                                           juce::translate ("Cancel"),
                                                                                           {},
                                                                                           icon,
                                                                                           numButtons,
                                                                                           &window));
        // The box is not a child of the window and so does not inherit its look-and-feel; it has
        // to be set here.
        box->setLookAndFeel (&lookAndFeel);
        return snapshot (*box, name);
    };

    EXPECT_TRUE (picture ("Preset Browser",
                          "The bank \"Pads\" could not be exported.",
                          juce::MessageBoxIconType::WarningIcon,
                          1,
                          "message-box")
                     .existsAsFile());
    EXPECT_TRUE (picture ("Delete Preset",
                          "Move \"Bright Vowels\" to the trash?",
                          juce::MessageBoxIconType::QuestionIcon,
                          2,
                          "confirm-box")
                     .existsAsFile());
}
} // namespace
