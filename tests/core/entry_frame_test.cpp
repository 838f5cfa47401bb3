/*
 * Exercises the frame that wraps library calls: RunEntry runs a body between hooks, turns what it
 * throws into a status, and records that status, the error info and a thread error flag. Entries
 * nest, so several tests put a device entry inside a host one and look at what the inner leaves
 * for the outer. The hooks and the recorded state outlive a call, so tests plant marker values and
 * clear their hooks before they end.
 */
#include "core/EntryFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "core/Status.h"

namespace {

// This test does without the LibraryTest fixture because it needs the library still uninitialised.
TEST(EntryFrame, RefusesEveryCallBeforeInitialisation) {
    orvaSetErrorInfo(33);
    bool ran = false;
    // Hook and body set the same variable, so one check shows that neither ran. The hook refers to
    // a local and has to be cleared before the test returns.
    hostPreHook = [&] { ran = true; };
    EXPECT_EQ(RunEntry<float>(EntryForm::Host, [&] { ran = true; }), orvaNotInitialized);
    EXPECT_FALSE(ran);
    EXPECT_EQ(orvaGetLastStatus(), orvaNotInitialized);
    // A refusal is recorded as the last status but leaves the error info alone, so the 33 planted
    // above survives.
    EXPECT_EQ(orvaGetErrorInfo(), 33);
    hostPreHook.clear();
}

using EntryFrameTest = LibraryTest;

// Each failure as the ladder maps it; the error flag is read by an outer entry around the one
// that failed, as a host form's mirrors read it.
TEST_F(EntryFrameTest, MapsEveryFailureByTheLadder) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        orvaStatus status;
        int info;
        bool flag;
    };
    // Allocation failures give info 0 whichever layer reports them: cuBLAS status 3 becomes
    // insufficient memory, while 13 stays a cuBLAS error with info 13. The flag stays clear for
    // bad arguments, data errors and host LAPACK failures, and is set in the other rows.
    const Case cases[] = {
        {"device memory", [] { throw cudalib::CudaMemoryException("x"); }, orvaInsufficientMemory,
         0, true},
        {"host memory", [] { throw std::bad_alloc(); }, orvaInsufficientMemory, 0, true},
        {"CUDA code 2", [] { cudalib::CheckCudaError(cudaErrorMemoryAllocation); },
         orvaInsufficientMemory, 0, true},
        {"CUDA code 32", [] { cudalib::CheckCudaError(static_cast<cudaError_t>(32)); },
         orvaInsufficientMemory, 0, true},
        {"CUDA runtime", [] { cudalib::CheckCudaError(cudaErrorInvalidValue); }, orvaRuntimeError,
         1, true},
        {"cuBLAS", [] { cudalib::CheckCublasStatus(13); }, orvaBlasError, 13, true},
        {"cuBLAS allocation", [] { cudalib::CheckCublasStatus(3); }, orvaInsufficientMemory, 0,
         true},
        {"sparse", [] { throw cudalib::CusparseException(6, "x"); }, orvaRuntimeError, 6, true},
        {"argument", [] { ThrowArgumentError(-3); }, orvaArgumentError, -3, false},
        {"data", [] { ThrowDataError(4); }, orvaDataError, 4, false},
        {"host LAPACK", [] { CheckInfo(-2); }, orvaRuntimeError, -2, false},
        {"not implemented", [] { ThrowFeatNotImpl(); }, orvaFeatureNotImplemented, 0, true},
        {"standard", [] { throw std::runtime_error("TSS failure"); }, orvaRuntimeError, -1, true},
        {"foreign", [] { throw 1; }, orvaUnspecifiedError, -1, true},
    };
    for (const Case& c : cases) {
        bool flag = false;
        orvaStatus inner = orvaNoError;
        const orvaStatus outer = RunEntry<float>(EntryForm::Host, [&] {
            inner = RunEntry<float>(EntryForm::Device, c.raise);
            // The flag has to be read here, between the end of the inner entry and the end of the
            // outer one; after the outer returns it is expected to be clear.
            flag = ThreadErrorFlag();
            return inner;
        });
        EXPECT_EQ(inner, c.status) << c.what;
        EXPECT_EQ(outer, c.status) << c.what;
        EXPECT_EQ(orvaGetLastStatus(), c.status) << c.what;
        EXPECT_EQ(orvaGetErrorInfo(), c.info) << c.what;
        EXPECT_EQ(flag, c.flag) << c.what;
        EXPECT_FALSE(ThreadErrorFlag()) << "the next call starts clear";
        // A CUDA error left pending would be picked up by the end-of-call check of a later entry
        // and blamed on the wrong call.
        EXPECT_EQ(cudaGetLastError(), cudaSuccess) << c.what << " left a CUDA error pending";
    }
}

