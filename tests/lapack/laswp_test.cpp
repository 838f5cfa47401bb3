#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/LASWP.h"

namespace {

using namespace testing_support;

// LAPACK's interchanges, one after another, on the host: for k = k1, ..., k2 row k with row
// ipiv(k) of n columns, or in the column form column k with column ipiv(k) of n rows.
template <class T>
void Interchange(std::vector<T>& a, int lda, bool columns, int n, int k1, int k2,
                 const std::vector<int>& ipiv) {
    for (int k = k1; k <= k2; ++k) {
        const int r = k - 1, p = ipiv[k - 1] - 1;
        for (int line = 0; line < n; ++line) {
            if (columns) {
                std::swap(At(a, line, r, lda), At(a, line, p, lda));
            } else {
                std::swap(At(a, r, line, lda), At(a, p, line, lda));
            }
        }
    }
}

template <class T>
void Apply(bool columns, int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx) {
    if (columns) {
        orva::LaswpCol<T>(n, A, lda, k1, k2, ipiv, incx);
    } else {
        orva::Laswp<T>(n, A, lda, k1, k2, ipiv, incx);
    }
}

// Pivots for the positions 1 to last, each drawn from [k, extent] as a factorisation gives them,
// or from [1, extent].
std::vector<int> Pivots(int last, int extent, bool fromPosition, unsigned seed) {
    std::mt19937 engine(seed);
    std::vector<int> ipiv(last);
    for (int k = 1; k <= last; ++k)
        ipiv[k - 1] = std::uniform_int_distribution<int>(fromPosition ? k : 1, extent)(engine);
    return ipiv;
}

// Every position its own pivot.
std::vector<int> OwnPivots(int last) {
    std::vector<int> ipiv(last);
    std::iota(ipiv.begin(), ipiv.end(), 1);
    return ipiv;
}

struct Case {
    int n;       // columns of the row form, rows of the column form
    int extent;  // the rows, or columns, that the interchanges exchange
    int k1, k2;
    std::vector<int> ipiv;
};

template <class T>
class LaswpTest : public LibraryTest {};
TYPED_TEST_SUITE(LaswpTest, SingleTypes);

// Each case in both forms and with every incx; the padding comes back untouched. ipiv is
// scribbled over as soon as the call returns, before anything waits for the device.
TYPED_TEST(LaswpTest, MatchesTheSequentialInterchanges) {
    using T = TypeParam;
    const Case cases[] = {
        {1, 3, 1, 3, {3, 3, 3}},                    // row 1 with 3, then 2 with 3, then none
        {5, 4, 2, 2, {1, 4, 3, 4}},                 // one interchange
        {300, 40, 1, 17, Pivots(17, 40, true, 1)},  // 16 + 1 in two launches, two blocks
        {33, 50, 5, 40, Pivots(40, 50, false, 2)},  // pivots above and below their positions
        {7, 20, 1, 20, OwnPivots(20)},              // changes nothing
        {4, 10, 6, 5, Pivots(6, 10, true, 3)},      // k1 > k2: nothing at all
        {3, 70000, 65531, 65546, Pivots(65546, 70000, true, 4)},  // positions and pivots past 65536
    };
    for (const Case& c : cases) {
        for (const bool columns : {false, true}) {
            for (const int incx : {1, 0, -1}) {
                const int rows = columns ? c.n : c.extent, cols = columns ? c.extent : c.n;
                const int lda = rows + 3;
                const auto a = Random<T>(static_cast<std::size_t>(lda) * cols, 5);
                DeviceArray<T> da(a);
                std::vector<int> ipiv = c.ipiv;
                const long launches = CallCountOf(orvaCpuLaunch, [&] {
                    Apply<T>(columns, c.n, da.get(), lda, c.k1, c.k2, ipiv.data(), incx);
                });
                std::fill(ipiv.begin(), ipiv.end(), 1);
                std::vector<T> expected = a;
                Interchange(expected, lda, columns, c.n, c.k1, c.k2, c.ipiv);
                EXPECT_TRUE(SameElements(da.ToHost(), expected))
                    << "n " << c.n << ", k " << c.k1 << " to " << c.k2 << ", columns " << columns
                    << ", incx " << incx;
                EXPECT_EQ(launches, c.k1 <= c.k2 ? (c.k2 - c.k1 + 16) / 16 : 0);
            }
        }
    }
}

// Element (i, j) at i + j kFarLd: the interchange with row or column 3 reaches past 2^31
// elements.
TYPED_TEST(LaswpTest, ReachesElementsPastTwoToTheThirtyOne) {
    using T = TypeParam;
    const auto far = [](int i, int j) { return i + std::int64_t{j} * kFarLd; };
    const std::vector<int> ipiv = {3};
    for (const bool columns : {false, true}) {
        auto a = Random<T>(3 * 3, 6);
        SparseDeviceArray<T> da(far(3, 2));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) da.Set(far(i, j), At(a, i, j, 3));
        Apply<T>(columns, 3, da.get(), kFarLd, 1, 1, ipiv.data(), 1);
        Interchange(a, 3, columns, 3, 1, 1, ipiv);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(da.Get(far(i, j)), At(a, i, j, 3)) << i << ", " << j << ", " << columns;
    }
}

