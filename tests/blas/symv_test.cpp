#include <cublas_v2.h>
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace {

using namespace testing_support;

// symv for the real types, hemv for the complex ones. A holds random values in both triangles
// and on the whole diagonal: only the uplo triangle may be read, and for hemv the imaginary parts
// of the diagonal count as zero.
template <class T>
struct Symv {
    char uplo;
    int n, incx, incy;
    T alpha, beta;
    int lda;
    std::vector<T> a, x, y;

    Symv(char u, int order, int ix, int iy, T al, T be)
        : uplo(u), n(order), incx(ix), incy(iy), alpha(al), beta(be), lda(order + 2) {
        a = Random<T>(static_cast<std::size_t>(lda) * std::max(n, 1), 1);
        x = Random<T>(Storage(incx), 2);
        y = Random<T>(Storage(incy), 3);
    }
    // Never empty, so that an empty vector still has an address.
    std::size_t Storage(int inc) const {
        return n > 0 ? static_cast<std::size_t>(n - 1) * inc + 1 : 1;
    }
    T& Y(int i) { return y[static_cast<std::size_t>(i) * incy]; }

    // Element (i, j) of the matrix that the uplo triangle stands for.
    Wide Element(int i, int j) const {
        const bool upper = (uplo & ~0x20) == 'U';
        const bool stored = upper ? i <= j : i >= j;
        const Wide v = Widen(stored ? At(a, i, j, lda) : At(a, j, i, lda));
        if (!orva::IsComplex<T>::value) return v;
        if (i == j) return v.real();
        return stored ? v : std::conj(v);
    }

    std::vector<T> Expected() const {
        std::vector<T> out = y;
        for (int i = 0; i < n; ++i) {
            Wide sum = 0;
            for (int j = 0; j < n; ++j)
                sum += Element(i, j) * Widen(x[static_cast<std::size_t>(j) * incx]);
            T& yi = out[static_cast<std::size_t>(i) * incy];
            const Wide old = Magnitude(beta) == 0 ? 0 : Widen(beta) * Widen(yi);
            yi = Narrow<T>(Widen(alpha) * sum + old);
        }
        return out;
    }
    double Tolerance() const { return 4 * (n + 2) * Epsilon<T>(); }

    orvaStatus Run(Form form) {
        if (form == Form::Host)
            return Invoke(SymmetricVector<T>::symv, uplo, n, alpha, a.data(), lda, x.data(), incx,
                          beta, y.data(), incy);
        DeviceArray<T> da(a), dx(x), dy(y);
        const orvaStatus status = Invoke(SymmetricVector<T>::deviceSymv, uplo, n, alpha, da.get(),
                                         lda, dx.get(), incx, beta, dy.get(), incy);
        y = dy.ToHost();
        return status;
    }
};

template <class Case>
class SymvTest : public LibraryTest {};
TYPED_TEST_SUITE(SymvTest, AllCases);

// Orders within one tile of 32 rows and across several; strided vectors are gathered and
// scattered by the host form, and read in place by the device form.
TYPED_TEST(SymvTest, MatchesTheReferenceFromEitherTriangle) {
    using T = typename TypeParam::Type;
    const T alpha = Narrow<T>({0.75, 0.5}), beta = Narrow<T>({-0.5, 1.25});
    for (int n : {1, 5, 33, 64}) {
        for (char uplo : {'U', 'l'}) {
            for (const auto& [incx, incy] : {std::pair{1, 1}, {2, 3}}) {
                Symv<T> s(uplo, n, incx, incy, alpha, beta);
                const std::vector<T> expected = s.Expected();
                const std::string what = std::string(1, uplo) + " " + std::to_string(n) +
                                         " increments " + std::to_string(incx) + ", " +
                                         std::to_string(incy);
                ASSERT_EQ(s.Run(TypeParam::form), orvaNoError) << what;
                EXPECT_TRUE(Near(s.y, expected, s.Tolerance())) << what;
            }
        }
    }
}

// cuBLAS below order 1200, the tiled kernels from there: summing atomically from compute
// capability 2.0, through a pooled workspace before it. 1200 leaves a partial tile, 1216 none.
TYPED_TEST(SymvTest, MatchesTheReferenceOnBothSidesOfTheTiledThreshold) {
    using T = typename TypeParam::Type;
    const T alpha = Narrow<T>({-0.5, 0.25}), beta = Narrow<T>({1.5, -0.5});
    for (int n : {1199, 1200, 1216}) {
        Symv<T> s('U', n, 2, 3, alpha, beta);
        const std::vector<T> y = s.y;
        for (char uplo : {'u', 'L'}) {
            s.uplo = uplo;
            s.y = y;
            const std::vector<T> expected = s.Expected();
            ASSERT_EQ(s.Run(TypeParam::form), orvaNoError) << uplo << " " << n;
            EXPECT_TRUE(Near(s.y, expected, s.Tolerance())) << uplo << " " << n;
        }
    }
}

// With beta zero y is written without being read, on either path: NaN in it leaves no trace.
TYPED_TEST(SymvTest, ZeroBetaIgnoresWhatYHeld) {
    using T = typename TypeParam::Type;
    for (int n : {33, 1200}) {
        Symv<T> s('L', n, 1, 2, T(1), Narrow<T>({-0.0, 0.0}));
        for (int i = 0; i < n; ++i)
            s.Y(i) = Narrow<T>({std::numeric_limits<double>::quiet_NaN(), 0});
        const std::vector<T> expected = s.Expected();
        ASSERT_EQ(s.Run(TypeParam::form), orvaNoError) << n;
        EXPECT_TRUE(Near(s.y, expected, s.Tolerance())) << n;
    }
}

// Order 0: status 0 and y unchanged, also when beta zero would clear it.
TYPED_TEST(SymvTest, AnEmptyOrderLeavesYAlone) {
    using T = typename TypeParam::Type;
    Symv<T> s('U', 0, 1, 1, T(1), T(0));
    const std::vector<T> before = s.y;
    EXPECT_EQ(s.Run(TypeParam::form), orvaNoError);
    EXPECT_TRUE(SameElements(s.y, before));
}

using SymvChecks = LibraryTest;

// Argument errors by position; an increment below 1 is status 6 with error info 0.
TEST_F(SymvChecks, ReportTheFirstBadArgumentInBothForms) {
    std::vector<float> a(64), x(16), y(16);
    DeviceArray<float> da(a), dx(x), dy(y);
    struct Case {
        char uplo;
        int n, lda, incx, incy;
        const char* nulls;  // the operands passed as null pointers
        orvaStatus status;
        int info;
    };
    const Case cases[] = {
        {'X', 2, 2, 1, 1, "", orvaArgumentError, -1},
        {'U', -1, 2, 1, 1, "", orvaArgumentError, -2},
        {'U', 0, 1, 1, 1, "A", orvaArgumentError, -4},  // the pointers count also for order 0
        {'U', 0, 0, 1, 1, "", orvaArgumentError, -5},   // a leading dimension of at least 1
        {'L', 3, 2, 1, 1, "", orvaArgumentError, -5},
        {'U', 2, 2, 1, 1, "x", orvaArgumentError, -6},
        {'U', 2, 2, 1, 1, "y", orvaArgumentError, -9},
        {'U', 2, 2, 0, 1, "", orvaFeatureNotImplemented, 0},
        {'L', 2, 2, 1, -1, "", orvaFeatureNotImplemented, 0},
        {'U', 2, 2, 0, 1, "x", orvaArgumentError, -6},         // x before its increment
        {'U', 2, 2, 0, 1, "y", orvaFeatureNotImplemented, 0},  // incx before y
        {'U', 0, 1, -1, 1, "", orvaFeatureNotImplemented, 0},  // before the exit for order 0
    };
    const auto operand = [](const char* nulls, char name, float* p) {
        return std::string(nulls).find(name) == std::string::npos ? p : nullptr;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvaSsymv(c.uplo, c.n, 1, operand(c.nulls, 'A', a.data()), c.lda,
                            operand(c.nulls, 'x', x.data()), c.incx, 0,
                            operand(c.nulls, 'y', y.data()), c.incy),
                  c.status)
            << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(orvaDeviceSsymv(c.uplo, c.n, 1, operand(c.nulls, 'A', da.get()), c.lda,
                                  operand(c.nulls, 'x', dx.get()), c.incx, 0,
                                  operand(c.nulls, 'y', dy.get()), c.incy),
                  c.status)
            << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
    EXPECT_TRUE(SameElements(y, std::vector<float>(16)));
}

// The threshold test above reaches both paths: cuBLAS up to order 1199, the kernels from 1200.
TEST_F(SymvChecks, TheTiledKernelsServeFromOrder1200) {
    DeviceArray<float> a(1200 * 1200), x(1200), y(1200);
    for (const int n : {1199, 1200}) {
        const std::vector<std::string> calls = CallsOf([&] {
            EXPECT_EQ(orvaDeviceSsymv('U', n, 1, a.get(), n, x.get(), 1, 0, y.get(), 1),
                      orvaNoError);
        });
        const auto made = [&](const char* name) {
            return std::find(calls.begin(), calls.end(), name) != calls.end();
        };
        EXPECT_EQ(made("cublasSsymv_v2"), n < 1200) << n;
        EXPECT_EQ(made("cudaLaunch"), n >= 1200) << n;
    }
}

// A failure inside the nested call, in cuBLAS or in the tiled kernels, is the host call's
// status, and y keeps its input values.
TEST_F(SymvChecks, AFailureInsideLeavesYAsItWas) {
    struct Case {
        int n;
        orvaCpuCallKind kind;
        int code;
        orvaStatus status;
        int info;
    };
    const Case cases[] = {
        {5, orvaCpuCublas, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
        {5, orvaCpuCublas, CUBLAS_STATUS_ALLOC_FAILED, orvaInsufficientMemory, 0},
        {1200, orvaCpuLaunch, 0, orvaRuntimeError, cudaErrorLaunchFailure},
    };
    for (const Case& c : cases) {
        Symv<float> s('U', c.n, 2, 3, 1.5f, 0.5f);
        ASSERT_EQ(s.Run(Form::Host), orvaNoError);  // the thread's handle exists from here on
        const std::vector<float> before = s.y;
        FailCallThatStands(c.kind, 1, c.code);
        EXPECT_EQ(s.Run(Form::Host), c.status) << c.n;
        if (c.info != 0) {
            EXPECT_EQ(orvaGetErrorInfo(), c.info);
        }
        EXPECT_TRUE(SameElements(s.y, before)) << c.n;
    }
}

// Before compute capability 2.0 the tiled kernels need a workspace from the pool; when none can
// be had the call fails with status 5 before any kernel runs.
TEST_F(SymvChecks, AWorkspaceThatCannotBeHadIsStatus5) {
    cudaDeviceProp props{};
    ASSERT_EQ(cudaGetDeviceProperties(&props, 0), cudaSuccess);
    if (props.major >= 2) GTEST_SKIP() << "the atomic path needs no workspace";
    Symv<float> s('L', 1200, 1, 1, 1, 1);
    DeviceArray<float> da(s.a), dx(s.x), dy(s.y);
    const DeviceMemoryLimit room(orvaCpuDeviceBytesInUse(0));
    const long launches = CallCountOf(orvaCpuLaunch, [&] {
        EXPECT_EQ(orvaDeviceSsymv('L', 1200, 1, da.get(), s.lda, dx.get(), 1, 1, dy.get(), 1),
                  orvaInsufficientMemory);
    });
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(SameElements(dy.ToHost(), s.y));
}

}  // namespace
