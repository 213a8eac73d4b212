#pragma once

#include "editor/ControlAttachment.h"
#include "editor/ParameterValueBox.h"
#include "editor/SectionContext.h"
#include "editor/SettingsWindow.h"
#include "editor/TextToggleButton.h"

/**
    The vowels panel: the Amount (vowel count), Genre (voice type), Vowel Spread and
    Vowel Size boxes, and the EDIT button that opens the custom-vowel editor.

    The editor's OK stores the ten custom vowels in the processor and switches the voice
    to Custom; onVowelsChanged then runs, as it does after every change of Genre, so that
    the window can show the new vowels.
*/
class VowelSection : private juce::ActionListener
{
public:
    explicit VowelSection (SectionContext& context);
    ~VowelSection() override;

    /** Gives the Genre caption its text again. */
    void refresh (const EditorSnapshot& snapshot);

    /** Runs after the voice or the custom vowels changed. */
    std::function<void()> onVowelsChanged;

    tessaui::TextToggleButton& getEditButton() noexcept { return editButton; }

    /** The custom-vowel editor; the window holds it as a hidden child over everything. */
    SettingsWindow& getCustomVowelEditor() noexcept { return customVowelEditor; }

    /** The boxes (Amount, Genre, Spread, Size), in that order. */
    juce::Array<corvel::CorvelKnob*> getKnobs();
    juce::Array<juce::Label*> getCaptions();

private:
    void showCustomVowelEditor();
    void actionListenerCallback (const juce::String& message) override;

    SectionContext& context;

    tessaui::ParameterValueBox amountBox, genreBox;
    tessaui::TextToggleButton editButton;
    tessaui::ParameterValueBox spreadBox, sizeBox;
    SettingsWindow customVowelEditor;

    juce::Label genreCaption;
    juce::OwnedArray<juce::Label> captions;
    juce::OwnedArray<ControlAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE (VowelSection)
};
