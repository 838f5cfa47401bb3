// Reference answers computed on the host in double precision, independent of any BLAS.
#pragma once

#include <complex>
#include <vector>

#include "DeviceArrays.h"

namespace testing_support {

// Element (i, j) of op(X) for the letter trans, X column-major with leading dimension ld.
template <class T>
Wide Op(const std::vector<T>& x, int ld, char trans, int i, int j) {
    const char t = static_cast<char>(trans & ~0x20);
    if (t == 'N') return Widen(At(x, i, j, ld));
    const Wide v = Widen(At(x, j, i, ld));
    return t == 'C' ? std::conj(v) : v;
}

// A matrix of values in [-1, 1) whose diagonal is large enough that it is well conditioned as a
// triangle.
template <class T>
std::vector<T> Triangular(int n, int ld, unsigned seed) {
    std::vector<T> a = Random<T>(static_cast<std::size_t>(ld) * n, seed);
    for (int i = 0; i < n; ++i) At(a, i, i, ld) = Narrow<T>(Wide(2.0 + n / 8.0, 0.5));
    return a;
}

}  // namespace testing_support
