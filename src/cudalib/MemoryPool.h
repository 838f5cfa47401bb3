// The cache of GPU work buffers, per element type and device, that lives from one call to the
// next. A buffer goes back to the pool by itself when its last handle goes; the pool frees idle
// buffers only when a device allocation of any kind fails for want of memory, and when the
// library frees its buffers.
//
// What a request holds does not depend on the device's room: up to 2^20 elements it holds a block
// of 2^20, up to 2^21 one of 2^21, whether the warm-up made it or the request. The warm-up makes
// only what fits in free room and frees nothing, and an idle block gives way to any allocation
// that needs its room. So a call alone on its device that succeeds with some room succeeds with
// more, from any state of the pool in which its requests of more than 2^21 elements find the
// same idle blocks: such a request takes the smallest idle block that holds it, and one freed
// under less room and kept under more is held larger.
#pragma once

#include <boost/thread/mutex.hpp>

#include <cstdint>
#include <map>
#include <vector>

#include "cudalib/ManagedMemory.h"
#include "cudalib/Stream.h"
#include "orvadev/Complex.h"

namespace cudalib {

template <class T>
struct PoolBuffer {
    PoolBuffer() = default;
    PoolBuffer(std::int64_t n, const T* src, bool external) : memory(n, src, external) {}
    PoolBuffer(std::int64_t n, const PoolBlockAllocator<T>& allocator)
        : memory(Extents::Linear(n), allocator) {}
    T* data() const { return memory.data(); }

    // Released in this order: stream, then memory.
    ManagedMemory<T, PoolBlockAllocator> memory;
    StreamHandle stream{nullptr};
};

template <class T>
using BlockList = std::vector<PoolBuffer<T>>;

template <class T>
using PoolTable = std::map<int, BlockList<T>>;

// A block is idle when the table holds its only handle.
template <class T>
bool IsIdle(const PoolBuffer<T>& block) {
    return block.memory.useCount() == 1;
}

template <class T>
void AssignStream(PoolBuffer<T>& block, const StreamHandle& s);
template <class T>
int PurgeIdleBlocks(BlockList<T>& list);
template <class T>
void PurgeAllDevices(PoolTable<T>& table);
template <class T>
void EnsureDeviceList(PoolTable<T>& table, int device);

// Frees the idle blocks of every element type on the device, those of the workspace tables
// among them, and returns how many went. The caller holds the pool mutex.
int ReleaseIdleBlocks(int device);

template <class T>
class MemoryPool {
  public:
    // A buffer on the current device of 2^20 elements for a count up to 2^20, of 2^21 up to 2^21
    // and of at least count beyond, its contents whatever its last user left. count 0 gives the
    // empty buffer.
    static PoolBuffer<T> request(std::int64_t count, const StreamHandle& stream);
    // Frees every idle block of the type on every device.
    static void purge();
};

// A second family of per-type tables that no request fills; its purge looks at the current
// device only.
template <class T>
struct WorkspaceTables {
    std::map<int, BlockList<T>> blocks;
    std::map<int, PoolBuffer<T>> current;
};

template <class T>
class WorkspacePool {
  public:
    static void purge();
};

// Guards every pool table of every element type and device. Taken after the library mutex.
extern boost::mutex poolMutex;

// The tables, built at load in this order with the library's other globals.
extern PoolTable<int> intPool;
extern PoolTable<unsigned> unsignedPool;
extern PoolTable<float> floatPool;
extern PoolTable<double> doublePool;
extern PoolTable<orva::Complex<float>> complexFloatPool;
extern PoolTable<orva::Complex<double>> complexDoublePool;
extern WorkspaceTables<int> intWorkspace;
extern WorkspaceTables<unsigned> unsignedWorkspace;
extern WorkspaceTables<float> floatWorkspace;
extern WorkspaceTables<double> doubleWorkspace;
extern WorkspaceTables<orva::Complex<float>> complexFloatWorkspace;
extern WorkspaceTables<orva::Complex<double>> complexDoubleWorkspace;

inline PoolTable<int>& TableOf(int*) { return intPool; }
inline PoolTable<unsigned>& TableOf(unsigned*) { return unsignedPool; }
inline PoolTable<float>& TableOf(float*) { return floatPool; }
inline PoolTable<double>& TableOf(double*) { return doublePool; }
inline PoolTable<orva::Complex<float>>& TableOf(orva::Complex<float>*) { return complexFloatPool; }
inline PoolTable<orva::Complex<double>>& TableOf(orva::Complex<double>*) {
    return complexDoublePool;
}
inline WorkspaceTables<int>& WorkspaceOf(int*) { return intWorkspace; }
inline WorkspaceTables<unsigned>& WorkspaceOf(unsigned*) { return unsignedWorkspace; }
inline WorkspaceTables<float>& WorkspaceOf(float*) { return floatWorkspace; }
inline WorkspaceTables<double>& WorkspaceOf(double*) { return doubleWorkspace; }
inline WorkspaceTables<orva::Complex<float>>& WorkspaceOf(orva::Complex<float>*) {
    return complexFloatWorkspace;
}
inline WorkspaceTables<orva::Complex<double>>& WorkspaceOf(orva::Complex<double>*) {
    return complexDoubleWorkspace;
}

}  // namespace cudalib
