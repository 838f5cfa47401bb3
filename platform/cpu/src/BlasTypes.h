// The element types of the BLAS routines: float, double and their complex pairs, x the real part
// and y the imaginary, which is how OpenBLAS stores complex numbers too.
#pragma once

#include <cuComplex.h>

#include <type_traits>

namespace orvacpu {

template <class T>
constexpr bool kComplex = std::is_same_v<T, cuComplex> || std::is_same_v<T, cuDoubleComplex>;

template <class T>
struct RealOf {
    using Type = T;
};
template <>
struct RealOf<cuComplex> {
    using Type = float;
};
template <>
struct RealOf<cuDoubleComplex> {
    using Type = double;
};

// The type of a real scalar that goes with elements of type T.
template <class T>
using Real = typename RealOf<T>::Type;

}  // namespace orvacpu
