// The operands of a host form. Each caller array becomes a device mirror made in the call's
// scope, so that it lives until after the end-of-call check; the nested device form gets the
// mirror's device address and leading dimension (or increment). An operand without elements has
// no storage and is handed on as a null pointer with leading dimension max(1, rows).
#pragma once

#include <algorithm>

#include "blas/Scalars.h"
#include "core/EntryFrame.h"
#include "cudalib/Mirrors.h"

namespace orva {

template <class T>
struct DeviceOperand {
    T* data;
    int ld;  // the leading dimension, or for a vector the increment
};

template <class T>
DeviceOperand<T> Matrix(CallScope& scope, T* host, int rows, int cols, int ld, unsigned mode) {
    const cudalib::Extents shape(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols), 1);
    auto& mirror = scope.Make<DeviceMirror<T>>(shape, host, ld, mode);
    return {mirror.data(), mirror.ld()};
}

// A matrix that the routine only reads.
template <class T>
DeviceOperand<T> Input(CallScope& scope, T* host, int rows, int cols, int ld) {
    return Matrix(scope, host, rows, cols, ld, CopyIn);
}

// The mode of an output, uploaded only when beta makes its old contents count.
template <class T>
unsigned OutputMode(T beta) {
    return IsZero(beta) ? CopyOut : CopyIn | CopyOut;
}

// The output, uploaded only when beta makes its old contents count.
template <class T>
DeviceOperand<T> Output(CallScope& scope, T* host, int rows, int cols, int ld, T beta) {
    return Matrix(scope, host, rows, cols, ld, OutputMode(beta));
}

// A vector of n elements with the caller's increment (not 0), held dense; handed on with the
// increment of its sign, which runs the dense copy as the caller's increment runs the caller's
// vector.
template <class T>
DeviceOperand<T> Vector(CallScope& scope, T* host, int n, int inc, unsigned mode) {
    auto& mirror = scope.Make<DeviceVectorMirror<T>>(n, host, inc, mode);
    return {mirror.data(), mirror.inc()};
}

// A matrix that the routine reads and overwrites.
template <class T>
DeviceOperand<T> InOut(CallScope& scope, T* host, int rows, int cols, int ld) {
    return Matrix(scope, host, rows, cols, ld, CopyIn | CopyOut);
}

}  // namespace orva
