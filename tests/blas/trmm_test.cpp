#include <cublas_v2.h>
#include <gtest/gtest.h>

#include <limits>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"
#include "SideProducts.h"

namespace {

using namespace testing_support;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// B := alpha op(A) B or alpha B op(A), A triangular as the four option letters say.
template <class T>
struct Trmm : TriangularShape {
    T alpha;
    std::vector<T> a, b, out;

    Trmm(const char* options, int rows, int cols, T al)
        : TriangularShape(options, rows, cols), alpha(al) {
        a = RandomOnce<T>(static_cast<std::size_t>(lda) * order, 7);
        b = RandomOnce<T>(static_cast<std::size_t>(ldb) * n, 8);
        // What must not be read holds NaN: the other triangle, a unit diagonal, the padding.
        for (int j = 0; j < order; ++j)
            for (int i = 0; i < lda; ++i)
                if (!Stored(i, j)) At(a, i, j, lda) = Narrow<T>({kNaN, 0});
    }

    // B as the reference computes it; the padding keeps what it held.
    std::vector<T> Expected() const {
        const std::vector<Wide> product = SideProduct(Left(), DenseOp(a), order, b, ldb, m, n);
        std::vector<T> expected = b;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i)
                At(expected, i, j, ldb) = Narrow<T>(Widen(alpha) * At(product, i, j, m));
        return expected;
    }

    orvaStatus Run(Form form) {
        out = b;
        if (form == Form::Host)
            return Invoke(Blas<T>::trmm, side, uplo, transa, diag, m, n, alpha, a.data(), lda,
                          out.data(), ldb);
        DeviceArray<T> da(a), db(out);
        const orvaStatus status = Invoke(Blas<T>::deviceTrmm, side, uplo, transa, diag, m, n, alpha,
                                         da.get(), lda, db.get(), ldb);
        out = db.ToHost();
        return status;
    }

    double Tolerance() const { return 8 * (order + 2) * Epsilon<T>(); }
};

template <class Case>
class TrmmTest : public LibraryTest {};
TYPED_TEST_SUITE(TrmmTest, AllCases);

TYPED_TEST(TrmmTest, MultipliesForEveryOptionBelowTheRecursion) {
    using T = typename TypeParam::Type;
    for (const char* options :
         {"LLNN", "LLNU", "LLTN", "LLCU", "LUNN", "LUNU", "LUTN", "LUCU", "RLNN", "RLNU", "RLTN",
          "RLCU", "RUNN", "RUNU", "RUTN", "RUCN", "lutn", "rlcu"}) {
        for (const auto& [m, n] : {std::pair{1, 1}, {17, 9}, {6, 33}}) {
            Trmm<T> t(options, m, n, Narrow<T>({1.5, -0.5}));
            const std::vector<T> expected = t.Expected();
            ASSERT_EQ(t.Run(TypeParam::form), orvaNoError) << options;
            EXPECT_TRUE(Near(t.out, expected, t.Tolerance())) << options << " " << m << " x " << n;
        }
    }
}

// From order 1024 in either dimension the product is recursive; only the dimension that side
// names is divided, and only a divided one makes coupling products. The eight cases of the split
// (side, triangle, transposed or not) each order their half-products differently.
TYPED_TEST(TrmmTest, RecursesFromOrder1024InEitherDimension) {
    using T = typename TypeParam::Type;
    struct Shape {
        const char* options;
        int m, n;
        bool divided;
    };
    for (const Shape s : {Shape{"LUNN", 1024, 2, true},
                          {"LUTU", 1024, 2, true},
                          {"LLNU", 1024, 2, true},
                          {"LLCN", 1024, 2, true},
                          {"RUNU", 2, 1025, true},
                          {"RUCN", 2, 1025, true},
                          {"RLNN", 2, 1025, true},
                          {"RLTU", 2, 1025, true},
                          {"LLNN", 1023, 2, false},
                          {"LUCN", 4, 1024, false}}) {
        Trmm<T> t(s.options, s.m, s.n, Narrow<T>({0.75, 0.25}));
        const std::vector<T> expected = t.Expected();
        orvaStatus status = orvaUnspecifiedError;
        const long gemms = GemmCallsOf([&] { status = t.Run(TypeParam::form); });
        ASSERT_EQ(status, orvaNoError) << s.options;
        EXPECT_EQ(gemms > 0, s.divided) << s.options << " " << s.m << " x " << s.n;
        EXPECT_TRUE(Near(t.out, expected, t.Tolerance())) << s.options;
    }
}

