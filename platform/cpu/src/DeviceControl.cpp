// The control calls that describe devices.
#include "Devices.h"
#include "Export.h"

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT int orvaCpuConfigure(const char* devices) { return Configure(devices) ? 0 : 1; }

// A number that names no device is ignored, as the runtime would refuse it.
ORVA_CPU_EXPORT void orvaCpuSetOverlap(int device, int canOverlap) {
    if (CheckDevice(device) == cudaSuccess)
        DeviceSlot(device).engines = canOverlap > 0 ? canOverlap : 0;
}

ORVA_CPU_EXPORT void orvaCpuSetMemoryLimit(int device, size_t bytes) {
    if (CheckDevice(device) == cudaSuccess) DeviceSlot(device).limit = bytes;
}

ORVA_CPU_EXPORT size_t orvaCpuDeviceBytesInUse(int device) {
    return device >= 0 && device < kMaxDevices ? DeviceSlot(device).inUse.load() : 0;
}

}  // extern "C"
