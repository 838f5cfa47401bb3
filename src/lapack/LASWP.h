// Row and column interchanges of a device matrix, given as the 1-based pivots of an LU
// factorisation in host memory, for getrf and getrs.
#pragma once

#include <cuda_runtime.h>

#include <cstdint>

#include "orvadev/Complex.h"

namespace orva {

// One launch's share of the interchanges, passed by value as a kernel argument: position k0 + c
// is exchanged with the zero-based row (column form: column) pivotRows[c], for c below the
// launch's count. The entries are 32-bit, so any row of an int-sized matrix can be named; those
// from count on are not read.
struct swstruct {
    static constexpr int kCapacity = 16;
    std::int32_t pivotRows[kCapacity];
};

// For k = k1, ..., k2 in turn, row k of the n columns of A is exchanged with row ipiv(k) (both
// 1-based; ipiv(k) is ipiv[k - 1]), each on the matrix the previous ones left. ipiv is host
// memory and is read before the call returns, so the caller may reuse it at once; A changes later,
// in the stream's order (the default stream without one). incx is not examined: the interchanges
// always run forward. Argument errors, tested when n is not 0: n (-1), A null (-2), lda < 0 (-3),
// k1 < 1 (-4), k2 < 0 (-5), ipiv null (-6). n = 0 or k1 > k2 does nothing.
template <class T>
void Laswp(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx);
template <class T>
void Laswp(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx, cudaStream_t stream);

// The same as column interchanges: column k of the n rows of A with column ipiv(k). The third
// test is lda < n (-3).
template <class T>
void LaswpCol(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx);
template <class T>
void LaswpCol(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx, cudaStream_t stream);

}  // namespace orva
