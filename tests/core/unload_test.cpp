// A process that ends without orvaShutdown: the library's globals go in reverse order of their
// building, so the unloading thread's cuBLAS handles are destroyed before the pool's memory is
// freed, and nothing fails on the way. The check runs after every other destructor: its object
// is built first.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/EntryFrame.h"
#include "cudalib/MemoryPool.h"
#include "orva.h"
#include "orva_cpu.h"

namespace {

long Find(const char* name, long from) {
    for (std::size_t i = static_cast<std::size_t>(from); i < orvaCpuLogSize(); ++i)
        if (std::strcmp(orvaCpuLogEntry(i).name, name) == 0) return static_cast<long>(i);
    return -1;
}

struct CheckAtExit {
    ~CheckAtExit() {
        orvaCpuLogStop();
        const long destroy = Find("cublasDestroy_v2", 0);
        const long free = Find("cudaFree", 0);
        const bool ordered = destroy >= 0 && free > destroy && Find("cublasDestroy_v2", free) < 0;
        const bool released = orvaCpuLiveHandles() == 0 && orvaCpuDeviceBytesInUse(0) == 0;
        std::printf("unload: handles destroyed before the pool's memory: %s; nothing left: %s\n",
                    ordered ? "yes" : "no", released ? "yes" : "no");
        std::fflush(stdout);
        _exit(ordered && released ? 0 : 1);
    }
};

__attribute__((init_priority(101))) CheckAtExit checkAtExit;

}  // namespace

int main() {
    if (orvaInitialize() != orvaNoError) return 2;
    const orvaStatus status = RunEntry<float>(EntryForm::Device, [] {
        ThreadCublasHandle();
        cudalib::MemoryPool<float>::request(100, cudalib::StreamHandle(nullptr));
    });
    if (status != orvaNoError) return 3;
    orvaCpuLogStart();
    return 0;
}
