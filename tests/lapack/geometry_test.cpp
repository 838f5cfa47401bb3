#include "lapack/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// Each dimension keeps its own limit, and the grid covers the length even where that needs a z
// past the z limit, which the runtime then refuses.
TEST(Geometry, OneDimensionalGridsKeepEachDimensionsLimit) {
    struct Case {
        int n;
        int limits[3];
        dim3 grid;
    };
    const Case cases[] = {{50000, {1000, 10, 1000}, dim3(781, 8, 9)},
                          {50000, {1000, 1000, 10}, dim3(781, 65, 1)},
                          {100, {4, 4, 4}, dim3(3, 4, 9)},
                          {100, {0, 0, 0}, dim3(100, 1, 1)}};
    for (const Case& c : cases) {
        const dim3 grid = GridFor1D(c.n, dim3(1), c.limits);
        EXPECT_TRUE(Equal(grid, c.grid)) << c.n << " under " << c.limits[1];
        EXPECT_GE(std::uint64_t{grid.x} * grid.y * grid.z, std::uint64_t(c.n));
    }
}

bool Equal(const cudalib::Slice& a, const cudalib::Slice& b) {
    return a.row == b.row && a.col == b.col && a.rows == b.rows && a.cols == b.cols;
}

// The slices cover the work once, each within one grid of the device (1.x: 65535 blocks in x,
// later: 2^31 - 1; 65535 in y on all), and a slice that starts off the diagonal lies wholly to one
// side of it. The shapes: more columns than the y limit covers, more rows than a 1.x x limit
// covers, the lines of a one-row launch, and a square that crosses both.
TEST_F(GeometryOnDevice, SlicesCoverTheWorkWithinTheGridLimits) {
    using cudalib::Slice;
    int limits[3];
    CurrentMaxGridSize(limits);
    const bool first = limits[0] == 65535;
    constexpr int w = 65535 * 16;  // the columns, and on 1.x the rows, of one 16 x 16 grid
    struct Case {
        int m, n;
        dim3 block;
        std::vector<Slice> firstSlices, laterSlices;
    };
    const std::vector<Case> cases = {
        {1,
         1100000,
         dim3(16, 16),
         {{0, 0, 1, w}, {0, w, 1, 1100000 - w}},
         {{0, 0, 1, w}, {0, w, 1, 1100000 - w}}},
        {1100000, 2, dim3(16, 16), {{0, 0, w, 2}, {w, 0, 1100000 - w, 2}}, {{0, 0, 1100000, 2}}},
        {65535 * 128 + 1,
         1,
         dim3(128),
         {{0, 0, 65535 * 128, 1}, {65535 * 128, 0, 1, 1}},
         {{0, 0, 65535 * 128 + 1, 1}}},
        {1100000,
         1100000,
         dim3(16, 16),
         {{0, 0, w, w},
          {w, 0, 1100000 - w, w},
          {0, w, w, 1100000 - w},
          {w, w, 1100000 - w, 1100000 - w}},
         {{0, 0, 1100000, w}, {0, w, w, 1100000 - w}, {w, w, 1100000 - w, 1100000 - w}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << " over " << c.block.x);
        std::vector<Slice> slices;
        cudalib::ForEachSlice(c.m, c.n, c.block, [&](const Slice& s) { slices.push_back(s); });
        std::int64_t covered = 0;
        for (const Slice& s : slices) {
            EXPECT_LE(cudalib::CeilDiv(s.rows, static_cast<int>(c.block.x)), limits[0]);
            EXPECT_LE(cudalib::CeilDiv(s.cols, static_cast<int>(c.block.y)), limits[1]);
            const bool above = s.row + s.rows <= s.col, below = s.row >= s.col + s.cols;
            EXPECT_TRUE(s.OnDiagonal() || (s.Above() ? above : below)) << s.row << ", " << s.col;
            covered += std::int64_t{s.rows} * s.cols;
        }
        EXPECT_EQ(covered, std::int64_t{c.m} * c.n);
        const std::vector<Slice>& expected = first ? c.firstSlices : c.laterSlices;
        ASSERT_EQ(slices.size(), expected.size());
        for (std::size_t k = 0; k < slices.size(); ++k)
            EXPECT_TRUE(Equal(slices[k], expected[k])) << k;
    }
}

}  // namespace
