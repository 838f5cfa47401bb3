// What code written for a real GPU relies on: the numeric values of the codes and options, the
// layout of the complex types, and the typed allocation calls. And the headers work from C.
#include <cublas_v2.h>

#include "PlatformTest.h"

// C linkage lets the definition come from C source; WorkFromC takes a return of zero as success.
extern "C" int orvaCpuTestRoundTripFromC(void);

namespace {

// Checked at compile time, so a wrong value stops the build instead of failing one test. The codes
// have gaps, so each number is pinned on its own rather than inferred from its neighbours.
static_assert(cudaErrorInvalidValue == 1 && cudaErrorMemoryAllocation == 2 &&
              cudaErrorInitializationError == 3 && cudaErrorInvalidConfiguration == 9 &&
              cudaErrorInvalidPitchValue == 12 && cudaErrorInvalidDevicePointer == 17 &&
              cudaErrorInvalidMemcpyDirection == 21 && cudaErrorMemoryValueTooLarge == 32 &&
              cudaErrorInsufficientDriver == 35 && cudaErrorMissingConfiguration == 52 &&
              cudaErrorInvalidDeviceFunction == 98 && cudaErrorNoDevice == 100 &&
              cudaErrorInvalidDevice == 101 && cudaErrorInvalidResourceHandle == 400 &&
              cudaErrorLaunchFailure == 719 && cudaErrorUnknown == 999);
static_assert(cudaMemcpyHostToHost == 0 && cudaMemcpyHostToDevice == 1 &&
              cudaMemcpyDeviceToHost == 2 && cudaMemcpyDeviceToDevice == 3 &&
              cudaMemcpyDefault == 4);
static_assert(CUBLAS_STATUS_NOT_INITIALIZED == 1 && CUBLAS_STATUS_ALLOC_FAILED == 3 &&
              CUBLAS_STATUS_INVALID_VALUE == 7 && CUBLAS_STATUS_ARCH_MISMATCH == 8 &&
              CUBLAS_STATUS_MAPPING_ERROR == 11 && CUBLAS_STATUS_EXECUTION_FAILED == 13 &&
              CUBLAS_STATUS_INTERNAL_ERROR == 14 && CUBLAS_STATUS_NOT_SUPPORTED == 15);
static_assert(CUBLAS_OP_N == 0 && CUBLAS_OP_T == 1 && CUBLAS_OP_C == 2 &&
              CUBLAS_FILL_MODE_LOWER == 0 && CUBLAS_FILL_MODE_UPPER == 1 && CUBLAS_SIDE_LEFT == 0 &&
              CUBLAS_SIDE_RIGHT == 1 && CUBLAS_DIAG_NON_UNIT == 0 && CUBLAS_DIAG_UNIT == 1 &&
              CUBLAS_POINTER_MODE_HOST == 0 && CUBLAS_POINTER_MODE_DEVICE == 1);
// The alignment is stricter than the members need: two plain floats would align to 4 bytes and two
// doubles to 8 on common 64-bit targets.
static_assert(sizeof(cuComplex) == 8 && alignof(cuComplex) == 8);
static_assert(sizeof(cuDoubleComplex) == 16 && alignof(cuDoubleComplex) == 16);
// Extents left out become 1, not 0, so dim3(5) means 5 x 1 x 1. Being in a static_assert, this
// also requires the constructors to be constexpr.
static_assert(dim3().x == 1 && dim3(5).y == 1 && dim3(5, 6).z == 1 && dim3(5, 6, 7).z == 7);
// Conversion works both ways between dim3 and uint3, and keeps the components in order.
static_assert(dim3(uint3{2, 3, 4}).y == 3 && uint3(dim3(2, 3, 4)).z == 4);

using Headers = PlatformTest;

TEST_F(Headers, TypedAllocationsAndComplexHelpers) {
    double* d = nullptr;
    // A double** goes in without a cast, which a plain void** parameter would not accept.
    ASSERT_EQ(cudaMalloc(&d, 4 * sizeof(double)), cudaSuccess);
    float* rows = nullptr;
    std::size_t pitch = 0;
    ASSERT_EQ(cudaMallocPitch(&rows, &pitch, 3 * sizeof(float), 2), cudaSuccess);
    cuComplex* host = nullptr;
    ASSERT_EQ(cudaMallocHost(&host, 2 * sizeof(cuComplex)), cudaSuccess);
    // Page-locked memory is written directly by the host. Element 1 takes the second 8 of the 16
    // bytes.
    host[1] = make_cuComplex(1.5f, -2.5f);
    EXPECT_EQ(cuCrealf(host[1]), 1.5f);
    EXPECT_EQ(cuCimagf(host[1]), -2.5f);
    EXPECT_EQ(cudaFreeHost(host), cudaSuccess);
    EXPECT_EQ(cudaFree(rows), cudaSuccess);
    EXPECT_EQ(cudaFree(d), cudaSuccess);
}

TEST_F(Headers, WorkFromC) { EXPECT_EQ(orvaCpuTestRoundTripFromC(), 0); }

}  // namespace
