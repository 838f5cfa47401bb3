#include "Configurations.h"

#include <algorithm>
#include <cstring>

namespace orvacpu {
namespace {

// Constant-initialised and trivially destructible, so launches work during thread and process
// exit; fixed in size for the same reason, since a GPU bounds the parameters anyway.
thread_local Configuration pending[kMaxPending];
thread_local int depth = 0;

}  // namespace

bool PushConfiguration(dim3 grid, dim3 block, std::size_t sharedMem, cudaStream_t stream) {
    if (depth == kMaxPending) return false;
    Configuration& c = pending[depth++];
    c.grid = grid;
    c.block = block;
    c.sharedMem = sharedMem;
    c.stream = stream;
    c.used = 0;
    return true;
}

Configuration* PendingConfiguration() { return depth > 0 ? &pending[depth - 1] : nullptr; }

void PopConfiguration() {
    if (depth > 0) --depth;
}

cudaError_t SetUpArgument(const void* arg, std::size_t size, std::size_t offset) {
    Configuration* c = PendingConfiguration();
    if (c == nullptr) return cudaErrorMissingConfiguration;
    if ((arg == nullptr && size > 0) || offset > kParameterBytes ||
        size > kParameterBytes - offset) {
        PopConfiguration();
        return cudaErrorInvalidValue;
    }
    if (size > 0) std::memcpy(c->parameters + offset, arg, size);
    c->used = std::max(c->used, offset + size);
    return cudaSuccess;
}

}  // namespace orvacpu
