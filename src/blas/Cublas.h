// The cuBLAS routines, one wrapper per routine over the four element types. A wrapper makes one
// cuBLAS call with the thread's handle (host pointer mode: scalars by the address of the
// wrapper's own copy), converts the option letters, and raises a refusal or failure of the call:
// status 9 with the cuBLAS status as error info, or 5 when cuBLAS ran out of memory even once
// the device's idle pool blocks gave way (cublas_detail::Call). Leading dimensions below one,
// which the checks allow for an operand without rows, reach cuBLAS as one.
#pragma once

#include <cublas_v2.h>

#include "blas/CublasOptions.h"
#include "core/CudaErrors.h"
#include "core/ThreadContext.h"
#include "cudalib/DeviceAllocation.h"
#include "orvadev/Complex.h"

// The cuBLAS name of an element pointer: the complex types have the layout of cuBLAS's.
inline float* ToCublasComplexPtr(float* p) { return p; }
inline double* ToCublasComplexPtr(double* p) { return p; }
inline const float* ToCublasComplexPtr(const float* p) { return p; }
inline const double* ToCublasComplexPtr(const double* p) { return p; }
inline cuComplex* ToCublasComplexPtr(orva::Complex<float>* p) {
    return reinterpret_cast<cuComplex*>(p);
}
inline const cuComplex* ToCublasComplexPtr(const orva::Complex<float>* p) {
    return reinterpret_cast<const cuComplex*>(p);
}
inline cuDoubleComplex* ToCublasComplexPtr(orva::Complex<double>* p) {
    return reinterpret_cast<cuDoubleComplex*>(p);
}
inline const cuDoubleComplex* ToCublasComplexPtr(const orva::Complex<double>* p) {
    return reinterpret_cast<const cuDoubleComplex*>(p);
}

namespace cublas_detail {

// The routines of one element type under one name each.
template <class T>
struct Routines;

#define ORVA_CUBLAS_ROUTINES(T, P)                         \
    template <>                                            \
    struct Routines<T> {                                   \
        static constexpr auto gemm = cublas##P##gemm_v2;   \
        static constexpr auto gemv = cublas##P##gemv_v2;   \
        static constexpr auto symm = cublas##P##symm_v2;   \
        static constexpr auto syrk = cublas##P##syrk_v2;   \
        static constexpr auto syr2k = cublas##P##syr2k_v2; \
        static constexpr auto trmm = cublas##P##trmm_v2;   \
        static constexpr auto trsm = cublas##P##trsm_v2;   \
    };
ORVA_CUBLAS_ROUTINES(float, S)
ORVA_CUBLAS_ROUTINES(double, D)
ORVA_CUBLAS_ROUTINES(orva::Complex<float>, C)
ORVA_CUBLAS_ROUTINES(orva::Complex<double>, Z)
#undef ORVA_CUBLAS_ROUTINES

// The routines that exist for some element types only.
template <class T>
struct SymmetricVector;
template <>
struct SymmetricVector<float> {
    static constexpr auto symv = cublasSsymv_v2;
};
template <>
struct SymmetricVector<double> {
    static constexpr auto symv = cublasDsymv_v2;
};
template <>
struct SymmetricVector<orva::Complex<float>> {
    static constexpr auto symv = cublasChemv_v2;
};
template <>
struct SymmetricVector<orva::Complex<double>> {
    static constexpr auto symv = cublasZhemv_v2;
};
template <class T>
struct Hermitian;
template <>
struct Hermitian<orva::Complex<float>> {
    static constexpr auto hemm = cublasChemm_v2;
    static constexpr auto herk = cublasCherk_v2;
    static constexpr auto her2k = cublasCher2k_v2;
};
template <>
struct Hermitian<orva::Complex<double>> {
    static constexpr auto hemm = cublasZhemm_v2;
    static constexpr auto herk = cublasZherk_v2;
    static constexpr auto her2k = cublasZher2k_v2;
};
template <class T>
struct Level1;
template <>
struct Level1<float> {
    static constexpr auto axpy = cublasSaxpy_v2;
    static constexpr auto copy = cublasScopy_v2;
    static constexpr auto scal = cublasSscal_v2;
    static constexpr auto swap = cublasSswap_v2;
    static constexpr auto rot = cublasSrot_v2;
    static constexpr auto trmv = cublasStrmv_v2;
};
template <>
struct Level1<orva::Complex<float>> {
    static constexpr auto axpy = cublasCaxpy_v2;
    static constexpr auto copy = cublasCcopy_v2;
    static constexpr auto scal = cublasCsscal_v2;
    static constexpr auto swap = cublasCswap_v2;
    static constexpr auto rot = cublasCrot_v2;
    static constexpr auto trmv = cublasCtrmv_v2;
};

// An operand without elements may have a leading dimension of 0, which cuBLAS refuses, so it
// reaches cuBLAS as 1; any other value, a negative one included, reaches it as it is.
inline int Ld(int ld) { return ld == 0 ? 1 : ld; }

// routine(handle, arguments...) with the thread's handle, its failure raised. A call that runs
// out of memory (CUBLAS_STATUS_ALLOC_FAILED), or whose handle's creation does, is made once more
// as a device allocation is, by TryTwiceForMemory: cuBLAS reports that status before it starts
// any work, so the second call is the same call.
template <class Routine, class... Arguments>
cublasStatus_t Call(Routine routine, Arguments... arguments) {
    cublasStatus_t status = CUBLAS_STATUS_SUCCESS;
    cudalib::TryTwiceForMemory([&] {
        cublasHandle_t handle = nullptr;
        status = ThreadCublasHandle(&handle);
        if (status == CUBLAS_STATUS_SUCCESS) status = routine(handle, arguments...);
        return status == CUBLAS_STATUS_ALLOC_FAILED;
    });
    cudalib::CheckCublasStatus(status);
    return status;
}

}  // namespace cublas_detail

