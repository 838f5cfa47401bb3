// Mirrors inside the entry frame: what reaches the caller's arrays after each way a call ends.
#include "cudalib/Mirrors.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "LibraryTest.h"
#include "core/Status.h"

namespace {

using cudalib::Extents;
using orva::CopyIn;
using orva::CopyOut;
using orva::DeviceMirror;

constexpr int kRows = 5, kCols = 3, kLd = 7;

// A caller's 5 x 3 matrix with leading dimension 7; what lies between the rows and the leading
// dimension is the caller's and must never change.
std::vector<float> CallerMatrix(float value) { return std::vector<float>(kLd * kCols, value); }

// On the device, sets every element of a mirror to value.
void Fill(DeviceMirror<float>& m, float value) {
    std::vector<float> v(static_cast<std::size_t>(m.ld()) * kCols, value);
    ASSERT_EQ(cudaMemcpy(m.data(), v.data(), v.size() * sizeof(float), cudaMemcpyHostToDevice),
              cudaSuccess);
}

// A host form: mirror the caller's matrix, then a nested device form that writes 2 into it and
// ends as `end` says.
orvaStatus HostForm(std::vector<float>& a, unsigned mode, std::function<void()> end) {
    return RunEntry<float>(EntryForm::Host, [&](CallScope& scope) {
        auto& m = scope.Make<DeviceMirror<float>>(Extents(kRows, kCols, 1), a.data(), kLd, mode);
        return RunEntry<float>(EntryForm::Device, [&] {
            Fill(m, 2);
            end();
        });
    });
}

using MirrorTest = LibraryTest;

TEST_F(MirrorTest, ResultsReachTheCallerUnlessTheCallFailed) {
    struct Case {
        const char* what;
        std::function<void()> end;
        orvaStatus status;
        float result;
    };
    const Case cases[] = {
        {"success", [] {}, orvaNoError, 2},
        {"data error: partial results", [] { ThrowDataError(2); }, orvaDataError, 2},
        {"argument error", [] { ThrowArgumentError(-4); }, orvaArgumentError, 2},
        {"runtime failure", [] { cudalib::CheckCudaError(cudaErrorInvalidValue); },
         orvaRuntimeError, 1},
        {"failed end-of-call check", [] { cudaSetDevice(99); }, orvaRuntimeError, 1},
    };
    for (const Case& c : cases) {
        std::vector<float> a = CallerMatrix(1);
        EXPECT_EQ(HostForm(a, CopyIn | CopyOut, c.end), c.status) << c.what;
        for (int j = 0; j < kCols; ++j)
            for (int i = 0; i < kLd; ++i)
                EXPECT_EQ(a[i + j * kLd], i < kRows ? c.result : 1) << c.what << " " << i;
    }
}

// A failed copy back ends the call with its own status, in place of a success or a data error.
TEST_F(MirrorTest, AFailedCopyBackIsTheCallsFailure) {
    for (bool dataError : {false, true}) {
        std::vector<float> a = CallerMatrix(1);
        const orvaStatus status = RunEntry<float>(EntryForm::Host, [&](CallScope& scope) {
            auto& m = scope.Make<DeviceMirror<float>>(Extents(kRows, kCols, 1), a.data(), kLd,
                                                      CopyIn | CopyOut);
            const orvaStatus nested = RunEntry<float>(EntryForm::Device, [&] {
                Fill(m, 2);
                if (dataError) ThrowDataError(1);
            });
            orvaCpuFailCall(orvaCpuCopy, 1, 0);  // the download is the next copy
            return nested;
        });
        EXPECT_EQ(status, orvaRuntimeError) << dataError;
        EXPECT_EQ(orvaGetErrorInfo(), cudaErrorLaunchFailure);
        EXPECT_EQ(a, CallerMatrix(1));
        EXPECT_EQ(cudaGetLastError(), cudaSuccess);
    }
}

// When the host form's own step fails, no mirror writes back: an output-only mirror holds
// nothing the caller should see.
TEST_F(MirrorTest, NothingIsCopiedBackWhenTheHostFormFails) {
    std::vector<float> out = CallerMatrix(1), in = CallerMatrix(1);
    const orvaStatus status = RunEntry<float>(EntryForm::Host, [&](CallScope& scope) {
        scope.Make<DeviceMirror<float>>(Extents(kRows, kCols, 1), out.data(), kLd, CopyOut);
        orvaCpuFailCalls(orvaCpuAllocation, 1, 2, 0);  // the attempt and the one after
        scope.Make<DeviceMirror<float>>(Extents(kRows, kCols, 1), in.data(), kLd, CopyIn);
        return orvaNoError;
    });
    EXPECT_EQ(status, orvaInsufficientMemory);
    EXPECT_EQ(out, CallerMatrix(1));
}

TEST_F(MirrorTest, ShapesModesAndLeadingDimensions) {
    std::vector<float> a(100 * 10);
    const bool firstGeneration = CurrentArch() <= 13;
    EXPECT_EQ((DeviceMirror<float>(Extents(100, 10, 1), a.data(), 100, CopyIn).ld()),
              firstGeneration ? 128 : 192);
    EXPECT_EQ((DeviceMirror<float>(Extents(1, 10, 1), a.data(), 1, CopyIn).ld()),
              firstGeneration ? 32 : 96);
    const DeviceMirror<float> empty(Extents(5, 0, 1), a.data(), 5, CopyIn | CopyOut);
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.ld(), 5);
    std::unique_ptr<DeviceMirror<float>> out;
    EXPECT_EQ(
        CallCountOf(
            orvaCpuCopy,
            [&] { out.reset(new DeviceMirror<float>(Extents(5, 3, 1), a.data(), 5, CopyOut)); }),
        0)
        << "an output is not uploaded";
    EXPECT_EQ(CallCountOf(orvaCpuCopy, [&] { out.reset(); }), 1) << "but written back";
}

