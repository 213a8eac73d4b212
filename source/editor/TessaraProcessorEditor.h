#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TessaraAudioProcessor;
class TessaraPluginWindow;
class RoundedResizeGrip;

/**
    The editor as the host sees it. It holds one child, the main window, which is laid
    out in a fixed design of 1100 x 600 and scaled as a whole by the design scale
    (width / 1100, kept in the processor so that a reopened editor comes back at the
    same size). A rounded grip resizes it; a double-click on the grip restores the
    design size. Size and graphics settings are written 1500 ms after they change.
*/
class TessaraProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer, public juce::ComponentListener
{
public:
    explicit TessaraProcessorEditor (TessaraAudioProcessor& processor);
    ~TessaraProcessorEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Writes the design scale, brightness, contrast and dot-tail flag to the per-product settings file. */
    static void saveEditorSettings (TessaraAudioProcessor& processor);

    TessaraPluginWindow* getWindow() const noexcept { return window.get(); }
    RoundedResizeGrip* getResizeGrip() const noexcept { return grip.get(); }

    static constexpr int designWidth = 1100;
    static constexpr int designHeight = 600;
    static constexpr int gripWidth = 40;
    static constexpr int gripHeight = 30;
    static constexpr int saveDelayMs = 1500;
    static constexpr int resetDelayMs = 100;

private:
    void placeGrip();

    std::unique_ptr<TessaraPluginWindow> window;
    std::unique_ptr<RoundedResizeGrip> grip;
    TessaraAudioProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraProcessorEditor)
};
