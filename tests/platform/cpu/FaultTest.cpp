// Injected faults and call counts, and the record of calls.
#include <cublas_v2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestKernels.h"

namespace {

using Faults = PlatformTest;
using CallLog = PlatformTest;

// A kernel without work, so a launch of it exercises nothing but the launch call itself.
void Nothing(const void*) {}
// Registers the kernel during static initialization, before a test can launch it.
const TestModule kernels("FaultTest", {{Nothing, "Nothing"}});

// usual is the code a fault gives when it is injected with code 0. The calls return int so that
// runtime errors and cuBLAS statuses fit one type; success is 0 in both.
struct KindCase {
    orvaCpuCallKind kind;
    int usual;
    std::function<int()> call;
};

// Each call must make exactly one counted call of its kind, or the sums in the test below go
// wrong. The copy case holds references to d and h, so both must outlive the returned vector.
std::vector<KindCase> Kinds(DeviceBuffer& d, Bytes& h) {
    return {
        {orvaCpuAllocation, cudaErrorMemoryAllocation,
         [] {
             // Stays null when the allocation fails, and freeing null is harmless. The free does
             // not count as an allocation.
             void* p = nullptr;
             const cudaError_t e = cudaMallocHost(&p, 8);
             cudaFreeHost(p);
             return int(e);
         }},
        {orvaCpuCopy, cudaErrorLaunchFailure,
         [&] { return int(cudaMemcpy(d.get(), h.data(), h.size(), cudaMemcpyHostToDevice)); }},
        {orvaCpuStream, cudaErrorLaunchFailure, [] { return int(cudaDeviceSynchronize()); }},
        {orvaCpuLaunch, cudaErrorLaunchFailure,
         [] {
             return int(Launch(Nothing, {1, 1}, 0));
         }},
        {orvaCpuCublas, CUBLAS_STATUS_EXECUTION_FAILED,
         [] {
             // The version can be asked for without a handle, which avoids a cublasCreate that
             // would itself be a cuBLAS call.
             int version = 0;
             return int(cublasGetVersion(nullptr, &version));
         }},
    };
}

// The k-th call fails with the usual code, the calls around it succeed, and all are counted.
TEST_F(Faults, TheKthCallOfTheKindFails) {
    DeviceBuffer d(16);
    Bytes h(16, 1);
    for (const KindCase& c : Kinds(d, h)) {
        // Counts are compared with a starting value because earlier calls count too.
        const long before = orvaCpuCallCount(c.kind);
        // The second call from here on fails, and code 0 selects the usual error.
        orvaCpuFailCall(c.kind, 2, 0);
        EXPECT_EQ(c.call(), 0) << c.kind;
        EXPECT_EQ(c.call(), c.usual) << c.kind;
        EXPECT_EQ(c.call(), 0) << c.kind;
        EXPECT_EQ(orvaCpuCallCount(c.kind), before + 3) << c.kind;
        // A cuBLAS failure is reported by its status alone, so the runtime's last error stays at
        // success for that kind.
        const int runtimeError = c.kind == orvaCpuCublas ? cudaSuccess : c.usual;
        EXPECT_EQ(cudaGetLastError(), runtimeError) << c.kind;
    }
}

TEST_F(Faults, AnInjectedFailureHasNoEffect) {
    DeviceBuffer d(16);
    Upload(d.get(), Bytes(16, 3));
    Bytes h(16, 9);
    // A code other than 0 is returned as given, in place of the usual one.
    orvaCpuFailCall(orvaCpuCopy, 1, cudaErrorInvalidValue);
    EXPECT_EQ(cudaMemcpy(d.get(), h.data(), 16, cudaMemcpyHostToDevice), cudaErrorInvalidValue);
    EXPECT_EQ(Download(d.get(), 16), Bytes(16, 3));

    // Points at itself: a recognizable value that is not null, so the failed call writing anything
    // to p, null included, would show.
    void* p = &p;
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    EXPECT_EQ(cudaMalloc(&p, 16), cudaErrorMemoryAllocation);
    EXPECT_EQ(p, &p);
    // Just the 16 bytes of d, so the failed allocation took nothing.
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), 16u);

    cudaStream_t s = nullptr;
    orvaCpuFailCall(orvaCpuStream, 1, 0);
    EXPECT_EQ(cudaStreamCreate(&s), cudaErrorLaunchFailure);
    EXPECT_EQ(orvaCpuLiveStreams(), 0);
    cudaGetLastError();
}

