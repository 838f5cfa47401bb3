// The rank-k and rank-2k updates of level 3 on the triangle of C that uplo names:
// C = alpha op(A) op(A)* + beta C, and C = alpha op(A) op(B)* + alpha* op(B) op(A)* + beta C,
// where * is the transpose (syrk, syr2k) or the conjugate transpose (herk, her2k) and op(A) and
// op(B) are n x k. With k = 0, A and B address nothing and C is still scaled by beta.
#include "CublasOperands.h"
#include "CublasOptions.h"
#include "CublasRoutine.h"
#include "CublasScalars.h"
#include "Export.h"
#include "OpenBlas.h"

using namespace orvacpu;

namespace {

// The refusals that the two updates share; ops is the set of operations the routine has.
bool UpdateRefused(Operations ops, cublasFillMode_t uplo, cublasOperation_t trans, int n, int k,
                   int lda, int ldc, const void* alpha, const void* beta) {
    return Refused({!IsFill(uplo), !Allows(ops, trans), n < 0, k < 0,
                    lda < Lead(Stored(trans, n, k)), ldc < Lead(n), alpha == nullptr,
                    beta == nullptr});
}

// syrk and herk; S is the type of both scalars: T for syrk, real for herk.
template <class T, class S, auto kBlas, Operations kOps>
cublasStatus_t RankK(const char* name, cublasHandle_t handle, cublasFillMode_t uplo,
                     cublasOperation_t trans, int n, int k, const S* alpha, const T* A, int lda,
                     const S* beta, T* C, int ldc) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (UpdateRefused(kOps, uplo, trans, n, k, lda, ldc, alpha, beta))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<S> a(alpha, h.pointerMode), b(beta, h.pointerMode);
    if (const cublasStatus_t s = CheckOperands(
            h.device,
            {OperandSpan(A, trans, n, k, lda), MatrixSpan(C, n, n, ldc), a.span(), b.span()}))
        return s;
    Queue(h, [=] {
        kBlas(CblasColMajor, Fill(uplo), Transpose<T>(trans), n, k, Pass(a()), Storage(A), lda,
              Pass(b()), Storage(C), ldc);
    });
    return CUBLAS_STATUS_SUCCESS;
}

// syr2k and her2k; alpha is of type T, beta of type S: T for syr2k, real for her2k.
template <class T, class S, auto kBlas, Operations kOps>
cublasStatus_t Rank2K(const char* name, cublasHandle_t handle, cublasFillMode_t uplo,
                      cublasOperation_t trans, int n, int k, const T* alpha, const T* A, int lda,
                      const T* B, int ldb, const S* beta, T* C, int ldc) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (UpdateRefused(kOps, uplo, trans, n, k, lda, ldc, alpha, beta) ||
        ldb < Lead(Stored(trans, n, k)))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode);
    const Scalar<S> b(beta, h.pointerMode);
    if (const cublasStatus_t s = CheckOperands(
            h.device, {OperandSpan(A, trans, n, k, lda), OperandSpan(B, trans, n, k, ldb),
                       MatrixSpan(C, n, n, ldc), a.span(), b.span()}))
        return s;
    Queue(h, [=] {
        kBlas(CblasColMajor, Fill(uplo), Transpose<T>(trans), n, k, Pass(a()), Storage(A), lda,
              Storage(B), ldb, Pass(b()), Storage(C), ldc);
    });
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace

// Each routine's exports, stamped from one definition. routine is the entry of the OpenBLAS
// table, ops the operations the routine has.
#define ORVA_CPU_RANK_K(name, T, S, routine, ops)                                                 \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasFillMode_t uplo,             \
                                        cublasOperation_t trans, int n, int k, const S* alpha,    \
                                        const T* A, int lda, const S* beta, T* C, int ldc) {      \
        return RankK<T, S, OpenBlas<T>::routine, ops>(#name, handle, uplo, trans, n, k, alpha, A, \
                                                      lda, beta, C, ldc);                         \
    }

#define ORVA_CPU_RANK_2K(name, T, S, routine, ops)                                                 \
    ORVA_CPU_EXPORT cublasStatus_t name(                                                           \
        cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans, int n, int k,       \
        const T* alpha, const T* A, int lda, const T* B, int ldb, const S* beta, T* C, int ldc) {  \
        return Rank2K<T, S, OpenBlas<T>::routine, ops>(#name, handle, uplo, trans, n, k, alpha, A, \
                                                       lda, B, ldb, beta, C, ldc);                 \
    }

extern "C" {

ORVA_CPU_RANK_K(cublasSsyrk_v2, float, float, syrk, kAnyOperation)
ORVA_CPU_RANK_K(cublasDsyrk_v2, double, double, syrk, kAnyOperation)
ORVA_CPU_RANK_K(cublasCsyrk_v2, cuComplex, cuComplex, syrk, kNoConjugate)
ORVA_CPU_RANK_K(cublasZsyrk_v2, cuDoubleComplex, cuDoubleComplex, syrk, kNoConjugate)
ORVA_CPU_RANK_K(cublasCherk_v2, cuComplex, float, herk, kNoTranspose)
ORVA_CPU_RANK_K(cublasZherk_v2, cuDoubleComplex, double, herk, kNoTranspose)
ORVA_CPU_RANK_2K(cublasSsyr2k_v2, float, float, syr2k, kAnyOperation)
ORVA_CPU_RANK_2K(cublasDsyr2k_v2, double, double, syr2k, kAnyOperation)
ORVA_CPU_RANK_2K(cublasCsyr2k_v2, cuComplex, cuComplex, syr2k, kNoConjugate)
ORVA_CPU_RANK_2K(cublasZsyr2k_v2, cuDoubleComplex, cuDoubleComplex, syr2k, kNoConjugate)
ORVA_CPU_RANK_2K(cublasCher2k_v2, cuComplex, float, her2k, kNoTranspose)
ORVA_CPU_RANK_2K(cublasZher2k_v2, cuDoubleComplex, double, her2k, kNoTranspose)

}  // extern "C"
