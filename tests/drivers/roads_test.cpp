// The roads of the drivers, read off the platform's record of calls: getrf's transposed variant
// from order 513, and for each blocked driver the width at which it leaves the host for its
// blocked loop, one column past its block size; getrf's panels are counted by their copies. The
// block sizes are written out here for the device the suite runs on, so that changing any of
// them, or a threshold, shows.
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Dense.h"
#include "HouseholderTesting.h"
#include "LibraryTest.h"
#include "drivers/Bidiagonal.h"
#include "drivers/Householder.h"
#include "drivers/Lu.h"

namespace {

using namespace testing_support;

// Whether the device the suite runs on is of the first generation, as the platform describes it.
bool FirstGeneration() {
    cudaDeviceProp props{};
    EXPECT_EQ(cudaGetDeviceProperties(&props, 0), cudaSuccess);
    return props.major == 1;
}

template <class T>
int ExpectedGetrfBlock() {
    return FirstGeneration() ? 64 : orva::IsComplex<T>::value ? 128 : 192;
}

// The Householder family's block; gebrd's is 32 everywhere.
template <class T>
int ExpectedHouseholderBlock() {
    return FirstGeneration() ? 32 : orva::IsComplex<T>::value ? 64 : 96;
}

// How many of the calls have a name, or launch a kernel whose name, contains part.
long Count(const std::vector<orvaCpuCall>& calls, const char* part) {
    return std::count_if(calls.begin(), calls.end(), [&](const orvaCpuCall& c) {
        const std::string name = c.kernel ? c.kernel : c.name;
        return name.find(part) != std::string::npos;
    });
}

template <class T>
class DriverRoadsTest : public LibraryTest {};
TYPED_TEST_SUITE(DriverRoadsTest, SingleTypes);

template <class T>
std::vector<orvaCpuCall> GetrfRecord(int m, int n) {
    const HostMatrix<T> A(m, n, 2, 11);
    DeviceArray<T> a(A.a);
    DeviceArray<int> ipiv(static_cast<std::size_t>(std::min(m, n)));
    return RecordOf([&] { orva::getrf<T>(m, n, a.get(), A.ld, ipiv.get()); });
}

// Only a square matrix of order 513 or more is transposed, in place and panel by panel.
TYPED_TEST(DriverRoadsTest, GetrfTransposesSquareMatricesFromOrder513) {
    using T = TypeParam;
    struct Case {
        int m, n;
        bool transposed;
    };
    for (const Case c : {Case{512, 512, false}, {513, 513, true}, {513, 514, false}}) {
        const std::vector<orvaCpuCall> calls = GetrfRecord<T>(c.m, c.n);
        SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n));
        EXPECT_EQ(Count(calls, "TransposeInplace") == 2, c.transposed);
        EXPECT_EQ(Count(calls, "Transpose") > 2, c.transposed) << "panels through the buffer";
        EXPECT_GT(Count(calls, "gemm"), 0);
    }
}

// At most one panel wide (nb >= min(m, n)), the matrix is factored on the host, in ordinary memory
// by one download and one upload; one column more and it goes in panels of nb through a
// page-locked buffer, each panel downloaded and uploaded (on the driver's stream, which is the
// default stream on a device that cannot overlap).
TYPED_TEST(DriverRoadsTest, GetrfPanelsFollowItsBlockSize) {
    using T = TypeParam;
    const int nb = ExpectedGetrfBlock<T>();
    struct Case {
        int m, n, panels;  // 1: the whole matrix on the host
    };
    const Case cases[] = {{nb, nb, 1},
                          {nb, 3 * nb, 1},
                          {3 * nb, nb, 1},
                          {nb + 1, nb + 1, 2},
                          {3 * nb, nb + 1, 2},
                          {nb + 1, 3 * nb, 2},
                          {2 * nb, 2 * nb + 7, 2},
                          {2 * nb + 1, 2 * nb + 7, 3}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n) + ", nb " +
                     std::to_string(nb));
        const std::vector<orvaCpuCall> calls = GetrfRecord<T>(c.m, c.n);
        const bool blocked = c.panels > 1;
        EXPECT_EQ(Count(calls, "cudaMemcpy2D"), 2 * c.panels);
        EXPECT_EQ(Count(calls, "cudaMallocHost"), blocked ? 1 : 0);
        EXPECT_EQ(Count(calls, "trsm") > 0, blocked);
        EXPECT_EQ(Count(calls, "gemm") > 0, blocked);
    }
}

