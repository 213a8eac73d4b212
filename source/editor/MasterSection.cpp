/*
 * Builds and lays out the master panel's controls inside the window that the context supplies. The
 * constructor does the work in a fixed order: the switch, a first placing of the knobs, their
 * attachments and styling, then the captions, which are measured from the finished knobs, and last
 * the lock badges. The getters hand out pointers to the section's own members, so callers must not
 * delete them or keep them longer than the section.
 */
#include "editor/MasterSection.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "engine/ParameterIndex.h"

namespace P = ParameterIndex;

namespace
{
const juce::Rectangle<int> softClipArea { 1010, 458, 68, 22 };
} // namespace

MasterSection::MasterSection (SectionContext& c)
    : context (c)
{
    context.window.addAndMakeVisible (softClipButton);
    softClipButton.setupToggle (&context.parameter (P::softClip),
                                context.powerOffImage,
                                context.powerOnImage,
                                softClipArea.getX(),
                                softClipArea.getY());
    attachments.add (new ControlAttachment (softClipButton, context.parameter (P::softClip)));
    softClipButton.setClickingTogglesState (true);
    softClipButton.setTriggeredOnMouseDown (true);
    softClipButton.setButtonText ("SOFT CLIP");
    softClipButton.setAccentColour (juce::Colour (EditorPalette::accentRed));
    softClipButton.setBounds (softClipArea);
    // The base size is twice the bounds: 136 x 44 for the 68 x 22 area. It is read from the
    // button, so setBounds has to come first.
    softClipButton.setBaseSize (softClipButton.getWidth() * 2, softClipButton.getHeight() * 2);

    // Placed first at the knob's point of the design, then restyled and centred.
    struct Knob
    {
        corvel::CorvelKnob& knob;
        int parameter;
        juce::Point<int> position;
        int centreX;
        const char* caption;
        const char* title;
        bool bipolar;
    };

    // Each centre lies 32 to the right of its position (792 + 32 = 824), so moving a knob means
    // changing both numbers.
    const Knob knobs[] {
        { widthKnob, P::stereoWidth, { 792, 482 }, 824, "Stereo Width", "STEREO WIDTH", true },
        { gainKnob, P::gain, { 894, 482 }, 926, "Gain", "GAIN", false },
        { mixKnob, P::mix, { 996, 482 }, 1028, "Mix", "MIX", false },
    };

    for (const auto& k : knobs)
        ControlRecipes::knob (context, k.knob, k.parameter, context.knobStripA, k.position, k.caption);

    for (const auto& k : knobs)
    {
        ControlRecipes::finishKnob (context, k.knob);
        attachments.add (new ControlAttachment (k.knob, context.parameter (k.parameter)));
        ControlRecipes::restyle (k.knob, 73, EditorPalette::accentRed, k.bipolar);
        ControlRecipes::centreHorizontally (k.knob, k.centreX);
    }

    softClipButton.addListeners (nullptr, &context.lockListener);

    for (const auto& k : knobs)
        k.knob.setPopupOffset (0, -9);

    const auto plain = ControlRecipes::captionFont();
    ControlRecipes::caption (
        softClipCaption,
        "SOFT CLIP",
        { softClipButton.getX() - 5, softClipButton.getBottom() - 45, softClipButton.getWidth(), 16 },
        plain);

    for (const auto& k : knobs)
        ControlRecipes::addCaption (captions, k.title, ControlRecipes::knobRule (k.knob), plain);

    // This pass includes softClipCaption and makes it visible, so hiding that label has to come
    // after the loop.
    for (auto* label : getCaptions())
        context.window.addAndMakeVisible (*label);

    // The button carries its own words: a caption above it would stand under the drift
    // LFO's shape box and name that.
    softClipCaption.setVisible (false);

    for (const auto& k : knobs)
        k.knob.placeLockBadge (2, 2);

    softClipButton.placeLockBadge (-7, -7);
}

MasterSection::~MasterSection()
{
    // The attachments were made with references to the controls, so they are deleted while those
    // still exist.
    attachments.clear();
}

juce::Array<corvel::CorvelKnob*> MasterSection::getKnobs()
{
    return { &widthKnob, &gainKnob, &mixKnob };
}

juce::Array<SectionToggle> MasterSection::getToggles()
{
    return { SectionToggle { &softClipButton, P::softClip } };
}

juce::Array<juce::Label*> MasterSection::getCaptions()
{
    // The switch's caption comes first, ahead of the knobs' captions, although it is hidden.
    juce::Array<juce::Label*> labels { &softClipCaption };
    labels.addArray (captions.begin(), captions.size());
    return labels;
}
