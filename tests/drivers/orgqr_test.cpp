// orgqr and orglq against the host LAPACK's Q from the same reflectors: from none, on the host
// alone (k <= nb), with one block after a trailing part of one reflector, and with several
// blocks; with k below the order of Q, so that the extra columns (rows) come from the trailing
// part. Q's elements are at most one in magnitude, so one absolute tolerance serves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/BlockSizes.h"
#include "drivers/Householder.h"

namespace {

using namespace testing_support;

template <class T>
class GenerateQTest : public LibraryTest {};
TYPED_TEST_SUITE(GenerateQTest, SingleTypes);

// Q of m x n from k of the reflectors that the factorisation of a random m x n matrix left.
template <class T>
void CheckGeneration(Layout layout, int m, int n, int k) {
    const Factored<T> f = Factor<T>(layout, m, n, 31, 2);
    HostMatrix<T> expected = f.a;
    std::vector<T> tau = f.tau;
    if (layout == Layout::Qr) orva::HostOrgqr<T>(m, n, k, expected.data(), expected.ld, tau.data());
    if (layout == Layout::Lq) orva::HostOrglq<T>(m, n, k, expected.data(), expected.ld, tau.data());

    DeviceMatrix<T> a(f.a);
    DeviceArray<T> dTau(f.tau);
    if (layout == Layout::Qr) orva::orgqr<T>(m, n, k, a.get(), a.ld(), dTau.get());
    if (layout == Layout::Lq) orva::orglq<T>(m, n, k, a.get(), a.ld(), dTau.get());
    const HostMatrix<T> out = a.ToHost();
    EXPECT_TRUE(Near(out.a, expected.a, 16 * std::max(m, n) * Epsilon<T>()));
    EXPECT_TRUE(PaddingKept(out, f.a));
    EXPECT_TRUE(SameElements(dTau.ToHost(), f.tau)) << "tau comes back unchanged";
}

TYPED_TEST(GenerateQTest, AgreesWithTheHostOnEveryRoad) {
    using T = TypeParam;
    for (const Layout layout : {Layout::Qr, Layout::Lq}) {
        const bool qr = layout == Layout::Qr;
        const int nb = qr ? orva::OrgqrBlockSize<T>() : orva::OrglqBlockSize<T>();
        for (const int k : {0, 4, nb, nb + 1, 2 * nb, 2 * nb + 3}) {
            for (const int extra : {0, 5}) {
                // The order of Q is k + extra; the other dimension is larger still.
                const int order = std::max(1, k + extra), other = order + 9;
                const int m = qr ? other : order, n = qr ? order : other;
                SCOPED_TRACE(std::string(qr ? "orgqr " : "orglq ") + std::to_string(m) + " x " +
                             std::to_string(n) + ", k " + std::to_string(k));
                CheckGeneration<T>(layout, m, n, k);
            }
        }
    }
}

// No columns (orgqr) or rows (orglq): nothing is read, written or started, so A and tau may also
// be null.
TYPED_TEST(GenerateQTest, EmptyQReturnsAtOnce) {
    using T = TypeParam;
    const std::vector<T> a0 = Random<T>(16, 5), tau0 = Random<T>(4, 6);
    DeviceArray<T> a(a0), tau(tau0);
    const std::vector<std::string> calls = CallsOf([&] {
        EXPECT_NO_THROW(orva::orgqr<T>(4, 0, 0, a.get(), 4, tau.get()));
        EXPECT_NO_THROW(orva::orglq<T>(0, 4, 0, a.get(), 1, tau.get()));
        EXPECT_NO_THROW(orva::orgqr<T>(4, 0, 0, nullptr, 4, nullptr));
        EXPECT_NO_THROW(orva::orglq<T>(0, 4, 0, nullptr, 1, nullptr));
    });
    EXPECT_TRUE(calls.empty()) << calls.size() << " platform calls, the first " << calls[0];
    EXPECT_TRUE(SameElements(a.ToHost(), a0));
    EXPECT_TRUE(SameElements(tau.ToHost(), tau0));
}

}  // namespace
