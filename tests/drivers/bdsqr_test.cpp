// bdsqr in both types: the singular values against the host LAPACK, the decomposition by its
// residual and orthogonality, the rotations applied to arbitrary vectors of every shape, the
// sweeps of the iteration as the rotation launches show them, signs and order, and the
// failures. Host arrays are padded, and the padding must come back untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DeviceArrays.h"
#include "HostBidiagonalSvd.h"
#include "LibraryTest.h"
#include "core/Status.h"
#include "drivers/Bdsqr.h"
#include "orva_cpu.h"

namespace {

using namespace testing_support;
using orva::BdsqrSweep;

template <class T>
class BdsqrTest : public LibraryTest {};
TYPED_TEST_SUITE(BdsqrTest, SingleTypes);

constexpr double kEps = std::numeric_limits<float>::epsilon();

// A bidiagonal on the host; e has n entries, the last one not part of the matrix.
struct Bidiagonal {
    std::vector<float> d, e;
    int n() const { return static_cast<int>(d.size()); }
};

enum class Kind { Random, GradedDown, GradedUp, RankDeficient, Zero, Diagonal };

const char* Name(Kind kind) {
    static const char* names[] = {"random",         "graded down", "graded up",
                                  "rank deficient", "zero",        "diagonal"};
    return names[static_cast<int>(kind)];
}

// Graded: entry i scaled by 10^-i from the top (down) or from the bottom (up), so that the
// chase runs from the large end; rank deficient: two zeros on the diagonal; diagonal: signs and
// a repeated magnitude, unsorted.
Bidiagonal Make(Kind kind, int n, unsigned seed = 3) {
    Bidiagonal b{Random<float>(std::size_t(n), seed), Random<float>(std::size_t(n), seed + 1)};
    b.e.back() = 0;
    for (int i = 0; i < n; ++i) {
        const int k = kind == Kind::GradedUp ? n - 1 - i : i;
        const float scale = std::pow(10.0f, -static_cast<float>(k));
        if (kind == Kind::GradedDown || kind == Kind::GradedUp) {
            b.d[std::size_t(i)] *= scale;
            b.e[std::size_t(i)] *= kind == Kind::GradedDown ? scale : scale * 0.1f;
        }
    }
    if (kind == Kind::RankDeficient) b.d[1] = b.d[std::size_t(n - 2)] = 0;
    if (kind == Kind::Zero) std::fill(b.d.begin(), b.d.end(), 0.0f);
    if (kind == Kind::Zero || kind == Kind::Diagonal) std::fill(b.e.begin(), b.e.end(), 0.0f);
    if (kind == Kind::Diagonal) b.d[std::size_t(n - 1)] = -b.d[0];
    return b;
}

// ---- References ----------------------------------------------------------------------------

// The host LAPACK's d and e after its decomposition, with vectors (identities) or without.
Bidiagonal Reference(char uplo, Bidiagonal b, bool vectors) {
    const int n = b.n(), k = vectors ? n : 0, ld = std::max(n, 1), ncc = 0, ldc = 1;
    std::vector<float> vt(std::size_t(ld) * std::size_t(n)), u(vt), work(std::size_t(4 * n));
    for (int i = 0; i < n; ++i) vt[std::size_t(i) * std::size_t(ld + 1)] = 1;
    u = vt;
    int info = 0;
    sbdsqr_(&uplo, &n, &k, &k, &ncc, b.d.data(), b.e.data(), vt.data(), &ld, u.data(), &ld, nullptr,
            &ldc, work.data(), &info, 1);
    EXPECT_EQ(info, 0);
    return b;
}

// Column-major matrices in double precision.
struct Dense {
    Dense(int r, int c) : rows(r), cols(c), a(std::size_t(r) * std::size_t(c)) {}
    Wide& operator()(int i, int j) { return a[std::size_t(i) + std::size_t(j) * rows]; }
    Wide operator()(int i, int j) const { return a[std::size_t(i) + std::size_t(j) * rows]; }
    int rows, cols;
    std::vector<Wide> a;
};

Dense Product(const Dense& A, const Dense& B) {
    Dense C(A.rows, B.cols);
    for (int j = 0; j < B.cols; ++j)
        for (int l = 0; l < A.cols; ++l)
            for (int i = 0; i < A.rows; ++i) C(i, j) += A(i, l) * B(l, j);
    return C;
}

Dense Adjoint(const Dense& A) {
    Dense H(A.cols, A.rows);
    for (int j = 0; j < A.cols; ++j)
        for (int i = 0; i < A.rows; ++i) H(j, i) = std::conj(A(i, j));
    return H;
}

double MaxDifference(const Dense& A, const Dense& B) {
    double worst = 0;
    for (std::size_t k = 0; k < A.a.size(); ++k) worst = std::max(worst, std::abs(A.a[k] - B.a[k]));
    return worst;
}

Dense Identity(int n) {
    Dense I(n, n);
    for (int i = 0; i < n; ++i) I(i, i) = 1;
    return I;
}

Dense DenseOf(char uplo, const Bidiagonal& b) {
    const int n = b.n();
    Dense B(n, n);
    for (int i = 0; i < n; ++i) {
        B(i, i) = b.d[std::size_t(i)];
        if (i + 1 < n) (uplo == 'U' ? B(i, i + 1) : B(i + 1, i)) = b.e[std::size_t(i)];
    }
    return B;
}

// ---- The driver on padded device copies ----------------------------------------------------

constexpr float kPad = 77;

// A rows x cols operand with leading dimension rows + pad, its padding set to kPad.
template <class T>
struct Operand {
    Operand(int r, int c, int pad) : rows(r), cols(c), ld(std::max(1, r + pad)) {
        a.assign(std::size_t(ld) * std::size_t(std::max(c, 0)), T(kPad));
    }
    void Fill(const Dense& values) {
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i)
                a[std::size_t(i) + std::size_t(j) * ld] = Narrow<T>(values(i, j));
    }
    Dense Values() const {
        Dense v(rows, cols);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i) v(i, j) = Widen(a[std::size_t(i) + std::size_t(j) * ld]);
        return v;
    }
    bool PaddingIntact() const {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (int(k % std::size_t(ld)) >= rows && !(a[k] == T(kPad))) return false;
        return true;
    }
    int rows, cols, ld;
    std::vector<T> a;
};

