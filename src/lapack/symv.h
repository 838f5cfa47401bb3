// The tiled symmetric and Hermitian matrix-vector product that the BLAS layer's device symv and
// hemv launch for large orders.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// y := alpha A x + beta y for the n x n matrix A, symmetric for a real T and Hermitian for a
// complex one, of which only the triangle uplo names is read ('U' or 'L', upper case, checked by
// the caller); the imaginary parts of a Hermitian diagonal are taken as zero. Needs n >= 1,
// lda >= n, incx >= 1 and incy >= 1, and ceil(n / 32) blocks within the device's x grid limit;
// the BLAS layer calls it from n = 1200 on. y is not read when beta is zero.
//
// With work null the partial sums go into y by atomic additions, whose order, and so the last
// bits of y, may differ from run to run. Otherwise work is a device buffer of at least
// n ceil(n / 32) elements; its first n ceil(n / 32) are cleared and used, one vector of n per tile
// of 32 rows, and added into y in a fixed order, so the result is the same on every run. The work
// goes to the default stream and the call returns without waiting.
template <class T>
void symvTiled(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y, int incy,
               T* work);

}  // namespace orva
