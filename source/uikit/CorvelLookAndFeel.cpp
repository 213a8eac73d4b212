/*
 * Gives JUCE widgets one shared look: a colour table, fonts and custom drawing for buttons, menus,
 * combo boxes, labels, tooltips and the corner resizer. The constructor fills the table, and JUCE
 * then calls the other methods when it measures, places or paints a widget; they look colours up
 * by id at that moment. Code that measures and code that draws share helpers, such as the tooltip
 * layout and the popup font, so the two must not drift apart. Labels in Japanese, Korean or
 * Chinese get a system family, while typeface lookups try the embedded faces first. The product
 * name and component names select a few variants.
 */
#include "uikit/CorvelLookAndFeel.h"

#include "services/ProductInfo.h"
#include "uikit/CorvelTypefaces.h"

namespace corvel
{
namespace
{
constexpr float popupFontKerning = 0.01f;
// Limits the text alone; getTooltipBounds adds its padding on top, so a tooltip can be up to 418
// pixels wide.
constexpr int maxTooltipWidth = 400;

// The corner resizer's glyph: a rounded bracket in the bottom-right corner of 512 x 512.
constexpr const char* resizerSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\" width=\"512\" height=\"512\">"
    "<path fill=\"#000000\" d=\"m386.54199 38.43001c-48.11 0-87.028 38.918-87.028 87.028v174.056h-174.056"
    "c-48.11 0-87.028 38.918-87.028 87.028s38.918 87.028 87.028 87.028h261.084c48.11 0 87.028-38.918 "
    "87.028-87.028v-261.084c0-48.137-38.891-87.028-87.028-87.028z\"/></svg>";

// Clamping comes before the cast, because a value outside 0..255 would not fit in a byte. An
// opacity of 0.95 gives 242.
juce::uint8 alphaFromOpacity (float opacity)
{
    if (opacity <= 0.0f)
        return 0;

    if (opacity >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (opacity * 255.0f);
}

/** Red, green and blue multiplied by a factor and truncated; alpha kept. */
juce::Colour scaleRgb (juce::Colour c, float factor)
{
    // The factor must stay between 0 and 1, or a bright channel would no longer fit in a byte.
    // With 0.86956525 a channel of 210 becomes 182.
    return juce::Colour ((juce::uint8) ((float) c.getRed() * factor),
                         (juce::uint8) ((float) c.getGreen() * factor),
                         (juce::uint8) ((float) c.getBlue() * factor),
                         c.getAlpha());
}

// Both ends belong to the range, so the callers can write Unicode blocks with their first and last
// code points.
bool inRange (juce::juce_wchar c, juce::juce_wchar first, juce::juce_wchar last)
{
    return c >= first && c <= last;
}

bool isKana (juce::juce_wchar c)
{
    // The first range covers the Hiragana and Katakana blocks, the second the Katakana phonetic
    // extensions.
    return inRange (c, 0x3040, 0x30FF) || inRange (c, 0x31F0, 0x31FF);
}

bool isHangul (juce::juce_wchar c)
{
    // The ranges are conjoining jamo, compatibility jamo and the precomposed syllables.
    return inRange (c, 0x1100, 0x11FF) || inRange (c, 0x3130, 0x318F) || inRange (c, 0xAC00, 0xD7AF);
}

bool isIdeograph (juce::juce_wchar c)
{
    // Covers the unified and compatibility ideographs, including the supplementary planes. That
    // works because juce_wchar holds a whole code point rather than a UTF-16 unit.
    return inRange (c, 0x3400, 0x4DBF) || inRange (c, 0x4E00, 0x9FFF) || inRange (c, 0xF900, 0xFAFF)
           || inRange (c, 0x20000, 0x323AF);
}

juce::StringArray candidateFamilies (CorvelLookAndFeel::LabelScript script)
{
    // The families a desktop system usually has for each script, the most fitting
    // first. Droid Sans Fallback covers kana and ideographs where nothing better is
    // installed, but no Hangul syllables: Korean falls back to NanumGothic.
    using Script = CorvelLookAndFeel::LabelScript;

    // The order within a list matters: getFamilyForScript takes the first installed name, and
    // falls back to the first entry when it finds none. Latin has no list and yields an empty
    // array.
    switch (script)
    {
        case Script::japanese:
            return { "Hiragino Sans", "Noto Sans CJK JP", "Noto Sans JP", "Droid Sans Fallback" };
        case Script::korean:
            return { "Apple SD Gothic Neo", "Noto Sans CJK KR", "Noto Sans KR", "NanumGothic", "Droid Sans Fallback" };
        case Script::chinese:
            return { "PingFang SC", "Noto Sans CJK SC", "Noto Sans SC", "Droid Sans Fallback" };
        case Script::latin:
            break;
    }

    return {};
}
} // namespace

// An empty product falls back to the name from ProductInfo. The stored name later selects the
// toggle button's text size and the resizer's colour.
CorvelLookAndFeel::CorvelLookAndFeel (const juce::String& product)
    : productName (product.isNotEmpty() ? product : juce::String (ProductInfo::productName))
{
    // Message boxes raised through JUCE then use the platform's own alert windows instead of being
    // drawn by this class.
    setUsingNativeAlertWindows (true);

    // Values are ARGB. The popup background has alpha 0 because drawPopupMenuBackground paints the
    // panel itself, using the highlighted background colour. Ids not listed, such as the tooltip
    // outline, keep the base class colour.
    static constexpr std::pair<int, juce::uint32> houseColours[] = {
        { juce::PopupMenu::backgroundColourId, 0x00000000 },
        { juce::PopupMenu::textColourId, 0xFF202020 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xFFD2D2D2 },
        { juce::PopupMenu::highlightedTextColourId, 0xFF151515 },
        { juce::PopupMenu::headerTextColourId, 0xFF202020 },
        { juce::Label::textColourId, 0xFF202020 },
        { juce::Label::textWhenEditingColourId, 0xFF202020 },
        { juce::ComboBox::textColourId, 0xFFD2D2D2 },
        { juce::ComboBox::arrowColourId, 0xFFD2D2D2 },
        { juce::BubbleComponent::backgroundColourId, 0xF2D2D2D2 },
        { juce::BubbleComponent::outlineColourId, 0x73969696 },
        { juce::TooltipWindow::backgroundColourId, 0xFFD2D2D2 },
        { juce::TooltipWindow::textColourId, 0xFF202020 },
        { juce::TextButton::buttonColourId, 0x80D2D2D2 },
        { juce::TextButton::buttonOnColourId, 0xFF3B3B3B },
        { juce::TextButton::textColourOffId, 0xFF000000 },
        { juce::TextButton::textColourOnId, 0xFF202020 },
        { juce::ToggleButton::textColourId, 0xFF202020 },
        { juce::ToggleButton::tickColourId, 0xFF202020 },
        { juce::TextEditor::backgroundColourId, 0x00000000 },
        { juce::TextEditor::textColourId, 0xFF202020 },
        { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::TextEditor::highlightColourId, 0xFFA1A1A1 },
        { juce::TextEditor::highlightedTextColourId, 0xFF181818 },
        { juce::CaretComponent::caretColourId, 0xFF535353 },
        { juce::ScrollBar::thumbColourId, 0xFFA1A1A1 },
        { juce::ListBox::backgroundColourId, 0x00000000 },
        { juce::ListBox::textColourId, 0xFF202020 },
        { juce::Slider::thumbColourId, 0xFF788593 },
        { juce::Slider::trackColourId, 0xFF35495E },
        { juce::Slider::backgroundColourId, 0xFF18191A },
    };

    // These are defaults at look-and-feel level: a component that sets the same id itself wins
    // wherever the drawing code asks the component for the colour, but not where it calls
    // findColour on this object.
    for (const auto& [id, argb] : houseColours)
        setColour (id, juce::Colour (argb));
}

CorvelLookAndFeel::~CorvelLookAndFeel() = default;

//==============================================================================
CorvelLookAndFeel::LabelScript CorvelLookAndFeel::findLabelScript (const juce::String& text)
{
    // The first kana, Hangul or ideograph found decides, and later characters are not read.
    // Digits, punctuation and other alphabets are passed over, so latin also stands for an empty
    // text or for one with none of the three. The loop has no step of its own because
    // getAndAdvance moves p.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (isKana (c))
            return LabelScript::japanese;

        if (isHangul (c))
            return LabelScript::korean;

        if (isIdeograph (c))
            return LabelScript::chinese;
    }

