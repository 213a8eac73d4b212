/*
 * Checks a JUCE look-and-feel and its embedded typefaces by asking it for fonts, bounds and menu
 * options, or by letting it draw into off-screen images whose pixels are then read. Font checks
 * compare typeface pointers, so they prove that the very same face object is returned and not
 * merely a similar one. The routing of plain fonts is state shared by the whole process: it holds
 * while at least one CorvelLookAndFeel is alive. Tests therefore keep an instance in scope while
 * they resolve routed fonts, and the lifetime test needs none to be alive when it starts. Small
 * helpers at the top draw reference text and compare images or colours.
 */
#include "uikit/CorvelLookAndFeel.h"
#include "support/Gallery.h"
#include "uikit/CorvelTypefaces.h"

#include <gtest/gtest.h>

#include <thread>

using corvel::CorvelLookAndFeel;
using corvel::CorvelTypefaces;
using Script = CorvelLookAndFeel::LabelScript;

namespace
{
// Needed for text with bytes above 127: the plain juce::String constructor for a char pointer
// expects ASCII, so the escaped CJK and accented strings must be declared as UTF-8.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** The image of some text drawn with a font, for comparing what two fonts draw. */
juce::Image drawText (const juce::Font& font, const juce::String& text = "Hamburgefonstiv 0123")
{
    // RGB has no alpha channel, so a comparison sees only the drawn colours. The 240 x 40 size,
    // the start at x 4 and the baseline at y 28 must match the Painter component further down,
    // whose output is compared with this one.
    juce::Image image (juce::Image::RGB, 240, 40, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 28);
    return image;
}

// Walks the size of the first image and stops at the first differing pixel. The sizes themselves
// are not compared, so callers pass two images of equal size; an empty first image gives true.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Compares channel by channel because alpha blending may round differently in the renderer and in
// Colour::overlaidWith; one step of 255 is allowed by default. On failure the message shows the
// actual colour as hex with its alpha.
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true);
}
} // namespace

//==============================================================================
TEST (TypefaceRouting, RoutesDefaultAndKnobNamesToTheEmbeddedFaces)
{
    CorvelLookAndFeel lnf;
    // Held as reference-counted pointers for the whole test, so the raw pointers in the table
    // below stay valid.
    const auto regular = CorvelTypefaces::getRegular();
    const auto bold = CorvelTypefaces::getBold();

    struct Case
    {
        juce::String name;
        int style;
        juce::Typeface* expected;
    };

    // Bold is expected only when the bold flag stands alone. Combined flags, such as bold | italic
    // = 1 | 2 = 3, expect the regular face, so a test of the bold bit alone would fail here. The
    // last row shows that asking for the embedded family by its own name is routed too.
    const Case cases[] = {
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::plain, regular.get() },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::bold, bold.get() },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::bold | juce::Font::italic, regular.get() },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::bold | juce::Font::underlined, regular.get() },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::italic, regular.get() },
        { "CorvelKnob", juce::Font::plain, regular.get() },
        { "CorvelKnob", juce::Font::bold, bold.get() },
        { regular->getName(), juce::Font::bold, bold.get() },
    };

    for (const auto& c : cases)
    {
        const juce::Font font (c.name, 14.0f, c.style);
        EXPECT_EQ (lnf.getTypefaceForFont (font).get(), c.expected) << c.name << " style " << c.style;
    }

    EXPECT_EQ (regular->getName(), "Open Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");

    // Any other family comes from the system.
    const auto serif = lnf.getTypefaceForFont (juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, 0));
    // Must come first: a null pointer would also differ from both embedded faces and let the next
    // two checks pass without a system font.
    ASSERT_NE (serif, nullptr);
    EXPECT_NE (serif.get(), regular.get());
    EXPECT_NE (serif.get(), bold.get());
}

