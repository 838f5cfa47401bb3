// The transposed matrix-vector product that the BLAS layer's gemv launches itself.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// y := alpha op(A) x + beta y with op(A) = A^T, or A^H when conj, for m, n >= 1, lda >= m and
// positive increments. y is not read when beta is zero.
template <class T>
void GemvTransposed(bool conj, int m, int n, T alpha, const T* A, int lda, const T* x, int incx,
                    T beta, T* y, int incy);

}  // namespace orva
