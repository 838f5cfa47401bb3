// The fixture and helpers of the tests of the BLAS routines: operands with a host and a device
// copy, the forms a routine is tested in, and OpenBLAS called directly as the reference.
#pragma once

#include <cblas.h>
#include <cublas_v2.h>

#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "PlatformTest.h"

// A handle on device 0, in host pointer mode, destroyed before the leak checks.
class BlasTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(cublasCreate(&handle), CUBLAS_STATUS_SUCCESS);
    }
    void TearDown() override {
        EXPECT_EQ(cublasDestroy(handle), CUBLAS_STATUS_SUCCESS);
        PlatformTest::TearDown();
    }

    cublasHandle_t handle = nullptr;
};

template <class T>
constexpr bool kComplex = std::is_same_v<T, cuComplex> || std::is_same_v<T, cuDoubleComplex>;

// re + i im, or re alone for a real type.
template <class T>
T Value(double re, double im = 0) {
    if constexpr (kComplex<T>) {
        using Part = decltype(T::x);
        return T{static_cast<Part>(re), static_cast<Part>(im)};
    } else {
        return static_cast<T>(re);
    }
}

template <class T>
T Random(std::mt19937& g) {
    std::uniform_real_distribution<double> d(-1, 1);
    const double re = d(g);
    return Value<T>(re, d(g));
}

// A scalar as OpenBLAS's C interface takes it: real by value, complex by address.
template <class S>
auto Pass(const S& value) {
    if constexpr (kComplex<S>) {
        return static_cast<const void*>(&value);
    } else {
        return value;
    }
}

// An operand: random elements in page-locked host memory, 256-byte aligned like device memory so
// that OpenBLAS takes the same paths on both copies, and a device copy of them.
template <class T>
class Array {
  public:
    Array(std::size_t count, unsigned seed) : count_(count) {
        EXPECT_EQ(cudaMallocHost(&host_, bytes()), cudaSuccess);
        EXPECT_EQ(cudaMalloc(&device_, bytes()), cudaSuccess);
        std::mt19937 g(seed);
        for (std::size_t i = 0; i < count_; ++i) host_[i] = Random<T>(g);
        Upload();
    }
    ~Array() {
        cudaFree(device_);
        cudaFreeHost(host_);
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    T* host() const { return host_; }
    T* device() const { return device_; }
    std::size_t bytes() const { return count_ * sizeof(T); }

    void Upload() {
        ASSERT_EQ(cudaMemcpy(device_, host_, bytes(), cudaMemcpyHostToDevice), cudaSuccess);
    }

    // Whether the device copy holds exactly the bytes of the host copy, after a wait.
    ::testing::AssertionResult Matches() const {
        const Bytes d = Download(device_, bytes());
        for (std::size_t i = 0; i < count_; ++i)
            if (std::memcmp(d.data() + i * sizeof(T), host_ + i, sizeof(T)) != 0)
                return ::testing::AssertionFailure() << "element " << i << " differs";
        return ::testing::AssertionSuccess();
    }

  private:
    std::size_t count_;
    T* host_ = nullptr;
    T* device_ = nullptr;
};

// A routine under test in one of its forms: the element type, the routine, OpenBLAS's routine
// for the same computation, and the type of the scalar that differs in hermitian forms.
template <class T, auto kRoutine, auto kReference, class S = T>
struct Form {
    using Type = T;
    using Scalar = S;
    static constexpr auto routine = kRoutine;
    static constexpr auto reference = kReference;
};

// The options in the C interface's spelling.
inline CBLAS_TRANSPOSE Cblas(cublasOperation_t op) {
    const CBLAS_TRANSPOSE table[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
    return table[op];
}
inline CBLAS_UPLO Cblas(cublasFillMode_t uplo) {
    return uplo == CUBLAS_FILL_MODE_LOWER ? CblasLower : CblasUpper;
}
inline CBLAS_SIDE Cblas(cublasSideMode_t side) {
    return side == CUBLAS_SIDE_LEFT ? CblasLeft : CblasRight;
}
inline CBLAS_DIAG Cblas(cublasDiagType_t diag) {
    return diag == CUBLAS_DIAG_NON_UNIT ? CblasNonUnit : CblasUnit;
}

constexpr cublasOperation_t kOps[] = {CUBLAS_OP_N, CUBLAS_OP_T, CUBLAS_OP_C};
constexpr cublasFillMode_t kFills[] = {CUBLAS_FILL_MODE_LOWER, CUBLAS_FILL_MODE_UPPER};
constexpr cublasSideMode_t kSides[] = {CUBLAS_SIDE_LEFT, CUBLAS_SIDE_RIGHT};
constexpr cublasDiagType_t kDiags[] = {CUBLAS_DIAG_NON_UNIT, CUBLAS_DIAG_UNIT};