// Every launch of a call goes to the given stream, and the form without one uses the default.
TYPED_TEST(LaswpTest, LaunchesOnTheStreamGiven) {
    using T = TypeParam;
    cudaStream_t stream = nullptr;
    ASSERT_EQ(cudaStreamCreate(&stream), cudaSuccess);
    const std::vector<int> ipiv = Pivots(20, 20, false, 7);
    for (const bool columns : {false, true}) {
        const auto a = Random<T>(20 * 20, 8);
        DeviceArray<T> da(a);
        std::vector<unsigned long long> streams;
        const auto calls = RecordOf([&] {
            if (columns) {
                orva::LaswpCol<T>(20, da.get(), 20, 1, 20, ipiv.data(), 1, stream);
                orva::LaswpCol<T>(20, da.get(), 20, 1, 20, ipiv.data(), 1);
            } else {
                orva::Laswp<T>(20, da.get(), 20, 1, 20, ipiv.data(), 1, stream);
                orva::Laswp<T>(20, da.get(), 20, 1, 20, ipiv.data(), 1);
            }
        });
        for (const orvaCpuCall& call : calls)
            if (std::string(call.name) == "cudaLaunch") streams.push_back(call.stream);
        ASSERT_EQ(streams.size(), 4u);
        EXPECT_NE(streams[0], 0u);
        EXPECT_EQ(streams, (std::vector<unsigned long long>{streams[0], streams[0], 0, 0}))
            << "columns " << columns;
        std::vector<T> expected = a;
        Interchange(expected, 20, columns, 20, 1, 20, ipiv);
        Interchange(expected, 20, columns, 20, 1, 20, ipiv);
        EXPECT_TRUE(SameElements(da.ToHost(), expected)) << "columns " << columns;
    }
    EXPECT_EQ(cudaStreamDestroy(stream), cudaSuccess);
}

// A launch that fails costs its own chunk only: the call raises nothing and goes on, and the
// failure waits for the end-of-call check.
TYPED_TEST(LaswpTest, AFailedLaunchSkipsOnlyItsChunk) {
    using T = TypeParam;
    const std::vector<int> ipiv = Pivots(17, 30, true, 9);
    const auto a = Random<T>(30 * 4, 10);
    DeviceArray<T> da(a);
    orvaCpuFailCall(orvaCpuLaunch, 1, 0);
    orva::Laswp<T>(4, da.get(), 30, 1, 17, ipiv.data(), 1);
    EXPECT_EQ(cudaGetLastError(), cudaErrorLaunchFailure);
    std::vector<T> expected = a;
    Interchange(expected, 30, false, 4, 17, 17, ipiv);
    EXPECT_TRUE(SameElements(da.ToHost(), expected));
}

