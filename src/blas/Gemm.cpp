/*
 * Hands the device-pointer matrix product, arguments unchanged, to one CublasGemm call and returns
 * its status, with instantiations for the real and complex element types in both precisions.
 */
#include "blas/Cublas.h"
#include "blas/Level3.h"

namespace orva {

template <class T>
int gemm(char transa, char transb, int m, int n, int k, T alpha, const T* A, int lda, const T* B,
         int ldb, T beta, T* C, int ldc) {
    return CublasGemm<T>(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

#define ORVA_GEMM(T) \
    template int gemm<T>(char, char, int, int, int, T, const T*, int, const T*, int, T, T*, int);
ORVA_GEMM(float)
ORVA_GEMM(double)
ORVA_GEMM(Complex<float>)
ORVA_GEMM(Complex<double>)

}  // namespace orva