TEST (TypefaceRouting, FontsMadeInPaintUseTheEmbeddedFaceWhileAnyInstanceLives)
{
    // Resolved before an instance exists, to show that the embedded face is not already the
    // default. Without this the later checks could pass with no routing at all.
    const auto systemDefault = juce::Font (15.0f).getTypefacePtr();
    ASSERT_NE (systemDefault.get(), CorvelTypefaces::getRegular().get());

    // Held by unique_ptr so that the test can choose the order in which they are destroyed.
    auto first = std::make_unique<CorvelLookAndFeel>();
    auto second = std::make_unique<CorvelLookAndFeel>();
    // Each check builds a new Font, because a Font object keeps the typeface it has once resolved
    // and would not notice a change in routing.
    EXPECT_EQ (juce::Font (16.0f).getTypefacePtr().get(), CorvelTypefaces::getRegular().get());

    // The first instance closes before the second: the second keeps the routing.
    first.reset();
    EXPECT_EQ (juce::Font (17.0f, juce::Font::bold).getTypefacePtr().get(), CorvelTypefaces::getBold().get());
    EXPECT_EQ (juce::Font ("CorvelKnob", 12.0f, 0).getTypefacePtr().get(), CorvelTypefaces::getRegular().get());

    // What is drawn is the embedded face, pixel for pixel.
    EXPECT_TRUE (samePixels (drawText (juce::Font (16.0f)), drawText (CorvelTypefaces::regular (16.0f))));

    // The last instance gone, plain fonts are the system's again; a new one brings the routing back.
    second.reset();
    // Makes sure that the count of live instances really reaches zero and that no cached typeface
    // outlives the routing.
    EXPECT_NE (juce::Font (16.0f).getTypefacePtr().get(), CorvelTypefaces::getRegular().get());

    // Goes out of scope with the test, which takes the routing down again for whatever runs next.
    CorvelLookAndFeel third;
    EXPECT_EQ (juce::Font (16.0f).getTypefacePtr().get(), CorvelTypefaces::getRegular().get());
}

TEST (TypefaceRouting, ComponentsWithoutTheLookAndFeelAlsoDrawOpenSans)
{
    // Never handed to the component below; being alive is enough to change what a plain juce::Font
    // resolves to.
    CorvelLookAndFeel lnf;

    // A component that makes its own font in paint and is not under the look-and-feel.
    struct Painter : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            g.setFont (juce::Font (16.0f));
            g.drawSingleLineText ("Hamburgefonstiv 0123", 4, 28);
        }
    } painter;

    painter.setSize (240, 40);
    const auto drawn = Gallery::paintComponent (painter);
    const auto expected = drawText (CorvelTypefaces::regular (16.0f));

    // Copies the painted result into the same pixel format and size as the reference, so that
    // alpha cannot make equal drawings differ. The temporary Graphics ends with its statement,
    // before the pixels are read.
    juce::Image drawnRgb (juce::Image::RGB, 240, 40, true);
    juce::Graphics (drawnRgb).drawImageAt (drawn, 0, 0);
    EXPECT_TRUE (samePixels (drawnRgb, expected));
}

TEST (TypefaceRoutingConcurrency, FirstUseFromManyThreadsMakesOneFace)
{
    constexpr int threadCount = 8;
    // Sized before the threads start, with two slots per thread: thread 3 writes only slots 6 and
    // 7. As no slot is shared and the vector never grows, the writes need no lock.
    std::vector<juce::Typeface*> seen (threadCount * 2);
    std::vector<std::thread> threads;

    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back (
            [i, &seen]
            {
                // The index is captured by value, since the loop goes on changing its own copy
                // while the threads run.
                seen[(size_t) (2 * i)] = CorvelTypefaces::getRegular().get();
                seen[(size_t) (2 * i + 1)] = CorvelTypefaces::getBold().get();
            });

    // Joining comes before the reads below: it makes the threads' writes visible here, and a
    // std::thread destroyed while still joinable would end the program.
    for (auto& t : threads)
        t.join();

    for (int i = 0; i < threadCount; ++i)
    {
        // Compares with what this thread gets, so the eight threads must agree with each other and
        // with later callers.
        EXPECT_EQ (seen[(size_t) (2 * i)], CorvelTypefaces::getRegular().get());
        EXPECT_EQ (seen[(size_t) (2 * i + 1)], CorvelTypefaces::getBold().get());
    }
}

