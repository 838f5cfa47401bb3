#include "lapack/Geometry.h"

#include <gtest/gtest.h>

#include "LibraryTest.h"
#include "core/Devices.h"

namespace {

using cudalib::CeilDiv;
using cudalib::GridFor1D;

bool Equal(dim3 a, dim3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(Geometry, CeilDivTruncatesBelowZero) {
    EXPECT_EQ(CeilDiv(0, 16), 0);
    EXPECT_EQ(CeilDiv(16, 16), 1);
    EXPECT_EQ(CeilDiv(17, 16), 2);
    EXPECT_EQ(CeilDiv(-5, 16), 0);
}

TEST(Geometry, MapsGiveTheirBlocksAndGrids) {
    cudalib::Map1D one(1000);
    EXPECT_TRUE(Equal(one.blockDim(), dim3(256)));
    for (const auto& [sizeClass, threads] :
         {std::pair{0, 256u}, {1, 256u}, {2, 64u}, {3, 16u}, {7, 256u}}) {
        one.sizeClass = sizeClass;
        EXPECT_EQ(one.blockDim().x, threads) << sizeClass;
    }
    one.blockSize = 32;
    EXPECT_EQ(one.blockDim().x, 32u);
    EXPECT_TRUE(Equal(cudalib::Map2D(17, 1).blockDim(), dim3(16, 16, 1)));
    EXPECT_TRUE(Equal(cudalib::Map2D(17, 1).gridDim(), dim3(2, 1, 1)));
    EXPECT_TRUE(Equal(cudalib::Map2D(20, 20, 8, 4).gridDim(), dim3(3, 5, 1)));
    EXPECT_TRUE(Equal(cudalib::Map2D(20, 20, 0, 4).blockDim(), dim3(16, 16, 1)));
}

using GeometryOnDevice = LibraryTest;

// The grid always covers the length; with the x limit of 65535 it takes the documented shapes.
TEST_F(GeometryOnDevice, OneDimensionalGridsStayWithinTheXLimit) {
    int limits[3];
    CurrentMaxGridSize(limits);
    struct Case {
        int n;
        dim3 grid;
    };
    const Case cases[] = {{1, dim3(1, 1, 1)},
                          {256, dim3(1, 1, 1)},
                          {257, dim3(2, 1, 1)},
                          {1000, dim3(4, 1, 1)},
                          {16776960, dim3(65535, 1, 1)},
                          {16776961, dim3(32768, 2, 1)},
                          {20000000, dim3(39062, 3, 1)},
                          {2147483647, dim3(32768, 256, 1)}};
    for (const Case& c : cases) {
        const dim3 grid = GridFor1D(c.n, dim3(256));
        EXPECT_GE(std::uint64_t{grid.x} * grid.y * grid.z * 256, std::uint64_t(c.n)) << c.n;
        EXPECT_LE(grid.x, static_cast<unsigned>(limits[0]));
        if (limits[0] == 65535) {
            EXPECT_TRUE(Equal(grid, c.grid)) << c.n;
        }
    }
    EXPECT_TRUE(Equal(cudalib::StaticMap1D<128>(1000).gridDim(), dim3(8, 1, 1)));
    EXPECT_TRUE(Equal(cudalib::StaticMap1D<64>(1000).blockDim(), dim3(64, 1, 1)));
}

}  // namespace
