// cudaGetErrorString: a short text for each code.
#include "Devices.h"
#include "Export.h"

using namespace orvacpu;

namespace {

// The text is a string literal, so the pointer handed to a caller stays valid and needs no
// freeing.
struct Text {
    cudaError_t code;
    const char* text;
};

// Looked up by comparing codes, not by position, so the order of entries is free as long as no
// code appears twice; the first match would win.
constexpr Text kTexts[] = {
    {cudaSuccess, "no error"},
    {cudaErrorInvalidValue, "an argument is null, out of range or of the wrong kind"},
    {cudaErrorMemoryAllocation, "device or page-locked memory is exhausted"},
    {cudaErrorInitializationError,
     "the runtime could not start: the device list (ORVA_CPU_DEVICES) is malformed"},
    {cudaErrorInvalidConfiguration,
     "a launch's grid, block or shared memory is empty or beyond the device's limits, or too many "
     "launches are configured"},
    {cudaErrorInvalidPitchValue, "a pitch is below the row width or above the device's limit"},
    {cudaErrorInvalidDevicePointer,
     "the pointer does not address live device memory, or the operand runs past its allocation"},
    {cudaErrorInvalidMemcpyDirection, "the copy direction is not one of the five known"},
    {cudaErrorMemoryValueTooLarge, "the value is too large for device memory"},
    {cudaErrorInsufficientDriver, "the driver is older than the runtime requires"},
    {cudaErrorMissingConfiguration, "a launch or its argument has no pending configuration"},
    {cudaErrorInvalidDeviceFunction, "no live module registers the launched function"},
    {cudaErrorNoDevice, "no device is present"},
    {cudaErrorInvalidDevice, "no device has that number"},
    {cudaErrorInvalidResourceHandle, "the handle names no live stream or object"},
    {cudaErrorLaunchFailure, "work on the device failed"},
    {cudaErrorUnknown, "an unknown failure"},
};

}  // namespace

// Enter gets the value for a call of no kind, so this call is recorded but never counted or made
// to fail, and the last error stays as it was. Here reads just the thread's device number, so a
// malformed device list can still be explained.
extern "C" ORVA_CPU_EXPORT const char* cudaGetErrorString(cudaError_t error) {
    Enter("cudaGetErrorString", orvaCpuCallKinds, Here());
    for (const Text& t : kTexts) {
        if (t.code == error) return t.text;
    }
    // Codes outside the table end here, so the result is never null.
    return "unrecognised error code";
}
