// The scalars that the recursive forms hand to their gemm calls, and the tests of the scalars
// that the entries and the inner operations make. For the complex types they are the library's
// constants.
#pragma once

#include "core/Options.h"
#include "orvadev/Complex.h"

template <class T>
T One() {
    if constexpr (orva::IsComplex<T>::value) {
        return orva::Constants<T>::one;
    } else {
        return T(1);
    }
}

template <class T>
T MinusOne() {
    if constexpr (orva::IsComplex<T>::value) {
        return orva::Constants<T>::minusOne;
    } else {
        return T(-1);
    }
}

// Exactly zero: -0 counts, a NaN does not; for a complex value both parts.
template <class T>
bool IsZero(T x) {
    return x == T(0);
}

// Whether a call with this alpha may take one of the library's own roads, a kernel or a recursion
// built on gemm. A zero alpha takes the routine's one cuBLAS call instead, which then reads
// neither A, B nor x, as the reference BLAS defines; an own road would multiply a NaN or an
// infinity in them through.
template <class T>
bool OwnRoadServes(T alpha) {
    return !IsZero(alpha);
}
