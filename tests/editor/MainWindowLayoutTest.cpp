// The main window as built: where each control sits, its captions, the drawn
// background, the start states of the toggles and locks, and GUI acceleration.

#include "engine/ParameterIndex.h"
#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"

#include "uikit/GraphicsAdjustmentCache.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace P = ParameterIndex;
using Rect = juce::Rectangle<int>;

namespace
{
// Checks the main window against fixed rectangles, colours and start states, in the pixels of the
// 1100 by 600 design. Each TEST_F gets its own fixture, so a parameter changed from the host in
// one test does not reach the next. Captions are looked up by text, controls by parameter index or
// getter. Two helpers near the end turn controls and captions into the areas that must stay free,
// and the padlock test intersects the badges with them. The OpenGL test builds its own editors,
// because the setting has to be stored before a window exists.
class MainWindowLayout : public ::testing::Test
{
protected:
    // Must stay declared before window: members are initialised in order, and window binds to the
    // editor held here. Replacing this fixture's editor would leave window dangling, so the test
    // that rebuilds an editor does it on a second fixture.
    wintest::EditorFixture fixture;
    TessaraPluginWindow& window = fixture.window();

    // Returns the caption with the given text, counting matches from 0, or null when there are too
    // few. The countdown runs only when the text matches, because && stops early, so other
    // captions do not use it up.
    juce::Label* findCaption (const juce::String& text, int occurrence = 0)
    {
        for (auto* label : window.getCaptionLabels())
            if (label->getText() == text && occurrence-- == 0)
                return label;

        return nullptr;
    }
};
} // namespace

TEST_F (MainWindowLayout, ControlsSitWhereTheDesignPutsThem)
{
    auto& v = window.getLfoColumn (TessaraPluginWindow::vowelColumn);
    auto& e = window.getLfoColumn (TessaraPluginWindow::emphasisColumn);
    auto& d = window.getLfoColumn (TessaraPluginWindow::driftColumn);

    // The LFO columns repeat at a pitch of 102 pixels: the rate knobs start at 788 and 890, the
    // sync toggles at 769, 871 and 973. Knob bounds in a column overlap on purpose of the numbers
    // given here: rate ends at 99 + 99 = 198 while amount starts at 187.
    const std::pair<juce::Component*, Rect> expected[] {
        { window.findKnob (P::smooth), { 35, 82, 73, 99 } },
        { window.findKnob (P::driftRange), { 137, 82, 73, 99 } },
        { window.findKnob (P::driftPolarity), { 246, 115, 58, 24 } },
        { &window.getEmphasisKnob(), { 512, 474, 67, 93 } },
        { &window.getDriftKnob(), { 609, 474, 67, 93 } },
        { &window.getVowelMenu(), { 414, 508, 72, 24 } },
        { window.findKnob (P::vowelAmount), { 26, 487, 82, 24 } },
        { window.findKnob (P::genre), { 132, 487, 82, 24 } },
        { &window.getEditButton(), { 238, 487, 82, 24 } },
        { window.findKnob (P::vowelSpread), { 85, 539, 82, 24 } },
        { window.findKnob (P::vowelSize), { 179, 539, 82, 24 } },
        { &window.getFormantSlider (0), { 8, 195, 92, 206 } },
        { &window.getFormantSlider (1), { 110, 195, 92, 206 } },
        { &window.getFormantSlider (2), { 212, 195, 92, 206 } },
        { &window.getSoftClipButton(), { 1010, 458, 68, 22 } },
        { window.findKnob (P::stereoWidth), { 788, 475, 73, 99 } },
        { window.findKnob (P::gain), { 890, 475, 73, 99 } },
        { window.findKnob (P::mix), { 992, 475, 73, 99 } },
        { &v.shape, { 780, 386, 88, 48 } },
        { &e.shape, { 882, 386, 88, 48 } },
        { &d.shape, { 984, 386, 88, 48 } },
        { &v.rate, { 788, 99, 73, 99 } },
        { &v.amount, { 788, 187, 73, 99 } },
        { &v.phase, { 788, 281, 73, 99 } },
        { &e.rate, { 890, 99, 73, 99 } },
        { &d.phase, { 992, 281, 73, 99 } },
        { &v.sync, { 769, 134, 16, 16 } },
        { &e.sync, { 871, 134, 16, 16 } },
        { &d.sync, { 973, 134, 16, 16 } },
        { &window.getPad(), { 390, 111, 321, 321 } },
        { &window.getBypassButton(), { 1055, 12, 20, 20 } },
        { &window.getOptionsButton(), { 1025, 12, 20, 20 } },
    };

    for (const auto& [component, bounds] : expected)
    {
        // A lookup that finds nothing must stop the test here, since the next checks dereference
        // the pointer. The bounds are printed because there is no component to ask for a title.
        ASSERT_NE (component, nullptr) << bounds.toString();
        EXPECT_EQ (component->getBounds(), bounds) << component->getTitle();
        EXPECT_TRUE (component->isVisible()) << component->getTitle();
    }
}

