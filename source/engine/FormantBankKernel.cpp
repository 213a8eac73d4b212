#include "engine/FormantBankKernel.h"

#include <algorithm>
#include <cstring>

/*
    Lane layout of one stage: F1 left, F1 right, F2 left, F2 right, F3 left, F3 right, and
    F3 left, F3 right again (a copy that is computed and never read). With four-float
    vectors a stage is two vectors (F1 F1 F2 F2 and F3 F3 F3 F3), with eight-float vectors
    (AVX2) one. Either way every lane computes the scalar filter's expressions in the
    scalar order, so both give the same bits; only the number of instructions differs.
*/
namespace
{
using StageControl = FormantBankKernel::StageControl;
using SampleControl = FormantBankKernel::SampleControl;

using Floats4 = float __attribute__ ((vector_size (16)));
using Floats8 = float __attribute__ ((vector_size (32)));

template <typename V>
using MaskOf = decltype (V {} < V {});

/** How the outputs of a run are formed. */
enum class Levels
{
    any, // a formant may be off (level 0 or below): it gives nothing and keeps its state
    allOn, // every formant is on: no masks
    allUnity, // every formant is on at level 1 exactly, where x * 1 is x
};

template <typename V>
[[gnu::always_inline]] inline V loadLanes (const float* source) noexcept
{
    V v;
    std::memcpy (&v, source, sizeof (V));
    return v;
}

template <typename V>
[[gnu::always_inline]] inline void storeLanes (float* destination, V v) noexcept
{
    std::memcpy (destination, &v, sizeof (V));
}

template <typename V>
[[gnu::always_inline]] inline V select (MaskOf<V> mask, V whenSet, V otherwise) noexcept
{
    return mask ? whenSet : otherwise;
}

/** One stage's coefficients in lane layout: numVectors vectors of type V. */
template <typename V, int numVectors>
struct StageLanes
{
    static constexpr int width = (int) (sizeof (V) / sizeof (float));
    static_assert (width * numVectors == 8);

    V g[numVectors], feedback[numVectors], denominator[numVectors], gain[numVectors], level[numVectors];
    MaskOf<V> active[numVectors];

    [[gnu::always_inline]] explicit StageLanes (const StageControl& control) noexcept
    {
        const V zero {};

        spread (control.g, g);
        spread (control.feedback, feedback);
        spread (control.denominator, denominator);
        spread (control.gain, gain);
        spread (control.level, level);

        for (int v = 0; v < numVectors; ++v)
            active[v] = level[v] > zero;
    }

    /** A record's formant lanes (F1, F2, F3) over the two channels of the lane layout. */
    [[gnu::always_inline]] static void spread (const float* formants, V (&lanes)[numVectors]) noexcept
    {
        const auto f = loadLanes<Floats4> (formants);

        if constexpr (numVectors == 1)
        {
            lanes[0] = __builtin_shufflevector (f, f, 0, 0, 1, 1, 2, 2, 2, 2);
        }
        else
        {
            lanes[0] = __builtin_shufflevector (f, f, 0, 0, 1, 1);
            lanes[1] = __builtin_shufflevector (f, f, 2, 2, 2, 2);
        }
    }

