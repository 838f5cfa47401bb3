/* The CUDA runtime's C interface on the host CPU: the types, codes and calls that ORVA makes, under
 * the documented names, argument types and numeric values, so that one source builds against
 * either this platform or a real GPU. Usable from C and C++. */
#ifndef ORVA_CPU_CUDA_RUNTIME_API_H
#define ORVA_CPU_CUDA_RUNTIME_API_H

#include <stddef.h>

#include "vector_types.h"

#ifdef __cplusplus
#define ORVA_CPU_DEFAULT(value) = value
extern "C" {
#else
#define ORVA_CPU_DEFAULT(value)
#endif

/* Every runtime call returns one of these. A failing call also leaves its code as the calling
 * thread's last error (see cudaGetLastError). */
enum cudaError {
    cudaSuccess = 0,
    cudaErrorInvalidValue = 1,
    cudaErrorMemoryAllocation = 2,
    cudaErrorInitializationError = 3,
    cudaErrorInvalidConfiguration = 9,
    cudaErrorInvalidPitchValue = 12,
    cudaErrorInvalidDevicePointer = 17,
    cudaErrorInvalidMemcpyDirection = 21,
    cudaErrorMemoryValueTooLarge = 32,
    cudaErrorInsufficientDriver = 35,
    cudaErrorMissingConfiguration = 52,
    cudaErrorInvalidDeviceFunction = 98,
    cudaErrorNoDevice = 100,
    cudaErrorInvalidDevice = 101,
    cudaErrorInvalidResourceHandle = 400,
    cudaErrorLaunchFailure = 719,
    cudaErrorUnknown = 999
};
typedef enum cudaError cudaError_t;

enum cudaMemcpyKind {
    cudaMemcpyHostToHost = 0,
    cudaMemcpyHostToDevice = 1,
    cudaMemcpyDeviceToHost = 2,
    cudaMemcpyDeviceToDevice = 3,
    cudaMemcpyDefault = 4 /* the direction follows from the pointers */
};

/* A stream: work on one stream runs in the order queued. 0 is the legacy default stream. */
typedef struct CUstream_st* cudaStream_t;

struct cudaDeviceProp {
    char name[256];
    size_t totalGlobalMem;
    size_t sharedMemPerBlock;
    int regsPerBlock;
    int warpSize;
    size_t memPitch;
    int maxThreadsPerBlock;
    int maxThreadsDim[3];
    int maxGridSize[3];
    size_t totalConstMem;
    int major;
    int minor;
    int multiProcessorCount;
    int asyncEngineCount;
};

/* Errors */
cudaError_t cudaGetLastError(void);
cudaError_t cudaPeekAtLastError(void);
const char* cudaGetErrorString(cudaError_t error);

/* Versions and devices */
cudaError_t cudaRuntimeGetVersion(int* runtimeVersion);
cudaError_t cudaDriverGetVersion(int* driverVersion);
cudaError_t cudaGetDeviceCount(int* count);
cudaError_t cudaGetDeviceProperties(struct cudaDeviceProp* prop, int device);
cudaError_t cudaGetDevice(int* device);
cudaError_t cudaSetDevice(int device);
cudaError_t cudaDeviceSynchronize(void);

/* Memory */
cudaError_t cudaMalloc(void** devPtr, size_t size);
cudaError_t cudaMallocPitch(void** devPtr, size_t* pitch, size_t width, size_t height);
cudaError_t cudaFree(void* devPtr);
cudaError_t cudaMallocHost(void** ptr, size_t size);
cudaError_t cudaFreeHost(void* ptr);

/* Copies and fills */
cudaError_t cudaMemcpy(void* dst, const void* src, size_t count, enum cudaMemcpyKind kind);
cudaError_t cudaMemcpyAsync(void* dst, const void* src, size_t count, enum cudaMemcpyKind kind,
                            cudaStream_t stream ORVA_CPU_DEFAULT(0));
cudaError_t cudaMemcpy2D(void* dst, size_t dpitch, const void* src, size_t spitch, size_t width,
                         size_t height, enum cudaMemcpyKind kind);
cudaError_t cudaMemcpy2DAsync(void* dst, size_t dpitch, const void* src, size_t spitch,
                              size_t width, size_t height, enum cudaMemcpyKind kind,
                              cudaStream_t stream ORVA_CPU_DEFAULT(0));
cudaError_t cudaMemset(void* devPtr, int value, size_t count);
cudaError_t cudaMemsetAsync(void* devPtr, int value, size_t count,
                            cudaStream_t stream ORVA_CPU_DEFAULT(0));

/* Streams */
cudaError_t cudaStreamCreate(cudaStream_t* pStream);
cudaError_t cudaStreamDestroy(cudaStream_t stream);
cudaError_t cudaStreamSynchronize(cudaStream_t stream);

/* Kernel launches, in three steps on the calling thread. cudaConfigureCall pushes a configuration;
 * four may be pending at once (cudaErrorInvalidConfiguration for a fifth).
 * cudaSetupArgument copies size bytes from arg to offset in its parameter buffer, which holds
 * 4096 bytes (cudaErrorInvalidValue past them). cudaLaunch pops it, checks it and queues the
 * kernel on its stream with a copy of the buffer: cudaErrorInvalidDeviceFunction for a function
 * that no live module registers; cudaErrorInvalidConfiguration for an extent of 0, or a block,
 * grid or dynamic shared memory beyond the device's limits; cudaErrorInvalidResourceHandle for a
 * stream that is not live or not of the current device. Without a configuration the last two
 * steps fail with cudaErrorMissingConfiguration. A failing step launches nothing and discards the
 * configuration it would have used. */
cudaError_t cudaConfigureCall(dim3 gridDim, dim3 blockDim, size_t sharedMem ORVA_CPU_DEFAULT(0),
                              cudaStream_t stream ORVA_CPU_DEFAULT(0));
cudaError_t cudaSetupArgument(const void* arg, size_t size, size_t offset);
cudaError_t cudaLaunch(const void* func);

#ifdef __cplusplus
}
#endif

#endif