TEST_F (MainWindowLayout, HeaderButtonsLineUpInTheirBoxes)
{
    juce::StringArray titles;
    juce::Array<Rect> bounds;

    // Collects only direct children of the window whose top edge is above 40, which leaves out
    // buttons further down. Titles and bounds are filled in step, so one index serves both arrays.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<corvel::CorvelButton*> (child); button != nullptr && button->getY() < 40)
        {
            titles.add (button->getTitle());
            bounds.add (button->getBounds());
        }

    const std::pair<const char*, Rect> expected[] {
        { "Prev Preset", { 390, 9, 21, 12 } }, { "Next Preset", { 390, 23, 21, 12 } },
        { "Save Preset", { 614, 9, 31, 25 } }, { "Delete Preset", { 646, 9, 31, 25 } },
        { "Randomizer", { 678, 9, 31, 25 } },  { "Notifications", { 995, 12, 20, 20 } },
        { "Options", { 1025, 12, 20, 20 } },   { "Bypass", { 1055, 12, 20, 20 } },
    };

    for (const auto& [title, rect] : expected)
    {
        // indexOf gives -1 for a title that was not collected, so the assertion has to come before
        // the index is used on bounds.
        const auto i = titles.indexOf (title);
        ASSERT_GE (i, 0) << title;
        EXPECT_EQ (bounds[i], rect) << title;
        // The two header boxes span x 388 to 710 and 990 to 1082. Randomizer, for example, ends at
        // 678 + 31 = 709 and so just fits the first.
        EXPECT_TRUE (Rect (388, 8, 322, 29).contains (rect) || Rect (990, 8, 92, 29).contains (rect)) << title;
    }

    EXPECT_EQ (window.getButtonList().getFirst(), &window.getBypassButton());
}

TEST_F (MainWindowLayout, VowelSlotBoxesSitInTheMiddleOfTheirSectors)
{
    // Six vowels at the default Vowel Amount: sectors of 60 degrees from the top.
    ASSERT_EQ (window.getSnapshot().vowelCount, 6);

    // Angle 0 points right and angles grow clockwise on screen. The middle of a sector is -90 + 60
    // * slot + 30, so slot 3 lies at 120 degrees. Positions are top-left corners of 24-pixel
    // boxes: slot 1 at (707, 260) has its centre at (719, 272), about 168 pixels right of the disc
    // centre.
    const std::tuple<int, double, juce::Point<int>> expected[] {
        { 0, -60.0, { 623, 114 } },
        { 1, 0.0, { 707, 260 } },
        { 3, 120.0, { 455, 405 } },
        { 4, 180.0, { 371, 260 } },
    };

    for (const auto& [slot, angle, position] : expected)
    {
        EXPECT_NEAR (window.getVowelSlotAngle (slot), angle, 1.0e-9) << slot;
        EXPECT_EQ (window.getVowelSlotPosition (slot), position) << slot;
        EXPECT_EQ (window.getVowelSlotBox (slot).getBounds(), Rect (position.x, position.y, 24, 24));
        EXPECT_TRUE (window.getVowelSlotBox (slot).isVisible());
    }

    // Slots beyond the vowel count keep their box object but hide it, and their position falls
    // back to (1, 1).
    for (int slot = 6; slot < 10; ++slot)
    {
        EXPECT_FALSE (window.getVowelSlotBox (slot).isVisible()) << slot;
        EXPECT_EQ (window.getVowelSlotPosition (slot), juce::Point<int> (1, 1));
    }

    const auto names = fixture.snapshot().vowelNames;
    EXPECT_EQ (window.getVowelSlotBox (3).getItemTexts(), names);
    EXPECT_EQ (window.getVowelSlotBox (3).getSelectedIndex(), 3);
}

