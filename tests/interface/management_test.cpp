/*
 * Follows the library from version queries through initialisation to shutdown, on one thread and
 * on several. Registration belongs to a thread but the initialised state is shared by the process,
 * so tests that initialise also shut down, and later ones can start from an uninitialised library.
 * That state is observed by probing with an ordinary query.
 */
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Gpu.h"

namespace {

// orvaGetExecutingDevice is the smallest call that tells whether the library is initialised.
bool LibraryInitialized() {
    // Any status other than orvaNotInitialized counts as initialised, even another failure. On an
    // uninitialised library the probe itself changes the last status, so call it before setting or
    // after reading that value.
    int device = -1;
    return orvaGetExecutingDevice(&device) != orvaNotInitialized;
}

// Takes a plain function pointer, so only lambdas without captures fit. The join means the body
// has finished when this returns.
void InThread(void (*body)()) { std::thread(body).join(); }

TEST(Versions, AreConstantOrTheRuntimesOwn) {
    EXPECT_EQ(orvaGetVersion(), 14000);
    EXPECT_EQ(orvaGetCudaMinimumVersion(), 4010);
    EXPECT_EQ(orvaGetCublasMinimumVersion(), 4010);
    int runtime = 0;
    ASSERT_EQ(cudaRuntimeGetVersion(&runtime), cudaSuccess);
    EXPECT_EQ(orvaGetCudaRuntimeVersion(), runtime);
    int driver = 0;
    // Where the driver query fails, the library is expected to report 0.
    EXPECT_EQ(orvaGetCudaDriverVersion(),
              cudaDriverGetVersion(&driver) == cudaSuccess ? driver : 0);
    EXPECT_GE(orvaGetCublasRuntimeVersion(), 4010);
}

// Without a usable GPU initialisation fails with the reason and leaves the library unusable:
// status 10 with the runtime's error where the runtime itself fails (no driver), 2 where it
// finds no device.
TEST(Initialize, WithoutGpuReportsWhyAndStaysUninitialised) {
    int count = 0;
    const cudaError_t counted = cudaGetDeviceCount(&count);
    // Reading the runtime's last error also clears it, so a failed count is not left behind for
    // the calls that follow.
    cudaGetLastError();
    if (WhyNoGpu().empty()) GTEST_SKIP() << "a GPU is present";
    const orvaStatus status = orvaInitialize();
    if (counted != cudaSuccess) {
        EXPECT_EQ(status, orvaRuntimeError);
        EXPECT_EQ(orvaGetErrorInfo(), static_cast<int>(counted));
    } else {
        EXPECT_EQ(status, orvaNoHardware);
        EXPECT_EQ(orvaGetErrorInfo(), 0);
    }
    EXPECT_EQ(orvaGetLastStatus(), status);
    EXPECT_FALSE(LibraryInitialized());
    orvaShutdown();
}

TEST(Initialize, RecordsSuccessAndSetsTheOpenMpVariable) {
    ORVA_REQUIRE_GPU();
    // Starts from the opposite value, so that a TRUE inherited from the environment cannot pass
    // the check. The final 1 makes setenv overwrite.
    setenv("KMP_DUPLICATE_LIB_OK", "FALSE", 1);
    // A nonzero info beforehand shows that a successful initialisation resets it to 0.
    orvaSetErrorInfo(77);
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    EXPECT_EQ(orvaGetLastStatus(), orvaNoError);
    EXPECT_EQ(orvaGetErrorInfo(), 0);
    EXPECT_STREQ(std::getenv("KMP_DUPLICATE_LIB_OK"), "TRUE");
    orvaShutdown();
}

TEST(Initialize, ATwiceRegisteredThreadLeavesWithOneShutdown) {
    ORVA_REQUIRE_GPU();
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    // The second call adds no second registration, so the single shutdown below is enough.
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    EXPECT_TRUE(LibraryInitialized());
    orvaShutdown();
    EXPECT_FALSE(LibraryInitialized());
}

// The library stays initialised until every registered thread has shut down; a thread that never
// registered changes nothing.
TEST(Initialize, LastRegisteredThreadEndsTheLibrary) {
    ORVA_REQUIRE_GPU();
    // The first promise holds this thread until A has registered; the second keeps A registered
    // until the checks in between are done.
    std::promise<void> registered, release;
    std::thread a([&] {
        EXPECT_EQ(orvaInitialize(), orvaNoError);
        registered.set_value();
        release.get_future().wait();
        orvaShutdown();
    });
    registered.get_future().wait();
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    InThread([] { orvaShutdown(); });
    EXPECT_TRUE(LibraryInitialized());
    orvaShutdown();
    EXPECT_TRUE(LibraryInitialized()) << "thread A is still registered";
    release.set_value();
    // A shuts down only after its release, so the final check has to wait for the join.
    a.join();
    EXPECT_FALSE(LibraryInitialized());
}

TEST(Shutdown, BeforeInitialisationDoesAndRecordsNothing) {
    // The probe must come before the marks 42 and 43, since it would overwrite the last status.
    if (LibraryInitialized()) GTEST_SKIP() << "an earlier test left a thread registered";
    orvaSetLastStatus(42);
    orvaSetErrorInfo(43);
    orvaShutdown();
    orvaFreeBuffers();
    EXPECT_EQ(orvaGetLastStatus(), 42);
    EXPECT_EQ(orvaGetErrorInfo(), 43);
}

TEST(Threads, ManyThreadsInitialiseQueryAndShutDown) {
    ORVA_REQUIRE_GPU();
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed. The -1 exposes a thread that stored nothing.
    std::vector<int> results(8, -1);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &results] {
            int status = orvaInitialize();
            int device = -1;
            char text[128];
            if (status == orvaNoError) status = orvaGetExecutingDevice(&device);
            if (status == orvaNoError) status = orvaGetDeviceInfo(device, text, sizeof text);
            orvaFreeBuffers();
            orvaShutdown();
            // Read after the buffers are freed and the thread has shut down, so an error recorded
            // by either call fails the test too. An earlier failure is kept instead.
            results[t] = status == orvaNoError ? orvaGetLastStatus() : status;
        });
    }
    for (std::thread& t : threads) t.join();
    for (int r : results) EXPECT_EQ(r, orvaNoError);
    EXPECT_FALSE(LibraryInitialized());
}

}  // namespace
