// larfb against the block reflector formed explicitly on the host, H = I - Y T Y^H in double
// precision, for every layout of the reflectors, both sides and every trans. What larfb must
// not read (V1's diagonal and opposite triangle, T's other triangle) holds NaN.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/Householder.h"

namespace {

using namespace testing_support;

template <class T>
class LarfbTest : public LibraryTest {};
TYPED_TEST_SUITE(LarfbTest, SingleTypes);

// One application; options are side, trans, direct, storev.
template <class T>
struct Reflector {
    char side, trans, direct, storev;
    int m, n, k, nq;
    HostMatrix<T> V, factor, C;

    Reflector(const std::string& options, int rows, int cols, int count)
        : side(options[0]),
          trans(options[1]),
          direct(options[2]),
          storev(options[3]),
          m(rows),
          n(cols),
          k(count),
          nq(Left() ? rows : cols),
          V(Columns() ? nq : k, Columns() ? k : nq, 2, 11),
          factor(k, k, 1, 12),
          C(m, n, 2, 13) {
        for (int j = 0; j < k; ++j)
            for (int p = 0; p < nq; ++p)
                if (Implicit(p, j)) (Columns() ? V(p, j) : V(j, p)) = NaN<T>();
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i)
                if (Forward() ? i > j : i < j) factor(i, j) = NaN<T>();
    }

    bool Left() const { return side == 'L' || side == 'l'; }
    bool Forward() const { return direct == 'F' || direct == 'f'; }
    bool Columns() const { return storev == 'C' || storev == 'c'; }
    bool Adjoint() const { return trans != 'N' && trans != 'n'; }

    // Reflector j has its unit element at position Unit(j) of H's order, zeros beyond it.
    int Unit(int j) const { return Forward() ? j : nq - k + j; }
    bool Implicit(int p, int j) const { return Forward() ? p <= Unit(j) : p >= Unit(j); }
    Wide Y(int p, int j) const {
        if (p == Unit(j)) return 1;
        if (Implicit(p, j)) return 0;
        return Columns() ? Widen(V(p, j)) : std::conj(Widen(V(j, p)));
    }
    Wide Factor(int i, int j) const {
        return (Forward() ? i > j : i < j) ? 0 : Widen(factor(i, j));
    }

    // op(H)(p, q), and the same sum taken over magnitudes, the scale of its rounding.
    void Op(std::vector<Wide>& h, std::vector<double>& scale) const {
        std::vector<Wide> yt(std::size_t(nq) * k, 0);  // Y T
        std::vector<double> ytSize(std::size_t(nq) * k, 0);
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i)
                for (int p = 0; p < nq; ++p) {
                    At(yt, p, j, nq) += Y(p, i) * Factor(i, j);
                    At(ytSize, p, j, nq) += std::abs(Y(p, i)) * std::abs(Factor(i, j));
                }
        h.assign(std::size_t(nq) * nq, 0);
        scale.assign(std::size_t(nq) * nq, 0);
        for (int q = 0; q < nq; ++q) {
            for (int p = 0; p < nq; ++p) {
                Wide sum = p == q ? 1 : 0;
                double size = p == q ? 1 : 0;
                for (int j = 0; j < k; ++j) {
                    sum -= At(yt, p, j, nq) * std::conj(Y(q, j));
                    size += At(ytSize, p, j, nq) * std::abs(Y(q, j));
                }
                At(h, Adjoint() ? q : p, Adjoint() ? p : q, nq) = Adjoint() ? std::conj(sum) : sum;
                At(scale, Adjoint() ? q : p, Adjoint() ? p : q, nq) = size;
            }
        }
    }

    // Every element of C against op(H) C or C op(H).
    ::testing::AssertionResult Matches(const HostMatrix<T>& out) const {
        std::vector<Wide> h;
        std::vector<double> scale;
        Op(h, scale);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m; ++i) {
                Wide expected = 0;
                double size = 0;
                for (int p = 0; p < nq; ++p) {
                    const Wide c = Widen(Left() ? C(p, j) : C(i, p));
                    const int r = Left() ? i : p, s = Left() ? p : j;
                    expected += At(h, r, s, nq) * c;
                    size += At(scale, r, s, nq) * std::abs(c);
                }
                const double error = std::abs(Widen(out(i, j)) - expected);
                if (!(error <= 4 * (nq + 2 * k + 2) * Epsilon<T>() * size))
                    return ::testing::AssertionFailure()
                           << "C(" << i << ", " << j << ") off by " << error << ", scale " << size;
            }
        }
        return ::testing::AssertionSuccess();
    }

    HostMatrix<T> Run() const {
        DeviceMatrix<T> v(V), t(factor), c(C);
        orva::larfb<T>(side, trans, direct, storev, m, n, k, v.get(), v.ld(), t.get(), t.ld(),
                       c.get(), c.ld());
        EXPECT_TRUE(SameElements(v.ToHost().a, V.a)) << "V is only read";
        EXPECT_TRUE(SameElements(t.ToHost().a, factor.a)) << "T is only read";
        return c.ToHost();
    }
};

struct Shape {
    int m, n, k;
};
// k below the order of H and equal to it (no V2, C1 is all of C), a single reflector, and one
// size where the products are not trivially small.
const Shape kLeftShapes[] = {{29, 11, 6}, {6, 11, 6}, {5, 3, 1}, {120, 70, 33}};
const Shape kRightShapes[] = {{11, 29, 6}, {11, 6, 6}, {3, 5, 1}, {70, 120, 33}};

// All eight layouts and sides with every trans; 'T' is the conjugate transpose for the complex
// type from both sides. Odd cases pass their letters in lower case.
TYPED_TEST(LarfbTest, AppliesTheBlockReflectorOrItsAdjoint) {
    using T = TypeParam;
    int count = 0;
    for (const char* layout : {"FC", "BC", "FR", "BR"}) {
        for (const char side : {'L', 'R'}) {
            for (const char trans : {'N', 'T', 'C'}) {
                for (const Shape s : side == 'L' ? kLeftShapes : kRightShapes) {
                    std::string options{side, trans, layout[0], layout[1]};
                    if (++count % 2 == 1)
                        for (char& c : options) c = static_cast<char>(c - 'A' + 'a');
                    SCOPED_TRACE(options + " " + std::to_string(s.m) + " x " + std::to_string(s.n) +
                                 ", k " + std::to_string(s.k));
                    const Reflector<T> problem(options, s.m, s.n, s.k);
                    const HostMatrix<T> out = problem.Run();
                    EXPECT_TRUE(problem.Matches(out));
                    EXPECT_TRUE(PaddingKept(out, problem.C));
                }
            }
        }
    }
}

// With m, n or k zero nothing is read or written: pointers and leading dimensions are free.
TYPED_TEST(LarfbTest, EmptyProblemsTouchNothing) {
    using T = TypeParam;
    const HostMatrix<T> C(4, 3);
    DeviceMatrix<T> c(C);
    orva::larfb<T>('L', 'N', 'F', 'C', 4, 3, 0, nullptr, 0, nullptr, 0, c.get(), 0);
    orva::larfb<T>('R', 'C', 'B', 'R', 0, 3, 2, nullptr, 0, nullptr, 0, nullptr, 0);
    orva::larfb<T>('L', 'T', 'F', 'R', 4, 0, 2, nullptr, 0, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(SameElements(c.ToHost().a, C.a));
}

}  // namespace
