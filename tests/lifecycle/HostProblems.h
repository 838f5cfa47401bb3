// Host-form calls with answers worked out on the host: gemm and gemv against sums in double,
// gesv by its residual, geqrf against the host LAPACK. The sizes reach the blocked paths of the
// drivers on every device; each call draws its data from a seed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "orva.h"

// Each check draws a random column-major problem from its seed, runs it through an orva host call
// and judges the answer on the host. A non-zero status ends the check before any element is looked
// at; after that the first element or column outside its bound is reported through the returned
// AssertionResult. ProblemIsRight picks one of the four checks by number. The checks keep no state
// between calls, so several threads can run them at once, but they neither initialise the library
// nor select a device, which stays with the caller. The Fortran routine declared here takes every
// argument by pointer and supplies the reference QR.
extern "C" void sgeqrf_(const int* m, const int* n, float* A, const int* lda, float* tau,
                        float* work, const int* lwork, int* info);

namespace lifecycle {

// Held in double so that the bounds are computed in double, yet it is the spacing of float, 2^-23
// or about 1.19e-7, because the results under test are float.
constexpr double kEps = std::numeric_limits<float>::epsilon();

// Callers pass the leading dimension as rows, so the padding below each column holds random values
// too. The same seed gives the same values.
inline std::vector<float> RandomValues(int rows, int cols, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<float> v(static_cast<std::size_t>(rows) * cols);
    for (float& x : v) x = value(engine);
    return v;
}

// Both indices are widened before the product, so the offset is not formed in int: element (2, 3)
// at ld 134 is 2 + 3 * 134 = 404.
inline float& At(std::vector<float>& a, int i, int j, int ld) {
    return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld];
}
inline float At(const std::vector<float>& a, int i, int j, int ld) {
    return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld];
}

// C := alpha op(A) B + beta C, each element within its own rounding bound.
inline ::testing::AssertionResult GemmIsRight(char transa, unsigned seed) {
    // The leading dimensions of A and C exceed their row counts, so a call that confuses the two
    // reads or writes the wrong elements. Any letter but N makes A k x m.
    const int m = 131, n = 97, k = 150, lda = transa == 'N' ? m + 3 : k + 1, ldc = m + 2;
    const float alpha = 0.75f, beta = -1.5f;
    std::vector<float> a = RandomValues(lda, transa == 'N' ? k : m, seed);
    std::vector<float> b = RandomValues(k, n, seed + 1), c = RandomValues(ldc, n, seed + 2);
    // The call overwrites c, and the expected value needs the old one for its beta term.
    const std::vector<float> c0 = c;
    const orvaStatus status =
        orvaSgemm(transa, 'N', m, n, k, alpha, a.data(), lda, b.data(), k, beta, c.data(), ldc);
    if (status != orvaNoError) return ::testing::AssertionFailure() << "gemm status " << status;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            // size adds up the magnitudes of the terms that sum adds with their signs, so the
            // bound stays meaningful where the terms cancel.
            double sum = beta * double{At(c0, i, j, ldc)}, size = std::abs(sum);
            for (int l = 0; l < k; ++l) {
                const float ail = transa == 'N' ? At(a, i, l, lda) : At(a, l, i, lda);
                const double term = alpha * double{ail} * At(b, l, j, k);
                sum += term;
                size += std::abs(term);
            }
            // With k = 150 the factor 2 k kEps is about 3.6e-5. The negated comparison also
            // rejects a NaN, which compares false with everything.
            if (!(std::abs(At(c, i, j, ldc) - sum) <= 2.0 * k * kEps * size))
                return ::testing::AssertionFailure() << "gemm " << transa << " C(" << i << ", " << j
                                                     << ") is " << At(c, i, j, ldc);
        }
    return ::testing::AssertionSuccess();
}

// y := alpha op(A) x + beta y; m is past the full chunks of the transposed kernel.
inline ::testing::AssertionResult GemvIsRight(char trans, unsigned seed) {
    const int m = 700, n = 301, lda = m + 5;
    // op(A) has lengthY rows and lengthX columns: 700 and 301 for N, 301 and 700 otherwise.
    const int lengthX = trans == 'N' ? n : m, lengthY = trans == 'N' ? m : n;
    const float alpha = -0.5f, beta = 2.0f;
    std::vector<float> a = RandomValues(lda, n, seed), x = RandomValues(lengthX, 1, seed + 1);
    std::vector<float> y = RandomValues(lengthY, 1, seed + 2);
    const std::vector<float> y0 = y;
    const orvaStatus status =
        orvaSgemv(trans, m, n, alpha, a.data(), lda, x.data(), 1, beta, y.data(), 1);
    if (status != orvaNoError) return ::testing::AssertionFailure() << "gemv status " << status;
    for (int i = 0; i < lengthY; ++i) {
        double sum = beta * double{y0[i]}, size = std::abs(sum);
        for (int l = 0; l < lengthX; ++l) {
            const float element = trans == 'N' ? At(a, i, l, lda) : At(a, l, i, lda);
            const double term = alpha * double{element} * x[l];
            sum += term;
            size += std::abs(term);
        }
        // The bound grows with the number of terms in the sum, lengthX, which differs between the
        // two forms.
        if (!(std::abs(y[i] - sum) <= 2.0 * lengthX * kEps * size))
            return ::testing::AssertionFailure()
                   << "gemv " << trans << " y(" << i << ") is " << y[i];
    }
    return ::testing::AssertionSuccess();
}

