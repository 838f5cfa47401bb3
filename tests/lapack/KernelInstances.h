// What the tests of the kernels share: the names of kernel instances, which element types a
// launch function serves, the check of an argument-error table, and device memory whose far
// elements lie past 2^31 or 2^32 elements from the start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "DeviceArrays.h"
#include "core/Status.h"
#include "orva_cpu.h"

namespace testing_support {

// The element type as a kernel's name spells it.
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, double>) return "double";
    if constexpr (std::is_same_v<T, C>) return "orva::Complex<float>";
    if constexpr (std::is_same_v<T, Z>) return "orva::Complex<double>";
}

// "kernel<arguments>", spaced as the compiler prints a template instance.
inline std::string Instance(const std::string& kernel, const std::string& arguments) {
    return kernel + "<" + arguments + (arguments.back() == '>' ? " >" : ">");
}

// Whether the library's launch functions serve T; the other instances are run by name.
template <class T>
constexpr bool kLaunched = std::is_same_v<T, float> || std::is_same_v<T, C>;

// The value (v, 0) of T.
template <class T>
T Value(double v) {
    return T(static_cast<Real<T>>(v));
}

struct ArgumentCase {
    std::function<void()> call;
    int info;
};

// Each call is refused with its info as an argument error, before anything is launched.
inline void ExpectArgumentErrors(const std::vector<ArgumentCase>& cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const long before = orvaCpuCallCount(orvaCpuLaunch);
        try {
            cases[k].call();
            ADD_FAILURE() << "case " << k << " accepted, expected " << cases[k].info;
        } catch (const orva::InfoException& e) {
            EXPECT_EQ(e.info(), cases[k].info) << "case " << k;
            EXPECT_EQ(e.status(), orvaArgumentError) << "case " << k;
        }
        EXPECT_EQ(orvaCpuCallCount(orvaCpuLaunch), before) << "case " << k;
    }
}

// A device allocation of size elements whose pages are mapped only where touched, so that offsets
// past 2^31 elements are cheap to reach; fresh memory is not filled, even in checking mode. Its
// elements are written and read one by one.
template <class T>
class SparseDeviceArray {
  public:
    explicit SparseDeviceArray(std::int64_t size) {
        const int checking = orvaCpuChecking();
        orvaCpuSetChecking(0);
        EXPECT_EQ(cudaMalloc(&data_, static_cast<std::size_t>(size) * sizeof(T)), cudaSuccess);
        orvaCpuSetChecking(checking);
    }
    SparseDeviceArray(const SparseDeviceArray&) = delete;
    SparseDeviceArray& operator=(const SparseDeviceArray&) = delete;
    ~SparseDeviceArray() { cudaFree(data_); }

    T* get() const { return data_; }
    void Set(std::int64_t k, T value) {
        EXPECT_EQ(cudaMemcpy(data_ + k, &value, sizeof(T), cudaMemcpyHostToDevice), cudaSuccess);
    }
    T Get(std::int64_t k) const {
        T value{};
        EXPECT_EQ(cudaMemcpy(&value, data_ + k, sizeof(T), cudaMemcpyDeviceToHost), cudaSuccess);
        return value;
    }

  private:
    T* data_ = nullptr;
};

// A leading dimension that puts column 2 past 2^31 elements.
constexpr int kFarLd = (1 << 30) + 16;

// An m x n device matrix whose leading dimension puts column 2 past 2^31 elements and column 3
// past 2^32, where a signed and then an unsigned 32-bit offset product would wrap. Its pages are
// mapped only where touched, and fresh memory is not filled, even in checking mode.
template <class T>
class FarMatrix {
  public:
    static constexpr int ld = 3 << 29;

    FarMatrix(int m, int n) : m_(m), n_(n) {
        const int checking = orvaCpuChecking();
        orvaCpuSetChecking(0);
        const std::size_t size = static_cast<std::size_t>(ld) * (n - 1) + m;
        EXPECT_EQ(cudaMalloc(&data_, size * sizeof(T)), cudaSuccess);
        orvaCpuSetChecking(checking);
    }
    FarMatrix(const FarMatrix&) = delete;
    FarMatrix& operator=(const FarMatrix&) = delete;
    ~FarMatrix() { cudaFree(data_); }

    T* get() const { return data_; }
    // From and to a host matrix with leading dimension m.
    void Put(const std::vector<T>& a) {
        for (int j = 0; j < n_; ++j)
            EXPECT_EQ(cudaMemcpy(data_ + std::int64_t{j} * ld, &a[static_cast<std::size_t>(j) * m_],
                                 m_ * sizeof(T), cudaMemcpyHostToDevice),
                      cudaSuccess);
    }
    std::vector<T> Get() const {
        std::vector<T> a(static_cast<std::size_t>(m_) * n_);
        for (int j = 0; j < n_; ++j)
            EXPECT_EQ(cudaMemcpy(&a[static_cast<std::size_t>(j) * m_], data_ + std::int64_t{j} * ld,
                                 m_ * sizeof(T), cudaMemcpyDeviceToHost),
                      cudaSuccess);
        return a;
    }

  private:
    int m_, n_;
    T* data_ = nullptr;
};

}  // namespace testing_support
