#include <cublas_v2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace {

using namespace testing_support;

// Where element i of a vector of n elements with increment inc is stored: a negative increment
// runs the vector from its far end.
std::size_t VectorIndex(int i, int n, int inc) {
    return inc > 0 ? static_cast<std::size_t>(i) * inc : static_cast<std::size_t>(n - 1 - i) * -inc;
}

// The storage of such a vector; never empty, so that an empty vector still has an address.
std::size_t VectorStorage(int n, int inc) {
    return n > 0 ? VectorIndex(n - 1, n, std::abs(inc)) + 1 : 1;
}

template <class T>
struct Gemv {
    char trans;
    int m, n, incx, incy;
    T alpha, beta;
    int lda;
    std::vector<T> a, x, y;

    Gemv(char t, int rows, int cols, int ix, int iy, T al, T be)
        : trans(t), m(rows), n(cols), incx(ix), incy(iy), alpha(al), beta(be), lda(rows + 3) {
        a = Random<T>(static_cast<std::size_t>(lda) * std::max(n, 1), 1);
        x = Random<T>(VectorStorage(LengthX(), incx), 2);
        y = Random<T>(VectorStorage(LengthY(), incy), 3);
    }
    bool Plain() const { return (trans & ~0x20) == 'N'; }
    int LengthX() const { return Plain() ? n : m; }
    int LengthY() const { return Plain() ? m : n; }
    T& Y(int i) { return y[VectorIndex(i, LengthY(), incy)]; }

    // y as the reference computes it; the elements between the vector's keep what they held.
    std::vector<T> Expected() const {
        std::vector<T> out = y;
        for (int i = 0; i < LengthY(); ++i) {
            Wide sum = 0;
            for (int l = 0; l < LengthX(); ++l)
                sum += Op(a, lda, trans, i, l) * Widen(x[VectorIndex(l, LengthX(), incx)]);
            T& yi = out[VectorIndex(i, LengthY(), incy)];
            const Wide old = Magnitude(beta) == 0 ? 0 : Widen(beta) * Widen(yi);
            yi = Narrow<T>(Widen(alpha) * sum + old);
        }
        return out;
    }
    double Tolerance() const { return 4 * (LengthX() + 2) * Epsilon<T>(); }

    orvaStatus Run(Form form) {
        if (form == Form::Host)
            return Invoke(Blas<T>::gemv, trans, m, n, alpha, a.data(), lda, x.data(), incx, beta,
                          y.data(), incy);
        DeviceArray<T> da(a), dx(x), dy(y);
        const orvaStatus status = Invoke(Blas<T>::deviceGemv, trans, m, n, alpha, da.get(), lda,
                                         dx.get(), incx, beta, dy.get(), incy);
        y = dy.ToHost();
        return status;
    }
};

template <class T>
T NaN() {
    return Narrow<T>({std::numeric_limits<double>::quiet_NaN(), 0});
}

template <class Case>
class GemvTest : public LibraryTest {};
TYPED_TEST_SUITE(GemvTest, AllCases);

// The transposed kernel takes rows in chunks of 512 (float) or 128 and columns in blocks of 32 or
// 16: the shapes give no tail, a tail alone, and chunks with a tail over several blocks. Negative
// increments run the vectors backwards.
TYPED_TEST(GemvTest, MatchesTheReferenceForEveryTransposeShapeAndIncrement) {
    using T = typename TypeParam::Type;
    const T alpha = Narrow<T>({0.5, -0.25}), beta = Narrow<T>({-1.5, 0.75});
    struct Shape {
        int m, n;
    };
    struct Increments {
        int x, y;
    };
    for (const Shape s : {Shape{1, 1}, {37, 33}, {128, 16}, {600, 35}}) {
        for (char trans : {'n', 'T', 'c'}) {
            for (const Increments inc : {Increments{1, 1}, {3, 2}, {-2, -3}, {-1, 1}}) {
                Gemv<T> g(trans, s.m, s.n, inc.x, inc.y, alpha, beta);
                const std::vector<T> expected = g.Expected();
                const std::string what = std::string(1, trans) + " " + std::to_string(s.m) + " x " +
                                         std::to_string(s.n) + " increments " +
                                         std::to_string(inc.x) + ", " + std::to_string(inc.y);
                ASSERT_EQ(g.Run(TypeParam::form), orvaNoError) << what;
                EXPECT_TRUE(Near(g.y, expected, g.Tolerance())) << what;
            }
        }
    }
}