template <class T>
Dense RandomDense(int rows, int cols, unsigned seed) {
    Dense X(rows, cols);
    const std::vector<T> r = Random<T>(X.a.size(), seed);
    for (std::size_t k = 0; k < r.size(); ++k) X.a[k] = Widen(r[k]);
    return X;
}

// bdsqr on device copies of b, VT and U; b, VT and U receive what it leaves, also when it
// fails.
template <class T>
void Run(char uplo, Bidiagonal& b, Operand<T>& VT, Operand<T>& U) {
    DeviceArray<float> d(b.d), e(b.e);
    DeviceArray<T> vt(VT.a.empty() ? std::vector<T>(1) : VT.a);
    DeviceArray<T> u(U.a.empty() ? std::vector<T>(1) : U.a);
    const auto download = [&] {
        b.d = d.ToHost();
        b.e = e.ToHost();
        if (!VT.a.empty()) VT.a = vt.ToHost();
        if (!U.a.empty()) U.a = u.ToHost();
    };
    try {
        orva::bdsqr<T>(uplo, b.n(), VT.cols, U.rows, 0, d.get(), e.get(), vt.get(), VT.ld, u.get(),
                       U.ld, nullptr, 1);
    } catch (...) {
        download();
        throw;
    }
    download();
}

// Each computed value within a few rounding errors of the reference, relative to itself:
// the iteration's relative accuracy, which a graded matrix puts to the test.
::testing::AssertionResult SameValues(const std::vector<float>& d, const std::vector<float>& ref,
                                      int n) {
    for (int i = 0; i < n; ++i) {
        const double r = ref[std::size_t(i)], s = d[std::size_t(i)];
        if (!(std::abs(s - r) <= 8 * n * kEps * r) || s < 0)
            return ::testing::AssertionFailure() << "value " << i << ": " << s << " vs " << r;
        if (i > 0 && s > d[std::size_t(i - 1)])
            return ::testing::AssertionFailure() << "value " << i << " out of order";
    }
    return ::testing::AssertionSuccess();
}

// ---- Results -------------------------------------------------------------------------------

struct DecompositionCase {
    char uplo;
    Kind kind;
    int n;
};

