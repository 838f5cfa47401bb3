// How one allocation of typed elements is obtained, freed and copied to and from dense host
// memory. Allocators are held by value and never deleted through the interface.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <cstring>

#include "cudalib/Copies.h"
#include "cudalib/DeviceAllocation.h"
#include "cudalib/Extents.h"

namespace cudalib {

template <class T>
class ManagedMemoryAllocatorInterface {
  public:
    virtual T* allocate(Extents e) = 0;
    virtual void deallocate(T* p, std::size_t n) = 0;
    // The whole object from dense host memory (leading dimension e.rows).
    virtual void copyIn(T* dst, const T* src, Extents e) = 0;
    // n elements of dense host memory to the storage's logical position offset.
    virtual void copyInRange(T* dst, const T* src, Extents e, std::size_t offset,
                             std::size_t n) = 0;
    // Layouts: rows is the leading dimension, cols the distance between slices, in elements.
    virtual void copyIn2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                          Extents size) = 0;
    virtual void copyOut(T* dst, const T* src, Extents e) = 0;
    virtual void copyOutRange(T* dst, const T* src, Extents e, std::size_t offset,
                              std::size_t n) = 0;
    virtual void copyOut2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                           Extents size) = 0;
    virtual std::size_t leadingDimension(Extents e) const = 0;
    // The leading dimension of storage that the allocator did not make itself.
    virtual void setLeadingDimension(std::size_t ld) = 0;

  protected:
    ~ManagedMemoryAllocatorInterface() = default;
};

namespace allocator_detail {

// A 2-D block between two layouts, with every count turned into bytes.
template <class T, class Copy>
void Copy2DLayouts(Copy copy, T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                   Extents size) {
    copy(dst, BytesOf<T>(dstLayout.rows), BytesOf<T>(dstLayout.cols), src,
         BytesOf<T>(srcLayout.rows), BytesOf<T>(srcLayout.cols), BytesOf<T>(size.rows), size.cols,
         size.depth);
}

template <class T>
void DeviceCopy2D(cudaMemcpyKind kind, T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                  Extents size) {
    Copy2DLayouts([kind](auto... args) { CheckCudaError(Copy3D(args..., kind)); }, dst, dstLayout,
                  src, srcLayout, size);
}

}  // namespace allocator_detail

// Dense device storage: leading dimension rows.
template <class T>
class CudaAllocator : public ManagedMemoryAllocatorInterface<T> {
  public:
    T* allocate(Extents e) override { return Allocate(e, PoolMutex::NotHeld); }
    void deallocate(T* p, std::size_t) override { cudaFree(p); }
    void copyIn(T* dst, const T* src, Extents e) override {
        CheckCudaError(cudaMemcpy(dst, src, BytesOf<T>(e.size()), cudaMemcpyHostToDevice));
    }
    void copyInRange(T* dst, const T* src, Extents, std::size_t offset, std::size_t n) override {
        CheckCudaError(cudaMemcpy(dst + offset, src, BytesOf<T>(n), cudaMemcpyHostToDevice));
    }
    void copyIn2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                  Extents size) override {
        allocator_detail::DeviceCopy2D(cudaMemcpyHostToDevice, dst, dstLayout, src, srcLayout,
                                       size);
    }
    void copyOut(T* dst, const T* src, Extents e) override {
        CheckCudaError(cudaMemcpy(dst, src, BytesOf<T>(e.size()), cudaMemcpyDeviceToHost));
    }
    void copyOutRange(T* dst, const T* src, Extents, std::size_t offset, std::size_t n) override {
        CheckCudaError(cudaMemcpy(dst, src + offset, BytesOf<T>(n), cudaMemcpyDeviceToHost));
    }
    void copyOut2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                   Extents size) override {
        allocator_detail::DeviceCopy2D(cudaMemcpyDeviceToHost, dst, dstLayout, src, srcLayout,
                                       size);
    }
    std::size_t leadingDimension(Extents e) const override { return e.rows; }
    void setLeadingDimension(std::size_t) override {}

  protected:
    static T* Allocate(Extents e, PoolMutex mutex) {
        return static_cast<T*>(DeviceMalloc(BytesOf<T>(e.size()), mutex));
    }
};

// How a pool block gets its room: a block that a request needs frees idle blocks if it must; a
// spare block is made only in room that is free, and its storage is null where there is none.
enum class PoolRoom { Needed, Spare };

// Dense device storage of the pool's own blocks, which the pool makes under its mutex.
template <class T>
class PoolBlockAllocator : public CudaAllocator<T> {
  public:
    PoolBlockAllocator() = default;
    explicit PoolBlockAllocator(PoolRoom room) : room_(room) {}
    T* allocate(Extents e) override {
        if (room_ == PoolRoom::Spare)
            return static_cast<T*>(DeviceMallocIfRoom(BytesOf<T>(e.size())));
        return CudaAllocator<T>::Allocate(e, PoolMutex::Held);
    }

  private:
    PoolRoom room_ = PoolRoom::Needed;
};

