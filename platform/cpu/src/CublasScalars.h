// The scalar arguments of the BLAS routines, read as the handle's pointer mode says.
#pragma once

#include <cublas_api.h>

#include "CublasOperands.h"

namespace orvacpu {

// In host pointer mode the value is read when the call is made, so the caller may reuse its
// variable at once. In device pointer mode the scalar is an operand like the arrays: its storage
// is checked with theirs, and it is read when the work runs, after the work queued before it.
template <class S>
class Scalar {
  public:
    Scalar(const S* address, cublasPointerMode_t mode)
        : address_(address),
          onDevice_(mode == CUBLAS_POINTER_MODE_DEVICE),
          value_(onDevice_ ? S{} : *address) {}

    // The value; in device pointer mode only from the queued work.
    S operator()() const { return onDevice_ ? *Storage(address_) : value_; }

    // What CheckOperands must see of it.
    Span span() const { return onDevice_ ? ElementSpan(address_, sizeof(S)) : NoSpan(); }

  private:
    const S* address_;
    bool onDevice_;
    S value_;
};

}  // namespace orvacpu
