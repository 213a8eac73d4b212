/*
 * Splits a press on the value box into three zones: the two ends step the selection, and the
 * middle goes to the base class. Right and Ctrl presses go to the base class before the zones are
 * looked at, so they never step. Painting and the label's bounds follow the same three-part
 * layout.
 */
#include "editor/MenuValueBox.h"

#include "editor/WidgetDrawing.h"
#include "uikit/CorvelInput.h"

namespace tessaui
{
MenuValueBox::MenuValueBox() = default;

MenuValueBox::~MenuValueBox() = default;

void MenuValueBox::mouseEnter (const juce::MouseEvent&)
{
    // paint() picks the background from isMouseOver(), so entering and leaving must redraw.
    repaint();
}

void MenuValueBox::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void MenuValueBox::step (int delta)
{
    const auto count = getNumItems();
    auto index = getSelectedIndex();

    // With five items, back from 0 gives 4 and forward from 4 gives 0. With nothing selected (-1),
    // back gives the last item and forward the first.
    if (delta < 0)
        index = index <= 0 ? count - 1 : index - 1;
    else
        index = index + 1 >= count ? 0 : index + 1;

    // Forced, so that the guard just started does not block the box's own step.
    startMenuGuard();
    setSelectedIndex (index, true, true);
}

void MenuValueBox::mouseDown (const juce::MouseEvent& e)
{
    const auto modifiers = corvel::CorvelInput::getCurrentModifiers();

    if (modifiers.isRightButtonDown() || modifiers.isCtrlDown())
    {
        corvel::ValueBox::mouseDown (e);
        return;
    }

    // At a width of 72, x 0 to 21 steps back and 50 to 71 steps forward; these zones are wider
    // than the 18 pixels drawn.
    if (e.x < arrowZone)
        step (-1);
    else if (e.x >= getWidth() - arrowZone)
        step (1);
    else
        corvel::ValueBox::mouseDown (e);
}

void MenuValueBox::paint (juce::Graphics& g)
{
    using namespace WidgetDrawing;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    drawBoxBackground (g, w, h, isMouseOver());

    const auto enabled = isEnabled();
    const auto leftWidth = juce::jmin (w, 18.0f);
    const auto rightWidth = juce::jmin (w - leftWidth, 18.0f);
    drawStepArrow (g, { 0.0f, 0.0f, leftWidth, h }, false, enabled);
    drawStepArrow (g, { w - rightWidth, 0.0f, rightWidth, h }, true, enabled);
}

void MenuValueBox::resized()
{
    getLabel().setBounds (20, 1, juce::jmax (getWidth() - 40, 0), juce::jmax (getHeight() - 2, 0));
}
} // namespace tessaui
