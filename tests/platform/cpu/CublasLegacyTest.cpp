// The legacy cuBLAS context and its error state.
#include <cublas.h>

#include "PlatformTest.h"

namespace {

using CublasLegacy = PlatformTest;

TEST_F(CublasLegacy, ErrorStateReadsNotInitializedOutsideInitAndShutdown) {
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_NOT_INITIALIZED);
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
}

TEST_F(CublasLegacy, HandleCallsLeaveTheLegacyState) {
    cublasHandle_t h = nullptr;
    ASSERT_EQ(cublasCreate_v2(&h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED)
        << "a handle starts no legacy context";
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasDestroy_v2(h), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasDestroy_v2(h), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS)
        << "a failing handle call sets no legacy error";
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
}

TEST_F(CublasLegacy, GetErrorReturnsAnInjectedStatus) {
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    orvaCpuFailCall(orvaCpuCublas, 1, CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    orvaCpuFailCall(orvaCpuCublas, 1, 0);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_EXECUTION_FAILED);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
}

}  // namespace
