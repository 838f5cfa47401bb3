// Transposes of device matrices, for larfb, bdsqr and the transposed LU.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// B (n x m) := A^T, or A^H when conj and T is complex; A (m x n) is only read. Argument errors
// as LAPACK numbers them (m, n, A, lda, B, ldb; the leading dimensions are tested first). An
// empty matrix does nothing.
template <class T, bool conj>
void Transpose(T* B, int ldb, const T* A, int lda, int m, int n);

// The leading n x n block of A := its transpose; nothing else of A is touched.
template <class T, bool conj>
void TransposeInplace(T* A, int lda, int n);

}  // namespace orva
