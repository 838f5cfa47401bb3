#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"

namespace {

using namespace testing_support;

using RealTypes = ::testing::Types<float, double>;

template <class T>
using MatrixKernel = void (*)(int, int, T*, int, Real<T>*);
template <class R>
using Reduction = void (*)(R*, R*, int);

const char* const kTiles = "StaticMap2D<16, 16>";
const char* const kColumnWise = "StaticColumnWiseMap<256>";
const char* const kRowWise = "StaticRowWiseMap<256>";
const char* const kOneBlock = "StaticOneBlockMap1D<256>";

unsigned Blocks(int size, int per) { return static_cast<unsigned>((size + per - 1) / per); }

// A kernel of the first stage, its launch shape, and the partial result that element (i, j) of
// an m x n matrix falls in.
struct FirstStage {
    const char* kernel;
    const char* map;
    bool largest;  // the partial results are maxima, not sums
    bool squared;  // of |a|^2, not |a|
    dim3 block;
    dim3 (*grid)(int m, int n);
    std::size_t (*slot)(int i, int j, dim3 grid);
};

const FirstStage kStages[] = {
    {"LANGE_M_k", kTiles, true, false, dim3(16, 16),
     [](int m, int n) { return dim3(Blocks(m, 16), Blocks(n, 16)); },
     [](int i, int j, dim3 g) { return std::size_t(j / 16) * g.x + std::size_t(i / 16); }},
    {"LANGE_F_k", kTiles, false, true, dim3(16, 16),
     [](int m, int n) { return dim3(Blocks(m, 16), Blocks(n, 16)); },
     [](int i, int j, dim3 g) { return std::size_t(j / 16) * g.x + std::size_t(i / 16); }},
    {"LANGE_OI_k", kColumnWise, false, false, dim3(256),
     [](int m, int n) { return dim3(static_cast<unsigned>(n), Blocks(m, 256)); },
     [](int i, int j, dim3 g) { return std::size_t(j) * g.y + std::size_t(i / 256); }},
    {"LANGE_OI_k", kRowWise, false, false, dim3(256),
     [](int m, int n) { return dim3(static_cast<unsigned>(m), Blocks(n, 256)); },
     [](int i, int j, dim3 g) { return std::size_t(i) * g.y + std::size_t(j / 256); }},
};

template <class T>
std::string StageName(const FirstStage& s) {
    return Instance(s.kernel, std::string("cudalib::") + s.map + ", " + TypeName<T>() + ", " +
                                  TypeName<Real<T>>());
}

template <class R>
void Reduce(const char* kernel, const char* map, unsigned blocks, R* in, R* out, int n) {
    const std::string name =
        Instance(kernel, std::string("cudalib::") + map + ", " + TypeName<R>());
    LaunchByName<Reduction<R>>(name.c_str(), dim3(blocks), dim3(256), in, out, n);
}

template <class T>
T NaN() {
    return T(std::numeric_limits<Real<T>>::quiet_NaN());
}

// An m x n matrix of values in [-1, 1) whose padding holds NaN: a read outside the matrix shows.
template <class T>
std::vector<T> Padded(int m, int n, int lda, unsigned seed) {
    std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * n, seed);
    for (int j = 0; j < n; ++j)
        for (int i = m; i < lda; ++i) At(a, i, j, lda) = NaN<T>();
    return a;
}

// The partial results of a first-stage kernel, element by element in double precision.
template <class T>
std::vector<Real<T>> Expected(const FirstStage& s, const std::vector<T>& a, int m, int n, int lda,
                              dim3 grid) {
    std::vector<double> partial(std::size_t(grid.x) * grid.y, 0.0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            const double v = Magnitude(At(a, i, j, lda));
            double& p = partial[s.slot(i, j, grid)];
            p = s.largest ? std::max(p, v) : p + (s.squared ? v * v : v);
        }
    }
    return std::vector<Real<T>>(partial.begin(), partial.end());
}

template <class T>
void RunFirstStage(const FirstStage& s, dim3 grid, int m, int n, const DeviceArray<T>& a, int lda,
                   Real<T>* out) {
    LaunchByName<MatrixKernel<T>>(StageName<T>(s).c_str(), grid, s.block, m, n, a.get(), lda, out);
}

template <class T>
class LangeTest : public LibraryTest {};
TYPED_TEST_SUITE(LangeTest, AllTypes);

// Shapes that leave partial tiles and partial stretches of 256, one or several per line.
TYPED_TEST(LangeTest, EveryBlockWritesItsPartialResult) {
    using T = TypeParam;
    using R = Real<T>;
    for (const auto& [m, n] : {std::pair{1, 1}, {17, 5}, {300, 33}, {40, 530}}) {
        const int lda = m + 3;
        const std::vector<T> a = Padded<T>(m, n, lda, 11);
        DeviceArray<T> da(a);
        for (const FirstStage& s : kStages) {
            const dim3 grid = s.grid(m, n);
            std::vector<R> expected = Expected(s, a, m, n, lda, grid);
            // A value passes through one rounding of its own and eight of the tree.
            const double largest = *std::max_element(expected.begin(), expected.end());
            const double tolerance = 16 * Epsilon<T>() * std::max(1.0, largest);
            expected.insert(expected.end(), 4, R(-2));  // past the last result: untouched
            DeviceArray<R> out(expected.size(), R(-2));
            RunFirstStage(s, grid, m, n, da, lda, out.get());
            EXPECT_TRUE(Near(out.ToHost(), expected, tolerance))
                << StageName<T>(s) << " " << m << " x " << n;
        }
        EXPECT_TRUE(SameElements(da.ToHost(), a)) << "A is only read";
    }
}

