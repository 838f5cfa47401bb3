// Device arrays and reference data for the tests of kernels and routines on the CPU platform.
#pragma once

#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "orvadev/Complex.h"

namespace testing_support {

using C = orva::Complex<float>;
using Z = orva::Complex<double>;
using AllTypes = ::testing::Types<float, double, C, Z>;
// The element types that the library's launch functions serve.
using SingleTypes = ::testing::Types<float, C>;

template <class T>
using Real = typename orva::ToReal<T>::type;

// Values in [-1, 1), both parts for a complex type; the same for the same seed.
template <class T>
std::vector<T> Random(std::size_t n, unsigned seed = 1) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<T> v(n);
    for (T& x : v) {
        if constexpr (orva::IsComplex<T>::value) {
            x = T(static_cast<Real<T>>(value(engine)), static_cast<Real<T>>(value(engine)));
        } else {
            x = static_cast<T>(value(engine));
        }
    }
    return v;
}

template <class T>
double Magnitude(T x) {
    if constexpr (orva::IsComplex<T>::value) {
        return std::hypot(static_cast<double>(x.re), static_cast<double>(x.im));
    } else {
        return std::abs(static_cast<double>(x));
    }
}

// An element as a double-precision complex value, and back, for references computed on the host.
using Wide = std::complex<double>;

template <class T>
Wide Widen(T x) {
    if constexpr (orva::IsComplex<T>::value) {
        return {static_cast<double>(x.re), static_cast<double>(x.im)};
    } else {
        return static_cast<double>(x);
    }
}

template <class T>
T Narrow(Wide x) {
    if constexpr (orva::IsComplex<T>::value) {
        return T(static_cast<Real<T>>(x.real()), static_cast<Real<T>>(x.imag()));
    } else {
        return static_cast<T>(x.real());
    }
}

// The rounding unit of the element type.
template <class T>
double Epsilon() {
    return std::numeric_limits<Real<T>>::epsilon();
}

// A device copy of a host array, freed at the end of its scope.
template <class T>
class DeviceArray {
  public:
    explicit DeviceArray(const std::vector<T>& host) : size_(host.size()) {
        EXPECT_EQ(cudaMalloc(&data_, Bytes()), cudaSuccess);
        EXPECT_EQ(cudaMemcpy(data_, host.data(), Bytes(), cudaMemcpyHostToDevice), cudaSuccess);
    }
    explicit DeviceArray(std::size_t n, T fill = T(0)) : DeviceArray(std::vector<T>(n, fill)) {}
    DeviceArray(const DeviceArray&) = delete;
    DeviceArray& operator=(const DeviceArray&) = delete;
    ~DeviceArray() { cudaFree(data_); }

    T* get() const { return data_; }
    // The contents once the device has finished what was queued.
    std::vector<T> ToHost() const {
        std::vector<T> host(size_);
        EXPECT_EQ(cudaMemcpy(host.data(), data_, Bytes(), cudaMemcpyDeviceToHost), cudaSuccess);
        return host;
    }

  private:
    std::size_t Bytes() const { return size_ * sizeof(T); }
    T* data_ = nullptr;
    std::size_t size_;
};

// Element (i, j), 0-based, of a column-major host matrix.
template <class T>
T& At(std::vector<T>& a, int i, int j, int ld) {
    return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld];
}
template <class T>
const T& At(const std::vector<T>& a, int i, int j, int ld) {
    return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld];
}

// Bitwise equality of two arrays, with the first differing index in the message.
template <class T>
::testing::AssertionResult SameElements(const std::vector<T>& actual,
                                        const std::vector<T>& expected) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::memcmp(&actual[i], &expected[i], sizeof(T)) != 0)
            return ::testing::AssertionFailure() << "element " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Every element within tolerance * scale of the expected one.
template <class T>
::testing::AssertionResult Near(const std::vector<T>& actual, const std::vector<T>& expected,
                                double tolerance) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        T difference = actual[i];
        if constexpr (orva::IsComplex<T>::value) {
            difference = T(actual[i].re - expected[i].re, actual[i].im - expected[i].im);
        } else {
            difference = actual[i] - expected[i];
        }
        if (!(Magnitude(difference) <= tolerance))
            return ::testing::AssertionFailure()
                   << "element " << i << " off by " << Magnitude(difference) << " > " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