    /** The stage's output for the input pair in lanes 0 and 1 of x (repeated in the
        others), in lanes 0 and 1 (and repeated). */
    template <Levels levels>
    [[gnu::always_inline]] V process (V x, V (&s1)[numVectors], V (&s2)[numVectors]) const noexcept
    {
        V out[numVectors];

        for (int v = 0; v < numVectors; ++v)
        {
            const auto z1 = s1[v];
            const auto z2 = s2[v];
            const auto hp = (x - feedback[v] * z1 - z2) / denominator[v];
            const auto hpg = hp * g[v];
            const auto bp = hpg + z1;
            const auto bpg = bp * g[v];
            const auto lp = bpg + z2;

            if constexpr (levels == Levels::any)
            {
                s1[v] = select (active[v], bp + hpg, z1);
                s2[v] = select (active[v], bpg + lp, z2);
                out[v] = (V) ((MaskOf<V>) (bp * gain[v] * level[v]) & active[v]);
            }
            else
            {
                s1[v] = bp + hpg;
                s2[v] = bpg + lp;
                out[v] = levels == Levels::allUnity ? bp * gain[v] : bp * gain[v] * level[v];
            }
        }

        // Per channel (0 + F1) + F2 + F3, the order in which the formants are summed
        // one at a time.
        const Floats4 zero {};
        Floats4 low, high;

        if constexpr (numVectors == 2)
        {
            low = out[0];
            high = out[1];
        }
        else
        {
            low = __builtin_shufflevector (out[0], out[0], 0, 1, 2, 3);
            high = __builtin_shufflevector (out[0], out[0], 4, 5, 6, 7);
        }

        const auto sum = ((zero + low) + __builtin_shufflevector (low, low, 2, 3, 0, 1)) + high;

        if constexpr (numVectors == 2)
            return __builtin_shufflevector (sum, sum, 0, 1, 0, 1);
        else
            return __builtin_shufflevector (sum, sum, 0, 1, 0, 1, 0, 1, 0, 1);
    }
};

/** The filtering of numSamples in place, with one record for all samples or record i for
    sample i; the states are those of FormantBankKernel (two stages of eight lanes). With
    sharedStages, stage 0's record of each sample stands for both stages. */
template <typename V, int numVectors, bool constantControl, Levels levels, bool sharedStages = false>
[[gnu::always_inline]] inline void filterLanes (const SampleControl* control,
                                                float* left,
                                                float* right,
                                                int numSamples,
                                                float (&s1)[2][8],
                                                float (&s2)[2][8]) noexcept
{
    using Stage = StageLanes<V, numVectors>;
    constexpr auto width = Stage::width;
    V z1[2][numVectors], z2[2][numVectors];

    for (int stage = 0; stage < 2; ++stage)
    {
        for (int v = 0; v < numVectors; ++v)
        {
            z1[stage][v] = loadLanes<V> (s1[stage] + width * v);
            z2[stage][v] = loadLanes<V> (s2[stage] + width * v);
        }
    }

    const Stage constantFirst ((*control)[0]), constantSecond ((*control)[1]);

    for (int i = 0; i < numSamples; ++i)
    {
        const Floats4 pair { left[i], right[i], left[i], right[i] };
        V x;

        if constexpr (numVectors == 2)
            x = pair;
        else
            x = __builtin_shufflevector (pair, pair, 0, 1, 2, 3, 0, 1, 2, 3); // (pair holds left, right twice)

        V y;

        if constexpr (constantControl)
        {
            y = constantSecond.template process<levels> (constantFirst.template process<levels> (x, z1[0], z2[0]),
                                                         z1[1],
                                                         z2[1]);
        }
        else
        {
            const Stage first (control[i][0]);

            if constexpr (sharedStages)
            {
                y = first.template process<levels> (first.template process<levels> (x, z1[0], z2[0]), z1[1], z2[1]);
            }
            else
            {
                const Stage second (control[i][1]);
                y = second.template process<levels> (first.template process<levels> (x, z1[0], z2[0]), z1[1], z2[1]);
            }
        }

        left[i] = y[0];
        right[i] = y[1];
    }

    for (int stage = 0; stage < 2; ++stage)
    {
        for (int v = 0; v < numVectors; ++v)
        {
            storeLanes (s1[stage] + width * v, z1[stage][v]);
            storeLanes (s2[stage] + width * v, z2[stage][v]);
        }
    }
}

using Filter = void (*) (const SampleControl*, float*, float*, int, float (&)[2][8], float (&)[2][8]) noexcept;

template <bool constantControl, Levels levels, bool sharedStages>
void filterWithSse (const SampleControl* control,
                    float* left,
                    float* right,
                    int numSamples,
                    float (&s1)[2][8],
                    float (&s2)[2][8]) noexcept
{
    filterLanes<Floats4, 2, constantControl, levels, sharedStages> (control, left, right, numSamples, s1, s2);
}

#if defined(__x86_64__) || defined(__i386__)
#define TESSARA_HAS_AVX2_PATH 1

template <bool constantControl, Levels levels, bool sharedStages>
[[gnu::target ("avx2"), gnu::flatten]] void filterWithAvx2 (const SampleControl* control,
                                                            float* left,
                                                            float* right,
                                                            int numSamples,
                                                            float (&s1)[2][8],
                                                            float (&s2)[2][8]) noexcept
{
    filterLanes<Floats8, 1, constantControl, levels, sharedStages> (control, left, right, numSamples, s1, s2);
}
#endif

template <bool constantControl, bool sharedStages = false>
Filter chooseFilter (FormantBankKernel::InstructionSet set, Levels levels) noexcept
{
#if TESSARA_HAS_AVX2_PATH
    if (set == FormantBankKernel::InstructionSet::avx2)
    {
        switch (levels)
        {
            case Levels::any:
                return filterWithAvx2<constantControl, Levels::any, sharedStages>;
            case Levels::allOn:
                return filterWithAvx2<constantControl, Levels::allOn, sharedStages>;
            case Levels::allUnity:
                return filterWithAvx2<constantControl, Levels::allUnity, sharedStages>;
        }
    }
#else
    (void) set;
#endif

    switch (levels)
    {
        case Levels::allOn:
            return filterWithSse<constantControl, Levels::allOn, sharedStages>;
        case Levels::allUnity:
            return filterWithSse<constantControl, Levels::allUnity, sharedStages>;
        case Levels::any:
            break;
    }

    return filterWithSse<constantControl, Levels::any, sharedStages>;
}

/** What the levels of a run's records allow (of stage 0's alone, where its records stand
    for both stages). */
Levels levelsOf (const SampleControl* records, int numRecords, bool sharedStages = false) noexcept
{
    const simd::Floats zero {}, one { 1.0f, 1.0f, 1.0f, 1.0f };
    auto on = ~simd::Ints {}, unity = ~simd::Ints {};
    const auto numStages = sharedStages ? 1 : FormantBankKernel::numStages;

    for (int i = 0; i < numRecords; ++i)
    {
        for (int s = 0; s < numStages; ++s)
        {
            const auto& stage = records[i][(size_t) s];

            for (int lane = 0; lane < StageControl::numLanes; lane += 4)
            {
                const auto level = simd::load (stage.level + lane);
                on &= level > zero;
                unity &= level == one;
            }
        }
    }

    return simd::all (unity) ? Levels::allUnity : (simd::all (on) ? Levels::allOn : Levels::any);
}

/** The formant a lane of the filters' state belongs to (F1 left, F1 right, F2 left, F2
    right, then F3). */
inline int formantOfLane (int lane) noexcept
{
    return lane < 4 ? lane / 2 : 2;
}
} // namespace

//==============================================================================
void FormantBankKernel::setInstructionSet (InstructionSet set) noexcept
{
    if (isSupported (set))
        instructionSet = set;
}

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

void FormantBankKernel::processChunk (float* left,
                                      float* right,
                                      int numSamples,
                                      bool allLevelsOne,
                                      bool sharedStages) noexcept
{
    const auto n = std::min (numSamples, chunkSize);
    const auto levels = allLevelsOne ? Levels::allUnity : levelsOf (chunk.data(), n, sharedStages);
    const auto filter = sharedStages ? chooseFilter<false, true> (instructionSet, levels)
                                     : chooseFilter<false> (instructionSet, levels);
    filter (chunk.data(), left, right, n, s1, s2);
}

void FormantBankKernel::processConstant (const SampleControl& control,
                                         float* left,
                                         float* right,
                                         int numSamples) noexcept
{
    chooseFilter<true> (instructionSet, levelsOf (&control, 1)) (&control, left, right, numSamples, s1, s2);
}
