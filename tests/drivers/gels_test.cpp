// gels, host and device forms, in both types: every trans with tall, square and wide matrices
// against the host LAPACK's xGELS on the same data, at sizes that reach the blocked
// factorisations; rank deficiency; and the calls with nothing to solve, whose unused operands may
// be null.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"

namespace {

using namespace testing_support;

template <class T>
class GelsTest : public LibraryTest {};
TYPED_TEST_SUITE(GelsTest, SingleTypes);

// gels in the form given on host arrays; the device form through copies of them. A null host
// array stays null on the device.
template <class T>
Outcome Gels(Form form, char trans, int m, int n, int nrhs, HostMatrix<T>* A, int lda,
             HostMatrix<T>* B, int ldb) {
    if (form == Form::Host)
        return Recorded(Invoke(Qr<T>::gels, trans, m, n, nrhs, A ? A->data() : nullptr, lda,
                               B ? B->data() : nullptr, ldb));
    std::optional<DeviceMatrix<T>> a, b;
    if (A) a.emplace(*A);
    if (B) b.emplace(*B);
    const Outcome outcome =
        Recorded(Invoke(Qr<T>::deviceGels, trans, m, n, nrhs, a ? a->get() : nullptr, lda,
                        b ? b->get() : nullptr, ldb));
    if (A) *A = a->ToHost();
    if (B) *B = b->ToHost();
    return outcome;
}

template <class T>
Outcome Gels(Form form, char trans, HostMatrix<T>& A, HostMatrix<T>& B) {
    return Gels(form, trans, A.m, A.n, B.n, &A, A.ld, &B, B.ld);
}

struct Case {
    char trans;
    int m, n, nrhs;
};

// The element type's own letter for the host LAPACK, which refuses the other one.
template <class T>
char HostTrans(char trans) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(trans)));
    return upper == 'N' ? 'N' : AdjointLetter<T>();
}

TYPED_TEST(GelsTest, AgreesWithTheHostForEveryTransAndShape) {
    using T = TypeParam;
    const Case cases[] = {{'N', 80, 50, 3},   {'n', 50, 80, 3},   {'T', 80, 50, 2},
                          {'c', 50, 80, 2},   {'N', 70, 70, 4},   {'C', 70, 70, 1},
                          {'N', 300, 200, 2}, {'T', 200, 300, 2}, {'T', 300, 200, 1},
                          {'N', 200, 300, 1}};
    for (const Form form : kForms)
        for (const Case& c : cases) {
            HostMatrix<T> A(c.m, c.n, 3, 21);
            Strengthen(A);
            const HostMatrix<T> B(std::max(c.m, c.n), c.nrhs, 2, 22);
            HostMatrix<T> QR = A, X = B, hostQR = A, hostX = B;
            ASSERT_EQ(Gels(form, c.trans, QR, X), (Outcome{orvaNoError, 0}))
                << Name(form) << " " << c.trans << " " << c.m << " x " << c.n;
            ASSERT_EQ(HostGels(HostTrans<T>(c.trans), hostQR, hostX), 0);
            const int rows = std::toupper(c.trans) == 'N' ? c.n : c.m;
            EXPECT_LT(RelativeDifference(X, hostX, rows, c.nrhs), 200 * Epsilon<T>())
                << Name(form) << " " << c.trans << " " << c.m << " x " << c.n;
            EXPECT_TRUE(PaddingKept(X, B)) << Name(form) << " " << c.trans;
        }
}

// Column 3 (QR) or row 3 (LQ) of zeros gives an exact zero at 3 in the triangular factor.
TYPED_TEST(GelsTest, RankDeficiencyIsTheDataErrorOfTheFactor) {
    using T = TypeParam;
    for (const Form form : kForms)
        for (const Case& c :
             {Case{'N', 80, 50, 2}, {'T', 80, 50, 2}, {'N', 50, 80, 2}, {'C', 50, 80, 2}}) {
            HostMatrix<T> A(c.m, c.n, 1, 23);
            if (c.m >= c.n) {
                for (int i = 0; i < c.m; ++i) A(i, 2) = Narrow<T>(0);
            } else {
                for (int j = 0; j < c.n; ++j) A(2, j) = Narrow<T>(0);
            }
            HostMatrix<T> B(std::max(c.m, c.n), c.nrhs, 1, 24);
            EXPECT_EQ(Gels(form, c.trans, A, B), (Outcome{orvaDataError, 3}))
                << Name(form) << " " << c.trans << " " << c.m << " x " << c.n;
        }
}