// From identities: U = Q and VT = P^T with Q^H B P = S, both orthogonal, e zero.
TYPED_TEST(BdsqrTest, DecomposesEveryKindOfBidiagonal) {
    using T = TypeParam;
    const std::vector<DecompositionCase> cases = {
        {'U', Kind::Random, 23},        {'L', Kind::Random, 23},        {'U', Kind::GradedDown, 17},
        {'L', Kind::GradedDown, 17},    {'U', Kind::GradedUp, 17},      {'L', Kind::GradedUp, 17},
        {'U', Kind::RankDeficient, 12}, {'L', Kind::RankDeficient, 12}, {'U', Kind::Zero, 6},
        {'L', Kind::Diagonal, 9},       {'U', Kind::Random, 2},         {'L', Kind::Random, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.uplo) + " " + Name(c.kind) + " n=" + std::to_string(c.n));
        const int n = c.n;
        Bidiagonal b = Make(c.kind, n);
        const Dense B = DenseOf(c.uplo, b);
        const Bidiagonal ref = Reference(c.uplo, b, true);
        Operand<T> VT(n, n, 2), U(n, n, 3);
        VT.Fill(Identity(n));
        U.Fill(Identity(n));
        Run<T>(c.uplo, b, VT, U);
        EXPECT_TRUE(SameValues(b.d, ref.d, n));
        EXPECT_TRUE(std::all_of(b.e.begin(), b.e.end() - 1, [](float x) { return x == 0; }));
        Dense S(n, n);
        double smax = 0;
        for (int i = 0; i < n; ++i)
            smax = std::max(smax, double(std::abs(B(i, i)) + std::abs(b.e[std::size_t(i)])));
        for (int i = 0; i < n; ++i) S(i, i) = b.d[std::size_t(i)];
        const Dense Q = U.Values(), PT = VT.Values();
        const double scale = n * kEps * std::max(smax, 1e-30);
        EXPECT_LE(MaxDifference(Product(Product(Adjoint(Q), B), Adjoint(PT)), S), 4 * scale);
        EXPECT_LE(MaxDifference(Product(Adjoint(Q), Q), Identity(n)), 4 * n * kEps);
        EXPECT_LE(MaxDifference(Product(PT, Adjoint(PT)), Identity(n)), 4 * n * kEps);
        EXPECT_TRUE(VT.PaddingIntact());
        EXPECT_TRUE(U.PaddingIntact());
    }
}

struct VectorShape {
    char uplo;
    int n, ncvt, nru;
};

// The rotations are linear and the iteration is the same for the same bidiagonal: with any
// X and Y, VT := P^T X and U := Y Q, where P^T and Q are what identities become. ncvt == n
// works in place, any other ncvt through a buffer; more than 64 rows of U or columns of VT
// take several blocks of the rotation kernel.
TYPED_TEST(BdsqrTest, AppliesTheRotationsToVectorsOfAnyShape) {
    using T = TypeParam;
    const std::vector<VectorShape> shapes = {{'U', 19, 19, 19}, {'L', 19, 19, 70}, {'U', 19, 7, 70},
                                             {'L', 19, 45, 3},  {'U', 19, 0, 70},  {'L', 19, 70, 0},
                                             {'U', 1, 5, 4},    {'L', 2, 3, 1}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::string(1, s.uplo) + " n=" + std::to_string(s.n) +
                     " ncvt=" + std::to_string(s.ncvt) + " nru=" + std::to_string(s.nru));
        const int n = s.n;
        Bidiagonal b = Make(Kind::Random, n, 11), again = b;
        Operand<T> PT(n, n, 1), Q(n, n, 1);
        PT.Fill(Identity(n));
        Q.Fill(Identity(n));
        Run<T>(s.uplo, b, PT, Q);
        const Dense X = RandomDense<T>(n, s.ncvt, 5), Y = RandomDense<T>(s.nru, n, 6);
        Operand<T> VT(n, s.ncvt, 2), U(s.nru, n, 3);
        VT.Fill(X);
        U.Fill(Y);
        Run<T>(s.uplo, again, VT, U);
        EXPECT_TRUE(SameElements(again.d, b.d));
        EXPECT_LE(MaxDifference(VT.Values(), Product(PT.Values(), X)), 4 * n * kEps);
        EXPECT_LE(MaxDifference(U.Values(), Product(Y, Q.Values())), 4 * n * kEps);
        EXPECT_TRUE(VT.PaddingIntact());
        EXPECT_TRUE(U.PaddingIntact());
    }
}

