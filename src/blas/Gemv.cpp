#include "lapack/gemv.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level2.h"
#include "blas/Scalars.h"

namespace orva {

namespace {

// The ways a checked gemv can go.
enum class GemvPath {
    Nothing,     // y stays as it is: no rows or columns, or alpha 0 with beta 1
    Cublas,      // the plain product, any product with a negative increment, and a zero alpha
    Transposed,  // the transposed products with positive increments, in the library's kernel
};

// The path of a call whose letter the check has upper-cased. The scalar tests are exact, so a
// NaN does not take the first exit.
template <class T>
GemvPath PlanGemv(char trans, int m, int n, T alpha, int incx, T beta, int incy) {
    if (m == 0 || n == 0 || (IsZero(alpha) && beta == One<T>())) return GemvPath::Nothing;
    if (trans == 'N' || incx < 0 || incy < 0) return GemvPath::Cublas;
    if (!OwnRoadServes(alpha)) return GemvPath::Cublas;
    return GemvPath::Transposed;
}

}  // namespace

template <class T>
void gemv(char trans, int m, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta,
          T* y, int incy) {
    CheckArgsGemv(trans, m, n, A, lda, x, incx, y, incy);
    switch (PlanGemv(trans, m, n, alpha, incx, beta, incy)) {
        case GemvPath::Nothing:
            return;
        case GemvPath::Cublas:
            CublasGemv<T>(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
            return;
        case GemvPath::Transposed:
            GemvTransposed<T>(trans == 'C', m, n, alpha, A, lda, x, incx, beta, y, incy);
            return;
    }
}

#define ORVA_GEMV(T) \
    template void gemv<T>(char, int, int, T, const T*, int, const T*, int, T, T*, int);
ORVA_GEMV(float)
ORVA_GEMV(double)
ORVA_GEMV(Complex<float>)
ORVA_GEMV(Complex<double>)

}  // namespace orva
