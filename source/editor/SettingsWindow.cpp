/*
 * Builds the vowel dialog once in the constructor and from then on moves data between its text
 * fields and its callers. Frequencies live only as text in the fields and are parsed when
 * getFormantsHz asks for them, while the names are also kept in a list that changes on fillFrom,
 * DEFAULT and OK. Listener callbacks tidy what is typed: names as they change, frequencies on
 * Return. Layout and painting both start from dialogPosition, which resized sets, so the controls
 * and the frames drawn under them move together.
 */
#include "editor/SettingsWindow.h"

#include "engine/TessaraAudioProcessor.h"

namespace
{
constexpr float fontHeight = 11.5f;
const juce::String nameFieldId { "name" };
const juce::String frequencyFieldId { "freq" };

// Lets clicks fall through the captions to the cover behind them, so a press on a text inside the
// dialog neither edits it nor counts as a press on the overlay.
void styleLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
}

/** A decimal integer read from the start of a text: leading spaces and a sign are
    allowed, reading stops at the first other character, and no digits give 0. Very
    long numbers stop growing at a billion instead of overflowing. */
int leadingInteger (const juce::String& text)
{
    // For example, " -12.5 Hz" skips the space, notes the minus, collects 1 and then 12, stops at
    // the point and returns -12.
    auto t = text.getCharPointer();

    while (t.isWhitespace())
        ++t;

    const auto negative = *t == '-';

    if (*t == '-' || *t == '+')
        ++t;

    juce::int64 value = 0;

    // The sum is made in 64 bits: before the cap it is at most 1000000000 * 10 + 9, which fits,
    // and the capped result fits an int with either sign.
    for (; t.isDigit(); ++t)
        value = juce::jmin ((juce::int64) 1000000000, value * 10 + (*t - '0'));

    return (int) (negative ? -value : value);
}
} // namespace

const juce::StringArray& SettingsWindow::getDefaultNames()
{
    return TessaraAudioProcessor::getDefaultVowelNames();
}

const SettingsWindow::Formants& SettingsWindow::getDefaultFormants()
{
    return TessaraAudioProcessor::getBuiltInFormants()[0]; // the Male voice
}

SettingsWindow::SettingsWindow()
    : names (getDefaultNames())
    , defaultFormants (getDefaultFormants())
{
    setComponentID ("VowelFilter");
    setAlwaysOnTop (true);

    // Behind everything else, so that clicks inside the dialog never reach the overlay.
    addAndMakeVisible (dialogCover);

    const juce::Font plain (fontHeight, juce::Font::plain);
    const juce::Colour captionColour (0xFFAEB4BC);
    styleLabel (nameCaption, "NAME", plain, captionColour);
    styleLabel (f1Caption, "F1 (Hz)", plain, captionColour);
    styleLabel (f2Caption, "F2 (Hz)", plain, captionColour);
    styleLabel (f3Caption, "F3 (Hz)", plain, captionColour);

    for (auto* caption : { &nameCaption, &f1Caption, &f2Caption, &f3Caption })
        addAndMakeVisible (*caption);

    for (int i = 0; i < numVowels; ++i)
    {
        styleLabel (rowLabels[(size_t) i], juce::String (i + 1), plain, juce::Colour (0xCC8A7394));
        addAndMakeVisible (rowLabels[(size_t) i]);

        // The fields are set up before they get text, because a TextEditor applies its font and
        // text colour to text inserted afterwards.
        setUpField (nameFields[(size_t) i], nameFieldId);
        setUpField (f1Fields[(size_t) i], frequencyFieldId);
        setUpField (f2Fields[(size_t) i], frequencyFieldId);
        setUpField (f3Fields[(size_t) i], frequencyFieldId);

        // Names are set with a change message, which takes them through textEditorTextChanged and
        // its two-character cut; the frequencies need no such pass and are set silently.
        nameFields[(size_t) i].setText (names[i], true);

        for (int f = 0; f < numFormants; ++f)
            getFormantField (i, f).setText (juce::String (defaultFormants[(size_t) i][(size_t) f]), false);
    }

    setUpButton (cancelButton, "CANCEL", 0xFF668C9B);
    setUpButton (defaultButton, "DEFAULT", 0xFFAC895D);
    setUpButton (okButton, "OK", 0xFF8A7394);
    setUpButton (closeButton, juce::String::fromUTF8 ("\xc3\x97"), 0xFF8A7394);

    styleLabel (titleLabel, "CUSTOM VOWELS", juce::Font (13.5f, juce::Font::bold), juce::Colour (0xFFD2D2D2));
    addAndMakeVisible (titleLabel);
}

