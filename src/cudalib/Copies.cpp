/*
 * Copies blocks of bytes between layouts whose pitches may differ, on the device or within the
 * host. Rows that touch go as one linear copy, others as a 2-D copy or row by row, and the 3-D
 * forms repeat this for each slice. CopyRangeBytes instead splits a run of elements into a partial
 * first column, whole columns and a partial last one. The two functors keep their status in
 * result, which their callers read afterwards.
 */
#include "cudalib/Copies.h"

#include <algorithm>
#include <cstring>

#include "core/Devices.h"

namespace cudalib {
namespace {

char* At(void* base, std::size_t offset) { return static_cast<char*>(base) + offset; }
const char* At(const void* base, std::size_t offset) {
    return static_cast<const char*>(base) + offset;
}

cudaError_t Linear(void* dst, const void* src, std::size_t bytes, cudaMemcpyKind kind, bool async,
                   cudaStream_t stream) {
    return async ? cudaMemcpyAsync(dst, src, bytes, kind, stream)
                 : cudaMemcpy(dst, src, bytes, kind);
}

// Equal pitches alone are not enough: with pitch 64 and width 48, a linear copy of width * height
// bytes would take in padding and miss the last rows.
bool Contiguous(std::size_t dpitch, std::size_t spitch, std::size_t width) {
    return dpitch == spitch && spitch == width;
}

}  // namespace

cudaError_t Copy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                   std::size_t width, std::size_t height, cudaMemcpyKind kind, bool async,
                   cudaStream_t stream) {
    if (Contiguous(dpitch, spitch, width))
        return Linear(dst, src, CheckedProduct(width, height), kind, async, stream);
    // cudaMemcpy2D refuses pitches above the device's limit, so larger ones fall through to the
    // row loop.
    if (dpitch < MaxPitch() && spitch < MaxPitch()) {
        return async ? cudaMemcpy2DAsync(dst, dpitch, src, spitch, width, height, kind, stream)
                     : cudaMemcpy2D(dst, dpitch, src, spitch, width, height, kind);
    }
    // Stops at the first failing row; the rows before it have already been copied or queued.
    for (std::size_t i = 0; i < height; ++i) {
        const cudaError_t e =
            Linear(At(dst, i * dpitch), At(src, i * spitch), width, kind, async, stream);
        if (e != cudaSuccess) return e;
    }
    return cudaSuccess;
}

cudaError_t LinearCopy::operator()(void* dst, const void* src, std::size_t bytes) {
    // Each call overwrites result, so a caller must test it before calling again or lose an
    // earlier failure.
    return result = cudaMemcpy(dst, src, bytes, kind);
}

void PitchedCopy::operator()(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                             std::size_t width, std::size_t height) {
    // The first failure sticks and later calls do nothing, which lets Copy3D loop over slices
    // without a check.
    if (result == cudaSuccess)
        result = Copy2D(dst, dpitch, src, spitch, width, height, kind, false, nullptr);
}

cudaError_t Copy3D(void* dst, std::size_t dpitch, std::size_t dslice, const void* src,
                   std::size_t spitch, std::size_t sslice, std::size_t width, std::size_t height,
                   std::size_t depth, cudaMemcpyKind kind) {
    LinearCopy linear{kind};
    PitchedCopy pitched{kind};
    const std::size_t slice = CheckedProduct(width, height);
    // The slices must touch as well as the rows before the whole block can go as one run.
    if (Contiguous(dpitch, spitch, width) && dslice == slice && sslice == slice) {
        linear(dst, src, CheckedProduct(slice, depth));
    } else {
        for (std::size_t z = 0; z < depth; ++z)
            pitched(At(dst, z * dslice), dpitch, At(src, z * sslice), spitch, width, height);
    }
    return linear.result != cudaSuccess ? linear.result : pitched.result;
}

void HostCopy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                std::size_t width, std::size_t height) {
    if (Contiguous(dpitch, spitch, width)) {
        std::memcpy(dst, src, width * height);
        return;
    }
    for (std::size_t i = 0; i < height; ++i)
        std::memcpy(At(dst, i * dpitch), At(src, i * spitch), width);
}

void HostCopy3D(void* dst, std::size_t dpitch, std::size_t dslice, const void* src,
                std::size_t spitch, std::size_t sslice, std::size_t width, std::size_t height,
                std::size_t depth) {
    const std::size_t slice = CheckedProduct(width, height);
    if (Contiguous(dpitch, spitch, width) && dslice == slice && sslice == slice) {
        std::memcpy(dst, src, CheckedProduct(slice, depth));
        return;
    }
    for (std::size_t z = 0; z < depth; ++z)
        HostCopy2D(At(dst, z * dslice), dpitch, At(src, z * sslice), spitch, width, height);
}

cudaError_t CopyRangeBytes(char* dst, std::size_t dstLd, std::size_t dstOffset, const char* src,
                           std::size_t srcLd, std::size_t srcOffset, std::size_t rows,
                           std::size_t n, std::size_t elementBytes, LinearCopy& linear,
                           PitchedCopy& pitched) {
    // Leaves before the remainders below, which would divide by zero if rows were 0.
    if (n == 0 || rows == 0) return cudaSuccess;
    // The storage side is the one with an offset; the dense host side starts a column.
    const std::size_t start = dstOffset != 0 ? dstOffset : srcOffset;
    // The head runs to the end of the first column or to n. With rows 10, start 7 and n 25, head
    // is 3, tail is 22 % 10 = 2 and mid is 20, two whole columns.
    std::size_t head = std::min(n, rows - start % rows);
    // A start on a column boundary with at least one full column is no partial head; that column
    // is counted in mid.
    if (head == rows) head = 0;
    const std::size_t tail = (n - head) % rows;
    const std::size_t mid = n - head - tail;
    // Offsets count elements without padding; the leading dimension brings the padding in.
    const auto dstAt = [&](std::size_t i) {
        return dst + PitchedIndex(dstOffset + i, rows, dstLd) * elementBytes;
    };
    const auto srcAt = [&](std::size_t i) {
        return src + PitchedIndex(srcOffset + i, rows, srcLd) * elementBytes;
    };
    if (mid > 0)
        pitched(dstAt(head), dstLd * elementBytes, srcAt(head), srcLd * elementBytes,
                rows * elementBytes, mid / rows);
    // The linear pieces run only while all before them succeeded, so result still holds the first
    // failure at the return.
    if (head > 0 && pitched.result == cudaSuccess) linear(dstAt(0), srcAt(0), head * elementBytes);
    if (tail > 0 && pitched.result == cudaSuccess && linear.result == cudaSuccess)
        linear(dstAt(head + mid), srcAt(head + mid), tail * elementBytes);
    return pitched.result != cudaSuccess ? pitched.result : linear.result;
}

}  // namespace cudalib
