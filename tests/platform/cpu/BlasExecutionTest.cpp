// When and where the BLAS routines compute: problems with nothing to compute but scaling, the
// queue of the handle's device, and the two pointer modes of the scalars.
#include "BlasTest.h"

namespace {

using BlasExecution = BlasTest;

constexpr int kM = 5, kN = 3, kK = 4, kLd = 7;

// C = alpha A B + beta C in single precision on host copies, as the reference.
void ReferenceGemm(float alpha, const Array<float>& A, const Array<float>& B, float beta,
                   const Array<float>& C) {
    cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, kM, kN, kK, alpha, A.host(), kLd,
                B.host(), kLd, beta, C.host(), kLd);
}

TEST_F(BlasExecution, WithKZeroGemmAndSyrkStillScaleC) {
    Array<float> C(std::size_t(kLd) * kN, 1), S(std::size_t(kLd) * kM, 2);
    const float alpha = 3, beta = 0.5f;
    float* host = C.host();  // k = 0: A and B address nothing, wherever they point
    ASSERT_EQ(cublasSgemm(handle, CUBLAS_OP_N, CUBLAS_OP_T, kM, kN, 0, &alpha, host, kLd, host, kLd,
                          &beta, C.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasSsyrk(handle, CUBLAS_FILL_MODE_LOWER, CUBLAS_OP_N, kM, 0, &alpha, host, kLd,
                          &beta, S.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kM; ++i) C.host()[i + j * kLd] *= beta;
    for (int j = 0; j < kM; ++j)
        for (int i = j; i < kM; ++i) S.host()[i + j * kLd] *= beta;
    EXPECT_TRUE(C.Matches());
    EXPECT_TRUE(S.Matches()) << "the lower triangle is scaled, the rest untouched";
}

TEST_F(BlasExecution, WithAlphaZeroTrsmAndTrmmGiveZeroEvenFromNaN) {
    Array<float> A(std::size_t(kLd) * kM, 1), B(std::size_t(kLd) * kN, 2),
        C(std::size_t(kLd) * kN, 3);
    ASSERT_EQ(cudaMemset(B.device(), 0xFF, B.bytes()), cudaSuccess);  // NaN
    const float zero = 0;
    ASSERT_EQ(cublasStrmm(handle, CUBLAS_SIDE_LEFT, CUBLAS_FILL_MODE_UPPER, CUBLAS_OP_N,
                          CUBLAS_DIAG_NON_UNIT, kM, kN, &zero, A.device(), kLd, B.device(), kLd,
                          C.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasStrsm(handle, CUBLAS_SIDE_RIGHT, CUBLAS_FILL_MODE_LOWER, CUBLAS_OP_T,
                          CUBLAS_DIAG_UNIT, kM, kN, &zero, A.device(), kLd, B.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    std::memset(B.host(), 0xFF, B.bytes());
    for (int j = 0; j < kN; ++j) {
        for (int i = 0; i < kM; ++i) {
            B.host()[i + j * kLd] = 0;
            C.host()[i + j * kLd] = 0;
        }
    }
    EXPECT_TRUE(C.Matches());
    EXPECT_TRUE(B.Matches());
}

// The work runs when a wait forces it: an asynchronous download queued after it sees the result
// only after the wait, and a host variable read by it is read when the call is made.
TEST_F(BlasExecution, WorkWaitsInTheQueueOfTheDefaultStream) {
    Array<float> A(std::size_t(kLd) * kK, 1), B(std::size_t(kLd) * kN, 2);
    Array<float> C(std::size_t(kLd) * kN, 3);
    std::vector<float> seen(std::size_t(kLd) * kN, 0.0f);
    float alpha = 2, beta = -1;
    ASSERT_EQ(cublasSgemm(handle, CUBLAS_OP_N, CUBLAS_OP_N, kM, kN, kK, &alpha, A.device(), kLd,
                          B.device(), kLd, &beta, C.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cudaMemcpyAsync(seen.data(), C.device(), C.bytes(), cudaMemcpyDeviceToHost),
              cudaSuccess);
    alpha = 5;  // read when the call was made
    EXPECT_EQ(seen, std::vector<float>(seen.size(), 0.0f)) << "a read before the wait";
    ASSERT_EQ(cudaStreamSynchronize(nullptr), cudaSuccess);
    ReferenceGemm(2, A, B, -1, C);
    EXPECT_EQ(std::memcmp(seen.data(), C.host(), C.bytes()), 0);
}

// A handle's work goes to the queue of its device, whichever device is current at the call, after
// the work queued there before it; its operands must be memory of that device; and a handle whose
// device is gone is no live context.
TEST_F(BlasExecution, WorkGoesToTheQueueOfTheHandlesDevice) {
    ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
    cublasHandle_t second = nullptr;
    ASSERT_EQ(cublasCreate(&second), CUBLAS_STATUS_SUCCESS);
    const float alpha = 1.5f;
    {
        Array<float> x(kN, 1), y(kN, 2);
        EXPECT_EQ(cublasSaxpy(handle, kN, &alpha, x.device(), 1, y.device(), 1),
                  CUBLAS_STATUS_EXECUTION_FAILED)
            << "memory of device 1 for a handle of device 0";
        ASSERT_EQ(cudaMemsetAsync(x.device(), 0, x.bytes()), cudaSuccess);
        ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
        orvaCpuLogStart();
        ASSERT_EQ(cublasSaxpy(second, kN, &alpha, x.device(), 1, y.device(), 1),
                  CUBLAS_STATUS_SUCCESS);
        orvaCpuLogStop();
        EXPECT_EQ(orvaCpuLogEntry(0).device, 1);
        EXPECT_EQ(orvaCpuLogEntry(0).stream, 0u);
        ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);  // device 0 has none of it
        ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
        EXPECT_TRUE(y.Matches()) << "y + alpha x after x was filled with zeros";
    }
    ASSERT_EQ(orvaCpuConfigure("8.0"), 0);
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
    EXPECT_EQ(cublasSaxpy(second, 0, &alpha, nullptr, 1, nullptr, 1),
              CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasDestroy(second), CUBLAS_STATUS_SUCCESS);
}

// In device pointer mode the scalars are read when the work runs, after the work before it: here
// a queued upload of alpha whose source changes after the upload was queued.
TEST_F(BlasExecution, DevicePointerModeReadsScalarsWhenTheWorkRuns) {
    Array<float> A(std::size_t(kLd) * kK, 1), B(std::size_t(kLd) * kN, 2);
    Array<float> C(std::size_t(kLd) * kN, 3), scalars(2, 4);
    float alpha = 1;
    const float beta = 0.25f;
    ASSERT_EQ(cudaMemcpy(scalars.device() + 1, &beta, sizeof beta, cudaMemcpyHostToDevice),
              cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(scalars.device(), &alpha, sizeof alpha, cudaMemcpyHostToDevice),
              cudaSuccess);
    ASSERT_EQ(cublasSetPointerMode(handle, CUBLAS_POINTER_MODE_DEVICE), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasSgemm(handle, CUBLAS_OP_N, CUBLAS_OP_N, kM, kN, kK, scalars.device(),
                          A.device(), kLd, B.device(), kLd, scalars.device() + 1, C.device(), kLd),
              CUBLAS_STATUS_SUCCESS);
    alpha = -3;
    ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
    ReferenceGemm(-3, A, B, 0.25f, C);
    EXPECT_TRUE(C.Matches());

    EXPECT_EQ(cublasSgemm(handle, CUBLAS_OP_N, CUBLAS_OP_N, kM, kN, kK, &alpha, A.device(), kLd,
                          B.device(), kLd, scalars.device() + 1, C.device(), kLd),
              CUBLAS_STATUS_EXECUTION_FAILED)
        << "a host scalar in device pointer mode";
    EXPECT_EQ(cublasSgemm(handle, CUBLAS_OP_N, CUBLAS_OP_N, kM, kN, kK, scalars.device(),
                          A.device(), kLd, B.device(), kLd, scalars.device() + 2, C.device(), kLd),
              CUBLAS_STATUS_EXECUTION_FAILED)
        << "a scalar past the end of its allocation";
    EXPECT_TRUE(C.Matches());
}

}  // namespace
