// y := alpha A x + beta y for a symmetric (real) or Hermitian (complex) n x n matrix A of which
// one triangle is stored, in tiles of 32 rows. Block b owns the rows of tile b: it reads the
// diagonal tile and each tile below it (lower storage) or to its right (upper storage) once, and
// uses every element both for its row and, mirrored, for its column. A block's own rows gather
// their sums across the whole block; the sums for the rows of another tile are sent, either into
// y by atomic additions or into the block's own vector of a workspace, which a last kernel adds
// into y in block order.
#include "lapack/symv.h"

#include <cstddef>

#include "lapack/Geometry.h"
#include "lapack/cu/Arithmetic.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::IsZero;
using cu::MultiplyAdd;
using cu::Offset;
using cu::Phase;
using cu::Strided;
using cu::Times;

enum uploType { upperTriangle = 0, lowerTriangle = 1 };
// fullTiles: n is a multiple of the tile, and no index is checked.
enum boundsType { boundsChecked = 0, fullTiles = 1 };
enum sumType { atomicSum = 0, workspaceSum = 1 };

constexpr int kTile = 32;

// first + rest... added from the left, part by part for a complex element.
template <class T, class... U>
__device__ __forceinline__ T Sum(T first, U... rest) {
    ((first += rest), ...);
    return first;
}

// The element as a Hermitian diagonal holds it: a complex one loses its imaginary part.
template <class T>
__device__ __forceinline__ T Diagonal(T a) {
    if constexpr (orva::IsComplex<T>::value) a.im = 0;
    return a;
}

// Four values of one thread, one per chunk of a tile.
template <class T>
struct Four {
    T v[4];
};

// y := beta y, or 0 without reading y when beta is zero; 32 threads per block.
template <class T, sumType sum>
__global__ void __launch_bounds__(kTile)
    symv_init_k(int n, T /*alpha*/, T* /*A*/, int /*lda*/, T* /*x*/, int /*incx*/, T beta, T* y,
                int incy) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    EachThread<kTile>([&](int t) {
        const int i = i0 + t;
        if (i >= n) return;
        T& yi = y[Strided(i, incy)];
        yi = IsZero(beta) ? T(0) : Times(yi, beta);
    });
}

// y(i) := y(i) + the vectors of work at i, in block order; 32 threads per block, one block per
// vector of work.
template <class T>
__global__ void __launch_bounds__(kTile)
    symv_reduction_k(int n, T /*alpha*/, T* /*A*/, int /*lda*/, T* /*x*/, int /*incx*/, T /*beta*/,
                     T* y, int incy, T* work) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int blocks = static_cast<int>(gridDim.x);
    EachThread<kTile>([&](int t) {
        const int i = i0 + t;
        if (i >= n) return;
        T sum = y[Strided(i, incy)];
        for (int b = 0; b < blocks; ++b) sum += work[Offset(i, b, n)];
        y[Strided(i, incy)] = sum;
    });
}

