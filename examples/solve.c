/* Solves a random linear system of order 4096 with orvaSgesv and checks the answer: prints the
 * device, the time of the solve and the scaled residual |A x - b| / (|A| |x| n eps), or on
 * failure the status and what it means. Exits 0 only for a small residual. */
#define _POSIX_C_SOURCE 199309L /* clock_gettime */

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "orva.h"

enum { N = 4096 };

static double Seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

static int Fail(const char* what, orvaStatus status) {
    char text[256];
    const int info = orvaGetErrorInfo();
    orvaGetErrorInfoString(status, info, text, (int)sizeof text);
    fprintf(stderr, "%s failed: status %d, %s\n", what, (int)status, text);
    return EXIT_FAILURE;
}

/* max_i |(A x - b)_i| and the infinity norms of A and x, in double precision. */
static double ScaledResidual(const float* A, const float* x, const float* b, int n) {
    double worst = 0, normA = 0, normX = 0;
    for (int i = 0; i < n; ++i) {
        double sum = -(double)b[i], row = 0;
        for (int j = 0; j < n; ++j) {
            sum += (double)A[i + (size_t)j * n] * x[j];
            row += fabs(A[i + (size_t)j * n]);
        }
        worst = fmax(worst, fabs(sum));
        normA = fmax(normA, row);
        normX = fmax(normX, fabs(x[i]));
    }
    return worst / (normA * normX * n * FLT_EPSILON);
}

int main(void) {
    orvaStatus status = orvaInitialize();
    if (status != orvaNoError) return Fail("orvaInitialize", status);

    int device = 0;
    char name[256] = "unknown";
    if (orvaGetExecutingDevice(&device) == orvaNoError)
        orvaGetDeviceInfo(device, name, (int)sizeof name);

    float* A = malloc(sizeof(float) * N * N);
    float* LU = malloc(sizeof(float) * N * N);
    float* b = malloc(sizeof(float) * N);
    float* x = malloc(sizeof(float) * N);
    int* ipiv = malloc(sizeof(int) * N);
    if (!A || !LU || !b || !x || !ipiv) {
        fprintf(stderr, "out of host memory\n");
        return EXIT_FAILURE;
    }
    srand(1);
    for (size_t i = 0; i < (size_t)N * N; ++i) LU[i] = A[i] = (float)rand() / RAND_MAX - 0.5f;
    for (int i = 0; i < N; ++i) x[i] = b[i] = (float)rand() / RAND_MAX - 0.5f;

    const double start = Seconds();
    status = orvaSgesv(N, 1, LU, N, ipiv, x, N);
    const double elapsed = Seconds() - start;
    if (status != orvaNoError) return Fail("orvaSgesv", status);

    const double residual = ScaledResidual(A, x, b, N);
    printf("device:   %s\n", name);
    printf("order:    %d\n", N);
    printf("time:     %.3f s\n", elapsed);
    printf("residual: %.3g (scaled; below 10 is right)\n", residual);

    free(A);
    free(LU);
    free(b);
    free(x);
    free(ipiv);
    orvaShutdown();
    return residual < 10 ? EXIT_SUCCESS : EXIT_FAILURE;
}
