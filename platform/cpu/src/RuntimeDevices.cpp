// The runtime's device calls.
#include "DeviceProperties.h"
#include "Devices.h"
#include "Export.h"
#include "LastError.h"

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaGetDeviceCount(int* count) {
    Enter("cudaGetDeviceCount", orvaCpuCallKinds, Here());
    if (count == nullptr) return Report(cudaErrorInvalidValue);
    *count = DeviceCount();
    // The count is written before the status is known, so a caller gets a number even when the
    // configuration reports an error.
    return Report(ConfigurationStatus());
}

ORVA_CPU_EXPORT cudaError_t cudaGetDeviceProperties(cudaDeviceProp* prop, int device) {
    Enter("cudaGetDeviceProperties", orvaCpuCallKinds, {device, 0});
    if (prop == nullptr) return Report(cudaErrorInvalidValue);
    // A refused number returns before the write, so *prop keeps its old contents.
    if (const cudaError_t e = CheckDevice(device)) return Report(e);
    *prop = DescribeDevice(device);
    return cudaSuccess;
}

ORVA_CPU_EXPORT cudaError_t cudaGetDevice(int* device) {
    Enter("cudaGetDevice", orvaCpuCallKinds, Here());
    if (device == nullptr) return Report(cudaErrorInvalidValue);
    // Unlike cudaGetDeviceCount, an error here leaves the output unwritten.
    if (const cudaError_t e = ConfigurationStatus()) return Report(e);
    *device = CurrentDeviceNumber();
    return cudaSuccess;
}

ORVA_CPU_EXPORT cudaError_t cudaSetDevice(int device) {
    Enter("cudaSetDevice", orvaCpuCallKinds, {device, 0});
    // Checking first means that a refused number leaves the current device as it was.
    if (const cudaError_t e = CheckDevice(device)) return Report(e);
    SetCurrentDevice(device);
    return cudaSuccess;
}

}  // extern "C"
