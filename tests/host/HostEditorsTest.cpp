// Two Tessara editors open at once in a VST3 host, on two instances, driven with real
// pointer input as a user does.

#include "host/HostedPlugin.h"
#include "support/RealInput.h"

#include <gtest/gtest.h>

namespace
{
constexpr int softClipIndex = 38;

/** The SOFT CLIP button's middle in the editor at its design size. */
const juce::Point<int> softClipButton { 1044, 469 };

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pump (5);
    }

    return true;
}

/** A host's window holding one plug-in editor, placed on the screen as given. */
struct HostWindow : public juce::Component
{
    HostWindow (juce::AudioPluginInstance& plugin, juce::Point<int> position)
        : editor (plugin.createEditorIfNeeded())
    {
        setOpaque (true);

        if (editor != nullptr)
        {
            addAndMakeVisible (*editor);
            setBounds (juce::Rectangle<int> (editor->getWidth(), editor->getHeight()).withPosition (position));
        }

        // The window manager leaves the window alone, so it keeps its size and place.
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        toFront (false);
    }

    ~HostWindow() override
    {
        editor.reset();
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Clicks a point of the window's editor with the real pointer. */
void clickEditor (uitest::RealInput& input, HostWindow& window, juce::Point<int> point)
{
    const auto screen = window.localPointToGlobal (point);
    input.moveTo (screen.x, screen.y);
    pump (100);
    input.click();
}
} // namespace

TEST (LiveHostEditors, ClosingOneOfTwoEditorsLeavesTheOtherWorking)
{
    uitest::RealInput input;
    ASSERT_TRUE (input.isAvailable()) << "the X server's test extension is missing";

    auto first = HostedPlugin::load();
    auto second = HostedPlugin::load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    auto firstWindow = std::make_unique<HostWindow> (*first, juce::Point<int> { 40, 40 });
    HostWindow secondWindow (*second, { 160, 120 });
    ASSERT_NE (firstWindow->editor, nullptr);
    ASSERT_NE (secondWindow.editor, nullptr);
    ASSERT_EQ (secondWindow.getWidth(), 1100) << "the editor opens at its design size";

    auto* softClip = second->getParameters()[softClipIndex];
    ASSERT_EQ (softClip->getName (100), "Soft Clip");
    pump (300);

    // Both editors take clicks while both are open.
    clickEditor (input, secondWindow, softClipButton);
    ASSERT_TRUE (pumpUntil ([&] { return softClip->getValue() < 0.5f; })) << "the click turns Soft Clip off";

    firstWindow.reset();
    pump (300);

    clickEditor (input, secondWindow, softClipButton);
    EXPECT_TRUE (pumpUntil ([&] { return softClip->getValue() > 0.5f; }))
        << "after the other editor closed, the click still reaches this one";
}
