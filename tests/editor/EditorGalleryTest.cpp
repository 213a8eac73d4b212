// Gallery pictures of the editor's own widgets, the vowel pad and the about window,
// written to <build>/gallery/. The tests check that each picture renders; a person
// looks at them.

#include "editor/AboutWindow.h"
#include "editor/MenuValueBox.h"
#include "editor/ModulatedCorvelKnob.h"
#include "editor/PadXY.h"
#include "editor/ParameterValueBox.h"
#include "editor/SectionBypassButton.h"
#include "editor/TextToggleButton.h"
#include "editor/ToggleButton.h"
#include "editor/VerticalParameterSlider.h"
#include "editor/WaveformBox.h"
#include "engine/TessaraAudioProcessor.h"
#include "support/Gallery.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaui;

namespace
{
const juce::Colour accentBlue (0xFF668C9B);
const juce::Colour accentPurple (0xFF8A7394);
const juce::Colour accentGold (0xFFAC895D);
const juce::Colour accentGreen (0xFF6F907E);
const juce::Colour accentRed (0xFFA66F63);

/** A panel of the main window's background colours. */
struct Panel : public juce::Component
{
    // The lighter rounded area is drawn 6 pixels in from the edges, which leaves the darker fill
    // as a border.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF0D1116));
        g.setColour (juce::Colour (0xFF191B20));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (6.0f), 9.0f);
    }
};

/** The window's vowel disc behind a pad placed at (30, 30). */
struct DiscPanel : public Panel
{
    // The number of spokes; it has to match the vowel count passed to the pad's configure for the
    // two to line up.
    int vowels = 5;

    void paint (juce::Graphics& g) override
    {
        Panel::paint (g);
        // The middle of a 321 pixel pad placed at 30: 30 + 321 / 2 = 190.5. It is also the middle
        // of a 381 pixel panel.
        const juce::Point<float> c (190.5f, 190.5f);
        g.setColour (juce::Colour (0xFF0D1218));
        g.fillEllipse (c.x - 190.0f, c.y - 190.0f, 380.0f, 380.0f);

        // Rings from radius 152 down to 38 in steps of 38. The opacity falls with the radius, from
        // 3 * 0.05 + 0.08 = 0.23 on the outermost to 0.08 on the innermost.
        for (int i = 4; i >= 1; --i)
        {
            const auto r = 38.0f * (float) i;
            g.setColour (accentBlue.withAlpha ((float) (i - 1) * 0.05f + 0.08f));
            g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, i == 4 ? 1.4f : 1.0f);
        }

        // The cast selects the overload that takes 0 to 255; the float overload expects 0 to 1.
        g.setColour (accentBlue.withAlpha ((juce::uint8) 0x21));

        for (int k = 0; k < vowels; ++k)
        {
            // Taking off a quarter turn points spoke 0 straight up, since angle 0 lies to the
            // right. As y grows downwards, the others follow clockwise, 72 degrees apart for five
            // vowels.
            const auto a =
                juce::MathConstants<float>::twoPi * (float) k / (float) vowels - juce::MathConstants<float>::halfPi;
            g.drawLine (c.x, c.y, c.x + 181.0f * std::cos (a), c.y + 181.0f * std::sin (a), 1.0f);
        }

        g.setColour (accentBlue.withAlpha ((juce::uint8) 0x52));
        g.drawEllipse (c.x - 184.0f, c.y - 184.0f, 368.0f, 368.0f, 2.0f);
        g.setColour (accentBlue.withAlpha ((juce::uint8) 0xBF));
        g.fillEllipse (c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f);
    }
};

// Holds what a gallery test needs: a processor whose parameters the widgets attach to, a look and
// feel, and a panel in a headless window. Widgets made in a test body are destroyed before these
// members, so they leave the panel and the parameters while both still exist.
struct EditorGallery : public ::testing::Test
{
    EditorGallery()
    {
        // Children without a look and feel of their own inherit the one set on the panel.
        panel.setLookAndFeel (&lookAndFeel);
        host.addAndMakeVisible (panel);
    }

    // The panel must not keep pointing at the look and feel once that is being destroyed.
    ~EditorGallery() override { panel.setLookAndFeel (nullptr); }

    FloatParameter& parameter (int index) { return processor.getParameterAt (index); }

    void save (const juce::String& name)
    {
        panel.setTopLeftPosition (0, 0);
        const auto file = Gallery::saveSnapshot (panel, name, juce::Colour (0xFF0D1116));
        EXPECT_TRUE (file.existsAsFile()) << name;
    }

