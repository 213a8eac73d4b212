#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

/**
    Four floats, four 32-bit integers or two doubles in one register (SSE on x86, NEON on
    ARM) through the compiler's vector extensions. Their arithmetic is element-wise IEEE,
    as the scalar code is, so a lane computes exactly what the same expression computes on
    one number. Comparisons give masks: all bits set where true, 0 where false.
*/
namespace simd
{
/** The vector instructions the engine's wide paths run on: four-float vectors (SSE on x86,
    NEON on ARM), or eight floats and four doubles with AVX2 where the processor has it.
    The arithmetic, and so the result, is the same on each. */
enum class InstructionSet
{
    sse,
    avx2
};

inline bool isSupported (InstructionSet set) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    if (set == InstructionSet::avx2)
        return __builtin_cpu_supports ("avx2") != 0;
#else
    if (set == InstructionSet::avx2)
        return false;
#endif

    return true;
}

/** The widest instruction set the processor supports. */
inline InstructionSet getWidestInstructionSet() noexcept
{
    return isSupported (InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::sse;
}

using Floats = float __attribute__ ((vector_size (16)));
using Ints = int32_t __attribute__ ((vector_size (16)));
using Doubles = double __attribute__ ((vector_size (16)));

static_assert (std::is_same_v<decltype (Floats {} < Floats {}), Ints>, "float comparisons give Ints masks");

template <typename T>
inline Floats load (const T* source) noexcept
{
    Floats v;
    std::memcpy (&v, source, sizeof (Floats));
    return v;
}

inline void store (float* destination, Floats v) noexcept
{
    std::memcpy (destination, &v, sizeof (Floats));
}

/** whenSet where the mask is set, otherwise elsewhere (a blend where the instruction set
    has one). */
inline Floats select (Ints mask, Floats whenSet, Floats otherwise) noexcept
{
    return mask ? whenSet : otherwise;
}

inline Ints select (Ints mask, Ints whenSet, Ints otherwise) noexcept
{
    return mask ? whenSet : otherwise;
}

/** The square root of each lane, correctly rounded as std::sqrt is. */
inline Floats sqrt (Floats v) noexcept
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps (v);
#else
    for (int lane = 0; lane < 4; ++lane)
        v[lane] = __builtin_sqrtf (v[lane]);

    return v;
#endif
}

inline bool all (Ints mask) noexcept
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps ((Floats) mask) == 15;
#else
    const auto pairs = mask & __builtin_shufflevector (mask, mask, 2, 3, 0, 1);
    return (pairs[0] & pairs[1]) != 0;
#endif
}

inline bool any (Ints mask) noexcept
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps ((Floats) mask) != 0;
#else
    const auto pairs = mask | __builtin_shufflevector (mask, mask, 2, 3, 0, 1);
    return (pairs[0] | pairs[1]) != 0;
#endif
}

/** Lanes 0 and 1, or 2 and 3, in double precision. (GCC makes single-lane conversions of
    the generic form, some of them waiting on the register the last one left; its
    two-lane instruction is taken instead.) */
#if defined(__GNUC__) && ! defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
inline Doubles lowHalf (Floats v) noexcept
{
    return __builtin_ia32_cvtps2pd (v);
}

inline Doubles highHalf (Floats v) noexcept
{
    return __builtin_ia32_cvtps2pd ((Floats) __builtin_shufflevector ((Ints) v, (Ints) v, 2, 3, 2, 3));
}
#else
inline Doubles lowHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 0, 1), Doubles);
}

inline Doubles highHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 2, 3), Doubles);
}
#endif

/** Four doubles: the AVX2 paths' double-precision vector. */
using Doubles4 = double __attribute__ ((vector_size (32)));

/** Four floats as four doubles, for the AVX2 paths. GCC splits the generic conversion into
    halves joined through a register that the next conversion waits on, so that every
    conversion in a loop waits for the one before; it takes the instruction itself. (The
    result comes back through a reference, so that no four-double vector crosses between
    code built for AVX2 and code that is not, should a call be left in place.) */
#if defined(__GNUC__) && ! defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target ("avx2")]] inline void toDoubles4 (Floats v, Doubles4& out) noexcept
{
    out = __builtin_ia32_cvtps2pd256 (v);
}
#else
[[gnu::always_inline]] inline void toDoubles4 (Floats v, Doubles4& out) noexcept
{
    out = __builtin_convertvector(v, Doubles4);
}
#endif

/** Two pairs of doubles rounded to four floats, low pair first. */
inline Floats toFloats (Doubles low, Doubles high) noexcept
{
    using Pair = float __attribute__ ((vector_size (8)));
    return __builtin_shufflevector (__builtin_convertvector(low, Pair),
                                    __builtin_convertvector(high, Pair),
                                    0,
                                    1,
                                    2,
                                    3);
}
} // namespace simd
