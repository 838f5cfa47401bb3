/*
 * Keeps three things in step for each allocation: its storage, its entry in the device or host
 * table under the untagged address, and, for device memory, the bytes reserved on the device.
 * Allocating reserves first, then obtains storage and records it. Freeing checks the table, drains
 * all devices, removes the entry and only then gives back the storage.
 */
#include "Allocations.h"

#include "Address.h"
#include "BlockStore.h"
#include "BlockTable.h"
#include "Checking.h"
#include "CopyEngine.h"
#include "Devices.h"

namespace orvacpu {
namespace {

void* Fresh(std::size_t bytes, std::size_t* mapped) {
    void* block = ObtainBlock(bytes, mapped);
    if (block != nullptr && Checking()) FillBytes(static_cast<char*>(block), 0xFF, bytes);
    return block;
}

}  // namespace

cudaError_t AllocateDevice(int device, std::size_t bytes, void** address) {
    Device& slot = DeviceSlot(device);
    if (!slot.Reserve(bytes)) return cudaErrorMemoryAllocation;
    std::size_t mapped = 0;
    void* block = Fresh(bytes, &mapped);
    if (block == nullptr) {
        // Without this, each failed attempt would leave its bytes counted against the device's
        // limit.
        slot.Release(bytes);
        return cudaErrorMemoryAllocation;
    }
    DeviceBlocks().Insert(Bits(block), {bytes, mapped, device});
    *address = DeviceAddress(Bits(block));
    return cudaSuccess;
}

cudaError_t FreeDevice(void* address) {
    // Only the start of a block passes: an address inside one is refused before any waiting.
    if (!IsDeviceAddress(address) || !DeviceBlocks().Starts(Untag(address)))
        return cudaErrorInvalidDevicePointer;
    DrainAllDevices();
    Block block{};
    // Another thread may have freed the block during the drain; Remove lets just one caller go on
    // to release it. The entry goes before the storage, since a new block may get the same address
    // as soon as that is released.
    if (!DeviceBlocks().Remove(Untag(address), &block)) return cudaErrorInvalidDevicePointer;
    ReleaseBlock(reinterpret_cast<void*>(Untag(address)), block.mapped);
    DeviceSlot(block.device).Release(block.size);
    return cudaSuccess;
}

cudaError_t AllocateHost(std::size_t bytes, void** address) {
    std::size_t mapped = 0;
    void* block = Fresh(bytes, &mapped);
    if (block == nullptr) return cudaErrorMemoryAllocation;
    HostBlocks().Insert(Bits(block), {bytes, mapped, -1});
    *address = block;
    return cudaSuccess;
}

cudaError_t FreeHost(void* address) {
    if (!HostBlocks().Starts(Bits(address))) return cudaErrorInvalidValue;
    DrainAllDevices();
    Block block{};
    // As in FreeDevice, the table is asked again after the drain, so a block freed twice at once
    // is released once.
    if (!HostBlocks().Remove(Bits(address), &block)) return cudaErrorInvalidValue;
    ReleaseBlock(address, block.mapped);
    return cudaSuccess;
}

}  // namespace orvacpu
