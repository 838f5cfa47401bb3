// gglse, host and device forms, in both types: against the host LAPACK's xGGLSE and the
// constraint residual B x - d for every shape of the problem (general, no constraints, no
// least-squares rows, constraints alone fixing x, m < n with and without residual rows); the
// two data errors and what x keeps after them; the calls with nothing to solve.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"

namespace {

using namespace testing_support;

template <class T>
class GglseTest : public LibraryTest {};
TYPED_TEST_SUITE(GglseTest, SingleTypes);

// One problem, well conditioned; every array has an element, so that none is null.
template <class T>
struct Constrained {
    HostMatrix<T> A, B;
    std::vector<T> c, d, x;
    Constrained(int m, int n, int p, unsigned seed)
        : A(m, n, 2, seed),
          B(p, n, 3, seed + 1),
          c(Random<T>(std::size_t(std::max(m, 1)), seed + 2)),
          d(Random<T>(std::size_t(std::max(p, 1)), seed + 3)),
          x(Random<T>(std::size_t(std::max(n, 1)), seed + 4)) {
        // Each column of A stacked over B gets one large element: the first n - p in A,
        // the last p in B, so that both triangular factors are well conditioned.
        const double shift = std::sqrt(double(std::max(m + p, n)));
        for (int i = 0; i < std::min(m, n - p); ++i) A(i, i) = Narrow<T>(Widen(A(i, i)) + shift);
        for (int i = 0; i < p; ++i) B(i, n - p + i) = Narrow<T>(Widen(B(i, n - p + i)) + shift);
    }
    int m() const { return A.m; }
    int n() const { return A.n; }
    int p() const { return B.m; }
};

// gglse in the form given; without constraints B and d are handed on as null pointers.
template <class T>
Outcome Gglse(Form form, Constrained<T>& q) {
    const bool constrained = q.p() > 0;
    if (form == Form::Host)
        return Recorded(Invoke(Qr<T>::gglse, q.m(), q.n(), q.p(), q.A.data(), q.A.ld,
                               constrained ? q.B.data() : nullptr, q.B.ld, q.c.data(),
                               constrained ? q.d.data() : nullptr, q.x.data()));
    DeviceMatrix<T> a(q.A), b(q.B);
    DeviceArray<T> c(q.c), d(q.d), x(q.x);
    const Outcome outcome = Recorded(Invoke(Qr<T>::deviceGglse, q.m(), q.n(), q.p(), a.get(),
                                            q.A.ld, constrained ? b.get() : nullptr, q.B.ld,
                                            c.get(), constrained ? d.get() : nullptr, x.get()));
    q.A = a.ToHost();
    q.B = b.ToHost();
    q.c = c.ToHost();
    q.d = d.ToHost();
    q.x = x.ToHost();
    return outcome;
}

template <class T>
int HostGglse(Constrained<T>& q) {
    const int m = q.m(), n = q.n(), p = q.p();
    return WithWorkspace<T>([&](T* work, const int* lwork, int* info) {
        Qr<T>::hostGglse(&m, &n, &p, q.A.data(), &q.A.ld, q.B.data(), &q.B.ld, q.c.data(),
                         q.d.data(), q.x.data(), work, lwork, info);
    });
}

template <class T>
std::vector<Wide> Column(const std::vector<T>& v, int count) {
    std::vector<Wide> w(std::size_t(std::max(count, 0)));
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = Widen(v[i]);
    return w;
}

// max |x - y| / max |y| over the first n elements.
template <class T>
double Difference(const std::vector<T>& x, const std::vector<T>& y, int n) {
    std::vector<Wide> e = Column(x, n);
    const std::vector<Wide> reference = Column(y, n);
    for (std::size_t i = 0; i < e.size(); ++i) e[i] -= reference[i];
    return MaxMagnitude(e) / MaxMagnitude(reference);
}

// |B x - d|_1 / (|B|_1 |x|_1 n eps), on the problem as it was given.
template <class T>
double ConstraintResidual(const Constrained<T>& given, const std::vector<T>& x) {
    const int n = given.n(), p = given.p();
    if (p == 0) return 0;
    const std::vector<Wide> xs = Column(x, n), d = Column(given.d, p);
    std::vector<Wide> e = Product('N', p, 1, n, Wider(given.B, p, n), p, xs, n);
    for (int i = 0; i < p; ++i) e[std::size_t(i)] -= d[std::size_t(i)];
    return OneNorm(e, p, 1) /
           (OneNorm(Wider(given.B, p, n), p, n) * OneNorm(xs, n, 1) * n * Epsilon<T>());
}

// The residual sum of squares that c holds, in its elements n - p + 1 .. m.
template <class T>
double ResidualSumOfSquares(const Constrained<T>& q) {
    double sum = 0;
    for (int i = q.n() - q.p(); i < q.m(); ++i) sum += std::norm(Widen(q.c[std::size_t(i)]));
    return sum;
}

struct Shape {
    int m, n, p;
};

TYPED_TEST(GglseTest, AgreesWithTheHostOnEveryShape) {
    using T = TypeParam;
    const Shape shapes[] = {{60, 40, 10},  // m >= n, with residual rows
                            {50, 40, 0},   // no constraints: least squares by QR
                            {0, 40, 40},   // no least-squares rows: the constraints alone
                            {45, 40, 40},  // p = n: x fixed by the constraints
                            {20, 60, 40},  // m < n, m + p = n: no residual rows
                            {30, 60, 45},  // m < n with residual rows
                            {300, 250, 120}};
    for (const Form form : kForms)
        for (const Shape& s : shapes) {
            const Constrained<T> given(s.m, s.n, s.p, 31);
            Constrained<T> ours = given, host = given;
            ASSERT_EQ(Gglse(form, ours), (Outcome{orvaNoError, 0}))
                << Name(form) << " " << s.m << " " << s.n << " " << s.p;
            ASSERT_EQ(HostGglse(host), 0);
            EXPECT_LT(Difference(ours.x, host.x, s.n), 200 * Epsilon<T>())
                << Name(form) << " " << s.m << " " << s.n << " " << s.p;
            EXPECT_LT(ConstraintResidual(given, ours.x), 10)
                << Name(form) << " " << s.m << " " << s.n << " " << s.p;
            const double rss = ResidualSumOfSquares(host);
            EXPECT_LE(std::abs(ResidualSumOfSquares(ours) - rss), 200 * Epsilon<T>() * rss)
                << Name(form) << " " << s.m << " " << s.n << " " << s.p;
        }
}

// Info 1: a zero row of B leaves T12 singular, and nothing of x is written. Info 2: with A = 0,
// R11 is singular after x2 has been solved; x1 keeps the caller's values.
TYPED_TEST(GglseTest, SingularFactorsAreDataErrorsAndXKeepsWhatWasNotSolved) {
    using T = TypeParam;
    const int m = 40, n = 30, p = 10;
    for (const Form form : kForms) {
        Constrained<T> rankB(m, n, p, 41);
        for (int j = 0; j < n; ++j) rankB.B(1, j) = Narrow<T>(0);
        const std::vector<T> x = rankB.x;
        EXPECT_EQ(Gglse(form, rankB), (Outcome{orvaDataError, 1})) << Name(form);
        EXPECT_TRUE(SameElements(rankB.x, x)) << Name(form);

        Constrained<T> rankA(m, n, p, 42);
        for (T& a : rankA.A.a) a = Narrow<T>(0);
        Constrained<T> host = rankA;
        const std::vector<T> given = rankA.x;
        EXPECT_EQ(Gglse(form, rankA), (Outcome{orvaDataError, 2})) << Name(form);
        EXPECT_EQ(HostGglse(host), 2);
        const auto x2 = rankA.x.begin() + (n - p);
        EXPECT_TRUE(SameElements(std::vector<T>(rankA.x.begin(), x2),
                                 std::vector<T>(given.begin(), given.begin() + (n - p))))
            << Name(form);
        EXPECT_LT(Difference(std::vector<T>(x2, rankA.x.end()),
                             std::vector<T>(host.x.begin() + (n - p), host.x.end()), p),
                  200 * Epsilon<T>())
            << Name(form);
    }
}

// n = 0 reads and writes nothing: every array may be null.
TYPED_TEST(GglseTest, NoUnknownsTouchNothing) {
    using T = TypeParam;
    T* none = nullptr;
    EXPECT_EQ(Recorded(Invoke(Qr<T>::gglse, 3, 0, 0, none, 3, none, 1, none, none, none)),
              (Outcome{orvaNoError, 0}));
    EXPECT_EQ(Recorded(Invoke(Qr<T>::deviceGglse, 3, 0, 0, none, 3, none, 1, none, none, none)),
              (Outcome{orvaNoError, 0}));
}

TYPED_TEST(GglseTest, NaNAndInfinityEndTheCall) {
    using T = TypeParam;
    for (const Form form : kForms) {
        Constrained<T> q(60, 40, 10, 43);
        q.A(2, 1) = NaN<T>();
        q.d[0] = Narrow<T>(std::numeric_limits<double>::infinity());
        const orvaStatus status = Gglse(form, q).status;
        EXPECT_TRUE(status == orvaNoError || status == orvaDataError) << status;
    }
}

// On a tall, thin A, whose factorisation runs on the host alone, gglse fits on a device with room
// for little more than its operands.
TYPED_TEST(GglseTest, TallThinProblemsFitWhereTheBlockedApparatusWouldNot) {
    using T = TypeParam;
    const Constrained<T> given(kTallRows, 3, 1, 37);
    const std::size_t operands =
        given.A.a.size() + given.B.a.size() + given.c.size() + given.d.size() + given.x.size();
    for (const Form form : kForms) {
        Constrained<T> ours = given, host = given;
        {
            const DeviceMemoryLimit room = DeviceRoom<T>(RoomFor<T>(operands));
            EXPECT_FALSE(BuildsBlockedApparatus([&] {
                ASSERT_EQ(Gglse(form, ours), (Outcome{orvaNoError, 0})) << Name(form);
            }));
        }
        ASSERT_EQ(HostGglse(host), 0);
        EXPECT_LT(Difference(ours.x, host.x, 3), 200 * Epsilon<T>()) << Name(form);
    }
}

}  // namespace
