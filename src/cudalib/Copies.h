// Every copy between host and device memory that the library makes. Byte-level copies return
// the CUDA error; the typed copies raise it. Contiguous data always travels in one linear copy,
// two different pitches in one 2-D copy; a copy per row only for pitches the runtime refuses.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <cstdint>

#include "cudalib/Extents.h"

namespace cudalib {

cudaError_t Copy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                   std::size_t width, std::size_t height, cudaMemcpyKind kind, bool async,
                   cudaStream_t stream);

// One synchronous linear copy; remembers the error of its last copy.
struct LinearCopy {
    cudaMemcpyKind kind;
    cudaError_t result = cudaSuccess;
    cudaError_t operator()(void* dst, const void* src, std::size_t bytes);
};

// One synchronous 2-D copy; once a copy has failed it copies nothing more.
struct PitchedCopy {
    cudaMemcpyKind kind;
    cudaError_t result = cudaSuccess;
    void operator()(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                    std::size_t width, std::size_t height);
};

// depth slices of height rows of width bytes; returns the first failure.
cudaError_t Copy3D(void* dst, std::size_t dpitch, std::size_t dslice, const void* src,
                   std::size_t spitch, std::size_t sslice, std::size_t width, std::size_t height,
                   std::size_t depth, cudaMemcpyKind kind);

void HostCopy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                std::size_t width, std::size_t height);
void HostCopy3D(void* dst, std::size_t dpitch, std::size_t dslice, const void* src,
                std::size_t spitch, std::size_t sslice, std::size_t width, std::size_t height,
                std::size_t depth);

// n logical elements between two column-major layouts of rows elements per column: a partial
// first column, whole columns, a partial last column. Returns the first failure.
cudaError_t CopyRangeBytes(char* dst, std::size_t dstLd, std::size_t dstOffset, const char* src,
                           std::size_t srcLd, std::size_t srcOffset, std::size_t rows,
                           std::size_t n, std::size_t elementBytes, LinearCopy& linear,
                           PitchedCopy& pitched);

template <class T>
cudaError_t CopyRange(T* dst, std::size_t dstLd, std::size_t dstOffset, const T* src,
                      std::size_t srcLd, std::size_t srcOffset, std::size_t rows, std::size_t n,
                      LinearCopy& linear, PitchedCopy& pitched) {
    return CopyRangeBytes(reinterpret_cast<char*>(dst), dstLd, dstOffset,
                          reinterpret_cast<const char*>(src), srcLd, srcOffset, rows, n, sizeof(T),
                          linear, pitched);
}

// ---- Typed copies: counts are elements, nothing is called for an empty copy ----------------

template <class T>
void CopyToDevice(std::int64_t n, T* dst, const T* src) {
    if (n <= 0) return;
    CheckCudaError(
        cudaMemcpy(dst, src, BytesOf<T>(static_cast<std::size_t>(n)), cudaMemcpyHostToDevice));
}

template <class T>
void CopyToHost(std::int64_t n, T* dst, const T* src) {
    if (n <= 0) return;
    CheckCudaError(
        cudaMemcpy(dst, src, BytesOf<T>(static_cast<std::size_t>(n)), cudaMemcpyDeviceToHost));
}

template <class T>
void CopyToHostAsync(std::int64_t n, T* dst, const T* src, cudaStream_t stream) {
    if (n <= 0) return;
    if (!stream) return CopyToHost(n, dst, src);
    CheckCudaError(cudaMemcpyAsync(dst, src, BytesOf<T>(static_cast<std::size_t>(n)),
                                   cudaMemcpyDeviceToHost, stream));
}

// An m x n block between column-major arrays, on stream (0: synchronously). The leading
// dimensions are 64-bit, so that a stride formed from one (lda + 1 runs along a diagonal) fits.
template <class T>
void CopyMatrix(int m, int n, T* dst, std::int64_t ldDst, const T* src, std::int64_t ldSrc,
                cudaMemcpyKind kind, cudaStream_t stream) {
    if (m <= 0 || n <= 0) return;
    CheckCudaError(Copy2D(dst, BytesOf<T>(static_cast<std::size_t>(ldDst)), src,
                          BytesOf<T>(static_cast<std::size_t>(ldSrc)),
                          BytesOf<T>(static_cast<std::size_t>(m)), static_cast<std::size_t>(n),
                          kind, stream != nullptr, stream));
}

template <class T>
void CopyMatrixToDevice(int m, int n, T* dst, std::int64_t ldDst, const T* src,
                        std::int64_t ldSrc) {
    CopyMatrix(m, n, dst, ldDst, src, ldSrc, cudaMemcpyHostToDevice, nullptr);
}

template <class T>
void CopyMatrixToHost(int m, int n, T* dst, std::int64_t ldDst, const T* src, std::int64_t ldSrc) {
    CopyMatrix(m, n, dst, ldDst, src, ldSrc, cudaMemcpyDeviceToHost, nullptr);
}

template <class T>
void CopyMatrixToDeviceAsync(int m, int n, T* dst, std::int64_t ldDst, const T* src,
                             std::int64_t ldSrc, cudaStream_t stream) {
    CopyMatrix(m, n, dst, ldDst, src, ldSrc, cudaMemcpyHostToDevice, stream);
}

template <class T>
void CopyMatrixToHostAsync(int m, int n, T* dst, std::int64_t ldDst, const T* src,
                           std::int64_t ldSrc, cudaStream_t stream) {
    CopyMatrix(m, n, dst, ldDst, src, ldSrc, cudaMemcpyDeviceToHost, stream);
}

}  // namespace cudalib
