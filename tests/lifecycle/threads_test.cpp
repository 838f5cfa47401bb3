// Eight threads use the library at once, round after round: each initialises it, selects one of
// two devices, computes, provokes an argument error of its own, reads back its own status and
// error info while the others hold theirs, frees the buffers and shuts down. The rounds overlap,
// so the library is started and stopped while other threads compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "HostProblems.h"
#include "orva_cpu.h"

namespace {

using namespace lifecycle;

constexpr int kThreads = 8;
constexpr int kRounds = 4;

// The threads of one round meet here; the last to arrive releases the others.
class Barrier {
  public:
    explicit Barrier(int count) : count_(count) {}
    void ArriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        const long generation = generation_;
        if (++arrived_ == count_) {
            arrived_ = 0;
            ++generation_;
            released_.notify_all();
        } else {
            released_.wait(lock, [&] { return generation_ != generation; });
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    const int count_;
    int arrived_ = 0;
    long generation_ = 0;
};

// A gemm with one bad argument, a different one for each thread: its number, then the options
// and sizes of the call.
struct BadGemm {
    int argument;
    char transa, transb;
    int m, n, k, lda, ldb, ldc;
};
constexpr BadGemm kBadGemms[kThreads] = {
    {1, 'X', 'N', 4, 4, 4, 4, 4, 4},  {2, 'N', 'X', 4, 4, 4, 4, 4, 4},
    {3, 'N', 'N', -1, 4, 4, 4, 4, 4}, {4, 'N', 'N', 4, -1, 4, 4, 4, 4},
    {5, 'N', 'N', 4, 4, -1, 4, 4, 4}, {8, 'N', 'N', 4, 4, 4, 3, 4, 4},
    {10, 'N', 'N', 4, 4, 4, 4, 3, 4}, {13, 'N', 'N', 4, 4, 4, 4, 4, 3},
};

orvaStatus ProvokeArgumentError(int thread) {
    const BadGemm& g = kBadGemms[thread];
    std::vector<float> a(16, 1.0f), b(16, 1.0f), c(16, 1.0f);
    return orvaSgemm(g.transa, g.transb, g.m, g.n, g.k, 1.0f, a.data(), g.lda, b.data(), g.ldb,
                     0.0f, c.data(), g.ldc);
}

int ExecutingDevice() {
    int device = -1;
    EXPECT_EQ(orvaGetExecutingDevice(&device), orvaNoError);
    return device;
}

void OneRound(int thread, int round, Barrier& errorsRecorded) {
    EXPECT_EQ(orvaInitialize(), orvaNoError);
    int devices = 0;
    EXPECT_EQ(orvaGetDeviceCount(&devices), orvaNoError);
    const int device = thread % std::max(devices, 1);
    EXPECT_EQ(orvaSelectDevice(device), orvaNoError);
    EXPECT_EQ(ExecutingDevice(), device);

    const unsigned seed = static_cast<unsigned>(100 * thread + round);
    EXPECT_TRUE(ProblemIsRight(thread + round, seed)) << "thread " << thread << " round " << round;

    EXPECT_EQ(ProvokeArgumentError(thread), orvaArgumentError);
    // Every thread's error is recorded before any thread reads its own back.
    errorsRecorded.ArriveAndWait();
    EXPECT_EQ(orvaGetLastStatus(), orvaArgumentError) << "thread " << thread;
    EXPECT_EQ(orvaGetErrorInfo(), -kBadGemms[thread].argument) << "thread " << thread;
    EXPECT_EQ(ExecutingDevice(), device) << "thread " << thread;
    EXPECT_EQ(orvaGetErrorInfo(), 0) << "thread " << thread;

    orvaFreeBuffers();
    orvaShutdown();
}

TEST(ThreadsShareTheLibrary, EachComputesOnItsDeviceAndReadsBackItsOwnError) {
    Barrier errorsRecorded(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &errorsRecorded] {
            for (int round = 0; round < kRounds; ++round) OneRound(t, round, errorsRecorded);
        });
    for (std::thread& t : threads) t.join();

    int device = -1;
    EXPECT_EQ(orvaGetExecutingDevice(&device), orvaNotInitialized)
        << "a thread is still registered";
    int devices = 0;
    EXPECT_EQ(orvaGetDeviceCount(&devices), orvaNoError);
    for (int d = 0; d < devices; ++d)
        EXPECT_EQ(orvaCpuDeviceBytesInUse(d), 0u) << "device " << d << " still holds buffers";
    EXPECT_EQ(orvaCpuHostBytesInUse(), 0u);
    EXPECT_EQ(orvaCpuLiveHandles(), 0);
    EXPECT_EQ(orvaCpuLiveStreams(), 0);
}

}  // namespace
