// The BLAS host forms, one of each family in real and in complex arithmetic: the shapes of entry
// (matrix operands, vector operands with strides and a negative increment, an output that is only
// written when beta is zero, real scalars of the Hermitian forms). Small orders: the recursive
// forms start far above them, and the host form is the same on every path. The transposed gemv
// with positive increments runs in the library's kernel, so launches fail there too.
#include <type_traits>

#include "Cases.h"

namespace faults {

namespace {

// The elements that a vector of n entries with increment inc spans.
std::size_t Span(int n, int inc) {
    // The first entry takes one element and each of the other n - 1 adds the size of inc, so 60
    // entries at increment 2 span 1 + 59 * 2 = 119, and the sign makes no difference. n must be at
    // least 1, since at n = 0 the cast of n - 1 wraps round.
    return 1 + static_cast<std::size_t>(n - 1) * (inc < 0 ? -inc : inc);
}

constexpr orvaComplexFloat kAlpha{0.75f, -0.5f};
constexpr orvaComplexFloat kBeta{-0.5f, 0.25f};
constexpr orvaComplexFloat kZero{0, 0};

// A triangular matrix of order n whose diagonal dominates, so that solves stay well scaled.
template <class T>
void Dominate(T* A, int n, int lda) {
    // Elements are drawn from [-1, 1), so adding n puts a real diagonal element in [n - 1, n + 1).
    // For n = 44 that is at least 43, no less than the summed magnitudes of the other 43 elements
    // of its row.
    for (int i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<T, float>) {
            A[i + Count(lda, i)] += static_cast<float>(n);
        } else {
            // Raising the real part alone is enough to keep the element away from zero, whatever
            // its imaginary part.
            A[i + Count(lda, i)].real += static_cast<float>(n);
        }
    }
}

Problem Sgemm() {
    Problem problem;
    const int m = 45, n = 38, k = 29, lda = 47, ldb = 40, ldc = 46;
    // B enters transposed, so it is stored n x k, and ldb = 40 has to cover n = 38 rather than k.
    float* A = problem.Real("A", Count(lda, k));
    float* B = problem.Real("B", Count(ldb, k));
    float* C = problem.Real("C", Count(ldc, n));
    // The lambda copies the sizes and pointers, because these locals are gone when the sweep runs
    // the call. The pointers stay good since returning a Problem hands over its storage instead of
    // copying the arrays.
    problem.SetCall(
        [=] { return orvaSgemm('N', 'T', m, n, k, 0.75f, A, lda, B, ldb, -0.5f, C, ldc); });
    return problem;
}

// beta zero: C is written and not read.
Problem Cgemm() {
    Problem problem;
    const int m = 37, n = 33, k = 41, lda = 43, ldb = 42, ldc = 39;
    // The product uses the conjugate transpose of A, so A is stored k x m, with lda = 43 covering
    // k = 41 rows.
    orvaComplexFloat* A = problem.Complex("A", Count(lda, m));
    orvaComplexFloat* B = problem.Complex("B", Count(ldb, n));
    // C is filled all the same, so that a failing run has a known input to be compared with.
    orvaComplexFloat* C = problem.Complex("C", Count(ldc, n));
    problem.SetCall(
        [=] { return orvaCgemm('C', 'N', m, n, k, kAlpha, A, lda, B, ldb, kZero, C, ldc); });
    return problem;
}

Problem Strsm() {
    Problem problem;
    const int m = 44, n = 27, lda = 45, ldb = 46;
    float* A = problem.Real("A", Count(lda, m));
    // This writes into the problem's own storage before the builder returns, so the larger
    // diagonal is part of the input that Save copies and Load puts back.
    Dominate(A, m, lda);
    float* B = problem.Real("B", Count(ldb, n));
    problem.SetCall([=] { return orvaStrsm('L', 'U', 'N', 'N', m, n, 1.5f, A, lda, B, ldb); });
    return problem;
}

Problem Ctrsm() {
    Problem problem;
    const int m = 31, n = 40, lda = 41, ldb = 33;
    // On the right side the triangle's order is the number of columns of B, n = 40, not m = 31.
    orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
    Dominate(A, n, lda);
    orvaComplexFloat* B = problem.Complex("B", Count(ldb, n));
    problem.SetCall([=] { return orvaCtrsm('R', 'L', 'C', 'U', m, n, kAlpha, A, lda, B, ldb); });
    return problem;
}

// The product overwrites B, which is thus input and result at once: a second run without a Load
// between them would multiply it again.
Problem Strmm() {
    Problem problem;
    const int m = 35, n = 42, lda = 44, ldb = 37;
    float* A = problem.Real("A", Count(lda, n));
    float* B = problem.Real("B", Count(ldb, n));
    problem.SetCall([=] { return orvaStrmm('R', 'U', 'T', 'N', m, n, -0.5f, A, lda, B, ldb); });
    return problem;
}

Problem Ctrmm() {
    Problem problem;
    const int m = 38, n = 30, lda = 40, ldb = 39;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, m));
    orvaComplexFloat* B = problem.Complex("B", Count(ldb, n));
    problem.SetCall([=] { return orvaCtrmm('L', 'L', 'N', 'N', m, n, kAlpha, A, lda, B, ldb); });
    return problem;
}

Problem Ssymm() {
    Problem problem;
    const int m = 40, n = 35, lda = 41, ldb = 43, ldc = 42;
    float* A = problem.Real("A", Count(lda, m));
    float* B = problem.Real("B", Count(ldb, n));
    float* C = problem.Real("C", Count(ldc, n));
    problem.SetCall([=] { return orvaSsymm('L', 'U', m, n, 1.25f, A, lda, B, ldb, 0.5f, C, ldc); });
    return problem;
}

