#include <cublas_v2.h>
#include <gtest/gtest.h>

#include <limits>

#include "Exports.h"
#include "LibraryTest.h"
#include "SideProducts.h"

namespace {

using namespace testing_support;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// C := alpha A B + beta C or alpha B A + beta C, with A symmetric, or Hermitian for hemm.
template <class T>
struct Product {
    bool hermitian;
    char side, uplo;
    int m, n, order, lda, ldb, ldc;
    T alpha, beta;
    std::vector<T> a, b, c, out;
    std::vector<Wide> full;  // A, both triangles
    int every = 1;  // the reference checks every this many columns (side 'L') or rows ('R')

    Product(bool isHermitian, const char* options, int rows, int cols, T al, T be)
        : hermitian(isHermitian),
          side(options[0]),
          uplo(options[1]),
          m(rows),
          n(cols),
          alpha(al),
          beta(be) {
        order = Left() ? m : n;
        lda = order + 3;
        ldb = m + 2;
        ldc = m + 5;
        a = RandomOnce<T>(static_cast<std::size_t>(lda) * order, 9);
        b = RandomOnce<T>(static_cast<std::size_t>(ldb) * n, 10);
        c = RandomOnce<T>(static_cast<std::size_t>(ldc) * n, 11);
        // What must not be read holds NaN: the other triangle and the padding. A Hermitian
        // diagonal carries imaginary parts that must be taken as zero.
        for (int j = 0; j < order; ++j)
            for (int i = 0; i < lda; ++i) {
                if (!Stored(i, j)) At(a, i, j, lda) = Narrow<T>({kNaN, 0});
                if (i == j && hermitian)
                    At(a, i, j, lda) = Narrow<T>({Widen(At(a, i, j, lda)).real(), 3});
            }
        full = Full();
    }
    bool Left() const { return (side & ~0x20) == 'L'; }
    bool Upper() const { return (uplo & ~0x20) == 'U'; }
    bool Stored(int i, int j) const { return i < order && (Upper() ? i <= j : i >= j); }

    // The whole of A, from its stored triangle.
    std::vector<Wide> Full() const {
        std::vector<Wide> whole(static_cast<std::size_t>(order) * order);
        for (int j = 0; j < order; ++j)
            for (int i = 0; i < order; ++i) {
                const bool stored = Stored(i, j);
                const Wide v = Widen(stored ? At(a, i, j, lda) : At(a, j, i, lda));
                At(whole, i, j, order) = !hermitian ? v
                                         : i == j   ? Wide(v.real(), 0)
                                         : stored   ? v
                                                    : std::conj(v);
            }
        return whole;
    }

    // C as the reference computes it where it checks, and as the result has it elsewhere; the
    // padding keeps what it held.
    std::vector<T> Expected() const {
        const std::vector<Wide> product = SideProduct(Left(), full, order, b, ldb, m, n, every);
        std::vector<T> expected = out;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) {
                if (Left() ? !Sampled(j, n, every) : !Sampled(i, m, every)) continue;
                const Wide old = Magnitude(beta) == 0 ? 0 : Widen(beta) * Widen(At(c, i, j, ldc));
                At(expected, i, j, ldc) = Narrow<T>(Widen(alpha) * At(product, i, j, m) + old);
            }
        for (int j = 0; j < n; ++j)
            for (int i = m; i < ldc; ++i) At(expected, i, j, ldc) = At(c, i, j, ldc);
        return expected;
    }

    // NaN in every element of C that the product writes.
    void PoisonC() {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) At(c, i, j, ldc) = Narrow<T>({kNaN, kNaN});
    }

    orvaStatus Run(Form form) {
        out = c;
        if (form == Form::Host) return Call(a.data(), b.data(), out.data(), false);
        DeviceArray<T> da(a), db(b), dc(out);
        const orvaStatus status = Call(da.get(), db.get(), dc.get(), true);
        out = dc.ToHost();
        return status;
    }

    orvaStatus Call(T* pa, T* pb, T* pc, bool device) {
        const auto call = [&](auto fn) {
            return Invoke(fn, side, uplo, m, n, alpha, pa, lda, pb, ldb, beta, pc, ldc);
        };
        if constexpr (orva::IsComplex<T>::value) {
            if (hermitian)
                return device ? call(Hermitian<T>::deviceHemm) : call(Hermitian<T>::hemm);
        }
        return device ? call(Blas<T>::deviceSymm) : call(Blas<T>::symm);
    }

    ::testing::AssertionResult Matches() const {
        return Near(out, Expected(), 8 * (order + 2) * Epsilon<T>());
    }
};

