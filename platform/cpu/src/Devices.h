// The devices of the process: their descriptions, memory accounting and work queues, and the
// calling thread's current device.
#pragma once

#include <atomic>
#include <cstddef>

#include <cuda_runtime_api.h>

#include "DeviceList.h"
#include "Entry.h"
#include "WorkQueue.h"

namespace orvacpu {

// One device slot. Slots are never destroyed and outlive a reconfiguration, so live allocations
// and queued work stay attached to their slot whatever the description becomes.
struct Device {
    std::atomic<int> major{8};
    std::atomic<int> minor{0};
    std::atomic<int> engines{1};
    std::atomic<std::size_t> limit{0};
    std::atomic<std::size_t> inUse{0};
    WorkQueue queue;
    // A launch that failed while it ran, as queued work: reported by the next wait on the device,
    // once, as a GPU reports an asynchronous failure (a GPU's context stays broken; here the
    // device works on).
    std::atomic<cudaError_t> launchFailure{cudaSuccess};

    // Accounts bytes more in use; false, changing nothing, if that would pass the limit.
    bool Reserve(std::size_t bytes);
    void Release(std::size_t bytes) { inUse.fetch_sub(bytes); }
    cudaError_t TakeLaunchFailure() { return launchFailure.exchange(cudaSuccess); }
};

// The slot of a device number in [0, kMaxDevices); the caller checks the number.
Device& DeviceSlot(int device);

// cudaSuccess if the device exists; cudaErrorInvalidDevice if it does not, or the reason why
// the configuration has no devices.
cudaError_t CheckDevice(int device);

// The calling thread's current device, checked as by CheckDevice.
cudaError_t CurrentDevice(int* device);

// The thread's current device number, unchecked: 0 until the thread sets one.
int CurrentDeviceNumber();
void SetCurrentDevice(int device);

// The current device's default stream, as the record names it.
inline Where Here() { return {CurrentDeviceNumber(), 0}; }

// The number of devices (0 when the configuration failed), and why there are none.
int DeviceCount();
cudaError_t ConfigurationStatus();

// Runs all queued work of every device slot.
void DrainAllDevices();

// Replaces the devices with those of the list (see ParseDeviceList; null: the environment's).
// False for a malformed list, which changes nothing.
bool Configure(const char* list);

}  // namespace orvacpu
