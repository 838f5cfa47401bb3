// trtrs on device arrays, in both types: every uplo, trans and diag against the residual of
// op(A) X = B, and the singularity test, which reads the diagonal of a non-unit triangle only
// and stops at the first exact zero.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"
#include "drivers/LeastSquares.h"

namespace {

using namespace testing_support;

template <class T>
class TrtrsTest : public LibraryTest {};
TYPED_TEST_SUITE(TrtrsTest, SingleTypes);

template <class T>
Outcome Trtrs(const char* options, HostMatrix<T>& A, HostMatrix<T>& B) {
    DeviceMatrix<T> a(A), b(B);
    const orvaStatus status = Inside<T>([&] {
        orva::trtrs<T>(options[0], options[1], options[2], A.n, B.n, a.get(), a.ld(), b.get(),
                       b.ld());
    });
    const Outcome outcome = Recorded(status);
    B = b.ToHost();
    return outcome;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A well-conditioned triangle: small off-diagonal elements around a diagonal of about 2.
template <class T>
HostMatrix<T> Triangle(int n) {
    HostMatrix<T> A(n, n, 2, 5);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            A(i, j) = Narrow<T>(i == j ? Widen(A(i, j)) + 2.0 : Widen(A(i, j)) / double(n));
    return A;
}

// op(A) as a dense matrix, with A's triangle and diagonal as the options name them.
template <class T>
std::vector<Wide> DenseOp(const char* options, const HostMatrix<T>& A) {
    const char uplo = Upper(options[0]), trans = Upper(options[1]), diag = Upper(options[2]);
    const int n = A.n;
    std::vector<Wide> op(std::size_t(n) * n, 0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (uplo == 'U' ? i > j : i < j) continue;
            const Wide a = i == j && diag == 'U' ? Wide(1) : Widen(A(i, j));
            if (trans == 'N')
                op[std::size_t(i) + std::size_t(j) * n] = a;
            else
                op[std::size_t(j) + std::size_t(i) * n] = trans == 'C' ? std::conj(a) : a;
        }
    return op;
}

TYPED_TEST(TrtrsTest, SolvesForEveryOption) {
    using T = TypeParam;
    const int n = 37, nrhs = 3;
    for (const char* options :
         {"UNN", "UNU", "UTN", "UTU", "UCN", "UCU", "LNN", "LNU", "LTN", "LTU", "LCN", "lcu"}) {
        HostMatrix<T> A = Triangle<T>(n);
        // A unit triangle's stored diagonal is not read: zero there is no error.
        if (Upper(options[2]) == 'U')
            for (int i = 0; i < n; ++i) A(i, i) = Narrow<T>(0);
        const HostMatrix<T> B(n, nrhs, 4, 6);
        HostMatrix<T> X = B;
        ASSERT_EQ(Trtrs(options, A, X), (Outcome{orvaNoError, 0})) << options;
        const std::vector<Wide> op = DenseOp(options, A);
        std::vector<Wide> E = Product('N', n, nrhs, n, op, n, Wider(X, n, nrhs), n);
        const std::vector<Wide> b = Wider(B, n, nrhs);
        for (std::size_t i = 0; i < E.size(); ++i) E[i] -= b[i];
        const double scale = OneNorm(op, n, n) * OneNorm(Wider(X, n, nrhs), n, nrhs) * n;
        EXPECT_LT(OneNorm(E, n, nrhs) / (scale * Epsilon<T>()), 10) << options;
        EXPECT_TRUE(PaddingKept(X, B)) << options;
    }
}

// -0 is zero and a NaN is not; the first zero wins, and B keeps its values.
TYPED_TEST(TrtrsTest, FirstExactZeroOnTheDiagonalIsTheDataError) {
    using T = TypeParam;
    HostMatrix<T> A = Triangle<T>(8);
    A(1, 1) = NaN<T>();
    A(2, 2) = Narrow<T>(-0.0);
    A(4, 4) = Narrow<T>(0);
    const HostMatrix<T> B(8, 2);
    HostMatrix<T> X = B;
    EXPECT_EQ(Trtrs("UNN", A, X), (Outcome{orvaDataError, 3}));
    EXPECT_TRUE(SameElements(X.a, B.a));
}

TYPED_TEST(TrtrsTest, OrderZeroReturnsAfterTheCheck) {
    using T = TypeParam;
    const orvaStatus status = Inside<T>([] {
        orva::trtrs<T>('L', 'C', 'N', 0, 5, static_cast<T*>(nullptr), 1, static_cast<T*>(nullptr),
                       1);
    });
    EXPECT_EQ(status, orvaNoError);
}

}  // namespace