template <class T>
cublasStatus_t CublasGemm(char transa, char transb, int m, int n, int k, T alpha, const T* A,
                          int lda, const T* B, int ldb, T beta, T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::gemm, ToCublasOp(transa),
                               ToCublasOp(transb), m, n, k, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(B), Ld(ldb),
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(C), Ld(ldc));
}

template <class T>
cublasStatus_t CublasTrsm(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                          const T* A, int lda, T* B, int ldb) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::trsm, ToCublasSide(side),
                               ToCublasFill(uplo), ToCublasOp(transa), ToCublasDiag(diag), m, n,
                               ToCublasComplexPtr(&alpha), ToCublasComplexPtr(A), Ld(lda),
                               ToCublasComplexPtr(B), Ld(ldb));
}

template <class T>
cublasStatus_t CublasGemv(char trans, int m, int n, T alpha, const T* A, int lda, const T* x,
                          int incx, T beta, T* y, int incy) {
    return cublas_detail::Call(cublas_detail::Routines<T>::gemv, ToCublasOp(trans), m, n,
                               ToCublasComplexPtr(&alpha), ToCublasComplexPtr(A),
                               cublas_detail::Ld(lda), ToCublasComplexPtr(x), incx,
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(y), incy);
}

// symv for the real types, hemv for the complex ones.
template <class T>
cublasStatus_t CublasSymv(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx,
                          T beta, T* y, int incy) {
    return cublas_detail::Call(cublas_detail::SymmetricVector<T>::symv, ToCublasFill(uplo), n,
                               ToCublasComplexPtr(&alpha), ToCublasComplexPtr(A),
                               cublas_detail::Ld(lda), ToCublasComplexPtr(x), incx,
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(y), incy);
}
template <class T>
cublasStatus_t CublasHemv(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx,
                          T beta, T* y, int incy) {
    return CublasSymv<T>(uplo, n, alpha, A, lda, x, incx, beta, y, incy);
}

template <class T>
cublasStatus_t CublasSymm(char side, char uplo, int m, int n, T alpha, const T* A, int lda,
                          const T* B, int ldb, T beta, T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::symm, ToCublasSide(side),
                               ToCublasFill(uplo), m, n, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(B), Ld(ldb),
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(C), Ld(ldc));
}

template <class T>
cublasStatus_t CublasHemm(char side, char uplo, int m, int n, T alpha, const T* A, int lda,
                          const T* B, int ldb, T beta, T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Hermitian<T>::hemm, ToCublasSide(side),
                               ToCublasFill(uplo), m, n, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(B), Ld(ldb),
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(C), Ld(ldc));
}