// Without vectors the values and e are the host's, to the bit, and uplo plays no part.
TYPED_TEST(BdsqrTest, ValuesOnlyAreTheHostsValues) {
    using T = TypeParam;
    for (const Kind kind : {Kind::Random, Kind::GradedUp, Kind::RankDeficient}) {
        SCOPED_TRACE(Name(kind));
        const Bidiagonal input = Make(kind, 21), ref = Reference('U', input, false);
        for (const char uplo : {'U', 'l'}) {
            Bidiagonal b = input;
            Operand<T> none(0, 0, 0);
            Run<T>(uplo, b, none, none);
            EXPECT_TRUE(SameElements(b.d, ref.d));
            EXPECT_TRUE(SameElements(std::vector<float>(b.e.begin(), b.e.end() - 1),
                                     std::vector<float>(ref.e.begin(), ref.e.end() - 1)));
        }
    }
}

// ---- The sweeps -----------------------------------------------------------------------------

// The sweeps of the host iteration, with no vectors behind it.
struct SweepRecord final : orva::BdsqrVectors {
    void LowerToUpper(const float*) override {}
    void Rotate2x2(int, float, float, float, float) override {}
    void Sweep(BdsqrSweep sweep, int, int, const float*) override { sweeps.push_back(sweep); }
    std::vector<BdsqrSweep> sweeps;
};

bool IsDown(BdsqrSweep s) { return s == BdsqrSweep::ZeroShiftDown || s == BdsqrSweep::ShiftedDown; }

// The directions of the rotation launches that body makes, 'F' or 'B' each, in order; '?' for
// a launch that does not rotate columns.
template <class Body>
std::string RotationLaunches(Body body) {
    std::string directions;
    for (const orvaCpuCall& call : RecordOf(body)) {
        const std::string kernel = call.kernel ? call.kernel : "";
        if (kernel.rfind("LASR_k", 0) != 0) continue;
        directions += kernel.find("'R', 'V', 'F'") != std::string::npos   ? 'F'
                      : kernel.find("'R', 'V', 'B'") != std::string::npos ? 'B'
                                                                          : '?';
    }
    return directions;
}

struct SweepCase {
    char uplo;
    Kind kind;
    bool down;  // the direction of every sweep
};

// A graded matrix is chased from its large end, with zero shifts while its small values
// converge and shifted sweeps for the rest: between them the four sweeps. Each sweep shows in
// the rotation launches in its direction, VT's before U's; a lower bidiagonal starts with a
// forward launch on U alone.
TYPED_TEST(BdsqrTest, EachSweepReachesTheRotationKernelInItsDirection) {
    using T = TypeParam;
    const int n = 12;
    const std::vector<SweepCase> cases = {{'U', Kind::GradedDown, true},
                                          {'U', Kind::GradedUp, false},
                                          {'L', Kind::GradedDown, true},
                                          {'L', Kind::GradedUp, false}};
    std::set<BdsqrSweep> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.uplo) + " " + Name(c.kind));
        Bidiagonal b = Make(c.kind, n), host = b;
        SweepRecord record;
        ASSERT_TRUE(orva::BdsqrIterate(c.uplo == 'L', n, host.d.data(), host.e.data(),
                                       orva::BdsqrIterationLimit(n), record));
        std::string expected = c.uplo == 'L' ? "F" : "";
        for (const BdsqrSweep sweep : record.sweeps) {
            EXPECT_EQ(IsDown(sweep), c.down);
            expected += IsDown(sweep) ? "FF" : "BB";
            reached.insert(sweep);
        }
        Operand<T> VT(n, n, 1), U(n, n, 1);
        VT.Fill(Identity(n));
        U.Fill(Identity(n));
        EXPECT_EQ(RotationLaunches([&] { Run<T>(c.uplo, b, VT, U); }), expected);
    }
    EXPECT_EQ(reached.size(), 4u);
}

// ---- Signs, order and trivial matrices ------------------------------------------------------

