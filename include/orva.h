/*
 * ORVA: dense linear algebra on an NVIDIA GPU behind a flat C interface.
 *
 * Routines keep the BLAS and LAPACK names, argument order and argument numbering, work on
 * column-major matrices and return an orvaStatus. Every call also records its status and an
 * error info with the companion library liborva_core (orvaGetLastStatus, orvaGetErrorInfo),
 * per thread. Host forms (orvaSgemm) take arrays in host memory; device forms
 * (orvaDeviceSgemm) take arrays that already live in GPU memory.
 */
#ifndef ORVA_H
#define ORVA_H

#include "orva_core.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ORVA_BUILD)
#define ORVA_API __attribute__((visibility("default")))
#else
#define ORVA_API
#endif

/* Status of a call. The error info recorded beside it means, by status:
 * 7 minus the position of the first bad argument; 8 the positive LAPACK info; 9 the cuBLAS
 * status; 10 a CUDA runtime error code, a negative host LAPACK info, or -1; 12 -1; 0, 5 and 6
 * zero. Statuses 1, 2 and 4 of a computing call leave the recorded error info as it was. */
typedef enum {
    orvaNoError = 0,
    orvaNotInitialized = 1,
    orvaNoHardware = 2,
    orvaInsufficientRuntime = 3,
    orvaInsufficientComputeCapability = 4,
    orvaInsufficientMemory = 5,
    orvaFeatureNotImplemented = 6,
    orvaArgumentError = 7,
    orvaDataError = 8,
    orvaBlasError = 9,
    orvaRuntimeError = 10,
    orvaBadStorageFormat = 11,
    orvaUnspecifiedError = 12
} orvaStatus;

/* Complex scalars cross the interface by value, complex arrays as pointers to these. */
typedef struct {
    float real;
    float imag;
} orvaComplexFloat;

typedef struct {
    double real;
    double imag;
} orvaComplexDouble;

/* ---- Library state ---------------------------------------------------------------------- */

/* Registers the calling thread and, on the first success, checks the CUDA runtime, driver
 * (both at least 4010, the driver not older than the runtime) and cuBLAS (at least 4010),
 * finds a usable GPU and starts cuBLAS. Every thread that calls it must call orvaShutdown;
 * the library stays initialised until the last registered thread has.
 * Statuses: 0; 2 no GPU; 3 versions too old; 5 out of memory; 9 cuBLAS failed to start
 * (error info: its status); 10 a CUDA error (error info: its code). */
ORVA_API orvaStatus orvaInitialize(void);

/* Unregisters the calling thread and drops its cuBLAS handles. When no registered thread
 * remains, frees the cached GPU buffers and stops cuBLAS; entries then return 1. Records
 * nothing. */
ORVA_API void orvaShutdown(void);

/* Frees the GPU buffers that the library keeps between calls and no call is using. Records
 * nothing. A call that finds too little GPU memory, for its own arrays or inside cuBLAS, first
 * frees those of its device itself, of every element type, and tries again; a failure that came
 * before still fails the call. */
ORVA_API void orvaFreeBuffers(void);

/* ---- Versions: need no initialisation and record nothing -------------------------------- */

/* The library's version, 14000. */
ORVA_API int orvaGetVersion(void);
/* The oldest CUDA runtime and driver the library accepts, 4010. */
ORVA_API int orvaGetCudaMinimumVersion(void);
/* The CUDA runtime's version, 0 if it cannot be read. */
ORVA_API int orvaGetCudaRuntimeVersion(void);
/* The CUDA driver's version, 0 if it cannot be read. */
ORVA_API int orvaGetCudaDriverVersion(void);
/* The oldest cuBLAS the library accepts, 4010. */
ORVA_API int orvaGetCublasMinimumVersion(void);
/* The cuBLAS version, 0 if it cannot be read. */
ORVA_API int orvaGetCublasRuntimeVersion(void);

/* ---- Statuses as text --------------------------------------------------------------------- */

