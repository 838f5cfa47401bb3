// The kernels of the general matrix norms: max-abs, one, infinity and Frobenius. Each block
// reduces a 16 x 16 tile, or a stretch of 256 elements of one column or one row, of A to one
// partial result of the real type; the reductions of Reductions.h combine the partial results
// further. Nothing in the library launches them; they are registered with the module.
#include <type_traits>

#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "lapack/cu/Reductions.h"
#include "orvadev/Complex.h"

namespace {

using cu::kNormThreads;
using cu::Offset;
using cu::Phase;

constexpr int kTile = 16;
static_assert(kTile * kTile == kNormThreads);

using ColumnWise = cudalib::StaticColumnWiseMap<kNormThreads>;
using RowWise = cudalib::StaticRowWiseMap<kNormThreads>;
using OneBlock = cudalib::StaticOneBlockMap1D<kNormThreads>;
using Tiles = cudalib::StaticMap2D<kTile, kTile>;

// Thread (tx, ty) of block (bx, by) contributes value(A(16 bx + tx, 16 by + ty)), 0 outside A
// (the bounds compared unsigned); the block's combination goes to out[by gridDim.x + bx].
template <class Combine, class T, class R, class Value>
__device__ __forceinline__ void ReduceTile(R (&work)[kNormThreads], int m, int n, const T* A,
                                           int lda, R* out, Value value) {
    const unsigned bx = blockIdx.x, by = blockIdx.y, gx = gridDim.x;
    const unsigned i0 = kTile * bx, j0 = kTile * by;
    Phase<kNormThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const unsigned i = i0 + k.x, j = j0 + k.y;
        const bool inside = i < static_cast<unsigned>(m) && j < static_cast<unsigned>(n);
        work[t] = inside ? value(A[Offset(i, j, lda)]) : R(0);
    });
    cu::FinishBlock<Combine>(work, out + Offset(bx, by, gx));
}

// The block's largest |a|.
template <class Map, class T, class R>
__global__ void __launch_bounds__(kNormThreads) LANGE_M_k(int m, int n, T* A, int lda, R* out) {
    __shared__ R work[kNormThreads];
    ReduceTile<cu::Larger>(work, m, n, A, lda, out, [](T a) { return cu::Magnitude(a); });
}

// The block's sum of |a|^2.
template <class Map, class T, class R>
__global__ void __launch_bounds__(kNormThreads) LANGE_F_k(int m, int n, T* A, int lda, R* out) {
    __shared__ R work[kNormThreads];
    ReduceTile<cu::Sum>(work, m, n, A, lda, out, [](T a) { return cu::SquaredMagnitude(a); });
}

// Block (x, g): thread t contributes |a| for element 256 g + t of line x, down column x for the
// column-wise map and along row x for the row-wise one, 0 outside A (signed bounds). The partial
// sum goes to out[x gridDim.y + g], so that the partial sums of one line lie together.
template <class Map, class T, class R>
__global__ void __launch_bounds__(kNormThreads) LANGE_OI_k(int m, int n, T* A, int lda, R* out) {
    static_assert(std::is_same_v<Map, ColumnWise> || std::is_same_v<Map, RowWise>);
    constexpr bool down = std::is_same_v<Map, ColumnWise>;
    __shared__ R work[kNormThreads];
    const int x = static_cast<int>(blockIdx.x), g = static_cast<int>(blockIdx.y);
    const int gy = static_cast<int>(gridDim.y);
    Phase<kNormThreads>([&](int t) {
        const int k = kNormThreads * g + t;
        const int i = down ? k : x, j = down ? x : k;
        work[t] = i < m && j < n ? cu::Magnitude(A[Offset(i, j, lda)]) : R(0);
    });
    cu::FinishBlock<cu::Sum>(work, out + Offset(g, x, gy));
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<
    LANGE_M_k<Tiles, float, float>, findMaxValue_k<OneBlock, float>,
    LANGE_OI_k<ColumnWise, float, float>, findSum_k<ColumnWise, float>,
    LANGE_OI_k<RowWise, float, float>, findSum_k<RowWise, float>, LANGE_F_k<Tiles, float, float>,
    findSum_k<OneBlock, float>, LANGE_M_k<Tiles, double, double>, findMaxValue_k<OneBlock, double>,
    LANGE_OI_k<ColumnWise, double, double>, findSum_k<ColumnWise, double>,
    LANGE_OI_k<RowWise, double, double>, findSum_k<RowWise, double>,
    LANGE_F_k<Tiles, double, double>, findSum_k<OneBlock, double>, LANGE_M_k<Tiles, C, float>,
    LANGE_OI_k<ColumnWise, C, float>, LANGE_OI_k<RowWise, C, float>, LANGE_F_k<Tiles, C, float>,
    LANGE_M_k<Tiles, Z, double>, LANGE_OI_k<ColumnWise, Z, double>, LANGE_OI_k<RowWise, Z, double>,
    LANGE_F_k<Tiles, Z, double>>
    module("LANGE");

}  // namespace