//==============================================================================
TEST (CorvelLookAndFeelLabels, ScriptScanStopsAtTheFirstCjkCharacter)
{
    struct Case
    {
        const char* text;
        Script expected;
    };

    // The first CJK character decides, whatever follows it, which is why the two mixed strings
    // with the same characters in opposite order give different scripts. Latin text before it is
    // skipped, and text with no CJK character, the empty string included, counts as latin.
    const Case cases[] = {
        { "Drift Range", Script::latin },
        { "", Script::latin },
        { "Preset \xe3\x81\x82", Script::japanese }, // hiragana after Latin letters
        { "\xe3\x87\xb0", Script::japanese }, // U+31F0 katakana extension
        { "\xe4\xb8\xad\xe3\x81\x82", Script::chinese }, // ideograph first, then kana
        { "\xe3\x81\x82\xe4\xb8\xad", Script::japanese }, // kana first
        { "\xed\x95\x9c\xea\xb8\x80", Script::korean }, // Hangul syllables
        { "\xe3\x84\xb1", Script::korean }, // U+3131 compatibility jamo
        { "\xe1\x84\x80", Script::korean }, // U+1100 jamo
        { "x\xf0\xa0\x80\x80", Script::chinese }, // U+20000
        { "\xef\xa4\x80", Script::chinese }, // U+F900 compatibility ideograph
        { "\xc3\xa9\xc3\xa0 \xe2\x82\xac", Script::latin }, // accents and the euro sign
    };

    for (const auto& c : cases)
        EXPECT_EQ (CorvelLookAndFeel::findLabelScript (utf8 (c.text)), c.expected) << c.text;
}

TEST (CorvelLookAndFeelLabels, CjkLabelsUseAnInstalledCjkFamily)
{
    CorvelLookAndFeel lnf;
    // The family chosen for a script must be one the machine really has: JUCE quietly substitutes
    // another font for an unknown name, so a wrong name would otherwise go unnoticed.
    const auto installed = juce::Font::findAllTypefaceNames();

    for (auto script : { Script::japanese, Script::korean, Script::chinese })
    {
        const auto family = CorvelLookAndFeel::getFamilyForScript (script);
        EXPECT_TRUE (installed.contains (family)) << family;
    }

    // A "pluginName" label with Korean text gets the Korean family, not Bold 27.
    juce::Label label ("pluginName", utf8 ("Tessara \xed\x95\x9c"));
    // Differs from the 27 used for Latin titles, so the height check below shows that the label's
    // own size survives and that the script is considered before the label's name.
    label.setFont (juce::Font (18.0f));
    const auto font = lnf.getLabelFont (label);
    EXPECT_EQ (font.getTypefaceName(), CorvelLookAndFeel::getFamilyForScript (Script::korean));
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
}

TEST (CorvelLookAndFeelLabels, LatinLabelsByName)
{
    CorvelLookAndFeel lnf;

    juce::Label title ("pluginName", "Tessara");
    const auto titleFont = lnf.getLabelFont (title);
    EXPECT_EQ (titleFont.getTypefacePtr().get(), CorvelTypefaces::getBold().get());
    EXPECT_FLOAT_EQ (titleFont.getHeight(), 27.0f);
    // Kerning is a fraction of the font height: 0.01 at height 27 adds about 0.27 pixels between
    // letters.
    EXPECT_FLOAT_EQ (titleFont.getExtraKerningFactor(), 0.01f);

    juce::Label raw ("ignoreFont", "Raw");
    // Family, height and style all differ from what the look-and-feel would pick, so equality
    // shows the font came back untouched.
    raw.setFont (juce::Font (juce::Font::getDefaultSerifFontName(), 13.0f, juce::Font::italic));
    EXPECT_EQ (lnf.getLabelFont (raw), raw.getFont());

    // Any other label: the routed face at the same point height, scale not carried over.
    juce::Label plain ("caption", "Smooth");
    plain.setFont (juce::Font (15.0f, juce::Font::bold).withHorizontalScale (0.8f));
    const auto font = lnf.getLabelFont (plain);
    EXPECT_EQ (font.getTypefacePtr().get(), CorvelTypefaces::getBold().get());
    // Heights are compared in points because the conversion depends on the typeface's metrics; the
    // small tolerance covers rounding in that conversion.
    EXPECT_NEAR (font.getHeightInPoints(), plain.getFont().getHeightInPoints(), 0.01f);
    EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
}