template <class T>
std::vector<T> Negated(std::vector<T> v) {
    for (T& x : v) x = Narrow<T>(-Widen(x));
    return v;
}

// Row i of a padded rows x cols operand, 0-based, and column j.
template <class T>
std::vector<T> RowOf(const Operand<T>& A, int i) {
    std::vector<T> r;
    for (int j = 0; j < A.cols; ++j) r.push_back(A.a[std::size_t(i) + std::size_t(j) * A.ld]);
    return r;
}
template <class T>
std::vector<T> ColumnOf(const Operand<T>& A, int j) {
    const auto first = A.a.begin() + std::ptrdiff_t(j) * A.ld;
    return std::vector<T>(first, first + A.rows);
}

// A diagonal matrix only changes signs and is sorted: a negative value turns its row of VT,
// not U's column; of equal values none is moved past the other; what is in place stays.
TYPED_TEST(BdsqrTest, SignsAndOrderOfADiagonalMatrix) {
    using T = TypeParam;
    const int n = 5;
    Bidiagonal b{{2, -5, 5, 0, -1}, {0, 0, 0, 0, 0}};
    Operand<T> VT(n, 7, 2), U(4, n, 3);
    VT.Fill(RandomDense<T>(n, 7, 8));
    U.Fill(RandomDense<T>(4, n, 9));
    const Operand<T> VT0 = VT, U0 = U;
    Run<T>('U', b, VT, U);
    EXPECT_EQ(b.d, (std::vector<float>{5, 5, 2, 1, 0}));
    const int from[n] = {2, 1, 0, 4, 3};
    const bool negated[n] = {false, true, false, true, false};
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const std::vector<T> row = RowOf(VT0, from[i]);
        EXPECT_TRUE(SameElements(RowOf(VT, i), negated[i] ? Negated(row) : row));
        EXPECT_TRUE(SameElements(ColumnOf(U, i), ColumnOf(U0, from[i])));
    }
}

// n = 1 needs no e; the zero matrix moves nothing at all.
TYPED_TEST(BdsqrTest, OrderOneAndTheZeroMatrix) {
    using T = TypeParam;
    DeviceArray<float> d(std::vector<float>{-3});
    Operand<T> row(1, 4, 0);
    row.Fill(RandomDense<T>(1, 4, 2));
    DeviceArray<T> vt(row.a), u(std::vector<T>{T(2), T(3)});
    orva::bdsqr<T>('L', 1, 4, 2, 0, d.get(), nullptr, vt.get(), 1, u.get(), 2, nullptr, 1);
    EXPECT_EQ(d.ToHost(), std::vector<float>{3});
    EXPECT_TRUE(SameElements(vt.ToHost(), Negated(row.a)));
    EXPECT_TRUE(SameElements(u.ToHost(), std::vector<T>{T(2), T(3)}));

    Bidiagonal zero = Make(Kind::Zero, 6);
    Operand<T> VT(6, 9, 1), U(8, 6, 2);
    VT.Fill(RandomDense<T>(6, 9, 3));
    U.Fill(RandomDense<T>(8, 6, 4));
    const Operand<T> VT0 = VT, U0 = U;
    Run<T>('U', zero, VT, U);
    EXPECT_EQ(zero.d, std::vector<float>(6, 0.0f));
    EXPECT_TRUE(SameElements(VT.a, VT0.a));
    EXPECT_TRUE(SameElements(U.a, U0.a));
}

// ---- Failures -------------------------------------------------------------------------------

struct NonFiniteCase {
    std::vector<std::pair<int, float>> d, e;  // (position, value)
    int count;
};

