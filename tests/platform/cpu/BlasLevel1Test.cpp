// The level 1 routines against OpenBLAS called directly on host copies, with increments of
// either sign and zero, each vector allocated to its exact footprint.
#include "BlasTest.h"

// The plane rotation with a complex sine, from the LAPACK that OpenBLAS carries.
extern "C" void crot_(const int* n, void* x, const int* incx, void* y, const int* incy,
                      const float* c, const void* s);

namespace {

// Runs each level 1 routine on device arrays, repeats it with the reference on the host copies of
// the same data, and compares the two. A Form ties a routine to its reference and element type, so
// one typed test body serves both the real and the complex version. The increments come from a
// shared table, and Vectors builds a fresh pair for each entry so that no result leaks into the
// next.
constexpr int kN = 7;

struct Increments {
    int x;
    int y;
};
// Only x ever has increment 0. A zero step in y would make every result land on one element.
constexpr Increments kIncrements[] = {{1, 1}, {2, -3}, {-2, 1}, {0, 2}};

// The sign only changes the direction of the walk, not the size. For inc = -3 this is 1 + 6 * 3 =
// 19 elements, and for inc = 0 it is 1.
std::size_t Span(int inc) { return 1 + std::size_t(kN - 1) * std::size_t(std::abs(inc)); }

// Random vectors x and y with the increments, on the host and the device.
template <class T>
struct Vectors {
    // Different seeds keep x and y from having the same contents, which would hide a copy or swap
    // that did nothing.
    explicit Vectors(Increments inc) : x(Span(inc.x), 1), y(Span(inc.y), 2) {}
    Array<T> x, y;
};

template <class F>
class Axpy : public BlasTest {};
using AxpyForms = ::testing::Types<Form<float, cublasSaxpy, cblas_saxpy>,
                                   Form<cuComplex, cublasCaxpy, cblas_caxpy>>;
TYPED_TEST_SUITE(Axpy, AxpyForms);

TYPED_TEST(Axpy, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    const T alpha = Value<T>(0.75, -1.25);
    for (const Increments inc : kIncrements) {
        Vectors<T> v(inc);
        // The generated test class has a base that depends on the type parameter, so handle must
        // be reached through this.
        ASSERT_EQ(
            TypeParam::routine(this->handle, kN, &alpha, v.x.device(), inc.x, v.y.device(), inc.y),
            CUBLAS_STATUS_SUCCESS);
        // CBLAS takes a real scalar by value and a complex one by address; Pass gives alpha the
        // form that the reference expects.
        TypeParam::reference(kN, Pass(alpha), v.x.host(), inc.x, v.y.host(), inc.y);
        EXPECT_TRUE(v.y.Matches()) << "incx " << inc.x << ", incy " << inc.y;
    }
}

template <class F>
class Copy : public BlasTest {};
using CopyForms = ::testing::Types<Form<float, cublasScopy, cblas_scopy>,
                                   Form<cuComplex, cublasCcopy, cblas_ccopy>>;
TYPED_TEST_SUITE(Copy, CopyForms);

TYPED_TEST(Copy, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    for (const Increments inc : kIncrements) {
        Vectors<T> v(inc);
        ASSERT_EQ(TypeParam::routine(this->handle, kN, v.x.device(), inc.x, v.y.device(), inc.y),
                  CUBLAS_STATUS_SUCCESS);
        // With incx = 0 the single element of x is spread over all seven entries of y.
        TypeParam::reference(kN, v.x.host(), inc.x, v.y.host(), inc.y);
        EXPECT_TRUE(v.y.Matches()) << "incx " << inc.x << ", incy " << inc.y;
    }
}

// Sscal and Csscal both scale by a real.
template <class F>
class Scal : public BlasTest {};
using ScalForms = ::testing::Types<Form<float, cublasSscal, cblas_sscal>,
                                   Form<cuComplex, cublasCsscal, cblas_csscal, float>>;
TYPED_TEST_SUITE(Scal, ScalForms);

TYPED_TEST(Scal, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    // Real for the complex form too, so the reference takes it by value without Pass.
    const float alpha = -1.75f;
    // BLAS defines scal for positive increments only, so the shared table is not used here.
    for (const int incx : {1, 3}) {
        Array<T> x(Span(incx), 3);
        ASSERT_EQ(TypeParam::routine(this->handle, kN, &alpha, x.device(), incx),
                  CUBLAS_STATUS_SUCCESS);
        TypeParam::reference(kN, alpha, x.host(), incx);
        EXPECT_TRUE(x.Matches()) << "incx " << incx;
    }
}

template <class F>
class Swap : public BlasTest {};
using SwapForms = ::testing::Types<Form<float, cublasSswap, cblas_sswap>,
                                   Form<cuComplex, cublasCswap, cblas_cswap>>;
TYPED_TEST_SUITE(Swap, SwapForms);

TYPED_TEST(Swap, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    for (const Increments inc : kIncrements) {
        if (inc.x == 0) continue;  // a swap through one element depends on the order of its steps
        Vectors<T> v(inc);
        ASSERT_EQ(TypeParam::routine(this->handle, kN, v.x.device(), inc.x, v.y.device(), inc.y),
                  CUBLAS_STATUS_SUCCESS);
        TypeParam::reference(kN, v.x.host(), inc.x, v.y.host(), inc.y);
        EXPECT_TRUE(v.x.Matches()) << "incx " << inc.x << ", incy " << inc.y;
        EXPECT_TRUE(v.y.Matches()) << "incx " << inc.x << ", incy " << inc.y;
    }
}

// Gives the Fortran routine, which takes every argument by address, the by-value signature of
// cblas_srot, so that both forms fit the same test body. The sine stays a pointer because it is
// complex.
void ComplexRot(int n, void* x, int incx, void* y, int incy, float c, const void* s) {
    crot_(&n, x, &incx, y, &incy, &c, s);
}

// Srot has a real sine, Crot a complex one; both a real cosine.
template <class F>
class Rot : public BlasTest {};
using RotForms =
    ::testing::Types<Form<float, cublasSrot, cblas_srot>, Form<cuComplex, cublasCrot, ComplexRot>>;
TYPED_TEST_SUITE(Rot, RotForms);

TYPED_TEST(Rot, MatchesOpenBlas) {
    using T = typename TypeParam::Type;
    // With the complex sine below this is a true rotation: 0.36 + 0.2304 + 0.4096 = 1.
    const float c = 0.6f;
    const T s = Value<T>(0.48, -0.64);
    for (const Increments inc : kIncrements) {
        // With a zero increment every step would rewrite the same x, as in the swap test.
        if (inc.x == 0) continue;
        Vectors<T> v(inc);
        ASSERT_EQ(
            TypeParam::routine(this->handle, kN, v.x.device(), inc.x, v.y.device(), inc.y, &c, &s),
            CUBLAS_STATUS_SUCCESS);
        TypeParam::reference(kN, v.x.host(), inc.x, v.y.host(), inc.y, c, Pass(s));
        EXPECT_TRUE(v.x.Matches()) << "incx " << inc.x << ", incy " << inc.y;
        EXPECT_TRUE(v.y.Matches()) << "incx " << inc.x << ", incy " << inc.y;
    }
}

}  // namespace
