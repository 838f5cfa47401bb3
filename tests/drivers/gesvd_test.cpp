// gesvd in both types through its exports. One table of shapes (square, slightly and very tall,
// slightly and very wide, one row, one column) by the fifteen valid pairs of options reaches
// every path; graded, rank-deficient and zero matrices; values that are not finite; argument
// errors; empty problems. Singular values are judged against the host LAPACK's; vectors by
// their orthonormality and by A = U S V^H, or with one side alone by U^H A A^H U = S^2 (V^H
// A^H A V = S^2), errors scaled by the norm, the order and the precision. Host arrays are
// padded, and U and VT start as random values, so that what a call leaves alone shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "BidiagonalTesting.h"
#include "Interface.h"
#include "LapackExports.h"
#include "LibraryTest.h"
#include "drivers/SvdPlan.h"
#include "orva_core.h"
#include "orva_cpu.h"

namespace {

using namespace testing_support;

struct Jobs {
    char u, vt;
};

// The fifteen valid pairs: every letter of "ASON" for each side, but not 'O' for both.
std::vector<Jobs> AllJobs() {
    std::vector<Jobs> jobs;
    for (const char u : std::string("ASON"))
        for (const char vt : std::string("ASON"))
            if (u != 'O' || vt != 'O') jobs.push_back({u, vt});
    return jobs;
}

bool InOutput(char job) { return job == 'A' || job == 'S'; }

struct Shape {
    int m, n;
};

std::string Name(Shape s, Jobs j) {
    return std::to_string(s.m) + " x " + std::to_string(s.n) + ", " + j.u + j.vt;
}

// The extents of U and VT that a job asks for: m x m or n x n for 'A', m x k or k x n for
// 'S'; a single column or row otherwise, which must stay untouched.
int VectorCount(char job, int all, int k) { return job == 'A' ? all : job == 'S' ? k : 1; }

// One call of the host form on copies of A, U and VT, with padded leading dimensions.
template <class T>
struct Decomposition {
    Decomposition(const HostMatrix<T>& A, Jobs jobs, unsigned seed = 5)
        : k(std::min(A.m, A.n)),
          a(A),
          u(A.m, VectorCount(jobs.u, A.m, k), 2, seed),
          vt(VectorCount(jobs.vt, A.n, k), A.n, 1, seed + 1),
          s(std::size_t(std::max(k, 1)), -1.0f) {}

    orvaStatus Run(Jobs jobs) {
        return Invoke(Lapack<T>::gesvd, jobs.u, jobs.vt, a.m, a.n, a.data(), a.ld, s.data(),
                      u.data(), u.ld, vt.data(), vt.ld);
    }

    // The left vectors, m x k or m x m, wherever the option put them; none for 'N'.
    HostMatrix<T> Left(char jobu) const {
        if (InOutput(jobu)) return u;
        return Block(a, jobu == 'O' ? a.m : 0, k);
    }
    // The right vectors as rows, k x n or n x n.
    HostMatrix<T> Right(char jobvt) const {
        if (InOutput(jobvt)) return vt;
        return Block(a, k, jobvt == 'O' ? a.n : 0);
    }

    static HostMatrix<T> Block(const HostMatrix<T>& X, int rows, int cols) {
        HostMatrix<T> block(rows, cols, 0);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i) block(i, j) = X(i, j);
        return block;
    }

    int k;
    HostMatrix<T> a, u, vt;
    std::vector<float> s;
};

// max |s - expected| / (s1 max(m, n) eps).
template <class T>
double ValueError(const std::vector<float>& s, const std::vector<float>& expected, int m, int n) {
    double worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = Worse(worst, std::abs(double(s[i]) - double(expected[i])));
    return worst / (std::max(double(expected[0]), 1e-30) * std::max(m, n) * Epsilon<T>());
}

