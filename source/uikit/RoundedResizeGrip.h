#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's resize corner: a short rounded arc in the bottom-right corner. */
class RoundedResizeGrip : public juce::ResizableCornerComponent
{
public:
    RoundedResizeGrip (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer);
    ~RoundedResizeGrip() override = default;

    void paint (juce::Graphics& g) override;

    static constexpr juce::uint32 arcColour = 0xD9D2D2D2;

private:
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedResizeGrip)
};