//==============================================================================
TEST (CorvelLookAndFeelMenus, HighlightedItemAndBackgroundPixels)
{
    CorvelLookAndFeel lnf;

    // Starts fully transparent, so an alpha of zero later means that nothing was drawn at that
    // pixel.
    juce::Image item (juce::Image::ARGB, 200, 26, true);
    {
        juce::Graphics g (item);
        lnf.drawPopupMenuItem (g, { 0, 0, 200, 26 }, false, true, true, false, false, "", "", nullptr, nullptr);
    }

    // 0xD2 / 1.06, truncated, inside (5, 3, 190, 20) with radius 3.
    EXPECT_EQ (item.getPixelAt (100, 12), juce::Colour (0xFFC6C6C6));
    // 0xD2 is 210, and 210 / 1.06 = 198.1, cut to 198 = 0xC6. This second point lies near the left
    // end, so the fill is shown to be even and not just right in the middle.
    EXPECT_EQ (item.getPixelAt (10, 10), juce::Colour (0xFFC6C6C6));
    // The highlight covers x 5 to 194 and y 3 to 22. These three points lie just left of it, above
    // it and right of it, so a fill of the whole item would fail.
    EXPECT_TRUE (item.getPixelAt (2, 12).isTransparent());
    EXPECT_TRUE (item.getPixelAt (100, 1).isTransparent());
    EXPECT_TRUE (item.getPixelAt (197, 12).isTransparent());

    juce::Image plain (juce::Image::ARGB, 200, 26, true);
    {
        juce::Graphics g (plain);
        // The same call with the highlight flag off: an ordinary item must leave its background
        // clear so that the menu's own background shows through.
        lnf.drawPopupMenuItem (g, { 0, 0, 200, 26 }, false, true, false, false, false, "", "", nullptr, nullptr);
    }
    EXPECT_TRUE (plain.getPixelAt (100, 12).isTransparent());

    juce::Image background (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (background);
        lnf.drawPopupMenuBackground (g, 100, 60);
    }
    EXPECT_EQ (background.getPixelAt (50, 30), juce::Colour (0xFFD2D2D2));
}

TEST (CorvelLookAndFeelMenus, ItemLayoutKeepsShortcutsClearOfTheSubmenuArrow)
{
    CorvelLookAndFeel lnf;

    // Draws an active item without highlight or label, so the only ink is the shortcut, the
    // submenu arrow or both.
    auto draw = [&lnf] (bool hasSubMenu, const juce::String& shortcut)
    {
        juce::Image image (juce::Image::ARGB, 220, 26, true);
        juce::Graphics g (image);
        lnf.drawPopupMenuItem (g,
                               { 0, 0, 220, 26 },
                               false,
                               true,
                               false,
                               false,
                               hasSubMenu,
                               "",
                               shortcut,
                               nullptr,
                               nullptr);
        return image;
    };

    // Scans columns from the right edge inwards and returns the first x holding a pixel with alpha
    // above 40, which ignores faint antialiased fringes. A blank image gives -1.
    auto rightmostInk = [] (const juce::Image& image)
    {
        for (int x = image.getWidth(); --x >= 0;)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 40)
                    return x;

        return -1;
    };

    const auto arrowOnly = rightmostInk (draw (true, {}));
    EXPECT_GT (arrowOnly, 200);

    // The text rectangle ends 9 pixels before the arrow: the shortcut stays left of it.
    const auto withArrow = draw (true, "Ctrl+S");
    const auto shortcutOnly = rightmostInk (draw (false, "Ctrl+S"));
    // A juce::Image is a handle to shared pixels, so a plain copy would let the clearing below
    // change withArrow as well.
    juce::Image shortcutPart = withArrow.createCopy();
    // Wipes x 190 to 219 over the full height, which removes the arrow. The rightmost ink left
    // then belongs to the shortcut and can be compared with the shortcut drawn without an arrow.
    shortcutPart.clear ({ 190, 0, 30, 26 });
    EXPECT_LT (rightmostInk (shortcutPart), shortcutOnly);
}