    return LabelScript::latin;
}

juce::String CorvelLookAndFeel::getFamilyForScript (LabelScript script)
{
    // The list of system fonts is read once, on the first call, since listing them is slow and
    // labels ask for their font often. A family installed while the program runs is not noticed
    // until the next start.
    static const auto installed = juce::Font::findAllTypefaceNames();
    const auto candidates = candidateFamilies (script);

    for (const auto& family : candidates)
        if (installed.contains (family))
            return family;

    // Nothing of the list is installed: the first name, for the system to substitute.
    return candidates.isEmpty() ? juce::String() : candidates[0];
}

//==============================================================================
int CorvelLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // Keeps the thumb easy to grab in very long lists: a bar 10 pixels thick never gets a thumb
    // shorter than 20.
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

juce::Typeface::Ptr CorvelLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Embedded faces go first, so a font they provide looks the same on machines that do not have
    // it installed. A null result passes the request on to the normal JUCE lookup.
    if (auto face = CorvelTypefaces::findEmbeddedFaceFor (font))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
void CorvelLookAndFeel::drawButtonBackground (juce::Graphics& g,
                                              juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted,
                                              bool shouldDrawButtonAsDown)
{
    // Multiplies the alpha the colour already has. The house button colour has alpha 128, so it is
    // drawn at about 115 when enabled and 64 when disabled.
    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (shouldDrawButtonAsHighlighted)
        base = scaleRgb (base, 0.86956525f);

    // Read from this look and feel, not from the button, so a text colour set on a single button
    // does not alter its outline.
    auto outline = findColour (juce::TextButton::textColourOffId);

    if (shouldDrawButtonAsDown)
        outline = scaleRgb (outline, 0.8333333f);

    // One pixel less in size and a half-pixel offset put the outline on pixel centres. The stroke
    // stays sharp and within the button's bounds.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    // A button one pixel wide or high, or smaller, has no room for the outline and is not drawn.
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto left = button.isConnectedOnLeft();
    const auto right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop();
    const auto bottom = button.isConnectedOnBottom();

    constexpr float cornerSize = 6.0f;
    juce::Path path;
    // A corner is rounded when neither of the two sides that meet there is joined to a neighbour.
    // A button connected on its right keeps its left corners round and gets square right ones, so
    // a row of buttons reads as one bar.
    path.addRoundedRectangle (0.5f,
                              0.5f,
                              w,
                              h,
                              cornerSize,
                              cornerSize,
                              ! (left || top),
                              ! (right || top),
                              ! (left || bottom),
                              ! (right || bottom));

    g.setColour (base);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font CorvelLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The size is fixed and ignores the button height, so tall and short buttons carry equally
    // large text.
    return CorvelTypefaces::regular (16.0f);
}

void CorvelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const auto colourId =
        button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    // The second argument lets the button inherit a colour set on one of its parents before this
    // look and feel is asked.
    g.setColour (button.findColour (colourId, true).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.5f));
    // The side indent grows slowly with the shorter side but never exceeds the font height. For a
    // button of 100 x 24 it is 24 / 8 + 2 = 5 and yIndent is 4, which leaves a text box of 90 x
    // 16.
    const auto indent = juce::jmin (juce::roundToInt (font.getHeight()), juce::jmin (w, h) / 8 + 2);

    g.drawText (
        button.getButtonText(),
        juce::Rectangle<float> ((float) indent, (float) yIndent, (float) (w - 2 * indent), (float) (h - 2 * yIndent)),
        juce::Justification::centred,
        true);
}

