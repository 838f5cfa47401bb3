// The runtime's launch calls. A launch is checked when called and queued on its stream with a
// copy of its parameters; its grid runs when a wait forces it, like any queued work.
#include "Checking.h"
#include "Configurations.h"
#include "DeviceProperties.h"
#include "Devices.h"
#include "Export.h"
#include "GridRunner.h"
#include "LastError.h"
#include "Modules.h"
#include "Streams.h"

using namespace orvacpu;

namespace {

bool Within(const dim3& d, const int limit[3]) {
    return d.x >= 1 && d.y >= 1 && d.z >= 1 && d.x <= unsigned(limit[0]) &&
           d.y <= unsigned(limit[1]) && d.z <= unsigned(limit[2]);
}

// The grid, block and dynamic shared memory against the limits of the device.
cudaError_t CheckShape(int device, const Configuration& c) {
    const cudaDeviceProp limits = DeviceLimits(device);
    const unsigned long long threads = 1ULL * c.block.x * c.block.y * c.block.z;
    const bool fits = Within(c.grid, limits.maxGridSize) && Within(c.block, limits.maxThreadsDim) &&
                      threads <= unsigned(limits.maxThreadsPerBlock) &&
                      c.sharedMem <= limits.sharedMemPerBlock;
    return fits ? cudaSuccess : cudaErrorInvalidConfiguration;
}

cudaError_t Check(const Configuration& c, const StreamRef& stream, const char* kernel) {
    if (stream.status != cudaSuccess) return stream.status;
    if (stream.where.device != CurrentDeviceNumber()) return cudaErrorInvalidResourceHandle;
    if (kernel == nullptr) return cudaErrorInvalidDeviceFunction;
    return CheckShape(stream.where.device, c);
}

// The launch of body as c describes it, with its own copy of the parameters.
Launch LaunchOf(const Configuration& c, const void* body) {
    return {reinterpret_cast<orvaCpuBlockBody>(const_cast<void*>(body)), c.grid, c.block,
            Checking(), ParameterCopy(c.parameters, c.used)};
}

cudaError_t Submit(const Configuration& c, const StreamRef& stream, const void* body,
                   const char* kernel) {
    if (const cudaError_t e = Check(c, stream, kernel)) return e;
    Device& device = DeviceSlot(stream.where.device);
    Enqueue(stream.where, [launch = LaunchOf(c, body), &device] {
        if (!RunGrid(launch)) device.launchFailure.store(cudaErrorLaunchFailure);
    });
    return cudaSuccess;
}

}  // namespace

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaConfigureCall(dim3 grid, dim3 block, size_t sharedMem,
                                              cudaStream_t stream) {
    Enter("cudaConfigureCall", orvaCpuCallKinds, LookUpStream(stream).where);
    if (!PushConfiguration(grid, block, sharedMem, stream))
        return Report(cudaErrorInvalidConfiguration);
    return cudaSuccess;
}

ORVA_CPU_EXPORT cudaError_t cudaSetupArgument(const void* arg, size_t size, size_t offset) {
    Enter("cudaSetupArgument", orvaCpuCallKinds, Here());
    return Report(SetUpArgument(arg, size, offset));
}

// Consumes the pending configuration whatever happens, so that a failed launch leaves none behind.
ORVA_CPU_EXPORT cudaError_t cudaLaunch(const void* func) {
    const Configuration* pending = PendingConfiguration();
    const StreamRef stream = LookUpStream(pending != nullptr ? pending->stream : nullptr);
    const char* kernel = KernelName(func);
    const int fault = Enter("cudaLaunch", orvaCpuLaunch, stream.where, kernel);
    if (pending == nullptr)
        return fault ? ReportFault(fault) : Report(cudaErrorMissingConfiguration);
    const cudaError_t status =
        fault ? static_cast<cudaError_t>(fault) : Submit(*pending, stream, func, kernel);
    PopConfiguration();
    return Report(status);
}

}  // extern "C"
