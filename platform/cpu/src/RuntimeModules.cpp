// The registration calls that a library's modules make at load and unload, and the control calls
// that list the modules.
#include <orva_cpu_kernel.h>

#include "Devices.h"
#include "Export.h"
#include "Modules.h"

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT void** __cudaRegisterFatBinary(void* fatCubin) {
    const auto* binary = static_cast<const orvaCpuFatBinary*>(fatCubin);
    // The magic number is compared before the name is read, so a descriptor of another kind yields
    // a null handle and registers nothing.
    if (binary == nullptr || binary->magic != kOrvaCpuFatBinaryMagic) return nullptr;
    return RegisterModule(binary->name);
}

ORVA_CPU_EXPORT void __cudaRegisterFunction(void** fatCubinHandle, const char* hostFun,
                                            char* deviceFun, const char* deviceName, int, uint3*,
                                            uint3*, dim3*, dim3*, int*) {
    // This address is both the key by which cudaLaunch finds the kernel and the block body that
    // the launch runs, so a null one is not recorded.
    if (hostFun == nullptr) return;
    RegisterKernel(fatCubinHandle, hostFun, deviceName != nullptr ? deviceName : deviceFun);
}

ORVA_CPU_EXPORT void __cudaUnregisterFatBinary(void** fatCubinHandle) {
    // Queued launches keep raw pointers to kernel bodies, which may vanish once the library is
    // unloaded, so they have to run before the module is forgotten.
    DrainAllDevices();
    UnregisterModule(fatCubinHandle);
}

ORVA_CPU_EXPORT size_t orvaCpuModuleCount(void) { return ModuleCount(); }
ORVA_CPU_EXPORT orvaCpuModule orvaCpuModuleEntry(size_t i) { return ModuleEntry(i); }
ORVA_CPU_EXPORT size_t orvaCpuUnregisteredCount(void) { return UnregisteredCount(); }
ORVA_CPU_EXPORT const char* orvaCpuUnregisteredName(size_t i) { return UnregisteredName(i); }
ORVA_CPU_EXPORT const void* orvaCpuFindKernel(const char* name) { return FindKernel(name); }
ORVA_CPU_EXPORT const char* orvaCpuKernelName(size_t i) { return RegisteredKernel(i); }

}  // extern "C"
