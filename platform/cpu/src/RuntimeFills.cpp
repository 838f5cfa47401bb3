// The runtime's fills. Both are checked when called and queued: cudaMemset on the default stream,
// as on a GPU, where it does not wait for the fill to finish.
#include "Address.h"
#include "CopyEngine.h"
#include "Export.h"
#include "LastError.h"
#include "Operands.h"
#include "Streams.h"

using namespace orvacpu;

namespace {

cudaError_t Fill(const StreamRef& stream, void* address, int value, std::size_t bytes) {
    if (stream.status != cudaSuccess) return stream.status;
    if (bytes == 0) return cudaSuccess;
    if (const cudaError_t e = CheckDeviceSpan(address, bytes)) return e;
    char* storage = reinterpret_cast<char*>(Untag(address));
    const auto byte = static_cast<unsigned char>(value);
    Enqueue(stream.where, [storage, byte, bytes] { FillBytes(storage, byte, bytes); });
    return cudaSuccess;
}

}  // namespace

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaMemset(void* devPtr, int value, size_t count) {
    const StreamRef stream = LookUpStream(nullptr);
    if (const int fault = Enter("cudaMemset", orvaCpuCopy, stream.where)) return ReportFault(fault);
    return Report(Fill(stream, devPtr, value, count));
}

ORVA_CPU_EXPORT cudaError_t cudaMemsetAsync(void* devPtr, int value, size_t count, cudaStream_t s) {
    const StreamRef stream = LookUpStream(s);
    if (const int fault = Enter("cudaMemsetAsync", orvaCpuCopy, stream.where))
        return ReportFault(fault);
    return Report(Fill(stream, devPtr, value, count));
}

}  // extern "C"