// The end-of-call check reports what earlier work left pending, and replaces the body's status.
TEST_F(EntryFrameTest, EndOfCallCheckReportsPendingFailures) {
    struct Case {
        const char* what;
        std::function<void()> leave;
        orvaStatus status;
        int info;
    };
    // These bodies return normally, so a failing status can come only from the check. The first
    // ignores the error that cudaSetDevice returns; the others only arrange a cuBLAS failure and
    // call no cuBLAS routine themselves.
    const Case cases[] = {
        {"CUDA error", [] { cudaSetDevice(99); }, orvaRuntimeError, cudaErrorInvalidDevice},
        {"legacy cuBLAS", [] { orvaCpuFailCall(orvaCpuCublas, 1, 14); }, orvaBlasError, 14},
        {"legacy allocation", [] { orvaCpuFailCall(orvaCpuCublas, 1, 3); }, orvaInsufficientMemory,
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunEntry<float>(EntryForm::Device, c.leave), c.status) << c.what;
        EXPECT_EQ(orvaGetErrorInfo(), c.info) << c.what;
        // An empty entry must now succeed, which shows that the failure was consumed and is not
        // reported twice.
        EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] {}), orvaNoError) << c.what;
    }
}

TEST_F(EntryFrameTest, HooksRunAroundNestedEntriesInOrder) {
    std::vector<std::string> order;
    hostPreHook = [&] { order.push_back("host pre"); };
    hostPostHook = [&] { order.push_back("host post"); };
    devicePreHook = [&] { order.push_back("device pre"); };
    devicePostHook = [&] { order.push_back("device post"); };
    // The inner body throws, so the expected order also shows that post hooks run after a failure.
    RunEntry<float>(EntryForm::Host,
                    [] { return RunEntry<float>(EntryForm::Device, [] { ThrowDataError(1); }); });
    ResetHooks();
    EXPECT_EQ(order,
              (std::vector<std::string>{"host pre", "device pre", "device post", "host post"}));
}

// Double precision needs compute capability 1.3; a refusal leaves the error info alone.
TEST_F(EntryFrameTest, RefusesDoublePrecisionBelowComputeCapability13) {
    const bool hasDouble = GetDeviceVersion(CurrentDevice()).arch >= 13;
    // The marker tells the outcomes apart: success resets the info to 0, a refusal keeps 21.
    orvaSetErrorInfo(21);
    bool ran = false;
    const orvaStatus status = RunEntry<orva::Complex<double>>(EntryForm::Host, [&] { ran = true; });
    EXPECT_EQ(status, hasDouble ? orvaNoError : orvaInsufficientComputeCapability);
    EXPECT_EQ(ran, hasDouble);
    EXPECT_EQ(orvaGetErrorInfo(), hasDouble ? 0 : 21);
    // Single-precision complex is accepted on either kind of device, so the refusal depends on
    // precision and not on being complex.
    EXPECT_EQ(RunEntry<orva::Complex<float>>(EntryForm::Host, [] {}), orvaNoError);
}

}  // namespace