/* The message of a status, "Invalid orvaStatus" for any other value. Static text. Needs no
 * initialisation and records nothing. */
ORVA_API const char* orvaGetStatusString(orvaStatus status);

/* Writes into buf (bufsize bytes, always terminated, cut if longer) a text that explains a
 * status together with its error info. Needs no initialisation. Records its own status,
 * replacing the one being explained: read orvaGetErrorInfo first.
 * Statuses: 0; 7 with error info -1 (status not valid), -3 (buf null), -4 (bufsize < 1). */
ORVA_API orvaStatus orvaGetErrorInfoString(orvaStatus status, int info, char* buf, int bufsize);

/* ---- Devices --------------------------------------------------------------------------------
 *
 * The library serves GPUs 0 to 15 among those present when it first looks at the devices: in the
 * first orvaSelectDevice or orvaGetDeviceInfo, or at the latest in the first orvaInitialize that
 * succeeds. A GPU numbered 16 or above, or one that appears later, is counted, but
 * orvaSelectDevice and orvaGetDeviceInfo refuse its number (7 with error info -1), and a
 * computing call made while it is current (selected through the CUDA runtime) returns 2 without
 * doing anything. */

/* The number of usable GPUs into *num. Needs no initialisation.
 * Statuses: 0; 7 with error info -1 (num null); 10 (the count could not be read). */
ORVA_API orvaStatus orvaGetDeviceCount(int* num);

/* Makes device the calling thread's current GPU. Needs no initialisation.
 * Statuses: 0; 7 with error info -1 (no such device); 10 (the runtime refused). */
ORVA_API orvaStatus orvaSelectDevice(int device);

/* The calling thread's current GPU into *device.
 * Statuses: 0; 1; 7 with error info -1 (device null). */
ORVA_API orvaStatus orvaGetExecutingDevice(int* device);

/* The name and memory size of a GPU, as "name (12 GB)", into buf (bufsize bytes, always
 * terminated, cut if longer). Needs no initialisation.
 * Statuses: 0; 7 with error info -1 (no such device), -2 (buf null), -3 (bufsize < 1). */
ORVA_API orvaStatus orvaGetDeviceInfo(int device, char* buf, int bufsize);

/* ---- BLAS ----------------------------------------------------------------------------------
 *
 * Every routine takes the reference BLAS arguments in their order; errors are numbered as the
 * reference BLAS numbers them (alpha and beta count). Host forms take host arrays, check their
 * arguments, copy the operands to the GPU and back; device forms take device arrays. Option
 * letters may be given in either case. Statuses common to all: 0; 1 not initialised; 2 the
 * current GPU is one that the library does not serve (see Devices); 4 double precision on a GPU
 * below compute capability 1.3; 5 out of memory; 7 argument error (error info minus its
 * position); 9 cuBLAS failed (error info: its status); 10 CUDA failed (its code). After a failure
 * the output keeps its input values, unless the failure came in copying it back. A call whose
 * output has no elements returns 0 after its check and moves nothing. */

/* C := alpha op(A) op(B) + beta C, with op(A) m x k, op(B) k x n and C m x n; op(X) is X ('N'),
 * its transpose ('T') or its conjugate transpose ('C'). With beta zero C is only written (NaN in
 * it leaves no trace). The device forms check no argument: cuBLAS refuses what it refuses (9). */
