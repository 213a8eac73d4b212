#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TessaraAudioProcessor;
class TessaraPluginWindow;
class RoundedResizeGrip;

/**
    The editor as the host sees it. It holds one child, the main window, which is laid
    out in a fixed design of 1100 x 600 and scaled as a whole by the design scale, kept
    in the processor so that a reopened editor comes back at the same size.

    Hosts and window managers may give the editor any size from the minimum up: the
    design is shown as large as fits (within 0.5 to 2 times) and centred on black. A
    rounded grip resizes the editor keeping the design's aspect ratio and those limits;
    a double-click on the grip restores the design size. Size and graphics settings are
    written 1500 ms after they change.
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

    /** The scale at which the design fits an editor of this size, within the scale's limits. */
    static double getScaleToFit (int width, int height) noexcept;

    /** The editor's size for a design scale; whole pixels, truncated. */
    static juce::Rectangle<int> getSizeForScale (double scale) noexcept;

    TessaraPluginWindow* getWindow() const noexcept { return window.get(); }
    RoundedResizeGrip* getResizeGrip() const noexcept { return grip.get(); }

    static constexpr int designWidth = 1100;
    static constexpr int designHeight = 600;
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 2.0;
    static constexpr int minimumWidth = designWidth / 2;
    static constexpr int minimumHeight = designHeight / 2;
    static constexpr int gripWidth = 40;
    static constexpr int gripHeight = 30;
    static constexpr int saveDelayMs = 1500;
    static constexpr int resetDelayMs = 100;

private:
    void placeGrip();

    std::unique_ptr<TessaraPluginWindow> window;

    // The grip's own limits: the host reads the editor's constrainer, which keeps only the minimum.
    juce::ComponentBoundsConstrainer gripConstrainer;
    std::unique_ptr<RoundedResizeGrip> grip;
    TessaraAudioProcessor* processor = nullptr;
    double saveDueMs = 0.0;
    bool resetPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraProcessorEditor)
};