void CorvelLookAndFeel::drawToggleButton (juce::Graphics& g,
                                          juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    if (button.hasKeyboardFocus (true))
    {
        // The house colour for this id is fully transparent, so the focus frame shows up just
        // where a button or one of its parents sets a visible one.
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, w, h, 1);
    }

    // The box follows the button height up to a limit. A height of 24 gives size 14 and a box of
    // 15.4, placed 4.3 from the top so that it is centred.
    const auto size = juce::jmin (14.0f, (float) h * 0.75f);
    const auto tick = size * 1.1f;

    drawTickBox (g,
                 button,
                 4.0f,
                 ((float) h - tick) * 0.5f,
                 tick,
                 tick,
                 button.getToggleState(),
                 button.isEnabled(),
                 shouldDrawButtonAsHighlighted,
                 shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));

    const auto compact = productName == "Quenta" || productName == "Ossilo";
    g.setFont (CorvelTypefaces::regular (compact ? 14.0f : 16.0f));

    // setOpacity changes the current fill and setColour replaces it, so this has to come after the
    // colour is set.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Continues the example above: the text starts at 15 + 5 = 20 and keeps 2 pixels free at the
    // right edge.
    const auto textX = (int) tick + 5;
    g.drawFittedText (button.getButtonText(), textX, 0, w - textX - 2, h, juce::Justification::centredLeft, 10);
}

