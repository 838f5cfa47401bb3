// The exported LAPACK functions by element type, for tests that run one body over both types
// and both forms (call them through Invoke, which takes the library's own element types).
#pragma once

#include "Interface.h"
#include "orva.h"

namespace testing_support {

template <class T>
struct Lapack;

#define ORVA_TEST_LAPACK(T, P)                                    \
    template <>                                                   \
    struct Lapack<T> {                                            \
        static constexpr auto getrf = orva##P##getrf;             \
        static constexpr auto deviceGetrf = orvaDevice##P##getrf; \
        static constexpr auto gesv = orva##P##gesv;               \
        static constexpr auto deviceGesv = orvaDevice##P##gesv;   \
        static constexpr auto geqrf = orva##P##geqrf;             \
        static constexpr auto deviceGeqrf = orvaDevice##P##geqrf; \
        static constexpr auto gels = orva##P##gels;               \
        static constexpr auto deviceGels = orvaDevice##P##gels;   \
        static constexpr auto gglse = orva##P##gglse;             \
        static constexpr auto deviceGglse = orvaDevice##P##gglse; \
        static constexpr auto gesvd = orva##P##gesvd;             \
        static constexpr auto deviceGesvd = orvaDevice##P##gesvd; \
    };
ORVA_TEST_LAPACK(float, S)
ORVA_TEST_LAPACK(C, C)
#undef ORVA_TEST_LAPACK

}  // namespace testing_support