// Block b of 64 threads: the diagonal tile b as three 16 x 16 sub-tiles, then every later tile of
// the stored triangle in the block's 32 columns (lower) or rows (upper) in chunks of eight
// columns. Thread t plays three roles, (r, h) = (t % 32, t / 32), (p, c) = (t % 16, t / 16) and
// (q, g) = (t % 8, t / 8); threads t < 32 hold the sum of own row 32b + t. aa is 16 rows of 17
// in the diagonal tile and 8 rows of 33 in the others, one element wider than a tile's side so
// that a column falls on different banks. Every sum starts from zero and adds its terms in the
// order written. Eight blocks to a multiprocessor at least, so up to 128 registers a thread: given
// its thread count alone, ptxas aims at a full multiprocessor, which on sm_90 leaves 32 registers
// and spills.
template <class T, uploType uplo, boundsType bounds, sumType sum, int tile>
__global__ void __launch_bounds__(2 * kTile, 8)
    symv_k(int n, T alpha, T* A, int lda, T* x, int incx, T /*beta*/, T* y, int incy, T* work) {
    static_assert(tile == kTile, "the thread roles are those of 32-row tiles and 64 threads");
    constexpr int kThreads = 2 * kTile;
    constexpr bool lower = uplo == lowerTriangle;
    constexpr bool checked = bounds == boundsChecked;
    __shared__ T aa[544];
    __shared__ T xx_n[kTile];
    __shared__ T xx_t[kTile];
    cu::PerThread<T, kThreads> acc, rowPart, columnPart, sigma;
    cu::PerThread<Four<T>, kThreads> kappa;
    const int b = static_cast<int>(blockIdx.x);
    const int own = kTile * b;

    const auto matrix = [&](int i, int j) {
        return !checked || (i < n && j < n) ? A[Offset(i, j, lda)] : T(0);
    };
    const auto vector = [&](int i) { return !checked || i < n ? x[Strided(i, incx)] : T(0); };
    // Adds alpha v to y(i), or v alpha to the block's vector of work at i (its only writer).
    const auto send = [&](int i, T v) {
        if (checked && i >= n) return;
        if constexpr (sum == atomicSum) {
            cu::AtomicAdd(y + Strided(i, incy), Times(alpha, v));
        } else {
            T& w = work[Offset(i, b, n)];
            w = MultiplyAdd(w, v, alpha);
        }
    };
    const auto a17 = [&](int j, int i) -> T& { return aa[17 * j + i]; };
    const auto a33 = [&](int j, int i) -> T& { return aa[33 * j + i]; };

    Phase<kThreads>([&](int t) {
        acc[t] = T(0);
        if (t < kTile) xx_n[t] = xx_t[t] = vector(own + t);
    });

    // The sub-tile at row offset ro and column offset co of the diagonal tile; a17(j, i) holds
    // its element of row i and column j.
    const auto subTile = [&](int ro, int co) {
        Phase<kThreads>([&](int t) {
            const int p = t % 16, c = t / 16;
            for (int k = 0; k < 4; ++k)
                a17(c + 4 * k, p) = matrix(own + ro + p, own + co + c + 4 * k);
        });
        if (ro == co) {
            // The unstored half from the stored one.
            Phase<kThreads>([&](int t) {
                const int p = t % 16, c = t / 16;
                for (int k = 0; k < 4; ++k) {
                    const int j = c + 4 * k;
                    if (lower ? j > p : j < p) a17(j, p) = orva::Conjugate(a17(p, j));
                    if (j == p) a17(j, p) = Diagonal(a17(j, p));
                }
            });
        }
        Phase<kThreads>([&](int t) {
            const int p = t % 16, c = t / 16;
            rowPart[t] = T(0);
            for (int k = 0; k < 4; ++k)
                rowPart[t] = MultiplyAdd(rowPart[t], a17(c + 4 * k, p), xx_n[co + c + 4 * k]);
        });
        if (ro != co) {
            // The mirrored use, for the rows co + p.
            Phase<kThreads>([&](int t) {
                const int p = t % 16, c = t / 16;
                columnPart[t] = T(0);
                for (int k = 0; k < 4; ++k)
                    columnPart[t] = MultiplyAdd(columnPart[t], orva::Conjugate(a17(p, c + 4 * k)),
                                                xx_t[ro + c + 4 * k]);
            });
            Phase<kThreads>([&](int t) { a17(t % 16, t / 16) = columnPart[t]; });
            Phase<kThreads>([&](int t) {
                const int p = t % 16;
                if (t / 16 == co / 16)
                    acc[t] = Sum(acc[t], a17(p, 0), a17(p, 1), a17(p, 2), a17(p, 3));
            });
        }
        Phase<kThreads>([&](int t) { a17(t / 16, t % 16) = rowPart[t]; });
        Phase<kThreads>([&](int t) {
            const int p = t % 16;
            if (t / 16 == ro / 16) acc[t] = Sum(acc[t], a17(0, p), a17(1, p), a17(2, p), a17(3, p));
        });
    };
    subTile(0, 0);
    if (lower) {
        subTile(16, 0);
    } else {
        subTile(0, 16);
    }
    subTile(16, 16);

    // Tile (i, j) = A(other + i, own + j) (lower) or A(own + i, other + j) (upper). xx_n holds x
    // at the tile's columns and xx_t at its rows; a33(j, i) holds the chunk's element of row i
    // and column j.
    for (int other = own + kTile; other < n; other += kTile) {
        const auto element = [&](int i, int j) {
            return lower ? matrix(other + i, own + j) : matrix(own + i, other + j);
        };
        Phase<kThreads>([&](int t) {
            sigma[t] = T(0);
            if (t < kTile) (lower ? xx_t : xx_n)[t] = vector(other + t);
        });
        for (int m = 0; m < 4; ++m) {
            Phase<kThreads>([&](int t) {
                const int r = t % 32, h = t / 32;
                for (int k = 0; k < 4; ++k) a33(h + 2 * k, r) = element(r, 8 * m + h + 2 * k);
            });
            Phase<kThreads>([&](int t) {
                const int r = t % 32, h = t / 32, q = t % 8, g = t / 8;
                T row = T(0), column = T(0);
                for (int k = 0; k < 4; ++k) {
                    row = MultiplyAdd(row, a33(h + 2 * k, r), xx_n[8 * m + h + 2 * k]);
                    column =
                        MultiplyAdd(column, orva::Conjugate(a33(q, g + 8 * k)), xx_t[g + 8 * k]);
                }
                sigma[t] += row;
                kappa[t].v[m] = column;
            });
        }
        Phase<kThreads>([&](int t) {
            for (int m = 0; m < 4; ++m) a33(t / 8, t % 8 + 8 * m) = kappa[t].v[m];
        });
        // Column totals: for the own rows (lower) or the rows of the other tile (upper).
        Phase<kThreads>([&](int t) {
            if (t >= kTile) return;
            if (lower) {
                T total = acc[t];
                for (int g = 0; g < 8; ++g) total += a33(g, t);
                acc[t] = total;
            } else {
                T total = a33(0, t);
                for (int g = 1; g < 8; ++g) total += a33(g, t);
                send(other + t, total);
            }
        });
        Phase<kThreads>([&](int t) { a33(t / 32, t % 32) = sigma[t]; });
        // Row totals: for the rows of the other tile (lower) or the own rows (upper).
        Phase<kThreads>([&](int t) {
            if (t >= kTile) return;
            if (lower) {
                send(other + t, Sum(a33(0, t), a33(1, t)));
            } else {
                acc[t] = Sum(acc[t], a33(0, t), a33(1, t));
            }
        });
    }
    EachThread<kThreads>([&](int t) {
        if (t < kTile) send(own + t, acc[t]);
    });
}

