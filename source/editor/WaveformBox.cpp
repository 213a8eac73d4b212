#include "editor/WaveformBox.h"

#include <array>

namespace
{
constexpr float areaX = 8.75f;
constexpr float areaY = 7.75f;

bool isOrbit (int shapeId)
{
    return shapeId >= 10 && shapeId <= 13;
}

/** The seven levels of the random-steps picture: the same for a shape on every paint. */
std::array<float, 7> randomSteps (int shapeId)
{
    juce::Random random (shapeId + 0xB2F2026);
    std::array<float, 7> steps {};

    for (auto& s : steps)
        s = 2.0f * juce::jmin (random.nextFloat(), 0.9999999f) - 1.0f;

    return steps;
}
} // namespace

WaveformBox::WaveformBox()
{
    getLabel().setVisible (false);
    setInterceptsMouseClicks (true, true);
}

WaveformBox::~WaveformBox() = default;

void WaveformBox::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

void WaveformBox::setShape (int shapeId)
{
    if (shapeId == shape)
        return;

    shape = shapeId;
    repaint();
}

void WaveformBox::setPhase (float newPhase)
{
    if (newPhase == phase)
        return;

    phase = newPhase;
    repaint();
}

float WaveformBox::waveValue (int shapeId, float t)
{
    switch (shapeId)
    {
        case 0:
            return std::sin (juce::MathConstants<float>::twoPi * t);
        case 1:
            return 1.0f - 4.0f * std::abs (t - 0.5f);
        case 2: // "Ramp Up": the engine's LFO rises through the cycle
            return 2.0f * t - 1.0f;
        case 4:
            return randomSteps (shapeId)[(size_t) juce::jmin ((int) (7.0f * t), 6)];
        case 7: // "Ramp Down"
            return 1.0f - 2.0f * t;
        default:
            return 0.0f;
    }
}

void WaveformBox::resized()
{
    repaint();
}

void WaveformBox::paint (juce::Graphics& g)
{
    const auto w = juce::jmax ((float) getWidth() - 1.5f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 1.5f, 0.0f);
    const auto iw = juce::jmax (w - 16.0f, 0.0f);
    const auto ih = juce::jmax (h - 14.0f, 0.0f);

    g.setColour (juce::Colour (0xFF0B1015));
    g.fillRoundedRectangle ({ 0.75f, 0.75f, w, h }, 6.0f);
    g.setColour (juce::Colour (0xFF303944));
    g.drawRoundedRectangle ({ 0.75f, 0.75f, w, h }, 6.0f, 1.0f);

    if (isOrbit (shape))
    {
        g.setColour (accentColour);
        drawOrbitGlyph (g, { areaX, areaY, iw, ih });
        return;
    }

    const auto mid = ih * 0.5f + areaY;
    g.setColour (juce::Colour (0xFF1D2831));
    g.fillRect (areaX, (float) juce::roundToInt (mid), iw, 1.0f);

    const auto yFor = [mid, ih] (float v) { return mid - ih * v * 0.42f; };
    const auto xFor = [iw] (float f) { return juce::jmin (f, 1.0f) * iw + areaX; };

    juce::Path wave;
    auto joint = juce::PathStrokeType::curved;

    if (shape == 3)
    {
        joint = juce::PathStrokeType::mitered;
        const auto q = std::fmod (phase + 1.0f, 1.0f);
        auto level = q >= 0.5f ? -1.0f : 1.0f;
        wave.startNewSubPath (areaX, yFor (level));

        for (auto f = (q >= 0.5f ? 1.0f : 0.5f) - q; f <= 1.0001f; f += 0.5f)
        {
            wave.lineTo (xFor (f), yFor (level));
            level = -level;
            wave.lineTo (xFor (f), yFor (level));
        }

        // The wave runs on to the right edge after its last edge.
        if (wave.getCurrentPosition().x < xFor (1.0f))
            wave.lineTo (xFor (1.0f), yFor (level));
    }
    else
    {
        const auto steps = randomSteps (shape);

        for (int i = 0; i < 96; ++i)
        {
            const auto f = (float) i / 95.0f;
            const auto t = std::fmod (f + phase + 1.0f, 1.0f);
            const auto v = shape == 4 ? steps[(size_t) juce::jmin ((int) (7.0f * t), 6)] : waveValue (shape, t);
            const juce::Point<float> point (iw * f + areaX, yFor (v));

            if (i == 0)
                wave.startNewSubPath (point);
            else
                wave.lineTo (point);
        }
    }

    g.setColour (accentColour);
    g.strokePath (wave, juce::PathStrokeType (1.8f, joint, juce::PathStrokeType::rounded));
}

void WaveformBox::drawOrbitGlyph (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto diameter = juce::jmin (area.getHeight(), 30.0f);
    const auto r = 0.43f * diameter;
    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();
    const auto d = shape == 10 || shape == 12 ? 1.0f : -1.0f;
    const auto base = phase * juce::MathConstants<float>::twoPi - (d > 0.0f ? 2.02f : 1.12f);

    const auto onCircle = [cx, cy] (float angle, float radius)
    { return juce::Point<float> (std::cos (angle) * radius + cx, std::sin (angle) * radius + cy); };

    juce::Path arc;

    for (int j = 0; j <= 48; ++j)
    {
        const auto point = onCircle (base + 0.58f * d + d * 5.323185f * (float) j / 48.0f, r);

        if (j == 0)
            arc.startNewSubPath (point);
        else
            arc.lineTo (point);
    }

    g.strokePath (arc, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path head;
    head.addTriangle (onCircle (base, r), onCircle (base - 0.38f * d, r + 2.7f), onCircle (base - 0.38f * d, r - 2.7f));
    g.fillPath (head);

    if (shape == 12 || shape == 13)
    {
        for (const auto& [x, y] : { std::pair<float, float> { area.getX() + 3.5f, cy - 3.2f },
                                    { area.getX() + 3.5f, cy + 3.2f },
                                    { area.getRight() - 3.5f, cy - 3.2f },
                                    { area.getRight() - 3.5f, cy + 3.2f } })
            g.fillEllipse (x - 1.25f, y - 1.25f, 2.5f, 2.5f);
    }
}
