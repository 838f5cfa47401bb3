// orgbr in both types on reflectors made by the host LAPACK's reduction: each of its four roads
// (Q and P^H, from reflectors on or off the diagonal), thin and square, at sizes where orgqr and
// orglq work on the host alone or in blocks; the one-element identities; argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BidiagonalTesting.h"
#include "LibraryTest.h"
#include "core/Status.h"

namespace {

using namespace testing_support;

template <class T>
class OrgbrTest : public LibraryTest {};
TYPED_TEST_SUITE(OrgbrTest, SingleTypes);

// Row and column 1 of G are those of the identity.
template <class T>
::testing::AssertionResult IdentityBorder(const HostMatrix<T>& G) {
    for (int l = 0; l < std::max(G.m, G.n); ++l) {
        const T expected(l == 0 ? 1 : 0);
        if (l < G.m && !(G(l, 0) == expected)) return ::testing::AssertionFailure() << "row " << l;
        if (l < G.n && !(G(0, l) == expected)) return ::testing::AssertionFailure() << "col " << l;
    }
    return ::testing::AssertionSuccess();
}

TYPED_TEST(OrgbrTest, GeneratesQAndPHThatRebuildB) {
    using T = TypeParam;
    struct Shape {
        int m, n;
    };
    // On the host alone, and with orgqr and orglq in blocks on every device.
    for (const Shape s : {Shape{1, 1}, Shape{2, 1}, Shape{1, 2}, Shape{23, 17}, Shape{17, 23},
                          Shape{150, 110}, Shape{110, 150}, Shape{120, 120}}) {
        SCOPED_TRACE(std::to_string(s.m) + " x " + std::to_string(s.n));
        const HostMatrix<T> A(s.m, s.n, 3, 21);
        const Bidiagonal<T> r = HostReduction(A);
        const int k = r.K();
        // Thin, and square with the columns of Q or the rows of P^H that B does not use.
        for (const bool square : {false, true}) {
            const int q = square ? s.m : k, p = square ? s.n : k;
            const HostMatrix<T> Q = Generate('q', s.m, q, s.n, r);
            const HostMatrix<T> PH = Generate('p', p, s.n, s.m, r);
            EXPECT_LT(OrthonormalityDefect(Q, false), 10.0) << square;
            EXPECT_LT(OrthonormalityDefect(PH, true), 10.0) << square;
            EXPECT_LT(BidiagonalResidual(A, Q, PH, r.d, r.e, r.Upper()), 10.0) << square;
            // The reflectors that lie off the diagonal leave the identity's first row and column.
            EXPECT_TRUE(IdentityBorder(r.Upper() ? PH : Q));
        }
    }
}

// With one row (Q) or one column (P^H) the shifted road leaves nothing to generate.
TYPED_TEST(OrgbrTest, OneElementIsTheIdentity) {
    using T = TypeParam;
    for (const char vect : {'Q', 'P'}) {
        DeviceArray<T> a(std::vector<T>{T(5)}), tau(std::vector<T>{T(3)});
        orva::orgbr<T>(vect, 1, 1, 2, a.get(), 1, tau.get());
        EXPECT_TRUE(SameElements(a.ToHost(), std::vector<T>{T(1)})) << vect;
    }
}

TYPED_TEST(OrgbrTest, ArgumentErrorsAsLapackNumbersThem) {
    using T = TypeParam;
    DeviceArray<T> a(std::size_t(64), T(2)), tau(std::size_t(8), T(3));
    struct Case {
        char vect;
        int m, n, k, lda;
        bool nullA, nullTau;
        int info;
    };
    const Case cases[] = {
        {'X', 4, 4, 4, 4, false, false, -1},  {'Q', -1, 0, 0, 1, false, false, -2},
        {'Q', 4, -1, 4, 4, false, false, -3}, {'Q', 4, 5, 4, 4, false, false, -3},
        {'Q', 4, 3, 4, 4, false, false, -3},  {'P', 5, 4, 4, 5, false, false, -3},
        {'P', 3, 4, 4, 3, false, false, -3},  {'q', 4, 4, -1, 4, false, false, -4},
        {'p', 4, 4, 4, 3, false, false, -6},  {'Q', 0, 0, 0, 0, true, true, -6},
        {'Q', 4, 4, 4, 4, true, false, -5},   {'P', 4, 4, 4, 4, false, true, -7},
        {'q', 0, 0, 3, 1, true, true, 0},     {'Q', 5, 0, 0, 5, true, true, 0},
        {'p', 0, 5, 0, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.vect) + " " + std::to_string(c.m) + " " +
                     std::to_string(c.n) + " " + std::to_string(c.k));
        int info = 0;
        try {
            orva::orgbr<T>(c.vect, c.m, c.n, c.k, c.nullA ? nullptr : a.get(), c.lda,
                           c.nullTau ? nullptr : tau.get());
        } catch (const orva::InfoException& e) {
            EXPECT_EQ(e.status(), orvaArgumentError);
            info = e.info();
        }
        EXPECT_EQ(info, c.info);
        EXPECT_TRUE(SameElements(a.ToHost(), std::vector<T>(64, T(2))));
    }
}

}  // namespace