// A column of INT_MAX rows, whose padding would pass the range of int, hands on its rows as
// leading dimension. Its 8 GiB are sparse memory on a device given room for them, never touched:
// fresh memory is not filled, and the nested call fails, so nothing is copied back.
TEST_F(MirrorTest, TheLongestColumnHandsOnItsRows) {
    const DeviceMemoryLimit room(std::size_t{1} << 40);
    const int checking = orvaCpuChecking();
    orvaCpuSetChecking(0);
    float caller = 1;
    int ld = 0;
    const orvaStatus status = RunEntry<float>(EntryForm::Host, [&](CallScope& scope) {
        auto& m =
            scope.Make<DeviceMirror<float>>(Extents(INT_MAX, 1, 1), &caller, INT_MAX, CopyOut);
        ld = m.ld();
        return RunEntry<float>(EntryForm::Device,
                               [] { cudalib::CheckCudaError(cudaErrorInvalidValue); });
    });
    orvaCpuSetChecking(checking);
    EXPECT_EQ(status, orvaRuntimeError);
    EXPECT_EQ(ld, INT_MAX);
    EXPECT_EQ(caller, 1);
}

TEST_F(MirrorTest, VectorMirrorsGatherTheStridedElements) {
    std::vector<double> x = {1, -1, 2, -1, 3, -1};
    std::vector<double> dense(3);
    {
        orva::DeviceVectorMirror<double> v(3, x.data(), 2, CopyIn);
        EXPECT_EQ(v.inc(), 1);
        EXPECT_EQ(v.ld(), 1);
        cudaMemcpy(dense.data(), v.data(), 3 * sizeof(double), cudaMemcpyDeviceToHost);
    }
    EXPECT_EQ(dense, (std::vector<double>{1, 2, 3}));
}

TEST_F(MirrorTest, HostMirrorsReadAndWriteTheDeviceArray) {
    int* d = nullptr;
    ASSERT_EQ(cudaMalloc(&d, 4 * 3 * sizeof(int)), cudaSuccess);  // 2 x 3, leading dimension 4
    const std::vector<int> init = {1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0};
    cudaMemcpy(d, init.data(), init.size() * sizeof(int), cudaMemcpyHostToDevice);
    {
        orva::HostMirror<int> h(Extents(2, 3, 1), d, 4, CopyIn | CopyOut);
        EXPECT_EQ(std::vector<int>(h.data(), h.data() + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        h.data()[5] = 60;
    }
    std::vector<int> back(12);
    cudaMemcpy(back.data(), d, back.size() * sizeof(int), cudaMemcpyDeviceToHost);
    EXPECT_EQ(back, (std::vector<int>{1, 2, 0, 0, 3, 4, 0, 0, 5, 60, 0, 0}));
    EXPECT_EQ(CallCountOf(orvaCpuCopy,
                          [&] { orva::HostMirror<int>(Extents(0, 3, 1), d, 4, CopyIn | CopyOut); }),
              0);
    cudaFree(d);
}

// A driver goes on after its host mirror ends, so a failed upload is raised there and then;
// while another failure unwinds, the first failure goes on and the upload's is handed on.
TEST_F(MirrorTest, HostMirrorsRaiseAFailedUploadOnTheNormalWayOut) {
    int* d = nullptr;
    ASSERT_EQ(cudaMalloc(&d, 4 * sizeof(int)), cudaSuccess);
    orvaCpuFailCall(orvaCpuCopy, 1, 0);
    EXPECT_THROW({ orva::HostMirror<int> h(Extents(4, 1, 1), d, 4, CopyOut); },
                 cudalib::CudaRuntimeException);
    orvaCpuFailCall(orvaCpuCopy, 1, 0);
    EXPECT_THROW(
        {
            orva::HostMirror<int> h(Extents(4, 1, 1), d, 4, CopyOut);
            throw std::logic_error("the first failure");
        },
        std::logic_error);
    cudaGetLastError();
    cudaFree(d);
}

TEST(HostViews, AreOneBased) {
    float a[30] = {};
    a[21] = 5;
    const orva::MatrixRef<float> m(a, 10, 3, 10);
    EXPECT_EQ(m(1, 1), a);
    EXPECT_EQ(*m(2, 3), 5);
    const orva::VectorRef<float> v(a, 30);
    EXPECT_EQ(v(1), a);
    EXPECT_EQ(*v(22), 5);
}

}  // namespace
