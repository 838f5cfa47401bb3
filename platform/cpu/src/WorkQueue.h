// A device's queue of work, run as late as the legacy default stream allows.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace orvacpu {

// Work is queued with the serial number of its stream (0: the default stream) and runs only when
// a wait forces it, in queue order, on the waiting thread. Items run outside the lock that guards
// the queue, so other threads keep queueing meanwhile, and one drain at a time: a drain waits
// until the drains before it have run what they took, so it returns only after everything it
// depends on has run. Work must not throw, nor call the platform's entry points. Once the queue
// has grown to its working size, queueing and draining allocate nothing of their own, since the
// many small kernels that alternate with BLAS calls each pass through it.
class WorkQueue {
  public:
    using Work = std::function<void()>;

    void Push(unsigned long long stream, Work work);

    // Runs what an operation on stream waits for under the legacy default stream. For the
    // default stream that is everything queued. For a created stream it is the items of that
    // stream, and everything up to the last default-stream item before the last of them (which
    // itself waited for all before it); all else stays queued.
    void RunFor(unsigned long long stream);

    void RunAll() { RunFor(0); }

  private:
    struct Item {
        unsigned long long stream;
        Work work;
    };

    // Moves what RunFor(stream) runs from the queue to running_, keeping the rest in order.
    void Take(unsigned long long stream);

    std::mutex queueMutex_;
    std::mutex runMutex_;
    std::vector<Item> items_;    // guarded by queueMutex_
    std::vector<Item> running_;  // guarded by runMutex_; empty between drains
};

}  // namespace orvacpu
