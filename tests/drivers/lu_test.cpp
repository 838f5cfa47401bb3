// getrf and gesv, host and device forms, in both types, at sizes that reach each road: the host
// alone, one panel and a remainder, several panels, tall, wide, and the transposed variant from
// order 513. Results are judged by residuals scaled by norm, order and precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Dense.h"
#include "Interface.h"
#include "LapackExports.h"
#include "LibraryTest.h"
#include "core/Status.h"
#include "drivers/BlockSizes.h"
#include "drivers/Lu.h"

namespace {

using namespace testing_support;

// getrf in the form given, on host arrays; the device form through copies of them.
template <class T>
orvaStatus Getrf(Form form, HostMatrix<T>& A, std::vector<int>& ipiv) {
    if (form == Form::Host) return Invoke(Lapack<T>::getrf, A.m, A.n, A.data(), A.ld, ipiv.data());
    DeviceArray<T> a(A.a);
    DeviceArray<int> p(ipiv);
    const orvaStatus status = Invoke(Lapack<T>::deviceGetrf, A.m, A.n, a.get(), A.ld, p.get());
    A.a = a.ToHost();
    ipiv = p.ToHost();
    return status;
}

template <class T>
orvaStatus Gesv(Form form, HostMatrix<T>& A, std::vector<int>& ipiv, HostMatrix<T>& B) {
    if (form == Form::Host)
        return Invoke(Lapack<T>::gesv, A.n, B.n, A.data(), A.ld, ipiv.data(), B.data(), B.ld);
    DeviceArray<T> a(A.a), b(B.a);
    DeviceArray<int> p(ipiv);
    const orvaStatus status =
        Invoke(Lapack<T>::deviceGesv, A.n, B.n, a.get(), A.ld, p.get(), b.get(), B.ld);
    A.a = a.ToHost();
    B.a = b.ToHost();
    ipiv = p.ToHost();
    return status;
}

// |P A - L U| / (|A| max(m, n) eps), from the factors that getrf left in LU.
template <class T>
double FactorResidual(const HostMatrix<T>& A, const HostMatrix<T>& LU, const std::vector<int>& p) {
    const int m = A.m, n = A.n, k = std::min(m, n);
    std::vector<int> rows(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) rows[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < k; ++i)
        std::swap(rows[std::size_t(i)], rows[std::size_t(p[std::size_t(i)] - 1)]);
    double worst = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            Wide sum = 0;
            for (int l = 0; l <= std::min({i, j, k - 1}); ++l) {
                const Wide lower = l == i ? Wide(1) : Widen(LU(i, l));
                sum += lower * Widen(LU(l, j));
            }
            worst = std::max(worst, std::abs(Widen(A(rows[std::size_t(i)], j)) - sum));
        }
    }
    return worst / (OneNorm(A) * std::max(m, n) * Epsilon<T>());
}

template <class T>
class LuTest : public LibraryTest {};
TYPED_TEST_SUITE(LuTest, SingleTypes);

struct Shape {
    int m, n;
};
// Host only, one panel and a remainder, several panels (on 1.3 and 8.0), a last panel of one
// column, tall, wide, and around the switch to the transposed variant.
const Shape kShapes[] = {{1, 1},     {7, 5},     {60, 60},   {100, 100}, {129, 129},
                         {200, 129}, {450, 200}, {150, 400}, {400, 400}, {512, 512},
                         {513, 513}, {513, 514}, {700, 700}};

TYPED_TEST(LuTest, FactorsEveryShapeInBothForms) {
    using T = TypeParam;
    for (const Form form : {Form::Host, Form::Device}) {
        for (const Shape s : kShapes) {
            SCOPED_TRACE(std::to_string(s.m) + " x " + std::to_string(s.n) +
                         (form == Form::Host ? " host" : " device"));
            const HostMatrix<T> A(s.m, s.n, 5, 7);
            HostMatrix<T> LU = A;
            std::vector<int> ipiv(static_cast<std::size_t>(std::min(s.m, s.n)), -1);
            ASSERT_EQ(Getrf(form, LU, ipiv), orvaNoError);
            for (int i = 0; i < std::min(s.m, s.n); ++i) {
                ASSERT_GE(ipiv[std::size_t(i)], i + 1);
                ASSERT_LE(ipiv[std::size_t(i)], s.m);
            }
            EXPECT_LT(FactorResidual(A, LU, ipiv), 10.0);
            EXPECT_TRUE(PaddingKept(LU, A));
        }
    }
}

