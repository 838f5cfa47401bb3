/*
 * Checks the exported gemm in its host and device forms, first against a triple-loop product and
 * then for the errors it reports. The typed tests build a problem with random operands and padded
 * leading dimensions, compute the expected C, run the call and compare. The expected C has to be
 * taken before the run, because the run replaces the problem's C with the result. The remaining
 * tests call the single-precision functions directly, since they need null pointers and leading
 * dimensions that the problem builder does not produce.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace {

using namespace testing_support;

// One product C := alpha op(A) op(B) + beta C with its operands in host memory. The scalars are
// kept in the element type, so the reference and the call use identical values.
template <class T>
struct Gemm {
    char transa, transb;
    int m, n, k;
    T alpha, beta;
    int lda, ldb, ldc;
    std::vector<T> a, b, c;

    Gemm(char ta, char tb, int rows, int cols, int inner, T al, T be)
        : transa(ta), transb(tb), m(rows), n(cols), k(inner), alpha(al), beta(be) {
        // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so 'n' counts as
        // 'N'. A is m x k when plain and k x m otherwise: with 'T' and 17, 9, 33 it is 33 x 17,
        // lda is 36 and the array holds 612 elements.
        const bool aPlain = (ta & ~0x20) == 'N', bPlain = (tb & ~0x20) == 'N';
        lda = (aPlain ? m : k) + 3;
        ldb = (bPlain ? k : n) + 2;
        ldc = m + 5;
        a = Random<T>(static_cast<std::size_t>(lda) * (aPlain ? k : m), 1);
        b = Random<T>(static_cast<std::size_t>(ldb) * (bPlain ? n : k), 2);
        c = Random<T>(static_cast<std::size_t>(ldc) * n, 3);
    }

    // C as the reference computes it; the padding keeps what it held.
    std::vector<T> Expected() const {
        // Starting from a copy keeps rows m to ldc - 1 of each column, so a stray write into the
        // padding shows up in the comparison.
        std::vector<T> out = c;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) {
                Wide sum = 0;
                for (int l = 0; l < k; ++l)
                    sum += Op(a, lda, transa, i, l) * Op(b, ldb, transb, l, j);
                // The old element is dropped, not multiplied, when beta is zero, because zero
                // times NaN would still be NaN.
                const Wide old = IsZeroScalar(beta) ? 0 : Widen(beta) * Widen(At(c, i, j, ldc));
                At(out, i, j, ldc) = Narrow<T>(Widen(alpha) * sum + old);
            }
        return out;
    }

    static bool IsZeroScalar(T x) { return Magnitude(x) == 0; }

    orvaStatus Run(Form form) {
        if (form == Form::Host)
            return Invoke(Blas<T>::gemm, transa, transb, m, n, k, alpha, a.data(), lda, b.data(),
                          ldb, beta, c.data(), ldc);
        DeviceArray<T> da(a), db(b), dc(c);
        const orvaStatus status = Invoke(Blas<T>::deviceGemm, transa, transb, m, n, k, alpha,
                                         da.get(), lda, db.get(), ldb, beta, dc.get(), ldc);
        // The result is copied back whatever the status, so c holds the device's contents even
        // after a refused call.
        c = dc.ToHost();
        return status;
    }
};

template <class Case>
class GemmTest : public LibraryTest {};
TYPED_TEST_SUITE(GemmTest, AllCases);

TYPED_TEST(GemmTest, MatchesTheReferenceForEveryTransposeAndShape) {
    using T = typename TypeParam::Type;
    // All four parts are exact in binary, so narrowing them to single precision loses nothing.
    const T alpha = Narrow<T>({0.5, -0.25}), beta = Narrow<T>({-1.5, 0.75});
    struct Shape {
        int m, n, k;
    };
    // Four shapes times nine letter pairs. In the last one k is 0, so the expected result is beta
    // C alone.
    for (const Shape s : {Shape{1, 1, 1}, {17, 9, 33}, {64, 65, 3}, {3, 2, 0}}) {
        for (char ta : {'N', 'T', 'c'}) {
            for (char tb : {'n', 't', 'C'}) {
                Gemm<T> g(ta, tb, s.m, s.n, s.k, alpha, beta);
                const std::vector<T> expected = g.Expected();
                ASSERT_EQ(g.Run(TypeParam::form), orvaNoError) << ta << tb << s.m << s.n << s.k;
                // The bound grows with the number of products summed: 140 epsilons for k = 33 and
                // 8 for k = 0.
                EXPECT_TRUE(Near(g.c, expected, 4 * (s.k + 2) * Epsilon<T>()))
                    << ta << tb << " " << s.m << " x " << s.n << " x " << s.k;
            }
        }
    }
}

// With beta zero C is written without being read: NaN in it leaves no trace.
TYPED_TEST(GemmTest, ZeroBetaIgnoresWhatCHeld) {
    using T = typename TypeParam::Type;
    // Beta is a negative zero, which compares equal to zero and must be treated as such.
    Gemm<T> g('N', 'N', 20, 7, 5, T(1), Narrow<T>({-0.0, 0.0}));
    const std::vector<T> expected = g.Expected();
    // Only the m x n part is poisoned; the padding keeps its values, since the expected array
    // still holds them.
    for (int j = 0; j < g.n; ++j)
        for (int i = 0; i < g.m; ++i)
            At(g.c, i, j, g.ldc) = Narrow<T>({std::numeric_limits<double>::quiet_NaN(), 0});
    ASSERT_EQ(g.Run(TypeParam::form), orvaNoError);
    EXPECT_TRUE(Near(g.c, expected, 32 * Epsilon<T>()));
}

// An empty output: status 0 and nothing moves, whatever the other operands are.
TYPED_TEST(GemmTest, EmptyOutputsReturnAtOnce) {
    using T = typename TypeParam::Type;
    // With m = 0 C still has five columns of padding to compare; with n = 0 it has no elements, so
    // only the status is tested.
    for (const auto& [m, n] : {std::pair{0, 5}, {5, 0}}) {
        Gemm<T> g('N', 'N', m, n, 3, T(1), T(1));
        const std::vector<T> before = g.c;
        EXPECT_EQ(g.Run(TypeParam::form), orvaNoError);
        EXPECT_TRUE(SameElements(g.c, before));
    }
}

using GemmChecks = LibraryTest;

TEST_F(GemmChecks, HostFormsReportTheFirstBadArgument) {
    float a[64] = {}, b[64] = {}, c[64] = {};
    struct Case {
        std::function<orvaStatus()> call;
        int info;
    };
    // Each info is minus the argument's position. The leading dimension cases depend on the
    // letters: with 'T' and k = 3, A has three rows, so lda = 2 is too small although m is 2.
    const Case cases[] = {
        {[&] { return orvaSgemm('X', 'N', 2, 2, 2, 1, a, 2, b, 2, 0, c, 2); }, -1},
        {[&] { return orvaSgemm('N', 'Q', 2, 2, 2, 1, a, 2, b, 2, 0, c, 2); }, -2},
        {[&] { return orvaSgemm('N', 'N', -1, 2, 2, 1, a, 2, b, 2, 0, c, 2); }, -3},
        {[&] { return orvaSgemm('N', 'N', 2, -1, 2, 1, a, 2, b, 2, 0, c, 2); }, -4},
        {[&] { return orvaSgemm('N', 'N', 2, 2, -1, 1, a, 2, b, 2, 0, c, 2); }, -5},
        {[&] { return orvaSgemm('T', 'N', 2, 2, 3, 1, a, 2, b, 3, 0, c, 2); }, -8},
        {[&] { return orvaSgemm('N', 'T', 2, 3, 2, 1, a, 2, b, 2, 0, c, 2); }, -10},
        {[&] { return orvaSgemm('N', 'N', 3, 2, 2, 1, a, 3, b, 2, 0, c, 2); }, -13},
        {[&] { return orvaSgemm('N', 'N', 2, 2, 2, 1, nullptr, 2, b, 2, 0, c, 2); }, -7},
        {[&] { return orvaSgemm('N', 'N', 2, 2, 2, 1, a, 2, nullptr, 2, 0, c, 2); }, -9},
        {[&] { return orvaSgemm('N', 'N', 2, 2, 2, 1, a, 2, b, 2, 0, nullptr, 2); }, -12},
        // C has elements that beta scales even when k is 0.
        {[&] { return orvaSgemm('N', 'N', 2, 2, 0, 1, nullptr, 2, nullptr, 1, 0, nullptr, 2); },
         -12},
    };
    for (const Case& c0 : cases) {
        EXPECT_EQ(c0.call(), orvaArgumentError) << c0.info;
        EXPECT_EQ(orvaGetErrorInfo(), c0.info);
    }
    // An empty problem is accepted even with null pointers and leading dimensions of 0.
    EXPECT_EQ(orvaSgemm('N', 'N', 0, 0, 0, 1, nullptr, 0, nullptr, 0, 0, nullptr, 0), orvaNoError);
}

// k = 0 scales C by beta; the empty operands reach cuBLAS with a leading dimension of one.
TEST_F(GemmChecks, AnEmptyInnerDimensionScalesC) {
    std::vector<float> c = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(orvaSgemm('N', 'N', 3, 2, 0, 1, nullptr, 3, nullptr, 0, 2, c.data(), 3), orvaNoError);
    EXPECT_EQ(c, (std::vector<float>{2, 4, 6, 8, 10, 12}));
}

// The device form checks nothing itself; what cuBLAS refuses is status 9 with its status. Only a
// leading dimension of 0 is raised to 1 on the way; a negative one reaches cuBLAS as it is.
TEST_F(GemmChecks, DeviceFormsReportWhatCublasRefuses) {
    DeviceArray<float> a(16), b(16), c(16);
    const int refused[][3] = {{2, 4, 4}, {-3, 4, 4}, {4, -1, 4}, {4, 4, -4}};
    for (const auto& ld : refused) {
        EXPECT_EQ(orvaDeviceSgemm('N', 'N', 4, 4, 4, 1, a.get(), ld[0], b.get(), ld[1], 0, c.get(),
                                  ld[2]),
                  orvaBlasError)
            << ld[0] << " " << ld[1] << " " << ld[2];
        // The info is cuBLAS's own positive status, unlike the negative argument numbers of the
        // host form.
        EXPECT_EQ(orvaGetErrorInfo(), 7);
    }
    // For a 1 x 1 problem a leading dimension raised to 1 would be valid, so the refusal shows
    // that -3 was passed on unchanged; the 4 x 4 cases above cannot show this, as 1 would be
    // refused too.
    EXPECT_EQ(orvaDeviceSgemm('N', 'N', 1, 1, 1, 1, a.get(), -3, b.get(), 1, 0, c.get(), 1),
              orvaBlasError);
    // The same operands with valid leading dimensions succeed, so the earlier refusals do not
    // spoil later calls.
    EXPECT_EQ(orvaDeviceSgemm('N', 'N', 4, 4, 4, 1, a.get(), 4, b.get(), 4, 0, c.get(), 4),
              orvaNoError);
}

// k = 0 with ldb = 0 in the device form: the wrapper raises the empty B's leading dimension to 1,
// and C is scaled by beta.
TEST_F(GemmChecks, AnEmptyInnerDimensionScalesCInTheDeviceForm) {
    const std::vector<float> before = {1, 2, 3, 4, 5, 6};
    DeviceArray<float> c(before);
    // Null A and B are accepted because neither has an element to read.
    ASSERT_EQ(orvaDeviceSgemm('N', 'N', 3, 2, 0, 1, nullptr, 3, nullptr, 0, 2, c.get(), 3),
              orvaNoError);
    EXPECT_EQ(c.ToHost(), (std::vector<float>{2, 4, 6, 8, 10, 12}));
}

}  // namespace
