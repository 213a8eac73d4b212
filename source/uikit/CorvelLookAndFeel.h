#pragma once

#include "uikit/DefaultTypefaceRouter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    The house look of every widget: light-grey menus, tooltips and bubbles with dark
    text, the embedded Open Sans in place of the system's sans-serif font, a CJK family
    for labels in Japanese, Korean or Chinese, and a few rules keyed by a component's
    name or by the product.

    The processor owns one; the editor sets it on itself. It reads no settings and holds
    no reference to any other object of the program.
*/
class CorvelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The script that decides a label's font. */
    enum class LabelScript
    {
        latin,
        japanese,
        korean,
        chinese
    };

    /** The product name picks a few product-specific details (the build's own by default). */
    explicit CorvelLookAndFeel (const juce::String& productName = {});
    ~CorvelLookAndFeel() override;

    /** The script of the first Japanese, Korean or Chinese character of a text, if any. */
    static LabelScript findLabelScript (const juce::String& text);

    /** The family used for labels of a script: the first one installed of its list. */
    static juce::String getFamilyForScript (LabelScript script);

    //==============================================================================
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&,
                               juce::Button&,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&,
                         juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&,
                           juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&,
                      juce::Component&,
                      float x,
                      float y,
                      float w,
                      float h,
                      bool ticked,
                      bool isEnabled,
                      bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&,
                            const juce::Rectangle<int>& area,
                            bool isSeparator,
                            bool isActive,
                            bool isHighlighted,
                            bool isTicked,
                            bool hasSubMenu,
                            const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&,
                                     const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    int getDefaultMenuBarHeight() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText,
                                           juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    juce::Colour withMenuOpacity (juce::Colour colour) const;
    juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour);

    // Keeps the embedded faces the process default while any instance lives.
    juce::SharedResourcePointer<DefaultTypefaceRouter> typefaceRouter;

    const juce::String productName;
    const float menuHighlightDarkening = 0.06f;
    const float menuOpacity = 1.0f;
    const float tickDotOffset = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelLookAndFeel)
};
} // namespace corvel
