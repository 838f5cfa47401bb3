#include "BlockStore.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace orvacpu {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Maps bytes rounded up to whole huge pages, on a huge-page boundary: a mapping one huge page
// longer is trimmed at both ends.
void* MapAligned(std::size_t bytes, std::size_t* mapped) {
    if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(raw, aligned - start);
    const std::size_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, length, MADV_HUGEPAGE);  // advice only: ordinary pages work as well
    *mapped = length;
    return block;
}

}  // namespace

void* ObtainBlock(std::size_t bytes, std::size_t* mapped) {
    *mapped = 0;
    if (bytes >= kHugePage) return MapAligned(bytes, mapped);
    void* block = nullptr;
    return posix_memalign(&block, 256, bytes) == 0 ? block : nullptr;
}

void ReleaseBlock(void* block, std::size_t mapped) {
    if (mapped > 0) {
        munmap(block, mapped);
    } else {
        std::free(block);
    }
}

}  // namespace orvacpu
