/*
 * Turns an element type and the current device into a block size, and an operand's order and a
 * block size into a split. The exported templates differ only in the multiplier pair they hand to
 * Sized, while SplitPoint is plain arithmetic and relies on its caller for the size.
 */
#include "blas/BlockSizes.h"

#include "core/Devices.h"
#include "orvadev/Complex.h"

namespace {

// k1 times the block multiple on compute capability 1.0 to 1.3, k2 times it elsewhere.
template <class T>
int Sized(int k1, int k2) {
    const int arch = CurrentArch();
    return (arch >= 10 && arch <= 13 ? k1 : k2) * BlockMultiple<T>(arch);
}

// The multipliers of every recursive form but trsm's, by element type.
template <class T>
int Level3BlockSize() {
    if constexpr (std::is_same_v<T, float>) return Sized<T>(4, 2);
    if constexpr (std::is_same_v<T, double>) return Sized<T>(4, 3);
    if constexpr (std::is_same_v<T, orva::Complex<float>>) return Sized<T>(4, 3);
    if constexpr (std::is_same_v<T, orva::Complex<double>>) return Sized<T>(4, 6);
}

}  // namespace

template <class T>
int TrsmBlockSize() {
    return Sized<T>(2, 1);
}
template <class T>
int TrmmBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int SymmBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int HemmBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int SyrkBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int HerkBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int Syr2kBlockSize() {
    return Level3BlockSize<T>();
}
template <class T>
int Her2kBlockSize() {
    return Level3BlockSize<T>();
}

// Cuts near the middle, on a multiple of b. With dim 1000 and b 256, d is 744, 744 / 512 gives 1
// and the split is 512, leaving 488. With dim 257 the quotient is 0 and the added b still gives
// 256, leaving 1. b must be positive, since it divides.
int SplitPoint(int dim, int b) {
    const int d = dim - b;
    return d <= 0 ? 0 : (d / (2 * b)) * b + b;
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here; the Hermitian forms get theirs below, for the complex types alone.
#define ORVA_BLOCK_SIZES(T)          \
    template int TrsmBlockSize<T>(); \
    template int TrmmBlockSize<T>(); \
    template int SymmBlockSize<T>(); \
    template int SyrkBlockSize<T>(); \
    template int Syr2kBlockSize<T>();
ORVA_BLOCK_SIZES(float)
ORVA_BLOCK_SIZES(double)
ORVA_BLOCK_SIZES(orva::Complex<float>)
ORVA_BLOCK_SIZES(orva::Complex<double>)
template int HemmBlockSize<orva::Complex<float>>();
template int HemmBlockSize<orva::Complex<double>>();
template int HerkBlockSize<orva::Complex<float>>();
template int HerkBlockSize<orva::Complex<double>>();
template int Her2kBlockSize<orva::Complex<float>>();
template int Her2kBlockSize<orva::Complex<double>>();
