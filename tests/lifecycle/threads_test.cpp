// Eight threads use the library at once, round after round: each initialises it, selects one of
// two devices, computes, provokes an argument error of its own, reads back its own status and
// error info while the others hold theirs, frees the buffers and shuts down. The rounds overlap,
// so the library is started and stopped while other threads compute. And threads that mix real
// and complex calls share a device with room for their buffers but not for both pools at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <type_traits>
#include <vector>

#include "HostProblems.h"
#include "LibraryTest.h"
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

using Complex = std::complex<float>;

orvaStatus Gels(std::vector<float>& a, std::vector<float>& b, int n) {
    return orvaSgels('N', n, n, 1, a.data(), n, b.data(), n);
}
orvaStatus Gels(std::vector<Complex>& a, std::vector<Complex>& b, int n) {
    return orvaCgels('N', n, n, 1, reinterpret_cast<orvaComplexFloat*>(a.data()), n,
                     reinterpret_cast<orvaComplexFloat*>(b.data()), n);
}

// A value in [-1, 1), both parts of a complex one.
template <class T>
T Draw(std::mt19937& engine) {
    std::uniform_real_distribution<float> value(-1, 1);
    if constexpr (std::is_same_v<T, Complex>) {
        const float re = value(engine);
        return {re, value(engine)};
    } else {
        return value(engine);
    }
}

template <class T>
T Narrowed(std::complex<double> z) {
    if constexpr (std::is_same_v<T, Complex>) {
        return Complex(z);
    } else {
        return static_cast<float>(z.real());
    }
}

// gels on A x = b, with A of order 4 made diagonally dominant and b formed from x in double:
// the solution is x to rounding.
template <class T>
::testing::AssertionResult SolvesASmallSystem(unsigned seed) {
    constexpr int n = 4;
    std::mt19937 engine(seed);
    std::vector<T> a(n * n), x(n), b(n);
    for (T& element : a) element = Draw<T>(engine);
    for (int i = 0; i < n; ++i) a[i * (n + 1)] += T(2 * n);
    for (T& element : x) element = Draw<T>(engine);
    for (int i = 0; i < n; ++i) {
        std::complex<double> sum = 0;
        for (int j = 0; j < n; ++j)
            sum += std::complex<double>(a[i + j * n]) * std::complex<double>(x[j]);
        b[i] = Narrowed<T>(sum);
    }
    const orvaStatus status = Gels(a, b, n);
    if (status != orvaNoError) return ::testing::AssertionFailure() << "gels status " << status;
    for (int i = 0; i < n; ++i)
        if (!(std::abs(b[i] - x[i]) <= 100 * kEps))
            return ::testing::AssertionFailure() << "x(" << i << ") is " << b[i];
    return ::testing::AssertionSuccess();
}

// Six threads alternate real and complex calls on a device of 64 MiB, where the two pools' warm-up
// blocks, 24 MiB real and 48 MiB complex, do not fit together. What the calls hold at once does:
// a call holds one pool block of 2^20 elements (4 MiB real, 8 MiB complex) and a few KiB of
// copies, so six calls hold at most 48 MiB. A warm-up makes its blocks only in free room, and a
// block that a call needs frees idle blocks and is tried again before the pool can make another,
// so every call succeeds.
TEST(ThreadsShareTheLibrary, RealAndComplexCallsShareATightDevice) {
    constexpr int kMixingThreads = 6, kCalls = 12;
    const DeviceMemoryLimit room(std::size_t{64} << 20);
    std::vector<std::thread> threads;
    threads.reserve(kMixingThreads);
    for (int t = 0; t < kMixingThreads; ++t)
        threads.emplace_back([t] {
            EXPECT_EQ(orvaInitialize(), orvaNoError);
            for (int call = 0; call < kCalls; ++call) {
                const unsigned seed = static_cast<unsigned>(100 * t + call);
                EXPECT_TRUE((t + call) % 2 == 0 ? SolvesASmallSystem<float>(seed)
                                                : SolvesASmallSystem<Complex>(seed))
                    << "thread " << t << " call " << call;
            }
            orvaShutdown();
        });
    for (std::thread& t : threads) t.join();
}

}  // namespace
