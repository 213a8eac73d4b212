/*
 * Strokes a quarter-round curve into a filled outline once, in the constructor, so that paint only
 * has to scale and fill it.
 */
#include "uikit/RoundedResizeGrip.h"

RoundedResizeGrip::RoundedResizeGrip (juce::Component* componentToResize,
                                      juce::ComponentBoundsConstrainer* boundsConstrainer)
    : juce::ResizableCornerComponent (componentToResize, boundsConstrainer)
{
    juce::Path arc;
    arc.startNewSubPath (2.0f, 14.0f);
    arc.cubicTo (11.0f, 14.0f, 14.0f, 11.0f, 14.0f, 2.0f);

    juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, arc);

    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

void RoundedResizeGrip::paint (juce::Graphics& g)
{
    if (g.isClipEmpty() || outline.isEmpty())
        return;

    // The square ends 5 pixels short of the right and bottom edges: at width 30 it spans 11 to 25.
    const juce::Rectangle<float> target ((float) getWidth() - 19.0f, (float) getHeight() - 19.0f, 14.0f, 14.0f);

    g.setColour (juce::Colour (arcColour));
    // The true argument keeps the arc's proportions while it is fitted into the square.
    g.fillPath (outline, outline.getTransformToScaleToFit (target, true, juce::Justification::centred));
}
