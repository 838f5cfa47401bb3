// Created streams, and the queueing of work on a stream.
#pragma once

#include <cuda_runtime_api.h>

#include "Entry.h"
#include "WorkQueue.h"

namespace orvacpu {

// A stream argument resolved: its device and serial number, and whether it may be used.
struct StreamRef {
    cudaError_t status;
    Where where;
};

// Null is the current device's default stream, usable if the current device is; anything else
// must be a live created stream, else cudaErrorInvalidResourceHandle. For an unknown stream the
// device is -1.
StreamRef LookUpStream(cudaStream_t stream);

// A new stream on the device, with the next serial number.
cudaStream_t CreateStream(int device);

// Forgets a live stream; its queued work stays queued. False if the stream is not live.
bool DestroyStream(cudaStream_t stream);

int LiveStreams();

// Queues work on the stream of where.
void Enqueue(Where where, WorkQueue::Work work);

// Runs what an operation on the stream of where would wait for; returns the failure of a launch
// of that device that ran meanwhile or before, once.
cudaError_t Drain(Where where);

}  // namespace orvacpu
