// Launch functions over more columns than one grid's y limit covers on any device, and more rows
// than the x limit of a first-generation device covers: the work is split among several launches
// and comes out as one launch over the whole would give it. The triangle routines see the
// diagonal in the slice where it lies and nowhere else.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DeviceArrays.h"
#include "LibraryTest.h"
#include "lapack/Conjugate.h"
#include "lapack/Copy.h"
#include "lapack/LACPY.h"
#include "lapack/LASET.h"
#include "lapack/Set.h"
#include "lapack/Subtract.h"
#include "lapack/Transpose.h"

namespace {

using namespace testing_support;

// out (m x n) from src, which is m x n or, when transposed, n x m.
template <class T>
struct WideCase {
    const char* name;
    bool transposed;
    std::function<void(int m, int n, T* out, int ldOut, T* src, int ldSrc)> run;
    // The new out(i, j) from op(src)(i, j) and the old out(i, j).
    std::function<T(int i, int j, T src, T out)> expected;
};

const WideCase<float> kCases[] = {
    {"CopyMatrix", false,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::CopyMatrix(m, n, o, ldo, s, lds);
     },
     [](int, int, float s, float) { return s; }},
    {"Lacpy U", false,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::Lacpy<float>('U', m, n, s, lds, o, ldo);
     },
     [](int i, int j, float s, float o) { return i <= j ? s : o; }},
    {"Lacpy L", false,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::Lacpy<float>('L', m, n, s, lds, o, ldo);
     },
     [](int i, int j, float s, float o) { return i >= j ? s : o; }},
    {"Laset U", false,
     [](int m, int n, float* o, int ldo, float*, int) { orva::Laset('U', m, n, 2.f, 3.f, o, ldo); },
     [](int i, int j, float, float o) { return i == j  ? 3.f
                                               : i < j ? 2.f
                                                       : o; }},
    {"Laset L", false,
     [](int m, int n, float* o, int ldo, float*, int) { orva::Laset('L', m, n, 2.f, 3.f, o, ldo); },
     [](int i, int j, float, float o) { return i == j  ? 3.f
                                               : i > j ? 2.f
                                                       : o; }},
    {"SetMatrix", false,
     [](int m, int n, float* o, int ldo, float*, int) { orva::SetMatrix<0>(m, n, o, ldo); },
     [](int, int, float, float) { return 0.f; }},
    {"SetTriangularMatrix L U", false,
     [](int m, int n, float* o, int ldo, float*, int) {
         orva::SetTriangularMatrix<0>('L', 'U', m, n, o, ldo);
     },
     [](int i, int j, float, float o) { return i < j    ? 0.f
                                               : i == j ? 1.f
                                                        : o; }},
    {"SetTriangularMatrix U N", false,
     [](int m, int n, float* o, int ldo, float*, int) {
         orva::SetTriangularMatrix<0>('U', 'N', m, n, o, ldo);
     },
     [](int i, int j, float, float o) { return i > j ? 0.f : o; }},
    {"SubtractMatrix N N", false,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::SubtractMatrix('N', 'N', m, n, o, ldo, s, lds);
     },
     [](int, int, float s, float o) { return o - s; }},
    {"SubtractMatrix N C", true,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::SubtractMatrix('N', 'C', m, n, o, ldo, s, lds);
     },
     [](int, int, float s, float o) { return o - s; }},
    {"Transpose", true,
     [](int m, int n, float* o, int ldo, float* s, int lds) {
         orva::Transpose<float, false>(o, ldo, s, lds, n, m);
     },
     [](int, int, float s, float) { return s; }},
};

// The routines that only a complex matrix has, and the conjugating transpose.
const WideCase<C> kComplexCases[] = {
    {"ConjugateMatrix", false,
     [](int m, int n, C* o, int ldo, C*, int) { orva::ConjugateMatrix(m, n, o, ldo); },
     [](int, int, C, C o) { return orva::Conjugate(o); }},
    {"Transpose conjugating", true,
     [](int m, int n, C* o, int ldo, C* s, int lds) {
         orva::Transpose<C, true>(o, ldo, s, lds, n, m);
     },
     [](int, int, C s, C) { return orva::Conjugate(s); }},
};

template <class T, std::size_t N>
void ExpectEachCoversTheWholeMatrix(const WideCase<T> (&cases)[N]) {
    struct Shape {
        int m, n;
    };
    for (const Shape& shape : {Shape{2, 1100000}, Shape{1100000, 2}}) {
        const int m = shape.m, n = shape.n, ldo = m + 1;
        const std::vector<T> out = Random<T>(std::size_t{1} * ldo * n, 1);
        for (const WideCase<T>& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << m << " x " << n);
            const int srcRows = c.transposed ? n : m, lds = srcRows + 1;
            const std::vector<T> src = Random<T>(std::size_t{1} * lds * (c.transposed ? m : n), 2);
            DeviceArray<T> dOut(out), dSrc(src);
            c.run(m, n, dOut.get(), ldo, dSrc.get(), lds);
            EXPECT_EQ(cudaGetLastError(), cudaSuccess);
            std::vector<T> expected = out;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i) {
                    const T s = c.transposed ? At(src, j, i, lds) : At(src, i, j, lds);
                    At(expected, i, j, ldo) = c.expected(i, j, s, At(out, i, j, ldo));
                }
            EXPECT_TRUE(SameElements(dOut.ToHost(), expected));
        }
    }
}

TEST_F(LibraryTest, LaunchesBeyondOneGridCoverTheWholeMatrix) {
    ExpectEachCoversTheWholeMatrix(kCases);
    ExpectEachCoversTheWholeMatrix(kComplexCases);
}

}  // namespace
