/*
 * Computes the padded leading dimension, in elements, for the element types instantiated at the
 * end.
 */
#include <climits>

#include "core/Devices.h"
#include "cudalib/Allocators.h"

namespace orva {

template <class T>
std::size_t BlasAllocator<T>::PaddedLd(cudalib::Extents e) {
    const int arch = CurrentArch();
    const auto nb = static_cast<std::size_t>(BlockMultiple<T>(arch));
    // For double with arch above 13 this is 2048 / 8 = 256 elements; if nb is 64, 250 rows round
    // to 256 and step on to 320.
    const std::size_t avoidedPitch = (arch > 13 ? 8 : 6) * 256 / sizeof(T);
    std::size_t ld = cudalib::RoundUp(e.rows, nb);
    if (ld % avoidedPitch == 0) ld += nb;
    return ld > static_cast<std::size_t>(INT_MAX) ? e.rows : ld;
}

template class BlasAllocator<int>;
template class BlasAllocator<float>;
template class BlasAllocator<double>;
template class BlasAllocator<Complex<float>>;
template class BlasAllocator<Complex<double>>;

}  // namespace orva
