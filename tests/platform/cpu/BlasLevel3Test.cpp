// The level 3 routines against OpenBLAS called directly on host copies: every form, every option,
// small odd sizes and leading dimensions with padding, which must stay untouched.
#include <vector>

#include "BlasTest.h"

namespace {

// Compares matrix-matrix routines on the device with OpenBLAS on host copies, over the
// combinations of side, triangle, operation and diagonal that each routine accepts. Rows and Cols
// turn the shape of an operand into its stored shape, and Elements sizes the array including
// padding. The general, self-adjoint and rank-update tests loop over their options directly, while
// trmm and trsm share the list from Triangles and the in-place call in Reference. The three
// dimensions all differ, so exchanged sizes do not go unnoticed.
constexpr int kM = 5, kN = 3, kK = 7, kPad = 2;

// The rows stored for op(X) of rows x cols, and its columns.
int Rows(cublasOperation_t op, int rows, int cols) { return op == CUBLAS_OP_N ? rows : cols; }
// In gemm op(A) is 5 x 7. A transposed A is thus stored as 7 x 5: Rows gives 7 and Cols gives 5.
int Cols(cublasOperation_t op, int rows, int cols) { return op == CUBLAS_OP_N ? cols : rows; }

// Widened before multiplying, so the product is not computed in int.
std::size_t Elements(int ld, int cols) { return std::size_t(ld) * std::size_t(cols); }

template <class F>
class Gemm : public BlasTest {};
using GemmForms =
    ::testing::Types<Form<float, cublasSgemm, cblas_sgemm>, Form<double, cublasDgemm, cblas_dgemm>,
                     Form<cuComplex, cublasCgemm, cblas_cgemm>,
                     Form<cuDoubleComplex, cublasZgemm, cblas_zgemm>>;
TYPED_TEST_SUITE(Gemm, GemmForms);

TYPED_TEST(Gemm, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    const T alpha = Value<T>(0.75, -0.5), beta = Value<T>(-1.25, 0.5);
    for (const cublasOperation_t ta : kOps) {
        for (const cublasOperation_t tb : kOps) {
            // The leading dimension follows the stored rows, not those of op(X). For A it is 5 + 2
            // = 7 untransposed and 7 + 2 = 9 otherwise; for B it is 9 and 5.
            const int lda = Rows(ta, kM, kK) + kPad, ldb = Rows(tb, kK, kN) + kPad;
            const int ldc = kM + kPad;
            Array<T> A(Elements(lda, Cols(ta, kM, kK)), 1), B(Elements(ldb, Cols(tb, kK, kN)), 2);
            Array<T> C(Elements(ldc, kN), 3);
            ASSERT_EQ(TypeParam::routine(this->handle, ta, tb, kM, kN, kK, &alpha, A.device(), lda,
                                         B.device(), ldb, &beta, C.device(), ldc),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(ta), Cblas(tb), kM, kN, kK, Pass(alpha),
                                 A.host(), lda, B.host(), ldb, Pass(beta), C.host(), ldc);
            EXPECT_TRUE(C.Matches()) << "transa " << ta << ", transb " << tb;
        }
    }
}

// symm and hemm, one body with the same arguments.
template <class F>
class SelfAdjointMm : public BlasTest {};
using SelfAdjointMmForms = ::testing::Types<
    Form<float, cublasSsymm, cblas_ssymm>, Form<double, cublasDsymm, cblas_dsymm>,
    Form<cuComplex, cublasCsymm, cblas_csymm>, Form<cuDoubleComplex, cublasZsymm, cblas_zsymm>,
    Form<cuComplex, cublasChemm, cblas_chemm>, Form<cuDoubleComplex, cublasZhemm, cblas_zhemm>>;
TYPED_TEST_SUITE(SelfAdjointMm, SelfAdjointMmForms);

TYPED_TEST(SelfAdjointMm, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    const T alpha = Value<T>(-0.5, 1.5), beta = Value<T>(0.25, -0.75);
    for (const cublasSideMode_t side : kSides) {
        for (const cublasFillMode_t uplo : kFills) {
            // The self-adjoint matrix multiplies B, which is 5 x 3, so it has order 5 on the left
            // and 3 on the right.
            const int order = side == CUBLAS_SIDE_LEFT ? kM : kN;
            // B and C have the same shape but different leading dimensions, 8 and 7, so using one
            // for the other gives a wrong result.
            const int lda = order + kPad, ldb = kM + kPad + 1, ldc = kM + kPad;
            // Both triangles of A hold unrelated values; only the one named by uplo may influence
            // C.
            Array<T> A(Elements(lda, order), 4), B(Elements(ldb, kN), 5), C(Elements(ldc, kN), 6);
            ASSERT_EQ(TypeParam::routine(this->handle, side, uplo, kM, kN, &alpha, A.device(), lda,
                                         B.device(), ldb, &beta, C.device(), ldc),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(side), Cblas(uplo), kM, kN, Pass(alpha),
                                 A.host(), lda, B.host(), ldb, Pass(beta), C.host(), ldc);
            EXPECT_TRUE(C.Matches()) << "side " << side << ", uplo " << uplo;
        }
    }
}

// The operations a rank update has: all for a real type; N and T for a complex symmetric one; N
// and C for a hermitian one, whose beta is real.
template <class F>
std::vector<cublasOperation_t> UpdateOps() {
    // The real case has to be tested first, because its Scalar is real as well and it would
    // otherwise end in the hermitian branch. For cuComplex the Scalar decides: cuComplex means
    // syrk or syr2k, float means herk or her2k.
    if constexpr (!kComplex<typename F::Type>) {
        return {CUBLAS_OP_N, CUBLAS_OP_T, CUBLAS_OP_C};
    } else if constexpr (kComplex<typename F::Scalar>) {
        // BLAS has no conjugate transpose for the complex symmetric updates; that operation
        // belongs to the hermitian ones.
        return {CUBLAS_OP_N, CUBLAS_OP_T};
    } else {
        return {CUBLAS_OP_N, CUBLAS_OP_C};
    }
}

// syrk and herk; Scalar is the type of alpha and beta.
template <class F>
class RankK : public BlasTest {};
using RankKForms =
    ::testing::Types<Form<float, cublasSsyrk, cblas_ssyrk>, Form<double, cublasDsyrk, cblas_dsyrk>,
                     Form<cuComplex, cublasCsyrk, cblas_csyrk>,
                     Form<cuDoubleComplex, cublasZsyrk, cblas_zsyrk>,
                     Form<cuComplex, cublasCherk, cblas_cherk, float>,
                     Form<cuDoubleComplex, cublasZherk, cblas_zherk, double>>;
TYPED_TEST_SUITE(RankK, RankKForms);

TYPED_TEST(RankK, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    using S = typename TypeParam::Scalar;
    // Of type S, not T: herk takes both scalars as real, since a complex factor would make the
    // result non-hermitian.
    const S alpha = Value<S>(1.5, -0.25), beta = Value<S>(-0.5, 0.75);
    for (const cublasFillMode_t uplo : kFills) {
        for (const cublasOperation_t trans : UpdateOps<TypeParam>()) {
            const int lda = Rows(trans, kM, kK) + kPad, ldc = kM + kPad;
            // C is kM x kM whatever trans is; only the stored shape of A changes, 5 x 7 for N and
            // 7 x 5 otherwise. C starts filled in both triangles, and the update may write only
            // the uplo one.
            Array<T> A(Elements(lda, Cols(trans, kM, kK)), 7), C(Elements(ldc, kM), 8);
            ASSERT_EQ(TypeParam::routine(this->handle, uplo, trans, kM, kK, &alpha, A.device(), lda,
                                         &beta, C.device(), ldc),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(uplo), Cblas(trans), kM, kK, Pass(alpha),
                                 A.host(), lda, Pass(beta), C.host(), ldc);
            EXPECT_TRUE(C.Matches()) << "uplo " << uplo << ", trans " << trans;
        }
    }
}

// syr2k and her2k; Scalar is the type of beta.
template <class F>
class Rank2K : public BlasTest {};
using Rank2KForms = ::testing::Types<
    Form<float, cublasSsyr2k, cblas_ssyr2k>, Form<double, cublasDsyr2k, cblas_dsyr2k>,
    Form<cuComplex, cublasCsyr2k, cblas_csyr2k>, Form<cuDoubleComplex, cublasZsyr2k, cblas_zsyr2k>,
    Form<cuComplex, cublasCher2k, cblas_cher2k, float>,
    Form<cuDoubleComplex, cublasZher2k, cblas_zher2k, double>>;
TYPED_TEST_SUITE(Rank2K, Rank2KForms);

TYPED_TEST(Rank2K, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    using S = typename TypeParam::Scalar;
    // Complex even for her2k, where the second product uses the conjugate of alpha and so keeps
    // the sum hermitian. Only beta has to be real there.
    const T alpha = Value<T>(0.5, 1.25);
    const S beta = Value<S>(-1.5, 0.25);
    for (const cublasFillMode_t uplo : kFills) {
        for (const cublasOperation_t trans : UpdateOps<TypeParam>()) {
            // A and B share a stored shape, so ldb is made one larger to tell them apart: 7 and 8
            // for N, 9 and 10 otherwise.
            const int lda = Rows(trans, kM, kK) + kPad, ldb = lda + 1, ldc = kM + kPad;
            const int cols = Cols(trans, kM, kK);
            Array<T> A(Elements(lda, cols), 9), B(Elements(ldb, cols), 10);
            Array<T> C(Elements(ldc, kM), 11);
            ASSERT_EQ(TypeParam::routine(this->handle, uplo, trans, kM, kK, &alpha, A.device(), lda,
                                         B.device(), ldb, &beta, C.device(), ldc),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(uplo), Cblas(trans), kM, kK, Pass(alpha),
                                 A.host(), lda, B.host(), ldb, Pass(beta), C.host(), ldc);
            EXPECT_TRUE(C.Matches()) << "uplo " << uplo << ", trans " << trans;
        }
    }
}

// The options of a triangular routine, all of them.
struct Triangle {
    cublasSideMode_t side;
    cublasFillMode_t uplo;
    cublasOperation_t trans;
    cublasDiagType_t diag;
    // The triangular matrix is applied to a kM x kN matrix B, so it needs order 5 on the left and
    // 3 on the right.
    int order() const { return side == CUBLAS_SIDE_LEFT ? kM : kN; }
};

// Flattens the four nested option loops into one list, so that the trmm and trsm tests need a
// single loop and cover the same cases.
std::vector<Triangle> Triangles() {
    std::vector<Triangle> all;
    for (const auto side : kSides)
        for (const auto uplo : kFills)
            for (const auto trans : kOps)
                for (const auto diag : kDiags) all.push_back({side, uplo, trans, diag});
    return all;
}

// Lets a failed check print the whole combination of options, which the flattened loop would
// otherwise not reveal.
std::ostream& operator<<(std::ostream& out, const Triangle& t) {
    return out << "side " << t.side << ", uplo " << t.uplo << ", trans " << t.trans << ", diag "
               << t.diag;
}

// A triangular matrix of the order, with a strong diagonal so that solves stay well scaled.
template <class T>
void Strengthen(Array<T>& A, int order, int lda) {
    // The step i + i * lda walks down the diagonal. For order 5 the real parts become 6, 7, 8, 9
    // and 10. A unit-diagonal solve ignores these values.
    for (int i = 0; i < order; ++i) A.host()[i + i * lda] = Value<T>(order + 1.0 + i, 0.5);
    // The change above is to the host copy only. Without the upload the device would solve with
    // the old diagonal and disagree with the reference.
    A.Upload();
}

// The in-place triangular routine of OpenBLAS on the host copy of B.
template <class T, class Routine>
void Reference(Routine reference, const Triangle& t, const T& alpha, const Array<T>& A, int lda,
               const Array<T>& B, int ldb) {
    // The result replaces the host copy of B, even though B is passed as a const Array. Callers
    // must have the input in place there first.
    reference(CblasColMajor, Cblas(t.side), Cblas(t.uplo), Cblas(t.trans), Cblas(t.diag), kM, kN,
              Pass(alpha), A.host(), lda, B.host(), ldb);
}

template <class F>
class Trmm : public BlasTest {};
using TrmmForms =
    ::testing::Types<Form<float, cublasStrmm, cblas_strmm>, Form<double, cublasDtrmm, cblas_dtrmm>,
                     Form<cuComplex, cublasCtrmm, cblas_ctrmm>,
                     Form<cuDoubleComplex, cublasZtrmm, cblas_ztrmm>>;
TYPED_TEST_SUITE(Trmm, TrmmForms);

// Out of place, C gets the product and B stays; in place (C is B), B gets it.
TYPED_TEST(Trmm, MatchesOpenBlasOutOfPlaceAndInPlace) {
    using T = typename TypeParam::Type;
    const T alpha = Value<T>(-0.75, 0.5);
    for (const Triangle& t : Triangles()) {
        const int lda = t.order() + kPad, ldb = kM + kPad + 1, ldc = kM + kPad;
        Array<T> A(Elements(lda, t.order()), 12), B(Elements(ldb, kN), 13);
        Array<T> C(Elements(ldc, kN), 14);
        // The device routine takes a separate output matrix, while the CBLAS one overwrites its
        // input; the checks below bridge that difference.
        ASSERT_EQ(TypeParam::routine(this->handle, t.side, t.uplo, t.trans, t.diag, kM, kN, &alpha,
                                     A.device(), lda, B.device(), ldb, C.device(), ldc),
                  CUBLAS_STATUS_SUCCESS);
        // Puts the input where the in-place reference will overwrite it. Element by element,
        // because the columns are 7 apart in C and 8 in B; the padding rows of C keep their own
        // values, as they should on the device.
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kM; ++i) C.host()[i + j * ldc] = B.host()[i + j * ldb];
        Reference(TypeParam::reference, t, alpha, A, lda, C, ldc);
        EXPECT_TRUE(C.Matches()) << t;
        // The reference has not touched the host copy of B, so this shows that the out-of-place
        // call left its input alone.
        EXPECT_TRUE(B.Matches()) << t;

        // B is still the original input on both sides here, which the in-place run needs as its
        // starting point.
        ASSERT_EQ(TypeParam::routine(this->handle, t.side, t.uplo, t.trans, t.diag, kM, kN, &alpha,
                                     A.device(), lda, B.device(), ldb, B.device(), ldb),
                  CUBLAS_STATUS_SUCCESS);
        Reference(TypeParam::reference, t, alpha, A, lda, B, ldb);
        EXPECT_TRUE(B.Matches()) << t << ", in place";
    }
}