// With min(m, n, nrhs) = 0 A is not read (null is accepted) and B's max(m, n) x nrhs block is
// zeroed; its padding stays.
TYPED_TEST(GelsTest, NothingToSolveZeroesBAndLeavesA) {
    using T = TypeParam;
    for (const Form form : kForms) {
        for (const Case& c : {Case{'N', 5, 0, 2}, {'T', 0, 4, 3}, {'N', 0, 0, 2}}) {
            const HostMatrix<T> B(std::max(c.m, c.n), c.nrhs, 2, 25);
            HostMatrix<T> X = B;
            ASSERT_EQ(Gels<T>(form, c.trans, c.m, c.n, c.nrhs, nullptr, std::max(1, c.m), &X, X.ld),
                      (Outcome{orvaNoError, 0}))
                << Name(form) << " " << c.m << " x " << c.n;
            for (int j = 0; j < c.nrhs; ++j)
                for (int i = 0; i < std::max(c.m, c.n); ++i) EXPECT_EQ(Widen(X(i, j)), Wide(0));
            EXPECT_TRUE(PaddingKept(X, B));
        }
        const HostMatrix<T> A(6, 4, 1, 26);
        HostMatrix<T> kept = A;
        EXPECT_EQ(Gels<T>(form, 'N', 6, 4, 0, &kept, kept.ld, nullptr, 6),
                  (Outcome{orvaNoError, 0}));
        EXPECT_TRUE(SameElements(kept.a, A.a)) << Name(form);
        EXPECT_EQ(Gels<T>(form, 'T', 6, 4, 0, nullptr, 6, nullptr, 6), (Outcome{orvaNoError, 0}));
    }
}

TYPED_TEST(GelsTest, NaNAndInfinityEndTheCall) {
    using T = TypeParam;
    for (const Form form : kForms)
        for (const char trans : {'N', 'T'})
            for (const auto& [m, n] : {std::pair{80, 50}, {50, 80}}) {
                HostMatrix<T> A(m, n, 1, 27), B(std::max(m, n), 2, 1, 28);
                A(4, 3) = NaN<T>();
                B(1, 1) = Narrow<T>(std::numeric_limits<double>::infinity());
                const orvaStatus status = Gels(form, trans, A, B).status;
                EXPECT_TRUE(status == orvaNoError || status == orvaDataError) << status;
            }
}

// The diagonal of a one-column A with leading dimension INT_MAX lies at strides of INT_MAX + 1,
// past the range of int: the solution is that of the same A stored densely.
TYPED_TEST(GelsTest, OneColumnAtTheLargestLeadingDimension) {
    using T = TypeParam;
    for (const Form form : kForms)
        for (const char trans : {'N', 'C'}) {
            HostMatrix<T> A(3, 1, 0, 33), hostA = A;
            const HostMatrix<T> B(3, 1, 0, 34);
            HostMatrix<T> X = B, hostX = B;
            ASSERT_EQ(Gels<T>(form, trans, 3, 1, 1, &A, INT_MAX, &X, 3), (Outcome{orvaNoError, 0}))
                << Name(form) << " " << trans;
            ASSERT_EQ(HostGels(HostTrans<T>(trans), hostA, hostX), 0);
            const int rows = trans == 'N' ? 1 : 3;
            EXPECT_LT(RelativeDifference(X, hostX, rows, 1), 200 * Epsilon<T>())
                << Name(form) << " " << trans;
        }
}