TYPED_TEST(LuTest, SolvesInBothForms) {
    using T = TypeParam;
    for (const Form form : {Form::Host, Form::Device}) {
        for (const int n : {3, 100, 300, 600}) {
            SCOPED_TRACE(n);
            HostMatrix<T> A(n, n, 2, 3);
            const HostMatrix<T> A0 = A;
            HostMatrix<T> B(n, 3, 1, 4);
            const HostMatrix<T> B0 = B;
            std::vector<int> ipiv(static_cast<std::size_t>(n));
            ASSERT_EQ(Gesv(form, A, ipiv, B), orvaNoError);
            double worst = 0, xNorm = 0;
            for (int r = 0; r < B.n; ++r) {
                for (int i = 0; i < n; ++i) {
                    Wide sum = -Widen(B0(i, r));
                    for (int j = 0; j < n; ++j) sum += Widen(A0(i, j)) * Widen(B(j, r));
                    worst = std::max(worst, std::abs(sum));
                    xNorm = std::max(xNorm, Magnitude(B(i, r)));
                }
            }
            EXPECT_LT(worst / (OneNorm(A0) * xNorm * n * Epsilon<T>()), 10.0);
        }
    }
}

// A zero column makes its pivot exactly zero: status 8 with the first such column, and the
// factorisation, complete, in A and ipiv; gesv leaves B unchanged.
TYPED_TEST(LuTest, ReportsTheFirstZeroPivotAfterFactoringAll) {
    using T = TypeParam;
    for (const Form form : {Form::Host, Form::Device}) {
        for (const int n : {50, 400, 600}) {
            SCOPED_TRACE(n);
            HostMatrix<T> A(n, n, 1, 9);
            const int first = std::min(n, 200) - 7, second = n - 2;
            for (int i = 0; i < n; ++i) A(i, first - 1) = A(i, second - 1) = T(0);
            HostMatrix<T> LU = A;
            std::vector<int> ipiv(static_cast<std::size_t>(n), -1);
            ASSERT_EQ(Getrf(form, LU, ipiv), orvaDataError);
            EXPECT_EQ(orvaGetErrorInfo(), first);
            EXPECT_GT(ipiv[std::size_t(n - 1)], 0);
            EXPECT_LT(FactorResidual(A, LU, ipiv), 10.0);

            HostMatrix<T> B(n, 2);
            const std::vector<T> before = B.a;
            LU = A;
            ASSERT_EQ(Gesv(form, LU, ipiv, B), orvaDataError);
            EXPECT_EQ(orvaGetErrorInfo(), first);
            EXPECT_TRUE(SameElements(B.a, before));
        }
    }
}

// gesv without right-hand sides still factors A, as LAPACK does, also in the host form.
TYPED_TEST(LuTest, GesvWithoutRightHandSidesFactors) {
    using T = TypeParam;
    for (const Form form : {Form::Host, Form::Device}) {
        const HostMatrix<T> A(90, 90);
        HostMatrix<T> LU = A;
        HostMatrix<T> B(90, 0);
        std::vector<int> ipiv(90, -1);
        ASSERT_EQ(Gesv(form, LU, ipiv, B), orvaNoError);
        EXPECT_LT(FactorResidual(A, LU, ipiv), 10.0);
    }
}

// Pivot rows above 65536 are carried whole.
TYPED_TEST(LuTest, PivotsBeyondSixteenBits) {
    using T = TypeParam;
    const int m = 70000, n = 70;
    HostMatrix<T> A(m, n, 0, 5);
    for (int j = 0; j < n; ++j) A(m - 1 - 3 * j, j) = T(100);  // the pivots lie near the end
    HostMatrix<T> LU = A;
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    ASSERT_EQ(Getrf(Form::Device, LU, ipiv), orvaNoError);
    for (int j = 0; j < n; ++j) EXPECT_EQ(ipiv[std::size_t(j)], m - 3 * j) << j;
    // The rows that came up from the end hold U, whose diagonal is their large elements.
    for (int j = 0; j < n; ++j) EXPECT_NEAR(Magnitude(LU(j, j)), 100, 1) << j;
}

// Values that are not finite end in a status, never in a crash or a hang.
TYPED_TEST(LuTest, NonFiniteInputEndsInAStatus) {
    using T = TypeParam;
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        HostMatrix<T> A(300, 300);
        A(5, 5) = T(bad);
        A(250, 280) = T(bad);
        std::vector<int> ipiv(300);
        const orvaStatus status = Getrf(Form::Host, A, ipiv);
        EXPECT_TRUE(status == orvaNoError || status == orvaDataError) << status;
    }
}

