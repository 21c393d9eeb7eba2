#include "util/PortableMath.h"

#include <cmath>
#include <limits>

namespace {

constexpr double LN2 = 0.69314718055994530942;
constexpr double INV_LN2 = 1.44269504088896340736;
constexpr double SQRT_HALF = 0.70710678118654752440;

// ln(m) for m in [sqrt(1/2), sqrt(2)): with s = (m - 1) / (m + 1), ln(m) = 2 (s + s^3/3 + s^5/5
// + ...). |s| <= 0.1716, so s^2 <= 0.0295 and twelve terms are past the precision of a double.
double logNearOne(double m) {
    const double f = m - 1.0;  // exact: m is within a factor of two of 1
    const double s = f / (2.0 + f);
    const double s2 = s * s;
    double series = 1.0 / 25.0;
    for (int k = 11; k >= 1; --k) series = 1.0 / (2 * k + 1) + s2 * series;
    return 2.0 * s + 2.0 * s * (s2 * series);
}

// e^r for |r| <= ln(2) / 2: the Taylor series to the 18th power, in Horner form.
double expSmall(double r) {
    double sum = 1.0;
    for (int k = 18; k >= 1; --k) sum = 1.0 + r / k * sum;
    return sum;
}

}  // namespace

double PortableMath::log2(double x) {
    if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // x = m * 2^exponent, m in [1/2, 1), exactly
    if (m < SQRT_HALF) {
        m *= 2.0;
        --exponent;
    }
    return static_cast<double>(exponent) + logNearOne(m) * INV_LN2;
}

double PortableMath::exp2(double y) {
    if (std::isnan(y)) return y;
    if (y > 1100.0) return std::numeric_limits<double>::infinity();
    if (y < -1100.0) return 0.0;
    const double whole = std::floor(y + 0.5);
    const double fraction = y - whole;  // exact, in [-1/2, 1/2]
    return std::ldexp(expSmall(fraction * LN2), static_cast<int>(whole));
}

double PortableMath::pow(double base, double exponent) {
    if (std::isnan(base) || std::isnan(exponent) || base < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (exponent == 0.0 || base == 1.0) return 1.0;
    if (base == 0.0) return exponent > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return exp2(exponent * log2(base));
}

double PortableMath::hypot(double x, double y) { return std::sqrt(x * x + y * y); }