// Infinities and NaNs are refused as they arrive, counted, with or without vectors: nothing on
// the device changes and the host routines never see them, so nothing is printed. The entry
// of e past the matrix does not count.
TYPED_TEST(BdsqrTest, RefusesValuesThatAreNotFinite) {
    using T = TypeParam;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const std::vector<NonFiniteCase> cases = {{{{2, nan}}, {}, 1},
                                              {{}, {{0, inf}}, 1},
                                              {{{6, -inf}}, {}, 1},
                                              {{{0, -inf}, {6, nan}}, {{3, inf}, {5, nan}}, 4}};
    const int n = 7;
    for (const auto& c : cases) {
        for (const int k : {0, n}) {
            SCOPED_TRACE("count " + std::to_string(c.count) + " vectors " + std::to_string(k));
            Bidiagonal b = Make(Kind::Random, n);
            for (const auto& [i, value] : c.d) b.d[std::size_t(i)] = value;
            for (const auto& [i, value] : c.e) b.e[std::size_t(i)] = value;
            b.e[std::size_t(n - 1)] = nan;
            Operand<T> VT(n, k, 1), U(k, n, 1);
            VT.Fill(RandomDense<T>(n, k, 1));
            U.Fill(RandomDense<T>(k, n, 2));
            Bidiagonal out = b;
            Operand<T> VTout = VT, Uout = U;
            orvaStatus status = orvaNoError;
            int info = 0;
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            try {
                Run<T>('U', out, VTout, Uout);
            } catch (const orva::InfoException& error) {
                status = error.status();
                info = error.info();
            }
            const std::string printed =
                ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, orvaDataError);
            EXPECT_EQ(info, c.count);
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(SameElements(out.d, b.d));
            EXPECT_TRUE(SameElements(out.e, b.e));
            EXPECT_TRUE(SameElements(VTout.a, VT.a));
            EXPECT_TRUE(SameElements(Uout.a, U.a));
        }
    }
}

// A block whose values overflow turns to NaN and never converges; the 2 x 2 block below it has
// converged first. The call ends as the host LAPACK's does, with the count of nonzero
// off-diagonal entries, after writing back: the converged pair keeps its signs, one negative.
TYPED_TEST(BdsqrTest, ReportsNonConvergenceAfterWritingBack) {
    using T = TypeParam;
    const int n = 5;
    const float big = 3e38f;
    Bidiagonal b{{big, big, big, 2, -1}, {big, big, 0, 0.5f, 0}};
    const Bidiagonal ref = [&] {
        Bidiagonal r = b;
        const int zero = 0, one = 1;
        std::vector<float> work(std::size_t(4 * n));
        int info = 0;
        sbdsqr_("U", &n, &zero, &one, &zero, r.d.data(), r.e.data(), nullptr, &one,
                std::vector<float>(std::size_t(n)).data(), &one, nullptr, &one, work.data(), &info,
                1);
        EXPECT_EQ(info, 2);
        return r;
    }();
    Operand<T> VT(n, n, 1), U(n, n, 1);
    VT.Fill(Identity(n));
    U.Fill(Identity(n));
    try {
        Run<T>('U', b, VT, U);
        ADD_FAILURE() << "converged";
    } catch (const orva::InfoException& e) {
        EXPECT_EQ(e.status(), orvaDataError);
        EXPECT_EQ(e.info(), 2);
    }
    EXPECT_EQ(std::count_if(b.e.begin(), b.e.end() - 1, [](float x) { return x != 0; }), 2);
    for (const int i : {3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_NE(std::find(b.d.begin(), b.d.end(), ref.d[std::size_t(i)]), b.d.end());
    }
    EXPECT_LT(std::min(ref.d[3], ref.d[4]), 0);
}

struct ArgumentCase {
    std::function<void()> call;
    int info;  // 0: not implemented
};

// The reference order: letters and counts, leading dimensions, the product with C, and the
// pointers last and only for n > 0. Nothing is copied before a refusal.
TYPED_TEST(BdsqrTest, ArgumentErrorsInTheReferenceOrder) {
    using T = TypeParam;
    DeviceArray<float> d(4), e(4);
    DeviceArray<T> vt(16), u(16);
    float *D = d.get(), *E = e.get();
    T *VT = vt.get(), *U = u.get();
    const auto call = [=](char uplo, int n, int ncvt, int nru, int ncc, float* dd, float* ee, T* v,
                          int ldvt, T* uu, int ldu, int ldc) {
        return [=] {
            orva::bdsqr<T>(uplo, n, ncvt, nru, ncc, dd, ee, v, ldvt, uu, ldu, nullptr, ldc);
        };
    };
    const std::vector<ArgumentCase> cases = {
        {call('X', 4, 4, 4, 0, D, E, VT, 4, U, 4, 1), -1},
        {call('U', -1, 4, 4, 0, D, E, VT, 4, U, 4, 1), -2},
        {call('U', 4, -1, 4, 0, D, E, VT, 4, U, 4, 1), -3},
        {call('U', 4, 4, -1, 0, D, E, VT, 4, U, 4, 1), -4},
        {call('U', 4, 4, 4, -1, D, E, VT, 4, U, 4, 1), -5},
        {call('U', 4, 4, 4, 0, D, E, VT, 3, U, 4, 1), -9},
        {call('U', 4, 0, 4, 0, D, E, VT, 0, U, 4, 1), -9},
        {call('U', 4, 4, 5, 0, D, E, VT, 4, U, 4, 1), -11},
        {call('U', 4, 4, 0, 0, D, E, VT, 4, U, 0, 1), -11},
        {call('U', 4, 4, 4, 0, D, E, VT, 4, U, 4, 0), -13},
        {call('U', 4, 4, 4, 1, D, E, VT, 4, U, 4, 3), -13},
        {call('U', 4, 4, 4, 1, nullptr, nullptr, nullptr, 4, nullptr, 4, 4), 0},
        {call('u', 4, 4, 4, 0, nullptr, E, VT, 4, U, 4, 1), -6},
        {call('l', 4, 4, 4, 0, D, nullptr, VT, 4, U, 4, 1), -7},
        {call('U', 4, 4, 4, 0, D, E, nullptr, 4, U, 4, 1), -8},
        {call('U', 4, 4, 4, 0, D, E, VT, 4, nullptr, 4, 1), -10},
        {call('U', 4, 4, 4, 0, nullptr, E, VT, 3, U, 4, 1), -9}};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const long copies = orvaCpuCallCount(orvaCpuCopy);
        if (cases[k].info == 0) {
            EXPECT_THROW(cases[k].call(), orva::FeatNotImplException);
        } else {
            try {
                cases[k].call();
                ADD_FAILURE() << "accepted";
            } catch (const orva::InfoException& error) {
                EXPECT_EQ(error.info(), cases[k].info);
                EXPECT_EQ(error.status(), orvaArgumentError);
            }
        }
        EXPECT_EQ(orvaCpuCallCount(orvaCpuCopy), copies);
    }
    // Order 0 touches nothing and looks at no pointer; the unused side's pointer may be null.
    const long copies = orvaCpuCallCount(orvaCpuCopy);
    orva::bdsqr<T>('U', 0, 3, 3, 0, nullptr, nullptr, nullptr, 1, nullptr, 3, nullptr, 1);
    EXPECT_EQ(orvaCpuCallCount(orvaCpuCopy), copies);
    orva::bdsqr<T>('U', 4, 0, 4, 0, D, E, nullptr, 1, U, 4, nullptr, 1);
}

