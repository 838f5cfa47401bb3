/* Fits a parabola to noisy samples by least squares with orvaSgels, and shows how a failure
 * reads: a call with a bad argument returns status 7 and names the argument, and a matrix whose
 * triangular factor is singular returns status 8 with the position of its zero. Exits 0 when the
 * fit is close and both failures are reported as they should be. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "orva.h"

enum { M = 200, N = 3 };

/* Prints what a status means and returns its error info, read before the explanation, which
 * records a status of its own. */
static int Explain(const char* what, orvaStatus status) {
    char text[256];
    const int info = orvaGetErrorInfo();
    orvaGetErrorInfoString(status, info, text, (int)sizeof text);
    printf("%-30s status %d: %s\n", what, (int)status, text);
    return info;
}

int main(void) {
    if (orvaInitialize() != orvaNoError) return EXIT_FAILURE;

    /* y = 1 - 2 t + 0.5 t^2, sampled with a small deterministic wobble. */
    float A[M * N], y[M];
    for (int i = 0; i < M; ++i) {
        const float t = (float)i / (M - 1) * 4.0f - 2.0f;
        A[i] = 1.0f;
        A[i + M] = t;
        A[i + 2 * M] = t * t;
        y[i] = 1.0f - 2.0f * t + 0.5f * t * t + 1e-3f * sinf(37.0f * t);
    }
    float fit[M * N], rhs[M];
    for (int i = 0; i < M * N; ++i) fit[i] = A[i];
    for (int i = 0; i < M; ++i) rhs[i] = y[i];

    orvaStatus status = orvaSgels('N', M, N, 1, fit, M, rhs, M);
    if (status != orvaNoError) {
        Explain("orvaSgels", status);
        return EXIT_FAILURE;
    }
    printf("coefficients: %.4f %.4f %.4f (expected 1 -2 0.5)\n", rhs[0], rhs[1], rhs[2]);
    const int close = fabsf(rhs[0] - 1.0f) < 1e-2f && fabsf(rhs[1] + 2.0f) < 1e-2f &&
                      fabsf(rhs[2] - 0.5f) < 1e-2f;

    /* A leading dimension below the row count is argument 6. */
    status = orvaSgels('N', M, N, 1, fit, M - 1, rhs, M);
    const int argument =
        Explain("a leading dimension too small", status) == -6 && status == orvaArgumentError;

    /* A term that the samples never excite, a column of zeros: the matrix has rank 2, and the
     * triangular factor an exact zero on its diagonal. */
    for (int i = 0; i < M; ++i) {
        fit[i] = A[i];
        fit[i + M] = 0.0f;
        fit[i + 2 * M] = A[i + 2 * M];
        rhs[i] = y[i];
    }
    status = orvaSgels('N', M, N, 1, fit, M, rhs, M);
    const int rank = Explain("a matrix of rank 2", status) == 2 && status == orvaDataError;

    orvaShutdown();
    return close && argument && rank ? EXIT_SUCCESS : EXIT_FAILURE;
}
