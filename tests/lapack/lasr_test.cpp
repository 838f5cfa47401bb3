#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "core/Devices.h"
#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/lasr.h"

namespace {

using namespace testing_support;

template <class T>
class LasrTest : public LibraryTest {};
TYPED_TEST_SUITE(LasrTest, AllTypes);

template <class T>
class LasrLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(LasrLaunchTest, SingleTypes);

struct Shape {
    char side, direct;
    int m, n;
    int Rotations() const { return (side == 'L' ? m : n) - 1; }
};

// By the launch function where one serves T, otherwise the registered kernel for pivot 'V'.
template <class T>
void LasrOn(const Shape& s, Real<T>* c, Real<T>* sines, T* A, int lda) {
    if constexpr (kLaunched<T>) {
        orva::Lasr<T>(s.side, 'V', s.direct, s.m, s.n, c, sines, A, lda);
    } else {
        const bool left = s.side == 'L';
        const std::string map = left ? "cudalib::StaticMap1D<128>" : "cudalib::StaticMap1D<64>";
        const std::string name = Instance(
            "LASR_k", map + ", '" + s.side + "', 'V', '" + s.direct + "', " + TypeName<T>());
        const int threads = left ? 128 : 64, lines = left ? s.n : s.m;
        LaunchByName<void (*)(int, int, Real<T>*, Real<T>*, T*, int)>(
            name.c_str(), dim3(cudalib::CeilDiv(lines, threads)), dim3(threads), s.m, s.n, c, sines,
            A, lda);
    }
}

// Rotations of angles spread over the circle: c = cos, s = sin in the real type R.
template <class R>
std::vector<R> Angles(int count, unsigned seed, bool sine) {
    std::vector<R> v;
    for (const double u : Random<double>(static_cast<std::size_t>(count), seed))
        v.push_back(static_cast<R>(sine ? std::sin(3.2 * u) : std::cos(3.2 * u)));
    return v;
}

// A after the rotations as LAPACK defines them: one rotation after the other over whole rows
// (side 'L') or columns (side 'R'), the pair (u, v) of lines k and k + 1 becoming
// (c u + s v, c v - s u), where combine(c, x, s, y) computes c x + s y.
template <class V, class R, class Combine>
void Rotate(const Shape& sh, std::vector<V>& a, int lda, const std::vector<R>& c,
            const std::vector<R>& s, Combine combine) {
    const int count = sh.Rotations(), lines = sh.side == 'L' ? sh.n : sh.m;
    for (int q = 0; q < count; ++q) {
        const int k = sh.direct == 'F' ? q : count - 1 - q;
        for (int line = 0; line < lines; ++line) {
            V& u = sh.side == 'L' ? At(a, k, line, lda) : At(a, line, k, lda);
            V& v = sh.side == 'L' ? At(a, k + 1, line, lda) : At(a, line, k + 1, lda);
            const V newU = combine(c[k], u, s[k], v);
            v = combine(c[k], v, -s[k], u);
            u = newU;
        }
    }
}

// c x + s y as the kernels round it: in single precision both products on their own and the sum
// once more (exact in double, then rounded once), in double precision s y fused into the sum.
inline float Rounded(float c, float x, float s, float y) {
    const auto product = [](float p, float q) { return static_cast<float>(double{p} * q); };
    return static_cast<float>(double{product(c, x)} + double{product(s, y)});
}
inline double Rounded(double c, double x, double s, double y) { return std::fma(s, y, c * x); }
template <class R>
orva::Complex<R> Rounded(R c, orva::Complex<R> x, R s, orva::Complex<R> y) {
    return {Rounded(c, x.re, s, y.re), Rounded(c, x.im, s, y.im)};
}

template <class T>
void ExpectRotated(const Shape& s) {
    using R = Real<T>;
    const int lda = s.m + 3, count = s.Rotations();
    const std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * s.n, 5);
    const std::vector<R> c = Angles<R>(count, 6, false), sines = Angles<R>(count, 6, true);
    DeviceArray<T> da(a);
    DeviceArray<R> dc(c), ds(sines);
    LasrOn<T>(s, dc.get(), ds.get(), da.get(), lda);
    const std::vector<T> result = da.ToHost();

    // Rounded as the kernels promise, bit for bit, and the padding as it was.
    std::vector<T> rounded = a;
    Rotate(s, rounded, lda, c, sines, [](R cr, T x, R sr, T y) { return Rounded(cr, x, sr, y); });
    EXPECT_TRUE(SameElements(result, rounded));