using TrmmChecks = LibraryTest;

// Both forms check alike; the leading dimensions have a floor of one. An empty B is accepted
// with null arrays, and the host form then reads neither.
TEST_F(TrmmChecks, ReportTheFirstBadArgumentInBothForms) {
    float a[64] = {}, b[64] = {};
    DeviceArray<float> da(64), db(64);
    struct Case {
        const char* options;
        int m, n, lda, ldb;
        bool nullA, nullB;
        int info;  // 0: accepted
    };
    const Case cases[] = {
        {"XLNN", 2, 2, 2, 2, false, false, -1},  {"LXNN", 2, 2, 2, 2, false, false, -2},
        {"LLXN", 2, 2, 2, 2, false, false, -3},  {"LLNX", 2, 2, 2, 2, false, false, -4},
        {"LLNN", -1, 2, 2, 2, false, false, -5}, {"LLNN", 2, -1, 2, 2, false, false, -6},
        {"LLNN", 3, 2, 2, 3, false, false, -9},  {"RLNN", 2, 3, 2, 2, false, false, -9},
        {"LLNN", 0, 2, 0, 1, true, true, -9},    {"RLNN", 0, 2, 2, 0, true, true, -11},
        {"LLNN", 3, 2, 3, 2, false, false, -11}, {"LLNN", 2, 2, 2, 2, true, false, -8},
        {"LLNN", 2, 2, 2, 2, false, true, -10},  {"LLNN", 2, 2, 2, 2, true, true, -8},
        {"ruTn", 2, 3, 3, 2, false, false, 0},   {"LUNN", 3, 0, 3, 3, true, true, 0},
        {"RUNN", 0, 3, 3, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        const char* o = c.options;
        const orvaStatus expected = c.info == 0 ? orvaNoError : orvaArgumentError;
        EXPECT_EQ(orvaStrmm(o[0], o[1], o[2], o[3], c.m, c.n, 1, c.nullA ? nullptr : a, c.lda,
                            c.nullB ? nullptr : b, c.ldb),
                  expected)
            << o << " " << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(orvaDeviceStrmm(o[0], o[1], o[2], o[3], c.m, c.n, 1, c.nullA ? nullptr : da.get(),
                                  c.lda, c.nullB ? nullptr : db.get(), c.ldb),
                  expected)
            << o << " " << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
}

// A refused or failed cuBLAS call, at a leaf or in a coupling product, ends the call with status
// 9 and cuBLAS's status (5 when cuBLAS ran out of memory), and the caller's B keeps its values.
TEST_F(TrmmChecks, ACublasFailureLeavesBAsItWas) {
    struct Case {
        int m;
        long failingCall;
        int code;
        orvaStatus status;
        int info;
    };
    for (const Case c : {Case{5, 1, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
                         {1030, 2, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
                         {5, 1, CUBLAS_STATUS_ALLOC_FAILED, orvaInsufficientMemory, 0}}) {
        Trmm<float> t("LUNN", c.m, 4, 2);
        ASSERT_EQ(t.Run(Form::Host), orvaNoError);  // the thread's handle exists from here
        FailCallThatStands(orvaCpuCublas, c.failingCall, c.code);
        EXPECT_EQ(t.Run(Form::Host), c.status) << c.m;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_TRUE(SameElements(t.out, t.b));
    }
}

}  // namespace
