/* The companion library of ORVA: the status and error info of the last call, per thread.
 * Every ORVA call records here what it returns; applications read it back. */
#ifndef ORVA_CORE_H
#define ORVA_CORE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ORVA_CORE_BUILD)
#define ORVA_CORE_API __attribute__((visibility("default")))
#else
#define ORVA_CORE_API
#endif

/* Records the error info of the calling thread's current call. */
ORVA_CORE_API void orvaSetErrorInfo(int info);
/* Records the status of the calling thread's current call (an orvaStatus value). */
ORVA_CORE_API void orvaSetLastStatus(int status);
/* The error info last recorded on the calling thread; 0 before any. */
ORVA_CORE_API int orvaGetErrorInfo(void);
/* The status last recorded on the calling thread; 0 before any. */
ORVA_CORE_API int orvaGetLastStatus(void);

#ifdef __cplusplus
}
#endif

#endif
