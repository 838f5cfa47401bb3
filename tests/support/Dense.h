// Host matrices for the tests of the drivers: column-major with a padded leading dimension,
// filled at random, with the norms and products that residual tests need, in double precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "DeviceArrays.h"

namespace testing_support {

template <class T>
struct HostMatrix {
    HostMatrix(int rows, int cols, int pad = 3, unsigned seed = 1)
        : m(rows),
          n(cols),
          ld(std::max(1, rows + pad)),
          a(Random<T>(static_cast<std::size_t>(ld) * std::max(cols, 1), seed)) {}
    T& operator()(int i, int j) { return a[static_cast<std::size_t>(i) + std::size_t(j) * ld]; }
    const T& operator()(int i, int j) const {
        return a[static_cast<std::size_t>(i) + std::size_t(j) * ld];
    }
    T* data() { return a.data(); }
    int m, n, ld;
    std::vector<T> a;
};

// max over columns of the sum of magnitudes: the 1-norm.
template <class T>
double OneNorm(const HostMatrix<T>& A) {
    double norm = 0;
    for (int j = 0; j < A.n; ++j) {
        double sum = 0;
        for (int i = 0; i < A.m; ++i) sum += Magnitude(A(i, j));
        norm = std::max(norm, sum);
    }
    return norm;
}

// The rows below m, the caller's padding, hold what they held.
template <class T>
::testing::AssertionResult PaddingKept(const HostMatrix<T>& after, const HostMatrix<T>& before) {
    for (int j = 0; j < before.n; ++j)
        for (int i = before.m; i < before.ld; ++i)
            if (std::memcmp(&after(i, j), &before(i, j), sizeof(T)) != 0)
                return ::testing::AssertionFailure() << "padding (" << i << ", " << j << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