TEST_F (MainWindowLayout, CaptionsAndTitles)
{
    const std::pair<const char*, Rect> placed[] {
        { "FORMANTS", { 10, 63, 327, 22 } },      { "VOWELS", { 10, 459, 327, 22 } },
        { "LFOs", { 762, 63, 328, 22 } },         { "MASTER", { 762, 459, 328, 22 } },
        { "SMOOTH", { 25, 161, 93, 22 } },        { "DRIFT RANGE", { 127, 161, 93, 22 } },
        { "POLARITY", { 246, 141, 58, 18 } },     { "GENRE", { 132, 513, 82, 18 } },
        { "VOWEL", { 414, 534, 72, 18 } },        { "SPREAD", { 85, 565, 82, 16 } },
        { "SIZE", { 179, 565, 82, 16 } },         { "EMPHASIS", { 502, 547, 87, 22 } },
        { "STEREO WIDTH", { 778, 554, 93, 22 } },
    };

    for (const auto& [text, bounds] : placed)
    {
        juce::Label* label = nullptr;

        // Text alone is not enough here, because VOWEL is both the caption under the vowel menu
        // and an LFO column title. Only a label that matches in text and bounds counts.
        for (auto* l : window.getCaptionLabels())
            if (l->getText() == text && l->getBounds() == bounds)
                label = l;

        ASSERT_NE (label, nullptr) << text;
        EXPECT_TRUE (label->isVisible()) << text;
        // Both flags are output arguments and start as true, so the check passes only if the call
        // really reports that the label lets clicks through to what lies beneath.
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << text;
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred) << text;
    }

    auto* formants = findCaption ("FORMANTS");
    ASSERT_NE (formants, nullptr);
    EXPECT_EQ (formants->getFont().getHeight(), 13.5f);
    EXPECT_TRUE (formants->getFont().isBold());
    EXPECT_EQ (formants->findColour (juce::Label::textColourId), juce::Colour (0xFF93969B));

    // Needs no null check of its own, since the loop above has already asserted that a SMOOTH
    // caption exists.
    auto* smooth = findCaption ("SMOOTH");
    EXPECT_EQ (smooth->findColour (juce::Label::textColourId), juce::Colour (0xFFA1A4A9));
    EXPECT_FALSE (smooth->getFont().isBold());
    EXPECT_EQ (smooth->getFont().getHeight(), 11.5f);

    // The LFO column titles are bold and centred over their column with the power toggle.
    auto& vowelColumn = window.getLfoColumn (TessaraPluginWindow::vowelColumn);
    // Takes the first VOWEL in the caption list, which has to be the column title at y 86 and not
    // the menu caption at y 534. Reordering the captions would make this test look at the wrong
    // label.
    auto* vowelTitle = findCaption ("VOWEL");
    ASSERT_NE (vowelTitle, nullptr);
    EXPECT_TRUE (vowelTitle->getFont().isBold());
    EXPECT_EQ (vowelTitle->getY(), 86);
    // The x position is blanked out because it follows from the width of the title text; the next
    // two checks pin it relative to the title and to the column centre.
    EXPECT_EQ (vowelColumn.power.getBounds().withX (0), Rect (0, 83, 32, 28));
    EXPECT_EQ (vowelTitle->getX(), vowelColumn.power.getX() + 26);
    // Measures the pair from 6 pixels inside the toggle to the end of the title. Its middle must
    // be at 824, which is also the middle of the shape box below: 780 + 88 / 2. One pixel of
    // tolerance absorbs rounding.
    EXPECT_NEAR ((vowelColumn.power.getX() + 6 + vowelTitle->getRight()) / 2.0, 824.0, 1.0);

    // Each formant's power button and title are centred together under its fader.
    const int centres[] { 71, 173, 275 };

    for (int f = 0; f < 3; ++f)
    {
        auto* title = findCaption ("FORMANT " + juce::String (f + 1));
        ASSERT_NE (title, nullptr);
        // Adding f works only while the three formant power parameters have consecutive indices in
        // formant order.
        auto* power = window.findToggle (P::formant1Power + f);
        EXPECT_EQ (power->getY(), 409);
        EXPECT_EQ (power->getWidth(), 47);
        // The power symbol counts as a 20-pixel cell directly left of the title. The 47-pixel
        // button is centred on that cell, so it reaches well past it, and the cell and title
        // together are centred on the fader.
        const auto x0 = title->getX() - 20;
        EXPECT_NEAR (power->getBounds().getCentreX(), x0 + 10, 1);
        EXPECT_NEAR ((x0 + title->getRight()) / 2.0, centres[f], 1.0);
    }

    // The total of 33 catches an extra or a lost caption that the lookups by text would not
    // notice.
    EXPECT_EQ (window.getCaptionLabels().size(), 4 + 3 + 3 + 5 + 9 + 3 + 6);
}

