// The Fortran symbols of the level-3 routines that the library offers.
#include "Adapter.h"

namespace {

// The reference takes trans 'C' of a real syrk or syr2k as 'T'; the library refuses it (-2) by
// design, so such a call is the host BLAS's.
template <class T>
bool RealConjugateTranspose(const char* trans) {
    // Only the first character is read, in either case, and the hidden length is not consulted.
    // For float and double kComplex is false, so the letter decides: ssyrk_ with trans 'c' gives
    // true, and the call goes to PassOn with its pointers unchanged, while 'T' or 'N' gives false
    // and may go to the library. For a complex T the result is false whatever the letter, so
    // csyrk_ with 'C' is not declined here and the library judges it. The syrk and syr2k macros
    // name their Fortran parameter trans because their declined expression uses that name.
    return !adapter::kComplex<T> && (*trans == 'C' || *trans == 'c');
}

}  // namespace

// The parentheses keep each list together as one macro argument and then serve as those of the
// declaration or the call. The library's list reads the letters, sizes and scalars through their
// pointers and passes the matrices as pointers. The host's list repeats the parameters in their
// declared order, with the two hidden lengths last, one for each letter. A swap of two int sizes
// would still compile, so the lists must be kept in step by hand. With declined false, a call
// reaches the host only when Serves() is false: no entry was found, or the thread is already
// inside the library.
#define ADAPTER_GEMM(P, p, T)                                                              \
    ADAPTER_ROUTINE(                                                                       \
        P, p, gemm,                                                                        \
        (const char* transa, const char* transb, const int* m, const int* n, const int* k, \
         const T* alpha, T* A, const int* lda, T* B, const int* ldb, const T* beta, T* C,  \
         const int* ldc, std::size_t transaLength, std::size_t transbLength),              \
        false, (*transa, *transb, *m, *n, *k, *alpha, A, *lda, B, *ldb, *beta, C, *ldc),   \
        (transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc, transaLength,       \
         transbLength))
// Defines sgemm_, dgemm_, cgemm_ and zgemm_. Each holds its own static Routine, built on the first
// call, which looks up both definitions and takes one tally slot. For S the names become "SGEMM ",
// "orvaSgemm" and "sgemm_". The entry's type comes from decltype(orvaSgemm), so orva.h must
// declare each form stamped here, even though a loaded library may lack it. The level-3 stamps can
// take 30 of the kCapacity slots, and Register aborts once the slots run out.
ADAPTER_ALL_PRECISIONS(ADAPTER_GEMM)

// symm, and hemm for the complex types.
#define ADAPTER_SYMMETRIC_PRODUCT(P, p, routine, T)                                            \
    ADAPTER_ROUTINE(                                                                           \
        P, p, routine,                                                                         \
        (const char* side, const char* uplo, const int* m, const int* n, const T* alpha, T* A, \
         const int* lda, T* B, const int* ldb, const T* beta, T* C, const int* ldc,            \
         std::size_t sideLength, std::size_t uploLength),                                      \
        false, (*side, *uplo, *m, *n, *alpha, A, *lda, B, *ldb, *beta, C, *ldc),               \
        (side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc, sideLength, uploLength))
#define ADAPTER_SYMM(P, p, T) ADAPTER_SYMMETRIC_PRODUCT(P, p, symm, T)
#define ADAPTER_HEMM(P, p, T) ADAPTER_SYMMETRIC_PRODUCT(P, p, hemm, T)
ADAPTER_ALL_PRECISIONS(ADAPTER_SYMM)
ADAPTER_COMPLEX_PRECISIONS(ADAPTER_HEMM)

// trmm and trsm.
#define ADAPTER_TRIANGULAR(P, p, routine, T)                                                   \
    ADAPTER_ROUTINE(P, p, routine,                                                             \
                    (const char* side, const char* uplo, const char* transa, const char* diag, \
                     const int* m, const int* n, const T* alpha, T* A, const int* lda, T* B,   \
                     const int* ldb, std::size_t sideLength, std::size_t uploLength,           \
                     std::size_t transaLength, std::size_t diagLength),                        \
                    false, (*side, *uplo, *transa, *diag, *m, *n, *alpha, A, *lda, B, *ldb),   \
                    (side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb, sideLength,        \
                     uploLength, transaLength, diagLength))
#define ADAPTER_TRMM(P, p, T) ADAPTER_TRIANGULAR(P, p, trmm, T)
#define ADAPTER_TRSM(P, p, T) ADAPTER_TRIANGULAR(P, p, trsm, T)
ADAPTER_ALL_PRECISIONS(ADAPTER_TRMM)
ADAPTER_ALL_PRECISIONS(ADAPTER_TRSM)

// syrk, and herk with real scalars for the complex types.
#define ADAPTER_RANK_K(P, p, routine, T, S, declined)                                           \
    ADAPTER_ROUTINE(P, p, routine,                                                              \
                    (const char* uplo, const char* trans, const int* n, const int* k,           \
                     const S* alpha, T* A, const int* lda, const S* beta, T* C, const int* ldc, \
                     std::size_t uploLength, std::size_t transLength),                          \
                    declined, (*uplo, *trans, *n, *k, *alpha, A, *lda, *beta, C, *ldc),         \
                    (uplo, trans, n, k, alpha, A, lda, beta, C, ldc, uploLength, transLength))
#define ADAPTER_SYRK(P, p, T) ADAPTER_RANK_K(P, p, syrk, T, T, RealConjugateTranspose<T>(trans))
#define ADAPTER_HERK(P, p, T) ADAPTER_RANK_K(P, p, herk, T, adapter::Real<T>, false)
ADAPTER_ALL_PRECISIONS(ADAPTER_SYRK)
ADAPTER_COMPLEX_PRECISIONS(ADAPTER_HERK)

// syr2k, and her2k with a real beta for the complex types.
#define ADAPTER_RANK_2K(P, p, routine, T, S, declined)                                          \
    ADAPTER_ROUTINE(                                                                            \
        P, p, routine,                                                                          \
        (const char* uplo, const char* trans, const int* n, const int* k, const T* alpha, T* A, \
         const int* lda, T* B, const int* ldb, const S* beta, T* C, const int* ldc,             \
         std::size_t uploLength, std::size_t transLength),                                      \
        declined, (*uplo, *trans, *n, *k, *alpha, A, *lda, B, *ldb, *beta, C, *ldc),            \
        (uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc, uploLength, transLength))
#define ADAPTER_SYR2K(P, p, T) ADAPTER_RANK_2K(P, p, syr2k, T, T, RealConjugateTranspose<T>(trans))
#define ADAPTER_HER2K(P, p, T) ADAPTER_RANK_2K(P, p, her2k, T, adapter::Real<T>, false)
ADAPTER_ALL_PRECISIONS(ADAPTER_SYR2K)
ADAPTER_COMPLEX_PRECISIONS(ADAPTER_HER2K)
