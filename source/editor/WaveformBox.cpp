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

void WaveformBox::setVowelSequence (int newVowelCount, float amount)
{
    const auto count = juce::jlimit (2, 10, newVowelCount);

    if (showsVowelSequence && count == vowelCount && amount == vowelAmount)
        return;

    showsVowelSequence = true;
    vowelCount = count;
    vowelAmount = amount;
    repaint();
}

float WaveformBox::cycleStart() const noexcept
{
    // The LFO's table has 1024 points a cycle, and the whole Phase range moves the start
    // by 255 of them, whole points only.
    return (float) (int) (juce::jlimit (0.0f, 1.0f, phase) * 255.0f) / 1024.0f;
}

int WaveformBox::firstVowel() const noexcept
{
    // The phase picks the vowel the sequence's span begins on and Amount how far round it
    // reaches; the clockwise modes start at the bottom of the span, the inverse ones at its top.
    const auto last = (float) (vowelCount - 1);
    const auto offset = (int) (last * juce::jlimit (0.0f, 1.0f, phase));
    const auto top = (int) (last * juce::jlimit (0.0f, 1.0f, vowelAmount));
    const auto inverse = shape == 11 || shape == 13;
    return (offset + (inverse ? top : 0)) % vowelCount;
}

float WaveformBox::waveValue (int shapeId, float t)
{
    const auto cycle = t - std::floor (t);

    switch (shapeId)
    {
        case 0:
            return std::sin (juce::MathConstants<float>::twoPi * cycle);
        case 1: // from the middle up to its peak a quarter cycle in, its trough at three quarters
            return 1.0f - 4.0f * std::abs (std::fmod (cycle + 0.25f, 1.0f) - 0.5f);
        case 2: // "Ramp Up"
            return 2.0f * cycle - 1.0f;
        case 4: // a new level at the start and in the middle of each cycle
            return randomSteps (shapeId)[(size_t) juce::jlimit (0, 6, (int) (2.0f * t))];
        case 7: // "Ramp Down"
            return 1.0f - 2.0f * cycle;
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
        const auto q = cycleStart();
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
        // The vowel sequencer takes a random step at every step of its own, wherever its phase
        // stands; the LFO draws the cycle from where it starts it.
        const auto sequencerSteps = shape == 4 && showsVowelSequence;
        const auto steps = randomSteps (shape);
        const auto start = cycleStart();

        for (int i = 0; i < 96; ++i)
        {
            const auto f = (float) i / 95.0f;
            const auto v =
                sequencerSteps ? steps[(size_t) juce::jmin ((int) (7.0f * f), 6)] : waveValue (shape, start + f);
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

    // The orbit's tail starts at the first vowel's place on the pad's circle (vowel 0 at the
    // top, the rest clockwise), and it turns the way the sequence moves.
    const auto first = juce::MathConstants<float>::twoPi * (float) firstVowel() / (float) vowelCount;
    const auto base = first - (d > 0.0f ? 2.02f : 1.12f);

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
