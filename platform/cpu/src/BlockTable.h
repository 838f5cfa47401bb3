// The live allocations of one kind (device or page-locked), by the address of their storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace orvacpu {

struct Block {
    std::size_t size;    // as requested
    std::size_t mapped;  // see ObtainBlock
    int device;          // -1 for page-locked host memory
};

class BlockTable {
  public:
    void Insert(std::uintptr_t base, Block block);

    // Removes the block that starts at base into *block; false if there is none.
    bool Remove(std::uintptr_t base, Block* block);

    bool Starts(std::uintptr_t base) const;

    // Whether [address, address + bytes) lies inside one live block (bytes > 0).
    bool Spans(std::uintptr_t address, std::size_t bytes) const;

    // The live block that holds [address, address + bytes) wholly (bytes > 0), copied into
    // *block; false if there is none.
    bool Find(std::uintptr_t address, std::size_t bytes, Block* block) const;

    std::size_t BytesInUse() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::uintptr_t, Block> blocks_;
};

// The two tables, never destroyed, so memory can still be freed while the process exits.
BlockTable& DeviceBlocks();
BlockTable& HostBlocks();

}  // namespace orvacpu
