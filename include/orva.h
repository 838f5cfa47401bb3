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
 * zero. Statuses 1 and 4 leave the recorded error info as it was. */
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
 * nothing. */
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

/* ---- Devices -------------------------------------------------------------------------------- */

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

#ifdef __cplusplus
}
#endif

#endif