// With beta zero y is written without being read: NaN in it leaves no trace.
TYPED_TEST(GemvTest, ZeroBetaIgnoresWhatYHeld) {
    using T = typename TypeParam::Type;
    for (char trans : {'N', 'T'}) {
        Gemv<T> g(trans, 21, 13, 1, 2, T(1), Narrow<T>({-0.0, 0.0}));
        for (int i = 0; i < g.LengthY(); ++i) g.Y(i) = NaN<T>();
        const std::vector<T> expected = g.Expected();
        ASSERT_EQ(g.Run(TypeParam::form), orvaNoError) << trans;
        EXPECT_TRUE(Near(g.y, expected, g.Tolerance())) << trans;
    }
}

// alpha 0 with beta 1 leaves y as it was without computing (NaN in A would show); alpha 0 with
// any other beta still scales y.
TYPED_TEST(GemvTest, ZeroAlphaOnlyScalesY) {
    using T = typename TypeParam::Type;
    for (char trans : {'N', 'C'}) {
        Gemv<T> same(trans, 9, 7, 1, 1, T(0), T(1));
        std::fill(same.a.begin(), same.a.end(), NaN<T>());
        const std::vector<T> before = same.y;
        ASSERT_EQ(same.Run(TypeParam::form), orvaNoError);
        EXPECT_TRUE(SameElements(same.y, before)) << trans;

        Gemv<T> doubled(trans, 9, 7, 1, 1, T(0), T(2));
        const std::vector<T> expected = doubled.Expected();
        ASSERT_EQ(doubled.Run(TypeParam::form), orvaNoError);
        EXPECT_TRUE(Near(doubled.y, expected, 0)) << trans;
    }
}

// No rows or no columns: status 0 and y unchanged, also when beta zero would clear it.
TYPED_TEST(GemvTest, EmptyProblemsLeaveYAlone) {
    using T = typename TypeParam::Type;
    for (const auto& [m, n] : {std::pair{0, 5}, {5, 0}}) {
        for (char trans : {'N', 'T'}) {
            Gemv<T> g(trans, m, n, 1, 1, T(1), T(0));
            const std::vector<T> before = g.y;
            EXPECT_EQ(g.Run(TypeParam::form), orvaNoError) << m << " x " << n;
            EXPECT_TRUE(SameElements(g.y, before)) << m << " x " << n;
        }
    }
}

using GemvChecks = LibraryTest;

TEST_F(GemvChecks, ReportTheFirstBadArgumentInBothForms) {
    std::vector<float> a(64), x(16), y(16);
    DeviceArray<float> da(a), dx(x), dy(y);
    struct Case {
        char trans;
        int m, n, lda, incx, incy;
        const char* nulls;  // the operands passed as null pointers
        int info;
    };
    const Case cases[] = {
        {'X', 2, 2, 2, 1, 1, "", -1},
        {'N', -1, 2, 2, 1, 1, "", -2},
        {'N', 2, -1, 2, 1, 1, "", -3},
        {'N', 0, 2, 1, 1, 1, "A", -5},  // the pointers count also for an empty problem
        {'N', 0, 2, 0, 1, 1, "", -6},   // a leading dimension of at least 1
        {'T', 3, 2, 2, 1, 1, "", -6},
        {'N', 2, 0, 2, 1, 1, "x", -7},
        {'N', 2, 2, 2, 1, 1, "y", -10},
        {'N', 2, 2, 2, 0, 1, "", -8},
        {'T', 2, 2, 2, 1, 0, "", -11},
        {'N', 2, 2, 2, 0, 1, "y", -10},  // the increments after the pointers
        {'N', 0, 2, 1, 0, 1, "", -8},    // and before the exit for an empty problem
    };
    const auto operand = [](const char* nulls, char name, float* p) {
        return std::string(nulls).find(name) == std::string::npos ? p : nullptr;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvaSgemv(c.trans, c.m, c.n, 1, operand(c.nulls, 'A', a.data()), c.lda,
                            operand(c.nulls, 'x', x.data()), c.incx, 0,
                            operand(c.nulls, 'y', y.data()), c.incy),
                  orvaArgumentError)
            << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(orvaDeviceSgemv(c.trans, c.m, c.n, 1, operand(c.nulls, 'A', da.get()), c.lda,
                                  operand(c.nulls, 'x', dx.get()), c.incx, 0,
                                  operand(c.nulls, 'y', dy.get()), c.incy),
                  orvaArgumentError)
            << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
    EXPECT_TRUE(SameElements(y, std::vector<float>(16)));
}

