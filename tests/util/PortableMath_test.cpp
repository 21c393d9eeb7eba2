#include "util/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Distance in units of the last place between two finite doubles of the same sign.
double ulps(double a, double b) {
    if (a == b) return 0.0;
    return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

TEST(PortableMath, AgreesWithTheCLibraryToAFewUnitsInTheLastPlace) {
    // Over the generator's range (chances down to 1e-12, powers of [0, 1] to 0.8 .. 1.3) and
    // beyond: a wrong coefficient or a term too few shows up as far more than a few units.
    double worstLog = 0.0, worstPow = 0.0, worstExp = 0.0;
    for (double x = 1e-12; x < 1e6; x *= 1.0137) {
        worstLog = std::max(worstLog, ulps(PortableMath::log2(x), std::log2(x)));
    }
    for (double t = 0.001; t <= 1.0; t += 0.0017) {
        for (double p : {0.8, 0.9, 1.1, 1.2, 1.3, 2.5}) worstPow = std::max(worstPow, ulps(PortableMath::pow(t, p), std::pow(t, p)));
    }
    for (double y = -60.0; y <= 60.0; y += 0.0371) worstExp = std::max(worstExp, ulps(PortableMath::exp2(y), std::exp2(y)));
    EXPECT_LE(worstLog, 4.0);
    // A power goes through exp2(p * log2(t)), whose rounding grows with |p * log2(t)|: about 12
    // units at 0.001 to the power 2.5 (where that is -25).
    EXPECT_LE(worstPow, 16.0);
    EXPECT_LE(worstExp, 4.0);
}

TEST(PortableMath, IsExactWhereTheAnswerIsWhole) {
    for (int k = -1000; k <= 1000; k += 7) {
        EXPECT_EQ(PortableMath::log2(std::ldexp(1.0, k)), k);
        EXPECT_EQ(PortableMath::exp2(k), std::ldexp(1.0, k));
    }
    EXPECT_EQ(PortableMath::log2(1.0), 0.0);
    EXPECT_EQ(PortableMath::pow(0.25, 0.5), 0.5);
    EXPECT_EQ(PortableMath::pow(1.0, 1.3), 1.0);
    EXPECT_EQ(PortableMath::pow(0.37, 0.0), 1.0);
    EXPECT_EQ(PortableMath::pow(0.0, 0.8), 0.0);
    EXPECT_EQ(PortableMath::hypot(3.0, 4.0), 5.0);
    EXPECT_EQ(PortableMath::hypot(-5.0, 12.0), 13.0);
}

TEST(PortableMath, EdgesOfTheDomain) {
    EXPECT_EQ(PortableMath::log2(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(PortableMath::log2(-1.0)));
    EXPECT_TRUE(std::isnan(PortableMath::log2(std::nan(""))));
    EXPECT_EQ(PortableMath::log2(INFINITY), INFINITY);
    EXPECT_EQ(PortableMath::exp2(2000.0), INFINITY);
    EXPECT_EQ(PortableMath::exp2(-2000.0), 0.0);
    EXPECT_TRUE(std::isnan(PortableMath::pow(-0.5, 1.2)));
    EXPECT_EQ(PortableMath::pow(0.0, -1.0), INFINITY);
}

}  // namespace