template <class F>
class Trsm : public BlasTest {};
using TrsmForms =
    ::testing::Types<Form<float, cublasStrsm, cblas_strsm>, Form<double, cublasDtrsm, cblas_dtrsm>,
                     Form<cuComplex, cublasCtrsm, cblas_ctrsm>,
                     Form<cuDoubleComplex, cublasZtrsm, cblas_ztrsm>>;
TYPED_TEST_SUITE(Trsm, TrsmForms);

TYPED_TEST(Trsm, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    const T alpha = Value<T>(1.25, -0.5);
    for (const Triangle& t : Triangles()) {
        const int lda = t.order() + kPad, ldb = kM + kPad;
        Array<T> A(Elements(lda, t.order()), 15), B(Elements(ldb, kN), 16);
        // Must come before the solve, as it changes A on the host and the device together.
        Strengthen(A, t.order(), lda);
        ASSERT_EQ(TypeParam::routine(this->handle, t.side, t.uplo, t.trans, t.diag, kM, kN, &alpha,
                                     A.device(), lda, B.device(), ldb),
                  CUBLAS_STATUS_SUCCESS);
        // Both sides overwrite the right-hand side B with the solution, so B is the array to
        // compare.
        Reference(TypeParam::reference, t, alpha, A, lda, B, ldb);
        EXPECT_TRUE(B.Matches()) << t;
    }
}

}  // namespace
