#pragma once
// Counter arithmetic that stops at the ends of int: a counter read from a file may already sit
// at the edge, and wrapping would turn a fortune of coins into a debt.

#include <limits>

namespace qv {

/// a + b, held within the range of int.
constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

/// a × b, held within the range of int.
constexpr int SaturatingMul(int a, int b) {
    int product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<int>::min()
                                  : std::numeric_limits<int>::max();
    return product;
}

}  // namespace qv
