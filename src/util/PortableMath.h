#pragma once

// Logarithms and powers computed from additions, multiplications, divisions and exact scaling
// only, in one fixed order. Each basic operation is rounded the same way on every IEEE 754
// processor, so these give the same bits on x86-64, aarch64 and wasm32, where the C library's
// log2, exp2 and pow may differ in the last place (and the level generator must not: a different
// last bit can pick a different candidate level). They are accurate to a few units in the last
// place. The code that uses them must also be compiled without contracting a * b + c into one
// fused operation (-ffp-contract=off, set for the whole build).
class PortableMath {
public:
    PortableMath() = delete;

    // Base-2 logarithm; exact for powers of two. -infinity for 0, NaN for negative numbers and NaN.
    static double log2(double x);
    // 2 to the power y; exact for whole y in range. 0 or infinity beyond the range of double.
    static double exp2(double y);
    // base to the power exponent, for base >= 0 (NaN for a negative base); 0 to a positive power
    // is 0, anything to the power 0 is 1.
    static double pow(double base, double exponent);
    // The length of the vector (x, y), as the square root of x * x + y * y (the square root is
    // correctly rounded everywhere; exact for whole numbers whose length is whole).
    static double hypot(double x, double y);
};
