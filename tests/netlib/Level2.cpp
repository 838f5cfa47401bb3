// The Fortran symbols of the level-2 routines that the library offers.
#include "Adapter.h"

#define ADAPTER_GEMV(P, p, T)                                                                   \
    ADAPTER_ROUTINE(                                                                            \
        P, p, gemv,                                                                             \
        (const char* trans, const int* m, const int* n, const T* alpha, T* A, const int* lda,   \
         T* x, const int* incx, const T* beta, T* y, const int* incy, std::size_t transLength), \
        false, (*trans, *m, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy),                    \
        (trans, m, n, alpha, A, lda, x, incx, beta, y, incy, transLength))
ADAPTER_ALL_PRECISIONS(ADAPTER_GEMV)

// symv, and hemv for the complex types. The library answers an increment below 1 with status 6
// by design, where the reference runs a negative one backwards and refuses 0 as an argument
// error; such a call is the host BLAS's.
#define ADAPTER_SYMMETRIC_VECTOR(P, p, routine, T)                                       \
    ADAPTER_ROUTINE(                                                                     \
        P, p, routine,                                                                   \
        (const char* uplo, const int* n, const T* alpha, T* A, const int* lda, T* x,     \
         const int* incx, const T* beta, T* y, const int* incy, std::size_t uploLength), \
        *incx < 1 || *incy < 1, (*uplo, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy), \
        (uplo, n, alpha, A, lda, x, incx, beta, y, incy, uploLength))
#define ADAPTER_SYMV(P, p, T) ADAPTER_SYMMETRIC_VECTOR(P, p, symv, T)
#define ADAPTER_HEMV(P, p, T) ADAPTER_SYMMETRIC_VECTOR(P, p, hemv, T)
ADAPTER_REAL_PRECISIONS(ADAPTER_SYMV)
ADAPTER_COMPLEX_PRECISIONS(ADAPTER_HEMV)
