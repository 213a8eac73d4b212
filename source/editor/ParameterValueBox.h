#pragma once

#include "uikit/CorvelKnob.h"

namespace tessaui
{
/**
    A compact box that shows a parameter's value text between two step arrows.

    With value texts (one per step of the parameter) the arrows step through them,
    wrapping round, and a click between them opens a menu of the texts. Without texts
    the arrows step by the drag step, if one is set, and a press elsewhere drags the
    value vertically (150 px for the whole range, up increases). Every step is one
    change gesture; a drag is one gesture from press to release. Only the left button
    is handled.
*/
class ParameterValueBox : public corvel::CorvelKnob
{
public:
    ParameterValueBox();
    ~ParameterValueBox() override;

    /** One text per step, first to last; the cursor becomes a pointing hand. */
    void setValueTexts (const juce::StringArray& texts);
    const juce::StringArray& getValueTexts() const noexcept { return valueTexts; }

    /** The arrows' step without value texts (negative counts as 0); the cursor becomes up-down. */
    void setDragStep (double step);
    double getDragStep() const noexcept { return dragStep; }

    /** What the box shows: the parameter's text for the value it holds (which plays). */
    juce::String getShownText() const;

    /** The value text shown now: round((n - 1) * value), within 0..n-1. */
    int getTextIndex() const;

    /** Selects text i (wrapped into 0..n-1) inside one gesture; nothing below two texts. */
    void selectText (int index);

    /** The menu of the texts, as last shown. */
    const juce::PopupMenu& getPopupMenu() const noexcept { return popupMenu; }

    /** Whether a vertical drag is running. */
    bool isDraggingValue() const noexcept { return dragging; }

    static constexpr int arrowZone = 22;
    static constexpr double dragRangePixels = 150.0;

    void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion) override;
    double getSliderValueFor (double parameterValue) const override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void showTextMenu();
    void stepBy (double delta);
    void refreshValueText();
    void beginGesture();
    void endGesture();
    bool isInArrowZone (int x) const noexcept { return x < arrowZone || x >= getWidth() - arrowZone; }

    juce::StringArray valueTexts;
    double dragStep = 0.0;
    juce::PopupMenu popupMenu;
    bool arrowClicked = false, dragging = false;
    int dragStartY = 0;
    double dragStartValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterValueBox)
};
} // namespace tessaui