// A blocked driver run on a problem of k reflectors (or k bidiagonal steps).
template <class T>
struct BlockedDriver {
    const char* name;
    int nb;
    std::function<void(int k)> run;
};

// Reflectors of the given layout, k of them on a side of k + 5, and their factors.
template <class T>
struct Reflectors {
    Reflectors(Layout layout, int k)
        : f(Factor<T>(layout, layout == Layout::Qr ? k + 5 : k, layout == Layout::Qr ? k : k + 5,
                      23)),
          a(f.a.a),
          tau(f.tau) {}
    Factored<T> f;
    DeviceArray<T> a, tau;
};

template <class T>
std::vector<BlockedDriver<T>> BlockedDrivers() {
    const int nb = ExpectedHouseholderBlock<T>();
    const auto factor = [](Layout layout, void (*driver)(int, int, T*, int, T*)) {
        return [=](int k) {
            const int m = layout == Layout::Qr ? k + 5 : k, n = layout == Layout::Qr ? k : k + 5;
            const HostMatrix<T> A(m, n, 2, 17);
            DeviceArray<T> a(A.a), tau(static_cast<std::size_t>(k));
            driver(m, n, a.get(), A.ld, tau.get());
        };
    };
    const auto generate = [](Layout layout, void (*driver)(int, int, int, T*, int, T*)) {
        return [=](int k) {
            Reflectors<T> r(layout, k);
            driver(r.f.a.m, r.f.a.n, k, r.a.get(), r.f.a.ld, r.tau.get());
        };
    };
    using Product = void (*)(char, char, int, int, int, T*, int, T*, T*, int);
    const auto multiply = [](Layout layout, Product driver) {
        return [=](int k) {
            Reflectors<T> r(layout, k);
            const HostMatrix<T> Cm(k + 5, 4, 1, 19);
            DeviceArray<T> c(Cm.a);
            driver('L', 'N', Cm.m, Cm.n, k, r.a.get(), r.f.a.ld, r.tau.get(), c.get(), Cm.ld);
        };
    };
    const auto bidiagonal = [](int k) {
        const HostMatrix<T> A(k + 5, k, 2, 29);
        const std::size_t count = static_cast<std::size_t>(k);
        DeviceArray<T> a(A.a), tauq(count), taup(count);
        DeviceArray<float> d(count), e(count);
        orva::gebrd<T>(A.m, A.n, a.get(), A.ld, d.get(), e.get(), tauq.get(), taup.get());
    };
    return {{"geqrf", nb, factor(Layout::Qr, orva::geqrf<T>)},
            {"gelqf", nb, factor(Layout::Lq, orva::gelqf<T>)},
            {"gerqf", nb, factor(Layout::Rq, orva::gerqf<T>)},
            {"orgqr", nb, generate(Layout::Qr, orva::orgqr<T>)},
            {"orglq", nb, generate(Layout::Lq, orva::orglq<T>)},
            {"ormqr", nb, multiply(Layout::Qr, orva::ormqr<T>)},
            {"ormlq", nb, multiply(Layout::Lq, orva::ormlq<T>)},
            {"ormrq", nb, multiply(Layout::Rq, orva::ormrq<T>)},
            {"gebrd", 32, bidiagonal}};
}

// Up to nb reflectors the host does everything and the GPU multiplies nothing; nb + 1 take one
// block of nb through the GPU.
TYPED_TEST(DriverRoadsTest, HouseholderDriversLeaveTheHostOneColumnPastTheirBlock) {
    using T = TypeParam;
    for (const BlockedDriver<T>& driver : BlockedDrivers<T>()) {
        SCOPED_TRACE(std::string(driver.name) + ", nb " + std::to_string(driver.nb));
        EXPECT_EQ(GemmCallsOf([&] { driver.run(driver.nb); }), 0);
        EXPECT_GT(GemmCallsOf([&] { driver.run(driver.nb + 1); }), 0);
    }
}

}  // namespace
