/*
 * Opens message and confirm boxes, answers them as a user would and counts how often the owner's
 * callback runs. Each test shows a box, waits until it is the modal component, may delete the
 * owner, and then answers. Buttons and callbacks work through the message loop, so counts are
 * compared only after it has run.
 */
#include "uikit/MessageBoxes.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Returns null if no alert turns up before the wait times out, so callers check the pointer first.
// It must not be used once the alert has been answered and closed.
juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    uitest::pumpUntil (
        [&]
        {
            alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return alert != nullptr;
        });
    return alert;
}

// Looks only at direct children and compares the exact text; returns null if there is no such
// button.
juce::Button* findButton (juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (button->getButtonText() == text)
                return button;

    return nullptr;
}

enum class Answer
{
    ok,
    cancel,
    escape
};

void answer (juce::AlertWindow& alert, Answer how)
{
    if (how == Answer::escape)
    {
        // keyPressed is called through the Component base, where it is public; being virtual, it
        // still reaches the alert's own handling.
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
    else
    {
        auto* button = findButton (alert, how == Answer::ok ? "OK" : "Cancel");
        ASSERT_NE (button, nullptr);
        // triggerClick only posts the click, so the alert is still open when it returns. The wait
        // below delivers it, and the last pump gives callbacks queued by the closing time to run
        // before the caller counts them.
        button->triggerClick();
    }

    ASSERT_TRUE (uitest::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    uitest::pump();
}

TEST (MessageBoxes, MessageBoxShowsWarningAndCallsBackOnceWhenClosed)
{
    juce::Component owner;
    int calls = 0;
    corvel::showMessageBox (&owner, "Preset Browser", "Could not read the bank.", [&] { ++calls; });
    EXPECT_EQ (calls, 0) << "the box never runs a modal loop";

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Browser");
    EXPECT_EQ (alert->getNumButtons(), 1);
    EXPECT_NE (findButton (*alert, "OK"), nullptr);

    answer (*alert, Answer::ok);
    EXPECT_EQ (calls, 1);
}

TEST (MessageBoxes, MessageBoxWithoutCallbackJustCloses)
{
    juce::Component owner;
    corvel::showMessageBox (&owner, "Title", "Message", {});

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    answer (*alert, Answer::ok);
}

TEST (MessageBoxes, MessageBoxOfDeletedOwnerCallsNothing)
{
    auto owner = std::make_unique<juce::Component>();
    int calls = 0;
    corvel::showMessageBox (owner.get(), "Title", "Message", [&] { ++calls; });

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    // The owner goes away while the box is still open, so OK is pressed on an alert whose owner no
    // longer exists.
    owner.reset();
    answer (*alert, Answer::ok);
    EXPECT_EQ (calls, 0);
}

struct ConfirmCase
{
    Answer answer;
    bool deleteOwner;
    int expectedCalls;
};

void PrintTo (const ConfirmCase& c, std::ostream* os)
{
    *os << (c.answer == Answer::ok       ? "ok"
            : c.answer == Answer::cancel ? "cancel"
                                         : "escape")
        << (c.deleteOwner ? " after owner deleted" : "");
}

class ConfirmBox : public ::testing::TestWithParam<ConfirmCase>
{
};

TEST_P (ConfirmBox, CallsOnConfirmOnlyForOkWhileOwnerExists)
{
    const auto& c = GetParam();
    auto owner = std::make_unique<juce::Component>();
    int calls = 0;
    corvel::showConfirmBox (owner.get(), "Delete Preset", "Delete \"Lead\"?", [&] { ++calls; });
    EXPECT_EQ (calls, 0);

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete Preset");
    EXPECT_EQ (alert->getNumButtons(), 2);

    if (c.deleteOwner)
        owner.reset();

    answer (*alert, c.answer);
    EXPECT_EQ (calls, c.expectedCalls);
}

// OK with a living owner is the one case that calls back. Escape must act like Cancel, and the
// last case changes only the owner, so its 0 comes from the deletion and not from the answer.
INSTANTIATE_TEST_SUITE_P (Answers,
                          ConfirmBox,
                          ::testing::Values (ConfirmCase { Answer::ok, false, 1 },
                                             ConfirmCase { Answer::cancel, false, 0 },
                                             ConfirmCase { Answer::escape, false, 0 },
                                             ConfirmCase { Answer::ok, true, 0 }));

TEST (MessageBoxes, ConfirmBoxWithoutCallbackIsHarmless)
{
    juce::Component owner;
    corvel::showConfirmBox (&owner, "Title", "Message", {});

    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    // OK is the answer that would run the callback, so it is the one to try with an empty
    // callback.
    answer (*alert, Answer::ok);
}
} // namespace