TEST_F (MainWindowLayout, TogglesAndLocksStartFromTheProcessor)
{
    // Uses a second fixture because its editor is rebuilt below, which must not happen to the one
    // that window refers to.
    wintest::EditorFixture other;
    other.setFromHost (P::formant2Power, 0.0f);
    other.setFromHost (P::formant3Power, 0.3f);
    other.setFromHost (P::vowelLfoSync, 1.0f);
    other.processor.setParameterLocks ({ "Smooth", "Soft Clip", "Drift LFO Wave" });
    // The old editor is destroyed before the new one is built. Assigning directly would construct
    // the second editor while the first was still attached to the same processor.
    other.editor.reset();
    other.editor = std::make_unique<TessaraProcessorEditor> (other.processor);
    auto& w = other.window();

    EXPECT_TRUE (w.findToggle (P::formant1Power)->getToggleState());
    EXPECT_FALSE (w.findToggle (P::formant2Power)->getToggleState());
    // A host value of 0.3 still shows as on, so the toggle does not switch at one half.
    EXPECT_TRUE (w.findToggle (P::formant3Power)->getToggleState());
    EXPECT_TRUE (w.findToggle (P::vowelLfoSync)->getToggleState());
    // With sync on, the rate knob moves in steps of 1/19, which makes 20 positions over a range
    // from 0 to 1.
    EXPECT_DOUBLE_EQ (w.getLfoColumn (TessaraPluginWindow::vowelColumn).rate.getInterval(), 1.0 / 19.0);

    EXPECT_TRUE (w.findKnob (P::smooth)->isLocked());
    EXPECT_TRUE (w.findKnob (P::smooth)->getLockBadge().isVisible());
    EXPECT_FALSE (w.findKnob (P::gain)->isLocked());
    EXPECT_TRUE (w.getSoftClipButton().isLocked());
    EXPECT_TRUE (w.getLfoColumn (TessaraPluginWindow::driftColumn).shape.isLocked());
    EXPECT_FALSE (w.getLfoColumn (TessaraPluginWindow::vowelColumn).shape.isLocked());

    // Bypass has no lock feature: it shows no badge and reads locked.
    EXPECT_TRUE (w.getBypassButton().isLocked());
    EXPECT_FALSE (w.getBypassButton().isLockEnabled());
    EXPECT_FALSE (w.getBypassButton().getLockBadge().isVisible());
}