SettingsWindow::~SettingsWindow()
{
    for (auto* field : getAllFields())
        field->removeListener (this);
}

// Background and outlines are transparent because paint draws the frames behind the fields. Return
// must not start a new line, since it triggers the range check of a frequency.
void SettingsWindow::setUpField (juce::TextEditor& field, const juce::String& componentId)
{
    field.setComponentID (componentId);
    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setFont (juce::Font (fontHeight, juce::Font::plain));
    field.setJustification (juce::Justification::centred);
    field.setBorder ({});
    field.setIndents (4, 0);
    field.setSelectAllWhenFocused (true);
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFD7D9DD));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x5C8A7394));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFF9D8AA5));
    field.addListener (this);
    addAndMakeVisible (field);
}

void SettingsWindow::setUpButton (tessaui::TextToggleButton& button, const juce::String& text, juce::uint32 accent)
{
    button.setButtonText (text);
    button.setAccentColour (juce::Colour (accent));
    button.addListener (this);
    addAndMakeVisible (button);
}

// Formant 0 is F1, 1 is F2 and any other number F3. A vowel outside 0 to 9 is moved to the nearest
// end, so -1 reaches the first row and 12 the last.
juce::TextEditor& SettingsWindow::getFormantField (int vowel, int formant) noexcept
{
    auto& fields = formant == 0 ? f1Fields : (formant == 1 ? f2Fields : f3Fields);
    return fields[(size_t) juce::jlimit (0, numVowels - 1, vowel)];
}

juce::Array<juce::TextEditor*> SettingsWindow::getAllFields()
{
    juce::Array<juce::TextEditor*> fields;

    for (int i = 0; i < numVowels; ++i)
    {
        fields.add (&nameFields[(size_t) i]);

        for (int f = 0; f < numFormants; ++f)
            fields.add (&getFormantField (i, f));
    }

    return fields;
}

std::array<int, SettingsWindow::numFormants> SettingsWindow::getFormantsHz (int vowel) const
{
    std::array<int, numFormants> hz {};

    // The cast only reaches the non-const accessor; nothing is modified. Values come back as
    // typed, because the frequency range is applied on Return and not here.
    for (int f = 0; f < numFormants; ++f)
        hz[(size_t) f] = leadingInteger (const_cast<SettingsWindow*> (this)->getFormantField (vowel, f).getText());

    return hz;
}

// A list with fewer than ten names leaves the remaining name fields blank, since StringArray
// returns an empty string past its end. The list itself is kept as given, even where a field shows
// a name cut to two characters.
void SettingsWindow::fillFrom (const juce::StringArray& vowelNames, const Formants& formantsHz)
{
    names = vowelNames;

    for (int i = 0; i < numVowels; ++i)
    {
        nameFields[(size_t) i].setText (names[i], true);

        for (int f = 0; f < numFormants; ++f)
            getFormantField (i, f).setText (juce::String (formantsHz[(size_t) i][(size_t) f]), false);
    }

    layoutControls();
}

//==============================================================================
void SettingsWindow::resized()
{
    // Set before layoutControls, which reads it. A window of 1100 x 800, for example, puts the
    // dialog at (800 / 2, 410 / 2) = (400, 205).
    dialogPosition = { (getWidth() - dialogWidth) / 2, (getHeight() - dialogHeight) / 2 };
    layoutControls();
}

void SettingsWindow::layoutControls()
{
    const auto bx = dialogPosition.x, by = dialogPosition.y;
    static constexpr int columnX[] { 96, 160, 224 };

    dialogCover.setBounds (bx, by, dialogWidth, dialogHeight);
    closeButton.setBounds (bx + 270, by + 8, 22, 22);
    titleLabel.setBounds (bx + 32, by + 7, 236, 24);
    nameCaption.setBounds (bx + 42, by + 40, 44, 22);
    f1Caption.setBounds (bx + columnX[0], by + 40, 54, 22);
    f2Caption.setBounds (bx + columnX[1], by + 40, 54, 22);
    f3Caption.setBounds (bx + columnX[2], by + 40, 54, 22);

    for (int i = 0; i < numVowels; ++i)
    {
        // Rows are 28 apart: the first starts 68 below the dialog's top and the tenth at 68 + 28 *
        // 9 = 320, ending at 342, inside the panel that paint draws down to 348.
        const auto y = by + 68 + 28 * i;
        rowLabels[(size_t) i].setBounds (bx + 14, y, 24, 22);
        nameFields[(size_t) i].setBounds (bx + 42, y, 44, 22);

        for (int f = 0; f < numFormants; ++f)
            getFormantField (i, f).setBounds (bx + columnX[f], y, 54, 22);
    }

    cancelButton.setBounds (bx + 40, by + 356, 68, 24);
    defaultButton.setBounds (bx + 116, by + 356, 68, 24);
    okButton.setBounds (bx + 192, by + 356, 68, 24);

    for (auto* button : { &closeButton, &cancelButton, &defaultButton, &okButton })
        button->setBaseSize (button->getWidth() * 2, button->getHeight() * 2);

    repaint();
}

