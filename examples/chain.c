/* Device forms chained on data that stays on the device: A and B go up once; orvaDeviceSgesv
 * solves A X = B in place of B, and orvaDeviceSgemm forms the residual A X - B from the copies
 * kept on the device; only the residual comes back. Exits 0 for a small residual. */
#include <cuda_runtime.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "orva.h"

enum { N = 500, NRHS = 4 };

static int Check(const char* what, orvaStatus status) {
    if (status == orvaNoError) return 1;
    char text[256];
    const int info = orvaGetErrorInfo();
    orvaGetErrorInfoString(status, info, text, (int)sizeof text);
    fprintf(stderr, "%s failed: status %d, %s\n", what, (int)status, text);
    return 0;
}

int main(void) {
    if (!Check("orvaInitialize", orvaInitialize())) return EXIT_FAILURE;

    static float A[N * N], B[N * NRHS], R[N * NRHS];
    srand(3);
    for (int i = 0; i < N * N; ++i) A[i] = (float)rand() / RAND_MAX - 0.5f;
    for (int i = 0; i < N; ++i) A[i + i * N] += 4.0f;
    for (int i = 0; i < N * NRHS; ++i) B[i] = (float)rand() / RAND_MAX - 0.5f;

    float *dA, *dLU, *dB, *dX;
    int* dPivots;
    const size_t matrix = sizeof(float) * N * N, rhs = sizeof(float) * N * NRHS;
    if (cudaMalloc((void**)&dA, matrix) != cudaSuccess ||
        cudaMalloc((void**)&dLU, matrix) != cudaSuccess ||
        cudaMalloc((void**)&dB, rhs) != cudaSuccess ||
        cudaMalloc((void**)&dX, rhs) != cudaSuccess ||
        cudaMalloc((void**)&dPivots, sizeof(int) * N) != cudaSuccess) {
        fprintf(stderr, "out of device memory\n");
        return EXIT_FAILURE;
    }
    cudaMemcpy(dA, A, matrix, cudaMemcpyHostToDevice);
    cudaMemcpy(dLU, A, matrix, cudaMemcpyHostToDevice);
    cudaMemcpy(dB, B, rhs, cudaMemcpyHostToDevice);
    cudaMemcpy(dX, B, rhs, cudaMemcpyHostToDevice);

    int ok = Check("orvaDeviceSgesv", orvaDeviceSgesv(N, NRHS, dLU, N, dPivots, dX, N)) &&
             Check("orvaDeviceSgemm",
                   orvaDeviceSgemm('N', 'N', N, NRHS, N, 1.0f, dA, N, dX, N, -1.0f, dB, N));
    if (ok) {
        cudaMemcpy(R, dB, rhs, cudaMemcpyDeviceToHost);
        double worst = 0;
        for (int i = 0; i < N * NRHS; ++i) worst = fmax(worst, fabs(R[i]));
        printf("largest residual element of %d solves of order %d: %.3g\n", NRHS, N, worst);
        ok = worst < 1e3 * FLT_EPSILON;
    }
    cudaFree(dA);
    cudaFree(dLU);
    cudaFree(dB);
    cudaFree(dX);
    cudaFree(dPivots);
    orvaShutdown();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
