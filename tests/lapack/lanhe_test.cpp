#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"

namespace {

using namespace testing_support;

template <class T>
using HermitianKernel = void (*)(int, T*, int, Real<T>*, bool);
template <class R>
using Reduction = void (*)(R*, R*, int);

template <class T>
T NaN() {
    return T(std::numeric_limits<Real<T>>::quiet_NaN());
}

// A Hermitian (or symmetric) n x n matrix stored in one triangle, in full and as stored: the
// other triangle and the padding of the stored form hold NaN, and its diagonal keeps an
// imaginary part, which the matrix ignores.
template <class T>
struct Stored {
    Stored(int order, int ld, bool isUpper)
        : n(order),
          lda(ld),
          upper(isUpper),
          full(Random<T>(static_cast<std::size_t>(n) * n, 21)),
          stored(static_cast<std::size_t>(lda) * n, NaN<T>()) {
        for (int j = 0; j < n; ++j) {
            At(full, j, j, n) = RealPart(At(full, j, j, n));
            for (int i = 0; i < j; ++i) At(full, j, i, n) = orva::Conjugate(At(full, i, j, n));
        }
        const std::vector<T> noise = Random<T>(static_cast<std::size_t>(n), 22);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i)
                if (upper ? i <= j : i >= j) At(stored, i, j, lda) = At(full, i, j, n);
            if constexpr (orva::IsComplex<T>::value) At(stored, j, j, lda).im = noise[j].re;
        }
    }
    static T RealPart(T x) {
        if constexpr (orva::IsComplex<T>::value) {
            return T(x.re, 0);
        } else {
            return x;
        }
    }

    int n, lda;
    bool upper;
    std::vector<T> full, stored;
};

// The sums that the two kernels give for row r: the one over the columns from the diagonal
// outwards (to the right for upper, to the left for lower), and the one over the rest of row r.
template <class T>
void ExpectedRowSums(const Stored<T>& s, std::vector<Real<T>>& outward,
                     std::vector<Real<T>>& rest) {
    for (int r = 0; r < s.n; ++r) {
        double first = 0, second = 0;
        for (int c = 0; c < s.n; ++c) {
            const double v = Magnitude(At(s.full, r, c, s.n));
            const bool fromTheDiagonal = s.upper ? c >= r : c <= r;
            (fromTheDiagonal ? first : second) += v;
        }
        outward.push_back(static_cast<Real<T>>(first));
        rest.push_back(static_cast<Real<T>>(second));
    }
}

template <class T>
class LanheTest : public LibraryTest {};
TYPED_TEST_SUITE(LanheTest, AllTypes);

// For n = 300 each row takes two blocks, the second one partial.
TYPED_TEST(LanheTest, TheTwoKernelsCoverEachRowOnce) {
    using T = TypeParam;
    using R = Real<T>;
    const std::string types = TypeName<T>() + ", " + TypeName<R>();
    const std::string outwardName =
        Instance("LANHE_O_k", "cudalib::StaticColumnWiseMap<256>, " + types);
    const std::string restName = Instance("LANHE_O_k", "cudalib::StaticRowWiseMap<256>, " + types);
    const std::string sumName =
        Instance("findSum_k", "cudalib::StaticColumnWiseMap<256>, " + TypeName<R>());
    for (int n : {1, 17, 300}) {
        for (bool upper : {true, false}) {
            const Stored<T> s(n, n + 2, upper);
            std::vector<R> outward, rest;
            ExpectedRowSums(s, outward, rest);
            const unsigned perRow = static_cast<unsigned>((n + 255) / 256);
            const std::size_t partials = std::size_t(n) * perRow;
            DeviceArray<T> a(s.stored);
            // Past the last partial sum: untouched.
            DeviceArray<R> p1(partials + 4, R(-2)), p2(partials + 4, R(-2)), s1(n), s2(n);
            const dim3 grid(static_cast<unsigned>(n), perRow);
            LaunchByName<HermitianKernel<T>>(outwardName.c_str(), grid, dim3(256), n, a.get(),
                                             s.lda, p1.get(), upper);
            LaunchByName<HermitianKernel<T>>(restName.c_str(), grid, dim3(256), n, a.get(), s.lda,
                                             p2.get(), upper);
            LaunchByName<Reduction<R>>(sumName.c_str(), dim3(n), dim3(256), p1.get(), s1.get(),
                                       static_cast<int>(perRow));
            LaunchByName<Reduction<R>>(sumName.c_str(), dim3(n), dim3(256), p2.get(), s2.get(),
                                       static_cast<int>(perRow));
            const double tolerance = 16 * Epsilon<T>() * std::max(1.0, 1.5 * n);
            EXPECT_TRUE(Near(s1.ToHost(), outward, tolerance)) << n << " upper " << upper;
            EXPECT_TRUE(Near(s2.ToHost(), rest, tolerance)) << n << " upper " << upper;
            for (const DeviceArray<R>* p : {&p1, &p2}) {
                const std::vector<R> all = p->ToHost();
                const std::vector<R> tail(all.begin() + static_cast<long>(partials), all.end());
                EXPECT_TRUE(SameElements(tail, std::vector<R>(4, R(-2))));
            }
            EXPECT_TRUE(SameElements(a.ToHost(), s.stored)) << "A is only read";
        }
    }
}

}  // namespace
