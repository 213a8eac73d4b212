#include "engine/OutputStage.h"

#include <type_traits>

namespace
{
// The samples of the ramps worked out at a time.
constexpr int rampPiece = 64;

/** A sample of each channel, or four side by side (simd::Floats): times the gain g, mixed
    by m against the dry input, then spread by the width w, which leaves the pair as it is
    where it is exactly 0.5 (or everywhere, when spreads is false). */
template <bool spreads, typename T>
[[gnu::always_inline]] inline void mixAndSpread (T& left, T& right, T dryLeft, T dryRight, T g, T m, T w) noexcept
{
    const auto l = (left * g - dryLeft) * m + dryLeft;
    const auto r = (right * g - dryRight) * m + dryRight;

    if constexpr (! spreads)
    {
        left = l;
        right = r;
    }
    else
    {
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
}

/** A value that stands still through a run of samples, or one per sample. */
struct Constant
{
    float value;

    float one (int) const noexcept { return value; }
    simd::Floats four (int) const noexcept { return simd::Floats {} + value; }
};

struct PerSample
{
    const float* values;

    float one (int k) const noexcept { return values[k]; }
    simd::Floats four (int k) const noexcept { return simd::load (values + k); }
};

/** mixAndSpread on the up to three samples after the last vector of a run (kept apart, so
    that the run's loop needs few registers). */
template <bool spreads, typename Gain, typename Mix, typename Width>
[[gnu::noinline]] void mixAndSpreadRest (float* left,
                                         float* right,
                                         const float* dryLeft,
                                         const float* dryRight,
                                         int start,
                                         int numSamples,
                                         Gain g,
                                         Mix m,
                                         Width w) noexcept
{
    for (int i = start; i < numSamples; ++i)
        mixAndSpread<spreads> (left[i], right[i], dryLeft[i], dryRight[i], g.one (i), m.one (i), w.one (i));
}

/** mixAndSpread on a run of samples, four at a time. */
template <bool spreads, typename Gain, typename Mix, typename Width>
void mixAndSpreadRun (float* left,
                      float* right,
                      const float* dryLeft,
                      const float* dryRight,
                      int numSamples,
                      Gain g,
                      Mix m,
                      Width w) noexcept
{
    const auto vectorEnd = numSamples & ~3;

    for (int i = 0; i < vectorEnd; i += 4)
    {
        auto l = simd::load (left + i), r = simd::load (right + i);
        mixAndSpread<spreads> (l,
                               r,
                               simd::load (dryLeft + i),
                               simd::load (dryRight + i),
                               g.four (i),
                               m.four (i),
                               w.four (i));
        simd::store (left + i, l);
        simd::store (right + i, r);
    }

    if (vectorEnd < numSamples)
        mixAndSpreadRest<spreads> (left, right, dryLeft, dryRight, vectorEnd, numSamples, g, m, w);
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
        const Constant g { gainSmoother.getTargetValue() }, m { mixSmoother.getTargetValue() },
            w { widthSmoother.getTargetValue() };

        if (w.value == 0.5f)
            mixAndSpreadRun<false> (left, right, dryLeft, dryRight, numSamples, g, m, w);
        else
            mixAndSpreadRun<true> (left, right, dryLeft, dryRight, numSamples, g, m, w);

        return;
    }

    applyMovingGainMixAndWidth (left, right, dryLeft, dryRight, numSamples);
}

void OutputStage::applyMovingGainMixAndWidth (float* left,
                                              float* right,
                                              const float* dryLeft,
                                              const float* dryRight,
                                              int numSamples) noexcept
{
    // The ramps' values a piece at a time, side by side, then the samples.
    for (int start = 0; start < numSamples; start += rampPiece)
    {
        const auto length = juce::jmin (rampPiece, numSamples - start);
        float g[rampPiece], m[rampPiece], w[rampPiece];
        LinearSmoother::getNextValues<3> ({ &gainSmoother, &mixSmoother, &widthSmoother }, { g, m, w }, length);
        mixAndSpreadRun<true> (left + start,
                               right + start,
                               dryLeft + start,
                               dryRight + start,
                               length,
                               PerSample { g },
                               PerSample { m },
                               PerSample { w });
    }
}

void OutputStage::applyBypassCrossfade (float* left,
                                        float* right,
                                        float* dryLeft,
                                        float* dryRight,
                                        int numSamples,
                                        CorvelProcessor::BypassCrossfade& crossfade) noexcept
{
    auto& c = crossfade;
    float* wetChannels[] { left, right };
    float* dryChannels[] { dryLeft, dryRight };
    juce::AudioBuffer<float> wet (wetChannels, 2, numSamples), dry (dryChannels, 2, numSamples);

    if (! c.bypassed)
    {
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
