/*
 * Decides whether a BLAS call's operands lie in live memory of its device, by looking up the bytes
 * each span covers.
 */
#include "CublasOperands.h"

#include "BlockTable.h"
#include "Operands.h"

namespace orvacpu {
namespace {

bool OnDevice(int device, const Span& span) {
    // Comes first, so that an empty span passes whatever its address, null included.
    if (span.width == 0 || span.height == 0) return true;
    std::size_t bytes = 0;
    if (!Footprint(span.pitch, span.width, span.height, &bytes)) return false;
    Block block{};
    return IsDeviceAddress(span.address) &&
           DeviceBlocks().Find(Untag(span.address), bytes, &block) && block.device == device;
}

}  // namespace

cublasStatus_t CheckOperands(int device, std::initializer_list<Span> spans) {
    for (const Span& span : spans)
        if (!OnDevice(device, span)) return CUBLAS_STATUS_EXECUTION_FAILED;
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace orvacpu
