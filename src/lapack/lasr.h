// Plane rotations of a device matrix, for the singular vectors of bdsqr.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// A := P A (side 'L') or A := A P^T (side 'R') for the m x n matrix A, where P is the product of
// the plane rotations k = 0 .. m - 2 (side 'L') or 0 .. n - 2 (side 'R') between rows (columns) k
// and k + 1, in the order direct gives: 'F' rotation 0 first, 'B' the last first. Rotation k has
// cosine c[k] and sine s[k], real also for a complex A, and maps the pair (u, v) of row (column)
// k and k + 1 to (c u + s v, c v - s u). The letters may come in either case. c, s and A are
// device pointers; nothing of A outside its m x n part is touched. The work goes to the default
// stream and the call returns without waiting.
//
// Argument errors as LAPACK numbers them: side -1, pivot -2, direct -3, m < 0 -4, n < 0 -5 (each
// whatever the other dimension is); whenever there is a rotation to apply (side 'L': m >= 2 and
// n >= 1, side 'R': n >= 2 and m >= 1), c null -6, s null -7, A null -8 and lda < max(1, m) -9.
// Pivot 'T' and 'B' are valid letters that this routine does not implement:
// FeatNotImplException. Without a rotation nothing is launched and A is not touched. In single
// precision each product with c or s is rounded on its own.
template <class T>
void Lasr(char side, char pivot, char direct, int m, int n, typename ToReal<T>::type* c,
          typename ToReal<T>::type* s, T* A, int lda);

}  // namespace orva
