// Call counts and injected faults, one pending fault per kind of call.
#include <atomic>

#include <cublas_api.h>
#include <cuda_runtime_api.h>

#include "Entry.h"
#include "Export.h"

namespace orvacpu {
namespace {

// Constant-initialised and trivially destructible: usable from the first call to the last.
std::atomic<long> calls[orvaCpuCallKinds] = {};
std::atomic<long> countdown[orvaCpuCallKinds] = {};
std::atomic<int> codes[orvaCpuCallKinds] = {};

int UsualFailure(orvaCpuCallKind kind) {
    switch (kind) {
        case orvaCpuAllocation:
            return cudaErrorMemoryAllocation;
        case orvaCpuCublas:
            return CUBLAS_STATUS_EXECUTION_FAILED;
        default:
            return cudaErrorLaunchFailure;
    }
}

bool IsKind(orvaCpuCallKind kind) { return kind >= 0 && kind < orvaCpuCallKinds; }

}  // namespace

int DueFault(orvaCpuCallKind kind) {
    calls[kind].fetch_add(1);
    long due = countdown[kind].load();
    while (due > 0 && !countdown[kind].compare_exchange_weak(due, due - 1)) {
    }
    if (due != 1) return 0;
    const int code = codes[kind].load();
    return code != 0 ? code : UsualFailure(kind);
}

}  // namespace orvacpu

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT void orvaCpuFailCall(orvaCpuCallKind kind, long k, int code) {
    if (!IsKind(kind)) return;
    codes[kind].store(code);
    countdown[kind].store(k > 0 ? k : 0);
}

ORVA_CPU_EXPORT long orvaCpuCallCount(orvaCpuCallKind kind) {
    return IsKind(kind) ? calls[kind].load() : 0;
}

}  // extern "C"