TEST (CorvelLookAndFeelMenus, MenusOpenInsideTheTargetsParent)
{
    CorvelLookAndFeel lnf;
    // Builds the chain a > b > c > d > target. Declaring the outermost first means that the
    // children are destroyed before their parents.
    juce::Component a, b, c, d, target;
    a.addChildComponent (b);
    b.addChildComponent (c);
    c.addChildComponent (d);
    d.addChildComponent (target);

    // By default the menu opens in the target's direct parent.
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)), &d);

    // With this name the expected parent is four levels up: target to d, c, b and then a. The
    // depth of the chain is what makes this differ from the default.
    target.setName ("MaterialSwitch");
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)), &a);

    juce::Component parent;
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&parent)),
               &parent);
    // The top component has no parent, so the answer is null, which JUCE takes as a menu in its
    // own desktop window.
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&a)), nullptr);
}

TEST (CorvelLookAndFeelMenus, ComboBoxFontsAndColumnsByName)
{
    CorvelLookAndFeel lnf;

    struct Case
    {
        const char* name;
        float height;
        int columns;
    };

    // Only the first name expects two columns, and the last stands for a box without special
    // treatment, which gets the smaller 14 font.
    for (const auto& c : { Case { "NoiseType", 16.0f, 2 },
                           Case { "Type", 16.0f, 1 },
                           Case { "SpringType", 16.0f, 1 },
                           Case { "MaterialSwitch", 16.0f, 1 },
                           Case { "Preset", 14.0f, 1 } })
    {
        juce::ComboBox box (c.name);
        box.setSize (90, 24);
        juce::Label label;
        // The label is 22 high and the box 24, so the item height checked below can only match the
        // label. The popup is expected to be at least as wide as the box, 90.
        label.setSize (90, 22);

        const auto font = lnf.getComboBoxFont (box);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.name;
        EXPECT_EQ (font.getTypefacePtr().get(), CorvelTypefaces::getRegular().get());

        const auto options = lnf.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getMaximumNumColumns(), c.columns) << c.name;
        EXPECT_EQ (options.getMinimumWidth(), 90);
        EXPECT_EQ (options.getStandardItemHeight(), 22);
        EXPECT_EQ (options.getTargetComponent(), &box);
    }
}

