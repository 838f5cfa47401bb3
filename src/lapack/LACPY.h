// The copy of a device matrix or of one of its triangles, with LAPACK's arguments (for gesvd).
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// B := A on the part that uplo names: 'U' the upper triangle, 'L' the lower one (each with the
// diagonal, relative to i = j also when m != n), 'A' or 'F' all of the m x n matrix; lower case
// is accepted. Nothing else of B is touched; A is only read. Raises an argument error with
// LAPACK's numbers before launching anything: uplo -1, m < 0 -2, n < 0 -3, and only for a
// non-empty matrix a null A -4, lda < max(1, m) -5, a null B -6, ldb < max(1, m) -7. An empty
// matrix does nothing. Float and Complex<float>.
template <class T>
void Lacpy(char uplo, int m, int n, const T* A, int lda, T* B, int ldb);

}  // namespace orva
