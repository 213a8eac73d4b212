#include "engine/SoftClip.h"

#include <cstring>

namespace
{
void applyOneByOne (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = SoftClip::apply (samples[i]);
}

#if defined(__x86_64__) || defined(__i386__)

/** Four samples in four-double vectors. (It takes a pointer, so that no vector crosses
    into it from the AVX2 function, which inlines it.) */
[[gnu::always_inline]] inline void applyToFour (float* samples) noexcept
{
    simd::Floats x;
    std::memcpy (&x, samples, sizeof (x));
    simd::Doubles4 wide;
    simd::toDoubles4 (x, wide);
    x = __builtin_convertvector(SoftClip::curve (wide), simd::Floats);
    std::memcpy (samples, &x, sizeof (x));
}

[[gnu::target ("avx2"), gnu::flatten]] void applyFourByFour (float* left, float* right, int numSamples) noexcept
{
    const auto vectorEnd = numSamples & ~3;

    for (int i = 0; i < vectorEnd; i += 4)
    {
        applyToFour (left + i);
        applyToFour (right + i);
    }

    // At most three samples are left (a count the compiler knows is too short to vectorise).
    applyOneByOne (left + vectorEnd, numSamples & 3);
    applyOneByOne (right + vectorEnd, numSamples & 3);
}
#endif
} // namespace

void SoftClip::applyToSamples (float* left, float* right, int numSamples, simd::InstructionSet set) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    if (set == simd::InstructionSet::avx2)
    {
        applyFourByFour (left, right, numSamples);
        return;
    }
#else
    (void) set;
#endif

    applyOneByOne (left, numSamples);
    applyOneByOne (right, numSamples);
}
