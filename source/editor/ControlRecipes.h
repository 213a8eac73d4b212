#pragma once

#include "editor/ParameterValueBox.h"
#include "editor/SectionContext.h"
#include "uikit/CorvelButton.h"
#include "uikit/CorvelKnob.h"

/**
    How the main window's sections set up their controls and captions, so that every
    knob, value box, toggle and caption of the window is made the same way. Each recipe
    adds the control to the window as a visible child; a section binds it afterwards
    with a ControlAttachment.
*/
struct ControlRecipes
{
    /** A film-strip knob of a parameter, placed at a point, with its caption. */
    static void knob (SectionContext& context,
                      corvel::CorvelKnob& knob,
                      int parameterIndex,
                      const juce::Image& strip,
                      juce::Point<int> position,
                      const juce::String& caption);

    /** A value box of a parameter: a blue style of the given size, 24 pixels high at a
        point, stepping by interval and showing texts (when any) for its steps. */
    static void valueBox (SectionContext& context,
                          tessaui::ParameterValueBox& box,
                          int parameterIndex,
                          int size,
                          juce::Point<int> position,
                          double interval,
                          const juce::StringArray& texts);

    /** A switch of a parameter: its images when asked, toggled on the press, starting
        from the parameter's value, with a padlock of its own. */
    static void powerToggle (SectionContext& context,
                             corvel::CorvelButton& button,
                             int parameterIndex,
                             juce::Rectangle<int> bounds);
    static void powerToggleWithImages (SectionContext& context,
                                       corvel::CorvelButton& button,
                                       int parameterIndex,
                                       juce::Rectangle<int> bounds);

    /** What every knob gets once the section's controls are made: its value entry (a
        fader's bubbles go into the window), the window as the hearer of its lock
        messages, and its bubble settings. */
    static void finishKnob (SectionContext& context, corvel::CorvelKnob& knob);

    /** A new drawn style of size x (size + 26) pixels round the knob's old centre. */
    static void restyle (corvel::CorvelKnob& knob, int size, juce::uint32 colour, bool bipolar = false);

    /** Moves a component so that its horizontal centre lies at x (x - width / 2). */
    static void centreHorizontally (juce::Component& c, int x);

    /** The width of a text in a font, rounded up to whole pixels. */
    static int textWidth (const juce::Font& font, const juce::String& text);

    /** The fonts of captions and section titles. */
    static juce::Font captionFont();
    static juce::Font boldCaptionFont();
    static juce::Font sectionTitleFont();

    /** A caption: centred text in the caption colour that lets clicks through. */
    static void
    caption (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds, const juce::Font& font);

    /** A new caption in a list. */
    static juce::Label& addCaption (juce::OwnedArray<juce::Label>& list,
                                    const juce::String& text,
                                    juce::Rectangle<int> bounds,
                                    const juce::Font& font);

    /** Where a knob's caption goes: over the bottom of the knob, 10 pixels wider each side. */
    static juce::Rectangle<int> knobRule (const juce::Component& knob);

    /** Where a box's caption goes: just under the box, as wide as it. */
    static juce::Rectangle<int> boxRule (const juce::Component& box, int height);
};
