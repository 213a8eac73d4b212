/*
 * Builds the panel in a fixed order: controls are created and tied to their parameters, knobs are
 * finished and bound, the two round knobs are restyled and centred, and then the faders' popups,
 * the captions and the padlocks are placed. Each later step reads bounds or overrides settings
 * left by an earlier one. From then on user changes flow out through the attachments, while
 * refresh brings the power parameters back into the switches and fader dimming.
 */
#include "editor/FormantSection.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "engine/ChoiceTables.h"
#include "engine/ParameterIndex.h"
#include "uikit/CorvelKnobStyle.h"

namespace P = ParameterIndex;

namespace
{
/** A knob's first place in the design and the centre it stands on once restyled. */
struct KnobPlace
{
    // The index of the parameter; caption goes to the knob itself, title to the label drawn below
    // it.
    int parameter;
    juce::Point<int> position;
    int centreX;
    const char* caption;
    const char* title;
};

// In the order of the constructor's knobs array; placeCaptions also picks these entries by
// position.
const KnobPlace knobPlaces[] { { P::smooth, { 53, 89 }, 71, "Smooth", "SMOOTH" },
                               { P::driftRange, { 155, 89 }, 173, "Drift Range", "DRIFT RANGE" } };

const juce::Rectangle<int> polarityArea { 246, 115, 58, 24 };

/** A formant's fader (the point of its drawn style, then its bounds) and its power
    switch, all centred on the formant's column. */
struct FormantPlace
{
    juce::Point<int> style;
    juce::Rectangle<int> fader;
    juce::Rectangle<int> power;
    int centreX;
};

// Indexed by formant from 0, matching the faders and powerButtons arrays.
const FormantPlace formantPlaces[] {
    { { 57, 203 }, { 23, 195, 92, 206 }, { 35, 409, 47, 29 }, 71 },
    { { 160, 203 }, { 126, 195, 92, 206 }, { 137, 409, 47, 29 }, 173 },
    { { 262, 203 }, { 228, 195, 92, 206 }, { 240, 409, 47, 29 }, 275 },
};
} // namespace

FormantSection::FormantSection (SectionContext& c)
    : context (c)
{
    corvel::CorvelKnob* knobs[] { &smoothKnob, &driftRangeKnob };

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        const auto& place = knobPlaces[i];
        ControlRecipes::knob (context, *knobs[i], place.parameter, context.knobStripA, place.position, place.caption);
    }

    // The interval 0.5 gives three stops, one for each polarity text at 0, 0.5 and 1.
    ControlRecipes::valueBox (context,
                              polarityBox,
                              P::driftPolarity,
                              polarityArea.getWidth(),
                              polarityArea.getPosition(),
                              0.5,
                              ChoiceTables::polarity.getTexts());

    for (int f = 0; f < 3; ++f)
        setUpFader (f);

    for (int f = 0; f < 3; ++f)
    {
        auto& button = powerButtons[(size_t) f];
        // The three power parameters must have consecutive indices, as must the three gains in
        // setUpFader.
        const auto index = P::formant1Power + f;
        ControlRecipes::powerToggleWithImages (context, button, index, formantPlaces[f].power);
        attachments.add (new ControlAttachment (button, context.parameter (index)));
        button.setAccentColour (juce::Colour (EditorPalette::accentGold));
    }

    // Covers the polarity box and the faders as well. Their parameters have to be attached by now,
    // because getParameter is dereferenced here.
    for (auto* knob : getKnobs())
    {
        ControlRecipes::finishKnob (context, *knob);
        attachments.add (new ControlAttachment (*knob, *knob->getParameter()));
    }

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        // The new size is 73 by 99. Centring then fixes the column exactly: for Smooth, x becomes
        // 71 - 73 / 2 = 35 in whole pixels.
        ControlRecipes::restyle (*knobs[i], 73, EditorPalette::accentGold);
        ControlRecipes::centreHorizontally (*knobs[i], knobPlaces[i].centreX);
    }

    for (int f = 0; f < 3; ++f)
    {
        auto& fader = faders[(size_t) f];
        const auto centreX = formantPlaces[f].centreX;
        // The middle of the fader's bounds is not the column: the first fader spans 23 to 115,
        // with its middle at 69, while its column is at 71. The groove is therefore given the
        // column's x explicitly. This loop must follow finishKnob, whose popup offset it replaces.
        fader.setGrooveCentreX (centreX);

        // The kit places a knob's value bubble and value field under the knob's own size
        // (the style's 52 pixels), not under the fader's full height: the offset puts both
        // on the groove, ending just above the fader's top.
        fader.setPopupOffset (centreX - (fader.getX() + fader.getKnobWidth() / 2),
                              1 - fader.getKnobHeight() - 5 - corvel::CorvelKnob::editBubbleHeight);
    }

    // Needs the restyled knobs, since their captions are placed from the final bounds.
    placeCaptions();

    // Each padlock sits clear of what its control draws and of the neighbours.
    for (auto* knob : knobs)
        knob->placeLockBadge (2, 2);

    for (auto& fader : faders)
        fader.placeLockBadge (12, 2); // right of the decibel scale

    polarityBox.placeLockBadge (-5, -5); // on the box's corner, off the step arrows

    for (auto& button : powerButtons)
        button.placeLockBadge (1, 8); // left of the power symbol
}