// Every side and triangle, in either case, at odd sizes with padded leading dimensions.
template <class T>
void ExpectProductsMatch(bool hermitian, Form form) {
    for (const char* options : {"LU", "LL", "RU", "RL", "lU", "rl"}) {
        for (const auto& [m, n] : {std::pair{1, 1}, {17, 9}, {6, 33}}) {
            Product<T> p(hermitian, options, m, n, Narrow<T>({0.5, -0.25}),
                         Narrow<T>({-1.5, 0.75}));
            ASSERT_EQ(p.Run(form), orvaNoError) << options;
            EXPECT_TRUE(p.Matches()) << options << " " << m << " x " << n;
        }
    }
}

// With beta zero C is written without being read: NaN in it leaves no trace.
template <class T>
void ExpectZeroBetaIgnoresC(bool hermitian, Form form) {
    for (const char* options : {"LU", "RL"}) {
        Product<T> p(hermitian, options, 20, 7, T(1), Narrow<T>({-0.0, 0.0}));
        p.PoisonC();
        ASSERT_EQ(p.Run(form), orvaNoError);
        EXPECT_TRUE(p.Matches()) << options;
    }
}

struct Shape {
    const char* options;
    int m, n;
    bool divided;
};

// The recursive form splits the dimension that side names; beta reaches each half of C once,
// and a zero beta still reads nothing of C. Only a divided problem makes coupling products.
template <class T>
void ExpectRecursion(bool hermitian, Form form, std::initializer_list<Shape> shapes,
                     std::initializer_list<T> betas, int every) {
    for (const Shape s : shapes) {
        Product<T> p(hermitian, s.options, s.m, s.n, Narrow<T>({0.75, 0.25}), T(0));
        p.every = every;
        for (const T beta : betas) {
            p.beta = beta;
            if (Magnitude(beta) == 0) p.PoisonC();
            orvaStatus status = orvaUnspecifiedError;
            const long gemms = GemmCallsOf([&] { status = p.Run(form); });
            ASSERT_EQ(status, orvaNoError) << s.options;
            EXPECT_EQ(gemms > 0, s.divided) << s.options << " " << s.m << " x " << s.n;
            EXPECT_TRUE(p.Matches()) << s.options << " " << s.m << " x " << s.n;
        }
    }
}

template <class Case>
class SymmTest : public LibraryTest {};
TYPED_TEST_SUITE(SymmTest, AllCases);

template <class Case>
class HemmTest : public LibraryTest {};
TYPED_TEST_SUITE(HemmTest, ComplexCases);

TYPED_TEST(SymmTest, MatchesTheReferenceForEverySideAndTriangle) {
    ExpectProductsMatch<typename TypeParam::Type>(false, TypeParam::form);
}

TYPED_TEST(HemmTest, MatchesTheReferenceForEverySideAndTriangle) {
    ExpectProductsMatch<typename TypeParam::Type>(true, TypeParam::form);
}

TYPED_TEST(SymmTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<typename TypeParam::Type>(false, TypeParam::form);
}

TYPED_TEST(HemmTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<typename TypeParam::Type>(true, TypeParam::form);
}

// symm recurses from order 1024 in either dimension.
TYPED_TEST(SymmTest, RecursesFromOrder1024InEitherDimension) {
    using T = typename TypeParam::Type;
    ExpectRecursion<T>(false, TypeParam::form,
                       {{"LL", 1025, 3, true},
                        {"LU", 1024, 3, true},
                        {"RL", 3, 1024, true},
                        {"RU", 3, 1025, true},
                        {"LU", 1023, 3, false},
                        {"LL", 5, 1030, false}},
                       {T(2), T(0)}, 1);
}

// hemm recurses only when both dimensions reach 1024; the reference checks a few columns or rows
// of the large products.
TYPED_TEST(HemmTest, RecursesOnlyWhenBothDimensionsReach1024) {
    using T = typename TypeParam::Type;
    ExpectRecursion<T>(true, TypeParam::form,
                       {{"LL", 1024, 1024, true},
                        {"RU", 1024, 1024, true},
                        {"LU", 1030, 5, false},
                        {"RL", 5, 1030, false}},
                       {T(2)}, 300);
}

