// The argument errors of larfb, gelqf, gerqf, orgqr, orglq and the three products with Q, in one
// table: each case breaks one argument of an otherwise valid call, in the order in which the
// checks test them. No refused call touches its arrays, so they may be any address.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/Householder.h"

namespace {

using namespace testing_support;

// An empty class template, because a typed suite needs one to instantiate for each element type.
template <class T>
class HouseholderChecksTest : public LibraryTest {};
TYPED_TEST_SUITE(HouseholderChecksTest, SingleTypes);

// An expected number is minus the one-based position of the broken argument: larfb's side is 1 and
// gives -1, its ldc is 13 and gives -13. The helper lambdas only build deferred calls, which are
// collected in one table and handed over together at the end.
TYPED_TEST(HouseholderChecksTest, RefuseEachArgumentByItsNumber) {
    using T = TypeParam;
    // It must not be null, or a pointer check would refuse cases meant for another argument. A
    // multiple of alignof(T) keeps it suitably aligned for T.
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    const auto larfb = [p](char side, char trans, char direct, char storev, int m, int n, int k,
                           T* V, int ldv, T* t, int ldt, T* C, int ldc) {
        // Captured by value, since these parameters are gone by the time the stored call runs.
        return
            [=] { orva::larfb<T>(side, trans, direct, storev, m, n, k, V, ldv, t, ldt, C, ldc); };
    };
    using Product = void (*)(char, char, int, int, int, T*, int, T*, T*, int);
    // The valid call is H of order 4 from the left with k = 2, so ldv 4, ldt 2 and ldc 4 are the
    // smallest allowed. Columnwise from the right the order is n = 3, which makes ldv 2 too small;
    // rowwise ldv needs only k, so there it takes 1 to fail. The empty call shows that letters are
    // checked before the early return for zero sizes.
    std::vector<Refusal> cases = {
        {"larfb side", larfb('X', 'N', 'F', 'C', 4, 3, 2, p, 4, p, 2, p, 4), -1},
        {"larfb trans", larfb('L', 'X', 'F', 'C', 4, 3, 2, p, 4, p, 2, p, 4), -2},
        {"larfb direct", larfb('L', 'N', 'X', 'C', 4, 3, 2, p, 4, p, 2, p, 4), -3},
        {"larfb storev", larfb('L', 'N', 'F', 'X', 4, 3, 2, p, 4, p, 2, p, 4), -4},
        {"larfb letters of an empty call", larfb('l', 'n', 'f', 'x', 0, 0, 0, p, 4, p, 2, p, 4),
         -4},
        {"larfb m", larfb('L', 'N', 'F', 'C', -1, 3, 2, p, 4, p, 2, p, 4), -5},
        {"larfb n", larfb('L', 'N', 'F', 'C', 4, -1, 2, p, 4, p, 2, p, 4), -6},
        {"larfb k", larfb('L', 'N', 'F', 'C', 4, 3, -1, p, 4, p, 2, p, 4), -7},
        {"larfb V", larfb('L', 'N', 'F', 'C', 4, 3, 2, nullptr, 4, p, 2, p, 4), -8},
        {"larfb ldv columnwise", larfb('R', 'N', 'F', 'C', 4, 3, 2, p, 2, p, 2, p, 4), -9},
        {"larfb ldv rowwise", larfb('L', 'N', 'F', 'R', 4, 3, 2, p, 1, p, 2, p, 4), -9},
        {"larfb T", larfb('L', 'N', 'F', 'C', 4, 3, 2, p, 4, nullptr, 2, p, 4), -10},
        {"larfb ldt", larfb('L', 'N', 'F', 'C', 4, 3, 2, p, 4, p, 1, p, 4), -11},
        {"larfb C", larfb('L', 'N', 'F', 'C', 4, 3, 2, p, 4, p, 2, nullptr, 4), -12},
        {"larfb ldc", larfb('L', 'N', 'F', 'C', 4, 3, 2, p, 4, p, 2, p, 3), -13},
    };
    for (const auto& [name, factor] :
         {std::pair{"gelqf", orva::gelqf<T>}, std::pair{"gerqf", orva::gerqf<T>}}) {
        // The init-capture copies the function pointer out of the structured binding, which a
        // lambda cannot capture by name before C++20.
        const auto call = [f = factor](int m, int n, T* A, int lda, T* tau) {
            return [=] { f(m, n, A, lda, tau); };
        };
        cases.push_back({name, call(-1, 3, p, 1, p), -1});
        cases.push_back({name, call(3, -1, p, 3, p), -2});
        cases.push_back({name, call(3, 2, p, 2, p), -4});
        // lda must be at least max(1, m), so 0 is refused even though the matrix has no rows.
        cases.push_back({name, call(0, 2, p, 0, p), -4});
        cases.push_back({name, call(3, 2, nullptr, 3, p), -3});
        cases.push_back({name, call(3, 2, p, 3, nullptr), -5});
    }
    // Valid sizes are m >= n >= k >= 0 here, and n >= m >= k >= 0 for orglq below.
    const auto orgqr = [](int m, int n, int k, T* A, int lda, T* tau) {
        return [=] { orva::orgqr<T>(m, n, k, A, lda, tau); };
    };
    const auto orglq = [](int m, int n, int k, T* A, int lda, T* tau) {
        return [=] { orva::orglq<T>(m, n, k, A, lda, tau); };
    };
    // With m = -1, orgqr's n = 0 exceeds m and orglq's k = 0 does too, so the expected -1 also
    // requires m to be tested first.
    cases.insert(cases.end(), {
                                  {"orgqr m", orgqr(-1, 0, 0, p, 1, p), -1},
                                  {"orgqr n > m", orgqr(3, 4, 2, p, 3, p), -2},
                                  {"orgqr k > n", orgqr(5, 4, 5, p, 5, p), -3},
                                  {"orgqr lda", orgqr(5, 4, 2, p, 4, p), -5},
                                  {"orgqr A", orgqr(5, 4, 2, nullptr, 5, p), -4},
                                  {"orgqr tau, also for k 0", orgqr(5, 4, 0, p, 5, nullptr), -6},
                                  {"orglq m", orglq(-1, 0, 0, p, 1, p), -1},
                                  {"orglq n < m", orglq(4, 3, 2, p, 4, p), -2},
                                  {"orglq k > m", orglq(4, 5, 5, p, 4, p), -3},
                                  {"orglq lda", orglq(4, 5, 2, p, 3, p), -5},
                                  {"orglq A", orglq(4, 5, 2, nullptr, 4, p), -4},
                                  {"orglq tau, also for k 0", orglq(4, 5, 0, p, 4, nullptr), -6},
                              });
    // The products: A holds its reflectors in columns for ormqr (lda >= nq), in rows otherwise
    // (lda >= k). Q of order 4 from the left, 3 from the right.
    for (const auto& [name, product, inRows] :
         {std::tuple{"ormqr", Product(orva::ormqr<T>), false},
          std::tuple{"ormlq", Product(orva::ormlq<T>), true},
          std::tuple{"ormrq", Product(orva::ormrq<T>), true}}) {
        const auto call = [f = product](char side, char trans, int m, int n, int k, T* A, int lda,
                                        T* tau, T* C, int ldc) {
            return [=] { f(side, trans, m, n, k, A, lda, tau, C, ldc); };
        };
        // The smallest valid lda for the left-side cases, k = 2 or nq = 4, so lda - 1 below is
        // short by exactly one in both layouts.
        const int lda = inRows ? 2 : 4;
        cases.push_back({name, call('X', 'N', 4, 3, 2, p, lda, p, p, 4), -1});
        cases.push_back({name, call('L', 'X', 4, 3, 2, p, lda, p, p, 4), -2});
        // nq is -1 here, so k = 2 is too large as well; m has to be reported before k.
        cases.push_back({name, call('L', 'N', -1, 3, 2, p, lda, p, p, 4), -3});
        cases.push_back({name, call('L', 'N', 4, -1, 2, p, lda, p, p, 4), -4});
        cases.push_back({name, call('L', 'N', 4, 3, -1, p, lda, p, p, 4), -5});
        // From the right nq is n = 3, so k = 4 is one too many. lda 4 satisfies both layouts,
        // which leaves k as the only error.
        cases.push_back({name, call('r', 'n', 4, 3, 4, p, 4, p, p, 4), -5});  // k > nq
        cases.push_back({name, call('L', 'N', 4, 3, 2, p, lda - 1, p, p, 4), -7});
        cases.push_back({name, call('L', 'N', 4, 3, 2, p, lda, p, p, 3), -10});
        cases.push_back({name, call('L', 'N', 4, 3, 2, nullptr, lda, p, p, 4), -6});
        cases.push_back({name, call('L', 'N', 4, 3, 2, p, lda, nullptr, p, 4), -8});
        cases.push_back({name, call('L', 'N', 4, 3, 2, p, lda, p, nullptr, 4), -9});
        // ldc must be at least 1 even with m = 0, unlike larfb, which ignores leading dimensions
        // when there is no work.
        cases.push_back({name, call('L', 'N', 0, 3, 0, p, 1, p, p, 0), -10});  // even when empty
    }
    // Up to this point no routine has been called; the table holds only closures.
    ExpectRefusals(cases);
}

}  // namespace