TEST_F (MainWindowLayout, BackgroundDrawsOneSpokePerVowel)
{
    // Samples a circle of radius 170 round the disc centre; a spoke crosses it once.
    const auto countSpokes = [] (const juce::Image& image)
    {
        int spokes = 0;
        bool inside = false;

        // 1440 samples are a quarter of a degree apart, about 0.74 pixels along the circle, so the
        // sweep does not step over a thin line.
        for (int i = 0; i < 1440; ++i)
        {
            const auto a = juce::MathConstants<double>::twoPi * i / 1440.0;
            const auto c = image.getPixelAt (juce::roundToInt (550.5 + 170.0 * std::cos (a)),
                                             juce::roundToInt (271.5 + 170.0 * std::sin (a)));
            // The threshold lies just above the plain disc colour, so faint spokes register while
            // the disc itself stays dark.
            const auto lit = c.getBrightness() > juce::Colour (0xFF0D1218).getBrightness() + 0.008f;
            // Counts only the change from dark to lit, so a spoke several samples wide counts
            // once. The sweep starts as dark, so no spoke may lie across angle 0, where it would
            // be counted at both ends.
            spokes += lit && ! inside ? 1 : 0;
            inside = lit;
        }

        return spokes;
    };

    // The spoke count is held between 2 and 10: 0 and 1 vowels both give 2, and 12 gives 10. The
    // first entry spells out std::pair so that the type of the list can be deduced.
    for (const auto& [vowels, expected] : { std::pair { 0, 2 }, { 1, 2 }, { 5, 5 }, { 7, 7 }, { 10, 10 }, { 12, 10 } })
        EXPECT_EQ (countSpokes (TessaraPluginWindow::renderBackground (vowels)), expected) << vowels;

    // The sample points are picked to hit one surface each. The disc point (560, 251), for
    // instance, lies about 22 pixels from the centre, clear of the bright dot.
    const auto image = TessaraPluginWindow::renderBackground (5);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xFF000000)); // outline
    EXPECT_EQ (image.getPixelAt (300, 45), juce::Colour (0xFF000000)); // line under the header
    EXPECT_EQ (image.getPixelAt (300, 20), juce::Colour (0xFF191B20)); // header band
    EXPECT_EQ (image.getPixelAt (5, 300), juce::Colour (0xFF0D1116)); // between panels
    EXPECT_EQ (image.getPixelAt (100, 300), juce::Colour (0xFF191B20)); // formants panel
    EXPECT_EQ (image.getPixelAt (760, 300), juce::Colour (0xFF0D1116)); // gap between centre and LFOs
    EXPECT_EQ (image.getPixelAt (560, 251), juce::Colour (0xFF0D1218)); // vowel disc
    EXPECT_GT (image.getPixelAt (550, 271).getBrightness(), 0.4f); // centre dot
}

TEST_F (MainWindowLayout, PaintRedrawsTheBackgroundOnlyForANewVowelCount)
{
    // Stands in for the screen. Each Graphics below lives in its own block, so it is finished
    // before the window's cached image is examined.
    juce::Image target (juce::Image::ARGB, 1100, 600, true);
    {
        juce::Graphics g (target);
        window.paint (g);
    }
    EXPECT_EQ (window.getBackgroundVowelCount(), 6);
    // Copying a juce::Image shares its pixel data, and == compares that shared data by identity,
    // not pixel by pixel. Holding the copy also keeps the old data alive, so a new image cannot
    // turn up at the same address and look unchanged.
    const auto first = window.getBackgroundImage();

    {
        juce::Graphics g (target);
        window.paint (g);
    }
    EXPECT_TRUE (window.getBackgroundImage() == first); // the same image, not drawn again

    fixture.setFromHost (P::vowelAmount, 0.625f); // seven vowels
    // Brings the window up to date with the host's change before painting, so that the paint meets
    // a vowel count other than the 6 it drew last.
    window.refresh();
    {
        juce::Graphics g (target);
        window.paint (g);
    }
    EXPECT_EQ (window.getBackgroundVowelCount(), 7);
    EXPECT_FALSE (window.getBackgroundImage() == first);
}