// A X = B with ||B - A X|| small against ||A|| ||X||, column by column.
inline ::testing::AssertionResult GesvIsRight(unsigned seed) {
    const int n = 211, nrhs = 3, lda = n + 4, ldb = n + 1;
    const std::vector<float> a = RandomValues(lda, n, seed), b = RandomValues(ldb, nrhs, seed + 1);
    // The solver overwrites its matrix and right-hand sides, while the residual needs the
    // originals, so it works on copies.
    std::vector<float> lu = a, x = b;
    std::vector<int> ipiv(n);
    const orvaStatus status = orvaSgesv(n, nrhs, lu.data(), lda, ipiv.data(), x.data(), ldb);
    if (status != orvaNoError) return ::testing::AssertionFailure() << "gesv status " << status;
    // The infinity norm of A, its largest row sum of magnitudes, which matches the maximum norms
    // taken of the residual and of X below.
    double normA = 0;
    for (int i = 0; i < n; ++i) {
        double row = 0;
        for (int j = 0; j < n; ++j) row += std::abs(At(a, i, j, lda));
        normA = std::max(normA, row);
    }
    for (int r = 0; r < nrhs; ++r) {
        double residual = 0, normX = 0;
        for (int i = 0; i < n; ++i) {
            double sum = At(b, i, r, ldb);
            for (int j = 0; j < n; ++j) sum -= double{At(a, i, j, lda)} * At(x, j, r, ldb);
            residual = std::max(residual, std::abs(sum));
            normX = std::max(normX, double{std::abs(At(x, i, r, ldb))});
        }
        // Scaling by both norms judges the backward error, so an ill-conditioned random A does not
        // fail a sound solve. The factor 10 n kEps is about 2.5e-4 here.
        if (!(residual <= 10.0 * n * kEps * normA * normX))
            return ::testing::AssertionFailure()
                   << "gesv residual " << residual << " in column " << r;
    }
    return ::testing::AssertionSuccess();
}

// The factors and scalars of the host LAPACK's QR factorisation, to rounding.
inline ::testing::AssertionResult GeqrfIsRight(unsigned seed) {
    const int m = 233, n = 201, lda = m + 3, k = std::min(m, n);
    const std::vector<float> a = RandomValues(lda, n, seed);
    std::vector<float> qr = a, tau(k), hostQr = a, hostTau(k);
    const orvaStatus status = orvaSgeqrf(m, n, qr.data(), lda, tau.data());
    if (status != orvaNoError) return ::testing::AssertionFailure() << "geqrf status " << status;
    // With lwork = -1 the first call only stores the best workspace size in query; the second call
    // factors hostQr.
    int info = 0, lwork = -1;
    float query = 0;
    sgeqrf_(&m, &n, hostQr.data(), &lda, hostTau.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<float> work(static_cast<std::size_t>(lwork));
    sgeqrf_(&m, &n, hostQr.data(), &lda, hostTau.data(), work.data(), &lwork, &info);
    // Sums the squares of A without its padding rows; the root taken below is the Frobenius norm.
    double norm = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) norm += double{At(a, i, j, lda)} * At(a, i, j, lda);
    const double tolerance = 10.0 * m * kEps * std::sqrt(norm);
    // QR is unique only up to signs, so comparing element by element relies on both sides choosing
    // their reflectors by the same convention.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            if (!(std::abs(At(qr, i, j, lda) - At(hostQr, i, j, lda)) <= tolerance))
                return ::testing::AssertionFailure()
                       << "geqrf A(" << i << ", " << j << ") is " << At(qr, i, j, lda) << ", host "
                       << At(hostQr, i, j, lda);
    for (int i = 0; i < k; ++i)
        if (!(std::abs(tau[i] - hostTau[i]) <= tolerance))
            return ::testing::AssertionFailure() << "geqrf tau(" << i << ") is " << tau[i];
    return ::testing::AssertionSuccess();
}

// Problem p of the four, in both transposition letters where there are two.
inline ::testing::AssertionResult ProblemIsRight(int p, unsigned seed) {
    // The parity of the seed picks the letter, and only gemm and gemv use it. For example p = 4
    // with seed 301 runs gemm with T.
    const char trans = seed % 2 == 0 ? 'N' : 'T';
    switch (p % 4) {
        case 0:
            return GemmIsRight(trans, seed);
        case 1:
            return GemvIsRight(trans, seed);
        case 2:
            return GesvIsRight(seed);
        default:
            return GeqrfIsRight(seed);
    }
}

}  // namespace lifecycle