TYPED_TEST(LuTest, ArgumentErrorsInBothForms) {
    using T = TypeParam;
    HostMatrix<T> A(4, 4);
    std::vector<int> ipiv(4);
    struct Case {
        int m, n, lda;
        bool nullA, nullPivots;
        int info;
    };
    const Case getrfCases[] = {{-1, 4, 4, false, false, -1}, {4, -1, 4, false, false, -2},
                               {4, 4, 3, false, false, -4},  {4, 4, 4, true, false, -3},
                               {4, 4, 4, false, true, -5},   {0, 4, 1, true, true, 0},
                               {4, 0, 4, true, true, 0}};
    for (const Case& c : getrfCases) {
        T* a = c.nullA ? nullptr : A.data();
        int* p = c.nullPivots ? nullptr : ipiv.data();
        const std::vector<T> before = A.a;
        EXPECT_EQ(Invoke(Lapack<T>::getrf, c.m, c.n, a, c.lda, p), c.info ? orvaArgumentError : 0);
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(Invoke(Lapack<T>::deviceGetrf, c.m, c.n, a, c.lda, p),
                  c.info ? orvaArgumentError : 0);
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_TRUE(SameElements(A.a, before));
    }
    struct SolveCase {
        int n, nrhs, lda, ldb;
        bool nullA, nullPivots, nullB;
        int info;
    };
    const SolveCase gesvCases[] = {
        {-1, 1, 4, 4, false, false, false, -1}, {4, -1, 4, 4, false, false, false, -2},
        {4, 1, 3, 4, false, false, false, -4},  {4, 1, 4, 3, false, false, false, -7},
        {4, 1, 4, 4, true, false, false, -3},   {4, 1, 4, 4, false, true, false, -5},
        {4, 1, 4, 4, false, false, true, -6},   {4, 0, 4, 4, false, false, true, -6},
        {0, 1, 1, 1, true, true, true, 0}};
    HostMatrix<T> B(4, 1);
    for (const SolveCase& c : gesvCases) {
        T* a = c.nullA ? nullptr : A.data();
        int* p = c.nullPivots ? nullptr : ipiv.data();
        T* b = c.nullB ? nullptr : B.data();
        EXPECT_EQ(Invoke(Lapack<T>::gesv, c.n, c.nrhs, a, c.lda, p, b, c.ldb),
                  c.info ? orvaArgumentError : 0);
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(Invoke(Lapack<T>::deviceGesv, c.n, c.nrhs, a, c.lda, p, b, c.ldb),
                  c.info ? orvaArgumentError : 0);
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
}

// getrs solves only the untransposed system; the other letters are refused once there is work.
TEST(Getrs, RefusesTransposedSolvesAndBadLetters) {
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    float a = 2, b = 4;
    int p = 1;
    int info = 0;
    try {
        orva::getrs<float>('x', 1, 1, &a, 1, &p, &b, 1);
    } catch (const orva::InfoException& e) {
        info = e.info();
    }
    EXPECT_EQ(info, -1);
    EXPECT_THROW(orva::getrs<float>('t', 1, 1, &a, 1, &p, &b, 1), orva::FeatNotImplException);
    EXPECT_NO_THROW(orva::getrs<float>('C', 0, 1, nullptr, 1, nullptr, nullptr, 1));
    orvaShutdown();
}

// The look-ahead, read off the platform's record of calls: after each panel the next one is
// updated and its download queued on the driver's stream before the rest of the trailing
// update is issued, and the host waits for that stream alone.
TEST(GetrfLookAhead, DownloadsTheNextPanelBeforeTheRestOfTheUpdate) {
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    const int n = 450;  // three panels of 192, or eight of 64 on a device of 1.3
    HostMatrix<float> A(n, n);
    DeviceArray<float> a(A.a);
    DeviceArray<int> p{std::vector<int>(std::size_t(n))};
    const std::vector<orvaCpuCall> calls =
        RecordOf([&] { ASSERT_EQ(orvaDeviceSgetrf(n, n, a.get(), A.ld, p.get()), orvaNoError); });
    const auto is = [](const orvaCpuCall& c, const char* name) {
        return std::string(c.name) == name;
    };

    std::vector<std::size_t> waits, copies;
    unsigned long long stream = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (is(calls[i], "cudaStreamSynchronize")) {
            waits.push_back(i);
            if (stream == 0) stream = calls[i].stream;
            EXPECT_EQ(calls[i].stream, stream) << "the host waits for the driver's stream only";
        }
        if (is(calls[i], "cudaMemcpy2DAsync")) copies.push_back(i);
    }
    ASSERT_NE(stream, 0u);
    for (std::size_t i = 0; i < waits.back(); ++i)
        ASSERT_FALSE(is(calls[i], "cudaDeviceSynchronize"));
    for (std::size_t c : copies) EXPECT_EQ(calls[c].stream, stream);
    // Per panel but the last: the wait for it, its upload, the wait for the upload, the update of
    // the next panel, its download, and then the rest of the update, with gemm work, before the
    // next wait.
    int overlapped = 0;
    for (std::size_t w = 1; w + 1 < waits.size(); w += 2) {
        const auto download =
            std::find_if(copies.begin(), copies.end(), [&](std::size_t c) { return c > waits[w]; });
        ASSERT_NE(download, copies.end());
        ASSERT_LT(*download, waits[w + 1]);
        const bool gemmAfter =
            std::any_of(calls.begin() + long(*download), calls.begin() + long(waits[w + 1]),
                        [&](const orvaCpuCall& c) { return is(c, "cublasSgemm_v2"); });
        overlapped += gemmAfter;
    }
    // Every panel but the last two leaves columns beyond the next one.
    const int nb = orva::GetrfBlockSize<float>();
    EXPECT_EQ(overlapped, (n + nb - 1) / nb - 2);
    orvaShutdown();
}

}  // namespace
