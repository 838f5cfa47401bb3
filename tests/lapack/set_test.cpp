#include <gtest/gtest.h>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Geometry.h"
#include "lapack/Set.h"

namespace {

using namespace testing_support;

template <class T>
class SetTest : public LibraryTest {};
TYPED_TEST_SUITE(SetTest, AllTypes);

template <class T>
class SetLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(SetLaunchTest, SingleTypes);

// The fills as the drivers start them: by the launch function where one serves V and T,
// otherwise the registered instance over the same geometry.
template <int V, class T>
void SetSingleOn(T* p) {
    if constexpr (V == 1 && kLaunched<T>) {
        orva::SetSingle<V>(p);
    } else {
        LaunchByName<void (*)(T*)>(
            Instance("SetSingle_k", std::to_string(V) + ", " + TypeName<T>()).c_str(),
            dim3(1, 1, 1), dim3(1, 1, 1), p);
    }
}

template <int V, class T>
void SetVectorOn(int n, T* x, int incx) {
    if constexpr (V == 0 && kLaunched<T>) {
        orva::SetVector<V>(n, x, incx);
    } else {
        const cudalib::Map1D map(n);
        LaunchByName<void (*)(int, T*, int)>(
            Instance("SetVector_k", "cudalib::Map1D, " + std::to_string(V) + ", " + TypeName<T>())
                .c_str(),
            map.gridDim(), map.blockDim(), n, x, incx);
    }
}

template <int V, class T>
void SetMatrixOn(int m, int n, T* A, int lda) {
    if constexpr (V == 0 && kLaunched<T>) {
        orva::SetMatrix<V>(m, n, A, lda);
    } else {
        const cudalib::Map2D map(m, n);
        LaunchByName<void (*)(int, int, T*, int)>(
            Instance("SetMatrix_k", "cudalib::Map2D, " + std::to_string(V) + ", " + TypeName<T>())
                .c_str(),
            map.gridDim(), map.blockDim(), m, n, A, lda);
    }
}

template <int V, class T>
void SetTriangularOn(bool upper, bool setDiag, int m, int n, T* A, int lda, T value) {
    const cudalib::Map2D map(m, n);
    LaunchByName<void (*)(bool, bool, int, int, T*, int, T)>(
        Instance("SetTriangularMatrix_k", std::to_string(V) + ", " + TypeName<T>()).c_str(),
        map.gridDim(), map.blockDim(), upper, setDiag, m, n, A, lda, value);
}

// The expected triangle fill: V strictly below the diagonal when upper, strictly above it
// otherwise, value on the diagonal when setDiag.
template <class T>
void FillTriangle(std::vector<T>& a, int lda, int m, int n, bool upper, bool setDiag, T v,
                  T value) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            if (upper ? i > j : i < j) At(a, i, j, lda) = v;
            if (setDiag && i == j) At(a, i, j, lda) = value;
        }
}

template <int V, class T>
void CheckSingle() {
    const auto values = Random<T>(3, V + 1);
    DeviceArray<T> d(values);
    SetSingleOn<V>(d.get() + 1);
    EXPECT_TRUE(SameElements(d.ToHost(), {values[0], Value<T>(V), values[2]})) << V;
}

template <int V, class T>
void CheckVectors() {
    // (n, inc): one element, partial and whole blocks, and a row of a padded 37 x 300 matrix.
    for (const auto& [n, inc] : {std::pair{1, 1}, {255, 1}, {256, 1}, {257, 3}, {300, 40}}) {
        auto x = Random<T>(static_cast<std::size_t>(n) * inc + 1, 10 + V);
        DeviceArray<T> dx(x);
        SetVectorOn<V>(n, dx.get(), inc);
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) x[k * inc] = Value<T>(V);
        EXPECT_TRUE(SameElements(dx.ToHost(), x)) << V << ": " << n << " by " << inc;
    }
}

template <int V, class T>
void CheckMatrices() {
    for (const auto& [m, n] : {std::pair{1, 1}, {17, 3}, {16, 16}, {33, 40}, {5, 100}}) {
        const int lda = m + 4;
        auto a = Random<T>(static_cast<std::size_t>(lda) * (n + 1), 20 + V);
        DeviceArray<T> da(a);
        SetMatrixOn<V>(m, n, da.get(), lda);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) At(a, i, j, lda) = Value<T>(V);
        EXPECT_TRUE(SameElements(da.ToHost(), a)) << V << ": " << m << " x " << n;
    }
}

