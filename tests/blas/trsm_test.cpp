/*
 * Solves triangular systems through the library's host and device forms and judges each answer by
 * putting it back into the equation, with no second solver to compare against. A problem object
 * fixes A and B, Run leaves the solution in x, and Residual reads all three, so it has meaning
 * only after a Run. A separate table gives single-precision calls one bad argument each and checks
 * the status and error info.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace {

using namespace testing_support;

// |re| + |im|: within a factor of two of the magnitude, and cheap.
double OneNorm(Wide z) { return std::abs(z.real()) + std::abs(z.imag()); }

template <class T>
struct Trsm : TriangularShape {
    T alpha;
    // The solve overwrites its right-hand side, so it works on x; b keeps the starting values,
    // which Residual and the padding check need afterwards.
    std::vector<T> a, b, x;

    Trsm(const char* options, int rows, int cols, T al)
        : TriangularShape(options, rows, cols), alpha(al) {
        a = Triangular<T>(order, lda, 5);
        b = Random<T>(static_cast<std::size_t>(ldb) * n, 6);
    }

    // The largest componentwise backward error of the solution: each element of
    // op(A) X - alpha B over the sum of the magnitudes that formed it.
    double Residual() const {
        const std::vector<Wide> op = DenseOp(a);
        const auto opAt = [&](int i, int j) { return op[i + static_cast<std::size_t>(j) * order]; };
        double worst = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) {
                const Wide target = Widen(alpha) * Widen(At(b, i, j, ldb));
                Wide sum = 0;
                // Counting the target and each term keeps cancellation from inflating the error:
                // with target 2 and terms 3 and -1.001, the miss of 0.001 is divided by 6.001, not
                // by 2.
                double size = OneNorm(target);
                for (int l = 0; l < order; ++l) {
                    const Wide term = Left() ? opAt(i, l) * Widen(At(x, l, j, ldb))
                                             : Widen(At(x, i, l, ldb)) * opAt(l, j);
                    sum += term;
                    size += OneNorm(term);
                }
                worst = std::max(worst, std::abs(sum - target) / size);
            }
        // Rounding error can grow with the number of terms, so the result is per unit of order and
        // one bound serves all sizes: at order 33, 4 epsilon allows a miss of 132 epsilon of the
        // summed magnitudes.
        return worst / order;
    }

    orvaStatus Run(Form form) {
        x = b;
        if (form == Form::Host)
            return Invoke(Blas<T>::trsm, side, uplo, transa, diag, m, n, alpha, a.data(), lda,
                          x.data(), ldb);
        DeviceArray<T> da(a), dx(x);
        const orvaStatus status = Invoke(Blas<T>::deviceTrsm, side, uplo, transa, diag, m, n, alpha,
                                         da.get(), lda, dx.get(), ldb);
        x = dx.ToHost();
        return status;
    }
};

template <class Case>
class TrsmTest : public LibraryTest {};
TYPED_TEST_SUITE(TrsmTest, AllCases);

// The letters are side, uplo, transa and diag. Each pairing of side and uplo meets NN, NU, TN and
// CU; the lower-case entry checks that letter case does not matter.
const char* const kAllOptions[] = {"LLNN", "LLNU", "LLTN", "LLCU", "LUNN", "LUNU", "LUTN", "LUCU",
                                   "RLNN", "RLNU", "RLTN", "RLCU", "RUNN", "RUNU", "RUTN", "rucu"};

TYPED_TEST(TrsmTest, SolvesForEveryOptionBelowTheRecursion) {
    using T = typename TypeParam::Type;
    for (const char* options : kAllOptions) {
        for (const auto& [m, n] : {std::pair{5, 3}, {33, 17}}) {
            Trsm<T> t(options, m, n, Narrow<T>({1.5, -0.5}));
            ASSERT_EQ(t.Run(TypeParam::form), orvaNoError) << options;
            EXPECT_LT(t.Residual(), 4 * Epsilon<T>()) << options << " " << m << " x " << n;
            // The padding rows of B keep their values.
            for (int j = 0; j < n; ++j)
                EXPECT_TRUE(SameElements(std::vector<T>{At(t.x, m, j, t.ldb)},
                                         std::vector<T>{At(t.b, m, j, t.ldb)}));
        }
    }
}

// From order 512 in both dimensions the solve recurses; the split depends on the device's block
// size, and the coupling blocks go through gemm with the conjugate transpose where asked.
TYPED_TEST(TrsmTest, SolvesRecursivelyFromOrder512) {
    using T = typename TypeParam::Type;
    // On the left the order is 513, which cannot split into equal halves; on the right it is 512,
    // exactly the threshold.
    for (const char* options : {"LLNN", "LUCU", "RUTN", "RLNU", "LUNN", "LLCN", "RUNU", "RLCN"}) {
        Trsm<T> t(options, 513, 512, Narrow<T>({0.75, 0.25}));
        ASSERT_EQ(t.Run(TypeParam::form), orvaNoError) << options;
        EXPECT_LT(t.Residual(), 4 * Epsilon<T>()) << options;
    }
}

using TrsmChecks = LibraryTest;

TEST_F(TrsmChecks, ReportTheFirstBadArgumentInBothForms) {
    float a[64] = {}, b[64] = {};
    DeviceArray<float> da(64), db(64);
    struct Case {
        const char* options;
        int m, n, lda, ldb;
        bool nullA, nullB;
        int info;
    };
    // info is minus the argument's position, with side as 1, so a is 8, lda 9, b 10 and ldb 11.
    // The bound on lda follows the side: in the RLNN row lda 2 would cover m = 2 but fails against
    // n = 3.
    const Case cases[] = {
        {"XLNN", 2, 2, 2, 2, false, false, -1},  {"LXNN", 2, 2, 2, 2, false, false, -2},
        {"LLXN", 2, 2, 2, 2, false, false, -3},  {"LLNX", 2, 2, 2, 2, false, false, -4},
        {"LLNN", -1, 2, 2, 2, false, false, -5}, {"LLNN", 2, -1, 2, 2, false, false, -6},
        {"LLNN", 3, 2, 2, 3, false, false, -9},  {"RLNN", 2, 3, 2, 2, false, false, -9},
        {"LLNN", 3, 2, 3, 2, false, false, -11}, {"LLNN", 2, 2, 2, 2, true, false, -8},
        {"LLNN", 2, 2, 2, 2, false, true, -10},
    };
    for (const Case& c : cases) {
        const char* o = c.options;
        EXPECT_EQ(orvaStrsm(o[0], o[1], o[2], o[3], c.m, c.n, 1, c.nullA ? nullptr : a, c.lda,
                            c.nullB ? nullptr : b, c.ldb),
                  orvaArgumentError)
            << o << " " << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(orvaDeviceStrsm(o[0], o[1], o[2], o[3], c.m, c.n, 1, c.nullA ? nullptr : da.get(),
                                  c.lda, c.nullB ? nullptr : db.get(), c.ldb),
                  orvaArgumentError)
            << o << " " << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
    // Plain bounds: an empty side accepts a leading dimension of 0.
    EXPECT_EQ(orvaStrsm('L', 'L', 'N', 'N', 0, 3, 1, nullptr, 0, nullptr, 0), orvaNoError);
}

}  // namespace
