#include "lapack/Geometry.h"

#include <limits>

#include "core/Devices.h"

namespace cudalib {

namespace {

// A grid limit of the current device as a bound. A device that reports no limit (0) gets its
// work as one grid, and the runtime judges that launch: no split can stall on a limit of 0.
int Bound(int limit) { return limit > 0 ? limit : std::numeric_limits<int>::max(); }

}  // namespace

int CeilDiv(int a, int b) { return a / b + (a % b > 0 ? 1 : 0); }

dim3 GridFor1D(int n, dim3 block, const int limits[3]) {
    const auto threads = static_cast<long long>(block.x);
    const auto ceilDiv = [](long long a, long long b) { return a / b + (a % b > 0 ? 1 : 0); };
    auto x = static_cast<unsigned>(ceilDiv(n, threads));
    while (x > static_cast<unsigned>(Bound(limits[0]))) x >>= 1;
    auto y = static_cast<unsigned>(ceilDiv(n, threads * x));
    while (y > static_cast<unsigned>(Bound(limits[1]))) y >>= 1;
    const auto z = static_cast<unsigned>(ceilDiv(n, threads * x * y));
    return dim3(x, y, z);
}

dim3 GridFor1D(int n, dim3 block) {
    int limits[3];
    CurrentMaxGridSize(limits);
    return GridFor1D(n, block, limits);
}

SliceReach ReachOf(dim3 block) {
    int limits[3];
    CurrentMaxGridSize(limits);
    const std::int64_t rows = std::int64_t{Bound(limits[0])} * block.x;
    return {rows, std::min(rows, std::int64_t{Bound(limits[1])} * block.y)};
}

dim3 Map1D::blockDim() const {
    if (blockSize != 0) return dim3(static_cast<unsigned>(blockSize), 1, 1);
    switch (sizeClass) {
        case 2:
            return dim3(64, 1, 1);
        case 3:
            return dim3(16, 1, 1);
        default:
            return dim3(256, 1, 1);
    }
}

dim3 Map1D::gridDim() const { return GridFor1D(n, blockDim()); }

dim3 Map2D::blockDim() const {
    if (blockX == 0) return dim3(16, 16, 1);
    return dim3(static_cast<unsigned>(blockX), static_cast<unsigned>(blockY), 1);
}

dim3 Map2D::gridDim() const {
    const dim3 block = blockDim();
    return dim3(static_cast<unsigned>(CeilDiv(m, static_cast<int>(block.x))),
                static_cast<unsigned>(CeilDiv(n, static_cast<int>(block.y))), 1);
}

}  // namespace cudalib
