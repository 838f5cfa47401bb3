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

// The options and shape of a trsm or trmm call: B m x n, A of the order that the side gives, both
// with padded leading dimensions.
struct TriangularShape {
    char side, uplo, transa, diag;
    int m, n, order, lda, ldb;

    TriangularShape(const char* options, int rows, int cols)
        : side(options[0]),
          uplo(options[1]),
          transa(options[2]),
          diag(options[3]),
          m(rows),
          n(cols),
          order(Left() ? rows : cols),
          lda(order + 3),
          ldb(rows + 2) {}

    bool Left() const { return (side & ~0x20) == 'L'; }

    // Whether element (i, j) of A is read: its triangle, the diagonal unless it is a unit one.
    bool Stored(int i, int j) const {
        if (i >= order) return false;
        if (i == j) return (diag & ~0x20) == 'N';
        return (uplo & ~0x20) == 'U' ? i < j : i > j;
    }

    // op(A) densely, with zeros outside the triangle and ones on a unit diagonal.
    template <class T>
    std::vector<Wide> DenseOp(const std::vector<T>& a) const {
        const char t = static_cast<char>(transa & ~0x20);
        std::vector<Wide> op(static_cast<std::size_t>(order) * order, 0);
        for (int j = 0; j < order; ++j)
            for (int i = 0; i < order; ++i) {
                const int r = t == 'N' ? i : j, s = t == 'N' ? j : i;
                const Wide v = Stored(r, s) ? Widen(At(a, r, s, lda)) : r == s ? 1 : 0;
                At(op, i, j, order) = t == 'C' ? std::conj(v) : v;
            }
        return op;
    }
};

}  // namespace testing_support
