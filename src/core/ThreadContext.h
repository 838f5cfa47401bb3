// What the library keeps per thread: the context of the call that is running, and the thread's
// cuBLAS handles. Both sit behind thread-specific pointers that the thread's exit deletes.
#pragma once

#include <cublas_v2.h>

#include <boost/thread/tss.hpp>

#include <exception>

constexpr int kMaxDevices = 16;

// The context of one outermost call and all that it nests. depth counts the entries running on
// the thread (a host form and its nested device form make 2). errorFlag: a failure other than an
// orva::InfoException was mapped, so outputs must not be copied back. device: the device that
// the most recent entry on the thread runs on. deferred: a failure that a destructor caught
// (a copy back), waiting for the frame of the entry to raise it.
struct ThreadState {
    int depth = 0;
    bool errorFlag = false;
    int device = -1;
    std::exception_ptr deferred;
};

// The thread's cuBLAS handles, one per device, each made on first use.
struct Ctx {
    cublasHandle_t handles[kMaxDevices] = {};
    cublasStatus_t handle(cublasHandle_t* handle);
    ~Ctx();
};

extern boost::thread_specific_ptr<ThreadState> threadStateTss;
extern boost::thread_specific_ptr<Ctx> ctxTss;

// Creates the thread's context if it has none, counts the entry in, records the current device
// and returns it. Raises a CUDA runtime failure as it is, any other as "TSS failure".
int EnterThreadContext();
// Counts the entry out; the outermost one deletes the context. Never raises.
void LeaveThreadContext() noexcept;
void MarkThreadError() noexcept;
bool ThreadErrorFlag() noexcept;
// The device of the current call; outside any entry, the current device.
int ThreadDevice();

// Gives the thread's handle for the device of the current call, made on first use in host
// pointer mode, and returns CUBLAS_STATUS_SUCCESS. A creation that fails leaves no handle behind
// and returns cuBLAS's status, which the caller takes as the status of the cuBLAS call it was to
// make: a creation that runs out of memory is met as a call that does.
cublasStatus_t ThreadCublasHandle(cublasHandle_t* handle);
cublasStatus_t CreateCublasHandle(cublasHandle_t* handle);
// Destroys the calling thread's handles.
void ResetCublasContext() noexcept;
