#include "Devices.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace orvacpu {
namespace {

// Trivially destructible, so it is safe to use during thread and process exit.
thread_local int currentDevice = 0;

struct DeviceTable {
    std::mutex configMutex;
    std::atomic<int> count{0};
    std::atomic<cudaError_t> status{cudaSuccess};
    Device slots[kMaxDevices];
};

std::size_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::size_t{1} << 30;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

void Describe(Device& slot, Capability cc) {
    slot.major = cc.major;
    slot.minor = cc.minor;
    slot.engines = cc.major == 1 && cc.minor == 0 ? 0 : 1;
    slot.limit = PhysicalMemory();
}

bool Apply(DeviceTable& table, const char* list) {
    std::vector<Capability> devices;
    if (!ParseDeviceList(list, &devices)) return false;
    std::lock_guard<std::mutex> lock(table.configMutex);
    for (Device& slot : table.slots) slot.queue.RunAll();
    for (std::size_t i = 0; i < devices.size(); ++i) Describe(table.slots[i], devices[i]);
    table.count = static_cast<int>(devices.size());
    table.status = cudaSuccess;
    return true;
}

// The environment is read once, when the table is first used. A malformed list leaves the
// process without devices, failing with cudaErrorInitializationError rather than running on
// devices other than those asked for.
DeviceTable* Load() {
    DeviceTable* table = new DeviceTable;
    if (!Apply(*table, std::getenv("ORVA_CPU_DEVICES"))) {
        table->status = cudaErrorInitializationError;
    }
    return table;
}

// Never destroyed, so calls made while the process exits find it intact.
DeviceTable& Table() {
    static DeviceTable* table = Load();
    return *table;
}

}  // namespace

bool Device::Reserve(std::size_t bytes) {
    std::size_t used = inUse.load();
    do {
        const std::size_t cap = limit.load();
        if (used > cap || bytes > cap - used) return false;
    } while (!inUse.compare_exchange_weak(used, used + bytes));
    return true;
}

Device& DeviceSlot(int device) { return Table().slots[device]; }

cudaError_t CheckDevice(int device) {
    const DeviceTable& table = Table();
    if (table.status != cudaSuccess) return table.status;
    return device >= 0 && device < table.count ? cudaSuccess : cudaErrorInvalidDevice;
}

cudaError_t CurrentDevice(int* device) {
    *device = currentDevice;
    return CheckDevice(currentDevice);
}

int CurrentDeviceNumber() { return currentDevice; }
void SetCurrentDevice(int device) { currentDevice = device; }

int DeviceCount() { return Table().count; }
cudaError_t ConfigurationStatus() { return Table().status; }

void DrainAllDevices() {
    for (Device& slot : Table().slots) slot.queue.RunAll();
}

bool Configure(const char* list) {
    if (list == nullptr) list = std::getenv("ORVA_CPU_DEVICES");
    return Apply(Table(), list);
}

}  // namespace orvacpu
