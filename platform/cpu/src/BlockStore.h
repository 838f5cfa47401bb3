// Where the storage of allocations comes from.
#pragma once

#include <cstddef>

namespace orvacpu {

// Storage of at least bytes (> 0), or null. Blocks of 2 MiB and more are mapped 2 MiB aligned
// and asked to use huge pages, which large copies and kernels stream through; smaller ones come
// from the heap, 256-byte aligned, so a memory checker sees their exact bounds. *mapped is what
// ReleaseBlock must unmap (0 for heap blocks).
void* ObtainBlock(std::size_t bytes, std::size_t* mapped);
void ReleaseBlock(void* block, std::size_t mapped);

}  // namespace orvacpu
