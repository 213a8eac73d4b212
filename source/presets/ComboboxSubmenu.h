#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
/**
    The preset box of the header bar: shows the name of the preset browser's current
    preset in a centred label and runs onClick when pressed. It lists nothing itself: the
    browser installs three callbacks (its current preset, a previous or next step, and
    "the preset files changed") and the box forwards to them.
*/
class ComboboxSubmenu : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    ComboboxSubmenu();
    ~ComboboxSubmenu() override;

    using PathCallback = std::function<juce::String()>;
    using StepCallback = std::function<void (int)>;
    using ListChangedCallback = std::function<void()>;

    /** Installs the browser's callbacks (replacing earlier ones) and shows its current preset. */
    void setBrowserCallbacks (PathCallback currentPath, StepCallback step, ListChangedCallback listChanged);

    /** Refreshes the shown name. With a browser attached the name always comes from the
        browser and text is not used; without one, text (a path or a name) is shown, as it
        stands when showTextAsIs is set. notifyBrowser then tells the browser that the
        preset files changed. */
    void setCurrentPreset (const juce::String& text, bool showTextAsIs, bool notifyBrowser);

    /** The browser's current preset path (empty without a browser). */
    juce::String getCurrentFile() const;

    void selectPrevious();
    void selectNext();

    /** Tells the browser that the preset files changed, then refreshes the name. */
    void rebuildMenu (bool deferred);

    /** The shown name. */
    juce::String getText() const { return label.getText(); }

    /** Run by a press on the box. */
    std::function<void()> onClick;

    static constexpr juce::uint32 textColour = 0xFFD2D2D2;
    static constexpr float fontHeight = 14.0f;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void timerCallback() override;

    juce::Label label;
    PathCallback currentPathCallback;
    StepCallback stepCallback;
    ListChangedCallback listChangedCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboboxSubmenu)
};
} // namespace corvel
