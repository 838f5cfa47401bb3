// A process ends without orvaShutdown, while a second thread that initialised the library and
// computed with it is still alive: the library's globals go at exit with that thread's state still
// attached to them, and nothing fails on the way.
#include <unistd.h>

#include <atomic>
#include <thread>

#include "LoadedLibrary.h"

using namespace lifecycle;

int main(int argc, char** argv) {
    Require(argc == 2, "usage: exit_without_shutdown <library>");
    LoadedLibrary lib(argv[1]);
    const Api api(lib);
    Require(api.initialize() == orvaNoError, "orvaInitialize failed");
    Require(ComputesRight(api, 1), "wrong result on the main thread");

    std::atomic<bool> computed{false};
    std::thread([&] {
        Require(api.initialize() == orvaNoError, "orvaInitialize failed on the second thread");
        Require(ComputesRight(api, 2), "wrong result on the second thread");
        computed = true;
        for (;;) pause();
    }).detach();
    while (!computed) std::this_thread::yield();
    std::puts("exit without shutdown: both threads computed; leaving");
    return 0;
}
