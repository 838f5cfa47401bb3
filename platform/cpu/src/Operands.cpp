/*
 * Decides whether a copy or fill may use its operands: device spans are looked up in the block
 * table, host pointers are judged by their address alone.
 */
#include "Operands.h"

#include "Address.h"
#include "BlockTable.h"

namespace orvacpu {

cudaError_t CheckDeviceSpan(const void* address, std::size_t bytes) {
    if (!IsDeviceAddress(address)) return cudaErrorInvalidDevicePointer;
    return DeviceBlocks().Spans(Untag(address), bytes) ? cudaSuccess
                                                       : cudaErrorInvalidDevicePointer;
}

cudaError_t CheckHostPointer(const void* address) {
    return address != nullptr && !IsDeviceAddress(address) ? cudaSuccess : cudaErrorInvalidValue;
}

bool Footprint(std::size_t pitch, std::size_t width, std::size_t height, std::size_t* bytes) {
    std::size_t rows = 0;
    // The last row adds only its width: 3 rows of 10 bytes at pitch 16 span 2 * 16 + 10 = 42.
    if (__builtin_mul_overflow(height - 1, pitch, &rows)) return false;
    return !__builtin_add_overflow(rows, width, bytes);
}

}  // namespace orvacpu