// Pitched device storage; the pitch is in bytes.
template <class T>
class CudaPitchAllocator : public ManagedMemoryAllocatorInterface<T> {
  public:
    T* allocate(Extents e) override {
        const std::size_t width = BytesOf<T>(e.rows);
        const std::size_t height = CheckedProduct(e.cols, e.depth);
        void* p = nullptr;
        AllocateOnDevice([&] { return cudaMallocPitch(&p, &pitch, width, height); });
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) override { cudaFree(p); }
    void copyIn(T* dst, const T* src, Extents e) override {
        const std::size_t rowBytes = BytesOf<T>(e.rows);
        CheckCudaError(Copy3D(dst, pitch, CheckedProduct(pitch, e.cols), src, rowBytes,
                              CheckedProduct(rowBytes, e.cols), rowBytes, e.cols, e.depth,
                              cudaMemcpyHostToDevice));
    }
    void copyInRange(T* dst, const T* src, Extents e, std::size_t offset, std::size_t n) override {
        LinearCopy linear{cudaMemcpyHostToDevice};
        PitchedCopy pitched{cudaMemcpyHostToDevice};
        CheckCudaError(CopyRange(dst, ld(), offset, src, e.rows, 0, e.rows, n, linear, pitched));
    }
    void copyIn2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                  Extents size) override {
        allocator_detail::DeviceCopy2D(cudaMemcpyHostToDevice, dst, dstLayout, src, srcLayout,
                                       size);
    }
    void copyOut(T* dst, const T* src, Extents e) override {
        const std::size_t rowBytes = BytesOf<T>(e.rows);
        CheckCudaError(Copy3D(dst, rowBytes, CheckedProduct(rowBytes, e.cols), src, pitch,
                              CheckedProduct(pitch, e.cols), rowBytes, e.cols, e.depth,
                              cudaMemcpyDeviceToHost));
    }
    void copyOutRange(T* dst, const T* src, Extents e, std::size_t offset, std::size_t n) override {
        LinearCopy linear{cudaMemcpyDeviceToHost};
        PitchedCopy pitched{cudaMemcpyDeviceToHost};
        CheckCudaError(CopyRange(dst, e.rows, 0, src, ld(), offset, e.rows, n, linear, pitched));
    }
    void copyOut2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                   Extents size) override {
        allocator_detail::DeviceCopy2D(cudaMemcpyDeviceToHost, dst, dstLayout, src, srcLayout,
                                       size);
    }
    std::size_t leadingDimension(Extents) const override { return ld(); }
    void setLeadingDimension(std::size_t ld) override { pitch = BytesOf<T>(ld); }

  protected:
    std::size_t ld() const { return pitch / sizeof(T); }
    std::size_t pitch = 0;
};

// Page-locked host storage: host-to-host copies.
template <class T>
class PageLockedAllocator : public ManagedMemoryAllocatorInterface<T> {
  public:
    T* allocate(Extents e) override {
        void* p = nullptr;
        CheckCudaError(cudaMallocHost(&p, BytesOf<T>(e.size())));
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) override { cudaFreeHost(p); }
    void copyIn(T* dst, const T* src, Extents e) override { Copy(dst, src, e.size()); }
    void copyInRange(T* dst, const T* src, Extents, std::size_t offset, std::size_t n) override {
        Copy(dst + offset, src, n);
    }
    void copyIn2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                  Extents size) override {
        allocator_detail::Copy2DLayouts([](auto... args) { HostCopy3D(args...); }, dst, dstLayout,
                                        src, srcLayout, size);
    }
    void copyOut(T* dst, const T* src, Extents e) override { Copy(dst, src, e.size()); }
    void copyOutRange(T* dst, const T* src, Extents, std::size_t offset, std::size_t n) override {
        Copy(dst, src + offset, n);
    }
    void copyOut2D(T* dst, Extents dstLayout, const T* src, Extents srcLayout,
                   Extents size) override {
        copyIn2D(dst, dstLayout, src, srcLayout, size);
    }
    std::size_t leadingDimension(Extents e) const override { return e.rows; }
    void setLeadingDimension(std::size_t) override {}

  private:
    static void Copy(T* dst, const T* src, std::size_t n) {
        if (n) std::memcpy(dst, src, BytesOf<T>(n));
    }
};

}  // namespace cudalib

namespace orva {

// Device storage whose leading dimension is padded to the block multiple of the element type
// and steps off column pitches that are multiples of 1536 bytes (compute capability 1.x) or
// 2048 bytes, so that columns fall on different memory partitions. Padding never carries the
// leading dimension past INT_MAX, since the device forms take it as an int: there the rows
// themselves are the leading dimension. One cudaMalloc per object.
template <class T>
class BlasAllocator : public cudalib::CudaPitchAllocator<T> {
  public:
    T* allocate(cudalib::Extents e) override {
        this->setLeadingDimension(PaddedLd(e));
        return static_cast<T*>(cudalib::DeviceMalloc(cudalib::BytesOf<T>(
            cudalib::CheckedProduct(this->ld(), cudalib::CheckedProduct(e.cols, e.depth)))));
    }

    static std::size_t PaddedLd(cudalib::Extents e);
};

}  // namespace orva
