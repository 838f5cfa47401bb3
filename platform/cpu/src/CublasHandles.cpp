// cuBLAS handles: creation, destruction and their settings. The legacy error state is not
// touched here.
#include <cublas_api.h>

#include <map>
#include <mutex>

#include "Address.h"
#include "CublasHandles.h"
#include "Devices.h"
#include "Export.h"
#include "Versions.h"

using namespace orvacpu;

namespace {

// The handles created and not yet destroyed, by serial number; the mutex guards both the counter
// and the map.
struct HandleTable {
    std::mutex mutex;
    // Incremented before use, so the first handle gets 1 and no live handle has serial 0.
    // DecodeHandle gives 0 for a null or foreign handle, which therefore finds nothing in the map.
    unsigned long long lastSerial = 0;
    std::map<unsigned long long, HandleState> live;
};

// Never destroyed, so handles can still be destroyed while the process exits.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

// Turns the nonzero code that Enter returned into the status with which the entry point ends at
// once.
cublasStatus_t Fault(int code) { return static_cast<cublasStatus_t>(code); }

}  // namespace

namespace orvacpu {

// Copies the state out under the lock, so the caller can use it after another thread has changed
// or destroyed the handle. *state is left alone when the handle is not live.
bool LookUpHandle(cublasHandle_t handle, HandleState* state) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.live.find(DecodeHandle(handle, kHandleTag));
    if (it == table.live.end()) return false;
    *state = it->second;
    return true;
}

// An unknown handle gives device -1, so a call made with a bad handle can still be passed to Enter
// before it is refused.
Where HandleWhere(cublasHandle_t handle) {
    HandleState state{};
    return {LookUpHandle(handle, &state) ? state.device : -1, 0};
}

}  // namespace orvacpu

extern "C" {

ORVA_CPU_EXPORT cublasStatus_t cublasCreate_v2(cublasHandle_t* handle) {
    if (const int fault = Enter("cublasCreate_v2", orvaCpuCublas, Here())) return Fault(fault);
    if (handle == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    int device = 0;
    // The handle is tied to the device that is current now; no function here changes it later.
    if (CurrentDevice(&device) != cudaSuccess) return CUBLAS_STATUS_NOT_INITIALIZED;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const unsigned long long serial = ++table.lastSerial;
    table.live[serial] = {device, CUBLAS_POINTER_MODE_HOST};
    *handle = EncodeHandle<cublasHandle_t>(kHandleTag, serial);
    return CUBLAS_STATUS_SUCCESS;
}

ORVA_CPU_EXPORT cublasStatus_t cublasDestroy_v2(cublasHandle_t handle) {
    // HandleWhere takes and releases the table's mutex itself, so it must run before the lock
    // below: the mutex is not recursive.
    if (const int fault = Enter("cublasDestroy_v2", orvaCpuCublas, HandleWhere(handle)))
        return Fault(fault);
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Finding and erasing are one step under the lock, so of two threads destroying the same
    // handle only one gets success.
    const bool erased = table.live.erase(DecodeHandle(handle, kHandleTag)) != 0;
    return erased ? CUBLAS_STATUS_SUCCESS : CUBLAS_STATUS_NOT_INITIALIZED;
}

ORVA_CPU_EXPORT cublasStatus_t cublasSetPointerMode_v2(cublasHandle_t handle,
                                                       cublasPointerMode_t mode) {
    if (const int fault = Enter("cublasSetPointerMode_v2", orvaCpuCublas, HandleWhere(handle)))
        return Fault(fault);
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Searches the map directly, since LookUpHandle would lock the mutex a second time and give
    // only a copy, while the mode must change in the stored state.
    const auto it = table.live.find(DecodeHandle(handle, kHandleTag));
    if (it == table.live.end()) return CUBLAS_STATUS_NOT_INITIALIZED;
    // Checked after the handle, so a call with both a dead handle and a bad mode reports the
    // handle. A refused mode leaves the old one in place.
    if (mode != CUBLAS_POINTER_MODE_HOST && mode != CUBLAS_POINTER_MODE_DEVICE)
        return CUBLAS_STATUS_INVALID_VALUE;
    it->second.pointerMode = mode;
    return CUBLAS_STATUS_SUCCESS;
}

ORVA_CPU_EXPORT cublasStatus_t cublasGetPointerMode_v2(cublasHandle_t handle,
                                                       cublasPointerMode_t* mode) {
    if (const int fault = Enter("cublasGetPointerMode_v2", orvaCpuCublas, HandleWhere(handle)))
        return Fault(fault);
    HandleState state{};
    if (!LookUpHandle(handle, &state)) return CUBLAS_STATUS_NOT_INITIALIZED;
    if (mode == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    *mode = state.pointerMode;
    return CUBLAS_STATUS_SUCCESS;
}

// A null handle is accepted, since the version belongs to the library, not to a handle.
ORVA_CPU_EXPORT cublasStatus_t cublasGetVersion_v2(cublasHandle_t handle, int* version) {
    // HandleWhere would give device -1 for null, which is a valid argument here.
    const Where where = handle == nullptr ? Here() : HandleWhere(handle);
    if (const int fault = Enter("cublasGetVersion_v2", orvaCpuCublas, where)) return Fault(fault);
    HandleState state{};
    // A handle that is given must still be live, although the version does not depend on it.
    if (handle != nullptr && !LookUpHandle(handle, &state)) return CUBLAS_STATUS_NOT_INITIALIZED;
    if (version == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    *version = CublasVersion();
    return CUBLAS_STATUS_SUCCESS;
}

// Counts the handles of all devices and threads together.
ORVA_CPU_EXPORT int orvaCpuLiveHandles(void) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return static_cast<int>(table.live.size());
}

}  // extern "C"
