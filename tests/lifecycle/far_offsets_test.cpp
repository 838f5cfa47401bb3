// Device matrices whose element offsets pass 2^31 and 2^32: their leading dimension puts
// column 2 past the one and column 3 past the other, so a 32-bit offset product anywhere on the
// road (a kernel, a copy, a cuBLAS call) wraps and shows. Such a matrix is sparse memory, far
// larger than the device's, so the device is given room for it. And the other side of size: a
// host call whose operands do not fit on the device fails with status 5 and leaves them alone.
#include <cuda_runtime.h>

#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"

namespace {

using namespace testing_support;

// The current device with room for a far matrix, and its own size again afterwards.
class FarOffsets : public LibraryTest {
  private:
    const DeviceMemoryLimit room_{std::size_t{1} << 43};
};

// A far matrix is factored exactly as the same matrix stored densely: the same blocks, the same
// operations in the same order, so the same bits.
TEST_F(FarOffsets, GetrfFactorsAsAtAnOrdinaryLeadingDimension) {
    const int n = 300;
    const std::vector<float> a = Random<float>(static_cast<std::size_t>(n) * n, 11);
    DeviceArray<float> dense(a);
    DeviceArray<int> densePivots(static_cast<std::size_t>(n));
    ASSERT_EQ(orvaDeviceSgetrf(n, n, dense.get(), n, densePivots.get()), orvaNoError);

    FarMatrix<float> far(n, n);
    far.Put(a);
    DeviceArray<int> farPivots(static_cast<std::size_t>(n));
    ASSERT_EQ(orvaDeviceSgetrf(n, n, far.get(), far.ld, farPivots.get()), orvaNoError);
    EXPECT_TRUE(SameElements(farPivots.ToHost(), densePivots.ToHost()));
    EXPECT_TRUE(SameElements(far.Get(), dense.ToHost()));
}

// Both transpositions; 700 rows take the transposed kernel through full chunks and a tail.
TEST_F(FarOffsets, GemvReadsFarColumns) {
    const int m = 700, n = 300;
    const float alpha = 1.5f, beta = -0.5f;
    const std::vector<float> a = Random<float>(static_cast<std::size_t>(m) * n, 12);
    FarMatrix<float> far(m, n);
    far.Put(a);
    for (const char trans : {'N', 'T'}) {
        const int lengthX = trans == 'N' ? n : m, lengthY = trans == 'N' ? m : n;
        const std::vector<float> x = Random<float>(lengthX, 13), y = Random<float>(lengthY, 14);
        DeviceArray<float> dx(x), dy(y);
        ASSERT_EQ(
            orvaDeviceSgemv(trans, m, n, alpha, far.get(), far.ld, dx.get(), 1, beta, dy.get(), 1),
            orvaNoError);
        std::vector<float> expected(y.size());
        for (int i = 0; i < lengthY; ++i) {
            double sum = beta * double{y[i]};
            for (int l = 0; l < lengthX; ++l)
                sum += alpha * double{trans == 'N' ? At(a, i, l, m) : At(a, l, i, m)} * x[l];
            expected[i] = static_cast<float>(sum);
        }
        EXPECT_TRUE(Near(dy.ToHost(), expected, 4.0 * lengthX * Epsilon<float>())) << trans;
    }
}

using TooLargeForTheDevice = LibraryTest;

// With room for 2 MiB more than it holds, the device takes none of these calls' operands: each
// fails with status 5 and error info 0 and leaves the caller's arrays as they were. With its
// memory back the same call succeeds.
TEST_F(TooLargeForTheDevice, HostCallsFailWithStatus5) {
    const int n = 1000;
    const std::size_t count = static_cast<std::size_t>(n) * n;
    std::vector<float> a = Random<float>(count, 21), b = Random<float>(count, 22);
    std::vector<float> c = Random<float>(count, 23);
    std::vector<int> ipiv(static_cast<std::size_t>(n), 7);
    const std::vector<float> a0 = a, b0 = b, c0 = c;
    const auto gemm = [&] {
        return orvaSgemm('N', 'N', n, n, n, 1.0f, a.data(), n, b.data(), n, 1.0f, c.data(), n);
    };
    const auto gesv = [&] { return orvaSgesv(n, 1, a.data(), n, ipiv.data(), b.data(), n); };

    {
        const DeviceMemoryLimit room(orvaCpuDeviceBytesInUse(0) + (std::size_t{2} << 20));
        EXPECT_EQ(gemm(), orvaInsufficientMemory);
        EXPECT_EQ(orvaGetErrorInfo(), 0);
        EXPECT_EQ(gesv(), orvaInsufficientMemory);
        EXPECT_EQ(orvaGetLastStatus(), orvaInsufficientMemory);
        EXPECT_EQ(orvaGetErrorInfo(), 0);
        EXPECT_TRUE(SameElements(a, a0));
        EXPECT_TRUE(SameElements(b, b0));
        EXPECT_TRUE(SameElements(c, c0));
        EXPECT_EQ(ipiv, std::vector<int>(static_cast<std::size_t>(n), 7));
    }
    EXPECT_EQ(gemm(), orvaNoError);
}

}  // namespace
