// The launch geometry of one kernel launch, built on the launch function's stack: 256 threads
// over a length, 16 x 16 over a matrix, N threads for StaticMap1D<N>.
#pragma once

#include <cuda_runtime.h>

#include <algorithm>
#include <cstdint>

namespace cudalib {

// a / b rounded up for a >= 0 and b >= 1; the truncated quotient for a <= 0.
int CeilDiv(int a, int b);

// The grid of a one-dimensional launch of n >= 1 threads in blocks of block.x: x up to the
// device's x limit, then y up to its y limit, then z for the rest. The grid always covers n: a
// length that needs more than the z limit gets a z past it, which the runtime refuses, never a
// grid that covers less. A dimension whose limit reads 0 is bounded by nothing.
dim3 GridFor1D(int n, dim3 block);
// The same under the grid limits x, y and z given.
dim3 GridFor1D(int n, dim3 block, const int limits[3]);

class MapBase {
  public:
    virtual dim3 blockDim() const = 0;
    virtual dim3 gridDim() const = 0;

  protected:
    ~MapBase() = default;
};

// sizeClass picks a block size when none is given: 1 or any other value 256, 2 64, 3 16.
class DynamicMapBase : public MapBase {
  public:
    int sizeClass = 0;

  protected:
    ~DynamicMapBase() = default;
};

class StaticMapBase : public MapBase {
  protected:
    ~StaticMapBase() = default;
};

struct Map1DBase {
    int n;
};

struct Map2DBase {
    int m;
    int n;
};

class Map1D : public Map1DBase, public DynamicMapBase {
  public:
    explicit Map1D(int length, int threads = 0) : Map1DBase{length}, blockSize(threads) {}
    dim3 blockDim() const override;
    dim3 gridDim() const override;

    int blockSize;
};

class Map2D : public Map2DBase, public DynamicMapBase {
  public:
    Map2D(int rows, int cols, int x = 0, int y = 0) : Map2DBase{rows, cols}, blockX(x), blockY(y) {}
    dim3 blockDim() const override;
    dim3 gridDim() const override;

    int blockX;
    int blockY;
};

template <unsigned N>
class StaticMap1D : public Map1DBase, public StaticMapBase {
  public:
    explicit StaticMap1D(int length) : Map1DBase{length} {}
    dim3 blockDim() const override { return dim3(N, 1, 1); }
    dim3 gridDim() const override { return GridFor1D(n, blockDim()); }
};

// A launch whose grid and block its launch function gives outright.
struct FixedMap {
    dim3 grid;
    dim3 block;
    dim3 gridDim() const { return grid; }
    dim3 blockDim() const { return block; }
};

// The map of the triangle kernels, named only as their template argument: no launch builds one.
struct TriangularMap2D;

// Rows [row, row + rows) and columns [col, col + cols) of a launch's work; the lines of a launch
// that has one thread per line are its rows, with cols = 1.
struct Slice {
    int row, col, rows, cols;
    // A slice starts on the diagonal or lies wholly above or below it.
    bool OnDiagonal() const { return row == col; }
    bool Above() const { return row < col; }
};

// The most rows and columns that one grid of blocks of block covers on the current device:
// block.x times the x limit and block.y times the y limit, the columns no more than the rows. A
// limit that the device does not report (0) bounds nothing.
struct SliceReach {
    std::int64_t rows, cols;
};
SliceReach ReachOf(dim3 block);

// Calls launch(slice) for slices that cover the m x n work once, each within one grid of blocks
// of block on the current device; work that one grid covers is the one slice (0, 0, m, n). Within
// each range of columns come the slices above the diagonal, then the one that starts on it, then
// those below: a kernel that tells the triangles apart by its own indices sees them right in a
// slice on the diagonal, and a slice off it lies wholly in one triangle.
template <class Launch>
void ForEachSlice(int m, int n, dim3 block, Launch launch) {
    const SliceReach most = ReachOf(block);
    const auto take = [&](std::int64_t row, std::int64_t col, std::int64_t rows,
                          std::int64_t cols) {
        launch(Slice{static_cast<int>(row), static_cast<int>(col), static_cast<int>(rows),
                     static_cast<int>(cols)});
    };
    for (std::int64_t col = 0; col < n; col += most.cols) {
        const std::int64_t cols = std::min<std::int64_t>(most.cols, n - col);
        const std::int64_t split = std::min<std::int64_t>(col, m);
        for (std::int64_t row = 0; row < split; row += most.rows)
            take(row, col, std::min(most.rows, split - row), cols);
        for (std::int64_t row = split; row < m; row += most.rows)
            take(row, col, std::min<std::int64_t>(most.rows, m - row), cols);
    }
}

}  // namespace cudalib