// On a tall, thin matrix, whose factorisation runs on the host alone, gels fits on a device with
// room for little more than its operands.
TYPED_TEST(GelsTest, TallThinSystemsFitWhereTheBlockedApparatusWouldNot) {
    using T = TypeParam;
    HostMatrix<T> A(kTallRows, 3, 1, 35);
    Strengthen(A);
    const HostMatrix<T> B(kTallRows, 1, 1, 36);
    for (const Form form : kForms) {
        HostMatrix<T> QR = A, X = B, hostQR = A, hostX = B;
        {
            const DeviceMemoryLimit room = DeviceRoom<T>(RoomFor<T>(A.a.size() + B.a.size()));
            EXPECT_FALSE(BuildsBlockedApparatus([&] {
                ASSERT_EQ(Gels(form, 'N', QR, X), (Outcome{orvaNoError, 0})) << Name(form);
            }));
        }
        ASSERT_EQ(HostGels('N', hostQR, hostX), 0);
        EXPECT_LT(RelativeDifference(X, hostX, 3, 1), 200 * Epsilon<T>()) << Name(form);
    }
}

// A solved system against the host LAPACK's solution of the same one.
template <class T>
::testing::AssertionResult SolvesAsTheHost(int seed) {
    HostMatrix<T> A(4, 4, 0, seed);
    Strengthen(A);
    const HostMatrix<T> B(4, 1, 0, seed + 1);
    HostMatrix<T> QR = A, X = B, hostQR = A, hostX = B;
    const Outcome outcome = Gels(Form::Host, 'N', QR, X);
    if (!(outcome == Outcome{orvaNoError, 0})) return ::testing::AssertionFailure() << outcome;
    if (HostGels('N', hostQR, hostX) != 0) return ::testing::AssertionFailure() << "host gels";
    const double difference = RelativeDifference(X, hostX, 4, 1);
    if (difference < 200 * Epsilon<T>()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "relative difference " << difference;
}

// A complex call leaves its pool blocks idle: 48 MiB of them on a device of 50 MiB, what fits
// on one of 40 MiB. A real call then needs a block of 4 MiB, which on the first fits only once
// the complex blocks have gone. Every real call succeeds, whatever the complex one returned.
TEST_F(LibraryTest, IdleBlocksOfAnotherTypeGiveWayToACall) {
    struct Room {
        std::size_t bytes;
        bool complexFits;
    };
    for (const Room& room : {Room{50 << 20, true}, Room{40 << 20, false}}) {
        orvaFreeBuffers();
        const DeviceMemoryLimit limit(room.bytes);
        const testing::AssertionResult complexCall = SolvesAsTheHost<C>(40);
        if (room.complexFits) {
            EXPECT_TRUE(complexCall) << room.bytes << " bytes";
        }
        for (int call = 0; call < 3; ++call)
            EXPECT_TRUE(SolvesAsTheHost<float>(41 + call)) << room.bytes << " bytes, call " << call;
        EXPECT_LT(orvaCpuDeviceBytesInUse(0), std::size_t{48} << 20) << room.bytes << " bytes";
    }
}

// 1 x 2 with more right-hand sides than one grid's y limit covers (16 x 65535 columns): the
// minimum norm solution of a x = b is a b / (a . a), column by column.
TEST_F(LibraryTest, GelsSolvesMoreRightHandSidesThanOneGridCovers) {
    const int nrhs = 1100000;
    std::vector<float> a = {0.6f, -0.8f}, b(std::size_t{2} * nrhs);
    for (int j = 0; j < nrhs; ++j) b[2 * std::size_t(j)] = static_cast<float>(j % 7) - 3;
    ASSERT_EQ(orvaSgels('N', 1, 2, nrhs, a.data(), 1, b.data(), 2), orvaNoError);
    double worst = 0;
    for (int j = 0; j < nrhs; ++j) {
        const double rhs = j % 7 - 3.0;
        worst = std::max({worst, std::abs(b[2 * std::size_t(j)] - 0.6 * rhs),
                          std::abs(b[2 * std::size_t(j) + 1] + 0.8 * rhs)});
    }
    EXPECT_LT(worst, 20 * std::numeric_limits<float>::epsilon());
}

}  // namespace
