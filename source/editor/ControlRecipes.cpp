/*
 * Configures controls in two stages. The knob, value box and toggle recipes add a control to the
 * window and connect or initialise it from its parameter; finishKnob later gives knobs their final
 * text box mode, lock listener and popup settings. The restyling and centring helpers work from a
 * control's current bounds, and knobRule and boxRule derive caption rectangles from them, so
 * controls must have their final size and place before captions are laid out.
 */
#include "editor/ControlRecipes.h"

#include "editor/EditorPalette.h"
#include "editor/VerticalParameterSlider.h"
#include "uikit/CorvelKnobStyle.h"

void ControlRecipes::knob (SectionContext& context,
                           corvel::CorvelKnob& knob,
                           int parameterIndex,
                           const juce::Image& strip,
                           juce::Point<int> position,
                           const juce::String& caption)
{
    context.window.addAndMakeVisible (knob);
    // Mode 0 holds only during set-up; finishKnob replaces it.
    knob.setTextBoxMode (0, nullptr);
    knob.attachParameter (&context.parameter (parameterIndex), strip, 65, position.x, position.y);
    knob.setCaption (caption);
}

void ControlRecipes::valueBox (SectionContext& context,
                               tessaui::ParameterValueBox& box,
                               int parameterIndex,
                               int size,
                               juce::Point<int> position,
                               double interval,
                               const juce::StringArray& texts)
{
    context.window.addAndMakeVisible (box);
    box.setTextBoxMode (0, nullptr);

    auto style = corvel::CorvelKnobStyle::makePreset (size, juce::Colour (EditorPalette::accentBlue), false);
    box.attachParameterWithStyle (&context.parameter (parameterIndex),
                                  style,
                                  position.x,
                                  position.y,
                                  size,
                                  juce::Slider::RotaryHorizontalVerticalDrag);
    // Set after attaching, so that the box ends up 24 pixels high whatever bounds the style
    // brought.
    box.setBounds (position.x, position.y, size, 24);
    // The range is the parameter's normalised one, so the interval is a fraction of it: 0.5 gives
    // the three stops 0, 0.5 and 1.
    box.setValueRange (0.0, 1.0, interval);

    if (! texts.isEmpty())
        box.setValueTexts (texts);

    box.clearEditingFlag();
    box.resetInteractionState();
}

namespace
{
void setUpToggle (SectionContext& context,
                  corvel::CorvelButton& button,
                  int parameterIndex,
                  juce::Rectangle<int> bounds,
                  bool withImages)
{
    context.window.addAndMakeVisible (button);
    button.setBounds (bounds);

    // The off image fills the first two image slots and the on image the third. The bounds were
    // set just above, and the first argument, false, is there to keep them.
    if (withImages)
        button.setImages (false,
                          true,
                          true,
                          context.powerOffImage,
                          1.0f,
                          {},
                          context.powerOffImage,
                          1.0f,
                          {},
                          context.powerOnImage,
                          1.0f,
                          {},
                          0.0f);

    button.addListeners (nullptr, &context.lockListener);
    // The state flips before onClick runs, which ControlAttachment relies on when it reads the new
    // state.
    button.setClickingTogglesState (true);
    button.setTriggeredOnMouseDown (true);
    // Any non-zero value starts the switch as on. No notification is sent, so showing the
    // parameter's value does not write it back.
    button.setToggleState (context.parameter (parameterIndex).getValue() != 0.0f, juce::dontSendNotification);

    // Locked and unlocked like every other control, with its own padlock.
    button.setLockEnabled (true);
}
} // namespace

void ControlRecipes::powerToggle (SectionContext& context,
                                  corvel::CorvelButton& button,
                                  int parameterIndex,
                                  juce::Rectangle<int> bounds)
{
    setUpToggle (context, button, parameterIndex, bounds, false);
}

void ControlRecipes::powerToggleWithImages (SectionContext& context,
                                            corvel::CorvelButton& button,
                                            int parameterIndex,
                                            juce::Rectangle<int> bounds)
{
    setUpToggle (context, button, parameterIndex, bounds, true);
}

// The popup offset is worked out once from the height at this moment: a knob 60 pixels high gets
// -85. Resizing it later does not update the offset, and a caller that needs another one sets it
// after this call, as the formant faders do.
void ControlRecipes::finishKnob (SectionContext& context, corvel::CorvelKnob& knob)
{
    // Faders are knobs too, so the type is tested at run time to choose between modes 2 and 4.
    const auto isFader = dynamic_cast<tessaui::VerticalParameterSlider*> (&knob) != nullptr;
    knob.setTextBoxMode (isFader ? 2 : 4, &context.window);
    knob.addListeners (nullptr, &context.lockListener);
    knob.setPopupOption (1);
    knob.setBubbleAlpha (0.95f);
    knob.setPopupOffset (15, -25 - knob.getHeight());
}

void ControlRecipes::restyle (corvel::CorvelKnob& knob, int size, juce::uint32 colour, bool bipolar)
{
    // Read before applyStyle, so that the centre comes from the old bounds even if the style
    // changes them. With old bounds (53, 89, 65, 91) and size 73, the new ones are (49, 85, 73,
    // 99): both have their centre at (85.5, 134.5). An odd difference in size shifts the centre by
    // half a pixel.
    const auto old = knob.getBounds();
    knob.applyStyle (corvel::CorvelKnobStyle::makePreset (size, juce::Colour (colour), bipolar));
    knob.setBounds (old.getX() - (size - old.getWidth()) / 2,
                    old.getY() - (size - old.getHeight() + 26) / 2,
                    size,
                    size + 26);
}

void ControlRecipes::centreHorizontally (juce::Component& c, int x)
{
    // Uses the current width, so any resizing has to come first.
    c.setTopLeftPosition (x - c.getWidth() / 2, c.getY());
}

int ControlRecipes::textWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (font.getStringWidthFloat (text));
}

juce::Font ControlRecipes::captionFont()
{
    return juce::Font (11.5f, juce::Font::plain);
}

juce::Font ControlRecipes::boldCaptionFont()
{
    return juce::Font (11.5f, juce::Font::bold);
}

juce::Font ControlRecipes::sectionTitleFont()
{
    return juce::Font (13.5f, juce::Font::bold);
}

void ControlRecipes::caption (juce::Label& label,
                              const juce::String& text,
                              juce::Rectangle<int> bounds,
                              const juce::Font& font)
{
    label.setText (text, juce::dontSendNotification);
    // Knob captions overlap the lower part of their knob, which would otherwise lose clicks there.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, EditorPalette::caption());
    label.setFont (font);
    label.setBounds (bounds);
}

juce::Label& ControlRecipes::addCaption (juce::OwnedArray<juce::Label>& list,
                                         const juce::String& text,
                                         juce::Rectangle<int> bounds,
                                         const juce::Font& font)
{
    // The list owns the label, and the reference stays valid as the list grows because it stores
    // pointers. The caller still has to add the label to a parent.
    auto& label = *list.add (std::make_unique<juce::Label> (juce::String(), text));
    caption (label, text, bounds, font);
    return label;
}

juce::Rectangle<int> ControlRecipes::knobRule (const juce::Component& knob)
{
    // A 73 by 99 knob at (35, 85) gives (25, 164, 93, 22), which ends 2 pixels below the knob.
    return { knob.getX() - 10, knob.getBottom() - 20, knob.getWidth() + 20, 22 };
}

juce::Rectangle<int> ControlRecipes::boxRule (const juce::Component& box, int height)
{
    return { box.getX(), box.getBottom() + 2, box.getWidth(), height };
}
