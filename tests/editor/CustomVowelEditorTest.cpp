// The custom-vowel editor: its fields and their rules, its buttons, its layout and
// how it closes.

#include "editor/SettingsWindow.h"
#include "support/Gallery.h"
#include "support/UiTestSupport.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with a fresh editor laid out at 1100 by 600 inside its own window. The window
// is declared before the editor and so outlives it.
class CustomVowelEditor : public ::testing::Test
{
protected:
    CustomVowelEditor()
    {
        host.window.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 1100, 600);
        uitest::pump();
    }

    edtest::HouseWindow host { 1100, 600 };
    SettingsWindow editor;
    uitest::MessageLog log;
};
} // namespace

TEST_F (CustomVowelEditor, StartsWithTheDefaultVowelsInACentredDialog)
{
    EXPECT_EQ (editor.getComponentID(), "VowelFilter");
    EXPECT_TRUE (editor.isAlwaysOnTop());
    // Centred in 1100 by 600: (1100 - 300) / 2 = 400 and (600 - 390) / 2 = 105.
    EXPECT_EQ (editor.getDialogPosition(), juce::Point<int> (400, 105));
    EXPECT_EQ (editor.getDialogCover().getBounds(), juce::Rectangle<int> (400, 105, 300, 390));
    // Rows are 28 pixels apart and start 68 below the dialog's top, so row 2 adds 56 and row 9
    // adds 252.
    EXPECT_EQ (editor.getNameField (2).getBounds(), juce::Rectangle<int> (442, 105 + 68 + 56, 44, 22));
    EXPECT_EQ (editor.getFormantField (9, 2).getBounds(), juce::Rectangle<int> (624, 105 + 68 + 252, 54, 22));
    EXPECT_EQ (editor.getOkButton().getBounds(), juce::Rectangle<int> (592, 461, 68, 24));
    EXPECT_EQ (editor.getCloseButton().getButtonText(), juce::String::fromUTF8 ("\xc3\x97"));

    EXPECT_EQ (editor.getNames().joinIntoString (","), "ah,e,ee,u,o,i,ae,aw,a,er");
    EXPECT_EQ (editor.getNameField (2).getText(), "ee");
    EXPECT_EQ (editor.getFormantField (2, 1).getText(), "1950");
    EXPECT_EQ (editor.getFormantField (9, 0).getText(), "400");
}

TEST_F (CustomVowelEditor, NamesKeepTwoCharacters)
{
    editor.getNameField (0).setText ("eee", true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.getNameField (0).getText() == "ee"; }));

    // Also names handed over by the window: the fields show two characters.
    auto names = SettingsWindow::getDefaultNames();
    // Row 5 gets a name longer than its field, to tell the stored name from the shown one.
    names.set (5, "long");
    editor.fillFrom (names, SettingsWindow::getDefaultFormants());
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor.getNameField (5).getText() == "lo"; }));
    // The limit cuts only the field's text; the name handed in is still returned whole.
    EXPECT_EQ (editor.getVowelName (5), "long");
}

TEST_F (CustomVowelEditor, ReturnInAFrequencyFieldKeepsItInTheAudibleRange)
{
    // Leading spaces and trailing letters are skipped, text without a number counts as too low,
    // and a number too big for an int must end at the upper limit instead of wrapping round.
    const std::pair<const char*, const char*> cases[] {
        { "5", "20" },    { "99999", "20000" }, { "abc", "20" },
        { "", "20" },     { "1234", "1234" },   { "  880Hz", "880" },
        { "-300", "20" }, { "+700", "700" },    { "12345678901234567890", "20000" }
    };

    auto& field = editor.getFormantField (3, 1);

    for (const auto& [typed, shown] : cases)
    {
        // Set without a change notification, so the rewritten text can only come from the Return
        // handler called next.
        field.setText (typed, false);
        editor.textEditorReturnKeyPressed (field);
        EXPECT_EQ (field.getText(), shown) << typed;
    }

    // Return in a name field changes nothing.
    editor.getNameField (3).setText ("zz", false);
    editor.textEditorReturnKeyPressed (editor.getNameField (3));
    EXPECT_EQ (editor.getNameField (3).getText(), "zz");
}

TEST_F (CustomVowelEditor, OkSendsTheFieldsAsTheyStand)
{
    editor.addActionListener (&log);
    // 5 lies below the lower limit of 20, which Return applies but OK does not, so it must arrive
    // unchanged.
    editor.getFormantField (0, 0).setText ("5", false);
    editor.getNameField (1).setText ("oo", false);

    editor.buttonClicked (&editor.getOkButton());
    // Action messages are delivered through the message loop, so the test has to pump before it
    // can count them.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return log.messages.size() == 1; }));

    EXPECT_EQ (log.messages[0], "SettingsUpdated");
    EXPECT_EQ (editor.getFormantField (0, 0).getText(), "5");
    EXPECT_EQ (editor.getFormantsHz (0)[0], 5);
    EXPECT_EQ (editor.getVowelName (1), "oo");
    EXPECT_TRUE (editor.isVisible()); // the window hides it once it has taken the values
}

TEST_F (CustomVowelEditor, DefaultRestoresTheBuiltInVowelsWithoutSending)
{
    editor.addActionListener (&log);
    editor.getNameField (2).setText ("xx", false);
    editor.getFormantField (2, 0).setText ("999", false);
    editor.getFormantField (2, 2).setText ("4000", false);

    editor.buttonClicked (&editor.getDefaultButton());
    // Gives a message sent by mistake time to arrive, without which the empty log would prove
    // nothing.
    uitest::pump();

    EXPECT_EQ (editor.getNameField (2).getText(), "ee");
    EXPECT_EQ (editor.getFormantsHz (2), (std::array<int, 3> { 300, 1950, 2750 }));
    EXPECT_EQ (editor.getVowelName (2), "ee");
    EXPECT_TRUE (log.messages.isEmpty());
}

TEST_F (CustomVowelEditor, CancelCloseAndTheDimmedAreaHideIt)
{
    editor.addActionListener (&log);

    for (auto* button : { &editor.getCancelButton(), &editor.getCloseButton() })
    {
        // The previous button has hidden the editor, so it is shown again before each press.
        editor.setVisible (true);
        editor.buttonClicked (button);
        EXPECT_FALSE (editor.isVisible());
    }

    editor.setVisible (true);
    // The editor's handler tells the two clicks apart by the component the event came from: the
    // dialog cover here, the editor itself below.
    editor.mouseDown (uitest::mouseEvent (editor.getDialogCover(), { 150.0f, 20.0f }));
    EXPECT_TRUE (editor.isVisible()); // a click on the dialog's own background

    editor.mouseDown (uitest::mouseEvent (editor, { 100.0f, 100.0f }));
    EXPECT_FALSE (editor.isVisible());

    uitest::pump();
    EXPECT_TRUE (log.messages.isEmpty());
}

TEST_F (CustomVowelEditor, GallerySnapshot)
{
    editor.getFormantField (3, 1).grabKeyboardFocus();
    const auto file = Gallery::saveSnapshot (editor, "custom_vowel_editor");
    EXPECT_TRUE (file.existsAsFile());
}
