#include "cudalib/MemoryPool.h"

#include <stdexcept>

#include "core/Devices.h"

namespace cudalib {
namespace {

constexpr std::int64_t kLargeWarmUpBlock = 1 << 21;
constexpr std::int64_t kWarmUpBlock = 1 << 20;
constexpr int kWarmUpBlocks = 4;

template <class T>
PoolTable<T>& Table() {
    return TableOf(static_cast<T*>(nullptr));
}

// The elements of the block that serves a request of count: the smallest warm-up block that holds
// it, whether one is idle or not, else count. A call so holds the same whatever the device's room.
std::int64_t BlockSizeFor(std::int64_t count) {
    if (count <= kWarmUpBlock) return kWarmUpBlock;
    return count <= kLargeWarmUpBlock ? kLargeWarmUpBlock : count;
}

// A new block of count elements, kept in the list. It is made before the list is touched: an
// allocation that fails frees idle blocks, of this list too, before it tries again.
template <class T>
PoolBuffer<T> NewBlock(BlockList<T>& list, std::int64_t count) {
    PoolBuffer<T> block(count, nullptr, false);
    list.push_back(block);
    return block;
}

// A new block of count elements, kept in the list, if the device has room for it beside what it
// holds; nothing is freed to make room.
template <class T>
bool NewSpareBlock(BlockList<T>& list, std::int64_t count) {
    PoolBuffer<T> block(count, PoolBlockAllocator<T>(PoolRoom::Spare));
    if (!block.data()) return false;
    list.push_back(block);
    return true;
}

// A fresh list gets what fits, in free room, of one block of 2^21 elements and four of 2^20, so
// that small workspaces are served from a few blocks made once per type and device. A block that
// does not fit is not made; the requests it would have served get blocks of the same size as
// they need them.
template <class T>
void WarmUp(BlockList<T>& list) {
    NewSpareBlock(list, kLargeWarmUpBlock);
    for (int i = 0; i < kWarmUpBlocks; ++i)
        if (!NewSpareBlock(list, kWarmUpBlock)) return;
}

// An idle block of size elements for a warm-up size, else the smallest idle block of at least
// size; the first added among equals.
template <class T>
PoolBuffer<T>* BestFit(BlockList<T>& list, std::size_t size) {
    const bool exact = size <= std::size_t(kLargeWarmUpBlock);
    PoolBuffer<T>* best = nullptr;
    for (PoolBuffer<T>& block : list) {
        const std::size_t held = block.memory.size();
        const bool fits = exact ? held == size : held >= size;
        if (fits && (!best || held < best->memory.size()) && IsIdle(block)) best = &block;
    }
    return best;
}

// The idle blocks of one device in a table of lists by device; how many went.
template <class T>
int PurgeDevice(std::map<int, BlockList<T>>& table, int device) {
    const auto list = table.find(device);
    return list == table.end() ? 0 : PurgeIdleBlocks(list->second);
}

template <class... T>
int ReleaseIdleBlocksOf(int device) {
    return (... + (PurgeDevice(TableOf(static_cast<T*>(nullptr)), device) +
                   PurgeDevice(WorkspaceOf(static_cast<T*>(nullptr)).blocks, device)));
}

}  // namespace

int ReleaseIdleBlocks(int device) {
    return ReleaseIdleBlocksOf<int, unsigned, float, double, orva::Complex<float>,
                               orva::Complex<double>>(device);
}

template <class T>
void AssignStream(PoolBuffer<T>& block, const StreamHandle& s) {
    if (block.stream != s && (block.stream.isDefault() || block.stream.useCount() != 1))
        block.stream.synchronize();
    block.stream = s;
}

template <class T>
int PurgeIdleBlocks(BlockList<T>& list) {
    const auto before = list.size();
    BlockList<T> kept;
    for (PoolBuffer<T>& block : list)
        if (!IsIdle(block)) kept.push_back(block);
    list.swap(kept);
    kept.clear();
    return static_cast<int>(before - list.size());
}

template <class T>
void PurgeAllDevices(PoolTable<T>& table) {
    for (auto& entry : table) PurgeIdleBlocks(entry.second);
}

template <class T>
void EnsureDeviceList(PoolTable<T>& table, int device) {
    table.try_emplace(device);
}

template <class T>
PoolBuffer<T> MemoryPool<T>::request(std::int64_t count, const StreamHandle& stream) {
    if (count < 0) throw std::runtime_error("Memory Pool: bad request");
    if (count == 0) return PoolBuffer<T>();
    const std::int64_t size = BlockSizeFor(count);
    boost::mutex::scoped_lock lock(poolMutex);
    const int device = CurrentDevice();
    EnsureDeviceList(Table<T>(), device);
    BlockList<T>& list = Table<T>()[device];
    if (list.empty()) WarmUp(list);
    if (PoolBuffer<T>* best = BestFit(list, static_cast<std::size_t>(size))) {
        AssignStream(*best, stream);
        return *best;
    }
    PoolBuffer<T> block = NewBlock(list, size);
    AssignStream(block, stream);
    return block;
}

template <class T>
void MemoryPool<T>::purge() {
    boost::mutex::scoped_lock lock(poolMutex);
    PurgeAllDevices(Table<T>());
}

template <class T>
void WorkspacePool<T>::purge() {
    boost::mutex::scoped_lock lock(poolMutex);
    PurgeDevice(WorkspaceOf(static_cast<T*>(nullptr)).blocks, CurrentDevice());
}

#define ORVA_POOL_INSTANCES(T)    \
    template class MemoryPool<T>; \
    template class WorkspacePool<T>;

ORVA_POOL_INSTANCES(int)
ORVA_POOL_INSTANCES(unsigned)
ORVA_POOL_INSTANCES(float)
ORVA_POOL_INSTANCES(double)
ORVA_POOL_INSTANCES(orva::Complex<float>)
ORVA_POOL_INSTANCES(orva::Complex<double>)

}  // namespace cudalib
