/* Control of the CPU platform, for tests: inject failures, describe the devices and versions,
 * read the calls made and the resources still held. These settings belong to the platform alone;
 * code built for a real GPU has none of them. Usable from C and C++. */
#ifndef ORVA_CPU_H
#define ORVA_CPU_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kinds of call that are counted and can be made to fail. */
typedef enum {
    orvaCpuAllocation, /* cudaMalloc, cudaMallocPitch, cudaMallocHost */
    orvaCpuCopy,       /* every cudaMemcpy* and cudaMemset* */
    orvaCpuStream,     /* cudaStreamCreate, cudaStreamSynchronize, cudaDeviceSynchronize */
    orvaCpuLaunch,     /* cudaLaunch */
    orvaCpuCublas,     /* every cuBLAS call, handle-based and legacy */
    orvaCpuCallKinds
} orvaCpuCallKind;

/* Fault injection. The k-th call of the kind, counted from now (k = 1: the next one), fails
 * without effect and returns code; 0 stands for the kind's usual failure: cudaErrorMemoryAllocation
 * for allocations, cudaErrorLaunchFailure for copies, streams and launches,
 * CUBLAS_STATUS_EXECUTION_FAILED for cuBLAS. A failing runtime call also sets the thread's last
 * error; cublasGetError returns the injected status. code must be a value of the call's result
 * type. k = 0 cancels. One fault is pending per kind; a new one replaces it. */
void orvaCpuFailCall(orvaCpuCallKind kind, long k, int code);

/* The same fault on count consecutive calls of the kind: the k-th from now and the count - 1
 * after it each fail as above, so that a call tried once more after a failure fails again.
 * count 1 is orvaCpuFailCall; k = 0 or count below 1 cancels. */
void orvaCpuFailCalls(orvaCpuCallKind kind, long k, long count, int code);

/* Calls of the kind made since the platform was loaded, failed ones included. */
long orvaCpuCallCount(orvaCpuCallKind kind);

/* Replaces the devices of the process. devices is a comma list of compute capabilities
 * "major.minor" (for example "1.3,8.0"), the syntax of the environment variable
 * ORVA_CPU_DEVICES, which is read at first use; unset or empty, it means one device of 8.0.
 * A null list returns to what the environment says. Queued work of every device runs first, and
 * the overrides below return to their defaults. Returns 0, or nonzero for a malformed list,
 * which changes nothing. Call it before the code under test reads the devices. */
int orvaCpuConfigure(const char* devices);

/* asyncEngineCount of the device: 0 (no overlap of copies with other work) or the number of copy
 * engines. By default 0 for compute capability 1.0 and 1 otherwise. */
void orvaCpuSetOverlap(int device, int canOverlap);

/* totalGlobalMem of the device, and the total its live allocations may reach; allocations
 * beyond it fail with cudaErrorMemoryAllocation. By default the machine's physical memory. */
void orvaCpuSetMemoryLimit(int device, size_t bytes);

/* What cudaRuntimeGetVersion, cudaDriverGetVersion and cublasGetVersion_v2 report.
 * Defaults: 13000, 13000, 130100. */
void orvaCpuSetVersions(int runtime, int driver, int cublas);

/* Checking mode: fresh device and page-locked memory holds all-ones bytes (NaN in float and
 * double). Off by default unless the platform was built for checking. */
void orvaCpuSetChecking(int on);
int orvaCpuChecking(void);

/* The record of calls. Each runtime and cuBLAS call is recorded under its C name when it is
 * called, before any check, with the device it addresses (its stream's or handle's, else the
 * thread's current device; -1 for an unknown stream or handle) and its stream: 0 for the default
 * stream, else the serial number of a created stream, from 1 (~0 for a handle that is no stream
 * of this platform). A launch is recorded as "cudaLaunch" with the stream of its configuration
 * (the current device's default stream if there is none) and the name its kernel was registered
 * under (null for a function that no live module registers); kernel is null for other calls. */
typedef struct {
    const char* name;
    int device;
    unsigned long long stream;
    const char* kernel;
} orvaCpuCall;

void orvaCpuLogStart(void); /* clears the record and starts recording */
void orvaCpuLogStop(void);
size_t orvaCpuLogSize(void);
/* Entry i, from 0 in call order; past the end, an entry whose name is null. */
orvaCpuCall orvaCpuLogEntry(size_t i);

/* Kernel modules. The live ones, registered and not yet unregistered, in registration order:
 * entry i has the module's name and the number of kernels registered in it; past the end, an
 * entry whose name is null. And the names of the modules unregistered since the platform was
 * loaded, in the order of unregistration; null past the end. */
typedef struct {
    const char* name;
    int kernels;
} orvaCpuModule;

size_t orvaCpuModuleCount(void);
orvaCpuModule orvaCpuModuleEntry(size_t i);
size_t orvaCpuUnregisteredCount(void);
const char* orvaCpuUnregisteredName(size_t i);

/* The kernels of the live modules by name, for tests that launch a kernel no launch function
 * starts: the host function registered under name (what cudaLaunch takes), or null; and the
 * name of registration i, module by module in registration order, null past the end. */
const void* orvaCpuFindKernel(const char* name);
const char* orvaCpuKernelName(size_t i);

/* Resources still held. */
size_t orvaCpuDeviceBytesInUse(int device); /* sizes of live device allocations */
size_t orvaCpuHostBytesInUse(void);         /* sizes of live page-locked allocations */
int orvaCpuLiveStreams(void);
int orvaCpuLiveHandles(void); /* cuBLAS handles */

#ifdef __cplusplus
}
#endif

#endif