// max |A - U_k S V_k^H| / (s1 max(m, n) eps), U_k the first k columns of X, V_k^H the first k
// rows of Y.
template <class T>
double ReconstructionError(const HostMatrix<T>& A, const HostMatrix<T>& X, const HostMatrix<T>& Y,
                           const std::vector<float>& s) {
    const int k = std::min(A.m, A.n);
    double worst = 0;
    for (int j = 0; j < A.n; ++j)
        for (int i = 0; i < A.m; ++i) {
            Wide sum = Widen(A(i, j));
            for (int l = 0; l < k; ++l)
                sum -= Widen(X(i, l)) * double(s[std::size_t(l)]) * Widen(Y(l, j));
            worst = Worse(worst, std::abs(sum));
        }
    return worst / (std::max(double(s[0]), 1e-30) * std::max(A.m, A.n) * Epsilon<T>());
}

// With B = A^H U_k (left) or A V_k (right): max |B^H B - S^2| / (s1^2 max(m, n) eps), which
// holds only for singular vectors of A.
template <class T>
double GramError(const HostMatrix<T>& A, const HostMatrix<T>& X, bool left,
                 const std::vector<float>& s) {
    const int k = std::min(A.m, A.n), length = left ? A.n : A.m;
    std::vector<Wide> B(std::size_t(length) * std::size_t(k), 0);
    for (int l = 0; l < k; ++l)
        for (int j = 0; j < A.n; ++j)
            for (int i = 0; i < A.m; ++i) {
                if (left) {
                    B[std::size_t(j) + std::size_t(l) * length] +=
                        std::conj(Widen(A(i, j))) * Widen(X(i, l));
                } else {
                    B[std::size_t(i) + std::size_t(l) * length] +=
                        Widen(A(i, j)) * std::conj(Widen(X(l, j)));
                }
            }
    double worst = 0;
    for (int p = 0; p < k; ++p)
        for (int q = 0; q < k; ++q) {
            Wide sum = p == q ? -double(s[std::size_t(p)]) * double(s[std::size_t(p)]) : 0.0;
            for (int r = 0; r < length; ++r)
                sum += std::conj(B[std::size_t(r) + std::size_t(p) * length]) *
                       B[std::size_t(r) + std::size_t(q) * length];
            worst = Worse(worst, std::abs(sum));
        }
    const double s1 = std::max(double(s[0]), 1e-30);
    return worst / (s1 * s1 * std::max(A.m, A.n) * Epsilon<T>());
}

constexpr double kTolerance = 10;

// Everything that the options ask for, judged; U and VT untouched where they are not used.
template <class T>
void ExpectDecomposition(const HostMatrix<T>& A, const Decomposition<T>& d, Jobs jobs,
                         const HostMatrix<T>& u0, const HostMatrix<T>& vt0) {
    const std::vector<float> expected = HostSingularValues(A);
    EXPECT_LT(ValueError<T>(d.s, expected, A.m, A.n), kTolerance);
    for (std::size_t i = 1; i < d.s.size(); ++i) EXPECT_GE(d.s[i - 1], d.s[i]);
    EXPECT_GE(d.s.back(), 0.0f);
    const HostMatrix<T> X = d.Left(jobs.u), Y = d.Right(jobs.vt);
    const bool left = jobs.u != 'N', right = jobs.vt != 'N';
    EXPECT_LT(left ? OrthonormalityDefect(X, false) : 0, kTolerance);
    EXPECT_LT(right ? OrthonormalityDefect(Y, true) : 0, kTolerance);
    EXPECT_LT(left && right ? ReconstructionError(A, X, Y, d.s) : 0, kTolerance);
    EXPECT_LT(left && !right ? GramError(A, X, true, d.s) : 0, kTolerance);
    EXPECT_LT(right && !left ? GramError(A, Y, false, d.s) : 0, kTolerance);
    EXPECT_TRUE(InOutput(jobs.u) || SameElements(d.u.a, u0.a));
    EXPECT_TRUE(InOutput(jobs.vt) || SameElements(d.vt.a, vt0.a));
}

template <class T>
void RunAndExpect(const HostMatrix<T>& A, Jobs jobs, bool lowerCase = false) {
    Decomposition<T> d(A, jobs);
    const HostMatrix<T> u0 = d.u, vt0 = d.vt;
    const auto letter = [&](char c) { return lowerCase ? char(std::tolower(c)) : c; };
    ASSERT_EQ(d.Run({letter(jobs.u), letter(jobs.vt)}), orvaNoError);
    ExpectDecomposition(A, d, jobs, u0, vt0);
}