    void addKnob (corvel::CorvelKnob& knob, int index, float value, int size, juce::Colour accent, int x, int y)
    {
        // The value is normalised, from 0 to 1, and is set before the knob is attached to the
        // parameter.
        parameter (index).setValueNotifyingHost (value);
        panel.addAndMakeVisible (knob);
        knob.setTextBoxMode (0, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (size, accent, false);
        knob.attachParameterWithStyle (&parameter (index),
                                       style,
                                       x,
                                       y,
                                       size,
                                       juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxMode (4, &panel);
        // Comes last, so the square bounds hold whatever the attach call and the text box mode did
        // to the layout.
        knob.setBounds (x, y, size, size);
    }

    // Attaches the box the same way as a knob, then cuts the 82 pixel square down to a 24 pixel
    // high box. An empty list of texts makes it a plain number box with a drag step; otherwise the
    // texts stand for the steps of the range.
    void addBox (ParameterValueBox& box, int index, float value, int x, int y, double interval, juce::StringArray texts)
    {
        addKnob (box, index, value, 82, accentBlue, x, y);
        box.setBounds (x, y, 82, 24);
        // The interval has to suit the number of texts: three texts over 0 to 1 need 0.5, nine
        // need 0.125.
        box.setValueRange (0.0, 1.0, interval);

        if (texts.isEmpty())
            box.setDragStep (0.01);
        else
            box.setValueTexts (texts);

        // Runs after the range and the texts are set, so the box is refreshed with both in place.
        box.refreshFromParameter();
    }

    // Declared first and so destroyed last, after the panel and the window.
    TessaraAudioProcessor processor;
    corvel::CorvelLookAndFeel lookAndFeel;
    uitest::HeadlessWindow host;
    Panel panel;
};
} // namespace

TEST_F (EditorGallery, KnobsAndFaders)
{
    panel.setSize (560, 260);

    ModulatedCorvelKnob emphasis, drift, disabled;
    addKnob (emphasis, ParameterIndex::emphasis, 0.35f, 67, accentBlue, 24, 40);
    emphasis.setModulation (true, 0.8f, accentGold);
    addKnob (drift, ParameterIndex::driftAmount, 0.6f, 67, accentBlue, 24, 140);
    drift.setModulation (true, 0.2f, accentGreen);
    // Uses the same parameter and value as the knob above, so the two differ only in modulation,
    // position and the disabled state.
    addKnob (disabled, ParameterIndex::driftAmount, 0.6f, 67, accentBlue, 110, 140);
    disabled.setModulation (true, 0.95f, accentGreen);
    disabled.setEnabled (false);

    VerticalParameterSlider faders[3];
    const float values[] = { 0.675f, 0.92f, 0.3f };

    for (int i = 0; i < 3; ++i)
    {
        auto& fader = faders[i];
        // Relies on the three gain parameters having consecutive indices, starting at
        // formant1Gain.
        const auto index = ParameterIndex::formant1Gain + i;
        parameter (index).setValueNotifyingHost (values[i]);
        panel.addAndMakeVisible (fader);
        fader.setTextBoxMode (0, nullptr);
        auto style = corvel::CorvelKnobStyle::makePreset (52, accentBlue, false);
        fader.attachParameterWithStyle (&parameter (index), style, 0, 0, 52, juce::Slider::LinearVertical);
        fader.setTextBoxMode (2, &panel);
        // All three faders get the same bounds. The groove centres set afterwards, at 260, 362 and
        // 464, are what tells their places apart.
        fader.setBounds (0, 30, 92, 206);
        fader.setAccentColour (accentGold);
        fader.setGrooveCentreX (260 + 102 * i);
    }

    faders[2].setDimmed (true);
    save ("editor_knobs_and_faders");
}

TEST_F (EditorGallery, ValueBoxesAndVowelMenu)
{
    panel.setSize (330, 170);

    ParameterValueBox polarity, amount, genre, spread, size;
    // The value 1.0 is two steps of 0.5, the top of the range, where the last of the three texts
    // belongs. That text is not ASCII and therefore goes through fromUTF8.
    addBox (polarity,
            ParameterIndex::driftPolarity,
            1.0f,
            20,
            24,
            0.5,
            { "+", "-", juce::String::fromUTF8 ("\xc2\xb1") });
    // 0.375 is three steps of 0.125 above the bottom of the range.
    addBox (amount,
            ParameterIndex::vowelAmount,
            0.375f,
            20,
            70,
            0.125,
            { "2", "3", "4", "5", "6", "7", "8", "9", "10" });
    addBox (genre, ParameterIndex::genre, 0.34f, 124, 70, 0.34, { "Male", "Female", "Child", "Custom" });
    // This box and the next pass no texts, so addBox gives them a drag step instead.
    addBox (spread, ParameterIndex::vowelSpread, 0.62f, 20, 120, 0.005, {});
    addBox (size, ParameterIndex::vowelSize, 0.5f, 124, 120, 0.005, {});

    TextToggleButton edit;
    panel.addAndMakeVisible (edit);
    edit.setButtonText ("EDIT");
    edit.setAccentColour (accentPurple);
    edit.setShowGearGlyph();
    edit.setBounds (228, 70, 82, 24);

    MenuValueBox menu;
    panel.addAndMakeVisible (menu);
    menu.setTextColour (juce::Colours::white.withAlpha (0.88f));
    menu.setTextFont (juce::Font (11.5f, juce::Font::bold));

    // Each item's value is the number of items already in the menu, so A gets 0 and U gets 4,
    // equal to their indices.
    for (const auto* vowel : { "A", "E", "I", "O", "U" })
        menu.addItem (vowel, (float) menu.getNumItems());

    // Index 3 is the fourth item, O.
    menu.setSelectedIndex (3, false);
    menu.setBounds (124, 24, 72, 24);

    save ("editor_value_boxes");
}

TEST_F (EditorGallery, LfoShapes)
{
    panel.setSize (520, 150);

    // Each entry pairs a shape number with its accent colour. The order is that of the picture,
    // not of the numbers, and the loop below expects exactly ten entries.
    const std::pair<int, juce::Colour> shapes[] = {
        { 0, accentGold },  { 1, accentGold },    { 3, accentGold },    { 2, accentGreen },   { 7, accentGreen },
        { 4, accentGreen }, { 10, accentPurple }, { 11, accentPurple }, { 12, accentPurple }, { 13, accentPurple },
    };

    juce::OwnedArray<WaveformBox> boxes;

    for (int i = 0; i < 10; ++i)
    {
        auto* box = boxes.add (std::make_unique<WaveformBox>());
        panel.addAndMakeVisible (box);
        // Five to a row, 100 pixels apart, with rows 62 apart. Box 7 lands in column 2 of row 1,
        // at x = 216 and y = 82.
        box->setBounds (16 + (i % 5) * 100, 20 + (i / 5) * 62, 88, 48);
        box->setAccentColour (shapes[i].second);
        box->setShape (shapes[i].first);
        // Only the third box starts away from phase 0, so the picture also shows a shifted shape.
        box->setPhase (i == 2 ? 0.2f : 0.0f);
    }

    save ("editor_lfo_shapes");
}

TEST_F (EditorGallery, Toggles)
{
    panel.setSize (420, 150);
    juce::OwnedArray<corvel::CorvelButton> buttons;

    // Takes ownership of the new button through the array, then returns it with its concrete type,
    // so that callers can chain setters the base class does not have.
    auto add = [&] (auto* button, juce::Rectangle<int> bounds, bool on)
    {
        buttons.add (button);
        panel.addAndMakeVisible (button);
        button->setBounds (bounds);
        button->setClickingTogglesState (true);
        // No notification is sent, as only the drawn state matters here.
        button->setToggleState (on, juce::dontSendNotification);
        return button;
    };

    add (new SectionBypassButton(), { 20, 20, 47, 29 }, true)->setAccentColour (accentGold);
    add (new SectionBypassButton(), { 80, 20, 47, 29 }, false)->setAccentColour (accentGold);
    add (new SectionBypassButton(), { 140, 24, 20, 20 }, true)->setAccentColour (accentPurple);
    add (new SectionBypassButton(), { 170, 24, 20, 20 }, false)->setAccentColour (accentGreen);

    add (new ToggleButton(), { 210, 26, 16, 16 }, true)->setGlyph (ToggleButton::noteGlyph, accentPurple);
    add (new ToggleButton(), { 236, 26, 16, 16 }, false)->setGlyph (ToggleButton::noteGlyph, accentGold);
    add (new ToggleButton(), { 262, 22, 24, 24 }, true)->setGlyph (ToggleButton::powerGlyph, accentGreen);
    add (new ToggleButton(), { 296, 22, 44, 24 }, true)->setGlyph (ToggleButton::editGlyph, accentPurple);
    add (new ToggleButton(), { 350, 22, 44, 24 }, false)->setGlyph (ToggleButton::clipGlyph, accentRed);

    auto* clipOn = add (new TextToggleButton(), { 20, 80, 68, 22 }, true);
    clipOn->setButtonText ("SOFT CLIP");
    clipOn->setAccentColour (accentRed);
    auto* clipOff = add (new TextToggleButton(), { 100, 80, 68, 22 }, false);
    clipOff->setButtonText ("SOFT CLIP");
    clipOff->setAccentColour (accentRed);
    auto* edit = add (new TextToggleButton(), { 180, 80, 82, 24 }, false);
    edit->setButtonText ("EDIT");
    edit->setAccentColour (accentPurple);
    edit->setShowGearGlyph();
    auto* ok = add (new TextToggleButton(), { 274, 80, 60, 24 }, true);
    ok->setButtonText ("OK");
    ok->setAccentColour (accentPurple);
    // Switched on but disabled, and left with its default accent, unlike the other text buttons.
    auto* disabledClip = add (new TextToggleButton(), { 346, 80, 60, 24 }, true);
    disabledClip->setButtonText ("CLIP");
    disabledClip->setEnabled (false);

    save ("editor_toggles");
}

TEST_F (EditorGallery, VowelPadWithTail)
{
    DiscPanel disc;
    // The disc sits directly in the host and not in the fixture's panel, so it does not inherit
    // the panel's look and feel.
    disc.setLookAndFeel (&lookAndFeel);
    host.addAndMakeVisible (disc);
    disc.setSize (381, 381);

    PadXY pad;
    disc.addAndMakeVisible (pad);
    // Leaves 30 pixels on every side of the 381 pixel disc, which puts both centres at 190.5.
    pad.setBounds (30, 30, 321, 321);
    // Start of the path. In the loop below, the whole part of i * 3 / 40 is the vowel index and
    // the remainder is the fraction towards the next, so the position never jumps: step 13 gives
    // vowel 0 at 0.975, step 14 vowel 1 at 0.05. The third argument grows from 0.55 to 0.95 on the
    // way.
    pad.configure (5, 0, 0.55f, 0.0f);
    // The trail settings are made before the drag, so they apply to all of its points.
    pad.setTrailSmooth (1.0f);
    pad.setTrailRate (0.0f);

    // A drag from the top round to the third vowel, moving outward.
    for (int i = 1; i <= 40; ++i)
        pad.configure (5, i * 3 / 40, 0.55f + 0.4f * (float) i / 40.0f, (float) ((i * 3) % 40) / 40.0f);

    // A line needs two points; with fewer, the picture would show no tail and still be saved.
    ASSERT_GE (pad.getNumTrailPoints(), 2);
    const auto file = Gallery::saveSnapshot (disc, "editor_xy_pad", juce::Colour (0xFF0D1116));
    EXPECT_TRUE (file.existsAsFile());
    disc.setLookAndFeel (nullptr);
}

TEST_F (EditorGallery, AboutWindow)
{
    panel.setSize (1100, 600);
    AboutWindow about;
    // Added without being shown, so the window already has its bounds when setVisible makes it
    // appear.
    panel.addChildComponent (about);
    about.setBounds (panel.getLocalBounds());
    about.setVisible (true);
    // Set after showing, so the picture has full opacity even if showing starts a fade.
    about.setAlpha (1.0f);

    // Keeps a margin of 30 pixels around the box in both pictures.
    const auto area = about.getBoxBounds().expanded (30);
    const auto picture = Gallery::paintComponent (panel, 2.0f, juce::Colour (0xFF0D1116));
    // The pictures are painted at twice the size, so the crop area is doubled too: position as
    // well as width and height.
    const auto crop = [&area] (const juce::Image& image) { return image.getClippedImage (area * 2); };
    EXPECT_TRUE (Gallery::saveImage (crop (picture), "editor_about_window").existsAsFile());

    for (int i = 0; i < 6; ++i)
        about.mouseDown (uitest::mouseEvent (about, about.getLogoBand().getCentre().toFloat()));

    // Passing true moves animated components to their final state. The opacity is set only
    // afterwards, so that a finishing animation cannot overwrite it.
    about.getBubble().getAnimator().cancelAllAnimations (true);
    about.getBubble().setAlpha (1.0f);
    // The first picture was taken before the clicks, so the panel has to be painted again.
    const auto withBubble = Gallery::paintComponent (panel, 2.0f, juce::Colour (0xFF0D1116));
    EXPECT_TRUE (Gallery::saveImage (crop (withBubble), "editor_about_bubble").existsAsFile());
}
