// A process that ends without orvaShutdown. The device-code modules register at load in the
// order of the module table; at exit the library's globals go in reverse order of their building,
// so the unloading thread's cuBLAS handles are destroyed before the pool's memory is freed, and
// then the modules unregister, the last registered first. Nothing fails on the way. The check
// runs after every other destructor and exit handler: its object is built first.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/EntryFrame.h"
#include "cudalib/MemoryPool.h"
#include "orva.h"
#include "orva_cpu.h"

namespace {

const char* const kModules[] = {"Copy", "Set",       "LASWP",    "Transpose", "LANGE", "Precision",
                                "MADD", "LACPY",     "LANHE",    "gemv",      "symv",  "LASET",
                                "lasr", "Conjugate", "Subtract", "brd"};
constexpr std::size_t kModuleCount = sizeof kModules / sizeof kModules[0];

bool RegisteredInTableOrder() {
    if (orvaCpuModuleCount() != kModuleCount) return false;
    for (std::size_t i = 0; i < kModuleCount; ++i)
        if (std::strcmp(orvaCpuModuleEntry(i).name, kModules[i]) != 0) return false;
    return true;
}

bool UnregisteredInReverse() {
    if (orvaCpuUnregisteredCount() != kModuleCount) return false;
    for (std::size_t i = 0; i < kModuleCount; ++i)
        if (std::strcmp(orvaCpuUnregisteredName(i), kModules[kModuleCount - 1 - i]) != 0)
            return false;
    return true;
}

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
        const bool unregistered = UnregisteredInReverse();
        std::printf(
            "unload: handles destroyed before the pool's memory: %s; nothing left: %s; "
            "modules unregistered last first: %s\n",
            ordered ? "yes" : "no", released ? "yes" : "no", unregistered ? "yes" : "no");
        std::fflush(stdout);
        _exit(ordered && released && unregistered ? 0 : 1);
    }
};

__attribute__((init_priority(101))) CheckAtExit checkAtExit;

}  // namespace

int main() {
    if (!RegisteredInTableOrder()) return 4;
    if (orvaInitialize() != orvaNoError) return 2;
    const orvaStatus status = RunEntry<float>(EntryForm::Device, [] {
        cublasHandle_t handle = nullptr;
        ThreadCublasHandle(&handle);
        cudalib::MemoryPool<float>::request(100, cudalib::StreamHandle(nullptr));
    });
    if (status != orvaNoError) return 3;
    orvaCpuLogStart();
    return 0;
}
