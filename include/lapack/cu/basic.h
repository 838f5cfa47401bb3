// Element-level device functions shared by the kernel modules.
#pragma once

#include <cuda_runtime.h>

#include "orvadev/Complex.h"

namespace cu {

// *dst := *src for a real element, and (*src, 0) for a complex one of the same precision. The
// complex element is stored whole, in one access.
template <class R>
__device__ __forceinline__ void CopyRealToComplexPtr_kd(R* dst, const R* src) {
    *dst = *src;
}
template <class R>
__device__ __forceinline__ void CopyRealToComplexPtr_kd(orva::Complex<R>* dst, const R* src) {
    *dst = orva::Complex<R>(*src, R(0));
}

}  // namespace cu
