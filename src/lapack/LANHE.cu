// The kernels of the one norm of a Hermitian or symmetric matrix, which equals its infinity
// norm, from the triangle in which it is stored. For each row r one kernel sums the stored part
// of row r from the diagonal outwards and the other the stored part of column r off the
// diagonal; together they cover row r of the whole matrix, the diagonal once. The reductions of
// Reductions.h, the same instances as in the LANGE module, combine the partial sums. Nothing in
// the library launches them; they are registered with the module.
#include <type_traits>

#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "lapack/cu/Reductions.h"
#include "orvadev/Complex.h"

namespace {

using cu::kNormThreads;
using cu::Offset;
using cu::Phase;

using ColumnWise = cudalib::StaticColumnWiseMap<kNormThreads>;
using RowWise = cudalib::StaticRowWiseMap<kNormThreads>;
using OneBlock = cudalib::StaticOneBlockMap1D<kNormThreads>;

// A diagonal element of a Hermitian matrix is real: only its real part counts.
template <class T>
__device__ __forceinline__ T DiagonalMagnitude(T x) {
    return fabs(x);
}
template <class R>
__device__ __forceinline__ R DiagonalMagnitude(orva::Complex<R> z) {
    return fabs(z.re);
}

// Block (r, g): thread t with c = 256 g + t contributes, for the column-wise map, |A(r, c)| when
// c >= r (upper) or c <= r (lower), and for the row-wise map |A(c, r)| when c < r (upper) or
// c > r (lower); 0 otherwise (signed bounds). Elements outside the stored triangle are not read.
// The partial sum goes to out[r gridDim.y + g].
template <class Map, class T, class R>
__global__ void __launch_bounds__(kNormThreads)
    LANHE_O_k(int n, T* A, int lda, R* out, bool upper) {
    static_assert(std::is_same_v<Map, ColumnWise> || std::is_same_v<Map, RowWise>);
    constexpr bool alongRow = std::is_same_v<Map, ColumnWise>;
    __shared__ R work[kNormThreads];
    const int r = static_cast<int>(blockIdx.x), g = static_cast<int>(blockIdx.y);
    const int gy = static_cast<int>(gridDim.y);
    Phase<kNormThreads>([&](int t) {
        const int c = kNormThreads * g + t;
        const bool stored = alongRow ? (upper ? c >= r : c <= r) : (upper ? c < r : c > r);
        R value = 0;
        if (r < n && c < n && stored) {
            const T a = alongRow ? A[Offset(r, c, lda)] : A[Offset(c, r, lda)];
            value = c == r ? DiagonalMagnitude(a) : cu::Magnitude(a);
        }
        work[t] = value;
    });
    cu::FinishBlock<cu::Sum>(work, out + Offset(g, r, gy));
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<LANHE_O_k<RowWise, float, float>, LANHE_O_k<ColumnWise, float, float>,
                        findSum_k<ColumnWise, float>, findMaxValue_k<OneBlock, float>,
                        LANHE_O_k<RowWise, double, double>, LANHE_O_k<ColumnWise, double, double>,
                        findSum_k<ColumnWise, double>, findMaxValue_k<OneBlock, double>,
                        LANHE_O_k<RowWise, C, float>, LANHE_O_k<ColumnWise, C, float>,
                        LANHE_O_k<RowWise, Z, double>, LANHE_O_k<ColumnWise, Z, double>>
    module("LANHE");

}  // namespace
