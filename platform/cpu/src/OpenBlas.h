// OpenBLAS through its C interface, column-major, as the routines call it: one row of functions
// per element type, so that each routine is written once for all its types.
#pragma once

#include <cblas.h>
#include <cublas_api.h>

#include "BlasTypes.h"

// The plane rotation with a real cosine and a complex sine, which OpenBLAS provides in the LAPACK
// it carries rather than in its C interface.
extern "C" void crot_(const int* n, void* x, const int* incx, void* y, const int* incy,
                      const float* c, const void* s);

namespace orvacpu {

// A scalar as the C interface takes it: a real one by value, a complex one by address, which must
// stay valid until the call returns (a temporary of the calling expression does).
template <class S>
auto Pass(const S& value) {
    if constexpr (kComplex<S>) {
        return static_cast<const void*>(&value);
    } else {
        return value;
    }
}

inline void ComplexRot(int n, void* x, int incx, void* y, int incy, float c, const void* s) {
    crot_(&n, x, &incx, y, &incy, &c, s);
}

template <class T>
struct OpenBlas;

// rscal scales by a real scalar; rot takes a real cosine and a sine of the element type.
template <>
struct OpenBlas<float> {
    static constexpr auto axpy = cblas_saxpy;
    static constexpr auto copy = cblas_scopy;
    static constexpr auto swap = cblas_sswap;
    static constexpr auto rscal = cblas_sscal;
    static constexpr auto rot = cblas_srot;
    static constexpr auto gemv = cblas_sgemv;
    static constexpr auto trmv = cblas_strmv;
    static constexpr auto symv = cblas_ssymv;
    static constexpr auto gemm = cblas_sgemm;
    static constexpr auto symm = cblas_ssymm;
    static constexpr auto syrk = cblas_ssyrk;
    static constexpr auto syr2k = cblas_ssyr2k;
    static constexpr auto trmm = cblas_strmm;
    static constexpr auto trsm = cblas_strsm;
};

template <>
struct OpenBlas<double> {
    static constexpr auto gemv = cblas_dgemv;
    static constexpr auto symv = cblas_dsymv;
    static constexpr auto gemm = cblas_dgemm;
    static constexpr auto symm = cblas_dsymm;
    static constexpr auto syrk = cblas_dsyrk;
    static constexpr auto syr2k = cblas_dsyr2k;
    static constexpr auto trmm = cblas_dtrmm;
    static constexpr auto trsm = cblas_dtrsm;
};

template <>
struct OpenBlas<cuComplex> {
    static constexpr auto axpy = cblas_caxpy;
    static constexpr auto copy = cblas_ccopy;
    static constexpr auto swap = cblas_cswap;
    static constexpr auto rscal = cblas_csscal;
    static constexpr auto rot = ComplexRot;
    static constexpr auto gemv = cblas_cgemv;
    static constexpr auto trmv = cblas_ctrmv;
    static constexpr auto hemv = cblas_chemv;
    static constexpr auto gemm = cblas_cgemm;
    static constexpr auto symm = cblas_csymm;
    static constexpr auto hemm = cblas_chemm;
    static constexpr auto syrk = cblas_csyrk;
    static constexpr auto herk = cblas_cherk;
    static constexpr auto syr2k = cblas_csyr2k;
    static constexpr auto her2k = cblas_cher2k;
    static constexpr auto trmm = cblas_ctrmm;
    static constexpr auto trsm = cblas_ctrsm;
};

template <>
struct OpenBlas<cuDoubleComplex> {
    static constexpr auto gemv = cblas_zgemv;
    static constexpr auto hemv = cblas_zhemv;
    static constexpr auto gemm = cblas_zgemm;
    static constexpr auto symm = cblas_zsymm;
    static constexpr auto hemm = cblas_zhemm;
    static constexpr auto syrk = cblas_zsyrk;
    static constexpr auto herk = cblas_zherk;
    static constexpr auto syr2k = cblas_zsyr2k;
    static constexpr auto her2k = cblas_zher2k;
    static constexpr auto trmm = cblas_ztrmm;
    static constexpr auto trsm = cblas_ztrsm;
};

// The options in the C interface's spelling, for values already checked. A real type reads
// CUBLAS_OP_C as CUBLAS_OP_T.
template <class T>
CBLAS_TRANSPOSE Transpose(cublasOperation_t op) {
    static constexpr CBLAS_TRANSPOSE kTable[] = {CblasNoTrans, CblasTrans,
                                                 kComplex<T> ? CblasConjTrans : CblasTrans};
    return kTable[op];
}

inline CBLAS_UPLO Fill(cublasFillMode_t uplo) {
    return uplo == CUBLAS_FILL_MODE_UPPER ? CblasUpper : CblasLower;
}

inline CBLAS_SIDE Side(cublasSideMode_t side) {
    return side == CUBLAS_SIDE_RIGHT ? CblasRight : CblasLeft;
}

inline CBLAS_DIAG Diag(cublasDiagType_t diag) {
    return diag == CUBLAS_DIAG_UNIT ? CblasUnit : CblasNonUnit;
}

}  // namespace orvacpu