// The random fill gives A's diagonal non-zero imaginary parts, which a Hermitian routine takes as
// zero by the BLAS convention.
Problem Chemm() {
    Problem problem;
    const int m = 36, n = 44, lda = 45, ldb = 38, ldc = 37;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
    orvaComplexFloat* B = problem.Complex("B", Count(ldb, n));
    orvaComplexFloat* C = problem.Complex("C", Count(ldc, n));
    problem.SetCall(
        [=] { return orvaChemm('R', 'L', m, n, kAlpha, A, lda, B, ldb, kBeta, C, ldc); });
    return problem;
}

Problem Ssyrk() {
    Problem problem;
    const int n = 40, k = 33, lda = 35, ldc = 41;
    // With 'T' the update is formed from the columns of A, so A is stored k x n and C has order n.
    float* A = problem.Real("A", Count(lda, n));
    float* C = problem.Real("C", Count(ldc, n));
    problem.SetCall([=] { return orvaSsyrk('U', 'T', n, k, 0.75f, A, lda, 0.5f, C, ldc); });
    return problem;
}

Problem Cherk() {
    Problem problem;
    const int n = 37, k = 45, lda = 38, ldc = 40;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, k));
    orvaComplexFloat* C = problem.Complex("C", Count(ldc, n));
    problem.SetCall([=] { return orvaCherk('L', 'N', n, k, -1.0f, A, lda, 2.0f, C, ldc); });
    return problem;
}

Problem Ssyr2k() {
    Problem problem;
    const int n = 39, k = 28, lda = 41, ldb = 40, ldc = 42;
    float* A = problem.Real("A", Count(lda, k));
    float* B = problem.Real("B", Count(ldb, k));
    float* C = problem.Real("C", Count(ldc, n));
    problem.SetCall(
        [=] { return orvaSsyr2k('L', 'N', n, k, 0.5f, A, lda, B, ldb, -1.0f, C, ldc); });
    return problem;
}

Problem Cher2k() {
    Problem problem;
    const int n = 34, k = 41, lda = 43, ldb = 42, ldc = 36;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
    orvaComplexFloat* B = problem.Complex("B", Count(ldb, n));
    orvaComplexFloat* C = problem.Complex("C", Count(ldc, n));
    // alpha may be complex because its conjugate goes with the second product, but beta must be
    // real for the scaled C to stay Hermitian.
    problem.SetCall(
        [=] { return orvaCher2k('U', 'C', n, k, kAlpha, A, lda, B, ldb, 0.25f, C, ldc); });
    return problem;
}

Problem Sgemv() {
    Problem problem;
    const int m = 60, n = 45, lda = 62, incx = 2, incy = 1;
    float* A = problem.Real("A", Count(lda, n));
    // Transposed, x runs over the m rows and y over the n columns, so x spans 119 elements and y
    // 45.
    float* x = problem.Real("x", Span(m, incx));
    float* y = problem.Real("y", Span(n, incy));
    problem.SetCall([=] { return orvaSgemv('T', m, n, 0.5f, A, lda, x, incx, 1.5f, y, incy); });
    return problem;
}

Problem Cgemv() {
    Problem problem;
    const int m = 50, n = 40, lda = 51, incx = 1, incy = -2;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
    orvaComplexFloat* x = problem.Complex("x", Span(n, incx));
    // Span(50, -2) gives 99 elements. By the BLAS convention a negative increment puts the first
    // entry at the far end, here index 98, while the caller still passes the start of the storage,
    // so y goes in unshifted.
    orvaComplexFloat* y = problem.Complex("y", Span(m, incy));
    problem.SetCall([=] { return orvaCgemv('N', m, n, kAlpha, A, lda, x, incx, kBeta, y, incy); });
    return problem;
}

Problem Ssymv() {
    Problem problem;
    const int n = 50, lda = 53, incx = 1, incy = 3;
    float* A = problem.Real("A", Count(lda, n));
    float* x = problem.Real("x", Span(n, incx));
    // The 50 entries span 148 elements. The two between neighbours hold random values as well, so
    // a stray write there shows when the whole array is compared.
    float* y = problem.Real("y", Span(n, incy));
    problem.SetCall([=] { return orvaSsymv('L', n, -0.75f, A, lda, x, incx, 0.5f, y, incy); });
    return problem;
}

Problem Chemv() {
    Problem problem;
    const int n = 42, lda = 44, incx = 2, incy = 1;
    orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
    orvaComplexFloat* x = problem.Complex("x", Span(n, incx));
    orvaComplexFloat* y = problem.Complex("y", Span(n, incy));
    problem.SetCall([=] { return orvaChemv('U', n, kAlpha, A, lda, x, incx, kBeta, y, incy); });
    return problem;
}

}  // namespace

// Each row holds a builder rather than a built Problem, since a Problem cannot be copied and a row
// must be. The names have to be unique, as the sweep appends the kind of call to make a test name
// such as Cgemm_beta0_launch.
std::vector<Case> BlasCases() {
    return {
        {"Sgemm", Sgemm},        {"Cgemm_beta0", Cgemm}, {"Strsm", Strsm},   {"Ctrsm", Ctrsm},
        {"Strmm", Strmm},        {"Ctrmm", Ctrmm},       {"Ssymm", Ssymm},   {"Chemm", Chemm},
        {"Ssyrk", Ssyrk},        {"Cherk", Cherk},       {"Ssyr2k", Ssyr2k}, {"Cher2k", Cher2k},
        {"Sgemv_kernel", Sgemv}, {"Cgemv", Cgemv},       {"Ssymv", Ssymv},   {"Chemv", Chemv},
    };
}

}  // namespace faults
