/*
 * Launches the precision conversion kernels by name, for a full matrix and for one triangle,
 * between single and double in both directions, real and complex, and checks them against the same
 * conversion done on the host. The two matrix tests fill source and target with random values,
 * launch through the fixture's helpers, convert the host copy of the target likewise and compare
 * the whole array, so a stray write shows as well as a wrong result. The last test looks only at
 * the integer flag with which a kernel reports results that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"

namespace {

using namespace testing_support;

// A typed test takes one type per instance, so source and target travel packed in this one, which
// is never constructed.
template <class S, class D>
struct Conversion {
    using Source = S;
    using Target = D;
};
using Conversions = ::testing::Types<Conversion<float, double>, Conversion<C, Z>,
                                     Conversion<double, float>, Conversion<Z, C>>;

template <class S, class D>
using Plain = void (*)(int, int, const S*, int, D*, int, int*);
// One size serves here because the triangle belongs to a square matrix; the leading bool picks the
// upper one.
template <class S, class D>
using Triangular = void (*)(bool, int, const S*, int, D*, int, int*);

template <class P>
class PrecisionTest : public LibraryTest {
  protected:
    using Source = typename P::Source;
    using Target = typename P::Target;
    // Comparing the real types gives the same answer for real and complex elements. Only the
    // flag's expected value depends on it.
    static constexpr bool kNarrowing = sizeof(Real<Target>) < sizeof(Real<Source>);

    // The order is map, source, target: with the two types exchanged the string would ask for the
    // opposite conversion.
    static std::string Name(const char* kernel, const char* map) {
        return Instance(kernel, std::string("cudalib::") + map + ", " + TypeName<Source>() + ", " +
                                    TypeName<Target>());
    }
    // The target is a const reference, yet its device memory is written through the pointer that
    // get() returns.
    static void Convert(int m, int n, const DeviceArray<Source>& a, int lda,
                        const DeviceArray<Target>& b, int ldb, const DeviceArray<int>& info) {
        LaunchByName<Plain<Source, Target>>(Name("PrecisionConvert_k", "Map2D").c_str(), Grid(m, n),
                                            dim3(16, 16), m, n, a.get(), lda, b.get(), ldb,
                                            info.get());
    }
    static void ConvertTriangle(bool upper, int n, const DeviceArray<Source>& a, int lda,
                                const DeviceArray<Target>& b, int ldb,
                                const DeviceArray<int>& info) {
        LaunchByName<Triangular<Source, Target>>(
            Name("PrecisionConvertTriangular_k", "TriangularMap2D").c_str(), Grid(n, n),
            dim3(16, 16), upper, n, a.get(), lda, b.get(), ldb, info.get());
    }
    // Blocks of 16 x 16 threads, rounded up so that a partial block still gets its threads: 17 x 5
    // gives a 2 x 1 grid, 33 x 40 gives 3 x 3.
    static dim3 Grid(int m, int n) {
        return dim3(static_cast<unsigned>((m + 15) / 16), static_cast<unsigned>((n + 15) / 16));
    }
};
TYPED_TEST_SUITE(PrecisionTest, Conversions);

// x in the precision of D, rounded to nearest part by part, as the host converts.
template <class D, class S>
D Converted(S x) {
    if constexpr (orva::IsComplex<S>::value) {
        return D(static_cast<Real<D>>(x.re), static_cast<Real<D>>(x.im));
    } else {
        return static_cast<D>(x);
    }
}

// The flag starts at 5: a conversion whose results are all finite leaves it so.
TYPED_TEST(PrecisionTest, ConvertsTheMatrixAndNothingElse) {
    using S = typename TestFixture::Source;
    using D = typename TestFixture::Target;
    for (const auto& [m, n] : {std::pair{1, 1}, {17, 5}, {33, 40}}) {
        // The leading dimensions differ from each other and from m, so a kernel that mixed them up
        // would miss its elements.
        const int lda = m + 3, ldb = m + 2;
        const std::vector<S> a = Random<S>(static_cast<std::size_t>(lda) * n, 1);
        std::vector<D> b = Random<D>(static_cast<std::size_t>(ldb) * n, 2);
        DeviceArray<S> da(a);
        DeviceArray<D> db(b);
        DeviceArray<int> info(1, 5);
        TestFixture::Convert(m, n, da, lda, db, ldb, info);
        // Only the m x n block changes; the two padding rows of each column keep their random
        // values and must come back as they were.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) At(b, i, j, ldb) = Converted<D>(At(a, i, j, lda));
        EXPECT_TRUE(SameElements(db.ToHost(), b)) << m << " x " << n;
        EXPECT_EQ(info.ToHost()[0], 5);
    }
}

// The other triangle of A holds NaN: were it read, B or the flag would show it.
TYPED_TEST(PrecisionTest, ConvertsOneTriangleAndNothingElse) {
    using S = typename TestFixture::Source;
    using D = typename TestFixture::Target;
    for (int n : {1, 17, 40}) {
        for (bool upper : {true, false}) {
            const int lda = n + 1, ldb = n + 4;
            std::vector<S> a = Random<S>(static_cast<std::size_t>(lda) * n, 3);
            std::vector<D> b = Random<D>(static_cast<std::size_t>(ldb) * n, 4);
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    // The diagonal belongs to both triangles, so it is never overwritten with NaN.
                    if (upper ? i <= j : i >= j) continue;
                    At(a, i, j, lda) = S(std::numeric_limits<Real<S>>::quiet_NaN());
                }
            }
            DeviceArray<S> da(a);
            DeviceArray<D> db(b);
            DeviceArray<int> info(1, 5);
            TestFixture::ConvertTriangle(upper, n, da, lda, db, ldb, info);
            // For n = 17 and j = 3 this covers rows 0 to 3 of the upper triangle, or 3 to 16 of
            // the lower one. The rest of b stays random and must survive.
            for (int j = 0; j < n; ++j)
                for (int i = upper ? 0 : j; i < (upper ? j + 1 : n); ++i)
                    At(b, i, j, ldb) = Converted<D>(At(a, i, j, lda));
            EXPECT_TRUE(SameElements(db.ToHost(), b)) << n << " upper " << upper;
            EXPECT_EQ(info.ToHost()[0], 5);
        }
    }
}

// An element of value v, in the real part (part 0) or the imaginary part (part 1), the other 1.
template <class S>
S Element(double v, int part) {
    const auto x = static_cast<Real<S>>(v);
    if constexpr (orva::IsComplex<S>::value) {
        return part == 0 ? S(x, 1) : S(1, x);
    } else {
        return x;
    }
}

// A narrowing conversion sets the flag when a result, or a part of one, is infinite or NaN; a
// widening one never writes it. Element (1, 2) of a 20 x 20 matrix of ones carries the value:
// the lower triangle does not hold it.
TYPED_TEST(PrecisionTest, FlagsResultsThatAreNotFinite) {
    using S = typename TestFixture::Source;
    using D = typename TestFixture::Target;
    // Held in double so that a value slightly above the largest float can be formed below.
    const double largest = std::numeric_limits<float>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        // Also true for infinity and NaN, which are not finite to begin with.
        bool overflows;
    };
    // Floats next to the largest, about 3.4e38, are 2^104 apart, so an excess of 2^102 is a
    // quarter step and rounds back, while 1e39 lies far beyond the range.
    const Case cases[] = {
        {1e39, true},
        {-1e39, true},
        {infinity, true},
        {std::numeric_limits<double>::quiet_NaN(), true},
        {largest, false},
        {largest + std::ldexp(1.0, 102), false},  // rounds down to the largest float
        {1e-50, false},                           // underflows to zero
    };
    const int n = 20;
    for (const Case& c : cases) {
        // A complex element is tried with the value in each part in turn, since one bad part must
        // be enough to set the flag.
        for (int part = 0; part < (orva::IsComplex<S>::value ? 2 : 1); ++part) {
            std::vector<S> a(n * n, S(1));
            At(a, 1, 2, n) = Element<S>(c.value, part);
            DeviceArray<S> da(a);
            DeviceArray<D> db(n * n);
            const int flagged = TestFixture::kNarrowing && c.overflows ? 1 : 0;
            // Each launch has its own flag: a finite result does not clear one, so a shared flag
            // would carry the 1 of the first launch into the check of the lower triangle.
            DeviceArray<int> plain(1, 0), upper(1, 0), lower(1, 0);
            TestFixture::Convert(n, n, da, n, db, n, plain);
            TestFixture::ConvertTriangle(true, n, da, n, db, n, upper);
            TestFixture::ConvertTriangle(false, n, da, n, db, n, lower);
            EXPECT_EQ(plain.ToHost()[0], flagged) << c.value << " part " << part;
            EXPECT_EQ(upper.ToHost()[0], flagged) << c.value << " part " << part;
            EXPECT_EQ(lower.ToHost()[0], 0) << c.value << " part " << part;
        }
    }
}

}  // namespace