TEST (MainWindowAcceleration, AttachesOpenGlOnlyWhenTheSettingSaysSo)
{
    {
        // Has to run before the setting is saved below, because it expects a window without a
        // context. The block also destroys this editor before the second one is created.
        wintest::EditorFixture fixture;
        EXPECT_EQ (fixture.window().getOpenGLContext().getTargetComponent(), nullptr);
    }

    // The setting is stored before the next editor is constructed, since the context is expected
    // to be attached as soon as that editor exists.
    GlobalSettings settings;
    settings.loadMakerSettings();
    settings.setMakerBool (ProductInfo::Keys::accelerateGui, true);
    settings.saveMakerSettings();

    // The context goes on the editor: the window's own cached image is the brightness and
    // contrast effect, which a context on the window would replace once it is shown.
    TessaraAudioProcessor processor;
    processor.setBrightness (0.2f);
    TessaraProcessorEditor editor (processor);
    auto& window = *editor.getWindow();
    EXPECT_EQ (window.getOpenGLContext().getTargetComponent(), &editor);
    EXPECT_NE (dynamic_cast<GraphicsAdjustmentCache*> (window.getCachedComponentImage()), nullptr);
}

TEST_F (MainWindowLayout, HeaderHoldsThePresetBoxAndTheUnreadBadge)
{
    auto& box = window.getPresetBox();
    // The box fills the gap between the header buttons: the preset arrows end at 390 + 21 = 411,
    // and the box ends at 613, one pixel before Save Preset.
    EXPECT_EQ (box.getBounds(), Rect (411, 9, 202, 25));
    EXPECT_EQ (box.getTitle(), "Preset Box");
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (box.getText(), "(Init)");

    auto& badge = window.getUnreadBadge();
    // Compared with the processor's own count and not with a fixed number, so the test does not
    // depend on how many notifications there are.
    EXPECT_EQ (badge.getAmount(), fixture.processor.getNotifications().getUnreadCount());
    EXPECT_EQ (badge.getPosition(), juce::Point<int> (1007, 9));

    // The browser is already a child of the window while closed; only its visibility is off.
    EXPECT_FALSE (window.getPresetBrowser().isVisible());
    EXPECT_EQ (window.getPresetBrowser().getParentComponent(), &window);
}

namespace
{
/** Where a control draws what a user reads or clicks, in the window's coordinates. */
juce::Array<Rect> workingAreas (juce::Component& c, TessaraPluginWindow& window)
{
    const auto bounds = window.getLocalArea (c.getParentComponent(), c.getBounds());

    if (dynamic_cast<tessaui::ParameterValueBox*> (&c) != nullptr
        || dynamic_cast<tessaui::MenuValueBox*> (&c) != nullptr)
    {
        // The two step arrows (triangles round the middle of the 18-pixel ends) and the text.
        const auto arrow = [&] (int centreX) { return Rect (centreX - 3, bounds.getCentreY() - 4, 6, 8); };
        // A box at (26, 487, 82, 24) gives arrows at (32, 495, 6, 8) and (96, 495, 6, 8) and a
        // text area of (46, 488, 42, 22).
        return { arrow (bounds.getX() + 9), arrow (bounds.getRight() - 9), bounds.reduced (20, 1) };
    }

    if (dynamic_cast<WaveformBox*> (&c) != nullptr)
        return { bounds.reduced (8, 7) }; // the drawing

    if (dynamic_cast<tessaui::SectionBypassButton*> (&c) != nullptr)
        return { bounds.withSizeKeepingCentre (16, 16) }; // the power symbol

    // Faders are kept out of the knob case and so fall through to the last return, where their
    // full bounds count.
    if (dynamic_cast<tessaui::VerticalParameterSlider*> (&c) == nullptr)
        if (auto* knob = dynamic_cast<corvel::CorvelKnob*> (&c))
        {
            // A round knob: the square round its circle.
            const auto area = knob->getKnobArea().toNearestInt() + bounds.getPosition();
            // The knob area is relative to the knob and is shifted into the window above. Its
            // shorter side gives the square, so spare room beside the circle stays free for a
            // badge.
            const auto side = juce::jmin (area.getWidth(), area.getHeight());
            return { area.withSizeKeepingCentre (side, side) };
        }

    // Buttons without text, such as icon buttons, skip this and count with their full bounds.
    if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
        return { bounds.reduced (8, 0) }; // the text

    return { bounds };
}

/** The part of a caption that holds its text. */
Rect textArea (juce::Label& label)
{
    // Rounding up keeps the last partly covered pixel inside the area. Centring the result in the
    // label is right only for captions with centred text.
    const auto width = (int) std::ceil (label.getFont().getStringWidthFloat (label.getText()));
    const auto height = (int) std::ceil (label.getFont().getHeight());
    return label.getBounds().withSizeKeepingCentre (width, height);
}
} // namespace

