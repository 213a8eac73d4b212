// The kit's gallery: pictures of each widget in its main states, written to
// <build>/gallery/*.png for a person to look at. The tests only check that they render.

#include "support/Gallery.h"
#include "support/FakeParameter.h"
#include "support/UiTestSupport.h"
#include "uikit/CorvelIcons.h"
#include "uikit/CorvelKnob.h"
#include "uikit/CorvelKnobBubbles.h"
#include "uikit/CorvelKnobStyle.h"
#include "uikit/CorvelLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// Draws the kit's looks in two ways. Knob styles, film strips, icons, menus, tooltips and buttons
// are painted straight into an image by calling the drawing methods with chosen states, which
// needs no window or mouse. The Knobs test instead puts live knobs on a headless panel, drives
// them with mouse events and value editing, and takes a snapshot while bubbles and editors are
// open. In that test the order counts: a knob is attached to the newest parameter, and the knobs
// are removed before the panel drops its look-and-feel.
const juce::Colour editorBackground (0xFF2A2D33);

// Looks up an embedded image by its resource name. An unknown name gives a null image, which JUCE
// draws as nothing, so the cells concerned stay blank.
juce::Image loadResource (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}
} // namespace

TEST (Gallery, KnobStylesAndFilmStrips)
{
    corvel::CorvelLookAndFeel lnf;
    constexpr int cell = 90;
    constexpr float scale = 2.0f;

    const juce::Colour accents[] = { juce::Colour (0xFF668C9B),
                                     juce::Colour (0xFF8A7394),
                                     juce::Colour (0xFFAC895D),
                                     juce::Colour (0xFF6F907E),
                                     juce::Colour (0xFFA66F63) };
    const float proportions[] = { 0.0f, 0.3f, 0.5f, 0.75f, 1.0f };

    // Five cells of 90 at scale 2 make a square of 900 pixels. The drawing code below works in
    // unscaled units, 450 each way.
    juce::Image image (juce::Image::ARGB, (int) (cell * 5 * scale), (int) (cell * 5 * scale), true);
    {
        // The block ends the Graphics before the image is saved, so nothing is still drawing into
        // it at that point.
        juce::Graphics g (image);
        g.fillAll (editorBackground);
        g.addTransform (juce::AffineTransform::scale (scale));

        // Rows 1-2: the preset in the five column colours, and bipolar.
        for (int i = 0; i < 5; ++i)
        {
            // A 73 unit square in a 90 unit cell: the margin of 8 leaves 9 on the far side. The
            // size matches the 73 passed to makePreset.
            juce::Rectangle<float> area ((float) (i * cell + 8), 8.0f, 73.0f, 73.0f);
            corvel::CorvelKnobStyle::makePreset (73, accents[i], false).drawLayers (g, area, proportions[i], true);
            // The bipolar row is the same cell moved down by one. Its last knob is drawn disabled,
            // while the first row keeps all five enabled.
            corvel::CorvelKnobStyle::makePreset (73, accents[i], true)
                .drawLayers (g, area.translated (0.0f, (float) cell), proportions[i], i != 4);
        }

        // Row 3: the default (shaded) style, hovered and disabled.
        for (int i = 0; i < 5; ++i)
        {
            const corvel::CorvelKnobStyle style;
            // withHover returns a changed style and leaves the const original as it is. The fourth
            // cell uses it, at proportion 0.75; the fifth is drawn disabled at 1.0.
            const auto drawn = i == 3 ? style.withHover() : style;
            drawn.drawLayers (g,
                              { (float) (i * cell + 8), (float) (2 * cell + 8), 73.0f, 73.0f },
                              proportions[i],
                              i != 4);
        }

        // Rows 4-5: frames 0, 16, 32, 48 and 64 of both film strips.
        const auto stripA = loadResource ("knob_strip_a_png");
        const auto stripB = loadResource ("knob_strip_b_png");
        // JUCE draws images with the current opacity, which the knob layers above may have
        // changed, so it is reset before the strips are drawn.
        g.setOpacity (1.0f);

        for (int i = 0; i < 5; ++i)
        {
            const auto frame = i * 16;
            // Frames are stacked from top to bottom, so the source y is the frame number times the
            // frame height. The last one, frame 64, starts at 64 * 58 = 3712. The offsets 13 and
            // 16 centre a 64 by 58 frame in the 90 unit cell.
            g.drawImage (stripA, i * cell + 13, 3 * cell + 16, 64, 58, 0, frame * 58, 64, 58);
            // Strip B has frames of 55 by 50, so it needs its own offsets: (90 - 55) / 2 is
            // rounded down to 17, and (90 - 50) / 2 = 20.
            g.drawImage (stripB, i * cell + 17, 4 * cell + 20, 55, 50, 0, frame * 50, 55, 50);
        }
    }

    EXPECT_TRUE (Gallery::saveImage (image, "knob-styles").existsAsFile());
}

