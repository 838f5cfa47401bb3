// orva::Complex<T>: the library's complex element, shared by host and device code. Its layout,
// real part then imaginary part with nothing between, is that of orvaComplexFloat and
// orvaComplexDouble and of cuBLAS's complex types, so arrays pass by a pointer conversion.
#pragma once

#include <cuda_runtime.h>
#include <math.h>  // fma for float and double alike, in host and device code

namespace orva {

template <class T>
struct alignas(2 * sizeof(T)) Complex {
    T re;
    T im;

    // Left uninitialised, as device code expects of a plain element.
    Complex() = default;
    __host__ __device__ constexpr Complex(T r, T i) : re(r), im(i) {}
    __host__ __device__ constexpr Complex(T r) : re(r), im(0) {}
    template <class U, class = decltype(T(U()))>
    __host__ __device__ constexpr explicit Complex(U r) : re(static_cast<T>(r)), im(0) {}

    __host__ __device__ constexpr T real() const { return re; }
    __host__ __device__ constexpr T imag() const { return im; }
    __host__ __device__ T real(T v) { return re = v; }
    __host__ __device__ T imag(T v) { return im = v; }

    __host__ __device__ Complex& operator+=(Complex c) {
        re += c.re;
        im += c.im;
        return *this;
    }
    // Each part is one product and one fused multiply-add, whatever the compiler would contract.
    __host__ __device__ Complex& operator*=(Complex c) {
        const T r = fma(-im, c.im, re * c.re);
        im = fma(re, c.im, c.re * im);
        re = r;
        return *this;
    }
};

template <class T>
__host__ __device__ constexpr Complex<T> operator*(T s, Complex<T> z) {
    return Complex<T>(s * z.re, s * z.im);
}

// Equal when both parts compare equal: -0 equals 0, a NaN part equals nothing.
template <class T>
__host__ __device__ constexpr bool operator==(Complex<T> a, Complex<T> b) {
    return a.re == b.re && a.im == b.im;
}
template <class T>
__host__ __device__ constexpr bool operator!=(Complex<T> a, Complex<T> b) {
    return !(a == b);
}

// The conjugate of an element; a real element is its own.
template <class T>
__host__ __device__ constexpr T Conjugate(T x) {
    return x;
}
template <class T>
__host__ __device__ constexpr Complex<T> Conjugate(Complex<T> z) {
    return Complex<T>(z.re, -z.im);
}

// The real type of an element type.
template <class T>
struct ToReal {
    using type = T;
};
template <class T>
struct ToReal<Complex<T>> {
    using type = T;
};

template <class T>
struct IsComplex {
    static constexpr bool value = false;
};
template <class T>
struct IsComplex<Complex<T>> {
    static constexpr bool value = true;
};

}  // namespace orva
