/* The headers as C code sees them: every call made here compiles as C99 and works. */
#include <cublas_v2.h>
#include <cuda_runtime.h>
#include <orva_cpu.h>

#include <string.h>

/* 0 if a round trip through device memory and a stream works from C, else the failing step. */
int orvaCpuTestRoundTripFromC(void) {
    unsigned char in[100], out[100];
    void* device = NULL;
    cudaStream_t stream = NULL;
    cublasHandle_t handle = NULL;
    cuDoubleComplex z = make_cuDoubleComplex(1.0, -2.0);
    const double one = 1.0;
    dim3 grid = {2, 1, 1}, block = {32, 1, 1};
    memset(in, 0x3C, sizeof in);
    memset(out, 0, sizeof out);
    if (cudaMalloc(&device, sizeof in) != cudaSuccess) return 1;
    if (cudaStreamCreate(&stream) != cudaSuccess) return 2;
    if (cudaMemcpyAsync(device, in, sizeof in, cudaMemcpyHostToDevice, stream)) return 3;
    if (cudaMemcpyAsync(out, device, sizeof out, cudaMemcpyDeviceToHost, stream)) return 4;
    if (cudaStreamSynchronize(stream) != cudaSuccess || memcmp(in, out, sizeof in) != 0) return 5;
    if (cudaStreamDestroy(stream) != cudaSuccess || cudaFree(device) != cudaSuccess) return 6;
    if (cublasCreate(&handle) != CUBLAS_STATUS_SUCCESS) return 7;
    if (cublasZherk(handle, CUBLAS_FILL_MODE_LOWER, CUBLAS_OP_C, 0, 4, &one, NULL, 4, &one, NULL,
                    1) != CUBLAS_STATUS_SUCCESS)
        return 12;
    if (cublasDestroy(handle) != CUBLAS_STATUS_SUCCESS) return 8;
    if (cuCreal(z) != 1.0 || cuCimag(z) != -2.0 || orvaCpuLogSize() != 0) return 9;
    if (cudaConfigureCall(grid, block, 0, NULL) != cudaSuccess) return 10;
    if (cudaLaunch(NULL) != cudaErrorInvalidDeviceFunction || cudaGetLastError() == 0) return 11;
    return 0;
}
