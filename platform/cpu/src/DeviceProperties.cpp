/*
 * Builds property records from a device slot. The launch limits derive from the compute capability
 * alone, and the full description starts from them and adds the slot's memory limit and engines
 * and the host's cores. Neither function checks the device number.
 */
#include "DeviceProperties.h"

#include <cstdio>
#include <thread>

#include "Devices.h"

namespace orvacpu {
namespace {

// Launch limits, set by the compute capability as on the GPUs of that generation.
void SetLimits(cudaDeviceProp& p) {
    const bool first = p.major < 2;
    p.maxThreadsPerBlock = first ? 512 : 1024;
    p.maxThreadsDim[0] = first ? 512 : 1024;
    p.maxThreadsDim[1] = first ? 512 : 1024;
    p.maxThreadsDim[2] = 64;
    p.maxGridSize[0] = p.major >= 3 ? 2147483647 : 65535;
    p.maxGridSize[1] = 65535;
    p.maxGridSize[2] = first ? 1 : 65535;
    p.sharedMemPerBlock = static_cast<std::size_t>(first ? 16 : 48) << 10;
    const bool small = p.major < 1 || (p.major == 1 && p.minor < 2);
    // Capabilities 1.0 and 1.1 get 8192, the rest of 1.x 16384, 2.x 32768, and 3.0 upwards 65536.
    p.regsPerBlock = first ? (small ? 8192 : 16384) : p.major < 3 ? 32768 : 65536;
    p.warpSize = 32;
}

int Cores() {
    const unsigned cores = std::thread::hardware_concurrency();
    // The standard library returns 0 when it cannot tell the core count; one core is reported
    // then.
    return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

cudaDeviceProp DeviceLimits(int device) {
    const Device& slot = DeviceSlot(device);
    cudaDeviceProp p{};
    p.major = slot.major;
    p.minor = slot.minor;
    SetLimits(p);
    return p;
}

cudaDeviceProp DescribeDevice(int device) {
    const Device& slot = DeviceSlot(device);
    cudaDeviceProp p = DeviceLimits(device);
    std::snprintf(p.name, sizeof p.name, "Host CPU emulating compute capability %d.%d", p.major,
                  p.minor);
    p.totalGlobalMem = slot.limit;
    p.memPitch = kMaxPitch;
    p.totalConstMem = std::size_t{64} << 10;
    p.multiProcessorCount = Cores();
    p.asyncEngineCount = slot.engines;
    return p;
}

}  // namespace orvacpu
