/*
 * Checks the symmetric and Hermitian rank-k updates in both their host and device forms. The typed
 * tests pass a routine, an element type and a form to templates from RankUpdates.h, with the
 * Hermitian suite limited to complex types. One list of shapes around the recursion threshold
 * serves both routines. Argument checking runs a table of calls through each form and compares the
 * status and the error info.
 */
#include <gtest/gtest.h>

#include "RankUpdates.h"

namespace {

using namespace testing_support;
using namespace testing_support::rank_updates;

template <class Case>
class SyrkTest : public LibraryTest {};
TYPED_TEST_SUITE(SyrkTest, AllCases);

template <class Case>
class HerkTest : public LibraryTest {};
TYPED_TEST_SUITE(HerkTest, ComplexCases);

TYPED_TEST(SyrkTest, MatchesTheReferenceForEveryTriangleAndTranspose) {
    ExpectUpdatesMatch<Routine::Syrk, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(HerkTest, MatchesTheReferenceForEveryTriangleAndTranspose) {
    ExpectUpdatesMatch<Routine::Herk, typename TypeParam::Type>(TypeParam::form);
}

// Zero beta has to overwrite C instead of multiplying it, because 0 times NaN is still NaN.
TYPED_TEST(SyrkTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<Routine::Syrk, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(HerkTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<Routine::Herk, typename TypeParam::Type>(TypeParam::form);
}

// The flag is true only where both dimensions reach 1024. The array behind a list initialized this
// way lives as long as the list itself, so the tests can use it at any time; a list returned from
// a function would dangle.
const std::initializer_list<Shape> kAroundTheThreshold = {
    {'U', 'N', 1024, 1024, true}, {'U', 'T', 1025, 1024, true},  {'L', 'N', 1025, 1024, true},
    {'L', 'T', 1024, 1024, true}, {'U', 'N', 1024, 1023, false}, {'L', 'T', 1023, 1024, false},
};

// syrk divides a large problem on devices of compute capability 1.x only.
TYPED_TEST(SyrkTest, RecursesFromOrder1024OnFirstGenerationDevices) {
    using T = typename TypeParam::Type;
    ExpectRecursion<Routine::Syrk, T>(TypeParam::form, kAroundTheThreshold);
}

TYPED_TEST(HerkTest, RecursesFromOrder1024OnEveryDevice) {
    using T = typename TypeParam::Type;
    ExpectRecursion<Routine::Herk, T>(TypeParam::form, kAroundTheThreshold);
}

TYPED_TEST(SyrkTest, ReportsWhatCublasRefuses) {
    ExpectCublasFailuresReported<Routine::Syrk, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(HerkTest, ReportsWhatCublasRefuses) {
    ExpectCublasFailuresReported<Routine::Herk, typename TypeParam::Type>(TypeParam::form);
}

// syrk and herk check alike in both forms, each refusing the other's transpose letter. The
// leading dimensions are at least one. A null C with elements is refused also when k is 0, and
// an empty C is accepted with null arrays.
template <Routine R, class T>
void ExpectChecks() {
    const char op = TransposeOf(R), refused = R == Routine::Herk ? 'T' : 'C';
    std::vector<T> a(64), c(64);
    DeviceArray<T> da(64), dc(64);
    struct Case {
        char uplo, trans;
        int n, k, lda, ldc;
        bool nullA, nullC;
        int info;  // 0: accepted
    };
    // Without a B the positions after lda move up: C is 9 and ldc 10. The rows with n = 0 show the
    // floor of one, as a leading dimension of 0 is refused although the matrix is empty. With k =
    // 0 A has no elements, so a null A passes, and the result depends on C alone: -9 when it is
    // null, 0 when it is not.
    const Case cases[] = {
        {'X', 'N', 2, 2, 2, 2, false, false, -1},      {'U', refused, 2, 2, 2, 2, false, false, -2},
        {'U', 'N', -1, 2, 2, 2, false, false, -3},     {'U', 'N', 2, -1, 2, 2, false, false, -4},
        {'U', 'N', 3, 2, 2, 3, false, false, -7},      {'U', op, 3, 2, 1, 3, false, false, -7},
        {'U', 'N', 0, 2, 0, 1, false, false, -7},      {'U', 'N', 3, 2, 3, 2, false, false, -10},
        {'U', 'N', 0, 2, 1, 0, false, false, -10},     {'U', 'N', 2, 2, 2, 2, true, true, -6},
        {'U', 'N', 2, 2, 2, 2, false, true, -9},       {'L', 'N', 2, 0, 2, 2, true, true, -9},
        {'u', Lower(op), 2, 3, 3, 2, false, false, 0}, {'U', op, 0, 4, 4, 1, true, true, 0},
        {'L', 'N', 3, 0, 3, 3, true, false, 0},
    };
    for (const Case& k : cases) {
        for (const Form form : {Form::Host, Form::Device}) {
            const bool host = form == Form::Host;
            T* pa = k.nullA ? nullptr : host ? a.data() : da.get();
            T* pc = k.nullC ? nullptr : host ? c.data() : dc.get();
            // The null pointer and the 0 after lda fill the places of B and ldb in the call shared
            // with the rank-2k routines.
            const orvaStatus status = CallUpdate<R, T>(form, k.uplo, k.trans, k.n, k.k, 1, pa,
                                                       k.lda, nullptr, 0, 1, pc, k.ldc);
            EXPECT_EQ(status, k.info == 0 ? orvaNoError : orvaArgumentError)
                << k.uplo << k.trans << " " << k.info << (host ? " host" : " device");
            EXPECT_EQ(orvaGetErrorInfo(), k.info);
        }
    }
}

using SyrkChecks = LibraryTest;

// Not a typed suite, because ExpectChecks goes through both forms itself.
TEST_F(SyrkChecks, ReportTheFirstBadArgumentInBothForms) {
    ExpectChecks<Routine::Syrk, float>();
    ExpectChecks<Routine::Syrk, Z>();
    ExpectChecks<Routine::Herk, C>();
}

}  // namespace
