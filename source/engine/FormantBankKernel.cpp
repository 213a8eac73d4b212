#include "engine/FormantBankKernel.h"

#include "engine/Simd.h"

#include <algorithm>

namespace
{
using simd::Floats;
using simd::Ints;

/** The coefficients of one stage in lane layout. */
struct StageCoefficients
{
    Floats g[2], feedback[2], denominator[2], gain[2], level[2];
    Ints active[2];

    explicit StageCoefficients (const FormantBankKernel::StageControl& control) noexcept
    {
        // Lanes F1, F2, F3 of the record become F1, F1, F2, F2 and F3, F3, F3, F3.
        const auto spread = [] (Floats formants, Floats (&lanes)[2])
        {
            lanes[0] = __builtin_shufflevector (formants, formants, 0, 0, 1, 1);
            lanes[1] = __builtin_shufflevector (formants, formants, 2, 2, 2, 2);
        };

        Floats r[2];
        spread (simd::load (control.g), g);
        spread (simd::load (control.gain), gain);
        spread (simd::load (control.damping), r);
        spread (simd::load (control.level), level);

        const Floats zero {};

        for (int v = 0; v < 2; ++v)
        {
            // The expressions of BandFilter::filterSample, lane by lane.
            feedback[v] = 2.0f * r[v] + g[v];
            denominator[v] = 2.0f * r[v] * g[v] + 1.0f + g[v] * g[v];
            active[v] = level[v] > zero;
        }
    }

    /** The stage's output for the input pair in lanes 0 and 1 of x (repeated in 2 and 3). */
    Floats process (Floats x, Floats (&s1)[2], Floats (&s2)[2]) const noexcept
    {
        Floats out[2];

        for (int v = 0; v < 2; ++v)
        {
            const auto z1 = s1[v];
            const auto z2 = s2[v];
            const auto hp = (x - feedback[v] * z1 - z2) / denominator[v];
            const auto hpg = hp * g[v];
            const auto bp = hpg + z1;
            const auto bpg = bp * g[v];
            const auto lp = bpg + z2;

            s1[v] = simd::select (active[v], bp + hpg, z1);
            s2[v] = simd::select (active[v], bpg + lp, z2);
            out[v] = (Floats) ((Ints) (bp * gain[v] * level[v]) & active[v]);
        }

        // Per channel (0 + F1) + F2 + F3, the order in which the formants are summed
        // one at a time.
        const Floats zero {};
        const auto sum = ((zero + out[0]) + __builtin_shufflevector (out[0], out[0], 2, 3, 0, 1)) + out[1];
        return __builtin_shufflevector (sum, sum, 0, 1, 0, 1);
    }
};

inline int formantOfLane (int lane) noexcept
{
    return lane < 4 ? lane / 2 : 2;
}
} // namespace

void FormantBankKernel::loadStates (const Filters& filters) noexcept
{
    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int lane = 0; lane < numLanes; ++lane)
        {
            const auto& filter = filters[(size_t) (formantOfLane (lane) * 2 + stage)];
            s1[stage][lane] = filter.s1[lane % 2];
            s2[stage][lane] = filter.s2[lane % 2];
        }
    }
}

void FormantBankKernel::storeStates (Filters& filters) const noexcept
{
    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int lane = 0; lane < 6; ++lane)
        {
            auto& filter = filters[(size_t) (formantOfLane (lane) * 2 + stage)];
            filter.s1[lane % 2] = s1[stage][lane];
            filter.s2[lane % 2] = s2[stage][lane];
        }
    }
}

void FormantBankKernel::processChunk (float* left, float* right, int numSamples) noexcept
{
    process<false> (chunk.data(), left, right, std::min (numSamples, chunkSize));
}

void FormantBankKernel::processConstant (const SampleControl& control,
                                         float* left,
                                         float* right,
                                         int numSamples) noexcept
{
    process<true> (&control, left, right, numSamples);
}

template <bool constantControl>
void FormantBankKernel::process (const SampleControl* control, float* left, float* right, int numSamples) noexcept
{
    Floats z1[numStages][2], z2[numStages][2];

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int v = 0; v < 2; ++v)
        {
            z1[stage][v] = simd::load (s1[stage] + 4 * v);
            z2[stage][v] = simd::load (s2[stage] + 4 * v);
        }
    }

    const StageCoefficients constantFirst ((*control)[0]), constantSecond ((*control)[1]);

    for (int i = 0; i < numSamples; ++i)
    {
        const Floats x { left[i], right[i], left[i], right[i] };
        Floats y;

        if constexpr (constantControl)
        {
            y = constantSecond.process (constantFirst.process (x, z1[0], z2[0]), z1[1], z2[1]);
        }
        else
        {
            const StageCoefficients first (control[i][0]), second (control[i][1]);
            y = second.process (first.process (x, z1[0], z2[0]), z1[1], z2[1]);
        }

        left[i] = y[0];
        right[i] = y[1];
    }

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int v = 0; v < 2; ++v)
        {
            simd::store (s1[stage] + 4 * v, z1[stage][v]);
            simd::store (s2[stage] + 4 * v, z2[stage][v]);
        }
    }
}