TEST (Gallery, LockArtwork)
{
    juce::Image image (juce::Image::ARGB, 400, 140, true);
    {
        juce::Graphics g (image);
        g.fillAll (editorBackground);

        const auto padlock = corvel::CorvelIcons::getPadlockImage();
        // One image drawn at three sizes, to show how the artwork holds up when scaled down to 13
        // units. No transform is set here, so units are pixels.
        g.drawImage (padlock, { 10.0f, 10.0f, 64.0f, 64.0f });
        g.drawImage (padlock, { 90.0f, 10.0f, 13.0f, 13.0f });
        g.drawImage (padlock, { 90.0f, 30.0f, 26.0f, 26.0f });

        auto closed = corvel::CorvelIcons::createLockIcon (true, juce::Colour (0xFFD2D2D2));
        auto open = corvel::CorvelIcons::createLockIcon (false, juce::Colour (0xFFD2D2D2));
        // The centred placement keeps the icon's proportions and fits it inside the 100 by 120
        // box, so it may not fill both directions.
        closed->drawWithin (g, { 140.0f, 10.0f, 100.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
        open->drawWithin (g, { 260.0f, 10.0f, 100.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
    }

    EXPECT_TRUE (Gallery::saveImage (image, "lock-artwork").existsAsFile());
}

namespace
{
/** A knob that draws as hovered. */
struct HoveredKnob : corvel::CorvelKnob
{
    // Always true, so the hover look can be pictured without a mouse over the knob.
    bool isHoverHighlighted() const override { return true; }
};

/** A dark panel standing in for the editor, on no display. */
struct Panel : uitest::HeadlessWindow
{
    void paint (juce::Graphics& g) override { g.fillAll (editorBackground); }
};

// Rounds to a whole percentage, for example 0.42 to "42%". Plain truncation could show one less
// when the product lands just below a whole number.
juce::String percent (float v)
{
    return juce::String (juce::roundToInt (v * 100.0f)) + "%";
}
} // namespace

TEST (Gallery, Knobs)
{
    corvel::CorvelLookAndFeel lnf;
    Panel panel;
    panel.setLookAndFeel (&lnf);
    panel.setBounds (0, 0, 640, 400);

    // Holds the parameters by pointer, so their addresses stay the same while the vector grows and
    // the attached knobs can keep referring to them. It is declared before the knobs and so is
    // destroyed after them.
    std::vector<std::unique_ptr<FakeParameter>> parameters;
    std::vector<std::unique_ptr<corvel::CorvelKnob>> knobs;

    // Adds a parameter and a knob as a pair but does not connect them. The caller attaches
    // parameters.back(), which is the right parameter only until makeKnob is called again. The
    // returned reference stays valid as the vector grows, because the knobs are held by pointer.
    auto makeKnob = [&] (float value, bool hovered = false) -> corvel::CorvelKnob&
    {
        // The name uses the count before this parameter is added, so the first is "Knob 0".
        parameters.push_back (std::make_unique<FakeParameter> ("Knob " + juce::String (parameters.size()), value));
        parameters.back()->textForValue = percent;
        knobs.push_back (hovered ? std::make_unique<HoveredKnob>() : std::make_unique<corvel::CorvelKnob>());
        panel.addAndMakeVisible (*knobs.back());
        return *knobs.back();
    };

    // Row 1: film-strip knobs at 0, 0.5 and 1, one with its caption label, and strip B.
    const auto stripA = loadResource ("knob_strip_a_png");
    const auto stripB = loadResource ("knob_strip_b_png");
    const float values[] = { 0.0f, 0.5f, 1.0f };

    for (int i = 0; i < 3; ++i)
    {
        auto& knob = makeKnob (values[i]);
        knob.setTextBoxMode (4, nullptr);
        knob.attachParameter (parameters.back().get(), stripA, 65, 20 + i * 90, 20);
    }

    auto& captioned = makeKnob (0.3f);
    captioned.setTextBoxMode (0, nullptr);
    captioned.attachParameter (parameters.back().get(), stripA, 65, 290, 20);
    captioned.setCaption ("Smooth");
    captioned.getValueLabel().setColour (juce::Label::textColourId, juce::Colour (0xDBFFFFFF));
    // Writes the text into the label directly, and without notification, so that listeners do not
    // take it for a value typed by the user.
    captioned.getValueLabel().setText ("Smooth", juce::dontSendNotification);

    auto& small = makeKnob (0.7f);
    small.setTextBoxMode (4, nullptr);
    small.attachParameter (parameters.back().get(), stripB, 65, 380, 24);

    // Row 2: the preset style in the column colours; locked, hovered, disabled and bipolar.
    const juce::Colour accents[] = { juce::Colour (0xFF668C9B), juce::Colour (0xFF8A7394), juce::Colour (0xFFAC895D),
                                     juce::Colour (0xFF6F907E), juce::Colour (0xFFA66F63), juce::Colour (0xFFA66F63) };

    for (int i = 0; i < 6; ++i)
    {
        // Values rise in steps of 0.15, from 0.15 for the first knob to 0.9 for the sixth. Being
        // hovered has to be chosen here, since it decides which class is created.
        auto& knob = makeKnob (0.15f + 0.15f * (float) i, i == 2);
        knob.setTextBoxMode (4, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (73, accents[i], i == 5);
        knob.attachParameterWithStyle (parameters.back().get(),
                                       style,
                                       20 + i * 100,
                                       120,
                                       73,
                                       juce::Slider::RotaryHorizontalVerticalDrag);
        knob.placeLockBadge (2);

        if (i == 1)
            knob.setLocked (true);

        if (i == 3)
            knob.setEnabled (false);
    }

    // Row 3: the three bubbles and in-place entry.
    auto& withPopup = makeKnob (0.42f);
    withPopup.setTextBoxMode (1, &panel);
    auto popupStyle = corvel::CorvelKnobStyle::makePreset (60, accents[0], false);
    withPopup.attachParameterWithStyle (parameters.back().get(),
                                        popupStyle,
                                        30,
                                        290,
                                        60,
                                        juce::Slider::RotaryHorizontalVerticalDrag);
    // Presses at the centre of the 60 unit knob and leaves the button down, so that the picture is
    // taken during a drag. The matching mouseUp comes after the snapshot.
    withPopup.mouseDown (uitest::mouseEvent (withPopup, { 30.0f, 30.0f }));

    auto& withBubble = makeKnob (0.64f);
    withBubble.setTextBoxMode (2, &panel);
    auto bubbleStyle = corvel::CorvelKnobStyle::makePreset (60, accents[2], false);
    withBubble.attachParameterWithStyle (parameters.back().get(),
                                         bubbleStyle,
                                         180,
                                         270,
                                         60,
                                         juce::Slider::RotaryHorizontalVerticalDrag);
    withBubble.mouseDown (uitest::mouseEvent (withBubble, { 30.0f, 30.0f }));

    auto& withEditBubble = makeKnob (0.8f);
    withEditBubble.setTextBoxMode (1, &panel);
    auto editStyle = corvel::CorvelKnobStyle::makePreset (60, accents[3], false);
    withEditBubble.attachParameterWithStyle (parameters.back().get(),
                                             editStyle,
                                             330,
                                             270,
                                             60,
                                             juce::Slider::RotaryHorizontalVerticalDrag);
    // Opens value entry without a mouse. This knob has the panel for its text box mode and gets a
    // bubble; the last knob below passes no panel and is edited in place.
    withEditBubble.editValue();

    auto& inPlace = makeKnob (0.5f);
    inPlace.setTextBoxMode (4, nullptr);
    auto inPlaceStyle = corvel::CorvelKnobStyle::makePreset (73, accents[4], false);
    inPlace.attachParameterWithStyle (parameters.back().get(),
                                      inPlaceStyle,
                                      480,
                                      265,
                                      73,
                                      juce::Slider::RotaryHorizontalVerticalDrag);
    inPlace.editValue();

    // Lets queued messages and timers run while the knobs are still held, so that bubbles and
    // editors have time to appear before the snapshot.
    uitest::pump (450);
    EXPECT_TRUE (Gallery::saveSnapshot (panel, "knobs", editorBackground).existsAsFile());

    // Ends both drags while the knobs and their parameters still exist.
    withPopup.mouseUp (uitest::mouseEvent (withPopup, { 30.0f, 30.0f }));
    withBubble.mouseUp (uitest::mouseEvent (withBubble, { 30.0f, 30.0f }));
    // Deletes the knobs before the panel changes its look-and-feel, so they do not have to react
    // to that change. The references taken above are dangling from here on.
    knobs.clear();
    panel.setLookAndFeel (nullptr);
}

TEST (Gallery, MenusTooltipsAndButtons)
{
    corvel::CorvelLookAndFeel lnf;
    // At the scale of 2 set below this gives 600 by 300 units, the space in which all the
    // following origins are placed.
    juce::Image image (juce::Image::ARGB, 1200, 600, true);
    juce::Graphics g (image);
    g.fillAll (editorBackground);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    // The knob's menu and its "Parameter Lock" sub-menu, as the look-and-feel draws them.
    auto drawMenu = [&] (juce::Point<int> origin, int width, auto&& items)
    {
        auto height = 4;

        for (auto& item : items)
            height += item.separator ? 8 : 24;

        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (origin);
        lnf.drawPopupMenuBackground (g, width, height);

        auto y = 2;
        for (auto& item : items)
        {
            // Undoes the row's origin and clip at the end of each pass. Without it the offsets
            // would add up from row to row.
            juce::Graphics::ScopedSaveState itemState (g);
            const auto itemHeight = item.separator ? 8 : 24;
            g.setOrigin ({ 2, y });
            // Keeps a row's drawing inside its own rectangle, so it cannot spill over its
            // neighbours or the border.
            g.reduceClipRegion (0, 0, width - 4, itemHeight);
            // A null colour pointer means that the item has no text colour of its own and takes
            // the one from the look-and-feel.
            const juce::Colour* colour = nullptr;
            lnf.drawPopupMenuItem (g,
                                   { 0, 0, width - 4, itemHeight },
                                   item.separator,
                                   item.active,
                                   item.highlighted,
                                   item.ticked,
                                   item.subMenu,
                                   item.text,
                                   item.shortcut,
                                   item.icon.get(),
                                   colour);
            y += itemHeight;
        }
    };

    // The lists below fill these fields by position, so their order must not change: { {}, true }
    // is a separator with no text, and the fifth value is the tick.
    struct Item
    {
        juce::String text;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        juce::String shortcut;
        // Shared rather than unique, because a vector built from a braced list copies its
        // elements. The icons are assigned afterwards, once the lists exist.
        std::shared_ptr<juce::Drawable> icon;
    };

    const auto iconColour = lnf.findColour (juce::Label::textColourId);
    std::vector<Item> knobMenu { { "Edit Value" }, { {}, true }, { "Parameter Lock", false, true, true, false, true } };
    std::vector<Item> lockMenu { { "Lock" }, { {}, true }, { "Lock All" }, { "Unlock All" } };
    lockMenu[0].icon = corvel::CorvelIcons::createLockIcon (false, iconColour);
    lockMenu[2].highlighted = true;
    std::vector<Item> otherMenu { { "Ticked item", false, true, false, true },
                                  { "Inactive item", false, false },
                                  { "Copy", false, true, false, false, false, "Ctrl+C" },
                                  { "Unlock" } };
    otherMenu[3].icon = corvel::CorvelIcons::createLockIcon (true, iconColour);

    drawMenu ({ 10, 10 }, 170, knobMenu);
    // Starts at x 182, just past the first menu's right edge at 10 + 170 = 180, so it looks like
    // that menu's open sub-menu.
    drawMenu ({ 182, 40 }, 150, lockMenu);
    drawMenu ({ 10, 150 }, 200, otherMenu);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ 10, 262 });
        lnf.drawPopupMenuBackground (g, 200, 30);
        lnf.drawPopupMenuSectionHeader (g, { 0, 0, 200, 22 }, "Section header");
    }

    // A tooltip.
    {
        const juce::String tip ("Drift range: how far the formants move, in hertz");
        // Just the width and height are used, as the origin is set by hand. The 1000 by 1000 area
        // is there to leave plenty of room for the tip.
        const auto bounds = lnf.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 1000, 1000 });
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ 230, 240 });
        lnf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
    }

    // Buttons: normal, highlighted, down, toggled on, connected pair, disabled; toggles.
    juce::TextButton button ("Button");
    // Lets findColour in drawButton take its colours from this look-and-feel; the button has no
    // parent to inherit one from.
    button.setLookAndFeel (&lnf);

    // Reuses one button for every picture and sets all its properties on each call, so nothing
    // carries over from the one before. Hover and press are passed to the drawing methods as
    // flags, because the button is on no window and gets no mouse.
    auto drawButton =
        [&] (juce::Point<int> at, const juce::String& text, bool over, bool down, bool on, int edges, bool enabled)
    {
        button.setBounds (0, 0, 80, 26);
        button.setButtonText (text);
        button.setToggleState (on, juce::dontSendNotification);
        button.setConnectedEdges (edges);
        button.setEnabled (enabled);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (at);
        const auto colour =
            button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
        lnf.drawButtonBackground (g, button, colour, over, down);
        lnf.drawButtonText (g, button, over, down);
    };

    drawButton ({ 360, 10 }, "Normal", false, false, false, 0, true);
    drawButton ({ 450, 10 }, "Hover", true, false, false, 0, true);
    drawButton ({ 360, 46 }, "Down", true, true, false, 0, true);
    drawButton ({ 450, 46 }, "On", false, false, true, 0, true);
    // The pair touches: "Left" ends at 360 + 80 = 440, where "Right" begins. Each names the side
    // on which it is joined.
    drawButton ({ 360, 82 }, "Left", false, false, false, juce::Button::ConnectedOnRight, true);
    drawButton ({ 440, 82 }, "Right", false, false, false, juce::Button::ConnectedOnLeft, true);
    drawButton ({ 360, 118 }, "Disabled", false, false, false, 0, false);
    button.setLookAndFeel (nullptr);

    juce::ToggleButton toggle ("Toggle");
    toggle.setLookAndFeel (&lnf);
    toggle.setBounds (0, 0, 120, 24);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (0xDBFFFFFF));

    for (auto on : { false, true })
    {
        // No notification is sent, since the state is set just for drawing. The two states are
        // stacked at y 118 and 142, which is the toggle's height of 24 apart.
        toggle.setToggleState (on, juce::dontSendNotification);
        toggle.setButtonText (on ? "Toggle on" : "Toggle off");
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ 450, on ? 142 : 118 });
        lnf.drawToggleButton (g, toggle, false, false);
    }

    toggle.setLookAndFeel (nullptr);

    // Resizer glyphs and labels in three scripts.
    for (auto over : { false, true })
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ over ? 570 : 530, 240 });
        lnf.drawCornerResizer (g, 24, 24, over, false);
    }

    juce::Label label;
    label.setLookAndFeel (&lnf);
    label.setBounds (0, 0, 220, 22);
    label.setColour (juce::Label::textColourId, juce::Colour (0xDBFFFFFF));
    // Written as UTF-8 bytes in hex, which keeps the source in plain ASCII. They have to go
    // through String::fromUTF8, because the plain char constructor of juce::String is meant for
    // ASCII text.
    const char* texts[] = { "Latin label",
                            "\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88",
                            "\xed\x94\x84\xeb\xa6\xac\xec\x85\x8b",
                            "\xe9\xa2\x84\xe8\xae\xbe" };

    for (int i = 0; i < 4; ++i)
    {
        label.setText (juce::String::fromUTF8 (texts[i]), juce::dontSendNotification);
        juce::Graphics::ScopedSaveState state (g);
        // Rows follow each other at the label's height of 22, from y 140 to 228, which ends them
        // above the tooltip at 240.
        g.setOrigin ({ 230, 140 + i * 22 });
        // Paints the label without a parent or window, drawing into the image at the origin just
        // set.
        label.paintEntireComponent (g, false);
    }

    label.setLookAndFeel (nullptr);
    EXPECT_TRUE (Gallery::saveImage (image, "menus-tooltips-buttons").existsAsFile());
}
