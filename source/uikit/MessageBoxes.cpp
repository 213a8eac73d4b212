/*
 * Builds two asynchronous JUCE alert boxes. Neither function waits for an answer: the caller's
 * callback moves into a lambda together with a SafePointer to the owner, and that lambda runs when
 * the box is dismissed.
 */
#include "uikit/MessageBoxes.h"

namespace corvel
{
void showMessageBox (juce::Component* owner,
                     const juce::String& title,
                     const juce::String& message,
                     std::function<void()> onClosed)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton (juce::translate ("OK"))
                             .withAssociatedComponent (owner);

    juce::AlertWindow::showAsync (
        options,
        [safeOwner = juce::Component::SafePointer<juce::Component> (owner), callback = std::move (onClosed)] (int)
        {
            // A null owner fails this test just as a deleted one does, so a caller that needs
            // onClosed must pass a live component.
            if (callback && safeOwner != nullptr)
                callback();
        });
}

void showConfirmBox (juce::Component* owner,
                     const juce::String& title,
                     const juce::String& message,
                     std::function<void()> onConfirm)
{
    // A callback is always given: without one the framework would run a modal loop.
    auto* callback = juce::ModalCallbackFunction::create (
        [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
         confirmed = std::move (onConfirm)] (int result)
        {
            // JUCE reports Cancel as 0 and OK as 1, so only a nonzero result goes on to the
            // callback.
            if (result != 0 && confirmed && safeOwner != nullptr)
                confirmed();
        });

    // JUCE takes ownership of the raw callback pointer and deletes it after the box is dismissed,
    // so it must not be kept or deleted here.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                        title,
                                        message,
                                        {},
                                        {},
                                        owner,
                                        callback);
}
} // namespace corvel
