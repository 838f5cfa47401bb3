// geqrf, host and device forms, in both types, at sizes that reach each road: the host alone,
// one panel and a remainder, several panels, tall and wide. Judged by |A - Q R| and |I - Q^H Q|
// with Q formed from the reflectors in double precision; the record of calls shows the
// look-ahead and whom the host waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"
#include "core/Devices.h"
#include "drivers/BlockSizes.h"

namespace {

using namespace testing_support;

template <class T>
class GeqrfTest : public LibraryTest {};
TYPED_TEST_SUITE(GeqrfTest, SingleTypes);

template <class T>
orvaStatus Geqrf(Form form, HostMatrix<T>& A, std::vector<T>& tau) {
    if (form == Form::Host) return Invoke(Qr<T>::geqrf, A.m, A.n, A.data(), A.ld, tau.data());
    DeviceArray<T> a(A.a), t(tau);
    const orvaStatus status = Invoke(Qr<T>::deviceGeqrf, A.m, A.n, a.get(), A.ld, t.get());
    A.a = a.ToHost();
    tau = t.ToHost();
    return status;
}

// Q1 = H(1) ... H(k) [I; 0], m x k, from the reflectors that geqrf left below the diagonal.
template <class T>
std::vector<Wide> ThinQ(const HostMatrix<T>& QR, const std::vector<T>& tau) {
    const int m = QR.m, k = std::min(QR.m, QR.n);
    std::vector<Wide> Q(std::size_t(m) * k, 0);
    for (int j = 0; j < k; ++j) Q[std::size_t(j) + std::size_t(j) * m] = 1;
    for (int r = k - 1; r >= 0; --r) {
        const auto v = [&](int i) { return i == r ? Wide(1) : Widen(QR(i, r)); };
        for (int j = r; j < k; ++j) {
            Wide s = 0;
            for (int i = r; i < m; ++i)
                s += std::conj(v(i)) * Q[std::size_t(i) + std::size_t(j) * m];
            s *= Widen(tau[std::size_t(r)]);
            for (int i = r; i < m; ++i) Q[std::size_t(i) + std::size_t(j) * m] -= v(i) * s;
        }
    }
    return Q;
}

struct Quality {
    double residual;       // |A - Q R|_1 / (m |A|_1 eps)
    double orthogonality;  // |I - Q^H Q|_1 / (m eps)
};

template <class T>
Quality Measure(const HostMatrix<T>& A, const HostMatrix<T>& QR, const std::vector<T>& tau) {
    const int m = A.m, n = A.n, k = std::min(m, n);
    const std::vector<Wide> Q = ThinQ(QR, tau);
    std::vector<Wide> R(std::size_t(k) * n, 0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= std::min(j, k - 1); ++i)
            R[std::size_t(i) + std::size_t(j) * k] = Widen(QR(i, j));
    std::vector<Wide> E = Product('N', m, n, k, Q, m, R, k);
    const std::vector<Wide> a = Wider(A, m, n);
    for (std::size_t i = 0; i < E.size(); ++i) E[i] -= a[i];
    std::vector<Wide> G = Product('C', k, k, m, Q, m, Q, m);
    for (int i = 0; i < k; ++i) G[std::size_t(i) + std::size_t(i) * k] -= 1.0;
    const double eps = Epsilon<T>();
    return {OneNorm(E, m, n) / (m * OneNorm(a, m, n) * eps), OneNorm(G, k, k) / (m * eps)};
}

// Every road, relative to the block size of the device.
std::vector<std::pair<int, int>> Shapes(int nb) {
    return {{17, 5},                   // the host alone, tall
            {nb, nb},                  // the host alone: one block is the tail
            {nb + 9, nb + 7},          // one panel and a remainder
            {3 * nb + 5, 3 * nb + 5},  // several panels
            {4 * nb + 3, 2 * nb + 1},  // tall: the tail is a narrow last panel
            {nb + 6, 3 * nb + 2}};     // wide: the tail takes the columns beyond m
}

TYPED_TEST(GeqrfTest, FactorsOnEveryRoad) {
    using T = TypeParam;
    for (const Form form : kForms)
        for (const auto& [m, n] : Shapes(orva::GeqrfBlockSize<T>())) {
            const HostMatrix<T> A(m, n, 3, 7);
            HostMatrix<T> QR = A;
            std::vector<T> tau(std::size_t(std::min(m, n)));
            ASSERT_EQ(Geqrf(form, QR, tau), orvaNoError) << Name(form) << " " << m << " x " << n;
            const Quality q = Measure(A, QR, tau);
            EXPECT_LT(q.residual, 20) << Name(form) << " " << m << " x " << n;
            EXPECT_LT(q.orthogonality, 20) << Name(form) << " " << m << " x " << n;
            EXPECT_TRUE(PaddingKept(QR, A)) << Name(form) << " " << m << " x " << n;
        }
}

// Nothing to factor: nothing is read or written, so the arrays may be null.
TYPED_TEST(GeqrfTest, EmptyMatricesTouchNothing) {
    using T = TypeParam;
    for (const auto& [m, n, lda] : {std::tuple{5, 0, 5}, {0, 5, 1}, {0, 0, 1}}) {
        EXPECT_EQ(
            Invoke(Qr<T>::geqrf, m, n, static_cast<T*>(nullptr), lda, static_cast<T*>(nullptr)),
            orvaNoError);
        EXPECT_EQ(Invoke(Qr<T>::deviceGeqrf, m, n, static_cast<T*>(nullptr), lda,
                         static_cast<T*>(nullptr)),
                  orvaNoError);
    }
    HostMatrix<T> A(4, 0, 1);
    std::vector<T> tau(1, Narrow<T>(7));
    ASSERT_EQ(Geqrf(Form::Host, A, tau), orvaNoError);
    EXPECT_EQ(Widen(tau[0]), Wide(7));
}

TYPED_TEST(GeqrfTest, NaNAndInfinityEndTheCall) {
    using T = TypeParam;
    const int nb = orva::GeqrfBlockSize<T>();
    for (const Form form : kForms)
        for (const double bad :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            HostMatrix<T> A(2 * nb + 5, 2 * nb + 3, 1, 3);
            A(3, 1) = Narrow<T>(bad);
            std::vector<T> tau(std::size_t(A.n));
            EXPECT_EQ(Geqrf(form, A, tau), orvaNoError) << Name(form);
        }
}

// One gemm, stream copy or wait of the driver, as a letter: G gemm, D a download queued on a
// stream, S a wait for a stream, Y a wait for the whole device.
struct Event {
    char kind;
    unsigned long long stream;
};

template <class Body>
std::vector<Event> EventsOf(Body body) {
    std::vector<Event> events;
    for (const orvaCpuCall& call : RecordOf(body)) {
        const std::string name = call.name;
        char kind = 0;
        if (name.find("gemm_v2") != std::string::npos) kind = 'G';
        if (name.rfind("cudaMemcpy", 0) == 0 && name.find("Async") != std::string::npos) kind = 'D';
        if (name == "cudaStreamSynchronize") kind = 'S';
        if (name == "cudaDeviceSynchronize") kind = 'Y';
        if (kind) events.push_back({kind, call.stream});
    }
    return events;
}

std::string Letters(const std::vector<Event>& events) {
    std::string s;
    for (const Event& e : events) s += e.kind;
    return s;
}

// Two panels and a tail of five columns: the first panel's update of the next panel (three
// gemm), the download of that panel on the driver's stream, then the rest of the update (two
// gemm); the second panel has no rest. The host waits only for the driver's stream until the
// end-of-call check.
TYPED_TEST(GeqrfTest, LookAheadQueuesTheNextPanelBeforeTheRestOfTheUpdate) {
    using T = TypeParam;
    const int nb = orva::GeqrfBlockSize<T>();
    ASSERT_TRUE(CanOverlap(CurrentDevice()));
    HostMatrix<T> A(2 * nb + 5, 2 * nb + 5);
    std::vector<T> tau(std::size_t(A.n));
    const std::vector<Event> events = EventsOf([&] {
        DeviceArray<T> a(A.a), t(tau);
        ASSERT_EQ(Invoke(Qr<T>::deviceGeqrf, A.m, A.n, a.get(), A.ld, t.get()), orvaNoError);
    });
    const std::string letters = Letters(events);
    EXPECT_EQ(letters.substr(0, letters.find('Y')), "DSGGGDGGSGGGD");
    for (const Event& e : events)
        if (e.kind == 'D' || e.kind == 'S') {
            EXPECT_NE(e.stream, 0u);
            EXPECT_EQ(e.stream, events.front().stream);
        }
}

TYPED_TEST(GeqrfTest, OneBlockIsFactoredOnTheHostAlone) {
    using T = TypeParam;
    const int nb = orva::GeqrfBlockSize<T>();
    HostMatrix<T> A(nb + 40, nb);
    std::vector<T> tau(static_cast<std::size_t>(nb));
    EXPECT_EQ(GemmCallsOf([&] { ASSERT_EQ(Geqrf(Form::Host, A, tau), orvaNoError); }), 0);
}

// Where copies cannot overlap with kernels the driver's stream is the default stream: its
// downloads are synchronous and its waits wait for the device's queue.
TYPED_TEST(GeqrfTest, DownloadsAreSynchronousWithoutOverlap) {
    using T = TypeParam;
    if (CanOverlap(CurrentDevice())) GTEST_SKIP() << "the device overlaps copies with kernels";
    const int nb = orva::GeqrfBlockSize<T>();
    HostMatrix<T> A(2 * nb + 5, 2 * nb + 5);
    std::vector<T> tau(std::size_t(A.n));
    const std::vector<std::string> calls =
        CallsOf([&] { ASSERT_EQ(Geqrf(Form::Host, A, tau), orvaNoError); });
    for (const std::string& name : calls) {
        EXPECT_EQ(name.find("Async"), std::string::npos) << name;
        EXPECT_NE(name, "cudaStreamCreate");
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cudaStreamSynchronize"), 2);
}

// A tall, thin matrix is factored on the host alone, so the call fits on a device with room for
// little more than the matrix: no blocked apparatus is made, neither on the device nor beside it.
TYPED_TEST(GeqrfTest, TallThinMatricesFitWhereTheBlockedApparatusWouldNot) {
    using T = TypeParam;
    const HostMatrix<T> A(kTallRows, 3, 1, 31);
    for (const Form form : kForms) {
        HostMatrix<T> QR = A;
        std::vector<T> tau(3);
        const DeviceMemoryLimit room = DeviceRoom<T>(RoomFor<T>(A.a.size()));
        EXPECT_FALSE(BuildsBlockedApparatus(
            [&] { ASSERT_EQ(Geqrf(form, QR, tau), orvaNoError) << Name(form); }));
        const Quality q = Measure(A, QR, tau);
        EXPECT_LT(q.residual, 10.0) << Name(form);
        EXPECT_LT(q.orthogonality, 10.0) << Name(form);
    }
}

}  // namespace
