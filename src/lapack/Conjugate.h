// Conjugation of a device matrix in place, for the complex Householder drivers.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// A := conj(A) on the m x n matrix A. Argument errors as LAPACK numbers them (m, n, A, lda); lda
// is tested before A, against m itself. An empty matrix does nothing and A may then be null. For a
// real T this checks nothing and does nothing, so that real and complex drivers share one call.
template <class T>
void ConjugateMatrix(int m, int n, T* A, int lda);

}  // namespace orva