    // Near the rotations in double precision. An element meets up to count rotations, on values
    // up to the norm of its line.
    std::vector<std::complex<double>> wide;
    for (const T& x : a) wide.push_back(Widen(x));
    Rotate(s, wide, lda, c, sines, [](R cr, std::complex<double> x, R sr, std::complex<double> y) {
        return double{cr} * x + double{sr} * y;
    });
    std::vector<T> expected;
    for (const std::complex<double>& x : wide) expected.push_back(Narrow<T>(x));
    EXPECT_TRUE(Near(result, expected, 2 * (count + 2) * std::sqrt(count + 2.0) * Epsilon<T>()));
}

// Chunks of 128 (side 'L') and 64 (side 'R') rotations, full and with one left over, and blocks of
// lines that the matrix fills partly.
TYPED_TEST(LasrTest, MatchesTheRotationsAcrossChunksAndPartialBlocks) {
    struct Size {
        char side;
        int m, n;
    };
    const Size sizes[] = {{'L', 2, 1}, {'L', 129, 130}, {'L', 130, 5}, {'L', 300, 3},
                          {'R', 1, 2}, {'R', 70, 65},   {'R', 3, 66},  {'R', 65, 200}};
    for (const char direct : {'F', 'B'}) {
        for (const Size& size : sizes) {
            const Shape s{size.side, direct, size.m, size.n};
            SCOPED_TRACE(testing::Message() << s.side << direct << " " << s.m << " x " << s.n);
            ExpectRotated<TypeParam>(s);
        }
    }
}

// Lines of one element meet no rotation: they are written back as they were, and c and s, which
// may then be null, are not read.
TYPED_TEST(LasrTest, LinesOfOneElementComeBackUnchanged) {
    using T = TypeParam;
    for (const Shape& s : {Shape{'L', 'F', 1, 150}, Shape{'L', 'B', 1, 3}, Shape{'R', 'F', 70, 1},
                           Shape{'R', 'B', 2, 1}}) {
        const int lda = s.m + 2;
        const auto a = Random<T>(static_cast<std::size_t>(lda) * s.n, 9);
        DeviceArray<T> da(a);
        LasrOn<T>(s, nullptr, nullptr, da.get(), lda);
        EXPECT_TRUE(SameElements(da.ToHost(), a))
            << s.side << s.direct << " " << s.m << " x " << s.n;
    }
}

TYPED_TEST(LasrLaunchTest, TakesLettersInEitherCase) {
    using T = TypeParam;
    const int m = 40, n = 30, lda = 41;
    const auto a = Random<T>(static_cast<std::size_t>(lda) * n, 3);
    const auto c = Angles<float>(m, 4, false), s = Angles<float>(m, 4, true);
    DeviceArray<float> dc(c), ds(s);
    for (const std::string letters : {"lvf", "LvB", "rVf", "rvb"}) {
        std::string upper = letters;
        for (char& letter : upper) letter = static_cast<char>(std::toupper(letter));
        DeviceArray<T> given(a), reference(a);
        orva::Lasr<T>(letters[0], letters[1], letters[2], m, n, dc.get(), ds.get(), given.get(),
                      lda);
        orva::Lasr<T>(upper[0], upper[1], upper[2], m, n, dc.get(), ds.get(), reference.get(), lda);
        EXPECT_TRUE(SameElements(given.ToHost(), reference.ToHost())) << letters;
    }
}

