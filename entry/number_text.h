// Number texts: reading tokens the way the C run-time does, and writing
// doubles as "%g" / "%f" with the three-digit exponents the calculator shows.
#pragma once

#include <string>
#include <string_view>

namespace vrel {

// strtod reading: leading blanks, sign, digits with one point, exponent,
// inf/infinity/nan. A text without a leading number reads 0.
double Atof(std::string_view text);

// Optional sign and leading decimal digits as a signed 32-bit integer
// (wrapping like the run-time's atoi on overflow).
int Atoi(std::string_view text);

// |Atof(t) - Atoi(t)| < 1e-12: the integrality test of "=".
bool IsIntegralText(std::string_view text);

// printf "%g" with a signed exponent of at least three digits (1e+010).
// Infinities and not-a-number: "inf", "-inf", "nan".
std::string FormatG(double value);

// printf "%f" (six decimals), with the same spellings of inf and nan.
std::string FormatF(double value);

// Re-print R(t, n): the leading number of t with n significant digits,
// fixed or exponential form, trailing zeros and a trailing point removed.
std::string Reprint(std::string_view text, int n);

}  // namespace vrel
