#include "cudalib/ManagedMemory.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "LibraryTest.h"
#include "core/Devices.h"

namespace {

using cudalib::Extents;
using cudalib::ManagedMemory;
using C = orva::Complex<float>;
using Z = orva::Complex<double>;

using ManagedMemoryTest = LibraryTest;

template <class T>
std::size_t PaddedLd(std::size_t rows) {
    return orva::BlasAllocator<T>::PaddedLd(Extents(rows, 1, 1));
}

// Leading dimensions round up to the block multiple and step off pitches of 1536 bytes
// (compute capability 1.x) or 2048 bytes (later).
TEST_F(ManagedMemoryTest, PaddedLeadingDimensions) {
    if (CurrentArch() <= 13) {
        EXPECT_EQ(PaddedLd<float>(384), 416u);
        EXPECT_EQ(PaddedLd<double>(100), 144u);
        EXPECT_EQ(PaddedLd<double>(150), 240u);
    } else {
        EXPECT_EQ(PaddedLd<float>(1), 96u);
        EXPECT_EQ(PaddedLd<float>(500), 576u);
        EXPECT_EQ(PaddedLd<float>(1536), 1632u);
        EXPECT_EQ(PaddedLd<double>(256), 320u);
        EXPECT_EQ(PaddedLd<Z>(128), 160u);
        EXPECT_EQ(PaddedLd<int>(512), 544u);
    }
}

// The device forms take leading dimensions as int: where padding would pass INT_MAX, the rows
// themselves are the leading dimension.
TEST_F(ManagedMemoryTest, PaddingNeverPassesIntMax) {
    for (const std::size_t rows : {std::size_t{INT_MAX}, std::size_t{INT_MAX} - 1}) {
        EXPECT_EQ(PaddedLd<int>(rows), rows);
        EXPECT_EQ(PaddedLd<float>(rows), rows);
        EXPECT_EQ(PaddedLd<double>(rows), rows);
        EXPECT_EQ(PaddedLd<C>(rows), rows);
        EXPECT_EQ(PaddedLd<Z>(rows), rows);
    }
}

TEST_F(ManagedMemoryTest, EmptyExtentsHoldNoStorage) {
    for (const Extents e : {Extents(0, 5, 1), Extents(5, 0, 1), Extents::Linear(0)}) {
        ManagedMemory<float, orva::BlasAllocator> m(e, nullptr, false);
        EXPECT_EQ(m.data(), nullptr);
        EXPECT_TRUE(m.isEmpty());
        EXPECT_EQ(m.leadingDimension(), 0u);
    }
    EXPECT_EQ((ManagedMemory<float, cudalib::CudaAllocator>(7, nullptr, false).size()), 7u);
}

TEST_F(ManagedMemoryTest, StorageLivesAsLongAsAHandle) {
    const std::size_t before = orvaCpuDeviceBytesInUse(0);
    {
        ManagedMemory<double, cudalib::CudaAllocator> a(Extents(100, 1, 1), nullptr, false);
        ManagedMemory<double, cudalib::CudaAllocator> b = a;
        a.reset();
        EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before + 800);
        EXPECT_NE(b.data(), nullptr);
        // An external handle never frees what it wraps.
        { ManagedMemory<double, cudalib::CudaAllocator> wrap(Extents(100, 1, 1), b.data(), true); }
        EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before + 800);
    }
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before);
}

// The old storage goes before the new is asked for: with room for one, reallocation works.
TEST_F(ManagedMemoryTest, ReallocationFreesFirst) {
    const DeviceMemoryLimit room(orvaCpuDeviceBytesInUse(0) + 6 * 1024 * 1024);
    ManagedMemory<float, cudalib::CudaAllocator> m(Extents(1024 * 1024, 1, 1), nullptr, false);
    EXPECT_NO_THROW(m.allocate(Extents(1024, 1024, 1)));
    EXPECT_THROW(m.allocate(Extents(1024, 1024, 2)), cudalib::CudaMemoryException);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

TEST_F(ManagedMemoryTest, BlocksTravelInOneTwoDCopyEachWay) {
    const int rows = 1536, cols = 3;
    std::vector<float> host(rows * cols), back(rows * cols);
    for (std::size_t i = 0; i < host.size(); ++i) host[i] = static_cast<float>(i);
    ManagedMemory<float, orva::BlasAllocator> m(Extents(rows, cols, 1), nullptr, false);
    EXPECT_EQ(CallsOf([&] { m.copyFromHost2D(host.data(), rows, cols, rows, 0, 0); }),
              std::vector<std::string>{"cudaMemcpy2D"});
    m.copyToHost2D(back.data(), rows, cols, rows, 0, 0);
    EXPECT_EQ(back, host);
    // A block at an offset lands at that row and column of the padded storage.
    const float seven = 7;
    m.copyFromHost2D(&seven, 1, 1, 1, 5, 2);
    float read = 0;
    cudaMemcpy(&read, m.data() + 5 + 2 * m.leadingDimension(), sizeof read, cudaMemcpyDeviceToHost);
    EXPECT_EQ(read, 7);
}

TEST_F(ManagedMemoryTest, PageLockedStorageIsHostMemory) {
    ManagedMemory<C, cudalib::PageLockedAllocator> m(4, nullptr, false);
    m.data()[3] = C(1, 2);
    EXPECT_EQ(m.data()[3], C(1, 2));
    EXPECT_GE(orvaCpuHostBytesInUse(), 4 * sizeof(C));
}

}  // namespace
