// Where the recursive level-3 forms divide their work: the block size of each routine on each
// kind of device, the rule that places a split, and trsm's choice between one cuBLAS call and its
// recursion, read from the record of platform calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"
#include "blas/BlockSizes.h"
#include "core/Devices.h"

namespace {

using namespace testing_support;

// The block sizes on one kind of device, for float, double, complex float and complex double:
// trsm's, and the one that the seven other recursive forms share.
struct BlockSizes {
    int trsm[4];
    int others[4];
};
constexpr BlockSizes kFirstGeneration{{64, 96, 64, 96}, {128, 192, 128, 192}};
// From compute capability 2.0 on, and on a device whose cache entry is still empty (code 0).
constexpr BlockSizes kLater{{96, 64, 64, 32}, {192, 192, 192, 192}};

// The sizes of the devices that the suite runs on: 8.0 by default, 1.3 in its second run.
const BlockSizes& SizesOfThisDevice() {
    const int arch = CurrentArch();
    EXPECT_TRUE(arch == 13 || arch == 80) << "no block sizes known for code " << arch;
    return arch == 13 ? kFirstGeneration : kLater;
}

template <class T>
constexpr int kTypeIndex = std::is_same_v<T, float>    ? 0
                           : std::is_same_v<T, double> ? 1
                           : std::is_same_v<T, C>      ? 2
                                                       : 3;

// Each routine asks its own function; all are checked.
template <class T>
void ExpectSizes(const BlockSizes& want) {
    const int i = kTypeIndex<T>;
    EXPECT_EQ(TrsmBlockSize<T>(), want.trsm[i]);
    std::vector<int> others = {TrmmBlockSize<T>(), SymmBlockSize<T>(), SyrkBlockSize<T>(),
                               Syr2kBlockSize<T>()};
    if constexpr (orva::IsComplex<T>::value)
        others.insert(others.end(), {HemmBlockSize<T>(), HerkBlockSize<T>(), Her2kBlockSize<T>()});
    for (std::size_t k = 0; k < others.size(); ++k)
        EXPECT_EQ(others[k], want.others[i]) << "function " << k;
}

// A second device that the library never made current, so its cache entry stays empty and its
// compute-capability code reads 0. The first device keeps the capability it has.
class DeviceWithoutCacheEntry {
  public:
    DeviceWithoutCacheEntry() {
        const char* env = std::getenv("ORVA_CPU_DEVICES");
        std::string first = env && *env ? env : "8.0";
        first = first.substr(0, first.find(','));
        EXPECT_EQ(orvaCpuConfigure((first + "," + first).c_str()), 0);
        EXPECT_EQ(cudaSetDevice(1), cudaSuccess);
    }
    DeviceWithoutCacheEntry(const DeviceWithoutCacheEntry&) = delete;
    DeviceWithoutCacheEntry& operator=(const DeviceWithoutCacheEntry&) = delete;
    ~DeviceWithoutCacheEntry() {
        cudaSetDevice(0);
        orvaCpuConfigure(nullptr);
    }
};

template <class T>
class BlockSizeTest : public LibraryTest {};
TYPED_TEST_SUITE(BlockSizeTest, AllTypes);

TYPED_TEST(BlockSizeTest, FollowTheDeviceGeneration) {
    ExpectSizes<TypeParam>(SizesOfThisDevice());
}

TYPED_TEST(BlockSizeTest, AreThoseOfLaterDevicesWithoutACacheEntry) {
    const DeviceWithoutCacheEntry fresh;
    ASSERT_EQ(CurrentArch(), 0);
    ExpectSizes<TypeParam>(kLater);
}

// (b, dim) -> k: the leading part has order k, the trailing one dim - k; 0 means no split.
TEST(SplitPoint, FallsOnAMultipleOfTheBlockNearTheMiddle) {
    struct Case {
        int b, dim, k;
    };
    const Case cases[] = {
        {64, 512, 256},  {96, 512, 288},   {32, 512, 256},   {64, 600, 320},
        {96, 1000, 480}, {128, 1024, 512}, {192, 1024, 576}, {192, 1200, 576},
        {96, 288, 192},  {64, 65, 64},     {64, 64, 0},      {192, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitPoint(c.dim, c.b), c.k) << c.b << ", " << c.dim;
}

// How many cuBLAS trsm and gemm calls body makes.
struct TrsmRoad {
    long solves = 0, products = 0;
};
template <class Body>
TrsmRoad RoadOf(Body body) {
    TrsmRoad road;
    for (const std::string& name : CallsOf(body)) {
        road.solves += name.find("trsm_v2") != std::string::npos;
        road.products += name.find("gemm_v2") != std::string::npos;
    }
    return road;
}

template <class T>
class TrsmRoadTest : public LibraryTest {};
TYPED_TEST_SUITE(TrsmRoadTest, AllTypes);

// From 512 in both dimensions trsm recurses, dividing the order of A into pieces of at most the
// block size: ceil(order / b) cuBLAS solves and one gemm between each two. Below 512 in either
// dimension, divided or not, it is one cuBLAS solve.
TYPED_TEST(TrsmRoadTest, RecursesFrom512InBothDimensions) {
    using T = TypeParam;
    struct Case {
        const char* options;
        int m, n;
        bool recursive;
    };
    const Case cases[] = {
        {"LLNN", 512, 512, true},   {"RUTN", 512, 600, true},  {"LUCN", 511, 4096, false},
        {"RLNU", 4096, 511, false}, {"LLTU", 600, 511, false}, {"RUNN", 511, 600, false},
    };
    const int b = SizesOfThisDevice().trsm[kTypeIndex<T>];
    for (const Case& c : cases) {
        const TriangularShape s(c.options, c.m, c.n);
        DeviceArray<T> da(Triangular<T>(s.order, s.lda, 1));
        DeviceArray<T> db(Random<T>(static_cast<std::size_t>(s.ldb) * s.n, 2));
        orvaStatus status = orvaUnspecifiedError;
        const TrsmRoad road = RoadOf([&] {
            status = Invoke(Blas<T>::deviceTrsm, s.side, s.uplo, s.transa, s.diag, s.m, s.n, T(1),
                            da.get(), s.lda, db.get(), s.ldb);
        });
        ASSERT_EQ(status, orvaNoError) << c.options;
        const long pieces = c.recursive ? (s.order + b - 1) / b : 1;
        EXPECT_EQ(road.solves, pieces) << c.options << " " << c.m << " x " << c.n;
        EXPECT_EQ(road.products, pieces - 1) << c.options << " " << c.m << " x " << c.n;
    }
}

using TrsmSplitTest = LibraryTest;

// A lower, non-transposed float solve of order 512 first solves rows 0..k-1, itself recursively,
// then one gemm sets rows k..511 to alpha B2 - A21 X1, and last solves those with alpha one. A
// failing cuBLAS call ends the solve, so failing the coupling gemm leaves rows 0..k-1 solved
// exactly as in the whole solve and rows k..511 as given, and failing the call after it shows
// what the gemm made of them. On 8.0 b = 96 and k = 288 (itself divided at 192 and 96, so the
// coupling gemm is the third); on 1.3 b = 64 and k = 256 (the fourth).
TEST_F(TrsmSplitTest, SolvesTheLeadingRowsThenCouplesThemInOneProduct) {
    const bool firstGeneration = CurrentArch() == 13;
    const int k = firstGeneration ? 256 : 288, coupling = firstGeneration ? 4 : 3;
    const int order = 512;
    const float alpha = 0.75f;
    const TriangularShape s("LLNN", order, order);
    const std::vector<float> a = Triangular<float>(order, s.lda, 3);
    const std::vector<float> b = Random<float>(static_cast<std::size_t>(s.ldb) * order, 4);
    DeviceArray<float> da(a);
    const auto solve = [&](long failing) {
        DeviceArray<float> db(b);
        orvaCpuFailCall(orvaCpuCublas, failing, 0);
        const orvaStatus status = orvaDeviceStrsm('L', 'L', 'N', 'N', order, order, alpha, da.get(),
                                                  s.lda, db.get(), s.ldb);
        EXPECT_EQ(status, failing == 0 ? orvaNoError : orvaBlasError) << failing;
        return db.ToHost();
    };
    const std::vector<float> whole = solve(0);  // the thread's handle exists from here

    // The coupling gemm's place among the cuBLAS calls of one solve.
    long cublasCalls = 0, products = 0, failAt = 0;
    for (const std::string& name : CallsOf([&] { solve(0); })) {
        if (name.rfind("cublas", 0) != 0) continue;
        ++cublasCalls;
        if (name.find("gemm_v2") != std::string::npos && ++products == coupling)
            failAt = cublasCalls;
    }
    ASSERT_GT(failAt, 0);
    const std::vector<float> beforeCoupling = solve(failAt), afterCoupling = solve(failAt + 1);

    for (int j = 0; j < order; ++j) {
        for (int i = 0; i < k; ++i) {
            ASSERT_EQ(At(beforeCoupling, i, j, s.ldb), At(whole, i, j, s.ldb)) << i << ", " << j;
            ASSERT_EQ(At(afterCoupling, i, j, s.ldb), At(whole, i, j, s.ldb)) << i << ", " << j;
        }
        for (int i = k; i < order; ++i) {
            ASSERT_EQ(At(beforeCoupling, i, j, s.ldb), At(b, i, j, s.ldb)) << i << ", " << j;
            double coupled = alpha * At(b, i, j, s.ldb);
            for (int l = 0; l < k; ++l)
                coupled -= double{At(a, i, l, s.lda)} * At(whole, l, j, s.ldb);
            ASSERT_NEAR(At(afterCoupling, i, j, s.ldb), coupled, 1e-5) << i << ", " << j;
        }
    }
}

}  // namespace
