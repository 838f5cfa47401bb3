// The memory operands of the BLAS routines: the storage each one addresses, checked against the
// live allocations before anything is queued. On a GPU a kernel would fault on an operand outside
// device memory; here the call fails at once and touches nothing.
#pragma once

#include <cublas_api.h>

#include <cstddef>
#include <initializer_list>

#include "Address.h"

namespace orvacpu {

// height rows of width bytes, pitch apart (see Footprint); empty if width or height is 0.
struct Span {
    const void* address;
    std::size_t pitch;
    std::size_t width;
    std::size_t height;
};

// n (>= 0) elements of x, inc apart. A negative increment walks the same storage from its end, as
// the BLAS defines it, and a zero one addresses a single element.
template <class T>
Span VectorSpan(const T* x, int n, int inc) {
    const long long step = inc < 0 ? -static_cast<long long>(inc) : inc;
    return {x, static_cast<std::size_t>(step) * sizeof(T), sizeof(T), static_cast<std::size_t>(n)};
}

// The rows x cols (>= 0) elements of a matrix with leading dimension ld (>= rows).
template <class T>
Span MatrixSpan(const T* a, int rows, int cols, int ld) {
    return {a, static_cast<std::size_t>(ld) * sizeof(T), static_cast<std::size_t>(rows) * sizeof(T),
            static_cast<std::size_t>(cols)};
}

// The storage of a matrix used as op(X) of rows x cols: X is cols x rows unless op is N.
template <class T>
Span OperandSpan(const T* x, cublasOperation_t op, int rows, int cols, int ld) {
    return op == CUBLAS_OP_N ? MatrixSpan(x, rows, cols, ld) : MatrixSpan(x, cols, rows, ld);
}

inline Span ElementSpan(const void* p, std::size_t bytes) { return {p, 0, bytes, 1}; }

inline Span NoSpan() { return {nullptr, 0, 0, 0}; }

// CUBLAS_STATUS_EXECUTION_FAILED unless every span that is not empty lies wholly inside one live
// allocation of the device.
cublasStatus_t CheckOperands(int device, std::initializer_list<Span> spans);

// The storage behind an operand's device address, where OpenBLAS works on it.
template <class T>
T* Storage(T* p) {
    return reinterpret_cast<T*>(Untag(p));
}

}  // namespace orvacpu
