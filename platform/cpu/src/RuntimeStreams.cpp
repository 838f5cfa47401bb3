// The runtime's stream calls, and the wait for a whole device.
#include "Devices.h"
#include "Export.h"
#include "LastError.h"
#include "Streams.h"

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaStreamCreate(cudaStream_t* stream) {
    if (const int fault = Enter("cudaStreamCreate", orvaCpuStream, Here()))
        return ReportFault(fault);
    if (stream == nullptr) return Report(cudaErrorInvalidValue);
    int device = 0;
    // On a device error no stream is made and *stream is not written.
    if (const cudaError_t e = CurrentDevice(&device)) return Report(e);
    *stream = CreateStream(device);
    return cudaSuccess;
}

// Does not wait: work queued on the stream still runs, in order, when something forces it.
ORVA_CPU_EXPORT cudaError_t cudaStreamDestroy(cudaStream_t stream) {
    // Resolved before the stream is destroyed, because afterwards the handle no longer leads to
    // its device.
    const StreamRef ref = LookUpStream(stream);
    Enter("cudaStreamDestroy", orvaCpuCallKinds, ref.where);
    // Null stands for the default stream, which cannot be destroyed; a second destroy of the same
    // handle fails in DestroyStream.
    if (stream == nullptr || !DestroyStream(stream)) return Report(cudaErrorInvalidResourceHandle);
    return cudaSuccess;
}

ORVA_CPU_EXPORT cudaError_t cudaStreamSynchronize(cudaStream_t stream) {
    const StreamRef ref = LookUpStream(stream);
    if (const int fault = Enter("cudaStreamSynchronize", orvaCpuStream, ref.where))
        return ReportFault(fault);
    // Must come before Drain: for an unknown stream the device is -1, which names no queue.
    if (ref.status != cudaSuccess) return Report(ref.status);
    return Report(Drain(ref.where));
}

ORVA_CPU_EXPORT cudaError_t cudaDeviceSynchronize(void) {
    if (const int fault = Enter("cudaDeviceSynchronize", orvaCpuStream, Here()))
        return ReportFault(fault);
    int device = 0;
    if (const cudaError_t e = CurrentDevice(&device)) return Report(e);
    // Stream 0 is the default stream, and draining it runs everything queued on the device, the
    // work of created streams included.
    return Report(Drain({device, 0}));
}

ORVA_CPU_EXPORT int orvaCpuLiveStreams(void) { return LiveStreams(); }

}  // extern "C"
