#pragma once

#include "uikit/ValueBox.h"

namespace tessaui
{
/**
    The vowel menu under the pad: a value box drawn as a dark box with step arrows.
    A press on an arrow selects the previous or next item (wrapping round) and reports
    it; a press between them opens the item menu, and a right press or Ctrl-press the
    lock menu, as in any value box.
*/
class MenuValueBox : public corvel::ValueBox
{
public:
    MenuValueBox();
    ~MenuValueBox() override;

    static constexpr int arrowZone = 22;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void step (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuValueBox)
};
} // namespace tessaui
