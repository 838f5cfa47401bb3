// The panel widths of the blocked drivers, compiled in: a multiple of the element multiple of
// the current device (32 on compute capability 1.0 to 1.3; 96 for float and 64 for the complex
// type elsewhere, also on a device never described). Read afresh on every call; each driver
// reads its own once, when it starts.
#pragma once

#include "core/Devices.h"

namespace orva {

template <class T>
int DriverMultiple() {
    return BlockMultiple<T>(CurrentArch());
}

template <class T>
int GetrfBlockSize() {
    return 2 * DriverMultiple<T>();
}

// The Householder family: one element multiple each.
template <class T>
int GeqrfBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int GelqfBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int GerqfBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int OrgqrBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int OrglqBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int OrmqrBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int OrmlqBlockSize() {
    return DriverMultiple<T>();
}
template <class T>
int OrmrqBlockSize() {
    return DriverMultiple<T>();
}

// The bidiagonal reduction works in panels of 32 on every device.
template <class T>
constexpr int GebrdBlockSize() {
    return 32;
}

// Square matrices from order 513 are factored in the transposed layout.
template <class T>
constexpr bool UseSquareGetrfVariant() {
    return true;
}

}  // namespace orva