// The norm of A by the module's kernels alone: a first stage, then the reductions.
template <class T>
Real<T> DeviceNorm(char norm, const DeviceArray<T>& a, int m, int n, int lda) {
    using R = Real<T>;
    const FirstStage& s = kStages[std::string("MFOI").find(norm)];
    const dim3 grid = s.grid(m, n);
    DeviceArray<R> partial(std::size_t(grid.x) * grid.y), lines(grid.x), result(1);
    RunFirstStage(s, grid, m, n, a, lda, partial.get());
    if (norm == 'O' || norm == 'I') {
        const int perLine = static_cast<int>(grid.y);
        Reduce<R>("findSum_k", s.map, grid.x, partial.get(), lines.get(), perLine);
        Reduce<R>("findMaxValue_k", kOneBlock, 1, lines.get(), result.get(),
                  static_cast<int>(grid.x));
    } else {
        Reduce<R>(norm == 'M' ? "findMaxValue_k" : "findSum_k", kOneBlock, 1, partial.get(),
                  result.get(), static_cast<int>(grid.x * grid.y));
    }
    const R value = result.ToHost()[0];
    return norm == 'F' ? std::sqrt(value) : value;
}

template <class T>
double HostNorm(char norm, const std::vector<T>& a, int m, int n, int lda) {
    double largest = 0, squares = 0;
    std::vector<double> rows(m), columns(n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            const double v = Magnitude(At(a, i, j, lda));
            largest = std::max(largest, v);
            squares += v * v;
            rows[i] += v;
            columns[j] += v;
        }
    }
    if (norm == 'M') return largest;
    if (norm == 'F') return std::sqrt(squares);
    const std::vector<double>& sums = norm == 'O' ? columns : rows;
    return *std::max_element(sums.begin(), sums.end());
}

// 19 x 19 tiles give more partial results than one reduction block has threads.
TYPED_TEST(LangeTest, NormsAgreeWithTheHost) {
    using T = TypeParam;
    for (const auto& [m, n] : {std::pair{300, 290}, {7, 600}}) {
        const int lda = m + 2;
        const std::vector<T> a = Padded<T>(m, n, lda, 5);
        DeviceArray<T> da(a);
        for (char norm : {'M', 'O', 'I', 'F'}) {
            const double expected = HostNorm(norm, a, m, n, lda);
            EXPECT_NEAR(DeviceNorm(norm, da, m, n, lda), expected, 32 * Epsilon<T>() * expected)
                << norm << " " << m << " x " << n;
        }
    }
}

// Wherever the NaN stands, on either side of a combination in the trees.
TYPED_TEST(LangeTest, ANaNInTheMatrixMakesEveryNormNaN) {
    using T = TypeParam;
    const int m = 40, n = 21;
    for (const auto& [i, j] : {std::pair{0, 0}, {39, 20}, {17, 3}}) {
        std::vector<T> a = Random<T>(m * n, 6);
        At(a, i, j, m) = NaN<T>();
        DeviceArray<T> da(a);
        for (char norm : {'M', 'O', 'I', 'F'})
            EXPECT_TRUE(std::isnan(DeviceNorm(norm, da, m, n, m))) << norm << " " << i << ", " << j;
    }
}

template <class R>
class LangeReductionTest : public LibraryTest {};
TYPED_TEST_SUITE(LangeReductionTest, RealTypes);

// The sum of x[0] .. x[n - 1] in the order that the reductions promise: thread t adds the
// elements t, t + 256, .. from 0, then a halving tree adds the threads' sums.
template <class R>
R TreeSum(const R* x, int n) {
    R work[256] = {};
    for (int k = 0; k < n; ++k) work[k % 256] += x[k];
    for (int step = 128; step > 0; step /= 2)
        for (int t = 0; t < step; ++t) work[t] += work[t + step];
    return work[0];
}

// Signed values over forty binary orders of magnitude, so that another order of the additions
// gives other bits.
template <class R>
std::vector<R> Spread(std::size_t n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::vector<R> x(n);
    for (R& v : x) v = static_cast<R>(std::ldexp(value(engine), exponent(engine)));
    return x;
}

TYPED_TEST(LangeReductionTest, SumsFollowTheTreeExactly) {
    using R = TypeParam;
    struct Case {
        const char* map;
        unsigned blocks;
        int n;
    };
    for (const Case& c :
         {Case{kOneBlock, 1, 0}, {kOneBlock, 1, 1000}, {kColumnWise, 3, 600}, {kRowWise, 5, 7}}) {
        const std::vector<R> x = Spread<R>(std::max<std::size_t>(1, c.blocks * c.n), 9);
        std::vector<R> expected(c.blocks + 2, R(-2));
        for (unsigned b = 0; b < c.blocks; ++b) expected[b] = TreeSum(x.data() + b * c.n, c.n);
        DeviceArray<R> in(x), out(expected.size(), R(-2));
        Reduce<R>("findSum_k", c.map, c.blocks, in.get(), out.get(), c.n);
        EXPECT_TRUE(SameElements(out.ToHost(), expected)) << c.map << " n " << c.n;
    }
}

// The largest value counts from 0: below it, the result is 0.
TYPED_TEST(LangeReductionTest, TheLargestValueCountsFromZero) {
    using R = TypeParam;
    std::vector<R> x = Spread<R>(1000, 4);
    const R largest = *std::max_element(x.begin(), x.end());
    DeviceArray<R> in(x), out(1);
    Reduce<R>("findMaxValue_k", kOneBlock, 1, in.get(), out.get(), 1000);
    EXPECT_EQ(out.ToHost()[0], largest);
    for (R& v : x) v = -std::abs(v);
    DeviceArray<R> negative(x);
    Reduce<R>("findMaxValue_k", kOneBlock, 1, negative.get(), out.get(), 1000);
    EXPECT_EQ(out.ToHost()[0], R(0));
}

}  // namespace