FormantSection::~FormantSection()
{
    // Each attachment's destructor clears callbacks on its control, so they go while the controls
    // still exist.
    attachments.clear();
}

void FormantSection::setUpFader (int formant)
{
    auto& fader = faders[(size_t) formant];
    const auto& place = formantPlaces[formant];
    context.window.addAndMakeVisible (fader);
    fader.setTextBoxMode (0, nullptr);

    auto style = corvel::CorvelKnobStyle::makePreset (52, juce::Colour (EditorPalette::accentBlue), false);
    fader.attachParameterWithStyle (&context.parameter (P::formant1Gain + formant),
                                    style,
                                    place.style.x,
                                    place.style.y,
                                    52,
                                    juce::Slider::LinearVertical);
    // Replaces the bounds that came with the 52-pixel style by the full fader area, including the
    // room beside the groove.
    fader.setBounds (place.fader);
    fader.setAccentColour (juce::Colour (EditorPalette::accentGold));
    fader.setCaption ("Formant " + juce::String (formant + 1));
}

void FormantSection::placeCaptions()
{
    const auto plain = ControlRecipes::captionFont();

    // Each formant's power switch and title are centred together under its fader.
    for (int f = 0; f < 3; ++f)
    {
        const auto text = "FORMANT " + juce::String (f + 1);
        const auto w = ControlRecipes::textWidth (plain, text);
        // The switch and text form a block of w + 30 pixels. For a text 62 wide in the column at
        // 71, the block starts at 25, the switch is centred at 35, and the caption runs from 45 to
        // 117.
        const auto x0 = formantPlaces[f].centreX - (w + 30) / 2;
        auto& button = powerButtons[(size_t) f];
        // Only x changes; the switch keeps the y from formantPlaces.
        button.setTopLeftPosition (x0 + 10 - button.getWidth() / 2, button.getY());
        ControlRecipes::addCaption (captions, text, { x0 + 20, 407, w + 10, 22 }, plain);
    }

    ControlRecipes::addCaption (captions, knobPlaces[0].title, ControlRecipes::knobRule (smoothKnob), plain);
    ControlRecipes::addCaption (captions, knobPlaces[1].title, ControlRecipes::knobRule (driftRangeKnob), plain);
    ControlRecipes::caption (polarityCaption, "POLARITY", ControlRecipes::boxRule (polarityBox, 18), plain);

    // getCaptions includes the polarity caption, so this one loop makes all four kinds of title
    // visible, being added after the controls they overlap.
    for (auto* label : getCaptions())
        context.window.addAndMakeVisible (*label);
}

void FormantSection::refresh (const EditorSnapshot&)
{
    polarityCaption.setText ("POLARITY", juce::dontSendNotification);

    for (int f = 0; f < 3; ++f)
    {
        // Read from the live parameter rather than the snapshot. Setting the switch without
        // notification keeps refresh from writing the value back as an edit.
        const auto on = context.parameter (P::formant1Power + f).getValue() > 0.5f;
        powerButtons[(size_t) f].setToggleState (on, juce::dontSendNotification);
        faders[(size_t) f].setDimmed (! on);
    }
}

juce::Array<corvel::CorvelKnob*> FormantSection::getKnobs()
{
    return { &smoothKnob, &driftRangeKnob, &polarityBox, &faders[0], &faders[1], &faders[2] };
}

juce::Array<SectionToggle> FormantSection::getToggles()
{
    juce::Array<SectionToggle> toggles;

    for (int f = 0; f < 3; ++f)
        toggles.add ({ &powerButtons[(size_t) f], P::formant1Power + f });

    return toggles;
}

juce::Array<juce::Label*> FormantSection::getCaptions()
{
    // Copies the pointers only; the labels still belong to the section.
    juce::Array<juce::Label*> labels (captions.begin(), captions.size());
    labels.add (&polarityCaption);
    return labels;
}
