// The library is closed with dlclose while a thread that used it lives on; that thread ends only
// afterwards, when whatever it left in thread-specific storage is cleaned up. With "shutdown" the
// thread shut down before the close, with "registered" it did not.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "LoadedLibrary.h"

using namespace lifecycle;

namespace {

// One-shot signal between the two threads.
class Signal {
  public:
    void Raise() {
        std::lock_guard<std::mutex> lock(mutex_);
        raised_ = true;
        changed_.notify_all();
    }
    void Await() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return raised_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Require(argc == 3 &&
                (std::strcmp(argv[2], "shutdown") == 0 || std::strcmp(argv[2], "registered") == 0),
            "usage: close_while_thread_lives <library> shutdown|registered");
    const bool shutDown = std::strcmp(argv[2], "shutdown") == 0;
    LoadedLibrary lib(argv[1]);
    Signal used, closed;
    std::thread user([&] {
        const Api api(lib);
        Require(api.initialize() == orvaNoError, "orvaInitialize failed");
        Require(ComputesRight(api, 1), "wrong result");
        if (shutDown) api.shutdown();
        used.Raise();
        closed.Await();
    });
    used.Await();
    lib.Close();
    // Spinning OpenMP workers of the user thread run code of the library's dependencies
    // meanwhile: were those unmapped, this is where the process would fault.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::printf("closed; the library is %s\n", StillLoaded(argv[1]) ? "still mapped" : "unloaded");
    closed.Raise();
    user.join();
    std::puts("the thread that used the library has ended");
    return 0;
}
