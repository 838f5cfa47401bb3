// The operands of a LAPACK host form: each caller array becomes a device mirror, a vector of k
// elements a k x 1 matrix, made in the call's scope so that it lives past the end-of-call
// check. An operand is handed on as its mirror's device address and padded leading dimension;
// an operand without storage has a leading dimension of max(1, rows), so that the device form's
// check accepts what the caller's passed.
//
// Two kinds of operand have no storage. One that the call does not use (mode 0) is handed on as
// a null pointer and reads or writes nothing of the caller's array. One that the call uses but
// that holds no element, such as B of gesv with no right-hand sides, gets a device element of
// its own: the device form's check requires its address, and no step reads or writes it.
#pragma once

#include "blas/HostForm.h"
#include "cudalib/ManagedMemory.h"

namespace orva {

template <class T>
DeviceOperand<T> Mirror(CallScope& scope, T* host, int rows, int cols, int ld, unsigned mode) {
    const DeviceOperand<T> operand = Matrix(scope, host, rows, cols, ld, mode);
    if (operand.data != nullptr || mode == 0 || host == nullptr) return operand;
    auto& placeholder = scope.Make<cudalib::ManagedMemory<T, cudalib::CudaAllocator>>(
        cudalib::Extents(1, 1, 1), nullptr, false);
    return {placeholder.data(), operand.ld};
}

// A vector of k elements, as a k x 1 matrix.
template <class T>
DeviceOperand<T> MirrorVector(CallScope& scope, T* host, int k, unsigned mode) {
    return Mirror(scope, host, k, 1, k > 1 ? k : 1, mode);
}

}  // namespace orva
