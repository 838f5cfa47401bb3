/*
 * Answers questions about the GPUs from two stores, each filled lazily under its own mutex and
 * published by an atomic flag. The device table is filled on the first lookup of a record and
 * holds the runtime's properties; the per-device cache is filled from that table by
 * InitCurrentDevice. CurrentArch and SupportsDoublePrecision read only the cache, so
 * InitCurrentDevice has to run first for the device in question.
 */
#include "core/Devices.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/CudaErrors.h"
#include "orvadev/Complex.h"

namespace {

// Filled once each; read without a lock once filled.
std::mutex tableMutex;
std::mutex cacheMutex;
std::atomic<bool> deviceTableFilled{false};
// A plain int suffices because readers reach it only after FillDeviceTable has seen or set the
// flag.
int recordedDevices = 0;  // written before deviceTableFilled is set
std::atomic<bool> deviceReady[kMaxDevices];
std::atomic<bool> deviceHasDouble[kMaxDevices];
std::atomic<int> deviceArch[kMaxDevices];

constexpr int kEmulationDevice = 9999;

const DeviceRecord& Record(int device) {
    // The zeroed record stands for a device without one: its arch is 0, so it has no double
    // precision, and its name is empty.
    static const DeviceRecord none{};
    return HasDeviceRecord(device) ? deviceTable[device] : none;
}

}  // namespace

int RawDeviceCount() {
    int count = 0;
    cudalib::CudaErrorCheck(cudaGetDeviceCount(&count));
    return count;
}

int DeviceCount() {
    const int count = RawDeviceCount();
    if (count == 1) {
        // Asks the runtime and not the table: FillDeviceTable calls this function while it holds
        // tableMutex, and a table lookup would try to lock that mutex again.
        const cudaDeviceProp props = GetDeviceProperties(0);
        if (props.major < 1 || (props.major == kEmulationDevice && props.minor == kEmulationDevice))
            return 0;
    }
    return count;
}

bool InDeviceTable(int device) { return device >= 0 && device < kMaxDevices; }

bool HasDeviceRecord(int device) {
    FillDeviceTable();
    return device >= 0 && device < recordedDevices;
}

bool IsValidDevice(int device) { return HasDeviceRecord(device) && device < DeviceCount(); }

cudaDeviceProp GetDeviceProperties(int device) {
    cudaDeviceProp props{};
    cudalib::CudaErrorCheck(cudaGetDeviceProperties(&props, device));
    return props;
}

void FillDeviceTable() {
    if (deviceTableFilled.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(tableMutex);
    // Another thread may have filled the table while this one waited for the lock. If a query
    // below throws, the flag stays false and the next call tries again.
    if (deviceTableFilled.load(std::memory_order_relaxed)) return;
    const int count = std::min(DeviceCount(), kMaxDevices);
    for (int i = 0; i < count; ++i) {
        DeviceRecord& record = deviceTable[i];
        record.props = GetDeviceProperties(i);
        record.major = record.props.major;
        record.minor = record.props.minor;
        record.arch = record.major * 10 + record.minor;
    }
    recordedDevices = count;
    deviceTableFilled.store(true, std::memory_order_release);
}

DeviceVersion GetDeviceVersion(int device) {
    const DeviceRecord& r = Record(device);
    return {r.major, r.minor, r.arch};
}

bool HasDouble(int device) { return Record(device).arch >= 13; }
bool IsFermi(int device) { return Record(device).arch >= 20; }
bool CanOverlap(int device) { return Record(device).props.asyncEngineCount != 0; }

void CurrentMaxGridSize(int out[3]) {
    const cudaDeviceProp& props = Record(CurrentDevice()).props;
    for (int i = 0; i < 3; ++i) out[i] = props.maxGridSize[i];
}

std::string DeviceName(int device) { return Record(device).props.name; }
std::size_t DeviceTotalMemory(int device) { return Record(device).props.totalGlobalMem; }

int CurrentDevice() {
    int device = 0;
    if (cudaGetDevice(&device) != cudaSuccess) return 0;
    return device;
}

int InitCurrentDevice() {
    const int device = CurrentDevice();
    // The record test must come first, since it keeps a device number beyond the arrays from being
    // used as an index.
    if (!HasDeviceRecord(device) || deviceReady[device].load(std::memory_order_acquire))
        return device;
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (!deviceReady[device].load(std::memory_order_relaxed)) {
        // The record test above has already filled the table, so these lookups do not take
        // tableMutex while cacheMutex is held.
        deviceHasDouble[device].store(HasDouble(device));
        deviceArch[device].store(GetDeviceVersion(device).arch);
        // Set last, with release order, so that a thread that sees the flag also sees both values.
        deviceReady[device].store(true, std::memory_order_release);
    }
    return device;
}

int CurrentArch() {
    const int device = CurrentDevice();
    return InDeviceTable(device) ? deviceArch[device].load() : 0;
}

bool SupportsDoublePrecision(int device) {
    return InDeviceTable(device) && deviceHasDouble[device];
}

template <class T>
int BlockMultiple(int arch) {
    // For double, arch 13 gives 48 and arch 20 gives 64. An arch of 0, which CurrentArch returns
    // for an unfilled entry, counts as a later generation.
    const bool firstGeneration = arch >= 10 && arch <= 13;
    if constexpr (std::is_same_v<T, float>) return firstGeneration ? 32 : 96;
    if constexpr (std::is_same_v<T, double>) return firstGeneration ? 48 : 64;
    if constexpr (std::is_same_v<T, orva::Complex<float>>) return firstGeneration ? 32 : 64;
    if constexpr (std::is_same_v<T, orva::Complex<double>>) return firstGeneration ? 48 : 32;
    if constexpr (std::is_same_v<T, int>) return 32;
}

template int BlockMultiple<float>(int);
template int BlockMultiple<double>(int);
template int BlockMultiple<orva::Complex<float>>(int);
template int BlockMultiple<orva::Complex<double>>(int);
template int BlockMultiple<int>(int);
