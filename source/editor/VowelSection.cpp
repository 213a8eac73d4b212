/*
 * Builds the vowel controls in the shared window and ties each box to its parameter. EDIT fills
 * the custom-vowel editor from a fresh snapshot and shows it; the editor's "SettingsUpdated"
 * message then makes actionListenerCallback store the vowels, select the Custom voice, notify the
 * owner and hide the editor. The context is held by reference and must outlive the section.
 */
#include "editor/VowelSection.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "engine/ChoiceTables.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

namespace P = ParameterIndex;

namespace
{
// Amount, Genre and EDIT stand in a row, 106 pixels apart; Spread and Size make a pair
// centred on x 173, 12 pixels apart.
const juce::Rectangle<int> amountArea { 26, 487, 82, 24 }, genreArea { 132, 487, 82, 24 },
    editArea { 238, 487, 82, 24 }, spreadArea { 85, 539, 82, 24 }, sizeArea { 179, 539, 82, 24 };
} // namespace

VowelSection::VowelSection (SectionContext& c)
    : context (c)
{
    // The boxes' steps: Amount has nine (two to ten vowels) and Genre four voices.
    struct Box
    {
        tessaui::ParameterValueBox& box;
        int parameter;
        int styleSize;
        juce::Rectangle<int> area;
        double interval;
        juce::StringArray texts;
    };

    const Box boxes[] {
        { amountBox, P::vowelAmount, 72, amountArea, 0.125, { "2", "3", "4", "5", "6", "7", "8", "9", "10" } },
        { genreBox, P::genre, 82, genreArea, 0.34, ChoiceTables::voice.getTexts() },
        { spreadBox, P::vowelSpread, 82, spreadArea, 0.005, {} },
        { sizeBox, P::vowelSize, 82, sizeArea, 0.005, {} },
    };

    for (const auto& b : boxes)
    {
        ControlRecipes::valueBox (context, b.box, b.parameter, b.styleSize, b.area.getPosition(), b.interval, b.texts);
        b.box.setBounds (b.area);

        // Boxes without a list of texts, Spread and Size, are continuous and get a drag step.
        if (b.texts.isEmpty())
            b.box.setDragStep (0.01);
    }

    amountBox.setCaption ("Amount");

    context.window.addAndMakeVisible (editButton);
    editButton.setTriggeredOnMouseDown (true);
    editButton.setButtonText ("EDIT");
    editButton.setAccentColour (juce::Colour (EditorPalette::accentPurple));
    editButton.setShowGearGlyph();
    editButton.setBounds (editArea);
    // This reads the size just set, so it must follow setBounds: 82 by 24 gives a base of 164 by
    // 48.
    editButton.setBaseSize (editButton.getWidth() * 2, editButton.getHeight() * 2);
    editButton.onClick = [this] { showCustomVowelEditor(); };

    // The callback looks up onVowelsChanged when it runs, so the owner can assign it after
    // construction; until then a call does nothing.
    const auto vowelsChanged = [this]
    {
        if (onVowelsChanged != nullptr)
            onVowelsChanged();
    };

    for (const auto& b : boxes)
    {
        ControlRecipes::finishKnob (context, b.box);
        attachments.add (new ControlAttachment (b.box,
                                                context.parameter (b.parameter),
                                                &b.box == &genreBox ? ControlAttachment::Callback (vowelsChanged)
                                                                    : ControlAttachment::Callback()));
    }

    const auto plain = ControlRecipes::captionFont();
    // Genre's caption is a separate member because refresh sets its text again; the other captions
    // live in the owned array.
    ControlRecipes::caption (genreCaption, "GENRE", ControlRecipes::boxRule (genreBox, 18), plain);
    ControlRecipes::addCaption (captions, "AMOUNT", ControlRecipes::boxRule (amountBox, 18), plain);
    ControlRecipes::addCaption (captions, "SPREAD", ControlRecipes::boxRule (spreadBox, 16), plain);
    ControlRecipes::addCaption (captions, "SIZE", ControlRecipes::boxRule (sizeBox, 16), plain);

    for (auto* label : getCaptions())
        context.window.addAndMakeVisible (*label);

    // On the box's corner, off the step arrows.
    for (const auto& b : boxes)
        b.box.placeLockBadge (-5, -5);

    customVowelEditor.addActionListener (this);
}

VowelSection::~VowelSection()
{
    // The listener is removed and the attachments are deleted while the boxes and the callback's
    // target still exist.
    customVowelEditor.removeActionListener (this);
    attachments.clear();
}

void VowelSection::refresh (const EditorSnapshot&)
{
    genreCaption.setText ("GENRE", juce::dontSendNotification);
}

void VowelSection::showCustomVowelEditor()
{
    // The voice becomes Custom only when the editor's OK stores the vowels.
    context.takeSnapshot();
    customVowelEditor.fillFrom (context.snapshot.customVowelNames, context.snapshot.customFormants);
    customVowelEditor.setVisible (true);
}

void VowelSection::actionListenerCallback (const juce::String& message)
{
    if (message != "SettingsUpdated")
        return;

    {
        // One lock covers the whole loop, so an audio callback holding the same lock can't run
        // between two vowels and play a half-replaced set. The inner block releases it before the
        // parameter is written and the owner is called.
        const juce::ScopedLock sl (context.processor.getCallbackLock());

        for (int vowel = 0; vowel < TessaraAudioProcessor::numVowels; ++vowel)
            context.processor.setCustomVowel (vowel,
                                              customVowelEditor.getVowelName (vowel),
                                              customVowelEditor.getFormantsHz (vowel));
    }

    // OK in the editor that EDIT opened: the Custom voice plays the vowels just stored.
    ControlAttachment::writeInGesture (context.parameter (P::genre), 1.0f);

    // Called directly because the vowels can change while Genre already stands at 1.0. When Genre
    // does change, its attachment may report too, so the handler should cope with running twice.
    if (onVowelsChanged != nullptr)
        onVowelsChanged();

    customVowelEditor.setVisible (false);
}

juce::Array<corvel::CorvelKnob*> VowelSection::getKnobs()
{
    return { &amountBox, &genreBox, &spreadBox, &sizeBox };
}

juce::Array<juce::Label*> VowelSection::getCaptions()
{
    // Copies the pointers only; the labels still belong to this section. Genre comes last, after
    // Amount, Spread and Size.
    juce::Array<juce::Label*> labels (captions.begin(), captions.size());
    labels.add (&genreCaption);
    return labels;
}