template <class T>
class GesvdTest : public CheckingLibraryTest {};
TYPED_TEST_SUITE(GesvdTest, SingleTypes);

// Square and slightly tall or wide: A is reduced itself (paths 18, 19). Very tall or wide, one
// row, one column: a QR or LQ step first (paths 0 to 17). 8 x 5 and 7 x 5 and their transposes
// lie on the two sides of the crossover, 8 = (int)(1.6 * 5). k = 40 passes the block of 32 of a
// first-generation device, k = 97 the blocks of the others (96, 64).
const Shape kShapes[] = {{40, 40}, {45, 40}, {100, 40}, {40, 45}, {40, 100}, {1, 7},   {7, 1},
                         {8, 5},   {7, 5},   {5, 8},    {5, 7},   {160, 97}, {97, 160}};

TYPED_TEST(GesvdTest, EveryShapeWithEveryPairOfOptions) {
    using T = TypeParam;
    std::set<int> paths;
    unsigned seed = 1;
    for (const Shape shape : kShapes)
        for (const Jobs jobs : AllJobs()) {
            SCOPED_TRACE(Name(shape, jobs));
            const HostMatrix<T> A(shape.m, shape.n, 3, ++seed);
            paths.insert(orva::PlanSvd(jobs.u, jobs.vt, shape.m, shape.n, A.ld).path);
            RunAndExpect(A, jobs, seed % 2 == 0);
        }
    EXPECT_EQ(paths.size(), 20u);
}

// The crossover is (int)(1.6 min(m, n)): on five columns (rows) 8 rows (columns) are tall (wide)
// enough for the QR (LQ) step to come first, the host factoring A by one download and one upload
// before the reduction's own pair of copies; 7 are not, and A is reduced itself.
TYPED_TEST(GesvdTest, TheCrossoverDecidesWhetherAQrOrLqStepComesFirst) {
    using T = TypeParam;
    struct Case {
        Shape shape;
        bool factored;
    };
    for (const Case c : {Case{{8, 5}, true}, {{7, 5}, false}, {{5, 8}, true}, {{5, 7}, false}}) {
        SCOPED_TRACE(Name(c.shape, Jobs{'N', 'N'}));
        const HostMatrix<T> A(c.shape.m, c.shape.n, 1, 3);
        DeviceArray<T> a(A.a);
        DeviceArray<float> s(5);
        T* const none = nullptr;
        const std::vector<std::string> calls = CallsOf([&] {
            EXPECT_EQ(Invoke(Lapack<T>::deviceGesvd, 'N', 'N', A.m, A.n, a.get(), A.ld, s.get(),
                             none, 1, none, 1),
                      orvaNoError);
        });
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "cudaMemcpy2D"), c.factored ? 4 : 2);
        EXPECT_EQ(orva::PlanSvd('N', 'N', A.m, A.n, A.ld).factor.present, c.factored);
    }
}

enum class Kind { Graded, RankDeficient, Zero };

// Graded: entry (i, j) scaled by 10^(-6 (i + j) / (m + n)); rank deficient: a product of
// factors of rank k / 2; zero, whose singular values must come out exactly zero, as the scale
// of their error is then tiny.
template <class T>
HostMatrix<T> Make(Kind kind, Shape s) {
    HostMatrix<T> A(s.m, s.n, 3, 17);
    if (kind == Kind::Zero) std::fill(A.a.begin(), A.a.end(), T(0));
    if (kind == Kind::Graded)
        for (int j = 0; j < s.n; ++j)
            for (int i = 0; i < s.m; ++i)
                A(i, j) = Narrow<T>(Widen(A(i, j)) * std::pow(10.0, -6.0 * (i + j) / (s.m + s.n)));
    if (kind == Kind::RankDeficient) {
        const int r = std::min(s.m, s.n) / 2;
        const HostMatrix<T> X(s.m, r, 0, 18), Y(r, s.n, 0, 19);
        for (int j = 0; j < s.n; ++j)
            for (int i = 0; i < s.m; ++i) {
                Wide sum = 0;
                for (int l = 0; l < r; ++l) sum += Widen(X(i, l)) * Widen(Y(l, j));
                A(i, j) = Narrow<T>(sum);
            }
    }
    return A;
}

