// gelqf and gerqf against the host LAPACK's factorisation of the same matrix, wide and tall, on
// the host alone (min(m, n) <= nb), with one block and a tail of one reflector, and with several
// blocks. Elements are compared with a tolerance scaled by the largest row norm of A, which is
// that of L or R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/BlockSizes.h"
#include "drivers/Householder.h"

namespace {

using namespace testing_support;

template <class T>
class LqRqTest : public LibraryTest {};
TYPED_TEST_SUITE(LqRqTest, SingleTypes);

template <class T>
double MaxRowNorm(const HostMatrix<T>& A) {
    double worst = 0;
    for (int i = 0; i < A.m; ++i) {
        double sum = 0;
        for (int j = 0; j < A.n; ++j) sum += Magnitude(A(i, j)) * Magnitude(A(i, j));
        worst = std::max(worst, std::sqrt(sum));
    }
    return worst;
}

template <class T>
void CheckFactorisation(Layout layout, int m, int n) {
    const HostMatrix<T> A = WithSlack(HostMatrix<T>(m, n, 4, 21));
    const Factored<T> expected = Factor<T>(layout, m, n, 21, 4);  // the same A, factored
    DeviceMatrix<T> a(A);
    DeviceArray<T> tau(std::vector<T>(expected.tau.size(), NaN<T>()));
    if (layout == Layout::Lq) orva::gelqf<T>(m, n, a.get(), a.ld(), tau.get());
    if (layout == Layout::Rq) orva::gerqf<T>(m, n, a.get(), a.ld(), tau.get());
    const HostMatrix<T> out = a.ToHost();
    const double tolerance = 16 * std::max(m, n) * Epsilon<T>() * std::max(1.0, MaxRowNorm(A));
    EXPECT_TRUE(Near(out.a, expected.a.a, tolerance));
    EXPECT_TRUE(Near(tau.ToHost(), expected.tau, 16 * std::max(m, n) * Epsilon<T>()));
    EXPECT_TRUE(PaddingKept(out, A));
}

TYPED_TEST(LqRqTest, AgreesWithTheHostOnEveryRoad) {
    using T = TypeParam;
    for (const Layout layout : {Layout::Lq, Layout::Rq}) {
        const int nb = layout == Layout::Lq ? orva::GelqfBlockSize<T>() : orva::GerqfBlockSize<T>();
        for (const int k : {3, nb, nb + 1, 2 * nb, 2 * nb + 5}) {
            for (const auto& [m, n] : {std::pair{k, k + 7}, {k + 9, k}, {k, k}}) {
                SCOPED_TRACE(std::string(layout == Layout::Lq ? "gelqf " : "gerqf ") +
                             std::to_string(m) + " x " + std::to_string(n));
                CheckFactorisation<T>(layout, m, n);
            }
        }
    }
}

// An empty matrix returns at once: nothing is read, written or started, so A and tau may also be
// null.
TYPED_TEST(LqRqTest, EmptyMatricesReturnAtOnce) {
    using T = TypeParam;
    const std::vector<T> a0 = Random<T>(25, 7), tau0 = Random<T>(5, 8);
    DeviceArray<T> a(a0), tau(tau0);
    const std::vector<std::string> calls = CallsOf([&] {
        for (T* A : {a.get(), static_cast<T*>(nullptr)}) {
            T* t = A ? tau.get() : nullptr;
            EXPECT_NO_THROW(orva::gelqf<T>(0, 5, A, 1, t));
            EXPECT_NO_THROW(orva::gelqf<T>(5, 0, A, 5, t));
            EXPECT_NO_THROW(orva::gerqf<T>(0, 5, A, 1, t));
            EXPECT_NO_THROW(orva::gerqf<T>(5, 0, A, 5, t));
        }
    });
    EXPECT_TRUE(calls.empty()) << calls.size() << " platform calls, the first " << calls[0];
    EXPECT_TRUE(SameElements(a.ToHost(), a0));
    EXPECT_TRUE(SameElements(tau.ToHost(), tau0));
}

}  // namespace
