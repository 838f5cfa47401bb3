// The fill of a device matrix or of one of its triangles, with LAPACK's arguments (for gesvd and
// gels).
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// A(i, j) := beta for i = j and alpha elsewhere, on the part of the m x n matrix that uplo names:
// 'U' the upper triangle, 'L' the lower one, 'A' or 'F' all of it; lower case is accepted. The
// diagonal is written for every uplo, nothing outside the part. Raises an argument error with
// LAPACK's numbers before launching anything: uplo -1, m < 0 -2, n < 0 -3, and only for a
// non-empty matrix a null A -6, lda < max(1, m) -7. An empty matrix does nothing. Float and
// Complex<float>.
template <class T>
void Laset(char uplo, int m, int n, T alpha, T beta, T* A, int lda);

}  // namespace orva
