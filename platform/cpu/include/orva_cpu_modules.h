/* The registration of kernel modules, called while a library loads and unloads. A module (a fat
 * binary) is registered first; its kernels are registered under the handle it gets; unregistering
 * it forgets them. On this platform the fat binary is an orvaCpuFatBinary (orva_cpu_kernel.h) and
 * a kernel's host function is its block body. These calls may be made before main and from exit
 * handlers. Usable from C and C++. */
#ifndef ORVA_CPU_MODULES_H
#define ORVA_CPU_MODULES_H

#include "vector_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Records a module and returns its handle. A null or foreign fat binary (another magic number)
 * gives a null handle, under which nothing registers, so its kernels fail to launch. */
void** __cudaRegisterFatBinary(void* fatCubin);

/* Records the kernel hostFun, named deviceName (deviceFun if that is null), as a kernel of the
 * module; ignored for an unknown handle or a null hostFun. The other arguments are accepted for
 * the signature's sake and not used. */
void __cudaRegisterFunction(void** fatCubinHandle, const char* hostFun, char* deviceFun,
                            const char* deviceName, int thread_limit, uint3* tid, uint3* bid,
                            dim3* bDim, dim3* gDim, int* wSize);

/* Runs all queued work of every device, so that no queued launch outlives the code of its kernel,
 * then forgets the module and its kernels and appends its name to the unregistered ones. Ignored
 * for an unknown handle. */
void __cudaUnregisterFatBinary(void** fatCubinHandle);

#ifdef __cplusplus
}
#endif

#endif