// An empty host call returns after its check without a mirror: nothing is allocated or copied.
TEST_F(GemvChecks, EmptyHostCallsMoveNothing) {
    std::vector<float> a(8), x(8), y(8);
    const auto call = [&] {
        EXPECT_EQ(orvaSgemv('T', 0, 4, 1, a.data(), 1, x.data(), -1, 0, y.data(), 2), orvaNoError);
    };
    EXPECT_EQ(CallCountOf(orvaCpuAllocation, call), 0);
    EXPECT_EQ(CallCountOf(orvaCpuCopy, call), 0);
}

// The transposed products with positive increments run in the library's own kernel, the rest in
// cuBLAS; the reference test thus covers both.
TEST_F(GemvChecks, TransposedProductsWithPositiveIncrementsRunInTheOwnKernel) {
    DeviceArray<float> a(64), x(16), y(16);
    struct Case {
        char trans;
        int incx, incy;
        bool ownKernel;
    };
    for (const Case c : {Case{'T', 1, 1, true},
                         {'c', 2, 3, true},
                         {'N', 1, 1, false},
                         {'T', -1, 1, false},
                         {'C', 1, -2, false}}) {
        const std::vector<std::string> calls = CallsOf([&] {
            EXPECT_EQ(
                orvaDeviceSgemv(c.trans, 4, 4, 1, a.get(), 4, x.get(), c.incx, 0, y.get(), c.incy),
                orvaNoError);
        });
        const bool cublas = std::find(calls.begin(), calls.end(), "cublasSgemv_v2") != calls.end();
        const bool launch = std::find(calls.begin(), calls.end(), "cudaLaunch") != calls.end();
        EXPECT_EQ(launch, c.ownKernel) << c.trans << c.incx << c.incy;
        EXPECT_EQ(cublas, !c.ownKernel) << c.trans << c.incx << c.incy;
    }
}

// A failure inside the nested call, in cuBLAS or in the library's kernel, is the host call's
// status, and y keeps its input values.
TEST_F(GemvChecks, AFailureInsideLeavesYAsItWas) {
    struct Case {
        char trans;
        orvaCpuCallKind kind;
        int code;
        orvaStatus status;
        int info;
    };
    const Case cases[] = {
        {'N', orvaCpuCublas, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
        {'N', orvaCpuCublas, CUBLAS_STATUS_ALLOC_FAILED, orvaInsufficientMemory, 0},
        {'T', orvaCpuLaunch, 0, orvaRuntimeError, cudaErrorLaunchFailure},
    };
    for (const Case& c : cases) {
        Gemv<float> g(c.trans, 6, 5, 2, 3, 1.5f, 0.5f);
        ASSERT_EQ(g.Run(Form::Host), orvaNoError);  // the thread's handle exists from here on
        const std::vector<float> before = g.y;
        FailCallThatStands(c.kind, 1, c.code);
        EXPECT_EQ(g.Run(Form::Host), c.status) << c.trans;
        if (c.info != 0) {
            EXPECT_EQ(orvaGetErrorInfo(), c.info);
        }
        EXPECT_TRUE(SameElements(g.y, before)) << c.trans;
    }
}

}  // namespace
