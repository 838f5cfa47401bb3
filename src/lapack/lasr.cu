// Plane rotations between adjacent rows (from the left) or adjacent columns (from the right) of a
// device matrix. Each thread owns one column (side 'L') or one row (side 'R') from the first
// rotation to the last and carries the element that its next rotation pairs with, so every
// element of A is read once and written once. The cosines and sines reach a block in chunks of
// its thread count, staged in shared memory by all threads together.
#include "lapack/lasr.h"

#include <cctype>
#include <cstdint>

#include "core/Options.h"
#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;
using cu::Phase;

// The threads of a block, fixed by the kernel's map.
template <class Map>
struct BlockThreads;
template <unsigned N>
struct BlockThreads<cudalib::StaticMap1D<N>> {
    static constexpr int value = static_cast<int>(N);
};

// c a, rounded on its own (the kernels are compiled without contraction); a complex a is scaled
// part by part.
__device__ __forceinline__ float mul(float c, float a) { return c * a; }
__device__ __forceinline__ double mul(double c, double a) { return c * a; }
template <class R>
__device__ __forceinline__ orva::Complex<R> mul(R c, orva::Complex<R> a) {
    return orva::Complex<R>(mul(c, a.re), mul(c, a.im));
}

// cProduct + s v: in single precision s v is rounded on its own and the sum once more, in double
// precision s v is fused into the sum. A complex v goes part by part.
__device__ __forceinline__ float PlusProduct(float cProduct, float s, float v) {
    return cProduct + mul(s, v);
}
__device__ __forceinline__ double PlusProduct(double cProduct, double s, double v) {
    return fma(s, v, cProduct);
}
template <class R>
__device__ __forceinline__ orva::Complex<R> PlusProduct(orva::Complex<R> cProduct, R s,
                                                        orva::Complex<R> v) {
    return orva::Complex<R>(PlusProduct(cProduct.re, s, v.re), PlusProduct(cProduct.im, s, v.im));
}

// The offset of the p-th element that a thread meets on its sweep over its column (side 'L') or
// row (side 'R') of count + 1 elements: from the first (direct 'F') or from the last (direct 'B').
template <char side, char direct>
__device__ __forceinline__ std::int64_t SweepOffset(int p, int count, int own, int lda) {
    const int k = direct == 'F' ? p : count - p;
    return side == 'L' ? Offset(k, own, lda) : Offset(own, k, lda);
}

// Side 'R': how many rotations ahead a block asks for the elements of its rows, one request per
// 64-byte line. Each rotation reads the block's few lines of the next column, a column's length
// away from the last ones, where the CPU's prefetchers do not look.
constexpr int kAhead = 8;

// One block applies all count rotations to its B columns (side 'L') or rows (side 'R'). Thread t
// keeps the running element, which rotation q pairs with the element q + 1 of its sweep:
// element q receives c run + s' next and the running element becomes c next - s' run, where s'
// is s for direct 'F' and -s for 'B', whose sweep meets each pair from its second element. Side
// 'L' ends each of its B steps per chunk with a barrier, past the last rotation as well; side 'R'
// keeps its chunk within each thread and meets only at the chunk's end. Whether the matrix fills
// the block is the same for all its threads, so a full block tests no line index.
template <class Map, char side, char pivot, char direct, class T>
__global__ void __launch_bounds__(BlockThreads<Map>::value)
    LASR_k(int m, int n, typename orva::ToReal<T>::type* c, typename orva::ToReal<T>::type* s, T* A,
           int lda) {
    static_assert(pivot == 'V', "rotations between adjacent rows or columns only");
    using R = typename orva::ToReal<T>::type;
    constexpr int B = BlockThreads<Map>::value;
    constexpr int kLine = 64 / static_cast<int>(sizeof(T));
    __shared__ R cTemp[B];
    __shared__ R sTemp[B];
    cu::PerThread<T, B> run;
    const int first = B * static_cast<int>(blockIdx.x);
    const int count = (side == 'L' ? m : n) - 1;
    const int owners = side == 'L' ? n : m;
    const auto at = [&](int t, int p) -> T& {
        return A[SweepOffset<side, direct>(p, count, first + t, lda)];
    };
    // Rotation q of the sweep, with cosine cr and signed sine sr, on the line of thread t.
    const auto rotate = [&](int t, int q, R cr, R sr) {
        const T next = at(t, q + 1);
        at(t, q) = PlusProduct(mul(cr, run[t]), sr, next);
        run[t] = PlusProduct(mul(cr, next), -sr, run[t]);
    };
    // Whether thread t owns a line; in a block that the matrix fills, every thread does.
    const bool full = first + B <= owners;
    const auto owns = [&](int t) { return full || first + t < owners; };

    Phase<B>([&](int t) { run[t] = owns(t) ? at(t, 0) : T(0); });
    for (int q0 = 0; q0 < count; q0 += B) {
        Phase<B>([&](int t) {
            const int q = q0 + t;
            const int k = direct == 'F' ? q : count - 1 - q;
            cTemp[t] = q < count ? c[k] : R(0);
            sTemp[t] = q < count ? s[k] : R(0);
        });
        if constexpr (side == 'L') {
            for (int r0 = 0; r0 < B; r0 += 16) {
                for (int r = r0; r < r0 + 16; ++r) {
                    const int q = q0 + r;
                    const R cr = cTemp[r], sr = direct == 'F' ? sTemp[r] : -sTemp[r];
                    Phase<B>([&](int t) {
                        if (q < count && owns(t)) rotate(t, q, cr, sr);
                    });
                }
            }
        } else {
            const int steps = count - q0 < B ? count - q0 : B;
            cu::Chain<B>(steps, [&](int r) {
                const int q = q0 + r;
                const R cr = cTemp[r], sr = direct == 'F' ? sTemp[r] : -sTemp[r];
                if (q + kAhead <= count) {
                    for (int t = 0; t < B && owns(t); t += kLine) cu::Prefetch(&at(t, q + kAhead));
                }
                return [&, q, cr, sr](int t) {
                    if (owns(t)) rotate(t, q, cr, sr);
                };
            });
        }
    }
    EachThread<B>([&](int t) {
        if (owns(t)) at(t, count) = run[t];
    });
}

