// A thread that initialised the library and computed ends without orvaShutdown; the process goes
// on computing and shuts down later. The ended thread's cuBLAS handles go with it.
#include <thread>

#include "LoadedLibrary.h"

using namespace lifecycle;

int main(int argc, char** argv) {
    Require(argc == 2, "usage: thread_ends_without_shutdown <library>");
    LoadedLibrary lib(argv[1]);
    const Api api(lib);
    Require(api.initialize() == orvaNoError, "orvaInitialize failed");
    Require(ComputesRight(api, 1), "wrong result before the thread");
    const int handles = api.liveHandles();

    std::thread([&] {
        Require(api.initialize() == orvaNoError, "orvaInitialize failed on the thread");
        Require(ComputesRight(api, 2), "wrong result on the thread");
        Require(api.liveHandles() > handles, "the thread computed without a handle of its own");
    }).join();
    Require(api.liveHandles() == handles, "the ended thread's cuBLAS handles are still alive");
    Require(api.liveStreams() == 0, "a stream outlived its call");

    Require(ComputesRight(api, 3), "wrong result after the thread ended");
    api.shutdown();
    std::puts("thread ends without shutdown: its handles went with it; the process went on");
    return 0;
}