ORVA_API orvaStatus orvaSgemm(char transa, char transb, int m, int n, int k, float alpha, float* A,
                              int lda, float* B, int ldb, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDgemm(char transa, char transb, int m, int n, int k, double alpha,
                              double* A, int lda, double* B, int ldb, double beta, double* C,
                              int ldc);
ORVA_API orvaStatus orvaCgemm(char transa, char transb, int m, int n, int k, orvaComplexFloat alpha,
                              orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                              orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZgemm(char transa, char transb, int m, int n, int k,
                              orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                              orvaComplexDouble* B, int ldb, orvaComplexDouble beta,
                              orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceSgemm(char transa, char transb, int m, int n, int k, float alpha,
                                    float* A, int lda, float* B, int ldb, float beta, float* C,
                                    int ldc);
ORVA_API orvaStatus orvaDeviceDgemm(char transa, char transb, int m, int n, int k, double alpha,
                                    double* A, int lda, double* B, int ldb, double beta, double* C,
                                    int ldc);
ORVA_API orvaStatus orvaDeviceCgemm(char transa, char transb, int m, int n, int k,
                                    orvaComplexFloat alpha, orvaComplexFloat* A, int lda,
                                    orvaComplexFloat* B, int ldb, orvaComplexFloat beta,
                                    orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZgemm(char transa, char transb, int m, int n, int k,
                                    orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                                    orvaComplexDouble* B, int ldb, orvaComplexDouble beta,
                                    orvaComplexDouble* C, int ldc);

/* B := X, the solution of op(A) X = alpha B (side 'L', A m x m) or X op(A) = alpha B (side 'R',
 * A n x n), B m x n. A is upper ('U') or lower ('L') triangular, with a unit diagonal that is not
 * read when diag is 'U'. A singular A is not detected. */
ORVA_API orvaStatus orvaStrsm(char side, char uplo, char transa, char diag, int m, int n,
                              float alpha, float* A, int lda, float* B, int ldb);
ORVA_API orvaStatus orvaDtrsm(char side, char uplo, char transa, char diag, int m, int n,
                              double alpha, double* A, int lda, double* B, int ldb);
ORVA_API orvaStatus orvaCtrsm(char side, char uplo, char transa, char diag, int m, int n,
                              orvaComplexFloat alpha, orvaComplexFloat* A, int lda,
                              orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaZtrsm(char side, char uplo, char transa, char diag, int m, int n,
                              orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                              orvaComplexDouble* B, int ldb);
ORVA_API orvaStatus orvaDeviceStrsm(char side, char uplo, char transa, char diag, int m, int n,
                                    float alpha, float* A, int lda, float* B, int ldb);
ORVA_API orvaStatus orvaDeviceDtrsm(char side, char uplo, char transa, char diag, int m, int n,
                                    double alpha, double* A, int lda, double* B, int ldb);
ORVA_API orvaStatus orvaDeviceCtrsm(char side, char uplo, char transa, char diag, int m, int n,
                                    orvaComplexFloat alpha, orvaComplexFloat* A, int lda,
                                    orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaDeviceZtrsm(char side, char uplo, char transa, char diag, int m, int n,
                                    orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                                    orvaComplexDouble* B, int ldb);

/* y := alpha op(A) x + beta y, A m x n; x has n elements for trans 'N', else m, and y the other
 * count. A negative increment runs the vector backwards, as BLAS defines it; an increment of 0 is
 * argument error -8 (incx) or -11 (incy). With beta zero y is only written. */
ORVA_API orvaStatus orvaSgemv(char trans, int m, int n, float alpha, float* A, int lda, float* x,
                              int incx, float beta, float* y, int incy);
ORVA_API orvaStatus orvaDgemv(char trans, int m, int n, double alpha, double* A, int lda, double* x,
                              int incx, double beta, double* y, int incy);
ORVA_API orvaStatus orvaCgemv(char trans, int m, int n, orvaComplexFloat alpha, orvaComplexFloat* A,
                              int lda, orvaComplexFloat* x, int incx, orvaComplexFloat beta,
                              orvaComplexFloat* y, int incy);
ORVA_API orvaStatus orvaZgemv(char trans, int m, int n, orvaComplexDouble alpha,
                              orvaComplexDouble* A, int lda, orvaComplexDouble* x, int incx,
                              orvaComplexDouble beta, orvaComplexDouble* y, int incy);
ORVA_API orvaStatus orvaDeviceSgemv(char trans, int m, int n, float alpha, float* A, int lda,
                                    float* x, int incx, float beta, float* y, int incy);
ORVA_API orvaStatus orvaDeviceDgemv(char trans, int m, int n, double alpha, double* A, int lda,
                                    double* x, int incx, double beta, double* y, int incy);
ORVA_API orvaStatus orvaDeviceCgemv(char trans, int m, int n, orvaComplexFloat alpha,
                                    orvaComplexFloat* A, int lda, orvaComplexFloat* x, int incx,
                                    orvaComplexFloat beta, orvaComplexFloat* y, int incy);
ORVA_API orvaStatus orvaDeviceZgemv(char trans, int m, int n, orvaComplexDouble alpha,
                                    orvaComplexDouble* A, int lda, orvaComplexDouble* x, int incx,
                                    orvaComplexDouble beta, orvaComplexDouble* y, int incy);

/* y := alpha A x + beta y, A n x n symmetric, of which the triangle uplo ('U' or 'L') is read.
 * An increment below 1 is status 6. With beta zero y is only written. */
ORVA_API orvaStatus orvaSsymv(char uplo, int n, float alpha, float* A, int lda, float* x, int incx,
                              float beta, float* y, int incy);
ORVA_API orvaStatus orvaDsymv(char uplo, int n, double alpha, double* A, int lda, double* x,
                              int incx, double beta, double* y, int incy);
ORVA_API orvaStatus orvaDeviceSsymv(char uplo, int n, float alpha, float* A, int lda, float* x,
                                    int incx, float beta, float* y, int incy);
ORVA_API orvaStatus orvaDeviceDsymv(char uplo, int n, double alpha, double* A, int lda, double* x,
                                    int incx, double beta, double* y, int incy);

/* y := alpha A x + beta y, A n x n Hermitian, of which the triangle uplo is read and the
 * imaginary parts of the diagonal are taken as zero. An increment below 1 is status 6. */
ORVA_API orvaStatus orvaChemv(char uplo, int n, orvaComplexFloat alpha, orvaComplexFloat* A,
                              int lda, orvaComplexFloat* x, int incx, orvaComplexFloat beta,
                              orvaComplexFloat* y, int incy);
ORVA_API orvaStatus orvaZhemv(char uplo, int n, orvaComplexDouble alpha, orvaComplexDouble* A,
                              int lda, orvaComplexDouble* x, int incx, orvaComplexDouble beta,
                              orvaComplexDouble* y, int incy);
ORVA_API orvaStatus orvaDeviceChemv(char uplo, int n, orvaComplexFloat alpha, orvaComplexFloat* A,
                                    int lda, orvaComplexFloat* x, int incx, orvaComplexFloat beta,
                                    orvaComplexFloat* y, int incy);
ORVA_API orvaStatus orvaDeviceZhemv(char uplo, int n, orvaComplexDouble alpha, orvaComplexDouble* A,
                                    int lda, orvaComplexDouble* x, int incx, orvaComplexDouble beta,
                                    orvaComplexDouble* y, int incy);

/* B := alpha op(A) B (side 'L', A m x m) or alpha B op(A) (side 'R', A n x n), A triangular as
 * uplo and diag say (diag 'U': a unit diagonal, not read). */
ORVA_API orvaStatus orvaStrmm(char side, char uplo, char transa, char diag, int m, int n,
                              float alpha, float* A, int lda, float* B, int ldb);
ORVA_API orvaStatus orvaDtrmm(char side, char uplo, char transa, char diag, int m, int n,
                              double alpha, double* A, int lda, double* B, int ldb);
ORVA_API orvaStatus orvaCtrmm(char side, char uplo, char transa, char diag, int m, int n,
                              orvaComplexFloat alpha, orvaComplexFloat* A, int lda,
                              orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaZtrmm(char side, char uplo, char transa, char diag, int m, int n,
                              orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                              orvaComplexDouble* B, int ldb);
ORVA_API orvaStatus orvaDeviceStrmm(char side, char uplo, char transa, char diag, int m, int n,
                                    float alpha, float* A, int lda, float* B, int ldb);
ORVA_API orvaStatus orvaDeviceDtrmm(char side, char uplo, char transa, char diag, int m, int n,
                                    double alpha, double* A, int lda, double* B, int ldb);
ORVA_API orvaStatus orvaDeviceCtrmm(char side, char uplo, char transa, char diag, int m, int n,
                                    orvaComplexFloat alpha, orvaComplexFloat* A, int lda,
                                    orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaDeviceZtrmm(char side, char uplo, char transa, char diag, int m, int n,
                                    orvaComplexDouble alpha, orvaComplexDouble* A, int lda,
                                    orvaComplexDouble* B, int ldb);

/* C := alpha A B + beta C (side 'L', A m x m) or alpha B A + beta C (side 'R', A n x n), A
 * symmetric, of which the triangle uplo is read; B and C m x n. */
ORVA_API orvaStatus orvaSsymm(char side, char uplo, int m, int n, float alpha, float* A, int lda,
                              float* B, int ldb, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDsymm(char side, char uplo, int m, int n, double alpha, double* A, int lda,
                              double* B, int ldb, double beta, double* C, int ldc);
ORVA_API orvaStatus orvaCsymm(char side, char uplo, int m, int n, orvaComplexFloat alpha,
                              orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                              orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZsymm(char side, char uplo, int m, int n, orvaComplexDouble alpha,
                              orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                              orvaComplexDouble beta, orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceSsymm(char side, char uplo, int m, int n, float alpha, float* A,
                                    int lda, float* B, int ldb, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDeviceDsymm(char side, char uplo, int m, int n, double alpha, double* A,
                                    int lda, double* B, int ldb, double beta, double* C, int ldc);
ORVA_API orvaStatus orvaDeviceCsymm(char side, char uplo, int m, int n, orvaComplexFloat alpha,
                                    orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                                    orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZsymm(char side, char uplo, int m, int n, orvaComplexDouble alpha,
                                    orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                                    orvaComplexDouble beta, orvaComplexDouble* C, int ldc);

/* As symm, A Hermitian: the imaginary parts of its diagonal are taken as zero. */
ORVA_API orvaStatus orvaChemm(char side, char uplo, int m, int n, orvaComplexFloat alpha,
                              orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                              orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZhemm(char side, char uplo, int m, int n, orvaComplexDouble alpha,
                              orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                              orvaComplexDouble beta, orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceChemm(char side, char uplo, int m, int n, orvaComplexFloat alpha,
                                    orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                                    orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZhemm(char side, char uplo, int m, int n, orvaComplexDouble alpha,
                                    orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                                    orvaComplexDouble beta, orvaComplexDouble* C, int ldc);

/* C := alpha A A^T + beta C (trans 'N', A n x k) or alpha A^T A + beta C (trans 'T', A k x n),
 * on the triangle uplo of the n x n C; the other triangle is not touched. 'C' is refused (-2),
 * also for the complex types, which do not conjugate. */
ORVA_API orvaStatus orvaSsyrk(char uplo, char trans, int n, int k, float alpha, float* A, int lda,
                              float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDsyrk(char uplo, char trans, int n, int k, double alpha, double* A, int lda,
                              double beta, double* C, int ldc);
ORVA_API orvaStatus orvaCsyrk(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                              orvaComplexFloat* A, int lda, orvaComplexFloat beta,
                              orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZsyrk(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                              orvaComplexDouble* A, int lda, orvaComplexDouble beta,
                              orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceSsyrk(char uplo, char trans, int n, int k, float alpha, float* A,
                                    int lda, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDeviceDsyrk(char uplo, char trans, int n, int k, double alpha, double* A,
                                    int lda, double beta, double* C, int ldc);
ORVA_API orvaStatus orvaDeviceCsyrk(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                                    orvaComplexFloat* A, int lda, orvaComplexFloat beta,
                                    orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZsyrk(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                                    orvaComplexDouble* A, int lda, orvaComplexDouble beta,
                                    orvaComplexDouble* C, int ldc);

/* C := alpha A A^H + beta C (trans 'N', A n x k) or alpha A^H A + beta C (trans 'C'), alpha
 * and beta real, on the triangle uplo of the Hermitian C. 'T' is refused (-2). */
ORVA_API orvaStatus orvaCherk(char uplo, char trans, int n, int k, float alpha, orvaComplexFloat* A,
                              int lda, float beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZherk(char uplo, char trans, int n, int k, double alpha,
                              orvaComplexDouble* A, int lda, double beta, orvaComplexDouble* C,
                              int ldc);
ORVA_API orvaStatus orvaDeviceCherk(char uplo, char trans, int n, int k, float alpha,
                                    orvaComplexFloat* A, int lda, float beta, orvaComplexFloat* C,
                                    int ldc);
ORVA_API orvaStatus orvaDeviceZherk(char uplo, char trans, int n, int k, double alpha,
                                    orvaComplexDouble* A, int lda, double beta,
                                    orvaComplexDouble* C, int ldc);

/* C := alpha A B^T + alpha B A^T + beta C (trans 'N', A and B n x k) or
 * alpha A^T B + alpha B^T A + beta C (trans 'T'), on the triangle uplo of C. 'C' is refused. */
ORVA_API orvaStatus orvaSsyr2k(char uplo, char trans, int n, int k, float alpha, float* A, int lda,
                               float* B, int ldb, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDsyr2k(char uplo, char trans, int n, int k, double alpha, double* A,
                               int lda, double* B, int ldb, double beta, double* C, int ldc);
ORVA_API orvaStatus orvaCsyr2k(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                               orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                               orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZsyr2k(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                               orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                               orvaComplexDouble beta, orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceSsyr2k(char uplo, char trans, int n, int k, float alpha, float* A,
                                     int lda, float* B, int ldb, float beta, float* C, int ldc);
ORVA_API orvaStatus orvaDeviceDsyr2k(char uplo, char trans, int n, int k, double alpha, double* A,
                                     int lda, double* B, int ldb, double beta, double* C, int ldc);
ORVA_API orvaStatus orvaDeviceCsyr2k(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                                     orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                                     orvaComplexFloat beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZsyr2k(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                                     orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                                     orvaComplexDouble beta, orvaComplexDouble* C, int ldc);

/* C := alpha A B^H + conj(alpha) B A^H + beta C (trans 'N') or
 * alpha A^H B + conj(alpha) B^H A + beta C (trans 'C'), beta real, on the triangle uplo of the
 * Hermitian C. 'T' is refused. */
ORVA_API orvaStatus orvaCher2k(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                               orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                               float beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaZher2k(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                               orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                               double beta, orvaComplexDouble* C, int ldc);
ORVA_API orvaStatus orvaDeviceCher2k(char uplo, char trans, int n, int k, orvaComplexFloat alpha,
                                     orvaComplexFloat* A, int lda, orvaComplexFloat* B, int ldb,
                                     float beta, orvaComplexFloat* C, int ldc);
ORVA_API orvaStatus orvaDeviceZher2k(char uplo, char trans, int n, int k, orvaComplexDouble alpha,
                                     orvaComplexDouble* A, int lda, orvaComplexDouble* B, int ldb,
                                     double beta, orvaComplexDouble* C, int ldc);

/* ---- LAPACK, single precision -------------------------------------------------------------
 * The arguments are LAPACK's without the workspace and info: argument k is argument k of the
 * LAPACK routine, and an argument error reports -k. The status replaces info: 8 carries
 * LAPACK's positive info as error info, and the outputs then hold LAPACK's partial results.
 * A host form that fails otherwise (status 5, 6, 9, 10, 12) leaves each of the caller's arrays
 * holding its input, or, when the failure came while the results were being copied back, possibly
 * its result. */

/* A = P L U with partial pivoting, for the m x n matrix A. L (unit diagonal, not stored) and U
 * overwrite A; ipiv receives min(m, n) 1-based pivot rows, row i having been exchanged with row
 * ipiv[i - 1]. Status 8: U(info, info) is exactly zero; the factorisation is complete. */
ORVA_API orvaStatus orvaSgetrf(int m, int n, float* A, int lda, int* ipiv);
ORVA_API orvaStatus orvaCgetrf(int m, int n, orvaComplexFloat* A, int lda, int* ipiv);
ORVA_API orvaStatus orvaDeviceSgetrf(int m, int n, float* A, int lda, int* ipiv);
ORVA_API orvaStatus orvaDeviceCgetrf(int m, int n, orvaComplexFloat* A, int lda, int* ipiv);

/* Solves A X = B for the n x n matrix A and the n x nrhs matrix B: A is overwritten by its LU
 * factors (as orvaSgetrf), ipiv by the n pivots, B by X. Status 8: U(info, info) is exactly
 * zero; A and ipiv hold the factorisation and B is unchanged. */
ORVA_API orvaStatus orvaSgesv(int n, int nrhs, float* A, int lda, int* ipiv, float* B, int ldb);
ORVA_API orvaStatus orvaCgesv(int n, int nrhs, orvaComplexFloat* A, int lda, int* ipiv,
                              orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaDeviceSgesv(int n, int nrhs, float* A, int lda, int* ipiv, float* B,
                                    int ldb);
ORVA_API orvaStatus orvaDeviceCgesv(int n, int nrhs, orvaComplexFloat* A, int lda, int* ipiv,
                                    orvaComplexFloat* B, int ldb);

/* A = Q R for the m x n matrix A, Q = H(1) ... H(k) with k = min(m, n) reflectors
 * H(i) = I - tau[i - 1] v v^H, v(i) = 1 and v(1 : i - 1) = 0. R overwrites the upper triangle
 * of A, the rest of each v the part of its column below the diagonal; tau receives the k
 * scalar factors. With k = 0 nothing is read or written and A and tau may be null. Status 7
 * only. */
ORVA_API orvaStatus orvaSgeqrf(int m, int n, float* A, int lda, float* tau);
ORVA_API orvaStatus orvaCgeqrf(int m, int n, orvaComplexFloat* A, int lda, orvaComplexFloat* tau);
ORVA_API orvaStatus orvaDeviceSgeqrf(int m, int n, float* A, int lda, float* tau);
ORVA_API orvaStatus orvaDeviceCgeqrf(int m, int n, orvaComplexFloat* A, int lda,
                                     orvaComplexFloat* tau);

/* The least-squares or minimum-norm solutions of op(A) X = B for the m x n matrix A of full
 * rank and nrhs right-hand sides, B being max(m, n) x nrhs: trans 'N' solves A X = B, 'T' or
 * 'C' (either, in both precisions) A^H X = B; lower case is accepted. A is overwritten by its
 * QR factorisation (m >= n, as orvaSgeqrf) or its LQ factorisation (m < n). B is overwritten
 * by the solutions: rows 1 .. n for trans 'N', 1 .. m otherwise. Neither A nor B is scaled
 * first. When min(m, n, nrhs) = 0, A is neither read nor written (it may be null) and the
 * max(m, n) x nrhs block of B is set to zero. Status 8: the diagonal element info of the
 * triangular factor is exactly zero, so A is not of full rank; A holds the factorisation and B
 * an intermediate result. */
ORVA_API orvaStatus orvaSgels(char trans, int m, int n, int nrhs, float* A, int lda, float* B,
                              int ldb);
ORVA_API orvaStatus orvaCgels(char trans, int m, int n, int nrhs, orvaComplexFloat* A, int lda,
                              orvaComplexFloat* B, int ldb);
ORVA_API orvaStatus orvaDeviceSgels(char trans, int m, int n, int nrhs, float* A, int lda, float* B,
                                    int ldb);
ORVA_API orvaStatus orvaDeviceCgels(char trans, int m, int n, int nrhs, orvaComplexFloat* A,
                                    int lda, orvaComplexFloat* B, int ldb);

/* Minimises the 2-norm of c - A x subject to B x = d, for the m x n matrix A, the p x n matrix
 * B, c of m elements, d of p and x of n, with p <= n <= m + p. x receives the solution; the sum
 * of the squares of c[n - p] .. c[m - 1] is the residual sum of squares. A, B, c and d are
 * overwritten by intermediate results. With n = 0 nothing is read or written; with p = 0 B and
 * d are neither read nor written and may be null. Status 8: info 1 when B has rank below p,
 * info 2 when A and B stacked have rank below n; the part of x not yet solved keeps its
 * values. */
ORVA_API orvaStatus orvaSgglse(int m, int n, int p, float* A, int lda, float* B, int ldb, float* c,
                               float* d, float* x);
ORVA_API orvaStatus orvaCgglse(int m, int n, int p, orvaComplexFloat* A, int lda,
                               orvaComplexFloat* B, int ldb, orvaComplexFloat* c,
                               orvaComplexFloat* d, orvaComplexFloat* x);
ORVA_API orvaStatus orvaDeviceSgglse(int m, int n, int p, float* A, int lda, float* B, int ldb,
                                     float* c, float* d, float* x);
ORVA_API orvaStatus orvaDeviceCgglse(int m, int n, int p, orvaComplexFloat* A, int lda,
                                     orvaComplexFloat* B, int ldb, orvaComplexFloat* c,
                                     orvaComplexFloat* d, orvaComplexFloat* x);

/* The singular value decomposition A = U diag(S) V^H of the m x n matrix A, k = min(m, n). S
 * receives the k singular values, non-negative and decreasing (float in both precisions).
 * jobu 'A' puts all m left singular vectors (the columns of U) in the m x m matrix U, 'S' the
 * first k in the m x k matrix U, 'O' the first k over the first k columns of A, 'N' none; jobvt
 * does the same for the rows of V^H: 'A' all n in the n x n matrix VT, 'S' the first k in the
 * k x n matrix VT, 'O' the first k over the first k rows of A, 'N' none. jobu and jobvt are not
 * both 'O'; lower case is accepted. A is overwritten whatever the options. U is referenced
 * only for jobu 'A' or 'S' and VT only for jobvt 'A' or 'S'; otherwise they may be null. A is
 * not scaled first. With m = 0 or n = 0 nothing is read or written. Status 8: info entries of
 * the bidiagonal form are not finite (A held a NaN or an infinity), and S holds its diagonal;
 * or info of its off-diagonal entries did not converge, and S holds its current diagonal,
 * sorted. A, U and VT then hold intermediate results; U and VT keep the caller's values where
 * the call had not yet written them. */
ORVA_API orvaStatus orvaSgesvd(char jobu, char jobvt, int m, int n, float* A, int lda, float* S,
                               float* U, int ldu, float* VT, int ldvt);
ORVA_API orvaStatus orvaCgesvd(char jobu, char jobvt, int m, int n, orvaComplexFloat* A, int lda,
                               float* S, orvaComplexFloat* U, int ldu, orvaComplexFloat* VT,
                               int ldvt);
ORVA_API orvaStatus orvaDeviceSgesvd(char jobu, char jobvt, int m, int n, float* A, int lda,
                                     float* S, float* U, int ldu, float* VT, int ldvt);
ORVA_API orvaStatus orvaDeviceCgesvd(char jobu, char jobvt, int m, int n, orvaComplexFloat* A,
                                     int lda, float* S, orvaComplexFloat* U, int ldu,
                                     orvaComplexFloat* VT, int ldvt);

#ifdef __cplusplus
}
#endif

#endif
