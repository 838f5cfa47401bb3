/* The CUDA runtime on the host CPU: its C interface, the function qualifiers, the vector types,
 * and in C++ the typed forms of the allocation calls. */
#ifndef ORVA_CPU_CUDA_RUNTIME_H
#define ORVA_CPU_CUDA_RUNTIME_H

#include "cuda_runtime_api.h"
#include "host_defines.h"
#include "vector_types.h"

#ifdef __cplusplus

/* cudaMalloc(&p, bytes) for a typed pointer p; the untyped call does the work. */
template <class T>
static inline cudaError_t cudaMalloc(T** devPtr, size_t size) {
    return ::cudaMalloc(reinterpret_cast<void**>(devPtr), size);
}

template <class T>
static inline cudaError_t cudaMallocPitch(T** devPtr, size_t* pitch, size_t width, size_t height) {
    return ::cudaMallocPitch(reinterpret_cast<void**>(devPtr), pitch, width, height);
}

template <class T>
static inline cudaError_t cudaMallocHost(T** ptr, size_t size) {
    return ::cudaMallocHost(reinterpret_cast<void**>(ptr), size);
}

#endif

#endif