TEST_F (MainWindowLayout, LockBadgesCoverNoControlAndNoCaption)
{
    // Locks everything through the window's own action message, so that the padlocks are on show
    // before their positions are compared.
    window.actionListenerCallback ("LockParameterAll");

    std::vector<std::pair<juce::Component*, juce::Component*>> badges; // control, its badge
    juce::Array<juce::Component*> controls;

    for (auto* knob : window.getKnobList())
    {
        badges.push_back ({ knob, &knob->getLockBadge() });
        controls.add (knob);
    }

    for (auto* button : window.getButtonList())
    {
        badges.push_back ({ button, &button->getLockBadge() });
        controls.add (button);
    }

    for (int column = 0; column < 3; ++column)
    {
        auto& shape = window.getLfoColumn (column).shape;
        badges.push_back ({ &shape, &shape.getLockBadge() });
        controls.add (&shape);
    }

    // These are obstacles only: no badge of theirs is tested, but the other badges must keep clear
    // of them.
    controls.addArray (
        juce::Array<juce::Component*> { &window.getVowelMenu(), &window.getEditButton(), &window.getPad() });

    int shown = 0;

    for (const auto& [owner, badge] : badges)
    {
        // Hidden badges cover nothing. Bypass, which has no lock feature, drops out here.
        if (! badge->isVisible())
            continue;

        ++shown;
        // Badge and control may have different parents, so both are converted to window
        // coordinates before they are intersected.
        const auto b = window.getLocalArea (badge->getParentComponent(), badge->getBounds());
        const auto ownerArea = window.getLocalArea (owner->getParentComponent(), owner->getBounds());

        for (auto* control : controls)
        {
            // Only round knobs are excused from their own badge. Value boxes, buttons and shape
            // boxes are still tested against theirs, because it could hide their arrows, words or
            // drawing.
            if (control == owner && dynamic_cast<tessaui::VerticalParameterSlider*> (control) == nullptr
                && dynamic_cast<tessaui::ParameterValueBox*> (control) == nullptr
                && dynamic_cast<corvel::CorvelKnob*> (control) != nullptr)
                continue; // a round knob's badge sits in its own corner

            if (control == owner && dynamic_cast<tessaui::VerticalParameterSlider*> (control) != nullptr)
                continue; // a fader's badge sits beside its scale

            for (const auto& area : workingAreas (*control, window))
                EXPECT_FALSE (b.intersects (area))
                    << "the badge at " << b.toString() << " of the control at " << ownerArea.toString()
                    << " covers the control at "
                    << window.getLocalArea (control->getParentComponent(), control->getBounds()).toString();
        }

        for (auto* caption : window.getCaptionLabels())
            if (caption->isVisible())
                EXPECT_FALSE (b.intersects (textArea (*caption)))
                    << "the badge at " << b.toString() << " covers the caption " << caption->getText();
    }

    // Without this count the test would pass if no badge appeared at all, since hidden ones are
    // skipped. The sum is 37, the last 3 being the LFO shape boxes.
    EXPECT_EQ (shown, 24 + 1 + 9 + 3) << "every lockable control shows its padlock";
}

TEST_F (MainWindowLayout, OnlyTheSoftClipButtonSaysSoftClip)
{
    // The button carries its own words; a caption of the same words elsewhere would name
    // whatever lies next to it.
    for (auto* caption : window.getCaptionLabels())
        EXPECT_FALSE (caption->isVisible() && caption->getText() == "SOFT CLIP") << caption->getBounds().toString();

    // The loop passes even if the words appear nowhere, so this makes sure the button does carry
    // them.
    EXPECT_EQ (window.getSoftClipButton().getButtonText(), "SOFT CLIP");
}