//==============================================================================
TEST (CorvelLookAndFeelButtons, BackgroundColoursAndConnectedCorners)
{
    CorvelLookAndFeel lnf;
    juce::TextButton button ("OK");
    button.setLookAndFeel (&lnf);
    button.setBounds (0, 0, 60, 24);

    // Captures the button by reference: later changes to its connected edges or enabled state show
    // up at the next call. The white base makes the translucent fill predictable.
    auto paint = [&] (juce::Colour colour, bool highlighted, bool down)
    {
        juce::Image image (juce::Image::RGB, 60, 24, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        lnf.drawButtonBackground (g, button, colour, highlighted, down);
        return image;
    };

    // An opaque grey at 0.9 alpha over white, then 1/1.15 when highlighted.
    const juce::Colour grey (0xFF808080);
    // With grey 128 at alpha 230 of 255, white shows through to give about 255 - 127 * 0.9 = 140
    // in each channel.
    const auto expectedPlain = juce::Colours::white.overlaidWith (grey.withMultipliedAlpha (0.9f));
    // 128 / 1.15 = 111.3, cut to 111, with the same alpha of 230 as the plain state. Over white
    // this comes to about 125.
    const auto highlightedGrey =
        juce::Colour ((juce::uint8) 111, (juce::uint8) 111, (juce::uint8) 111, (juce::uint8) 230);
    expectNear (paint (grey, false, false).getPixelAt (30, 12), expectedPlain);
    expectNear (paint (grey, true, false).getPixelAt (30, 12), juce::Colours::white.overlaidWith (highlightedGrey));

    // The black outline; rounded corners leave the very corner white.
    const auto plain = paint (grey, false, false);
    EXPECT_LT (plain.getPixelAt (30, 0).getBrightness(), 0.6f);
    EXPECT_EQ (plain.getPixelAt (0, 0), juce::Colours::white);

    // Connected on the left: square top-left and bottom-left corners.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    const auto connected = paint (grey, false, false);
    EXPECT_LT (connected.getPixelAt (0, 0).getBrightness(), 0.6f);
    EXPECT_LT (connected.getPixelAt (0, 23).getBrightness(), 0.6f);
    // The right side has no connection, so its corners must stay rounded; this shows that the
    // corners are handled by side and not all together.
    EXPECT_EQ (connected.getPixelAt (59, 0), juce::Colours::white);
    EXPECT_EQ (connected.getPixelAt (59, 23), juce::Colours::white);

    // Disabled: half alpha.
    button.setEnabled (false);
    expectNear (paint (grey, false, false).getPixelAt (30, 12),
                juce::Colours::white.overlaidWith (grey.withMultipliedAlpha (0.5f)));

    // JUCE expects no component to refer to a look-and-feel when that is destroyed, so the button
    // lets go of it first.
    button.setLookAndFeel (nullptr);
}

TEST (CorvelLookAndFeelButtons, TooSmallButtonsDrawNothing)
{
    CorvelLookAndFeel lnf;
    juce::TextButton button;
    // One pixel of width leaves no room for an outlined shape. The point read below lies inside
    // the button, so its being clear means that drawing was skipped.
    button.setBounds (0, 0, 1, 20);

    juce::Image image (juce::Image::ARGB, 4, 20, true);
    juce::Graphics g (image);
    lnf.drawButtonBackground (g, button, juce::Colours::red, false, false);
    EXPECT_TRUE (image.getPixelAt (0, 10).isTransparent());
}

//==============================================================================
TEST (CorvelLookAndFeelTooltips, PlacementAroundTheMouse)
{
    CorvelLookAndFeel lnf;
    const juce::Rectangle<int> screen (0, 0, 1920, 1080);
    const juce::String tip ("Drift range in hertz");

    // The mouse is past the screen centre (960, 540) on both axes, so the tip goes up and left:
    // its right edge is at 1488 and its bottom at 894.
    const auto upLeft = lnf.getTooltipBounds (tip, { 1500, 900 }, screen);
    EXPECT_EQ (upLeft.getRight(), 1500 - 12);
    EXPECT_EQ (upLeft.getBottom(), 900 - 6);

    // Up and left of the centre the tip goes the other way, 24 pixels to the right and 6 down. Its
    // size must depend on the text alone, so it equals that of the first tip.
    const auto downRight = lnf.getTooltipBounds (tip, { 100, 100 }, screen);
    EXPECT_EQ (downRight.getX(), 124);
    EXPECT_EQ (downRight.getY(), 106);
    EXPECT_EQ (downRight.getWidth(), upLeft.getWidth());
    EXPECT_EQ (downRight.getHeight(), upLeft.getHeight());

    // Near an edge the tip is pushed back inside the area.
    const auto clipped = lnf.getTooltipBounds (tip, { 5, 1075 }, { 0, 0, 1920, 1080 });
    EXPECT_TRUE (screen.contains (clipped));

    // Long tips wrap at 400 pixels.
    const auto wide = lnf.getTooltipBounds (juce::String::repeatedString ("wrap me ", 40), { 100, 100 }, screen);
    // The limit of 400 applies to the text; the bounds may be up to 18 pixels wider. The 320
    // characters need several lines, hence the greater height.
    EXPECT_LE (wide.getWidth(), 400 + 18);
    EXPECT_GT (wide.getHeight(), downRight.getHeight());
}

TEST (CorvelLookAndFeelTooltips, DrawsARoundedLightPanel)
{
    CorvelLookAndFeel lnf;
    juce::Image image (juce::Image::ARGB, 120, 30, true);
    {
        juce::Graphics g (image);
        lnf.drawTooltip (g, "Tip", 120, 30);
    }
    EXPECT_EQ (image.getPixelAt (10, 15), juce::Colour (0xFFD2D2D2));
    // Antialiasing may leave a little colour in the rounded corner, so the check asks for less
    // than half alpha and not for zero.
    EXPECT_TRUE (image.getPixelAt (0, 0).getAlpha() < 0x80);
}

//==============================================================================
TEST (CorvelLookAndFeelMisc, ScrollbarThumbAndCornerResizer)
{
    CorvelLookAndFeel lnf;
    juce::ScrollBar bar (true);
    bar.setSize (8, 200);
    EXPECT_EQ (lnf.getMinimumScrollbarThumbSize (bar), 16);

    auto resizer = [&lnf] (int size, bool over)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        lnf.drawCornerResizer (g, size, size, over, false);
        return image;
    };

    // Stretched into (2, 2, 16, 16): the bracket's bottom-right arm, faint unless hovered.
    const auto faint = resizer (20, false).getPixelAt (15, 15);
    const auto hovered = resizer (20, true).getPixelAt (15, 15);
    // 0x4C is 76, about 30 percent of 255; the tolerance of 2 allows for rounding when the shape
    // is filled.
    EXPECT_NEAR (faint.getAlpha(), 0x4C, 2);
    EXPECT_EQ (hovered, juce::Colour (0xFFD3D3D3));
    // This point is inside the target rectangle but outside the bracket, which shows that the
    // glyph is drawn as a shape and not as a filled square.
    EXPECT_TRUE (resizer (20, true).getPixelAt (3, 3).isTransparent());

    // 4 x 4 or less: the glyph keeps its 512-pixel size, so its top-left corner is empty.
    const auto tiny = resizer (4, true);
    // Margins of 2 pixels on each side leave 4 - 4 = 0 to stretch into, so no scaling can take
    // place.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE (tiny.getPixelAt (x, y).isTransparent());

    // The text given to the constructor changes the resizer's colour: the same size, hover state
    // and pixel as before now give a darker grey.
    CorvelLookAndFeel other ("Tarrow");
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        other.drawCornerResizer (g, 20, 20, true, false);
    }
    EXPECT_EQ (image.getPixelAt (15, 15), juce::Colour (0xFF555555));
}