void CorvelLookAndFeel::drawTickBox (juce::Graphics& g,
                                     juce::Component&,
                                     float x,
                                     float y,
                                     float w,
                                     float h,
                                     bool ticked,
                                     bool,
                                     bool,
                                     bool)
{
    // The circle is smaller than the box it is given. A box of 15.4 from drawToggleButton gives a
    // diameter of 10.78, centred vertically half a pixel below the middle.
    const auto d = w * 0.7f;
    const juce::Rectangle<float> circle (x - 2.0f, y + 0.5f + (h - d) * 0.5f, d, d);

    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.drawEllipse (circle, 1.0f);

    if (ticked)
    {
        // Three pixels are left free on each side of the dot, and a circle smaller than 6 pixels
        // gets a dot of size zero instead of a negative one.
        const auto dot = juce::jmax (0.0f, d - 6.0f);
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        g.fillEllipse (circle.getX() + 3.0f, circle.getY() + 3.0f, dot, dot);
    }
}

//==============================================================================
juce::Colour CorvelLookAndFeel::withMenuOpacity (juce::Colour colour) const
{
    // The menu opacity replaces the alpha of the colour instead of scaling it, so a translucent
    // entry in the colour table has no extra effect here.
    return colour.withAlpha (alphaFromOpacity (menuOpacity));
}

void CorvelLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The menu window is transparent and starts every frame cleared; only the rounded
    // panel is drawn.
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (withMenuOpacity (findColour (juce::PopupMenu::highlightedBackgroundColourId)));
    g.fillRoundedRectangle (area, 2.0f);
    // The outline has a fixed alpha of its own and does not follow menuOpacity.
    g.setColour (juce::Colour (0x73969696));
    g.drawRoundedRectangle (area, 2.0f, 1.0f);
}

void CorvelLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                           const juce::Rectangle<int>& area,
                                           bool isSeparator,
                                           bool isActive,
                                           bool isHighlighted,
                                           bool isTicked,
                                           bool hasSubMenu,
                                           const juce::String& text,
                                           const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // Content is laid out in a box one pixel inside the area. For an item of 200 x 24 at the
    // origin, rw is 198 and rh is 22; the examples below use these numbers.
    const auto rx = (float) (x + 1);
    const auto ry = (float) (y + 1);
    const auto rw = (float) juce::jmax (0, w - 2);
    const auto rh = (float) juce::jmax (0, h - 2);

    // Set before anything is drawn, because the arrow and the shortcut text take their sizes from
    // the current font.
    g.setFont (getPopupMenuFont());

    if (isSeparator)
    {
        const auto fullHeight = juce::jmax (0, h);
        // Finds the middle row: for a height of 9, d is 4 and the line has 4 rows on either side.
        // With no height the line gets none either.
        const auto d = juce::jmin (fullHeight, juce::roundToInt ((float) fullHeight * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4C));
        g.fillRect (x + 5, y + d, juce::jmax (0, w - 10), juce::jmin (1, fullHeight - d));
        // Leaves before the transparency layer is opened, so there is nothing to close on this
        // path.
        return;
    }

    if (isHighlighted)
    {
        const auto c = findColour (juce::PopupMenu::highlightedBackgroundColourId);
        // The panel behind the item already has the highlighted background colour, so the
        // highlight has to be darker to stand out. A darkening of 0.25 would turn 210 into 168.
        const auto divisor = 1.0f + menuHighlightDarkening;
        const auto darker = juce::Colour ((juce::uint8) ((float) c.getRed() / divisor),
                                          (juce::uint8) ((float) c.getGreen() / divisor),
                                          (juce::uint8) ((float) c.getBlue() / divisor),
                                          alphaFromOpacity (menuOpacity));

        g.setColour (darker);
        g.fillRoundedRectangle (5.0f, 3.0f, rw - 8.0f, rh - 4.0f, 3.0f);
        // The highlighted text colour takes precedence over the colour passed for the item, which
        // applies just to the normal state. The tick, the arrow and the texts below are drawn with
        // whatever is set here.
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }

    // Icon, tick, arrow and text fade together as one picture, while the highlight painted before
    // stays at full strength. The layer must be closed below, so no return may be added in
    // between.
    if (! isActive)
        g.beginTransparencyLayer (0.3f);

    // A square column on the left is kept for the icon or tick even when there is none, so the
    // texts of a menu line up. In the example it takes 22 and leaves 176.
    const auto square = juce::jmin (rw, rh);
    auto remaining = rw - square;

    if (icon != nullptr)
    {
        // An icon replaces the tick dot, so a ticked item with an icon shows the icon alone. Large
        // icons shrink to the box, and small ones keep their size.
        icon->drawWithin (
            g,
            { (float) (x + 9), (float) (y + 5), juce::jmax (0.0f, square - 8.0f), juce::jmax (0.0f, rh - 8.0f) },
            juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
            1.0f);
    }
    else if (isTicked)
    {
        g.fillEllipse (juce::jmax (0.0f, square - 2.0f) * 0.5f + 4.0f,
                       juce::jmax (0.0f, rh - 2.0f) * 0.5f - 2.0f + tickDotOffset,
                       6.0f,
                       6.0f);
    }

    if (hasSubMenu)
    {
        const auto a = 0.65f * g.getCurrentFont().getAscent();
        // The arrow takes its width from the space for the text, and the minimum keeps that space
        // from going below zero. An ascent of 12 gives a = 7.8 and a width of 7, so 176 becomes
        // 169.
        const auto arrowWidth = juce::jmin ((float) (int) a, remaining);
        remaining -= arrowWidth;

        const auto xa = rx + rw - arrowWidth - 5.0f;
        const auto cy = ry + rh / 2.0f;

        juce::Path arrow;
        arrow.addTriangle (xa, cy - a / 2.0f, xa + 0.6f * a, cy, xa, cy + a / 2.0f);
        g.fillPath (arrow);
    }

    const auto tx = rx + square + 7.0f;
    // In the example without an arrow, the text starts at 1 + 22 + 7 = 30 and is 176 - 9 = 167
    // wide. Subtracting the smaller of remaining and 9 keeps the width from turning negative.
    const juce::Rectangle<int> textArea (juce::roundToInt (tx),
                                         y,
                                         juce::roundToInt (remaining - juce::jmin (remaining, 9.0f)),
                                         juce::roundToInt (rh));

    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text's box, aligned to the right at three quarters of the
        // height. The font stays changed afterwards, which is harmless because no text follows in
        // this item.
        auto shortcutFont = g.getCurrentFont();
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (menuOpacity);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, textArea.toFloat(), juce::Justification::centredRight, true);
    }

    if (! isActive)
        g.endTransparencyLayer();
}

void CorvelLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g,
                                                    const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    g.setFont (CorvelTypefaces::bold (16.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // The text sits at the bottom of the upper four fifths, which leaves a gap above the first
    // item: a header 30 pixels high places it within the top 24.
    g.drawFittedText (sectionName,
                      area.getX() + 12,
                      area.getY(),
                      area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft,
                      1);
}

juce::Font CorvelLookAndFeel::getPopupMenuFont()
{
    // Tooltips are laid out with this font as well, so changing it also changes their size.
    return CorvelTypefaces::regular (16.0f).withExtraKerningFactor (popupFontKerning);
}

int CorvelLookAndFeel::getDefaultMenuBarHeight()
{
    return 24;
}

juce::Component* CorvelLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* target = options.getTargetComponent())
    {
        // A non-null result makes JUCE add the menu as a child of that component instead of
        // opening a desktop window. For this name the menu goes to the fourth ancestor, which
        // gives it more room than the direct parent; with fewer than three ancestors the direct
        // parent is used.
        if (target->getName() == "MaterialSwitch")
        {
            auto* first = target->getParentComponent();
            auto* second = first != nullptr ? first->getParentComponent() : nullptr;
            auto* third = second != nullptr ? second->getParentComponent() : nullptr;

            if (third != nullptr)
                return third->getParentComponent();
        }

        if (auto* parent = target->getParentComponent())
            return parent;
    }

    // Reached when there is no target or the target has no parent.
    return options.getParentComponent();
}

int CorvelLookAndFeel::getPopupMenuBorderSize()
{
    return 2;
}

//==============================================================================
juce::Font CorvelLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Boxes are told apart by component name with an exact, case-sensitive match, so renaming one
    // of these components changes its font size.
    static const juce::StringArray largeNames { "SpringType", "NoiseType", "Type", "MaterialSwitch" };
    const auto height = largeNames.contains (box.getName()) ? 16.0f : 14.0f;
    return CorvelTypefaces::regular (height).withExtraKerningFactor (popupFontKerning);
}

void CorvelLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label's height matters beyond the box: getOptionsForComboBoxPopupMenu uses it as the
    // item height, so a box 24 high opens a menu with items 22 high.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.repaint();
}

juce::PopupMenu::Options CorvelLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The target set here is what getParentComponentForMenuOptions later reads to choose the
    // menu's parent. Leaving it out would lose that choice.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (box.getName() == "NoiseType" ? 2 : 1)
        .withStandardItemHeight (label.getHeight());
}

//==============================================================================
juce::Font CorvelLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();
    const auto script = findLabelScript (label.getText());

    // The script is checked before the label names, so a pluginName or ignoreFont label with such
    // text still gets a family chosen for its characters.
    if (script != LabelScript::latin)
    {
        const juce::Font request (getFamilyForScript (script), font.getHeight(), font.getStyleFlags());
        // A font built from a typeface starts with default measurements, so height, horizontal
        // scale and kerning are copied from the label's font. The style flags went into the
        // request, where they help to pick the face.
        return juce::Font (request.getTypefacePtr())
            .withHeight (font.getHeight())
            .withHorizontalScale (font.getHorizontalScale())
            .withExtraKerningFactor (font.getExtraKerningFactor());
    }

    // This name gets a fixed font, whatever size the label itself was given.
    if (label.getName() == "pluginName")
        return CorvelTypefaces::bold (27.0f).withExtraKerningFactor (popupFontKerning);

    if (label.getName() == "ignoreFont")
        return font;

    // The size is carried over in points because the ratio of points to font height differs
    // between typefaces. Horizontal scale and kerning of the label's font are not carried over
    // here.
    return juce::Font (getTypefaceForFont (font)).withPointHeight (font.getHeightInPoints());
}

juce::Font CorvelLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain)
        .withExtraKerningFactor (popupFontKerning);
}

//==============================================================================
void CorvelLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    // The glyph is parsed anew for each paint, so it starts out black and can be recoloured for
    // the current state. resizerSvg must remain well-formed XML, because the parse result is
    // dereferenced at once.
    auto glyph = juce::Drawable::createFromSVG (*juce::parseXML (resizerSvg));

    if (glyph == nullptr)
        return;

    auto colour = juce::Colour (productName == "Tarrow" ? 0xFF555555 : 0xFFD3D3D3);

    // The handle stays faint, at about 30 percent, until the mouse is over it.
    if (! isMouseOver)
        colour = colour.withAlpha ((juce::uint8) 0x4C);

    // Replaces exact matches, so the fill in resizerSvg has to stay pure black for the colour to
    // take effect.
    glyph->replaceColour (juce::Colours::black, colour);

    if (w - 4 > 0 && h - 4 > 0)
        glyph->drawWithin (g,
                           { 2.0f, 2.0f, (float) (w - 4), (float) (h - 4) },
                           juce::RectanglePlacement::stretchToFit,
                           1.0f);
    else
        glyph->draw (g, 1.0f);
}

//==============================================================================
juce::TextLayout CorvelLookAndFeel::layoutTooltip (const juce::String& text, juce::Colour colour)
{
    // Used for measuring as well as for drawing, so the line breaks that set a tooltip's size are
    // the ones that appear in it. Balanced lengths avoid a last line with a single word.
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, getPopupMenuFont(), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, (float) maxTooltipWidth);
    return layout;
}

juce::Rectangle<int> CorvelLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                          juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // The colour does not affect the measurement, so any value serves here.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // The padding is part of the size: a layout of 100.4 x 20 gives a tooltip of 118 x 29.
    const auto w = (int) (layout.getWidth() + 18.0f);
    const auto h = (int) (layout.getHeight() + 9.0f);

    // The tooltip opens toward the middle of the area. In an area of 800 x 600 with the pointer at
    // 700, 100 and a width of 118, x is 700 - 118 - 12 = 570 and y is 100 + 6 = 106.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - h - 6 : screenPos.y + 6;

    // Moves a tooltip that crosses an edge back inside, and shrinks one that is larger than the
    // area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void CorvelLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // The half-pixel inset keeps the whole line inside the tooltip, and the size stops at zero for
    // an empty one.
    g.drawRoundedRectangle (0.5f,
                            0.5f,
                            (float) juce::jmax (0, width - 1),
                            (float) juce::jmax (0, height - 1),
                            3.0f,
                            1.0f);

    // The centred justification splits the padding from getTooltipBounds evenly, about 9 pixels at
    // the left and right and 4.5 above and below.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}
} // namespace corvel
