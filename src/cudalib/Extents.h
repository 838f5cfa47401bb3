// The shape of one allocation: a stack of depth column-major arrays of rows x cols elements.
// Counts are 64-bit; a count that cannot be represented is an allocation failure (status 5).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/CudaErrors.h"

namespace cudalib {

// a * b, or CudaMemoryException when the product does not fit.
inline std::size_t CheckedProduct(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw CudaMemoryException("size too large");
    return product;
}

// The bytes of count elements of T.
template <class T>
std::size_t BytesOf(std::size_t count) {
    return CheckedProduct(count, sizeof(T));
}

struct Extents {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::size_t depth = 0;

    Extents() = default;
    Extents(std::size_t r, std::size_t c, std::size_t d) : rows(r), cols(c), depth(d) {}
    // n elements in one dimension; every n <= 0 is empty.
    static Extents Linear(std::int64_t n) {
        return n > 0 ? Extents(static_cast<std::size_t>(n), 1, 1) : Extents();
    }

    bool isEmpty() const { return rows == 0 || cols == 0 || depth == 0; }
    std::size_t size() const {
        return isEmpty() ? 0 : CheckedProduct(CheckedProduct(rows, cols), depth);
    }
};

// x rounded up to a multiple of m.
inline std::size_t RoundUp(std::size_t x, std::size_t m) {
    const std::size_t r = x % m;
    return r > 0 ? x + (m - r) : x;
}

// The storage index of logical element i of a column-major layout with rows elements per column
// and leading dimension ld.
inline std::size_t PitchedIndex(std::size_t i, std::size_t rows, std::size_t ld) {
    return (i / rows) * ld + i % rows;
}

}  // namespace cudalib