template <class T>
struct SymvArguments {
    int n;
    T alpha;
    T* A;
    int lda;
    T* x;
    int incx;
    T beta;
    T* y;
    int incy;
    T* work;
};

template <class T, uploType uplo, boundsType bounds, sumType sum>
void LaunchSymv(const cudalib::FixedMap& map, const SymvArguments<T>& a) {
    cu::Launch<symv_k<T, uplo, bounds, sum, kTile>>(map, a.n, a.alpha, a.A, a.lda, a.x, a.incx,
                                                    a.beta, a.y, a.incy, a.work);
}

template <class T>
using SymvLauncher = void (*)(const cudalib::FixedMap&, const SymvArguments<T>&);

// By stored triangle (upper, lower), tiles (partial, full) and sums (atomic, workspace).
template <class T>
constexpr SymvLauncher<T> kSymvLaunchers[2][2][2] = {
    {{LaunchSymv<T, upperTriangle, boundsChecked, atomicSum>,
      LaunchSymv<T, upperTriangle, boundsChecked, workspaceSum>},
     {LaunchSymv<T, upperTriangle, fullTiles, atomicSum>,
      LaunchSymv<T, upperTriangle, fullTiles, workspaceSum>}},
    {{LaunchSymv<T, lowerTriangle, boundsChecked, atomicSum>,
      LaunchSymv<T, lowerTriangle, boundsChecked, workspaceSum>},
     {LaunchSymv<T, lowerTriangle, fullTiles, atomicSum>,
      LaunchSymv<T, lowerTriangle, fullTiles, workspaceSum>}}};

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

template <class... T>
using SymvModule =
    cu::Module<symv_init_k<T, workspaceSum>...,
               symv_k<T, upperTriangle, boundsChecked, atomicSum, kTile>...,
               symv_k<T, upperTriangle, boundsChecked, workspaceSum, kTile>...,
               symv_k<T, upperTriangle, fullTiles, atomicSum, kTile>...,
               symv_k<T, upperTriangle, fullTiles, workspaceSum, kTile>...,
               symv_k<T, lowerTriangle, boundsChecked, atomicSum, kTile>...,
               symv_k<T, lowerTriangle, boundsChecked, workspaceSum, kTile>...,
               symv_k<T, lowerTriangle, fullTiles, atomicSum, kTile>...,
               symv_k<T, lowerTriangle, fullTiles, workspaceSum, kTile>..., symv_reduction_k<T>...>;

static const SymvModule<float, double, C, Z> module("symv");

}  // namespace

namespace orva {

template <class T>
void symvTiled(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y, int incy,
               T* work) {
    const int tiles = n / kTile + (n % kTile > 0 ? 1 : 0);
    const cudalib::FixedMap rows{dim3(static_cast<unsigned>(tiles), 1, 1), dim3(kTile, 1, 1)};
    const cudalib::FixedMap blocks{dim3(static_cast<unsigned>(tiles), 1, 1), dim3(2 * kTile, 1, 1)};
    if (work) (void)cudaMemset(work, 0, static_cast<std::size_t>(tiles) * n * sizeof(T));
    cu::Launch<symv_init_k<T, workspaceSum>>(rows, n, alpha, A, lda, x, incx, beta, y, incy);
    const SymvArguments<T> arguments{n, alpha, A, lda, x, incx, beta, y, incy, work};
    kSymvLaunchers<T>[uplo == 'L' || uplo == 'l'][n % kTile == 0][work != nullptr](blocks,
                                                                                   arguments);
    if (work) cu::Launch<symv_reduction_k<T>>(rows, n, alpha, A, lda, x, incx, beta, y, incy, work);
}

template void symvTiled<float>(char, int, float, float*, int, float*, int, float, float*, int,
                               float*);
template void symvTiled<double>(char, int, double, double*, int, double*, int, double, double*, int,
                                double*);
template void symvTiled<Complex<float>>(char, int, Complex<float>, Complex<float>*, int,
                                        Complex<float>*, int, Complex<float>, Complex<float>*, int,
                                        Complex<float>*);
template void symvTiled<Complex<double>>(char, int, Complex<double>, Complex<double>*, int,
                                         Complex<double>*, int, Complex<double>, Complex<double>*,
                                         int, Complex<double>*);

}  // namespace orva
