/*
 * Keeps live blocks in a map ordered by start address, so that an address inside a block can be
 * traced back to it. Every method takes the table's mutex, and blocks are handed out as copies
 * that stay usable after the lock is gone. An answer may be out of date once the method returns,
 * so a caller that must own a block relies on Remove.
 */
#include "BlockTable.h"

namespace orvacpu {

void BlockTable::Insert(std::uintptr_t base, Block block) {
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_[base] = block;
}

bool BlockTable::Remove(std::uintptr_t base, Block* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = blocks_.find(base);
    if (it == blocks_.end()) return false;
    *block = it->second;
    blocks_.erase(it);
    return true;
}

bool BlockTable::Starts(std::uintptr_t base) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return blocks_.count(base) != 0;
}

bool BlockTable::Spans(std::uintptr_t address, std::size_t bytes) const {
    Block block{};
    return Find(address, bytes, &block);
}

bool BlockTable::Find(std::uintptr_t address, std::size_t bytes, Block* block) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first block starting beyond address; the one before it is the only candidate.
    auto it = blocks_.upper_bound(address);
    if (it == blocks_.begin()) return false;
    --it;
    const std::size_t offset = address - it->first;
    // Comparing with the bytes left avoids a sum that could overflow. In a block of 100 bytes at
    // 1000, address 1090 has room for 10 bytes but not 11, and 1100 is outside.
    if (offset >= it->second.size || bytes > it->second.size - offset) return false;
    *block = it->second;
    return true;
}

std::size_t BlockTable::BytesInUse() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t total = 0;
    for (const auto& entry : blocks_) total += entry.second.size;
    return total;
}

BlockTable& DeviceBlocks() {
    static BlockTable* table = new BlockTable;
    return *table;
}

BlockTable& HostBlocks() {
    static BlockTable* table = new BlockTable;
    return *table;
}

}  // namespace orvacpu
