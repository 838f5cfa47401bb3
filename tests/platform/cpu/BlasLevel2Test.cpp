// The level 2 routines against OpenBLAS called directly on host copies: every form, every option,
// increments of both signs, padded leading dimensions.
#include "BlasTest.h"

namespace {

// Compares matrix-vector routines on the device with OpenBLAS on host copies of the same arrays.
// Each typed test walks through the option values and increments, allocates fresh arrays for each
// combination, calls the device routine, then the reference, and compares the vector that is
// written. The unequal kM and kN make a mix-up of rows and columns show in gemv, while the
// triangular and self-adjoint tests use a square matrix of order kM.
constexpr int kM = 5, kN = 3, kPad = 2;

struct Increments {
    int x;
    int y;
};
// No zero here, unlike in level 1: BLAS does not allow a zero increment in these routines.
constexpr Increments kIncrements[] = {{1, 1}, {2, -3}, {-1, 2}};

// The elements that n entries inc apart span.
std::size_t Span(int n, int inc) { return 1 + std::size_t(n - 1) * std::size_t(std::abs(inc)); }

template <class F>
class Gemv : public BlasTest {};
using GemvForms =
    ::testing::Types<Form<float, cublasSgemv, cblas_sgemv>, Form<double, cublasDgemv, cblas_dgemv>,
                     Form<cuComplex, cublasCgemv, cblas_cgemv>,
                     Form<cuDoubleComplex, cublasZgemv, cblas_zgemv>>;
TYPED_TEST_SUITE(Gemv, GemvForms);

TYPED_TEST(Gemv, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    // Beta is not zero, so the old contents of y enter the result and must be read correctly.
    const T alpha = Value<T>(0.5, -1.5), beta = Value<T>(1.25, 0.25);
    const int lda = kM + kPad;
    for (const cublasOperation_t trans : kOps) {
        for (const Increments inc : kIncrements) {
            // A is 5 x 3 as stored. Without transposition x has 3 entries and y has 5; otherwise
            // they trade places. A transposed case with increments 2 and -3 needs 1 + 4 * 2 = 9
            // elements for x and 1 + 2 * 3 = 7 for y.
            const int lengthX = trans == CUBLAS_OP_N ? kN : kM;
            const int lengthY = trans == CUBLAS_OP_N ? kM : kN;
            Array<T> A(std::size_t(lda) * kN, 1), x(Span(lengthX, inc.x), 2);
            Array<T> y(Span(lengthY, inc.y), 3);
            ASSERT_EQ(TypeParam::routine(this->handle, trans, kM, kN, &alpha, A.device(), lda,
                                         x.device(), inc.x, &beta, y.device(), inc.y),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(trans), kM, kN, Pass(alpha), A.host(), lda,
                                 x.host(), inc.x, Pass(beta), y.host(), inc.y);
            EXPECT_TRUE(y.Matches()) << "trans " << trans << ", incx " << inc.x;
        }
    }
}

template <class F>
class Trmv : public BlasTest {};
using TrmvForms = ::testing::Types<Form<float, cublasStrmv, cblas_strmv>,
                                   Form<cuComplex, cublasCtrmv, cblas_ctrmv>>;
TYPED_TEST_SUITE(Trmv, TrmvForms);

TYPED_TEST(Trmv, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    const int lda = kM + kPad;
    for (const cublasFillMode_t uplo : kFills) {
        for (const cublasOperation_t trans : kOps) {
            for (const cublasDiagType_t diag : kDiags) {
                for (const int incx : {1, -2}) {
                    // The whole square is filled, although the routine may read only the uplo
                    // triangle, and not the diagonal when it is taken as unit. Reading an element
                    // it should ignore would therefore change x, which is both input and output.
                    Array<T> A(std::size_t(lda) * kM, 4), x(Span(kM, incx), 5);
                    ASSERT_EQ(TypeParam::routine(this->handle, uplo, trans, diag, kM, A.device(),
                                                 lda, x.device(), incx),
                              CUBLAS_STATUS_SUCCESS);
                    TypeParam::reference(CblasColMajor, Cblas(uplo), Cblas(trans), Cblas(diag), kM,
                                         A.host(), lda, x.host(), incx);
                    EXPECT_TRUE(x.Matches()) << "uplo " << uplo << ", trans " << trans << ", diag "
                                             << diag << ", incx " << incx;
                }
            }
        }
    }
}

// symv for the real types and hemv for the complex ones, one body with the same arguments.
template <class F>
class SelfAdjointMv : public BlasTest {};
using SelfAdjointMvForms =
    ::testing::Types<Form<float, cublasSsymv, cblas_ssymv>, Form<double, cublasDsymv, cblas_dsymv>,
                     Form<cuComplex, cublasChemv, cblas_chemv>,
                     Form<cuDoubleComplex, cublasZhemv, cblas_zhemv>>;
TYPED_TEST_SUITE(SelfAdjointMv, SelfAdjointMvForms);

TYPED_TEST(SelfAdjointMv, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    // Both scalars have the element type even for hemv, unlike the real scalars of herk.
    const T alpha = Value<T>(-0.75, 0.5), beta = Value<T>(0.5, 1.0);
    const int lda = kM + kPad;
    for (const cublasFillMode_t uplo : kFills) {
        for (const Increments inc : kIncrements) {
            // A is not made symmetric or hermitian. The routine has to derive the other half from
            // the uplo triangle, so using the stored values there would give a different y.
            Array<T> A(std::size_t(lda) * kM, 6), x(Span(kM, inc.x), 7), y(Span(kM, inc.y), 8);
            ASSERT_EQ(TypeParam::routine(this->handle, uplo, kM, &alpha, A.device(), lda,
                                         x.device(), inc.x, &beta, y.device(), inc.y),
                      CUBLAS_STATUS_SUCCESS);
            TypeParam::reference(CblasColMajor, Cblas(uplo), kM, Pass(alpha), A.host(), lda,
                                 x.host(), inc.x, Pass(beta), y.host(), inc.y);
            // The message leaves out incy, but each incx occurs once in the table and so
            // identifies the pair.
            EXPECT_TRUE(y.Matches()) << "uplo " << uplo << ", incx " << inc.x;
        }
    }
}

}  // namespace
