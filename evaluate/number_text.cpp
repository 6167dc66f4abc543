/*
 * Reads number texts as the C library does and prints doubles in two styles. Atof and Atoi give
 * two readings of one token, IsIntegralText compares them, and FormatG and FormatF share one
 * spelling of NaN and the infinities.
 */
#include "evaluate/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vrel {

double Atof(std::string_view text) {
  // strtod needs a terminated string; tokens are short.
  std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

// Skips C whitespace, takes one optional sign and then leading digits, and stops at the first
// other character; no digits give 0. The sum runs in unsigned 32 bits, so it wraps modulo 2^32:
// "4294967297" gives 1.
int Atoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\f' || text[i] == '\v')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool IsIntegralText(std::string_view text) {
  // A text is whole when both readings agree: "3" and "3.0" are, "2.5" is not, and neither is
  // "1e3", since Atoi stops at the "e" and gives 1 against 1000.
  return std::fabs(Atof(text) - static_cast<double>(Atoi(text))) < 1e-12;
}

namespace {

// Non-finite values are spelled alike by both formats.
bool NonFinite(double value, std::string& out) {
  if (std::isnan(value)) {
    out = "nan";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

}  // namespace

std::string FormatG(double value) {
  std::string out;
  if (NonFinite(value, out)) return out;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  out = buffer;
  // e + 2 steps over the "e" and its sign.
  const std::size_t e = out.find('e');
  if (e != std::string::npos) {
    // "1e+10" -> "1e+010": at least three exponent digits.
    std::string digits = out.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    out = out.substr(0, e + 2) + digits;
  }
  return out;
}

std::string FormatF(double value) {
  std::string out;
  if (NonFinite(value, out)) return out;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

}  // namespace vrel
