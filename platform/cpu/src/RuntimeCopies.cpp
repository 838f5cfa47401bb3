// The runtime's copies. Each is checked completely when called; a synchronous copy then runs at
// once, after all queued work of its device, and an asynchronous one is queued on its stream and
// reads its source only when it runs.
#include "Address.h"
#include "CopyEngine.h"
#include "DeviceProperties.h"
#include "Export.h"
#include "LastError.h"
#include "Operands.h"
#include "Streams.h"

using namespace orvacpu;

namespace {

// height rows of width bytes, pitch apart; a linear copy is one row.
struct Rows {
    void* dst;
    std::size_t dpitch;
    const void* src;
    std::size_t spitch;
    std::size_t width;
    std::size_t height;
};

// Which operands must be device memory: as the direction says, or for cudaMemcpyDefault as
// the addresses say.
cudaError_t Sides(cudaMemcpyKind kind, const Rows& r, bool* dstDevice, bool* srcDevice) {
    // {destination, source} by direction, from cudaMemcpyHostToHost to cudaMemcpyDeviceToDevice.
    static const bool device[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const int k = static_cast<int>(kind);
    if (k == cudaMemcpyDefault) {
        *dstDevice = IsDeviceAddress(r.dst);
        *srcDevice = IsDeviceAddress(r.src);
        return cudaSuccess;
    }
    if (k < 0 || k > cudaMemcpyDeviceToDevice) return cudaErrorInvalidMemcpyDirection;
    *dstDevice = device[k][0];
    *srcDevice = device[k][1];
    return cudaSuccess;
}

cudaError_t CheckOperand(const void* address, bool device, std::size_t pitch, const Rows& r) {
    std::size_t bytes = 0;
    if (!Footprint(pitch, r.width, r.height, &bytes)) return cudaErrorInvalidValue;
    return device ? CheckDeviceSpan(address, bytes) : CheckHostPointer(address);
}

cudaError_t CheckRows(cudaMemcpyKind kind, const Rows& r) {
    bool dstDevice = false, srcDevice = false;
    if (const cudaError_t e = Sides(kind, r, &dstDevice, &srcDevice)) return e;
    if (r.width == 0 || r.height == 0) return cudaSuccess;
    if (const cudaError_t e = CheckOperand(r.dst, dstDevice, r.dpitch, r)) return e;
    return CheckOperand(r.src, srcDevice, r.spitch, r);
}

cudaError_t CheckPitches(const Rows& r) {
    const bool below = r.dpitch < r.width || r.spitch < r.width;
    const bool above = r.dpitch > kMaxPitch || r.spitch > kMaxPitch;
    return below || above ? cudaErrorInvalidPitchValue : cudaSuccess;
}

void Move(const Rows& r) {
    CopyRows(reinterpret_cast<char*>(Untag(r.dst)), r.dpitch,
             reinterpret_cast<const char*>(Untag(r.src)), r.spitch, r.width, r.height);
}

// Checks the copy and then runs it now or queues it on the stream.
cudaError_t Submit(const StreamRef& stream, cudaMemcpyKind kind, const Rows& r, bool async) {
    if (stream.status != cudaSuccess) return stream.status;
    if (const cudaError_t e = CheckRows(kind, r)) return e;
    if (r.width == 0 || r.height == 0) return cudaSuccess;
    if (async) {
        Enqueue(stream.where, [r] { Move(r); });
    } else {
        if (const cudaError_t e = Drain(stream.where)) return e;
        Move(r);
    }
    return cudaSuccess;
}

cudaError_t Submit2D(const StreamRef& stream, cudaMemcpyKind kind, const Rows& r, bool async) {
    if (stream.status != cudaSuccess) return stream.status;
    if (const cudaError_t e = CheckPitches(r)) return e;
    return Submit(stream, kind, r, async);
}

}  // namespace

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaMemcpy(void* dst, const void* src, size_t count,
                                       cudaMemcpyKind kind) {
    const StreamRef stream = LookUpStream(nullptr);
    if (const int fault = Enter("cudaMemcpy", orvaCpuCopy, stream.where)) return ReportFault(fault);
    return Report(Submit(stream, kind, {dst, count, src, count, count, 1}, false));
}

ORVA_CPU_EXPORT cudaError_t cudaMemcpyAsync(void* dst, const void* src, size_t count,
                                            cudaMemcpyKind kind, cudaStream_t s) {
    const StreamRef stream = LookUpStream(s);
    if (const int fault = Enter("cudaMemcpyAsync", orvaCpuCopy, stream.where))
        return ReportFault(fault);
    return Report(Submit(stream, kind, {dst, count, src, count, count, 1}, true));
}

ORVA_CPU_EXPORT cudaError_t cudaMemcpy2D(void* dst, size_t dpitch, const void* src, size_t spitch,
                                         size_t width, size_t height, cudaMemcpyKind kind) {
    const StreamRef stream = LookUpStream(nullptr);
    if (const int fault = Enter("cudaMemcpy2D", orvaCpuCopy, stream.where))
        return ReportFault(fault);
    return Report(Submit2D(stream, kind, {dst, dpitch, src, spitch, width, height}, false));
}

ORVA_CPU_EXPORT cudaError_t cudaMemcpy2DAsync(void* dst, size_t dpitch, const void* src,
                                              size_t spitch, size_t width, size_t height,
                                              cudaMemcpyKind kind, cudaStream_t s) {
    const StreamRef stream = LookUpStream(s);
    if (const int fault = Enter("cudaMemcpy2DAsync", orvaCpuCopy, stream.where))
        return ReportFault(fault);
    return Report(Submit2D(stream, kind, {dst, dpitch, src, spitch, width, height}, true));
}

}  // extern "C"
