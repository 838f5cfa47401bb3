/*
 * Checks out-of-place and in-place transposition, with and without conjugation, by comparing
 * device results element for element with a host transcription. The library calls are tested
 * first, then the kernels launched by name with the grid computed here, and last the argument
 * checks, which need no matrix at all. Operands are random down to their padding, and the expected
 * array starts as a copy of what the destination held, so one whole-array comparison catches both
 * a wrong element and a stray write.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "core/Status.h"
#include "lapack/Transpose.h"

namespace {

using namespace testing_support;

template <class T>
class TransposeTest : public LibraryTest {};
TYPED_TEST_SUITE(TransposeTest, SingleTypes);

// The expected op(A) of an m x n matrix into an n x m one with leading dimension ldb.
template <class T>
void Transposed(const std::vector<T>& a, int lda, int m, int n, bool conj, std::vector<T>& b,
                int ldb) {
    // Only the n x m elements of b are assigned, so rows n to ldb - 1 of each column keep the
    // caller's values. The source must be a different array from b, or later reads would see
    // elements already replaced.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            At(b, j, i, ldb) = conj ? orva::Conjugate(At(a, i, j, lda)) : At(a, i, j, lda);
}

template <class T, bool conj>
void CheckOutOfPlace(int m, int n) {
    // The two leading dimensions differ whenever m + 3 != n + 2, so exchanging them would misplace
    // elements: 17 x 5 gives lda 20 and ldb 7.
    const int lda = m + 3, ldb = n + 2;
    const std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * n, 7);
    std::vector<T> b = Random<T>(static_cast<std::size_t>(ldb) * m, 8);
    DeviceArray<T> da(a), db(b);
    orva::Transpose<T, conj>(db.get(), ldb, da.get(), lda, m, n);
    Transposed(a, lda, m, n, conj, b, ldb);  // the padding keeps what it held
    EXPECT_TRUE(SameElements(db.ToHost(), b)) << m << " x " << n;
    EXPECT_TRUE(SameElements(da.ToHost(), a)) << "A is only read";
}

TYPED_TEST(TransposeTest, OutOfPlaceWithPartialTiles) {
    // With tiles of 16, 17 leaves a last tile of one row, 16 x 16 fills exactly one tile, and 100
    // x 3 is long in one direction only. The first pair names the type that the braced ones
    // convert to.
    for (const auto& [m, n] : {std::pair{1, 1}, {17, 5}, {16, 16}, {33, 40}, {100, 3}}) {
        CheckOutOfPlace<TypeParam, false>(m, n);
        CheckOutOfPlace<TypeParam, true>(m, n);
    }
}

TYPED_TEST(TransposeTest, InPlaceTouchesOnlyTheLeadingBlock) {
    for (int n : {1, 16, 17, 50}) {
        const int lda = n + 5;
        // One column more than n, and five rows of padding, surround the block with known values
        // that must survive.
        std::vector<TypeParam> a = Random<TypeParam>(static_cast<std::size_t>(lda) * (n + 1), 3);
        DeviceArray<TypeParam> da(a);
        orva::TransposeInplace<TypeParam, false>(da.get(), lda, n);
        std::vector<TypeParam> expected = a;
        // Reads come from the untouched a, since expected is being overwritten and would return
        // elements already exchanged.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) At(expected, i, j, lda) = At(a, j, i, lda);
        EXPECT_TRUE(SameElements(da.ToHost(), expected)) << n;
    }
}

template <class T>
class TransposeKernelTest : public LibraryTest {};
TYPED_TEST_SUITE(TransposeKernelTest, AllTypes);

// Every instance of both kernels, launched by name as the launchers would launch it: 16 x 16
// threads per tile, partial tiles included. The out-of-place one leaves A and the padding of B
// alone; the in-place one touches only the leading n x n block.
TYPED_TEST(TransposeKernelTest, EveryInstanceTransposesAndConjugatesWhereAsked) {
    using T = TypeParam;
    // Rounds up, so a partial tile gets its own block: 16 gives 1, 17 gives 2 and 40 gives 3.
    const auto tiles = [](int k) { return static_cast<unsigned>((k + 15) / 16); };
    for (const bool conj : {false, true}) {
        // Conjugation is a template argument of the kernel, so it selects the instance by name and
        // is absent from the launch arguments.
        const std::string arguments = TypeName<T>() + (conj ? ", true" : ", false");
        for (const auto& [m, n] : {std::pair{1, 1}, {17, 5}, {33, 40}}) {
            const int lda = m + 3, ldb = n + 2;
            const std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * n, 7);
            std::vector<T> b = Random<T>(static_cast<std::size_t>(ldb) * m, 8);
            DeviceArray<T> da(a), db(b);
            LaunchByName<void (*)(T*, int, const T*, int, int, int)>(
                Instance("Transpose_k", arguments).c_str(), dim3(tiles(m), tiles(n)), dim3(16, 16),
                db.get(), ldb, da.get(), lda, m, n);
            Transposed(a, lda, m, n, conj, b, ldb);
            EXPECT_TRUE(SameElements(db.ToHost(), b)) << arguments << " " << m << " x " << n;
            EXPECT_TRUE(SameElements(da.ToHost(), a)) << "A is only read";
        }
        for (const int n : {1, 17, 40}) {
            const int lda = n + 5;
            const std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * (n + 1), 3);
            DeviceArray<T> da(a);
            // The conjugating in-place instance is exercised here; the library call above is made
            // only without conjugation.
            LaunchByName<void (*)(T*, int, int)>(Instance("TransposeInplace_k", arguments).c_str(),
                                                 dim3(tiles(n), tiles(n)), dim3(16, 16), da.get(),
                                                 lda, n);
            std::vector<T> expected = a;
            Transposed(a, lda, n, n, conj, expected, lda);
            EXPECT_TRUE(SameElements(da.ToHost(), expected)) << arguments << " in place " << n;
        }
    }
}

TYPED_TEST(TransposeTest, ChecksItsArgumentsInOrder) {
    using T = TypeParam;
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    struct Case {
        std::function<void()> call;
        int info;
    };
    // The codes number the arguments m, n, A, lda, B, ldb from 1, although the call passes B
    // first; in place the order is n, A, lda. Several cases break more than one rule to fix the
    // precedence: the third has null pointers, lda 1 below m = 2 and ldb 0 below n = 1, yet must
    // report -4. Sizes are thus checked before leading dimensions, and those before pointers.
    const Case cases[] = {
        {[&] { orva::Transpose<T, false>(p, 1, p, 1, -1, 1); }, -1},
        {[&] { orva::Transpose<T, false>(p, 1, p, 1, 1, -1); }, -2},
        {[&] { orva::Transpose<T, false>(nullptr, 0, nullptr, 1, 2, 1); }, -4},
        {[&] { orva::Transpose<T, false>(nullptr, 0, nullptr, 2, 2, 1); }, -6},
        {[&] { orva::Transpose<T, false>(p, 1, nullptr, 2, 2, 1); }, -3},
        {[&] { orva::Transpose<T, false>(nullptr, 1, p, 2, 2, 1); }, -5},
        {[&] { orva::TransposeInplace<T, false>(p, 1, -1); }, -1},
        {[&] { orva::TransposeInplace<T, false>(nullptr, 2, 3); }, -3},
        {[&] { orva::TransposeInplace<T, false>(nullptr, 3, 3); }, -2},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << "accepted, expected " << c.info;
        } catch (const orva::InfoException& e) {
            EXPECT_EQ(e.info(), c.info);
            EXPECT_EQ(e.status(), orvaArgumentError);
        }
    }
    // Empty problems do nothing, null pointers included.
    const long launches = CallCountOf(orvaCpuLaunch, [&] {
        orva::Transpose<T, true>(nullptr, 0, nullptr, 0, 0, 0);
        // With m = 0 a leading dimension of 0 is accepted for A, while ldb still covers n = 3.
        orva::Transpose<T, true>(p, 3, p, 0, 0, 3);
        orva::TransposeInplace<T, false>(nullptr, 0, 0);
    });
    EXPECT_EQ(launches, 0);
}

}  // namespace
