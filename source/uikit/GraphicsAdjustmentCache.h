#pragma once

#include "uikit/GraphicsAdjustmentEffect.h"

/**
    Keeps a rendering of its owner at the screen's physical resolution and draws it
    through a GraphicsAdjustmentEffect. Only the parts of the owner that were
    invalidated are painted again.

    Install it with Component::setCachedComponentImage; the owner then owns it. The
    effect belongs to the owner too and must outlive the cache.
*/
class GraphicsAdjustmentCache : public juce::CachedComponentImage
{
public:
    GraphicsAdjustmentCache (juce::Component& owner, GraphicsAdjustmentEffect& effect);
    ~GraphicsAdjustmentCache() override = default;

    /**
        Gives the effect new values and makes window draw through it: with both values 0
        the window's cached image is removed and it paints normally; otherwise a cache
        is installed unless the window already has a cached image. Repaints the window.
    */
    static void update (juce::Component& window, GraphicsAdjustmentEffect& effect, float brightness, float contrast);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** The area of the owner (in its coordinates) that is up to date in the image. */
    const juce::RectangleList<int>& getValidArea() const noexcept { return validArea; }
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component& owner;
    GraphicsAdjustmentEffect& effect;
    juce::Image image;
    juce::RectangleList<int> validArea;
    juce::Rectangle<int> lastBounds;
    float lastScale = 0.0f;
    bool lastOpaque = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicsAdjustmentCache)
};