TYPED_TEST(LasrLaunchTest, ChecksItsArgumentsInOrder) {
    using T = TypeParam;
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    float* r = reinterpret_cast<float*>(64);
    const auto lasr = [](char side, char pivot, char direct, int m, int n, float* c, float* s, T* A,
                         int lda) {
        return [=] { orva::Lasr<T>(side, pivot, direct, m, n, c, s, A, lda); };
    };
    ExpectArgumentErrors({
        {lasr('X', 'V', 'F', 0, 0, nullptr, nullptr, nullptr, 0), -1},
        {lasr('l', 'Q', 'F', 2, 2, r, r, p, 2), -2},
        {lasr('R', 'v', 'X', 2, 2, r, r, p, 2), -3},
        // A negative dimension is refused whatever the other one is.
        {lasr('L', 'V', 'F', -1, 0, nullptr, nullptr, nullptr, 0), -4},
        {lasr('R', 'V', 'B', -1, 1, nullptr, nullptr, nullptr, 0), -4},
        {lasr('L', 'V', 'F', -1, 5, r, r, p, 1), -4},
        {lasr('L', 'V', 'F', 0, -1, nullptr, nullptr, nullptr, 0), -5},
        {lasr('L', 'V', 'F', 1, -2, nullptr, nullptr, nullptr, 1), -5},
        {lasr('R', 'T', 'F', 1, -2, nullptr, nullptr, nullptr, 1), -5},
        {lasr('L', 'V', 'F', 2, 2, nullptr, nullptr, nullptr, 0), -6},
        {lasr('L', 'V', 'F', 2, 2, r, nullptr, nullptr, 0), -7},
        {lasr('R', 'V', 'F', 2, 2, r, r, nullptr, 0), -8},
        {lasr('R', 'V', 'F', 3, 2, r, r, p, 2), -9},
        // A single line with rotations along it is checked as any other matrix.
        {lasr('L', 'V', 'F', 2, 1, nullptr, r, p, 2), -6},
        {lasr('L', 'V', 'B', 3, 1, r, nullptr, p, 3), -7},
        {lasr('L', 'V', 'F', 2, 1, r, r, nullptr, 2), -8},
        {lasr('L', 'V', 'F', 2, 1, r, r, p, 1), -9},
        {lasr('R', 'V', 'F', 1, 2, nullptr, r, p, 1), -6},
        {lasr('R', 'V', 'B', 1, 3, r, nullptr, p, 1), -7},
        {lasr('R', 'V', 'F', 1, 2, r, r, nullptr, 1), -8},
        {lasr('R', 'V', 'F', 1, 2, r, r, p, 0), -9},
    });
    // Pivots 'T' and 'B' are valid letters without an implementation, also for an empty matrix.
    for (const char pivot : {'T', 'B', 'b'}) {
        for (const int m : {0, 3}) {
            const long launches = CallCountOf(orvaCpuLaunch, [&] {
                EXPECT_THROW(lasr('L', pivot, 'F', m, 3, r, r, p, 3)(), orva::FeatNotImplException)
                    << pivot << " " << m;
            });
            EXPECT_EQ(launches, 0);
        }
    }
    // Matrices without a rotation launch nothing; the pointers are not looked at.
    const long launches = CallCountOf(orvaCpuLaunch, [&] {
        lasr('L', 'V', 'F', 0, 3, nullptr, nullptr, nullptr, 0)();
        lasr('r', 'v', 'b', 3, 0, nullptr, nullptr, nullptr, 0)();
        lasr('L', 'V', 'B', 1, 3, nullptr, nullptr, nullptr, 0)();
        lasr('R', 'V', 'F', 3, 1, nullptr, nullptr, nullptr, 0)();
    });
    EXPECT_EQ(launches, 0);
}

// More lines than one row of blocks covers on a 1.x device (128 and 64 times its x limit of
// 65535) take two launches there, each over its own lines, and one launch on a later device.
TEST_F(LibraryTest, LasrSplitsLinesBeyondOneRowOfBlocks) {
    int limits[3];
    CurrentMaxGridSize(limits);
    const long expectedLaunches = limits[0] == 65535 ? 2 : 1;
    for (const Shape& shape :
         {Shape{'L', 'F', 2, 65535 * 128 + 1}, Shape{'R', 'B', 65535 * 64 + 1, 2}}) {
        SCOPED_TRACE(shape.side);
        const auto a = Random<float>(std::size_t{1} * shape.m * shape.n, 4);
        const auto c = Angles<float>(1, 5, false), s = Angles<float>(1, 5, true);
        DeviceArray<float> da(a), dc(c), ds(s);
        const long launches = CallCountOf(orvaCpuLaunch, [&] {
            orva::Lasr<float>(shape.side, 'V', shape.direct, shape.m, shape.n, dc.get(), ds.get(),
                              da.get(), shape.m);
        });
        EXPECT_EQ(launches, expectedLaunches);
        std::vector<float> expected = a;
        Rotate(shape, expected, shape.m, c, s,
               [](float cr, float x, float sr, float y) { return Rounded(cr, x, sr, y); });
        EXPECT_TRUE(SameElements(da.ToHost(), expected));
    }
}

// Element offsets are 64-bit: columns 2 and 3 lie past 2^31 and 2^32 elements from the start.
TEST_F(LibraryTest, LasrReachesElementsPastTwoToTheThirtyOne) {
    const int m = 2, n = 4;
    const auto a = Random<float>(m * n, 8);
    const auto c = Angles<float>(3, 2, false), s = Angles<float>(3, 2, true);
    DeviceArray<float> dc(c), ds(s);
    for (const Shape& shape : {Shape{'L', 'F', m, n}, Shape{'R', 'B', m, n}}) {
        FarMatrix<float> far(m, n);
        far.Put(a);
        orva::Lasr<float>(shape.side, 'V', shape.direct, m, n, dc.get(), ds.get(), far.get(),
                          FarMatrix<float>::ld);
        std::vector<float> expected = a;
        Rotate(shape, expected, m, c, s,
               [](float cr, float x, float sr, float y) { return Rounded(cr, x, sr, y); });
        EXPECT_TRUE(SameElements(far.Get(), expected)) << shape.side;
    }
}

}  // namespace
