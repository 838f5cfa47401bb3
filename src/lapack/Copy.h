// Copies in device memory for the drivers: matrix blocks (geqrf, larfb) and a real vector into
// a vector of the element type (gebrd's diagonals). Float and Complex<float>; each call queues
// one kernel on the default stream and returns.
#pragma once

#include <cstdint>

#include "orvadev/Complex.h"

namespace orva {

// dst(i, j) := src(i, j) for the m x n block; the rest of dst, its padding included, is not
// touched. Nothing is checked: m, n >= 1, lddst >= m and ldsrc >= m are the caller's.
template <class T>
void CopyMatrix(int m, int n, T* dst, int lddst, const T* src, int ldsrc);

// y[k incy] := x[k incx] for k < n, a complex y getting (x[k incx], 0); with incy = lda + 1 it
// fills a diagonal, which is why incy is 64-bit. Does nothing when n, incy or incx is 0 or
// negative; checks nothing else.
template <class T>
void CopyVectorRealToComplex(int n, T* y, std::int64_t incy, const typename ToReal<T>::type* x,
                             int incx);

}  // namespace orva
