// Small value-level helpers shared by the checks, the drivers and the inner routines: option
// letters, real parts, conjugation, constants and host LAPACK adapters.
#pragma once

#include <cstring>

#include "orva.h"
#include "orvadev/Complex.h"

// Whether the option letter c is one of the letters of set. Exact: callers upper-case first.
inline bool IsOneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Marks a place where c must already be one of set; checks nothing.
inline void AssertOneOf(char, const char*) {}

// A transpose option fitted to the element type: 'C' means 'T' for a real type, 'T' means 'C'
// for a complex one. Other letters, lower case included, pass unchanged.
template <class T>
char NormalizeTrans(char trans) {
    AssertOneOf(trans, "NTC");
    if constexpr (orva::IsComplex<T>::value) {
        return trans == 'T' ? 'C' : trans;
    } else {
        return trans == 'C' ? 'T' : trans;
    }
}

inline float RealPart(float x) { return x; }
inline double RealPart(double x) { return x; }
inline float RealPart(orva::Complex<float> x) { return x.re; }
inline double RealPart(orva::Complex<double> x) { return x.re; }

inline void ConjugateInPlace(orva::Complex<float>& z) { z.im = -z.im; }
inline void ConjugateInPlace(orva::Complex<double>& z) { z.im = -z.im; }

// The size that a host LAPACK workspace query returned, truncated toward zero.
inline int WorkspaceToInt(float query) { return static_cast<int>(query); }
inline int WorkspaceToInt(orva::Complex<float> query) { return static_cast<int>(query.re); }

// A real vector is its own conjugate.
inline void lacgv(int, float*, int) {}

inline orva::Complex<float>* ToComplexPtr(orvaComplexFloat* p) {
    return reinterpret_cast<orva::Complex<float>*>(p);
}
inline orva::Complex<double>* ToComplexPtr(orvaComplexDouble* p) {
    return reinterpret_cast<orva::Complex<double>*>(p);
}
inline const orva::Complex<float>* ToComplexPtr(const orvaComplexFloat* p) {
    return reinterpret_cast<const orva::Complex<float>*>(p);
}
inline const orva::Complex<double>* ToComplexPtr(const orvaComplexDouble* p) {
    return reinterpret_cast<const orva::Complex<double>*>(p);
}

namespace orva {

// The scalars 0, 1 and -1 of a complex type, built at load.
template <class T>
struct Constants {
    static const T zero;
    static const T one;
    static const T minusOne;
};

// Defined with the library's globals; declared here so that every user sees the specialisations.
template <>
const Complex<float> Constants<Complex<float>>::zero;
template <>
const Complex<double> Constants<Complex<double>>::zero;
template <>
const Complex<float> Constants<Complex<float>>::one;
template <>
const Complex<double> Constants<Complex<double>>::one;
template <>
const Complex<float> Constants<Complex<float>>::minusOne;
template <>
const Complex<double> Constants<Complex<double>>::minusOne;

}  // namespace orva
