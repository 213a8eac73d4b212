#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
/**
    Everything that describes a procedurally drawn knob: its size, the sweep of its arc,
    the proportions of its parts (fractions of the drawing size), its colours and which
    layers it shows. A default record is a tall, skeuomorphic knob with ticks, end dots,
    a shaded body, a cap, a pointer and a centre dot; makePreset gives the flat product
    look (dark disc, accent arc, value text in the middle).

    A knob keeps one copy; drawing never changes it.
*/
struct CorvelKnobStyle
{
    /** The flat product knob: size n, accent colour c, arc from the middle when bipolar. */
    static CorvelKnobStyle makePreset (int size, juce::Colour accent, bool bipolar);

    /** A copy with the value and pointer colours moved a little toward white (hover). */
    CorvelKnobStyle withHover() const;

    /**
        Draws every layer except the value text into an area for a proportion 0..1: end
        dots, ticks, body, ring, cap, pointer and centre dot, in that order. A disabled
        knob draws at half alpha.
    */
    void drawLayers (juce::Graphics& g, juce::Rectangle<float> area, float proportion, bool enabled) const;

    /** The angle of a proportion of the sweep (radians, clockwise from three o'clock). */
    float angleFor (float proportion) const noexcept { return startAngle + (endAngle - startAngle) * proportion; }

    /** Where along the sweep (0..1) each tick sits, first to last. */
    juce::Array<float> getTickPositions() const;

    int size = 70;
    float startAngle = 2.3561945f;
    float endAngle = 7.0685835f;

    bool showTicks = true;
    int tickCount = 25;
    bool ticksClearEndDots = true;
    float tickMargin = 0.0f;
    float tickOuterRadius = 0.49f;
    float tickLength = 0.048f;
    float tickThickness = 0.014f;
    float tickHighlight = 0.0f;
    juce::Colour tickColour { 0xFFF4F0E9 };
    juce::Colour tickShadowColour { 0x28000000 };

    bool showEndDots = true;
    float endDotRadius = 0.028f;
    float endDotDistance = 0.47f;
    juce::Colour endDotColour { 0xFFB9AEA0 };
    juce::Colour endDotShadowColour { 0x30000000 };

    float bodyDiameter = 0.78f;
    float rimInset = 0.055f;
    float rimThickness = 0.028f;
    juce::Colour bodyShadowColour { 0x66000000 };
    juce::Colour bodyTopColour { 0xFFD8CFC1 };
    juce::Colour bodyMiddleColour { 0xFFB0A496 };
    juce::Colour bodyBottomColour { 0xFF49433D };
    juce::Colour rimColour { 0x82000000 };
    juce::Colour rimHighlightColour { 0x28FFFFFF };
    juce::Colour bodyOutlineColour { 0xB0000000 };
    juce::Colour glossColour { 0x36FFFFFF };

    bool showRing = true;
    bool ringAsArc = false;
    bool bipolar = false;
    bool roundCaps = true;
    float ringInset = 0.19f;
    float ringThickness = 0.044f;
    juce::Colour trackColour { 0xFF151513 };
    juce::Colour valueColour { 0xFF156694 };
    juce::Colour spareColour1 { 0x99000000 };
    juce::Colour spareColour2 { 0x60D6EEFF };

    float capInset = 0.245f;
    juce::Colour capTopColour { 0xFFB7AB9C };
    juce::Colour capMiddleColour { 0xFF9D9183 };
    juce::Colour capBottomColour { 0xFF7C7267 };
    juce::Colour capShadowColour { 0x22000000 };
    juce::Colour capRingColour { 0x52000000 };
    juce::Colour capOutlineColour { 0x70000000 };
    juce::Colour capGlossColour { 0x2BFFFFFF };

    /** Shows the value text in the middle and lets the knob edit its value in place. */
    bool showValueTextAndEditInPlace = false;
    float textInset = 0.2f;
    float textHeight = 0.24f;
    juce::Colour valueTextColour { 0xFFF4F0E9 };
    juce::Colour valueTextShadowColour { 0xAA000000 };

    float pointerStart = 0.12f;
    float pointerLength = 0.28f;
    float pointerWidth = 0.062f;
    float pointerGap = 0.022f;
    juce::Colour pointerColour { 0xFF156694 };
    juce::Colour pointerShadowColour { 0x99000000 };
    juce::Colour pointerCoreColour { 0xFF181816 };

    bool showCentreDot = true;
    float centreDotRadius = 0.072f;
    juce::Colour centreDotColour { 0xFF156694 };
    juce::Colour centreDotTopColour { 0xFF4C463F };
    juce::Colour centreDotBottomColour { 0xFF242320 };
    juce::Colour centreDotShadowColour { 0x80000000 };
    juce::Colour centreDotOutlineColour { 0xAA000000 };
};
} // namespace corvel