TYPED_TEST(GesvdTest, GradedRankDeficientAndZeroMatrices) {
    using T = TypeParam;
    for (const Kind kind : {Kind::Graded, Kind::RankDeficient, Kind::Zero})
        for (const Shape shape : {Shape{100, 40}, Shape{40, 100}, Shape{45, 40}})
            for (const Jobs jobs : {Jobs{'A', 'A'}, Jobs{'S', 'O'}, Jobs{'O', 'S'}}) {
                SCOPED_TRACE(Name(shape, jobs) + ", kind " + std::to_string(int(kind)));
                const HostMatrix<T> A = Make<T>(kind, shape);
                RunAndExpect(A, jobs);
            }
}

// A NaN or an infinity in A reaches the bidiagonal, whose iteration refuses it with status 8
// and info the count of such entries of d and e, at most 2k - 1, with vectors or without,
// silently. An output that only the product after the iteration writes keeps the caller's
// values.
TYPED_TEST(GesvdTest, ValuesThatAreNotFiniteAreADataError) {
    using T = TypeParam;
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    for (const float value : values)
        for (const Shape shape : {Shape{100, 40}, Shape{40, 100}, Shape{45, 40}, Shape{1, 7}})
            for (const Jobs jobs : {Jobs{'N', 'N'}, Jobs{'S', 'S'}, Jobs{'A', 'O'}}) {
                SCOPED_TRACE(Name(shape, jobs) + ", " + std::to_string(value));
                HostMatrix<T> A(shape.m, shape.n, 3, 23);
                A(shape.m / 2, shape.n / 2) = T(value);
                Decomposition<T> d(A, jobs);
                const HostMatrix<T> u0 = d.u, vt0 = d.vt;
                ::testing::internal::CaptureStdout();
                ::testing::internal::CaptureStderr();
                const orvaStatus status = d.Run(jobs);
                std::fflush(nullptr);
                const std::string printed = ::testing::internal::GetCapturedStdout() +
                                            ::testing::internal::GetCapturedStderr();
                EXPECT_EQ(status, orvaDataError);
                EXPECT_GE(orvaGetErrorInfo(), 1);
                EXPECT_LE(orvaGetErrorInfo(), 2 * d.k - 1);
                EXPECT_EQ(printed, "");
                const orva::SvdPlan plan = orva::PlanSvd(jobs.u, jobs.vt, A.m, A.n, A.ld);
                if (plan.product.target == orva::SvdPlace::U) {
                    EXPECT_TRUE(SameElements(d.u.a, u0.a));
                }
                if (plan.product.target == orva::SvdPlace::VT) {
                    EXPECT_TRUE(SameElements(d.vt.a, vt0.a));
                }
            }
}

struct Refused {
    const char* what;
    int info;
    char jobu, jobvt;
    int m, n, lda, ldu, ldvt;
    bool nullA, nullS, nullU, nullVT;
};

// In the order of the check; the pointers come last.
const Refused kRefused[] = {
    {"jobu", -1, 'X', 'N', 2, 2, 2, 1, 1, false, false, false, false},
    {"jobvt", -2, 'N', 'X', 2, 2, 2, 1, 1, false, false, false, false},
    {"both o", -2, 'o', 'o', 2, 2, 2, 1, 1, false, false, false, false},
    {"m < 0", -3, 'N', 'N', -1, 2, 1, 1, 1, false, false, false, false},
    {"n < 0", -4, 'N', 'N', 2, -1, 2, 1, 1, false, false, false, false},
    {"lda < m, before a null A", -6, 'N', 'N', 3, 2, 2, 1, 1, true, false, false, false},
    {"ldu < 1", -9, 'N', 'N', 2, 2, 2, 0, 1, false, false, false, false},
    {"ldu < m for S", -9, 's', 'N', 3, 2, 3, 2, 1, false, false, false, false},
    {"ldvt < n for A, m = 0", -11, 'N', 'A', 0, 3, 1, 1, 2, false, false, false, false},
    {"ldvt < 1", -11, 'N', 'N', 2, 2, 2, 1, 0, false, false, false, false},
    {"ldvt < n for A", -11, 'N', 'a', 2, 3, 2, 1, 2, false, false, false, false},
    {"ldvt < k for S", -11, 'N', 'S', 3, 5, 3, 1, 2, false, false, false, false},
    {"null A", -5, 'N', 'N', 2, 2, 2, 1, 1, true, false, false, false},
    {"null s", -7, 'N', 'N', 2, 2, 2, 1, 1, false, true, false, false},
    {"null U for A", -8, 'A', 'N', 2, 2, 2, 2, 1, false, false, true, false},
    {"null VT for S", -10, 'N', 'S', 2, 2, 2, 1, 2, false, false, false, true},
};

