// The BLAS routines as calls of the platform: counted and fault-injectable as cuBLAS calls,
// recorded under their C names, and safe from several host threads.
#include <atomic>
#include <string>
#include <thread>

#include "BlasTest.h"

namespace {

using BlasCalls = BlasTest;

// Exercises the bookkeeping around BLAS calls more than their arithmetic. One test injects faults
// and compares the call counter and the output, one reads back the log entries of good and refused
// calls, and one runs Products on several threads that share two devices. Results are checked by
// repeating the product with OpenBLAS on the host copies.
constexpr int kN = 6;

TEST_F(BlasCalls, AnInjectedFaultIsReturnedAndComputesNothing) {
    Array<double> A(kN * kN, 1), B(kN * kN, 2), C(kN * kN, 3);
    const double one = 1;
    const auto gemm = [&] {
        return cublasDgemm(handle, CUBLAS_OP_N, CUBLAS_OP_N, kN, kN, kN, &one, A.device(), kN,
                           B.device(), kN, &one, C.device(), kN);
    };
    const long before = orvaCpuCallCount(orvaCpuCublas);
    // The number picks which upcoming call fails, with 1 being the next one. Below, 2 lets one
    // call through and fails the second, and code 0 comes back as CUBLAS_STATUS_EXECUTION_FAILED.
    orvaCpuFailCall(orvaCpuCublas, 1, CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_EQ(gemm(), CUBLAS_STATUS_INTERNAL_ERROR);
    EXPECT_TRUE(C.Matches());
    orvaCpuFailCall(orvaCpuCublas, 2, 0);
    EXPECT_EQ(gemm(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(gemm(), CUBLAS_STATUS_EXECUTION_FAILED);
    // Failed calls count as well: one failed, one succeeded, one failed.
    EXPECT_EQ(orvaCpuCallCount(orvaCpuCublas), before + 3);
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, kN, kN, kN, 1, A.host(), kN, B.host(),
                kN, 1, C.host(), kN);
    EXPECT_TRUE(C.Matches()) << "the one call that was not failed";
}

TEST_F(BlasCalls, EachCallIsRecordedUnderItsNameWithItsStream) {
    Array<cuComplex> x(kN, 1), y(kN, 2);
    const cuComplex alpha = Value<cuComplex>(1, 2);
    const float c = 0.5f;
    cublasHandle_t dead = nullptr;
    // Created and destroyed before logging starts, which leaves a stale handle for the cublasCgemv
    // call.
    ASSERT_EQ(cublasCreate(&dead), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasDestroy(dead), CUBLAS_STATUS_SUCCESS);
    orvaCpuLogStart();
    cublasCaxpy(handle, kN, &alpha, x.device(), 1, y.device(), 1);
    cublasCrot(handle, kN, x.device(), 1, y.device(), 1, &c, nullptr);  // refused, still recorded
    cublasCgemv(dead, CUBLAS_OP_N, kN, 1, &alpha, x.device(), kN, x.device(), 1, &alpha, y.device(),
                1);
    cublasZherk(handle, CUBLAS_FILL_MODE_UPPER, CUBLAS_OP_C, 0, 0, nullptr, nullptr, 1, nullptr,
                nullptr, 1);
    orvaCpuLogStop();
    const char* const names[] = {"cublasCaxpy_v2", "cublasCrot_v2", "cublasCgemv_v2",
                                 "cublasZherk_v2"};
    // The stale handle belongs to no device, so its entry has -1.
    const int devices[] = {0, 0, -1, 0};
    ASSERT_EQ(orvaCpuLogSize(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(orvaCpuLogEntry(i).name), names[i]);
        EXPECT_EQ(orvaCpuLogEntry(i).device, devices[i]) << names[i];
        EXPECT_EQ(orvaCpuLogEntry(i).stream, 0u) << names[i];
        EXPECT_EQ(orvaCpuLogEntry(i).kernel, nullptr) << names[i];
    }
    cudaDeviceSynchronize();
}

// One thread's work: products with its own handle on its device, each checked against OpenBLAS,
// with waits for the whole device now and then that run other threads' work too.
int Products(int device, unsigned seed) {
    // Failures are returned as a count, since this runs on worker threads. The current device is
    // set per host thread, so each one must choose its own.
    if (cudaSetDevice(device) != cudaSuccess) return 1;
    cublasHandle_t handle = nullptr;
    if (cublasCreate(&handle) != CUBLAS_STATUS_SUCCESS) return 1;
    int failures = 0;
    for (int i = 0; i < 20; ++i) {
        // i = 3, 10 and 17 give 150; other sizes lie between 3 and 11. With seed 100 and i = 0,
        // 100 % 9 is 1 and n is 4.
        const int n = i % 7 == 3 ? 150 : 3 + int(seed + i) % 9;  // and one that OpenBLAS splits
        Array<double> A(n * n, seed + i), B(n * n, seed + i + 1), C(n * n, seed + i + 2);
        const double alpha = 0.5 + i, beta = -1;
        failures += cublasDgemm(handle, CUBLAS_OP_T, CUBLAS_OP_N, n, n, n, &alpha, A.device(), n,
                                B.device(), n, &beta, C.device(), n) != CUBLAS_STATUS_SUCCESS;
        if (i % 5 == 0) cudaDeviceSynchronize();
        cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, n, n, n, alpha, A.host(), n, B.host(),
                    n, beta, C.host(), n);
        failures += !C.Matches();
    }
    return failures + (cublasDestroy(handle) != CUBLAS_STATUS_SUCCESS);
}

TEST_F(BlasCalls, ThreadsWithTheirOwnHandlesOnTwoDevices) {
    ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Even t goes to device 0 and odd t to device 1, three threads each. Seeds are 100 apart and a
    // thread goes at most 21 above its own, so no two threads share inputs.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&failures, t] { failures += Products(t % 2, 100u * unsigned(t)); });
    // Joining first makes the count final and keeps failures alive for the lambdas that refer to
    // it.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace
