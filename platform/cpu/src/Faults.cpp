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
// The countdown runs to the last failing call; this many calls up to it fail.
std::atomic<long> spans[orvaCpuCallKinds] = {};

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
    if (due < 1 || due > spans[kind].load()) return 0;
    const int code = codes[kind].load();
    return code != 0 ? code : UsualFailure(kind);
}

}  // namespace orvacpu

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT void orvaCpuFailCalls(orvaCpuCallKind kind, long k, long count, int code) {
    if (!IsKind(kind)) return;
    const bool due = k > 0 && count > 0;
    codes[kind].store(code);
    spans[kind].store(due ? count : 0);
    countdown[kind].store(due ? k + count - 1 : 0);
}

ORVA_CPU_EXPORT void orvaCpuFailCall(orvaCpuCallKind kind, long k, int code) {
    orvaCpuFailCalls(kind, k, 1, code);
}

ORVA_CPU_EXPORT long orvaCpuCallCount(orvaCpuCallKind kind) {
    return IsKind(kind) ? calls[kind].load() : 0;
}

}  // extern "C"
