// Mirrors: the copy of a caller's array on the other side of the bus for the length of one call.
// A device mirror holds a GPU copy of a host array, uploads it when made and writes it back when
// it ends. It writes back only a call that went well: not while a failure unwinds the call that
// made it, and not after a failure that the thread's error flag records; a data or argument
// error of a nested call leaves the flag clear, so partial results still reach the caller. A
// copy back that fails is handed to the entry frame, which ends the call with its status.
#pragma once

#include <exception>
#include <vector>

#include "core/EntryFrame.h"
#include "core/ThreadContext.h"
#include "cudalib/ManagedMemory.h"

namespace orva {

enum MirrorMode : unsigned { CopyIn = 2, CopyOut = 4 };

template <class T, template <class> class Alloc = BlasAllocator>
class DeviceMirror {
  public:
    DeviceMirror(cudalib::Extents e, T* host, std::size_t hostLd, unsigned mode)
        : host_(host), hostLd_(hostLd), mode_(mode), rows_(e.rows) {
        if (e.isEmpty() || mode == 0) {
            mode_ = 0;
            return;
        }
        dev_.allocate(e);
        if (mode_ & CopyIn) dev_.copyFromHost2D(host_, e.rows, e.cols, HostLd(), 0, 0);
    }
    DeviceMirror(const DeviceMirror&) = delete;
    DeviceMirror& operator=(const DeviceMirror&) = delete;

    ~DeviceMirror() {
        try {
            if (!(mode_ & CopyOut) || dev_.isEmpty() || ThreadErrorFlag() ||
                std::uncaught_exceptions() > unwinding_)
                return;
            const cudalib::Extents e = dev_.extents();
            dev_.copyToHost2D(host_, e.rows, e.cols, HostLd(), 0, 0);
        } catch (...) {
            DeferFailure(std::current_exception());
        }
    }

    // The leading dimension to hand to the device form; never below 1, and never narrowed: the
    // rows are an int and padding stays within INT_MAX.
    int ld() const {
        const std::size_t ld = dev_.isEmpty() ? rows_ : dev_.leadingDimension();
        return ld > 1 ? static_cast<int>(ld) : 1;
    }
    T* data() const { return dev_.data(); }
    cudalib::Extents extents() const {
        return dev_.isEmpty() ? cudalib::Extents() : dev_.extents();
    }

  private:
    std::size_t HostLd() const { return hostLd_; }

    cudalib::ManagedMemory<T, Alloc> dev_;
    T* host_;
    std::size_t hostLd_;
    unsigned mode_;
    std::size_t rows_;
    int unwinding_ = std::uncaught_exceptions();
};

// A dense GPU copy of the n elements of the vector x with increment inc, which may be negative
// but not 0. The copy keeps the caller's storage order: its element k is x[k |inc|]. For a
// positive increment that is the vector's own order, and the copy is handed on with increment 1.
// For a negative one BLAS runs the vector from its far end (element i at x + (n - 1 - i) |inc|),
// and the copy is handed on with increment -1, which runs the dense copy the same way; so one
// strided copy serves both signs, and nothing is reordered on the way in or out.
template <class T>
class DeviceVectorMirror : public DeviceMirror<T, cudalib::CudaAllocator> {
  public:
    DeviceVectorMirror(int n, T* x, int inc, unsigned mode)
        : DeviceMirror<T, cudalib::CudaAllocator>(
              cudalib::Extents(1, n > 0 ? static_cast<std::size_t>(n) : 0, 1), x, Stride(inc),
              mode),
          inc_(inc < 0 ? -1 : 1) {}
    int inc() const { return inc_; }

  private:
    // |inc| in elements, also for the most negative int.
    static std::size_t Stride(int inc) {
        const long long wide = inc;
        return static_cast<std::size_t>(wide < 0 ? -wide : wide);
    }

    int inc_;
};

// A host copy of a caller's device array: downloaded when made with CopyIn, uploaded when it
// ends with CopyOut, also while a failure unwinds (the device array then holds what the host
// copy held). A driver goes on after its mirror has ended, and the next step may read the device
// array: so an upload that fails on the normal way out raises its failure there and then, which
// is why this destructor may throw. While a failure already unwinds, a failing upload is handed
// to the entry frame instead.
template <class T>
class HostMirror {
  public:
    HostMirror(cudalib::Extents e, T* device, int ld, unsigned mode)
        : dev_(e, device, true), host_(e.size()), ld_(ld), mode_(mode) {
        dev_.setLeadingDimension(static_cast<std::size_t>(ld));
        if ((mode_ & CopyIn) && !e.isEmpty())
            dev_.copyToHost2D(data(), e.rows, e.cols, e.rows, 0, 0);
    }
    HostMirror(const HostMirror&) = delete;
    HostMirror& operator=(const HostMirror&) = delete;

    ~HostMirror() noexcept(false) {
        const cudalib::Extents e = dev_.extents();
        if (!(mode_ & CopyOut) || e.isEmpty()) return;
        if (std::uncaught_exceptions() == unwinding_) {
            dev_.copyFromHost2D(data(), e.rows, e.cols, e.rows, 0, 0);
            return;
        }
        try {
            dev_.copyFromHost2D(data(), e.rows, e.cols, e.rows, 0, 0);
        } catch (...) {
            DeferFailure(std::current_exception());
        }
    }

    T* data() { return host_.data(); }
    T* get() { return host_.data(); }

  private:
    cudalib::ManagedMemory<T, BlasAllocator> dev_;
    std::vector<T> host_;
    int ld_;
    unsigned mode_;
    int unwinding_ = std::uncaught_exceptions();
};

// 1-based views of column-major arrays, device or host, as the drivers address their blocks:
// M(i, j) is the address of element (i, j), v(i) that of element i. They own nothing and check
// no bounds; offsets are formed in 64 bits.
template <class T>
struct MatrixRef {
    T* ptr;
    int rows;
    int cols;
    int ld;
    MatrixRef(T* p, int r, int c, int l) : ptr(p), rows(r), cols(c), ld(l) {}
    T* operator()(int i, int j) const {
        return ptr + (static_cast<std::ptrdiff_t>(i) - 1) +
               (static_cast<std::ptrdiff_t>(j) - 1) * ld;
    }
};

template <class T>
struct VectorRef {
    T* ptr;
    int n;
    VectorRef(T* p, int count) : ptr(p), n(count) {}
    T* operator()(int i) const { return ptr + (static_cast<std::ptrdiff_t>(i) - 1); }
};

}  // namespace orva
