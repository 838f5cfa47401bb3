// The GPU level-2 operations on device pointers.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// y := alpha op(A) x + beta y. The transposed products with positive increments and a nonzero
// alpha run in the library's own kernel, everything else in cuBLAS. Checks its arguments as gemv
// does.
template <class T>
void gemv(char trans, int m, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta,
          T* y, int incy);

// y := alpha A x + beta y, A symmetric (real types) or Hermitian (complex types), only the uplo
// triangle read: cuBLAS below order 1200 and for a zero alpha, the tiled kernels otherwise.
// Returns success (0): a refusal or a failure raises.
template <class T>
int symv(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y,
         int incy);

}  // namespace orva