using SymmChecks = LibraryTest;

// symm and hemm check alike, in both forms, with plain bounds: an operand without rows accepts a
// leading dimension of 0. An empty C is accepted with null arrays, and the host form then reads
// none of them.
template <class T, class Fn>
void ExpectChecks(Fn host, Fn device) {
    std::vector<T> a(64), b(64), c(64);
    DeviceArray<T> da(64), db(64), dc(64);
    struct Case {
        const char* options;
        int m, n, lda, ldb, ldc;
        bool nullA, nullB, nullC;
        int info;  // 0: accepted
    };
    const Case cases[] = {
        {"XL", 2, 2, 2, 2, 2, false, false, false, -1},
        {"LX", 2, 2, 2, 2, 2, false, false, false, -2},
        {"LL", -1, 2, 2, 2, 2, false, false, false, -3},
        {"LL", 2, -1, 2, 2, 2, false, false, false, -4},
        {"LL", 3, 2, 2, 3, 3, false, false, false, -7},
        {"RL", 2, 3, 2, 2, 2, false, false, false, -7},
        {"LL", 3, 2, 3, 2, 3, false, false, false, -9},
        {"LL", 3, 2, 3, 3, 2, false, false, false, -12},
        {"LL", 2, 2, 2, 2, 2, true, true, false, -6},
        {"LL", 2, 2, 2, 2, 2, false, true, false, -8},
        {"LL", 2, 2, 2, 2, 2, false, false, true, -11},
        {"rU", 2, 3, 3, 2, 2, false, false, false, 0},
        {"LU", 0, 3, 0, 0, 0, true, true, true, 0},
        {"RU", 0, 3, 3, 0, 0, true, true, true, 0},
        {"LU", 3, 0, 3, 3, 3, true, true, true, 0},
    };
    for (const Case& k : cases) {
        const auto run = [&](Fn fn, T* pa, T* pb, T* pc) {
            return Invoke(fn, k.options[0], k.options[1], k.m, k.n, T(1), k.nullA ? nullptr : pa,
                          k.lda, k.nullB ? nullptr : pb, k.ldb, T(1), k.nullC ? nullptr : pc,
                          k.ldc);
        };
        const orvaStatus expected = k.info == 0 ? orvaNoError : orvaArgumentError;
        EXPECT_EQ(run(host, a.data(), b.data(), c.data()), expected) << k.options << " " << k.info;
        EXPECT_EQ(orvaGetErrorInfo(), k.info);
        EXPECT_EQ(run(device, da.get(), db.get(), dc.get()), expected)
            << k.options << " " << k.info;
        EXPECT_EQ(orvaGetErrorInfo(), k.info);
    }
}

TEST_F(SymmChecks, ReportTheFirstBadArgumentInBothForms) {
    ExpectChecks<float>(Blas<float>::symm, Blas<float>::deviceSymm);
    ExpectChecks<C>(Hermitian<C>::hemm, Hermitian<C>::deviceHemm);
}

// A refused or failed cuBLAS call, at a leaf or in a coupling product, ends the call with status
// 9 and cuBLAS's status (5 when cuBLAS ran out of memory), and the caller's C keeps its values.
TEST_F(SymmChecks, ACublasFailureLeavesCAsItWas) {
    struct Case {
        bool hermitian;
        int m;
        long failingCall;
        int code;
        orvaStatus status;
        int info;
    };
    for (const Case k : {Case{false, 5, 1, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
                         {false, 1030, 3, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
                         {true, 5, 1, 0, orvaBlasError, CUBLAS_STATUS_EXECUTION_FAILED},
                         {false, 5, 1, CUBLAS_STATUS_ALLOC_FAILED, orvaInsufficientMemory, 0}}) {
        Product<C> p(k.hermitian, "LL", k.m, 4, C(1), C(2));
        ASSERT_EQ(p.Run(Form::Host), orvaNoError);  // the thread's handle exists from here
        FailCallThatStands(orvaCpuCublas, k.failingCall, k.code);
        EXPECT_EQ(p.Run(Form::Host), k.status) << k.m;
        EXPECT_EQ(orvaGetErrorInfo(), k.info);
        EXPECT_TRUE(SameElements(p.out, p.c));
    }
}

}  // namespace
