// The products with Q of the QR, LQ and RQ factorisations against the host LAPACK's, on the
// host path (k <= nb) and the blocked path (k = nb + 1, a multiple of nb, several blocks with a
// short one), from both sides with every trans. The reflectors come from the host LAPACK's
// factorisation of a random matrix; A and tau must come back as they went in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/BlockSizes.h"
#include "drivers/Householder.h"

namespace {

using namespace testing_support;

template <class T>
class ProductTest : public LibraryTest {};
TYPED_TEST_SUITE(ProductTest, SingleTypes);

template <class T>
using Product = void (*)(char, char, int, int, int, T*, int, T*, T*, int);

// A member of the family with its reference and the layout of its reflectors.
template <class T>
struct Member {
    const char* name;
    Product<T> device;
    Product<T> host;
    Layout layout;
    int (*blockSize)();
};

template <class T>
std::vector<Member<T>> Family() {
    return {{"ormqr", orva::ormqr<T>, orva::HostOrmqr<T>, Layout::Qr, orva::OrmqrBlockSize<T>},
            {"ormlq", orva::ormlq<T>, orva::HostOrmlq<T>, Layout::Lq, orva::OrmlqBlockSize<T>},
            {"ormrq", orva::ormrq<T>, orva::HostOrmrq<T>, Layout::Rq, orva::OrmrqBlockSize<T>}};
}

// C, m x n, times Q of order nq from k reflectors; the reference gets the element type's own
// letter for the adjoint, so a complex 'T' must mean Q^H from either side.
template <class T>
void CheckProduct(const Member<T>& op, char side, char trans, int k, int nq, int other) {
    const bool left = side == 'L' || side == 'l';
    const int m = left ? nq : other, n = left ? other : nq;
    Factored<T> f = op.layout == Layout::Qr ? Factor<T>(op.layout, nq, k, 5, 2)
                                            : Factor<T>(op.layout, k, nq, 5, 2);
    const HostMatrix<T> C = WithSlack(HostMatrix<T>(m, n, 3, 6));
    HostMatrix<T> expected = C;
    const char adjoint = trans == 'N' || trans == 'n' ? 'N' : AdjointLetter<T>();
    op.host(left ? 'L' : 'R', adjoint, m, n, k, f.a.data(), f.a.ld, f.tau.data(), expected.data(),
            expected.ld);

    DeviceMatrix<T> a(f.a), c(C);
    DeviceArray<T> tau(f.tau);
    op.device(side, trans, m, n, k, a.get(), a.ld(), tau.get(), c.get(), c.ld());
    const HostMatrix<T> out = c.ToHost();
    EXPECT_TRUE(Near(out.a, expected.a, 16 * nq * Epsilon<T>() * MaxColumnNorm(C)));
    EXPECT_TRUE(PaddingKept(out, C));
    EXPECT_TRUE(SameElements(a.ToHost().a, f.a.a)) << "A is only read";
    EXPECT_TRUE(SameElements(tau.ToHost(), f.tau)) << "tau is only read";
}

TYPED_TEST(ProductTest, AgreesWithTheHostOnBothPaths) {
    using T = TypeParam;
    for (const Member<T>& op : Family<T>()) {
        const int nb = op.blockSize();
        for (const int k : {5, nb, nb + 1, 2 * nb, 2 * nb + 3}) {
            for (const char side : {'L', 'R', 'r'}) {
                for (const char trans : {'N', 'T', 'C', 'n', 'c'}) {
                    const int nq = k + (k % 2 == 0 ? 0 : 11);
                    SCOPED_TRACE(std::string(op.name) + " " + side + trans + " k " +
                                 std::to_string(k) + " nq " + std::to_string(nq));
                    CheckProduct<T>(op, side, trans, k, nq, 13);
                }
            }
        }
    }
}

// m, n or k zero: nothing is read, tau included, and C keeps its values.
TYPED_TEST(ProductTest, EmptyProblemsTouchNothing) {
    using T = TypeParam;
    const HostMatrix<T> C(6, 4);
    DeviceMatrix<T> c(C);
    for (const Member<T>& op : Family<T>()) {
        op.device('L', 'N', 6, 4, 0, nullptr, 6, nullptr, c.get(), c.ld());
        op.device('R', 'T', 6, 0, 0, nullptr, 1, nullptr, c.get(), c.ld());
        op.device('L', 'C', 0, 4, 0, nullptr, 1, nullptr, nullptr, 1);
    }
    EXPECT_TRUE(SameElements(c.ToHost().a, C.a));
}

}  // namespace
