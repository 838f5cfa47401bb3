// The legacy cuBLAS context and its error state.
#include <cublas.h>

#include "PlatformTest.h"

namespace {

using CublasLegacy = PlatformTest;

// Shutdown without init is refused too, and it leaves the state as it was.
TEST_F(CublasLegacy, ErrorStateReadsNotInitializedOutsideInitAndShutdown) {
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_NOT_INITIALIZED);
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    // The second read shows that reading the state does not end the context.
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
}

// The handle is created before cublasInit and destroyed after it, so the two life cycles overlap
// and either one could disturb the other.
TEST_F(CublasLegacy, HandleCallsLeaveTheLegacyState) {
    cublasHandle_t h = nullptr;
    ASSERT_EQ(cublasCreate_v2(&h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED)
        << "a handle starts no legacy context";
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasDestroy_v2(h), CUBLAS_STATUS_SUCCESS);
    // Fails on purpose, since h is already destroyed. The legacy context is live at this point and
    // would show the error if it were shared.
    EXPECT_EQ(cublasDestroy_v2(h), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS)
        << "a failing handle call sets no legacy error";
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
}

// A BLAS routine answers by its status alone: neither the legacy error state nor the runtime's
// last error learns of its failures.
TEST_F(CublasLegacy, BlasRoutinesLeaveTheLegacyAndRuntimeErrorStates) {
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    cublasHandle_t h = nullptr;
    ASSERT_EQ(cublasCreate_v2(&h), CUBLAS_STATUS_SUCCESS);
    DeviceBuffer x(4 * sizeof(float));
    float host[4] = {};
    const float alpha = 2;
    const auto device = reinterpret_cast<float*>(x.get());
    // Three different failures: a null scalar, host memory where device memory is due, and a null
    // handle. Each has its own status, and the two error states are read only after all three.
    EXPECT_EQ(cublasSscal_v2(h, 4, nullptr, device, 1), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasSscal_v2(h, 4, &alpha, host, 1), CUBLAS_STATUS_EXECUTION_FAILED);
    EXPECT_EQ(cublasSscal_v2(nullptr, 4, &alpha, device, 1), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);
    EXPECT_EQ(cublasDestroy_v2(h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
}

TEST_F(CublasLegacy, GetErrorReturnsAnInjectedStatus) {
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    // The fault hits the next cuBLAS call, which is cublasGetError itself. The status is returned
    // but not stored, so the read after it gives success again.
    orvaCpuFailCall(orvaCpuCublas, 1, CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    // Code 0 asks for the usual failure, which for cuBLAS is CUBLAS_STATUS_EXECUTION_FAILED. The
    // failed shutdown leaves the context alive, which is why the second one succeeds.
    orvaCpuFailCall(orvaCpuCublas, 1, 0);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_EXECUTION_FAILED);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
}

}  // namespace
