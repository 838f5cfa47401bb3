// What cudaGetDeviceProperties reports for a device.
#pragma once

#include <cstddef>

#include <cuda_runtime_api.h>

namespace orvacpu {

// The widest pitch a 2-D copy accepts, on every device.
constexpr std::size_t kMaxPitch = 2147483647;

// The properties of an existing device: the limits of a GPU of its compute capability, the
// memory limit and copy engines that the device was given, and the host's core count.
cudaDeviceProp DescribeDevice(int device);

// Only the compute capability and the limits that follow from it (threads, grid, shared memory,
// registers, warp), cheaply enough for every launch; the other fields are 0.
cudaDeviceProp DeviceLimits(int device);

}  // namespace orvacpu
