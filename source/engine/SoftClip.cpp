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

[[gnu::target ("avx2"), gnu::flatten]] void applyFourByFour (float* samples, int numSamples) noexcept
{
    auto i = 0;

    for (; i + 4 <= numSamples; i += 4)
        applyToFour (samples + i);

    applyOneByOne (samples + i, numSamples - i);
}
#endif
} // namespace

void SoftClip::applyToSamples (float* samples, int numSamples, simd::InstructionSet set) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    if (set == simd::InstructionSet::avx2)
    {
        applyFourByFour (samples, numSamples);
        return;
    }
#else
    (void) set;
#endif

    applyOneByOne (samples, numSamples);
}
