// The difference of two device matrices, either possibly transposed, stored over the first.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// For 0 <= i < m and 0 <= j < n: op(A)(i, j) - op(B)(i, j) is stored where op(A)(i, j) is read
// from A. op(X) is X for any letter but 'T' and 'C' (upper case), which both mean the conjugate
// transpose (the plain transpose for a real T). So with transa 'N', A is m x n and A := A - op(B);
// otherwise A is n x m. B is m x n for transb 'N' and n x m otherwise. Nothing is checked: m and
// n are at least 1, the leading dimensions fit, and B shares no element with A.
template <class T>
void SubtractMatrix(char transa, char transb, int m, int n, T* A, int lda, T* B, int ldb);

}  // namespace orva
