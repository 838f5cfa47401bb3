/*
 * Keeps two objects per thread behind boost thread-specific pointers, the context of the running
 * call and the cuBLAS handles, both made on demand. EnterThreadContext and LeaveThreadContext work
 * as a pair that counts nesting, and the context goes when the count returns to 0. A handle
 * request takes its device from that context, so it follows the device recorded at entry.
 */
#include "core/ThreadContext.h"

#include "core/CudaErrors.h"
#include "core/Devices.h"

namespace {

// Runs a step of the thread context; what it raises leaves as the kept exception type itself or
// as a plain runtime error with the given text.
template <class Kept, class Step>
auto Translated(const char* text, Step step) {
    try {
        return step();
    } catch (const Kept& e) {
        throw Kept(e);
    } catch (...) {
        throw std::runtime_error(text);
    }
}

ThreadState& State() {
    if (!threadStateTss.get()) threadStateTss.reset(new ThreadState);
    return *threadStateTss;
}

}  // namespace

int EnterThreadContext() {
    return Translated<cudalib::CudaRuntimeException>("TSS failure", [] {
        ThreadState& state = State();
        ++state.depth;
        state.device = CurrentDevice();
        return state.device;
    });
}

void LeaveThreadContext() noexcept {
    try {
        ThreadState* state = threadStateTss.get();
        // Depth 2 drops to 1 and keeps the context; 1 drops to 0 and deletes it together with its
        // error flag.
        if (state && --state->depth <= 0) threadStateTss.reset();
    } catch (...) {
    }
}

void MarkThreadError() noexcept {
    if (ThreadState* state = threadStateTss.get()) state->errorFlag = true;
}

bool ThreadErrorFlag() noexcept {
    const ThreadState* state = threadStateTss.get();
    return state && state->errorFlag;
}

int ThreadDevice() {
    return Translated<cudalib::CudaRuntimeException>("TSS failure", [] {
        // A context made here has depth 0, so a later EnterThreadContext brings it to 1 and the
        // matching leave still deletes it.
        if (!threadStateTss.get()) {
            threadStateTss.reset(new ThreadState);
            threadStateTss->device = CurrentDevice();
        }
        return threadStateTss->device;
    });
}

cublasStatus_t CreateCublasHandle(cublasHandle_t* handle) {
    // The handle is held in a local until its pointer mode is set, so a failure leaves the slot
    // null and the next request tries again.
    cublasHandle_t made = nullptr;
    const cublasStatus_t created = cublasCreate_v2(&made);
    if (created != CUBLAS_STATUS_SUCCESS) return created;
    const cublasStatus_t mode = cublasSetPointerMode_v2(made, CUBLAS_POINTER_MODE_HOST);
    if (mode != CUBLAS_STATUS_SUCCESS) {
        cublasDestroy_v2(made);
        return mode;
    }
    *handle = made;
    return CUBLAS_STATUS_SUCCESS;
}

cublasStatus_t Ctx::handle(cublasHandle_t* handle) {
    const int device = ThreadDevice();
    // A device beyond the table has no slot: refused as the runtime refuses a bad device.
    if (!InDeviceTable(device)) throw cudalib::CudaRuntimeException(cudaErrorInvalidDevice);
    const cublasStatus_t status =
        handles[device] ? CUBLAS_STATUS_SUCCESS : CreateCublasHandle(&handles[device]);
    *handle = handles[device];
    return status;
}

Ctx::~Ctx() {
    for (cublasHandle_t& h : handles) {
        if (h) cublasDestroy_v2(h);
        h = nullptr;
    }
}

cublasStatus_t ThreadCublasHandle(cublasHandle_t* handle) {
    return Translated<cudalib::CublasException>("Cublas Context TSS failure", [&] {
        if (!ctxTss.get()) ctxTss.reset(new Ctx);
        return ctxTss->handle(handle);
    });
}

void ResetCublasContext() noexcept {
    try {
        // Deleting the Ctx runs its destructor; a later request starts with a new, empty table.
        ctxTss.reset();
    } catch (...) {
    }
}
