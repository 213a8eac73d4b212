/*
 * Answers with the active override's values while one exists and with the live desktop state
 * otherwise; one static pointer, set and cleared by the override itself, decides for both getters.
 */
#include "uikit/CorvelInput.h"

namespace corvel
{
CorvelInput::ScopedOverride* CorvelInput::activeOverride = nullptr;

juce::ModifierKeys CorvelInput::getCurrentModifiers()
{
    if (activeOverride != nullptr)
        return activeOverride->modifiers;

    return juce::ModifierKeys::getCurrentModifiersRealtime();
}

juce::Point<int> CorvelInput::getMouseScreenPosition()
{
    if (activeOverride != nullptr)
        return activeOverride->position;

    return juce::Desktop::getMousePosition();
}

CorvelInput::ScopedOverride::ScopedOverride (juce::ModifierKeys initialModifiers, juce::Point<int> mouseScreenPosition)
    : modifiers (initialModifiers)
    , position (mouseScreenPosition)
{
    jassert (activeOverride == nullptr);
    activeOverride = this;
}

CorvelInput::ScopedOverride::~ScopedOverride()
{
    // Restores no earlier override, which is why two must not overlap.
    activeOverride = nullptr;
}
} // namespace corvel
