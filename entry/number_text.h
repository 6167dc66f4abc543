// Number texts: reading tokens the way the C run-time does, and writing
// doubles as "%g" / "%f" with the three-digit exponents the calculator shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry/messages.h"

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

// The shortest digits that read back to the same double: fixed form from
// 1e-7 up to below 2^53 ("1234567000", "0.1"), exponent form outside it
// ("1.8446744073709552e+19", "1e+21", "1.5e-7"). From 2^53 on the fixed
// form would pad the digits with zeros that are not the value's (2^64 is
// 18446744073709551616, not 18446744073709552000). "inf", "-inf", "nan"
// and "-0" as the "%g" texts write them.
std::string ShortestText(double value);

// A finite double as the plain decimal the keys type: no exponent, the
// shortest digits that read back as the same double ("0.0000001", "-2.5").
// Throws std::invalid_argument for a value that is not finite.
std::string PlainDecimal(double value);

// The value of the classic "%g" text of a double: what "=" shows of it.
double ClassicDigits(double value);

// A short label: at most the given significant digits, as "%.*g" writes
// them (two-digit exponents, "1e+20"), for axes, tables and read-outs.
std::string FormatSignificant(double value, int digits);

// "%.17g": every double's exact round trip in a fixed width of digits.
std::string FormatRoundTrip17(double value);

// The whole text as a number (any form strtod reads, "inf" and "nan" too),
// or nothing when anything else stands in it.
std::optional<double> ReadNumber(std::string_view text);

// The decimal sign of a language: the comma in Russian, the point in
// English. Texts are kept, stored and exchanged with the point; the window
// shows them with its language's sign.
char DecimalSignOf(Language language);
// text with every point written as sign (the calculator's texts use the
// point for nothing else).
std::string WithDecimalSign(std::string text, char sign);

}  // namespace vrel
