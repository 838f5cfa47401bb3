#include "core/Options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

TEST(Complex, ComparesByParts) {
    EXPECT_TRUE(C(0, -0.0f) == C(0, 0));
    const C nan(std::nanf(""), 0);
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(C(0.1).re, 0.1f);
    EXPECT_EQ(C(0.1).im, 0.0f);
    EXPECT_EQ(Z(3).re, 3.0);
    Z z(1, 2);
    ConjugateInPlace(z);
    EXPECT_EQ(z, Z(1, -2));
    C product(1, 2);
    product *= C(3, 4);
    EXPECT_EQ(product, C(-5, 10));
    EXPECT_EQ(RealPart(C(7, 8)), 7.0f);
    EXPECT_EQ(sizeof(C), 8u);
    EXPECT_EQ(sizeof(Z), 16u);
}

TEST(Options, LettersAndTransposes) {
    EXPECT_TRUE(IsOneOf('T', "NTC"));
    EXPECT_FALSE(IsOneOf('n', "NTC"));
    EXPECT_FALSE(IsOneOf('N', ""));
    EXPECT_FALSE(IsOneOf(0, "NTC"));
    EXPECT_EQ(NormalizeTrans<float>('C'), 'T');
    EXPECT_EQ(NormalizeTrans<float>('T'), 'T');
    EXPECT_EQ(NormalizeTrans<float>('N'), 'N');
    EXPECT_EQ(NormalizeTrans<C>('T'), 'C');
    EXPECT_EQ(NormalizeTrans<C>('C'), 'C');
    EXPECT_EQ(NormalizeTrans<Z>('t'), 't');
    EXPECT_EQ(WorkspaceToInt(1234.9f), 1234);
    EXPECT_EQ(WorkspaceToInt(C(64.5f, 3)), 64);
    EXPECT_EQ(ToComplexPtr(static_cast<orvaComplexFloat*>(nullptr)), nullptr);
    EXPECT_EQ(orva::Constants<Z>::minusOne, Z(-1, 0));
}

}  // namespace
