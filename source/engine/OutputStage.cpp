#include "engine/OutputStage.h"

#include <type_traits>

namespace
{
// The samples of the ramps worked out at a time.
constexpr int rampPiece = 64;

/** A sample of each channel, or four side by side (simd::Floats): times the gain g, mixed
    by m against the dry input, then spread by the width w, which leaves the pair as it is
    where it is exactly 0.5. */
template <typename T>
[[gnu::always_inline]] inline void mixAndSpread (T& left, T& right, T dryLeft, T dryRight, T g, T m, T w) noexcept
{
    const auto l = (left * g - dryLeft) * m + dryLeft;
    const auto r = (right * g - dryRight) * m + dryRight;
    const auto mid = (l + r) * 0.5f;
    const auto side = (l - r) * w;

    if constexpr (std::is_same_v<T, float>)
    {
        left = w == 0.5f ? l : mid + side;
        right = w == 0.5f ? r : mid - side;
    }
    else
    {
        const auto unchanged = w == 0.5f;
        left = simd::select (unchanged, l, mid + side);
        right = simd::select (unchanged, r, mid - side);
    }
}
} // namespace

void OutputStage::prepare (double sampleRate) noexcept
{
    for (auto* smoother : { &gainSmoother, &mixSmoother, &widthSmoother })
        smoother->reset (sampleRate, 0.01);
}

void OutputStage::applyGainMixAndWidth (float* left,
                                        float* right,
                                        const float* dryLeft,
                                        const float* dryRight,
                                        int numSamples) noexcept
{
    // Each sample: times the output gain, mixed against the dry input, then spread by the
    // stereo width (a width of exactly 0.5 leaves the pair as it is).
    if (! gainSmoother.isMoving() && ! mixSmoother.isMoving() && ! widthSmoother.isMoving())
    {
        const auto g = gainSmoother.getTargetValue();
        const auto m = mixSmoother.getTargetValue();
        const auto w = widthSmoother.getTargetValue();

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = (left[i] * g - dryLeft[i]) * m + dryLeft[i];
            right[i] = (right[i] * g - dryRight[i]) * m + dryRight[i];
        }

        if (w == 0.5f)
            return;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto mid = (left[i] + right[i]) * 0.5f;
            const auto side = (left[i] - right[i]) * w;
            left[i] = mid + side;
            right[i] = mid - side;
        }

        return;
    }

    // The ramps' values a piece at a time, side by side, then the samples.
    for (int start = 0; start < numSamples; start += rampPiece)
    {
        const auto length = juce::jmin (rampPiece, numSamples - start);
        float g[rampPiece], m[rampPiece], w[rampPiece];
        LinearSmoother::getNextValues<3> ({ &gainSmoother, &mixSmoother, &widthSmoother }, { g, m, w }, length);

        auto k = 0;

        for (; k + 4 <= length; k += 4)
        {
            const auto i = start + k;
            auto l = simd::load (left + i), r = simd::load (right + i);
            mixAndSpread (l,
                          r,
                          simd::load (dryLeft + i),
                          simd::load (dryRight + i),
                          simd::load (g + k),
                          simd::load (m + k),
                          simd::load (w + k));
            simd::store (left + i, l);
            simd::store (right + i, r);
        }

        for (; k < length; ++k)
        {
            const auto i = start + k;
            mixAndSpread (left[i], right[i], dryLeft[i], dryRight[i], g[k], m[k], w[k]);
        }
    }
}

void OutputStage::applyBypassCrossfade (juce::AudioBuffer<float>& wet,
                                        juce::AudioBuffer<float>& dry,
                                        int numSamples,
                                        CorvelProcessor::BypassCrossfade& crossfade) noexcept
{
    auto& c = crossfade;

    if (! c.bypassed)
    {
        if (c.wetFadeIn.isFinished() && c.dryFadeOut.isFinished())
            return;

        c.wetFadeIn.apply (wet, numSamples);
        c.dryFadeOut.apply (dry, numSamples);
    }
    else if (c.wetFadeOut.isFinished() && c.dryFadeIn.isFinished())
    {
        wet.clear (0, 0, numSamples);
        wet.clear (1, 0, numSamples);
        c.fullyBypassed = true;
    }
    else
    {
        c.wetFadeOut.apply (wet, numSamples);
        c.dryFadeIn.apply (dry, numSamples);
    }

    addStereo (wet, dry, numSamples);
}
