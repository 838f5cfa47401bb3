// The runtime's allocation calls.
#include "Allocations.h"
#include "BlockTable.h"
#include "DeviceProperties.h"
#include "Devices.h"
#include "Export.h"
#include "LastError.h"

using namespace orvacpu;

namespace {

constexpr std::size_t kPitchAlignment = 512;

cudaError_t Allocate(void** address, std::size_t bytes) {
    if (address == nullptr) return cudaErrorInvalidValue;
    int device = 0;
    // A device error returns before *address is cleared, so the caller's pointer is then
    // unchanged.
    if (const cudaError_t e = CurrentDevice(&device)) return e;
    *address = nullptr;
    // Zero bytes succeed with the null stored just above, and cudaFree accepts that null.
    return bytes == 0 ? cudaSuccess : AllocateDevice(device, bytes, address);
}

// Rows start on 512-byte boundaries. A row wider than a 2-D copy accepts is refused.
cudaError_t AllocatePitched(void** address, std::size_t* pitch, std::size_t width,
                            std::size_t height) {
    if (address == nullptr || pitch == nullptr) return cudaErrorInvalidValue;
    // Keeps the rounded pitch within kMaxPitch, since rounding adds at most 511, and keeps the
    // addition below from overflowing.
    if (width > kMaxPitch - kPitchAlignment + 1) return cudaErrorInvalidValue;
    // Rounds up to a multiple of 512: a width of 513 gives 1024 / 512 * 512 = 1024, while 512
    // stays 512 and 0 stays 0.
    const std::size_t rounded = (width + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment;
    std::size_t bytes = 0;
    // A size too large to represent is reported as lack of memory, not as a bad argument. A height
    // of 0 passes and ends as an empty allocation.
    if (__builtin_mul_overflow(rounded, height, &bytes)) return cudaErrorMemoryAllocation;
    const cudaError_t e = Allocate(address, bytes);
    // The pitch is written only on success, so after a failure the caller's value is unchanged.
    if (e == cudaSuccess) *pitch = rounded;
    return e;
}

}  // namespace

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaMalloc(void** devPtr, size_t size) {
    if (const int fault = Enter("cudaMalloc", orvaCpuAllocation, Here())) return ReportFault(fault);
    return Report(Allocate(devPtr, size));
}

ORVA_CPU_EXPORT cudaError_t cudaMallocPitch(void** devPtr, size_t* pitch, size_t width,
                                            size_t height) {
    if (const int fault = Enter("cudaMallocPitch", orvaCpuAllocation, Here()))
        return ReportFault(fault);
    return Report(AllocatePitched(devPtr, pitch, width, height));
}

ORVA_CPU_EXPORT cudaError_t cudaFree(void* devPtr) {
    Enter("cudaFree", orvaCpuCallKinds, Here());
    return devPtr == nullptr ? cudaSuccess : Report(FreeDevice(devPtr));
}

ORVA_CPU_EXPORT cudaError_t cudaMallocHost(void** ptr, size_t size) {
    if (const int fault = Enter("cudaMallocHost", orvaCpuAllocation, Here()))
        return ReportFault(fault);
    if (ptr == nullptr) return Report(cudaErrorInvalidValue);
    int device = 0;
    // Host memory also needs a usable current device, although the allocation itself is not given
    // the device number.
    if (const cudaError_t e = CurrentDevice(&device)) return Report(e);
    *ptr = nullptr;
    return size == 0 ? cudaSuccess : Report(AllocateHost(size, ptr));
}

ORVA_CPU_EXPORT cudaError_t cudaFreeHost(void* ptr) {
    Enter("cudaFreeHost", orvaCpuCallKinds, Here());
    return ptr == nullptr ? cudaSuccess : Report(FreeHost(ptr));
}

ORVA_CPU_EXPORT size_t orvaCpuHostBytesInUse(void) { return HostBlocks().BytesInUse(); }

}  // extern "C"
