// The launch geometry of one kernel launch, built on the launch function's stack: 256 threads
// over a length, 16 x 16 over a matrix, N threads for StaticMap1D<N>.
#pragma once

#include <cuda_runtime.h>

namespace cudalib {

// a / b rounded up for a >= 0 and b >= 1; the truncated quotient for a <= 0.
int CeilDiv(int a, int b);

// The grid of a one-dimensional launch of n >= 1 threads in blocks of block.x: x up to the
// device's x limit, then y (under the same limit), then z.
dim3 GridFor1D(int n, dim3 block);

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

}  // namespace cudalib
