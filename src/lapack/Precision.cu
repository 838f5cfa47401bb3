// Conversions of matrices between single and double precision, element by element over 16 x 16
// blocks with i = 16 bx + tx, j = 16 by + ty (bounds compared unsigned). A narrowing conversion
// reports, through an int in device memory, that an element came out infinite or NaN. Nothing in
// the library launches them; they are registered with the module.
#include "lapack/Geometry.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "orvadev/Complex.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kTile = 16;
constexpr int kThreads = kTile * kTile;

template <class S, class D>
constexpr bool kNarrowing = sizeof(typename orva::ToReal<D>::type) <
                            sizeof(typename orva::ToReal<S>::type);

// x in the precision of D, each part rounded to nearest.
template <class D, class S>
__device__ __forceinline__ D Converted(S x) {
    if constexpr (orva::IsComplex<S>::value) {
        using R = typename orva::ToReal<D>::type;
        return D(static_cast<R>(x.re), static_cast<R>(x.im));
    } else {
        return static_cast<D>(x);
    }
}

// Whether x, or a part of it, is infinite or NaN.
template <class T>
__device__ __forceinline__ bool NotFinite(T x) {
    if constexpr (orva::IsComplex<T>::value) {
        return !isfinite(x.re) || !isfinite(x.im);
    } else {
        return !isfinite(x);
    }
}

// B(i, j) := A(i, j) in D's precision. A narrowing conversion sets *info to 1 when the result is
// not finite, and never clears it; a widening one never writes it.
template <class S, class D>
__device__ __forceinline__ void ConvertElement(unsigned i, unsigned j, const S* A, int lda, D* B,
                                               int ldb, int* info) {
    const D b = Converted<D>(A[Offset(i, j, lda)]);
    B[Offset(i, j, ldb)] = b;
    if constexpr (kNarrowing<S, D>) {
        if (NotFinite(b)) *info = 1;
    }
}

// The m x n matrix A into B.
template <class Map, class S, class D>
__global__ void __launch_bounds__(kThreads)
    PrecisionConvert_k(int m, int n, const S* A, int lda, D* B, int ldb, int* info) {
    const unsigned i0 = kTile * blockIdx.x, j0 = kTile * blockIdx.y;
    EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const unsigned i = i0 + k.x, j = j0 + k.y;
        if (i < static_cast<unsigned>(m) && j < static_cast<unsigned>(n))
            ConvertElement(i, j, A, lda, B, ldb, info);
    });
}

// The upper (i <= j) or lower (i >= j) triangle of the n x n matrix A into B, the diagonal
// included; the other triangle of B is not written, nor that of A read.
template <class Map, class S, class D>
__global__ void __launch_bounds__(kThreads)
    PrecisionConvertTriangular_k(bool upper, int n, const S* A, int lda, D* B, int ldb, int* info) {
    const unsigned i0 = kTile * blockIdx.x, j0 = kTile * blockIdx.y;
    EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const unsigned i = i0 + k.x, j = j0 + k.y;
        const bool inside = i < static_cast<unsigned>(n) && j < static_cast<unsigned>(n);
        if (inside && (upper ? i <= j : i >= j)) ConvertElement(i, j, A, lda, B, ldb, info);
    });
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;
using cudalib::Map2D;
using cudalib::TriangularMap2D;

static const cu::Module<PrecisionConvert_k<Map2D, float, double>, PrecisionConvert_k<Map2D, C, Z>,
                        PrecisionConvert_k<Map2D, double, float>, PrecisionConvert_k<Map2D, Z, C>,
                        PrecisionConvertTriangular_k<TriangularMap2D, float, double>,
                        PrecisionConvertTriangular_k<TriangularMap2D, C, Z>,
                        PrecisionConvertTriangular_k<TriangularMap2D, double, float>,
                        PrecisionConvertTriangular_k<TriangularMap2D, Z, C>>
    module("Precision");

}  // namespace
