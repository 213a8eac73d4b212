#include "engine/FormantBankKernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Four floats in one register (SSE on x86, NEON on ARM) through the compiler's vector
// extensions; their arithmetic is element-wise IEEE, as the scalar code is.
using Vec = float __attribute__ ((vector_size (16)));
using Bits = int32_t __attribute__ ((vector_size (16)));

template <typename T>
inline Vec load (const T* source) noexcept
{
    Vec v;
    std::memcpy (&v, source, sizeof (Vec));
    return v;
}

inline void store (float* destination, Vec v) noexcept
{
    std::memcpy (destination, &v, sizeof (Vec));
}

inline Vec select (Bits mask, Vec whenSet, Vec otherwise) noexcept
{
    return (Vec) (((Bits) whenSet & mask) | ((Bits) otherwise & ~mask));
}

/** The coefficients of one stage in lane layout. */
struct StageCoefficients
{
    Vec g[2], feedback[2], denominator[2], gain[2], level[2];
    Bits active[2];

    StageCoefficients (const FormantBankKernel::SampleControl& control, int stage) noexcept
    {
        // Records { g, gain, damping, level } of F1, F2 and F3 of this stage.
        const auto a = load (&control[(size_t) stage]);
        const auto b = load (&control[(size_t) (2 + stage)]);
        const auto c = load (&control[(size_t) (4 + stage)]);

        Vec r[2];
        g[0] = __builtin_shufflevector (a, b, 0, 0, 4, 4);
        gain[0] = __builtin_shufflevector (a, b, 1, 1, 5, 5);
        r[0] = __builtin_shufflevector (a, b, 2, 2, 6, 6);
        level[0] = __builtin_shufflevector (a, b, 3, 3, 7, 7);
        g[1] = __builtin_shufflevector (c, c, 0, 0, 0, 0);
        gain[1] = __builtin_shufflevector (c, c, 1, 1, 1, 1);
        r[1] = __builtin_shufflevector (c, c, 2, 2, 2, 2);
        level[1] = __builtin_shufflevector (c, c, 3, 3, 3, 3);

        const Vec zero {};

        for (int v = 0; v < 2; ++v)
        {
            // The expressions of BandFilter::filterSample, lane by lane.
            feedback[v] = 2.0f * r[v] + g[v];
            denominator[v] = 2.0f * r[v] * g[v] + 1.0f + g[v] * g[v];
            active[v] = level[v] > zero;
        }
    }

    /** The stage's output for the input pair in lanes 0 and 1 of x (repeated in 2 and 3). */
    Vec process (Vec x, Vec (&s1)[2], Vec (&s2)[2]) const noexcept
    {
        Vec out[2];

        for (int v = 0; v < 2; ++v)
        {
            const auto z1 = s1[v];
            const auto z2 = s2[v];
            const auto hp = (x - feedback[v] * z1 - z2) / denominator[v];
            const auto hpg = hp * g[v];
            const auto bp = hpg + z1;
            const auto bpg = bp * g[v];
            const auto lp = bpg + z2;

            s1[v] = select (active[v], bp + hpg, z1);
            s2[v] = select (active[v], bpg + lp, z2);
            out[v] = (Vec) ((Bits) (bp * gain[v] * level[v]) & active[v]);
        }

        // Per channel (0 + F1) + F2 + F3, the order in which the formants are summed
        // one at a time.
        const Vec zero {};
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
    Vec z1[numStages][2], z2[numStages][2];

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int v = 0; v < 2; ++v)
        {
            z1[stage][v] = load (s1[stage] + 4 * v);
            z2[stage][v] = load (s2[stage] + 4 * v);
        }
    }

    const StageCoefficients constantFirst (*control, 0), constantSecond (*control, 1);

    for (int i = 0; i < numSamples; ++i)
    {
        const Vec x { left[i], right[i], left[i], right[i] };
        Vec y;

        if constexpr (constantControl)
        {
            y = constantSecond.process (constantFirst.process (x, z1[0], z2[0]), z1[1], z2[1]);
        }
        else
        {
            const StageCoefficients first (control[i], 0), second (control[i], 1);
            y = second.process (first.process (x, z1[0], z2[0]), z1[1], z2[1]);
        }

        left[i] = y[0];
        right[i] = y[1];
    }

    for (int stage = 0; stage < numStages; ++stage)
    {
        for (int v = 0; v < 2; ++v)
        {
            store (s1[stage] + 4 * v, z1[stage][v]);
            store (s2[stage] + 4 * v, z2[stage][v]);
        }
    }
}
