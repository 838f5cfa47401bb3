// cuBLAS handles: their life cycle, settings and validation.
#include <cublas_v2.h>

#include "PlatformTest.h"

namespace {

using Cublas = PlatformTest;

TEST_F(Cublas, HandlesLiveUntilDestroyed) {
    cublasHandle_t h = nullptr;
    ASSERT_EQ(cublasCreate(&h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(orvaCpuLiveHandles(), 1);
    // Starts as the opposite of the expected default, so the check below passes only if the call
    // really wrote the mode.
    cublasPointerMode_t mode = CUBLAS_POINTER_MODE_DEVICE;
    EXPECT_EQ(cublasGetPointerMode(h, &mode), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(mode, CUBLAS_POINTER_MODE_HOST);
    EXPECT_EQ(cublasSetPointerMode(h, CUBLAS_POINTER_MODE_DEVICE), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetPointerMode(h, &mode), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(mode, CUBLAS_POINTER_MODE_DEVICE);
    EXPECT_EQ(cublasGetPointerMode(h, nullptr), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasDestroy(h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(orvaCpuLiveHandles(), 0);

    // h keeps its old value after the destroy. Calls given such a handle must answer with a
    // status, as they do for a null one.
    EXPECT_EQ(cublasDestroy(h), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasSetPointerMode(h, CUBLAS_POINTER_MODE_HOST), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetPointerMode(h, &mode), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasCreate(nullptr), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasDestroy(nullptr), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess) << "cuBLAS reports by its status alone";
}

TEST_F(Cublas, VersionNeedsNoHandle) {
    int version = 0;
    EXPECT_EQ(cublasGetVersion(nullptr, &version), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(version, 130100);
    // The third number is the cuBLAS version, the first two belong to the runtime and the driver.
    // It differs from the earlier 130100, so the change must show in the next query.
    orvaCpuSetVersions(13000, 13000, 120304);
    cublasHandle_t h = nullptr;
    ASSERT_EQ(cublasCreate(&h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetVersion(h, &version), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(version, 120304);
    // Puts back the version checked at the start, so that the setting does not outlast this test.
    orvaCpuSetVersions(13000, 13000, 130100);
    EXPECT_EQ(cublasGetVersion(h, nullptr), CUBLAS_STATUS_INVALID_VALUE);
    ASSERT_EQ(cublasDestroy(h), CUBLAS_STATUS_SUCCESS);
    // A null handle is accepted here but a destroyed one is not: only null means that no handle is
    // given.
    EXPECT_EQ(cublasGetVersion(h, &version), CUBLAS_STATUS_NOT_INITIALIZED);
}

}  // namespace