TYPED_TEST(LaswpTest, ChecksItsArgumentsInOrder) {
    using T = TypeParam;
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    const int ipiv[] = {1, 2, 3};
    struct Arguments {
        int n;
        T* A;
        int lda, k1, k2;
        const int* ipiv;
    };
    const struct {
        Arguments args;
        int rowsInfo, columnsInfo;  // of Laswp and LaswpCol
    } cases[] = {
        {{-1, p, 3, 1, 3, ipiv}, -1, -1},
        {{2, nullptr, 3, 1, 3, ipiv}, -2, -2},
        {{2, p, -1, 1, 3, ipiv}, -3, -3},
        {{4, p, 3, 1, 3, ipiv}, 0, -3},   // lda < n concerns only the column form
        {{2, p, 3, 0, 3, ipiv}, -4, -4},  // positions are 1-based
        {{2, p, 3, -1, 3, ipiv}, -4, -4},
        {{2, p, 3, 1, -1, ipiv}, -5, -5},
        {{2, p, 3, 1, 3, nullptr}, -6, -6},
    };
    std::vector<ArgumentCase> calls;
    for (const auto& c : cases) {
        for (const bool columns : {false, true}) {
            const int info = columns ? c.columnsInfo : c.rowsInfo;
            if (info == 0) continue;
            const Arguments a = c.args;
            calls.push_back(
                {[=] { Apply<T>(columns, a.n, a.A, a.lda, a.k1, a.k2, a.ipiv, 1); }, info});
        }
    }
    ExpectArgumentErrors(calls);
    // n = 0 examines nothing else; k1 > k2 with good arguments does nothing.
    const long launches = CallCountOf(orvaCpuLaunch, [&] {
        for (const bool columns : {false, true}) {
            Apply<T>(columns, 0, nullptr, -1, 0, -1, nullptr, 1);
            Apply<T>(columns, 2, p, 3, 3, 2, ipiv, 1);
        }
    });
    EXPECT_EQ(launches, 0);
}

// The kernels run by name on every element type, over one-row grids and a grid of two rows: one
// chunk whose entries from count on would fault if they were read.
template <class T>
class LaswpKernelTest : public LibraryTest {};
TYPED_TEST_SUITE(LaswpKernelTest, AllTypes);

TYPED_TEST(LaswpKernelTest, OneChunkOnEachElementType) {
    using T = TypeParam;
    using Kernel = void (*)(int, T*, int, int, int, orva::swstruct);
    const int k0 = 2, count = 5, extent = 12;
    orva::swstruct sw;
    std::fill(std::begin(sw.pivotRows), std::end(sw.pivotRows), INT_MIN);
    const std::vector<int> ipiv = {1, 1, 11, 3, 12, 4, 7};  // positions 3 to 7, 1-based
    for (int c = 0; c < count; ++c) sw.pivotRows[c] = ipiv[k0 + c] - 1;
    for (const bool columns : {false, true}) {
        const std::string name = Instance(columns ? "KernelLASWPCOL" : "KernelLASWP",
                                          "cudalib::Map1D, " + TypeName<T>());
        for (const auto& [n, grid] : {std::pair{1, dim3(1)}, {300, dim3(2)}, {400, dim3(1, 2)}}) {
            const int rows = columns ? n : extent, cols = columns ? extent : n;
            const int lda = rows + 2;
            const auto a = Random<T>(static_cast<std::size_t>(lda) * cols, 3);
            DeviceArray<T> da(a);
            LaunchByName<Kernel>(name.c_str(), grid, dim3(256), n, da.get(), lda, k0, count, sw);
            std::vector<T> expected = a;
            Interchange(expected, lda, columns, n, k0 + 1, k0 + count, ipiv);
            EXPECT_TRUE(SameElements(da.ToHost(), expected)) << name << ", n " << n;
        }
    }
}

}  // namespace