char Upper(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// Whether there is a rotation to apply: side 'L' rotates pairs of rows in each of the n columns,
// side 'R' pairs of columns in each of the m rows.
bool HasRotations(char side, int m, int n) {
    return side == 'L' ? m >= 2 && n >= 1 : n >= 2 && m >= 1;
}

// Upper-cases the three letters in place and tests the arguments in LAPACK's order. Negative
// dimensions are refused whatever the other one is; the pointers and lda are tested whenever
// there are rotations to apply, which is when a kernel would use them.
void CheckArgsLasr(char* side, char* pivot, char* direct, int m, int n, const void* c,
                   const void* s, const void* A, int lda) {
    *side = Upper(*side);
    *pivot = Upper(*pivot);
    *direct = Upper(*direct);
    if (!IsOneOf(*side, "LR")) ThrowArgumentError(-1);
    if (!IsOneOf(*pivot, "VTB")) ThrowArgumentError(-2);
    if (!IsOneOf(*direct, "FB")) ThrowArgumentError(-3);
    if (m < 0) ThrowArgumentError(-4);
    if (n < 0) ThrowArgumentError(-5);
    if (!HasRotations(*side, m, n)) return;
    if (!c) ThrowArgumentError(-6);
    if (!s) ThrowArgumentError(-7);
    if (!A) ThrowArgumentError(-8);
    if (lda < m) ThrowArgumentError(-9);
}

// The kernel tells its lines apart by the x index of its block alone, so a launch takes no more
// lines than one row of blocks covers, and more lines are split among several launches.
template <class T, char side, char direct>
void LaunchLasr(int m, int n, typename orva::ToReal<T>::type* c, typename orva::ToReal<T>::type* s,
                T* A, int lda) {
    constexpr int kThreads = side == 'L' ? 128 : 64;
    using Map = cudalib::StaticMap1D<kThreads>;
    const auto launch = [&](const cudalib::Slice& lines) {
        if constexpr (side == 'L') {
            cu::Launch<LASR_k<Map, side, 'V', direct, T>>(Map(lines.rows), m, lines.rows, c, s,
                                                          A + Offset(0, lines.row, lda), lda);
        } else {
            cu::Launch<LASR_k<Map, side, 'V', direct, T>>(Map(lines.rows), lines.rows, n, c, s,
                                                          A + Offset(lines.row, 0, lda), lda);
        }
    };
    cudalib::ForEachSlice(side == 'L' ? n : m, 1, dim3(kThreads, 1, 1), launch);
}

template <class T>
using LasrLauncher = void (*)(int, int, typename orva::ToReal<T>::type*,
                              typename orva::ToReal<T>::type*, T*, int);

// By side ('L', 'R') and direction ('F', 'B').
template <class T>
constexpr LasrLauncher<T> kLasrLaunchers[2][2] = {
    {LaunchLasr<T, 'L', 'F'>, LaunchLasr<T, 'L', 'B'>},
    {LaunchLasr<T, 'R', 'F'>, LaunchLasr<T, 'R', 'B'>}};

using C = orva::Complex<float>;
using Z = orva::Complex<double>;
using cudalib::StaticMap1D;

template <class... T>
using LasrModule = cu::Module<
    LASR_k<StaticMap1D<128>, 'L', 'V', 'F', T>..., LASR_k<StaticMap1D<128>, 'L', 'V', 'B', T>...,
    LASR_k<StaticMap1D<64>, 'R', 'V', 'F', T>..., LASR_k<StaticMap1D<64>, 'R', 'V', 'B', T>...>;

static const LasrModule<float, double, C, Z> module("lasr");

}  // namespace

namespace orva {

template <class T>
void Lasr(char side, char pivot, char direct, int m, int n, typename ToReal<T>::type* c,
          typename ToReal<T>::type* s, T* A, int lda) {
    CheckArgsLasr(&side, &pivot, &direct, m, n, c, s, A, lda);
    if (pivot != 'V') ThrowFeatNotImpl();
    if (!HasRotations(side, m, n)) return;
    kLasrLaunchers<T>[side == 'R'][direct == 'B'](m, n, c, s, A, lda);
}

template void Lasr<float>(char, char, char, int, int, float*, float*, float*, int);
template void Lasr<Complex<float>>(char, char, char, int, int, float*, float*, Complex<float>*,
                                   int);

}  // namespace orva
