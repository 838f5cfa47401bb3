// The library's element types as the C interface spells them, for tests that call the exports
// with the library's own types.
#pragma once

#include "DeviceArrays.h"
#include "orva.h"

namespace testing_support {

enum class Form { Host, Device };

inline float ToInterface(float x) { return x; }
inline double ToInterface(double x) { return x; }
inline orvaComplexFloat ToInterface(C z) { return {z.re, z.im}; }
inline orvaComplexDouble ToInterface(Z z) { return {z.re, z.im}; }
inline float* ToInterface(float* p) { return p; }
inline double* ToInterface(double* p) { return p; }
inline orvaComplexFloat* ToInterface(C* p) { return reinterpret_cast<orvaComplexFloat*>(p); }
inline orvaComplexDouble* ToInterface(Z* p) { return reinterpret_cast<orvaComplexDouble*>(p); }
inline int ToInterface(int x) { return x; }
inline int* ToInterface(int* p) { return p; }
inline char ToInterface(char x) { return x; }

// fn called with the interface's types.
template <class F, class... A>
orvaStatus Invoke(F fn, A... args) {
    return fn(ToInterface(args)...);
}

}  // namespace testing_support