template <int V, class T>
void CheckTriangles() {
    const T value = Random<T>(1, 30)[0];  // both parts set: the diagonal takes it whole
    for (const auto& [m, n] : {std::pair{3, 3}, {20, 35}, {35, 20}, {16, 17}}) {
        for (const auto& [upper, setDiag] :
             {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
            const int lda = m + 2;
            auto a = Random<T>(static_cast<std::size_t>(lda) * (n + 1), 31);
            DeviceArray<T> da(a);
            SetTriangularOn<V>(upper, setDiag, m, n, da.get(), lda, value);
            FillTriangle(a, lda, m, n, upper, setDiag, Value<T>(V), value);
            EXPECT_TRUE(SameElements(da.ToHost(), a))
                << V << ": " << m << " x " << n << " upper " << upper << " setDiag " << setDiag;
        }
    }
}

TYPED_TEST(SetTest, SingleWritesItsElementOnly) {
    CheckSingle<0, TypeParam>();
    CheckSingle<1, TypeParam>();
}

TYPED_TEST(SetTest, VectorFillsEachStrideOnce) {
    CheckVectors<0, TypeParam>();
    CheckVectors<1, TypeParam>();
}

TYPED_TEST(SetTest, MatrixFillsExactlyTheBlock) {
    CheckMatrices<0, TypeParam>();
    CheckMatrices<1, TypeParam>();
}

TYPED_TEST(SetTest, TriangularKernelFillsTheOppositeTriangleAndTheDiagonal) {
    CheckTriangles<0, TypeParam>();
    CheckTriangles<1, TypeParam>();
}

// The letters as the launch function reads them, exactly: uplo 'U' keeps the upper triangle and
// any other letter the lower one; diag 'U' puts one on the diagonal, 'Z' zero, others nothing.
TYPED_TEST(SetLaunchTest, TriangularLettersChooseTheFill) {
    using T = TypeParam;
    struct Case {
        char uplo, diag;
        bool upper, setDiag;
        double diagonal;
    };
    const Case cases[] = {{'L', 'U', false, true, 1},  {'U', 'N', true, false, 0},
                          {'l', 'u', false, false, 0}, {'U', 'Z', true, true, 0},
                          {'L', 'Z', false, true, 0},  {'X', 'U', false, true, 1},
                          {'u', 'N', false, false, 0}};
    const int m = 19, n = 18, lda = 21;
    for (const Case& c : cases) {
        auto a = Random<T>(static_cast<std::size_t>(lda) * n, 40);
        DeviceArray<T> da(a);
        orva::SetTriangularMatrix<0>(c.uplo, c.diag, m, n, da.get(), lda);
        FillTriangle(a, lda, m, n, c.upper, c.setDiag, Value<T>(0), Value<T>(c.diagonal));
        EXPECT_TRUE(SameElements(da.ToHost(), a)) << c.uplo << c.diag;
    }
}

TYPED_TEST(SetLaunchTest, EmptyProblemsAndNonPositiveStridesLaunchNothing) {
    using T = TypeParam;
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        for (const auto& [n, incx] : {std::pair{0, 1}, {-1, 1}, {4, 0}, {4, -2}})
            orva::SetVector<0, T>(n, nullptr, incx);
        for (const auto& [m, n, lda] :
             {std::tuple{0, 3, 3}, {3, 0, 3}, {-1, 3, 3}, {3, -1, 3}, {3, 3, 0}, {3, 3, -3}})
            orva::SetMatrix<0, T>(m, n, nullptr, lda);
    });
    EXPECT_EQ(launches, 0);
}

using SetOnDevice = LibraryTest;

// The longest vector of a one-row grid on a first-generation device (x limit 65535) plus one: its
// grid has two rows there, and the flat index must still reach every element.
TEST_F(SetOnDevice, VectorFillReachesEveryElementOfAMultiRowGrid) {
    const int n = 16776961;
    DeviceArray<float> dx(static_cast<std::size_t>(n) + 1, 5.0f);
    orva::SetVector<0>(n, dx.get(), 1);
    std::vector<float> expected(static_cast<std::size_t>(n) + 1, 0.0f);
    expected.back() = 5.0f;
    EXPECT_TRUE(SameElements(dx.ToHost(), expected));
}

// Element offsets are 64-bit: columns 2 and 3 lie past 2^31 and 2^32 elements, and so do the
// elements 2 and 3 of a vector with that stride.
TEST_F(SetOnDevice, FillsReachOffsetsPast32Bits) {
    const int m = 4, n = 4;
    FarMatrix<float> far(m, n);
    auto a = Random<float>(m * n, 50);
    far.Put(a);
    orva::SetVector<0>(n, far.get(), far.ld);  // row 0
    for (int j = 0; j < n; ++j) At(a, 0, j, m) = 0.0f;
    EXPECT_TRUE(SameElements(far.Get(), a));
    orva::SetTriangularMatrix<0>('U', 'U', m, n, far.get(), far.ld);
    FillTriangle(a, m, m, n, true, true, 0.0f, 1.0f);
    EXPECT_TRUE(SameElements(far.Get(), a));
    orva::SetMatrix<0>(m, n, far.get(), far.ld);
    EXPECT_TRUE(SameElements(far.Get(), std::vector<float>(m * n, 0.0f)));
}

}  // namespace
