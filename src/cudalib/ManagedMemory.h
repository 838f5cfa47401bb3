// A shared handle to one allocation. The storage is freed when the last handle goes, unless it
// wraps memory that belongs to somebody else.
#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

#include "cudalib/Allocators.h"

namespace cudalib {

template <class T, template <class> class Alloc>
class ManagedMemory {
  public:
    ManagedMemory() : impl_(boost::make_shared<Impl>(false)) {}
    ManagedMemory(Extents e, const T* src, bool external) { allocate(e, src, external); }
    ManagedMemory(std::int64_t n, const T* src, bool external)
        : ManagedMemory(Extents::Linear(n), src, external) {}
    ManagedMemory(Extents e, const Alloc<T>& allocator) { allocate(e, nullptr, false, allocator); }

    // New storage of the extents e (none when e is empty), after this handle has let go of the
    // previous one. An external handle wraps src; otherwise src, when given, is copied in. The
    // storage is made and freed by allocator.
    void allocate(Extents e, const T* src = nullptr, bool external = false,
                  const Alloc<T>& allocator = Alloc<T>()) {
        if (e.isEmpty()) {
            impl_ = boost::make_shared<Impl>(false);
            return;
        }
        reset();
        auto fresh = std::make_unique<Impl>(external);
        fresh->allocator = allocator;
        fresh->extents = e;
        fresh->data = external ? const_cast<T*>(src) : fresh->allocator.allocate(e);
        impl_.reset(fresh.release());
        if (src && !external) impl_->allocator.copyIn(impl_->data, src, e);
    }

    void reset() { impl_.reset(); }
    T* data() const { return impl_->data; }
    Extents extents() const { return impl_->extents; }
    std::size_t size() const { return impl_->extents.size(); }
    bool isEmpty() const { return size() == 0; }
    std::size_t leadingDimension() const {
        return impl_->allocator.leadingDimension(impl_->extents);
    }
    void setLeadingDimension(std::size_t ld) { impl_->allocator.setLeadingDimension(ld); }
    long useCount() const { return impl_.use_count(); }

    // A block of host memory (leading dimension ldSrc, slices sliceSrc apart) into the storage
    // at offset.
    void copyFromHost(const T* src, Extents size, std::size_t ldSrc, std::size_t sliceSrc,
                      Extents offset) {
        const std::size_t ld = leadingDimension();
        impl_->allocator.copyIn2D(At(offset), Extents(ld, ld * impl_->extents.cols, 1), src,
                                  Extents(ldSrc, sliceSrc, 1), size);
    }
    void copyFromHost2D(const T* src, std::size_t rows, std::size_t cols, std::size_t ldSrc,
                        std::size_t rowOffset, std::size_t colOffset) {
        copyFromHost(src, Extents(rows, cols, 1), ldSrc, CheckedProduct(ldSrc, cols),
                     Extents(rowOffset, colOffset, 0));
    }
    void copyToHost(T* dst, Extents size, std::size_t ldDst, std::size_t sliceDst,
                    Extents offset) const {
        const std::size_t ld = leadingDimension();
        impl_->allocator.copyOut2D(dst, Extents(ldDst, sliceDst, 1), At(offset),
                                   Extents(ld, ld * impl_->extents.cols, 1), size);
    }
    void copyToHost2D(T* dst, std::size_t rows, std::size_t cols, std::size_t ldDst,
                      std::size_t rowOffset, std::size_t colOffset) const {
        copyToHost(dst, Extents(rows, cols, 1), ldDst, CheckedProduct(ldDst, cols),
                   Extents(rowOffset, colOffset, 0));
    }

  private:
    struct Impl {
        explicit Impl(bool ext) : external(ext) {}
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;
        ~Impl() {
            if (data && !external) allocator.deallocate(data, extents.size());
        }
        T* data = nullptr;
        Extents extents;
        bool external;
        mutable Alloc<T> allocator;
    };

    T* At(Extents offset) const {
        const std::size_t ld = leadingDimension();
        return impl_->data + offset.rows + ld * offset.cols +
               ld * impl_->extents.cols * offset.depth;
    }

    boost::shared_ptr<Impl> impl_;
};

}  // namespace cudalib
