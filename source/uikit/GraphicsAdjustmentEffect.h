#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

/**
    Brightness and contrast for a whole window: draws an image through a 256-entry
    lookup table applied to its red, green and blue channels (alpha is kept).

    The values are written from the message thread with atomic stores and read once per
    applyEffect call, which may run on an OpenGL rendering thread.
*/
class GraphicsAdjustmentEffect : public juce::ImageEffectFilter
{
public:
    GraphicsAdjustmentEffect() = default;
    ~GraphicsAdjustmentEffect() override = default;

    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float scaleFactor, float alpha) override;

    /** Brightness and contrast each run -0.5..0.5; 0 is neutral. */
    void setBrightness (float newBrightness) noexcept { brightness.store (newBrightness); }
    void setContrast (float newContrast) noexcept { contrast.store (newContrast); }
    float getBrightness() const noexcept { return brightness.load(); }
    float getContrast() const noexcept { return contrast.load(); }

    bool isNeutral() const noexcept { return getBrightness() == 0.0f && getContrast() == 0.0f; }

    /** The adjusted copy of the last source image (only its last drawn area is current). */
    const juce::Image& getOutputImage() const noexcept { return output; }

    using Table = std::array<juce::uint8, 256>;

    /** The output value of each input channel value for brightness b and contrast c. */
    static Table makeTable (float b, float c) noexcept;

private:
    void adjustArea (juce::Image& source, juce::Rectangle<int> area);

    std::atomic<float> brightness { 0.0f }, contrast { 0.0f };
    Table table {};
    bool tableValid = false;
    float tableBrightness = 0.0f, tableContrast = 0.0f;
    juce::Image output;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicsAdjustmentEffect)
};