TEST_F(Faults, ZeroCancelsAndANewFaultReplacesTheOld) {
    void* p = nullptr;
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    // Position 0 withdraws the pending fault, so the allocation after it succeeds.
    orvaCpuFailCall(orvaCpuAllocation, 0, 0);
    EXPECT_EQ(cudaMalloc(&p, 0), cudaSuccess);
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    // Only this fault may remain. Had the one before it survived, the first of the three calls
    // below would fail, not the second.
    orvaCpuFailCall(orvaCpuAllocation, 2, cudaErrorInvalidValue);
    EXPECT_EQ(cudaMalloc(&p, 0), cudaSuccess);
    EXPECT_EQ(cudaMalloc(&p, 0), cudaErrorInvalidValue);
    EXPECT_EQ(cudaMalloc(&p, 0), cudaSuccess);
    cudaGetLastError();
}

// A run of faults: the k-th call and the count - 1 after it fail; a count below 1 cancels.
TEST_F(Faults, ARunOfConsecutiveCallsFails) {
    void* p = nullptr;
    // Starting at the second call, three in a row fail: calls 2, 3 and 4. The first and the fifth
    // succeed.
    orvaCpuFailCalls(orvaCpuAllocation, 2, 3, cudaErrorInvalidValue);
    const cudaError_t codes[] = {cudaSuccess, cudaErrorInvalidValue, cudaErrorInvalidValue,
                                 cudaErrorInvalidValue, cudaSuccess};
    for (cudaError_t code : codes) EXPECT_EQ(cudaMalloc(&p, 0), code);
    orvaCpuFailCalls(orvaCpuAllocation, 1, 2, 0);
    // A count of 0 withdraws the run set just before, whatever the position.
    orvaCpuFailCalls(orvaCpuAllocation, 1, 0, 0);
    EXPECT_EQ(cudaMalloc(&p, 0), cudaSuccess);
    cudaGetLastError();
}

// The entry past the end has a null name, which must not reach a std::string, so the loop stops at
// the log's size.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < orvaCpuLogSize(); ++i) names.push_back(orvaCpuLogEntry(i).name);
    return names;
}

TEST_F(CallLog, RecordsEachCallWithItsDeviceAndStream) {
    ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
    cudaStream_t s1 = nullptr, s2 = nullptr;
    cublasHandle_t handle = nullptr;
    ASSERT_EQ(cudaStreamCreate(&s1), cudaSuccess);
    // Created while device 1 is current, so the handle belongs to that device. Its later calls are
    // logged there although device 0 is current by then.
    ASSERT_EQ(cublasCreate(&handle), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
    // Created after s1 and on device 0, so its serial number must be the higher one.
    ASSERT_EQ(cudaStreamCreate(&s2), cudaSuccess);
    DeviceBuffer d(64);
    Bytes h(64);

    // Recording starts only now, so the calls that set up the streams, the handle and the buffer
    // stay out of the log.
    orvaCpuLogStart();
    cudaMemcpy2DAsync(h.data(), 8, d.get(), 8, 8, 8, cudaMemcpyDeviceToHost, s2);
    cudaMemcpyAsync(h.data(), d.get(), 65, cudaMemcpyDeviceToHost, s1);  // fails, still recorded
    cudaStreamSynchronize(s1);
    cublasSetPointerMode(handle, CUBLAS_POINTER_MODE_HOST);
    cudaStreamDestroy(s2);
    cudaGetLastError();
    orvaCpuLogStop();
    // Comes after the stop and must therefore be missing from the names below.
    cudaDeviceSynchronize();

    const std::vector<std::string> names = {"cudaMemcpy2DAsync",     "cudaMemcpyAsync",
                                            "cudaStreamSynchronize", "cublasSetPointerMode_v2",
                                            "cudaStreamDestroy",     "cudaGetLastError"};
    ASSERT_EQ(Names(), names);
    const orvaCpuCall first = orvaCpuLogEntry(0), second = orvaCpuLogEntry(1);
    // The device logged is the one the stream belongs to, not the current one: device 0 is current
    // for both copies, yet the second is logged on device 1 because s1 lives there.
    EXPECT_EQ(first.device, 0);
    EXPECT_EQ(second.device, 1);
    EXPECT_NE(first.stream, 0u);
    EXPECT_GT(first.stream, second.stream) << "serial numbers count up";
    EXPECT_EQ(orvaCpuLogEntry(2).stream, second.stream);
    EXPECT_EQ(orvaCpuLogEntry(3).device, 1) << "a handle's device";
    // cudaGetLastError takes no stream, which the log shows as 0.
    EXPECT_EQ(orvaCpuLogEntry(5).stream, 0u);
    // Six calls fill entries 0 to 5. Asking for one past the end gives an entry with a null name.
    EXPECT_EQ(orvaCpuLogEntry(6).name, nullptr);

    // Starting again empties the log. The old entries remained readable after the stop until this
    // point.
    orvaCpuLogStart();
    EXPECT_EQ(orvaCpuLogSize(), 0u);
    orvaCpuLogStop();
    // s2 was destroyed while the log was running, which leaves the handle and s1 to give back.
    ASSERT_EQ(cublasDestroy(handle), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cudaStreamDestroy(s1), cudaSuccess);
}

}  // namespace