TYPED_TEST(GesvdTest, RefusesEachBadArgumentWithItsNumber) {
    using T = TypeParam;
    std::vector<T> host(64, Narrow<T>(1));
    std::vector<float> hostS(64, 1.0f);
    DeviceArray<T> device(host);
    DeviceArray<float> deviceS(hostS);
    for (const bool onHost : {true, false}) {
        T* const x = onHost ? host.data() : device.get();
        float* const s = onHost ? hostS.data() : deviceS.get();
        for (const Refused& c : kRefused) {
            const auto call = onHost ? Lapack<T>::gesvd : Lapack<T>::deviceGesvd;
            const orvaStatus status = Invoke(call, c.jobu, c.jobvt, c.m, c.n, c.nullA ? nullptr : x,
                                             c.lda, c.nullS ? nullptr : s, c.nullU ? nullptr : x,
                                             c.ldu, c.nullVT ? nullptr : x, c.ldvt);
            EXPECT_EQ(status, orvaArgumentError) << c.what;
            EXPECT_EQ(orvaGetErrorInfo(), c.info) << c.what;
        }
    }
    EXPECT_TRUE(SameElements(host, std::vector<T>(64, Narrow<T>(1))));
}

// Nothing to compute: the host form returns after its check, allocates and copies nothing and
// writes no output, which may still have extents (VT is n x n for 'A'); null arrays are fine.
TYPED_TEST(GesvdTest, EmptyProblemsTouchNothing) {
    using T = TypeParam;
    for (const Shape shape : {Shape{0, 5}, Shape{5, 0}, Shape{0, 0}})
        for (const Jobs jobs : {Jobs{'A', 'A'}, Jobs{'S', 'S'}, Jobs{'O', 'N'}}) {
            SCOPED_TRACE(Name(shape, jobs));
            const int ld = std::max(1, std::max(shape.m, shape.n));
            std::vector<T> a = Random<T>(25, 3), u = Random<T>(25, 4), vt = Random<T>(25, 5);
            std::vector<float> s(5, 7.0f);
            const std::vector<T> a0 = a, u0 = u, vt0 = vt;
            const long allocations = orvaCpuCallCount(orvaCpuAllocation);
            const long copies = orvaCpuCallCount(orvaCpuCopy);
            EXPECT_EQ(Invoke(Lapack<T>::gesvd, jobs.u, jobs.vt, shape.m, shape.n, a.data(), ld,
                             s.data(), u.data(), ld, vt.data(), ld),
                      orvaNoError);
            EXPECT_EQ(orvaCpuCallCount(orvaCpuAllocation), allocations);
            EXPECT_EQ(orvaCpuCallCount(orvaCpuCopy), copies);
            EXPECT_TRUE(SameElements(a, a0));
            EXPECT_TRUE(SameElements(u, u0));
            EXPECT_TRUE(SameElements(vt, vt0));
            EXPECT_TRUE(SameElements(s, std::vector<float>(5, 7.0f)));
            T* const none = nullptr;
            for (const auto call : {Lapack<T>::gesvd, Lapack<T>::deviceGesvd})
                EXPECT_EQ(Invoke(call, jobs.u, jobs.vt, shape.m, shape.n, none, ld,
                                 static_cast<float*>(nullptr), none, ld, none, ld),
                          orvaNoError);
        }
}

}  // namespace