// ---- The limit ------------------------------------------------------------------------------

// 6 n^2 passes 2^31 - 1 at order 18919; the limit and the threshold built on it keep growing.
// The limit is tested at the top of each pass: with limit 0 the iteration stops after one sweep.
TEST(BdsqrLimit, IsFormedIn64Bits) {
    EXPECT_EQ(orva::BdsqrIterationLimit(18918), 6LL * 18918 * 18918);
    EXPECT_LE(orva::BdsqrIterationLimit(18918), INT_MAX);
    EXPECT_EQ(orva::BdsqrIterationLimit(18919), 6LL * 18919 * 18919);
    EXPECT_EQ(orva::BdsqrIterationLimit(1000000), 6000000000000LL);
    EXPECT_EQ(orva::BdsqrIterationLimit(INT_MAX), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(orva::BdsqrThreshold(18919, 0),
              static_cast<float>(6LL * 18919 * 18919) * std::numeric_limits<float>::min());
    EXPECT_GT(orva::BdsqrThreshold(18919, 0), orva::BdsqrThreshold(18918, 0));
    EXPECT_EQ(orva::BdsqrThreshold(4, 1), 10 * std::numeric_limits<float>::epsilon() / 2);

    for (const std::int64_t limit : {std::int64_t(0), orva::BdsqrIterationLimit(9)}) {
        Bidiagonal b = Make(Kind::Random, 9);
        SweepRecord record;
        EXPECT_EQ(orva::BdsqrIterate(false, 9, b.d.data(), b.e.data(), limit, record), limit > 0);
        if (limit == 0) {
            EXPECT_EQ(record.sweeps.size(), 1u);
        }
    }
}

}  // namespace
