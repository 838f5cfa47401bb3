// The library's knowledge of the GPUs: a table of their properties filled once, a small cache
// per device that every entry consults, and the compute-capability queries derived from it.
// The library selects no device itself: it runs on the device current for the calling thread.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <string>
#include <type_traits>

#include "orvadev/Complex.h"

#include "core/ThreadContext.h"

struct DeviceRecord {
    cudaDeviceProp props;
    int major;
    int minor;
    int arch;  // major * 10 + minor: 13 for 1.3, 20 for 2.0
};

struct DeviceVersion {
    int major;
    int minor;
    int arch;
};

extern DeviceRecord deviceTable[kMaxDevices];

int RawDeviceCount();
// The usable devices: none when the only one is the runtime's emulation device or predates 1.0.
// Devices numbered kMaxDevices and above are counted but have no place in the tables.
int DeviceCount();
// Whether the device number indexes the per-device arrays: 0 to kMaxDevices - 1.
bool InDeviceTable(int device);
// Whether the table holds a record of the device: it was counted when the table was filled, at
// the library's first look at the devices, and has a place there. Only such devices are served; a
// device that joined the process later is refused as one numbered kMaxDevices or above is.
bool HasDeviceRecord(int device);
// A device with a record that the runtime still counts.
bool IsValidDevice(int device);
cudaDeviceProp GetDeviceProperties(int device);
void FillDeviceTable();

DeviceVersion GetDeviceVersion(int device);
bool HasDouble(int device);
bool IsFermi(int device);
// Whether the device copies memory while it runs a kernel.
bool CanOverlap(int device);
void CurrentMaxGridSize(int out[3]);
std::string DeviceName(int device);
std::size_t DeviceTotalMemory(int device);
std::string DeviceMemoryString(int device);

// The largest pitch, in bytes, that a 2-D copy of the runtime is given.
constexpr std::size_t MaxPitch() { return 0x7fffffff; }

int CurrentDevice();
// Fills the current device's cache entry on its first use and returns the device.
int InitCurrentDevice();
// The current device's cached compute capability code, 0 before its cache entry is filled.
int CurrentArch();

bool SupportsDoublePrecision(int device);

// Single precision runs everywhere, double precision from compute capability 1.3. The null
// pointer only selects the element type.
template <class T>
bool SupportsPrecision(int device, T*) {
    if constexpr (std::is_same_v<typename orva::ToReal<T>::type, float>) {
        return true;
    } else {
        return SupportsDoublePrecision(device);
    }
}

// The element multiple from which padded leading dimensions and block sizes derive.
template <class T>
int BlockMultiple(int arch);

struct PrefixedValue {
    double value;
    char prefix;
};
// Scales value down by powers of base, to at most seven steps: " KMGTPEH".
PrefixedValue ScaleToPrefix(double value, double base);
