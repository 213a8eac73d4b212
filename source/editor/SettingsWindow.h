#pragma once

#include "editor/TextToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/**
    The "CUSTOM VOWELS" editor: a dimmed overlay over the whole main window with a
    centred dialog, in which the ten vowels of the Custom voice get a short name (two
    characters at most) and three formant frequencies in hertz.

    The window fills the fields before showing it. OK sends "SettingsUpdated" and the
    window copies the fields into the processor; CANCEL, the close button and a click
    on the dimmed area hide it without changes; DEFAULT puts the built-in vowels back
    into the fields (the sound changes only with OK).
*/
class SettingsWindow : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ActionBroadcaster
{
public:
    static constexpr int numVowels = 10;
    static constexpr int numFormants = 3;
    static constexpr int dialogWidth = 300;
    static constexpr int dialogHeight = 390;
    static constexpr int minFrequency = 20;
    static constexpr int maxFrequency = 20000;

    using Formants = std::array<std::array<int, numFormants>, numVowels>;

    SettingsWindow();
    ~SettingsWindow() override;

    /** Replaces the names and the frequency fields with the processor's Custom vowels and lays the dialog out. */
    void fillFrom (const juce::StringArray& vowelNames, const Formants& formantsHz);

    /** The names as last handed over, reset or confirmed with OK. */
    const juce::StringArray& getNames() const noexcept { return names; }
    juce::String getVowelName (int vowel) const { return names[vowel]; }

    /** A vowel's three frequency fields read as integers (text that is no number gives 0). */
    std::array<int, numFormants> getFormantsHz (int vowel) const;

    juce::TextEditor& getNameField (int vowel) noexcept { return nameFields[(size_t) vowel]; }
    juce::TextEditor& getFormantField (int vowel, int formant) noexcept;
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getDefaultButton() noexcept { return defaultButton; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCloseButton() noexcept { return closeButton; }
    juce::Component& getDialogCover() noexcept { return dialogCover; }
    juce::Point<int> getDialogPosition() const noexcept { return dialogPosition; }

    static const juce::StringArray& getDefaultNames();
    static const Formants& getDefaultFormants();

    /** Places every control for the current dialog position. */
    void layoutControls();

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

private:
    void setUpField (juce::TextEditor& field, const juce::String& componentId);
    void setUpButton (tessaui::TextToggleButton& button, const juce::String& text, juce::uint32 accent);
    juce::Array<juce::TextEditor*> getAllFields();

    juce::StringArray names;
    const Formants defaultFormants;

    juce::Label nameCaption, f1Caption, f2Caption, f3Caption;
    std::array<juce::Label, numVowels> rowLabels;
    std::array<juce::TextEditor, numVowels> nameFields, f1Fields, f2Fields, f3Fields;
    tessaui::TextToggleButton cancelButton, defaultButton, okButton, closeButton;
    juce::Label titleLabel;
    juce::Point<int> dialogPosition;
    juce::Component dialogCover;
    juce::TooltipWindow tooltips { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