void SettingsWindow::paint (juce::Graphics& g)
{
    const auto bx = (float) dialogPosition.x, by = (float) dialogPosition.y;

    g.fillAll (juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) 0x94));

    g.setColour (juce::Colour (0xFF1B1D22));
    // The half-pixel inset keeps the one-pixel outline inside the 300 x 390 dialog. These sizes
    // are dialogWidth and dialogHeight less one and must change with them.
    g.fillRoundedRectangle (bx + 0.5f, by + 0.5f, 299.0f, 389.0f, 9.0f);
    g.setColour (juce::Colour (0xFF343840));
    g.drawRoundedRectangle (bx + 0.5f, by + 0.5f, 299.0f, 389.0f, 9.0f, 1.0f);

    g.setColour (juce::Colour (0xFF15181D));
    g.fillRoundedRectangle (bx + 10.0f, by + 36.0f, 280.0f, 312.0f, 7.0f);
    g.setColour (juce::Colour (0xFF2C3037));
    g.drawRoundedRectangle (bx + 10.5f, by + 36.5f, 279.0f, 311.0f, 7.0f, 1.0f);

    g.setColour (juce::Colour (0x05FFFFFF));

    for (int i = 1; i < numVowels; i += 2)
        g.fillRoundedRectangle (bx + 13.0f, by + 67.0f + 28.0f * (float) i, 274.0f, 24.0f, 4.0f);

    for (auto* field : getAllFields())
    {
        const auto frame = field->getBounds().toFloat().reduced (0.5f);
        g.setColour (juce::Colour (0xFF101318));
        g.fillRoundedRectangle (frame, 4.0f);
        g.setColour (juce::Colour (field->hasKeyboardFocus (true) ? 0xCC8A7394 : 0xC73A4048));
        g.drawRoundedRectangle (frame, 4.0f, 1.0f);
    }
}

void SettingsWindow::mouseDown (const juce::MouseEvent& e)
{
    // A press inside the dialog goes to the cover or to a control, so the window is the event's
    // component only when the dimmed area was hit.
    if (e.eventComponent == this)
        setVisible (false);
}

//==============================================================================
void SettingsWindow::buttonClicked (juce::Button* button)
{
    // Hiding leaves the fields as they stand; unconfirmed text is replaced by the next fillFrom or
    // DEFAULT.
    if (button == &cancelButton || button == &closeButton)
    {
        setVisible (false);
    }
    else if (button == &defaultButton)
    {
        names = getDefaultNames();

        for (int i = 0; i < numVowels; ++i)
        {
            nameFields[(size_t) i].setText (names[i], true);

            for (int f = 0; f < numFormants; ++f)
                getFormantField (i, f).setText (juce::String (defaultFormants[(size_t) i][(size_t) f]), true);
        }
    }
    else if (button == &okButton)
    {
        // The fields are read in row order, so index i stays vowel i. The list must be complete
        // before the message goes out, since the message carries no values and a receiver has to
        // ask this window for them. The window is not hidden here.
        names.clear();

        for (auto& field : nameFields)
            names.add (field.getText());

        sendActionMessage ("SettingsUpdated");
    }
}

void SettingsWindow::textEditorTextChanged (juce::TextEditor& field)
{
    // A pasted "ahh" becomes "ah". Setting the text silently avoids a second call for the same
    // edit.
    if (field.getComponentID() == nameFieldId && field.getText().length() > 2)
        field.setText (field.getText().substring (0, 2), false);
}

void SettingsWindow::textEditorReturnKeyPressed (juce::TextEditor& field)
{
    // Typing 5 gives 20, 30000 gives 20000 and "440 Hz" gives 440; an empty field reads as 0 and
    // so becomes 20.
    if (field.getComponentID() == frequencyFieldId)
        field.setText (juce::String (juce::jlimit (minFrequency, maxFrequency, leadingInteger (field.getText()))),
                       false);
}
