// Tessara's sound through the VST3 boundary: white noise in, the vowel's formants out.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 1024;

/** Average power at a frequency over Hann-windowed stretches of a signal (Goertzel). */
double powerAt (const std::vector<float>& signal, double frequency)
{
    constexpr int window = 4096;
    const auto coefficient = 2.0 * std::cos (juce::MathConstants<double>::twoPi * frequency / sampleRate);
    auto total = 0.0;
    auto count = 0;

    for (size_t start = 0; start + window <= signal.size(); start += window / 2)
    {
        auto s1 = 0.0, s2 = 0.0;

        for (int i = 0; i < window; ++i)
        {
            const auto hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (window - 1));
            const auto s = signal[start + (size_t) i] * hann + coefficient * s1 - s2;
            s2 = s1;
            s1 = s;
        }

        total += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        ++count;
    }

    return total / count;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float value)
{
    for (auto* p : plugin.getParameters())
    {
        if (p->getName (100) == name)
        {
            p->setValue (value);
            return;
        }
    }

    ADD_FAILURE() << "no parameter " << name;
}
} // namespace

TEST (HostSoundTest, WhiteNoiseComesOutWithTheVowelsFormants)
{
    auto plugin = HostedPlugin::load (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);

    // Male "ah" (700, 1200 and 2600 Hz): the wet signal only, LFOs off, no clipping.
    setParameter (*plugin, "Vowel", 0.0f);
    setParameter (*plugin, "Genre", 0.0f);
    setParameter (*plugin, "Mix", 1.0f);
    setParameter (*plugin, "Soft Clip", 0.0f);
    setParameter (*plugin, "Emphasis", 1.0f);
    setParameter (*plugin, "Drift Amount", 0.5f);

    for (const auto* lfo : { "Drift LFO Power", "Emphasis LFO Power", "Vowel LFO Power" })
        setParameter (*plugin, lfo, 0.0f);

    plugin->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (77);
    std::vector<float> output;

    for (int block = 0; block < 160; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        plugin->processBlock (buffer, midi);

        // The first quarter second lets parameters and glides settle.
        if (block >= 12)
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    plugin->releaseResources();

    std::vector<double> frequencies, power;

    for (auto f = 200.0; f <= 5000.0; f += 20.0)
    {
        frequencies.push_back (f);
        power.push_back (powerAt (output, f));
    }

    // The level in decibels, smoothed over +-40 Hz against the ripple of the noise estimate.
    std::vector<double> level (power.size());

    for (size_t i = 0; i < power.size(); ++i)
    {
        auto sum = 0.0;
        auto n = 0;

        for (auto k = i < 2 ? 0 : i - 2; k <= std::min (power.size() - 1, i + 2); ++k, ++n)
            sum += 10.0 * std::log10 (power[k]);

        level[i] = sum / n;
    }

    // Local maxima that stand at least 3 dB above the lowest point on either side before a
    // higher level is reached (their prominence).
    std::vector<double> peaks;

    for (size_t i = 1; i + 1 < level.size(); ++i)
    {
        if (! (level[i] > level[i - 1] && level[i] >= level[i + 1]))
            continue;

        auto leftMinimum = level[i], rightMinimum = level[i];

        for (auto k = i; k-- > 0 && level[k] <= level[i];)
            leftMinimum = std::min (leftMinimum, level[k]);

        for (auto k = i + 1; k < level.size() && level[k] <= level[i]; ++k)
            rightMinimum = std::min (rightMinimum, level[k]);

        if (level[i] - std::max (leftMinimum, rightMinimum) > 3.0)
            peaks.push_back (frequencies[i]);
    }

    // The three band filters of a stage are summed, so neighbouring bands pull a peak a
    // little: within 8 % of each formant.
    ASSERT_EQ (peaks.size(), 3u) << "peaks at " << ::testing::PrintToString (peaks);
    EXPECT_NEAR (peaks[0], 700.0, 56.0);
    EXPECT_NEAR (peaks[1], 1200.0, 96.0);
    EXPECT_NEAR (peaks[2], 2600.0, 208.0);

    // And the formants stand out from the rest of the spectrum.
    EXPECT_GT (powerAt (output, 700.0), 10.0 * powerAt (output, 5000.0));
    EXPECT_GT (powerAt (output, 2600.0), 10.0 * powerAt (output, 200.0));
}
