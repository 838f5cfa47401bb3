/*
 * Checks that a stream handle makes a stream only on devices where copies can overlap, shares it
 * with its copies, releases it at the end of its life, and throws when a CUDA error is pending.
 */
#include "cudalib/Stream.h"

#include <gtest/gtest.h>

#include "LibraryTest.h"
#include "core/CudaErrors.h"
#include "core/Devices.h"

namespace {

using cudalib::StreamHandle;

using StreamTest = LibraryTest;

TEST_F(StreamTest, AStreamIsCreatedOnlyWhereCopiesOverlap) {
    for (int device = 0; device < DeviceCount(); ++device) {
        ASSERT_EQ(orvaSelectDevice(device), orvaNoError);
        // The baseline is taken per device before the handle exists; the inner scope destroys the
        // handle, so the count must return to this value.
        const int live = orvaCpuLiveStreams();
        {
            StreamHandle s;
            EXPECT_EQ(s.get() != nullptr, CanOverlap(device));
            EXPECT_EQ(s.isDefault(), !CanOverlap(device));
            EXPECT_NO_THROW(s.synchronize());
            EXPECT_EQ(orvaCpuLiveStreams(), live + (CanOverlap(device) ? 1 : 0));
        }
        EXPECT_EQ(orvaCpuLiveStreams(), live);
    }
    ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
}

TEST_F(StreamTest, HandlesAreEqualWhenTheyShareAStream) {
    const StreamHandle empty(nullptr);
    EXPECT_TRUE(empty.isDefault());
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_NO_THROW(empty.synchronize());
    StreamHandle a, b;
    const StreamHandle copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(empty, StreamHandle(nullptr));
}

TEST_F(StreamTest, APendingErrorSurfacesAtCreationAndSynchronisation) {
    if (!CanOverlap(0)) GTEST_SKIP() << "device 0 makes no streams";
    // No device has ordinal 99, so the call fails and leaves its error pending; the ignored status
    // is the point.
    cudaSetDevice(99);
    EXPECT_THROW(StreamHandle(), cudalib::CudaRuntimeException);
    // A fresh failure is raised for the second check, since reporting an error clears it, as the
    // last expectation confirms.
    cudaSetDevice(99);
    EXPECT_THROW(StreamHandle(nullptr).synchronize(), cudalib::CudaRuntimeException);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

}  // namespace
