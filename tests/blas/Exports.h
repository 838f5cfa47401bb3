// The exported BLAS functions by element type and form, callable with the library's own element
// types, for tests that run one body over every precision and both forms.
#pragma once

#include <cstring>

#include "DeviceArrays.h"
#include "Interface.h"
#include "orva.h"

namespace testing_support {

// Only declared here; the specialisations below supply the members, so naming Blas<T> for an
// element type without one stops at compile time. The members are constant function pointers, host
// and device form side by side, so a test can pick one at run time and hand it to Invoke.
template <class T>
struct Blas;

// The routines of every precision.
#define ORVA_TEST_BLAS(T, P)                                      \
    template <>                                                   \
    struct Blas<T> {                                              \
        static constexpr auto gemm = orva##P##gemm;               \
        static constexpr auto deviceGemm = orvaDevice##P##gemm;   \
        static constexpr auto gemv = orva##P##gemv;               \
        static constexpr auto deviceGemv = orvaDevice##P##gemv;   \
        static constexpr auto trsm = orva##P##trsm;               \
        static constexpr auto deviceTrsm = orvaDevice##P##trsm;   \
        static constexpr auto trmm = orva##P##trmm;               \
        static constexpr auto deviceTrmm = orvaDevice##P##trmm;   \
        static constexpr auto symm = orva##P##symm;               \
        static constexpr auto deviceSymm = orvaDevice##P##symm;   \
        static constexpr auto syrk = orva##P##syrk;               \
        static constexpr auto deviceSyrk = orvaDevice##P##syrk;   \
        static constexpr auto syr2k = orva##P##syr2k;             \
        static constexpr auto deviceSyr2k = orvaDevice##P##syr2k; \
    };
// The first argument is the element type, the second the letter pasted into the function names: S
// gives orvaSgemm and orvaDeviceSgemm. In the last two lines the same letter does both jobs.
ORVA_TEST_BLAS(float, S)
ORVA_TEST_BLAS(double, D)
ORVA_TEST_BLAS(C, C)
ORVA_TEST_BLAS(Z, Z)
#undef ORVA_TEST_BLAS

// symv for the real types and hemv for the complex ones, under one name.
template <class T>
struct SymmetricVector;
template <>
struct SymmetricVector<float> {
    static constexpr auto symv = orvaSsymv;
    static constexpr auto deviceSymv = orvaDeviceSsymv;
};
template <>
struct SymmetricVector<double> {
    static constexpr auto symv = orvaDsymv;
    static constexpr auto deviceSymv = orvaDeviceDsymv;
};
// hemv takes the unstored triangle as the conjugate of the stored one and the diagonal as real, so
// a reference shared with the real types has to do the same; for a real type both rules change
// nothing.
template <>
struct SymmetricVector<C> {
    static constexpr auto symv = orvaChemv;
    static constexpr auto deviceSymv = orvaDeviceChemv;
};
template <>
struct SymmetricVector<Z> {
    static constexpr auto symv = orvaZhemv;
    static constexpr auto deviceSymv = orvaDeviceZhemv;
};

// The Hermitian routines of the complex precisions.
template <class T>
struct Hermitian;
// No real type gets a specialisation, so a template shared by all element types may name
// Hermitian<T> only in a branch discarded for float and double, as with if constexpr. The scalars
// differ by routine: herk takes real alpha and beta, her2k a real beta only, and the caller
// converts them.
#define ORVA_TEST_HERMITIAN(T, P)                                 \
    template <>                                                   \
    struct Hermitian<T> {                                         \
        static constexpr auto hemm = orva##P##hemm;               \
        static constexpr auto deviceHemm = orvaDevice##P##hemm;   \
        static constexpr auto herk = orva##P##herk;               \
        static constexpr auto deviceHerk = orvaDevice##P##herk;   \
        static constexpr auto her2k = orva##P##her2k;             \
        static constexpr auto deviceHer2k = orvaDevice##P##her2k; \
    };
ORVA_TEST_HERMITIAN(C, C)
ORVA_TEST_HERMITIAN(Z, Z)
#undef ORVA_TEST_HERMITIAN

// Element types and forms, for typed tests over both.
template <class T, Form F>
struct Case {
    using Type = T;
    // A compile-time constant, read in a typed test body as TypeParam::form beside
    // TypeParam::Type.
    static constexpr Form form = F;
};
using ComplexCases = ::testing::Types<Case<C, Form::Host>, Case<C, Form::Device>,
                                      Case<Z, Form::Host>, Case<Z, Form::Device>>;
using AllCases =
    ::testing::Types<Case<float, Form::Host>, Case<float, Form::Device>, Case<double, Form::Host>,
                     Case<double, Form::Device>, Case<C, Form::Host>, Case<C, Form::Device>,
                     Case<Z, Form::Host>, Case<Z, Form::Device>>;

}  // namespace testing_support
