// Element arithmetic of the kernels, rounded as they promise whatever the compiler would do:
// the kernels are compiled without contraction, so a fused multiply-add is written out.
#pragma once

#include "orvadev/Complex.h"

namespace cu {

// acc + a x: one fused multiply-add for a real element; for a complex one the product, each
// part with one fused multiply-add, then added part by part.
template <class T>
__device__ __forceinline__ T MultiplyAdd(T acc, T a, T x) {
    return fma(a, x, acc);
}
template <class R>
__device__ __forceinline__ orva::Complex<R> MultiplyAdd(orva::Complex<R> acc, orva::Complex<R> a,
                                                        orva::Complex<R> x) {
    a *= x;
    return acc += a;
}

// a b, for a complex element formed as MultiplyAdd forms it.
template <class T>
__device__ __forceinline__ T Times(T a, T b) {
    if constexpr (orva::IsComplex<T>::value) {
        return a *= b;
    } else {
        return a * b;
    }
}

// Exactly zero: -0 counts, a NaN does not; for a complex element both parts.
template <class T>
__device__ __forceinline__ bool IsZero(T x) {
    return x == T(0);
}

}  // namespace cu
