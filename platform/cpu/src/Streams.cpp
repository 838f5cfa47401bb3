/*
 * Resolves stream handles to a device and serial number, and passes work to that device's queue.
 * One table under a mutex maps the serial of each live stream to its device, and a handle merely
 * encodes the serial. Enqueue and Drain do not consult the table, so callers check the status from
 * LookUpStream first.
 */
#include "Streams.h"

#include <map>
#include <mutex>
#include <utility>

#include "Address.h"
#include "Devices.h"

namespace orvacpu {
namespace {

struct StreamTable {
    std::mutex mutex;
    // Only ever incremented, so the first stream gets 1, 0 stays free for the default stream, and
    // an old handle cannot match a newer stream.
    unsigned long long lastSerial = 0;
    std::map<unsigned long long, int> devices;  // live streams by serial number
};

// Never destroyed, so streams can still be used while the process exits.
StreamTable& Table() {
    static StreamTable* table = new StreamTable;
    return *table;
}

}  // namespace

StreamRef LookUpStream(cudaStream_t stream) {
    if (stream == nullptr) {
        int device = 0;
        const cudaError_t status = CurrentDevice(&device);
        return {status, {device, 0}};
    }
    const unsigned long long serial = DecodeHandle(stream, kStreamTag);
    // The serial is set to ~0 so that a handle that does not decode is not mistaken for default
    // stream 0.
    if (serial == 0) return {cudaErrorInvalidResourceHandle, {-1, ~0ULL}};
    StreamTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.devices.find(serial);
    if (it == table.devices.end()) return {cudaErrorInvalidResourceHandle, {-1, serial}};
    return {cudaSuccess, {it->second, serial}};
}

cudaStream_t CreateStream(int device) {
    StreamTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const unsigned long long serial = ++table.lastSerial;
    table.devices[serial] = device;
    return EncodeHandle<cudaStream_t>(kStreamTag, serial);
}

bool DestroyStream(cudaStream_t stream) {
    StreamTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.devices.erase(DecodeHandle(stream, kStreamTag)) != 0;
}

int LiveStreams() {
    StreamTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return static_cast<int>(table.devices.size());
}

void Enqueue(Where where, WorkQueue::Work work) {
    DeviceSlot(where.device).queue.Push(where.stream, std::move(work));
}

cudaError_t Drain(Where where) {
    Device& slot = DeviceSlot(where.device);
    slot.queue.RunFor(where.stream);
    // Taken after the queue has run, so that failures of the launches just run are included.
    return slot.TakeLaunchFailure();
}

}  // namespace orvacpu
