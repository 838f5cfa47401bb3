// Fills of device memory with zero or one for the drivers (orgbr, geqrf, gels, orgqr, orglq).
// V is the constant written, (V, 0) for a complex element; the element type follows from the
// pointer, so a driver writes SetVector<0>(n, x, incx). These are the entries the drivers call:
// there is no other layer in front of them. Float and Complex<float>, for the V given with each;
// each call queues at most one kernel on the default stream and returns, raising nothing.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// *p := V, one element (V = 1).
template <int V, class T>
void SetSingle(T* p);

// x[k incx] := V for k < n; with incx = lda it fills a row (V = 0). Does nothing when n or incx
// is 0 or negative.
template <int V, class T>
void SetVector(int n, T* x, int incx);

// A(i, j) := V on the m x n block, nothing else of A (V = 0). Does nothing when m, n or lda is 0
// or negative; lda >= m is the caller's.
template <int V, class T>
void SetMatrix(int m, int n, T* A, int lda);

// On the m x n block (m, n >= 1, lda >= m, not checked): V in the strict triangle opposite uplo,
// below the diagonal for uplo 'U', above it for any other letter; the diagonal one for diag 'U',
// zero for diag 'Z', and left alone for any other letter. The triangle that uplo names keeps its
// values. Letters are compared exactly, so ('l', 'u') acts as ('L', 'N'). (V = 0.)
template <int V, class T>
void SetTriangularMatrix(char uplo, char diag, int m, int n, T* A, int lda);

}  // namespace orva
