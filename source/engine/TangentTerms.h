#pragma once

#include <type_traits>

/**
    tan (y) = numerator / denominator for y in [0, pi / 4], by a rational approximation
    accurate to double precision. It is written once for a double and for vectors of
    doubles (two or four lanes), so that the band filter's scalar and vectorised coefficient
    updates give the same bits. (Always inlined: the vectorised paths built for AVX2 take
    it into their own code, at any optimisation level.)
*/
template <typename T>
struct TangentTerms
{
    T numerator, denominator;

    [[gnu::always_inline]] explicit TangentTerms (T y) noexcept
    {
        const T z = y * y;
        const T p =
            (c (-1.30936939181383777646e4) * z + c (1.15351664838587416140e6)) * z - c (1.79565251976484877988e7);
        const T q =
            (((z + c (1.36812963470692954678e4)) * z - c (1.32089234440210967447e6)) * z + c (2.50083801823357915839e7))
                * z
            - c (5.38695755929454629881e7);
        numerator = y * (q + z * p);
        denominator = q;
    }

private:
    /** A constant in every lane (for a plain double, the double itself). */
    [[gnu::always_inline]] static constexpr T c (double value) noexcept
    {
        if constexpr (std::is_same_v<T, double>)
            return value;
        else
            return T {} + value;
    }
};