TEST (CorvelLookAndFeelMisc, ColoursAndFonts)
{
    CorvelLookAndFeel lnf;
    EXPECT_EQ (lnf.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xFFD2D2D2));
    EXPECT_EQ (lnf.findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xF2D2D2D2));
    EXPECT_EQ (lnf.findColour (juce::TextButton::buttonColourId), juce::Colour (0x80D2D2D2));
    EXPECT_EQ (lnf.findColour (juce::Slider::backgroundColourId), juce::Colour (0xFF18191A));
    // Compared with a fresh LookAndFeel_V4 and not with a fixed value, which shows that this
    // colour is inherited unchanged.
    EXPECT_EQ (lnf.findColour (juce::TooltipWindow::outlineColourId),
               juce::LookAndFeel_V4().findColour (juce::TooltipWindow::outlineColourId));
    // Native alert windows are asked for; JUCE on Linux draws its own either way.

    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getExtraKerningFactor(), 0.01f);
    EXPECT_EQ (lnf.getDefaultMenuBarHeight(), 24);
    EXPECT_EQ (lnf.getPopupMenuBorderSize(), 2);

    juce::Slider slider;
    const auto popupFont = lnf.getSliderPopupFont (slider);
    // The font keeps JUCE's generic sans-serif name and reaches the embedded face through the
    // routing, so the next check relies on lnf being alive.
    EXPECT_EQ (popupFont.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (popupFont.getTypefacePtr().get(), CorvelTypefaces::getRegular().get());
}
