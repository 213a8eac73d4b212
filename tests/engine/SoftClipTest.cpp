/*
 * Holds the two-channel SoftClip::applyToSamples to the results of SoftClip::apply, which clips a
 * single sample. One fixed list of values is cut into short slices, and each slice is clipped in
 * place in both channels for the instruction sets supported here. The outcome is then compared
 * value by value with the single-sample result, on bits, so even a rounding difference in the last
 * place fails.
 */
#include "engine/SoftClip.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

TEST (SoftClip, EveryInstructionSetGivesTheBitsOfOneSampleAtATime)
{
    // Random values over the curve's range, and the ones at its edges.
    std::vector<float> values { 0.0f,
                                -0.0f,
                                1.0f,
                                -1.0f,
                                2.0f,
                                1.0e-30f,
                                -1.0e-38f,
                                1.0e20f,
                                -1.0e20f,
                                3.4e38f,
                                -3.4e38f,
                                0.1f,
                                std::numeric_limits<float>::denorm_min() };
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    juce::Random random (3);

    for (int i = 0; i < 2000; ++i)
        values.push_back ((random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, random.nextFloat() * 6.0f - 3.0f));

    for (const auto set : { simd::InstructionSet::sse, simd::InstructionSet::avx2 })
    {
        if (! simd::isSupported (set))
        {
            std::cout << "[          ] AVX2 not supported here: only the one-at-a-time path is checked\n";
            continue;
        }

        // Every length up to a few vectors, so that the remainder after the last full vector
        // is taken too.
        for (int length = 0; length <= 11; ++length)
        {
            // The step of length + 1 moves the slices across the list, and length 0 makes calls
            // with nothing to clip.
            for (size_t start = 0; start + (size_t) length <= values.size(); start += (size_t) length + 1)
            {
                // Two channels, the second with the values the other way round.
                std::vector<float> left (values.begin() + (long) start, values.begin() + (long) start + length);
                std::vector<float> right (left.rbegin(), left.rend());
                SoftClip::applyToSamples (left.data(), right.data(), length, set);

                for (int i = 0; i < length; ++i)
                {
                    const auto value = values[start + (size_t) i];
                    const auto expected = SoftClip::apply (value);
                    const auto* const side = set == simd::InstructionSet::avx2 ? " (AVX2)" : "";
                    // memcmp tells -0.0f from 0.0f, which a comparison with == would take as
                    // equal.
                    ASSERT_EQ (std::memcmp (&left[(size_t) i], &expected, sizeof (float)), 0)
                        << "value " << value << ": " << left[(size_t) i] << " instead of " << expected << side
                        << ", left of two";
                    // The right channel was reversed, so the value at i sits at length - 1 - i:
                    // with length 11, value 0 is at index 10.
                    ASSERT_EQ (std::memcmp (&right[(size_t) (length - 1 - i)], &expected, sizeof (float)), 0)
                        << "value " << value << ": " << right[(size_t) (length - 1 - i)] << " instead of " << expected
                        << side << ", right of two";
                }
            }
        }
    }
}
