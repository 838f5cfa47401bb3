// The four exported device functions and the text that describes a device.
#include <cstdio>
#include <cstring>

#include "core/Devices.h"
#include "core/EntryFrame.h"
#include "core/Status.h"

// Divides by base until the value drops below it, counting the steps as an index into the
// prefixes: 1536 with base 1024 takes one step and gives 1.5 and 'K'. The limit of seven keeps the
// index on the last letter however large the value is.
PrefixedValue ScaleToPrefix(double value, double base) {
    static const char prefixes[] = " KMGTPEH";
    if (value == 0) return {0, ' '};
    const double reciprocal = 1 / base;
    int index = 0;
    while (index < 7 && value >= base) {
        value *= reciprocal;
        ++index;
    }
    return {value, prefixes[index]};
}

std::string DeviceMemoryString(int device) {
    const auto bytes = static_cast<unsigned long long>(DeviceTotalMemory(device));
    const PrefixedValue scaled = ScaleToPrefix(static_cast<double>(bytes), 1024);
    char text[128] = {};
    // The value is rounded to whole units, so 6442450944 bytes read "6 GB".
    std::snprintf(text, sizeof text, "%.0f %cB", scaled.value, scaled.prefix);
    return text;
}

extern "C" {

ORVA_API orvaStatus orvaGetDeviceCount(int* num) {
    return RunManagementCall([&] {
        if (!num) ThrowArgumentError(-1);
        *num = DeviceCount();
    });
}

ORVA_API orvaStatus orvaSelectDevice(int device) {
    return RunManagementCall([&] {
        if (!IsValidDevice(device)) ThrowArgumentError(-1);
        const cudaError_t result = cudaSetDevice(device);
        if (result != cudaSuccess) {
            cudaGetLastError();
            // Thrown directly rather than through CheckCudaError, so that a code 2 from the
            // selection is also reported as a runtime error with its code, not as insufficient
            // memory.
            throw cudalib::CudaRuntimeException(result);
        }
    });
}

ORVA_API orvaStatus orvaGetExecutingDevice(int* device) {
    // The management frame does not test for initialisation, so this function does.
    if (!libraryInitialized.load(std::memory_order_acquire)) {
        orvaSetLastStatus(orvaNotInitialized);
        return orvaNotInitialized;
    }
    InitCurrentDevice();
    return RunManagementCall([&] {
        if (!device) ThrowArgumentError(-1);
        *device = CurrentDevice();
    });
}

ORVA_API orvaStatus orvaGetDeviceInfo(int device, char* buf, int bufsize) {
    return RunManagementCall([&] {
        if (!IsValidDevice(device)) ThrowArgumentError(-1);
        if (!buf) ThrowArgumentError(-2);
        if (bufsize < 1) ThrowArgumentError(-3);
        const std::string text = DeviceName(device) + " (" + DeviceMemoryString(device) + ")";
        // strncpy writes no terminator when the text fills the buffer; the line below then
        // overwrites the last character. A bufsize of 5 keeps four.
        std::strncpy(buf, text.c_str(), static_cast<std::size_t>(bufsize));
        buf[bufsize - 1] = 0;
    });
}

}  // extern "C"
