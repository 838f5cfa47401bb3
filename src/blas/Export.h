// How the exported BLAS functions are stamped: each precision's host form calls the routine's
// host entry and its device form the device entry, with the interface's complex values and
// pointers turned into the library's own. A family's entries file ends with its stamps.
#pragma once

#include "core/Options.h"
#include "orva.h"

namespace blas_export {

inline float Internal(float x) { return x; }
inline double Internal(double x) { return x; }
inline float* Internal(float* p) { return p; }
inline double* Internal(double* p) { return p; }
inline orva::Complex<float> Internal(orvaComplexFloat z) {
    return orva::Complex<float>(z.real, z.imag);
}
inline orva::Complex<double> Internal(orvaComplexDouble z) {
    return orva::Complex<double>(z.real, z.imag);
}
inline orva::Complex<float>* Internal(orvaComplexFloat* p) { return ToComplexPtr(p); }
inline orva::Complex<double>* Internal(orvaComplexDouble* p) { return ToComplexPtr(p); }

}  // namespace blas_export

// The host and the device form of a routine in precision P, exported under the routine's name
// and served by the entries of entries: the routine's own, or for hemv symv's.
#define ORVA_FORMS_OF(routine, entries, P, parameters, arguments)      \
    extern "C" ORVA_API orvaStatus orva##P##routine parameters {       \
        using blas_export::Internal;                                   \
        return orva::entries##HostEntry arguments;                     \
    }                                                                  \
    extern "C" ORVA_API orvaStatus orvaDevice##P##routine parameters { \
        using blas_export::Internal;                                   \
        return orva::entries##DeviceEntry arguments;                   \
    }

// The host and the device form of a routine in precision P.
#define ORVA_FORMS(routine, P, parameters, arguments) \
    ORVA_FORMS_OF(routine, routine, P, parameters, arguments)

// Stamps ROUTINE(P, T) for the four precisions, T the interface's element type.
#define ORVA_ALL_PRECISIONS(ROUTINE) \
    ROUTINE(S, float)                \
    ROUTINE(D, double)               \
    ROUTINE(C, orvaComplexFloat)     \
    ROUTINE(Z, orvaComplexDouble)

#define ORVA_REAL_PRECISIONS(ROUTINE) \
    ROUTINE(S, float)                 \
    ROUTINE(D, double)

#define ORVA_COMPLEX_PRECISIONS(ROUTINE) \
    ROUTINE(C, orvaComplexFloat)         \
    ROUTINE(Z, orvaComplexDouble)

// The LAPACK functions exist in single precision only.
#define ORVA_SINGLE_PRECISIONS(ROUTINE) \
    ROUTINE(S, float)                   \
    ROUTINE(C, orvaComplexFloat)
