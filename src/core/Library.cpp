// The library's life: the globals in the order in which they are built at load (and destroyed,
// last first, at unload), initialisation, shutdown, the thread registry and the versions.
// This file owns start-up and shutdown, so it is the one outside src/cudalib that knows the pool.
#include <sys/syscall.h>
#include <unistd.h>

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "core/CudaErrors.h"
#include "core/Devices.h"
#include "core/EntryFrame.h"
#include "core/Hooks.h"
#include "core/LegacyCublas.h"
#include "core/Options.h"
#include "core/ThreadContext.h"
#include "cudalib/MemoryPool.h"

std::atomic<bool> libraryInitialized{false};

// ---- The globals, in the order of construction -------------------------------------------------
DeviceRecord deviceTable[kMaxDevices];
boost::mutex libraryMutex;
std::set<std::uint32_t> threadRegistry;
EntryHook hostPreHook;
EntryHook hostPostHook;
EntryHook devicePreHook;
EntryHook devicePostHook;
boost::thread_specific_ptr<ThreadState> threadStateTss;
namespace cudalib {
boost::mutex poolMutex;
PoolTable<int> intPool;
PoolTable<unsigned> unsignedPool;
PoolTable<float> floatPool;
PoolTable<double> doublePool;
PoolTable<orva::Complex<float>> complexFloatPool;
PoolTable<orva::Complex<double>> complexDoublePool;
WorkspaceTables<int> intWorkspace;
WorkspaceTables<unsigned> unsignedWorkspace;
WorkspaceTables<float> floatWorkspace;
WorkspaceTables<double> doubleWorkspace;
WorkspaceTables<orva::Complex<float>> complexFloatWorkspace;
WorkspaceTables<orva::Complex<double>> complexDoubleWorkspace;
}  // namespace cudalib
namespace orva {
template <>
const Complex<float> Constants<Complex<float>>::zero{0.0f, 0.0f};
template <>
const Complex<double> Constants<Complex<double>>::zero{0.0, 0.0};
template <>
const Complex<float> Constants<Complex<float>>::one{1.0f, 0.0f};
template <>
const Complex<double> Constants<Complex<double>>::one{1.0, 0.0};
template <>
const Complex<float> Constants<Complex<float>>::minusOne{-1.0f, 0.0f};
template <>
const Complex<double> Constants<Complex<double>>::minusOne{-1.0, 0.0};
}  // namespace orva
// Destroyed first at unload: deletes the unloading thread's cuBLAS handles.
boost::thread_specific_ptr<Ctx> ctxTss;
// ---- End of the globals
// ---------------------------------------------------------------------------

namespace {

constexpr int kVersion = 14000;
constexpr int kMinimumVersion = 4010;
constexpr int kCublasAllocFailed = 3;

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

bool CheckCudaVersions() {
    cudalib::CudaErrorCheck{};
    int runtime = 0;
    cudalib::CheckCudaError(cudaRuntimeGetVersion(&runtime));
    if (runtime < kMinimumVersion) return false;
    int driver = 0;
    cudalib::CheckCudaError(cudaDriverGetVersion(&driver));
    return driver >= kMinimumVersion && driver >= runtime;
}

template <class... T>
void PurgeMemoryPools() {
    (cudalib::MemoryPool<T>::purge(), ...);
}

template <class... T>
void PurgeWorkspacePools() {
    (cudalib::WorkspacePool<T>::purge(), ...);
}

// The checks and start-up of a library that is not initialised yet. started tells whether the
// legacy cuBLAS interface was started; the library is marked initialised only by FinishStartUp,
// once the end-of-call check has passed too.
orvaStatus StartUp(bool& started) {
    if (!CheckCudaVersions()) return orvaInsufficientRuntime;
    if (DeviceCount() == 0) return orvaNoHardware;
    if (orvaGetCublasRuntimeVersion() < kMinimumVersion) return orvaInsufficientRuntime;
    const int status = LegacyCublasInit();
    if (status == kCublasAllocFailed) return orvaInsufficientMemory;
    if (status != 0) throw cudalib::CublasException(status);
    started = true;
    InitCurrentDevice();
    // The host LAPACK's OpenMP runtime then tolerates another copy of itself in the process.
    setenv("KMP_DUPLICATE_LIB_OK", "TRUE", 1);
    return orvaNoError;
}

// A start whose call succeeded leaves the library initialised; one that failed later, in its
// own steps or in the end-of-call check, stops the legacy cuBLAS interface again, so that the
// library stays as it was and the next orvaInitialize starts afresh.
void FinishStartUp(orvaStatus status) {
    if (status == orvaNoError) {
        libraryInitialized.store(true, std::memory_order_release);
        return;
    }
    LegacyCublasGetError();
    LegacyCublasShutdown();
}

}  // namespace

// Frees the idle buffers of every pool; busy ones stay with the call that holds them.
void FreeAllBuffers() {
    PurgeMemoryPools<int, unsigned, float, double, orva::Complex<float>, orva::Complex<double>>();
    PurgeWorkspacePools<int, unsigned, float, double, orva::Complex<float>,
                        orva::Complex<double>>();
}

extern "C" {

ORVA_API orvaStatus orvaInitialize(void) {
    // Held until after the end-of-call check, and released however the call ends.
    boost::mutex::scoped_lock lock(libraryMutex, boost::defer_lock);
    bool started = false;
    const orvaStatus status = RunManagementCall([&] {
        lock.lock();
        threadRegistry.insert(CurrentThreadId());
        if (!libraryInitialized.load(std::memory_order_acquire)) return StartUp(started);
        InitCurrentDevice();
        return orvaNoError;
    });
    if (started) FinishStartUp(status);
    return status;
}

ORVA_API void orvaShutdown(void) {
    try {
        boost::mutex::scoped_lock lock(libraryMutex);
        if (!libraryInitialized.load(std::memory_order_acquire)) return;
        threadRegistry.erase(CurrentThreadId());
        ResetCublasContext();
        if (!threadRegistry.empty()) return;
        FreeAllBuffers();
        ResetHooks();
        LegacyCublasGetError();
        LegacyCublasShutdown();
        libraryInitialized.store(false, std::memory_order_release);
    } catch (...) {
        // Only bookkeeping allocations can fail here; nothing leaves an exported function.
    }
}

ORVA_API void orvaFreeBuffers(void) {
    try {
        boost::mutex::scoped_lock lock(libraryMutex);
        if (libraryInitialized.load(std::memory_order_acquire)) FreeAllBuffers();
    } catch (...) {
    }
}

ORVA_API int orvaGetVersion(void) { return kVersion; }
ORVA_API int orvaGetCudaMinimumVersion(void) { return kMinimumVersion; }
ORVA_API int orvaGetCublasMinimumVersion(void) { return kMinimumVersion; }

ORVA_API int orvaGetCudaRuntimeVersion(void) {
    int version = 0;
    return cudaRuntimeGetVersion(&version) == cudaSuccess ? version : 0;
}

ORVA_API int orvaGetCublasRuntimeVersion(void) {
    int version = 0;
    return cublasGetVersion_v2(nullptr, &version) == CUBLAS_STATUS_SUCCESS ? version : 0;
}

ORVA_API int orvaGetCudaDriverVersion(void) {
    int version = 0;
    return cudaDriverGetVersion(&version) == cudaSuccess ? version : 0;
}

}  // extern "C"
