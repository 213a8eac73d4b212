/*
 * Turns presses, drags and menu choices on the box into parameter changes and draws the
 * parameter's text between two arrows. With value texts a press steps or opens the menu; without
 * them it steps on an arrow if a drag step is set, and otherwise starts a drag that mouseDrag and
 * mouseUp carry on. selectText and stepBy open and close their own gesture, while a drag's gesture
 * stays open from press to release. Values run from 0 to 1, so text i of n stands at i / (n - 1).
 */
#include "editor/ParameterValueBox.h"

#include "editor/WidgetDrawing.h"
#include "uikit/CorvelInput.h"

namespace tessaui
{
ParameterValueBox::ParameterValueBox()
    : corvel::CorvelKnob (juce::String())
{
}

ParameterValueBox::~ParameterValueBox() = default;

void ParameterValueBox::setValueTexts (const juce::StringArray& texts)
{
    valueTexts = texts;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ParameterValueBox::setDragStep (double step)
{
    dragStep = juce::jmax (step, 0.0);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

juce::String ParameterValueBox::getShownText() const
{
    // The parameter's own text for its own value: between two steps (under automation)
    // the slider snaps to a step that need not be the one that plays.
    if (auto* p = getParameter())
        return p->getText (p->getValue(), 16);

    return {};
}

int ParameterValueBox::getTextIndex() const
{
    // With five texts a value of 0.6 gives round (4 * 0.6) = 2, the third text. Without texts the
    // limits collapse to 0..0, so the result is 0 although the list has no such entry.
    const auto n = valueTexts.size();
    return juce::jlimit (0, juce::jmax (0, n - 1), juce::roundToInt ((double) (n - 1) * getValue()));
}

// The lookup takes the first match, so two steps with the same text both land on the earlier one.
// With five texts and the third shown, the result is 2 / 4 = 0.5; a text that is not in the list
// leaves the value as it came.
double ParameterValueBox::getSliderValueFor (double parameterValue) const
{
    // Between two steps the box stands on the step that plays (the one whose text the
    // parameter gives), not on the nearest one, so that the arrows, the menu and the
    // wheel step on from what the user sees.
    if (auto* p = getParameter(); p != nullptr && valueTexts.size() >= 2)
        if (const auto shown = valueTexts.indexOf (p->getText ((float) parameterValue, 16)); shown >= 0)
            return (double) shown / (double) (valueTexts.size() - 1);

    return parameterValue;
}

void ParameterValueBox::beginGesture()
{
    if (auto* p = getParameter())
        p->beginChangeGesture();
}

void ParameterValueBox::endGesture()
{
    if (auto* p = getParameter())
        p->endChangeGesture();
}

void ParameterValueBox::refreshValueText()
{
    if (! getValueLabel().isBeingEdited())
        updateValueText();
}

void ParameterValueBox::selectText (int index)
{
    const auto n = valueTexts.size();

    if (n < 2)
        return;

    // A remainder keeps its sign in C++, so n is added before the second one. With five texts, -1
    // becomes (5 - 1) % 5 = 4 and 5 becomes 0.
    index = (n + index % n) % n;

    beginGesture();
    setValue ((double) index / (double) (n - 1), juce::sendNotificationSync);
    refreshValueText();
    endGesture();
}

void ParameterValueBox::stepBy (double delta)
{
    beginGesture();
    // Unlike selectText this stops at the ends: 0.95 plus a step of 0.1 gives 1.0.
    setValue (juce::jlimit (0.0, 1.0, getValue() + delta), juce::sendNotificationSync);
    refreshValueText();
    endGesture();
}

void ParameterValueBox::showTextMenu()
{
    popupMenu.clear();
    const auto current = getTextIndex();

    for (int i = 0; i < valueTexts.size(); ++i)
        popupMenu.addItem (i + 1, valueTexts[i], true, i == current);

    popupMenu.setLookAndFeel (&getLookAndFeel());
    popupMenu.showMenuAsync (juce::PopupMenu::Options()
                                 .withTargetComponent (this)
                                 .withMinimumWidth (getWidth())
                                 .withMaximumNumColumns (1)
                                 .withStandardItemHeight (24),
                             [safeThis = juce::Component::SafePointer<ParameterValueBox> (this)] (int result)
                             {
                                 // The menu answers later, when the box may be gone. A result of 0
                                 // means it was dismissed, which is why the item ids start at 1.
                                 if (safeThis != nullptr && result > 0)
                                     safeThis->selectText (result - 1);
                             });
}

//==============================================================================
void ParameterValueBox::mouseDown (const juce::MouseEvent& e)
{
    if (! corvel::CorvelInput::getCurrentModifiers().isLeftButtonDown())
        return;

    if (! valueTexts.isEmpty())
    {
        if (e.x < arrowZone)
            selectText (getTextIndex() - 1);
        else if (e.x >= getWidth() - arrowZone)
            selectText (getTextIndex() + 1);
        else
            showTextMenu();

        return;
    }

    if (dragStep > 0.0 && isInArrowZone (e.x))
    {
        arrowClicked = true;
        stepBy (e.x < arrowZone ? -dragStep : dragStep);
        return;
    }

    dragging = true;
    dragStartY = e.y;
    dragStartValue = getValue();
    beginGesture();
}

void ParameterValueBox::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! valueTexts.isEmpty())
        return;

    // Measured from the press and not from the last event, so no rounding adds up: 30 px up from
    // 0.4 gives 0.4 + 30 / 150 = 0.6.
    const auto value = juce::jlimit (0.0, 1.0, dragStartValue + (double) (dragStartY - e.y) / dragRangePixels);
    setValue (value, juce::sendNotificationSync);

    if (! getValueLabel().isBeingEdited())
        getValueLabel().setText (getTextFromValue (value), juce::dontSendNotification);
}

void ParameterValueBox::mouseUp (const juce::MouseEvent&)
{
    // Steps and menu choices have closed their own gestures, so only a drag has one left to end.
    if (dragging)
        endGesture();

    arrowClicked = false;
    dragging = false;
}

void ParameterValueBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The second press of a quick double click on an arrow has stepped already; the
    // knob's double-click reset would throw both steps away.
    if (isInArrowZone (e.x) && (! valueTexts.isEmpty() || dragStep > 0.0))
        return;

    corvel::CorvelKnob::mouseDoubleClick (e);
}

//==============================================================================
void ParameterValueBox::drawKnob (juce::Graphics& g, juce::Rectangle<float>, float)
{
    using namespace WidgetDrawing;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    drawBoxBackground (g, w, h, isHoverHighlighted());

    if (getParameter() != nullptr)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xE0));
        g.setFont (boldFont (*this, 11.5f));
        g.drawFittedText (
            getShownText(),
            juce::Rectangle<int> (20, 1, juce::jmax (getWidth() - 40, 0), juce::jmax (getHeight() - 2, 0)),
            juce::Justification::centred,
            1);
    }

    const auto enabled = isEnabled();
    // The left arrow takes its width first and the right one gets what remains, so a 30 px box has
    // arrows of 18 and 12 px that do not overlap.
    const auto leftWidth = juce::jmin (w, 18.0f);
    const auto rightWidth = juce::jmin (w - leftWidth, 18.0f);
    drawStepArrow (g, { 0.0f, 0.0f, leftWidth, h }, false, enabled);
    drawStepArrow (g, { w - rightWidth, 0.0f, rightWidth, h }, true, enabled);
}
} // namespace tessaui
