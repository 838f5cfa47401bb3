/*
 * Checks the symmetric and Hermitian rank-2k updates in both their host and device forms. The
 * typed tests only pick a routine, an element type and a form, and leave the work to templates
 * from RankUpdates.h; the two recursion tests share one list of shapes. Argument checking is
 * driven by a table whose rows each go through both forms, and a last test pins down the exact
 * result when the inner dimension is zero.
 */
#include <gtest/gtest.h>

#include "RankUpdates.h"

namespace {

using namespace testing_support;
using namespace testing_support::rank_updates;

template <class Case>
class Syr2kTest : public LibraryTest {};
TYPED_TEST_SUITE(Syr2kTest, AllCases);

// A suite of its own, since the Hermitian update is run for complex element types only.
template <class Case>
class Her2kTest : public LibraryTest {};
TYPED_TEST_SUITE(Her2kTest, ComplexCases);

TYPED_TEST(Syr2kTest, MatchesTheReferenceForEveryTriangleAndTranspose) {
    ExpectUpdatesMatch<Routine::Syr2k, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(Her2kTest, MatchesTheReferenceForEveryTriangleAndTranspose) {
    ExpectUpdatesMatch<Routine::Her2k, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(Syr2kTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<Routine::Syr2k, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(Her2kTest, ZeroBetaIgnoresWhatCHeld) {
    ExpectZeroBetaIgnoresC<Routine::Her2k, typename TypeParam::Type>(TypeParam::form);
}

// The flag is true where both dimensions reach 1024, so 1024 with 1023 is not enough in either
// order. 1025 is odd and cannot split into equal halves. The four true rows pair each triangle
// with each transpose setting.
const std::initializer_list<Shape> kAroundTheThreshold = {
    {'L', 'N', 1024, 1024, true}, {'L', 'T', 1025, 1024, true},  {'U', 'N', 1025, 1024, true},
    {'U', 'T', 1024, 1024, true}, {'L', 'N', 1024, 1023, false}, {'U', 'T', 1023, 1024, false},
};

// The off-diagonal block takes beta in its first product only, and her2k's second product
// conjugates alpha.
TYPED_TEST(Syr2kTest, RecursesFromOrder1024) {
    using T = typename TypeParam::Type;
    ExpectRecursion<Routine::Syr2k, T>(TypeParam::form, kAroundTheThreshold);
}

TYPED_TEST(Her2kTest, RecursesFromOrder1024) {
    using T = typename TypeParam::Type;
    ExpectRecursion<Routine::Her2k, T>(TypeParam::form, kAroundTheThreshold);
}

TYPED_TEST(Syr2kTest, ReportsWhatCublasRefuses) {
    ExpectCublasFailuresReported<Routine::Syr2k, typename TypeParam::Type>(TypeParam::form);
}

TYPED_TEST(Her2kTest, ReportsWhatCublasRefuses) {
    ExpectCublasFailuresReported<Routine::Her2k, typename TypeParam::Type>(TypeParam::form);
}

// syr2k and her2k check alike in both forms, each refusing the other's transpose letter, with
// plain bounds: an operand without rows accepts a leading dimension of 0, which cuBLAS then gets
// as 1. A null C with elements is refused also when k is 0.
template <Routine R, class T>
void ExpectChecks() {
    const char op = TransposeOf(R), refused = R == Routine::Her2k ? 'T' : 'C';
    std::vector<T> a(64), b(64), c(64);
    DeviceArray<T> da(64), db(64), dc(64);
    struct Case {
        char uplo, trans;
        int n, k, lda, ldb, ldc;
        bool nullA, nullB, nullC;
        int info;  // 0: accepted
    };
    // Info is minus the position of the first bad argument; alpha and beta count too, which puts
    // A, B and C at 6, 8 and 11. A and B have n rows under 'N' and k rows under op: with n = 3 and
    // k = 2, an lda of 2 fails under 'N', but under op only 1 is too small. With k = 0 null A and
    // B pass, while the null C, still 2 by 2, gives -11.
    const Case cases[] = {
        {'X', 'N', 2, 2, 2, 2, 2, false, false, false, -1},
        {'U', refused, 2, 2, 2, 2, 2, false, false, false, -2},
        {'U', 'N', -1, 2, 2, 2, 2, false, false, false, -3},
        {'U', 'N', 2, -1, 2, 2, 2, false, false, false, -4},
        {'U', 'N', 3, 2, 2, 3, 3, false, false, false, -7},
        {'U', op, 3, 2, 1, 2, 3, false, false, false, -7},
        {'U', 'N', 3, 2, 3, 2, 3, false, false, false, -9},
        {'U', op, 3, 2, 2, 1, 3, false, false, false, -9},
        {'U', 'N', 3, 2, 3, 3, 2, false, false, false, -12},
        {'U', 'N', 2, 2, 2, 2, 2, true, true, true, -6},
        {'U', 'N', 2, 2, 2, 2, 2, false, true, true, -8},
        {'U', 'N', 2, 2, 2, 2, 2, false, false, true, -11},
        {'L', op, 2, 0, 0, 0, 2, true, true, true, -11},
        {'l', Lower(op), 2, 3, 3, 3, 2, false, false, false, 0},
        {'U', 'N', 0, 3, 0, 0, 0, true, true, true, 0},
        {'L', op, 0, 3, 3, 3, 0, true, true, true, 0},
    };
    for (const Case& k : cases) {
        for (const Form form : {Form::Host, Form::Device}) {
            const bool host = form == Form::Host;
            // A null flag wins over the form; otherwise the pointer must belong to the memory that
            // the form works on.
            T* pa = k.nullA ? nullptr : host ? a.data() : da.get();
            T* pb = k.nullB ? nullptr : host ? b.data() : db.get();
            T* pc = k.nullC ? nullptr : host ? c.data() : dc.get();
            const orvaStatus status = CallUpdate<R, T>(form, k.uplo, k.trans, k.n, k.k, 1, pa,
                                                       k.lda, pb, k.ldb, 1, pc, k.ldc);
            EXPECT_EQ(status, k.info == 0 ? orvaNoError : orvaArgumentError)
                << k.uplo << k.trans << " " << k.info << (host ? " host" : " device");
            // An accepted call must leave 0 here, even right after the refused calls that come
            // first in the table.
            EXPECT_EQ(orvaGetErrorInfo(), k.info);
        }
    }
}

using Syr2kChecks = LibraryTest;

TEST_F(Syr2kChecks, ReportTheFirstBadArgumentInBothForms) {
    ExpectChecks<Routine::Syr2k, float>();
    ExpectChecks<Routine::Syr2k, Z>();
    ExpectChecks<Routine::Her2k, C>();
}

// k = 0 with the transposed shapes: A and B have no rows, leading dimensions of 0 pass, and the
// triangle of C is scaled by beta while the other stays as it was.
TEST_F(Syr2kChecks, AnEmptyInnerDimensionScalesTheTriangle) {
    for (const Form form : {Form::Host, Form::Device}) {
        // Made anew for each form: the host form scales it in place, and a second pass would start
        // from doubled values.
        std::vector<float> c = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        DeviceArray<float> dc(c);
        float* pc = form == Form::Host ? c.data() : dc.get();
        const orvaStatus status = CallUpdate<Routine::Syr2k, float>(
            form, 'L', 'T', 3, 0, 1, nullptr, 0, nullptr, 0, 2, pc, 3);
        ASSERT_EQ(status, orvaNoError);
        if (form == Form::Device) c = dc.ToHost();
        // Stored by columns, the lower triangle holds 1, 2, 3, 5, 6 and 9, which beta = 2 doubles;
        // 4, 7 and 8 lie above the diagonal and stay.
        EXPECT_EQ(c, (std::vector<float>{2, 4, 6, 4, 10, 12, 7, 8, 18}));
    }
}

}  // namespace