template <class T>
cublasStatus_t CublasSyrk(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta,
                          T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::syrk, ToCublasFill(uplo),
                               ToCublasOp(trans), n, k, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(&beta),
                               ToCublasComplexPtr(C), Ld(ldc));
}

// alpha and beta are real.
template <class T>
cublasStatus_t CublasHerk(char uplo, char trans, int n, int k, typename orva::ToReal<T>::type alpha,
                          const T* A, int lda, typename orva::ToReal<T>::type beta, T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Hermitian<T>::herk, ToCublasFill(uplo),
                               ToCublasOp(trans), n, k, &alpha, ToCublasComplexPtr(A), Ld(lda),
                               &beta, ToCublasComplexPtr(C), Ld(ldc));
}

template <class T>
cublasStatus_t CublasSyr2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda,
                           const T* B, int ldb, T beta, T* C, int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::syr2k, ToCublasFill(uplo),
                               ToCublasOp(trans), n, k, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(B), Ld(ldb),
                               ToCublasComplexPtr(&beta), ToCublasComplexPtr(C), Ld(ldc));
}

// beta is real.
template <class T>
cublasStatus_t CublasHer2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda,
                           const T* B, int ldb, typename orva::ToReal<T>::type beta, T* C,
                           int ldc) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Hermitian<T>::her2k, ToCublasFill(uplo),
                               ToCublasOp(trans), n, k, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(A), Ld(lda), ToCublasComplexPtr(B), Ld(ldb),
                               &beta, ToCublasComplexPtr(C), Ld(ldc));
}

// B := alpha op(A) B or alpha B op(A), in place: cuBLAS's out-of-place form with C = B.
template <class T>
cublasStatus_t CublasTrmm(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                          const T* A, int lda, T* B, int ldb) {
    using cublas_detail::Ld;
    return cublas_detail::Call(cublas_detail::Routines<T>::trmm, ToCublasSide(side),
                               ToCublasFill(uplo), ToCublasOp(transa), ToCublasDiag(diag), m, n,
                               ToCublasComplexPtr(&alpha), ToCublasComplexPtr(A), Ld(lda),
                               ToCublasComplexPtr(B), Ld(ldb), ToCublasComplexPtr(B), Ld(ldb));
}

// ---- The level-1 and level-2 routines of the LAPACK drivers (single precision) ------------

template <class T>
cublasStatus_t CublasAxpy(int n, T alpha, const T* x, int incx, T* y, int incy) {
    return cublas_detail::Call(cublas_detail::Level1<T>::axpy, n, ToCublasComplexPtr(&alpha),
                               ToCublasComplexPtr(x), incx, ToCublasComplexPtr(y), incy);
}

template <class T>
cublasStatus_t CublasCopy(int n, const T* x, int incx, T* y, int incy) {
    return cublas_detail::Call(cublas_detail::Level1<T>::copy, n, ToCublasComplexPtr(x), incx,
                               ToCublasComplexPtr(y), incy);
}

// x := alpha x with a real alpha.
template <class T>
cublasStatus_t CublasScal(int n, float alpha, T* x, int incx) {
    return cublas_detail::Call(cublas_detail::Level1<T>::scal, n, &alpha, ToCublasComplexPtr(x),
                               incx);
}

template <class T>
cublasStatus_t CublasSwap(int n, T* x, int incx, T* y, int incy) {
    return cublas_detail::Call(cublas_detail::Level1<T>::swap, n, ToCublasComplexPtr(x), incx,
                               ToCublasComplexPtr(y), incy);
}

// The plane rotation (c, s) of the vectors x and y: x := c x + s y, y := c y - conj(s) x.
template <class T>
cublasStatus_t CublasRot(int n, T* x, int incx, T* y, int incy, float c, T s) {
    return cublas_detail::Call(cublas_detail::Level1<T>::rot, n, ToCublasComplexPtr(x), incx,
                               ToCublasComplexPtr(y), incy, &c, ToCublasComplexPtr(&s));
}

template <class T>
cublasStatus_t CublasTrmv(char uplo, char trans, char diag, int n, const T* A, int lda, T* x,
                          int incx) {
    return cublas_detail::Call(cublas_detail::Level1<T>::trmv, ToCublasFill(uplo),
                               ToCublasOp(trans), ToCublasDiag(diag), n, ToCublasComplexPtr(A),
                               cublas_detail::Ld(lda), ToCublasComplexPtr(x), incx);
}
