#include "entry/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive test that text continues with word at pos.
bool HasWordAt(std::string_view text, std::size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[pos + i]) != word[i]) return false;
  }
  return true;
}

// The C locale once for the whole program: a window toolkit may switch the
// process to the user's locale, whose decimal comma would make "0.5" read 0.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Non-finite values are spelled alike by every format and by the re-print.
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

// "e+10" -> "e+010": the exponent of a printf text gets at least three digits.
std::string WidenExponent(std::string text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos || e + 2 > text.size()) return text;
  std::string digits = text.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return text.substr(0, e + 2) + digits;
}

}  // namespace

double Atof(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (HasWordAt(text, i, "inf")) {
    const double inf = std::numeric_limits<double>::infinity();
    return negative ? -inf : inf;
  }
  if (HasWordAt(text, i, "nan")) {
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
  }
  // Mantissa: digits with at most one point, at least one digit in all.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // The exponent counts only when at least one digit follows "e" and its sign.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  // Only the checked prefix is read, so no hexadecimal or other extension
  // of the C library slips in. from_chars rounds as strtod does, without a
  // copy or the locale; only a number past the doubles' range (where it
  // gives no value) is left to strtod for its infinity or zero.
  const std::size_t unsignedStart = start + (text[start] == '+' || text[start] == '-' ? 1 : 0);
  double value = 0;
  const char* first = text.data() + unsignedStart;
  const char* last = text.data() + i;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc() && end == last) return negative ? -value : value;
  const std::string number(text.substr(start, i - start));
  return strtod_l(number.c_str(), nullptr, CLocale());
}

int Atoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps modulo 2^32 like the 32-bit run-time does.
  std::uint32_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool IsIntegralText(std::string_view text) {
  return std::fabs(Atof(text) - static_cast<double>(Atoi(text))) < 1e-12;
}

std::string FormatG(double value) {
  std::string out;
  if (NonFinite(value, out)) return out;
  char buffer[64];
  const auto res =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return WidenExponent(std::string(buffer, res.ptr));
}

std::string FormatF(double value) {
  std::string out;
  if (NonFinite(value, out)) return out;
  // The largest double has 309 integer digits; a sign, a point and six
  // decimals fit easily.
  char buffer[400];
  const auto res =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, res.ptr);
}

std::string Reprint(std::string_view text, int n) {
  const double v = Atof(text);
  std::string out;
  if (NonFinite(v, out)) return out;

  // The 17 significant digits nearest to |v| and the exponent e of
  // v = 0.d1d2d3... x 10^e (e = 0 for zero).
  constexpr int kDigits = 17;
  std::string digits(kDigits, '0');
  int e = 0;
  if (v != 0.0) {
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                   std::chars_format::scientific, kDigits - 1);
    const std::string sci(buffer, res.ptr);  // d.dddddddddddddddde+XX
    digits = sci.substr(0, 1) + sci.substr(2, kDigits - 1);
    e = std::stoi(sci.substr(sci.find('e') + 1)) + 1;
  }

  const bool exponential = e < 0 || e > n;
  // Significant digits the form keeps: one plus n - 1 in the exponential
  // form, e integer digits plus n - e decimals in the fixed form.
  const long long keep = exponential ? (n > 1 ? n : 1) : n;
  // Places past the 17th are zeros, so only the first 17 can round; the
  // zeros beyond are written back below as far as the form needs them.
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep < kDigits ? keep : kDigits));
  if (keep < kDigits && digits[static_cast<std::size_t>(keep)] >= '5') {
    int pos = static_cast<int>(kept.size()) - 1;
    while (pos >= 0 && kept[static_cast<std::size_t>(pos)] == '9') {
      kept[static_cast<std::size_t>(pos)] = '0';
      --pos;
    }
    if (pos >= 0) {
      ++kept[static_cast<std::size_t>(pos)];
    } else {
      // The carry runs out in front: 9.99 -> 10.0.
      kept.insert(kept.begin(), '1');
      // In the exponential form the last digit goes, so that one digit stays
      // in front of the point (9.99e+010 -> 1.0e+011); the fixed form gains an
      // integer digit.
      if (exponential) kept.pop_back();
      ++e;
    }
  }
  const auto digit = [&kept](long long index) {
    return index < static_cast<long long>(kept.size()) ? kept[static_cast<std::size_t>(index)]
                                                       : '0';
  };

  if (std::signbit(v)) out += '-';
  if (exponential) {
    out += kept[0];
    if (n > 1) {
      out += '.';
      // Zeros past the kept digits would be dropped again below.
      for (long long i = 1; i < static_cast<long long>(kept.size()); ++i) out += digit(i);
      while (out.back() == '0') out.pop_back();
    }
    const int exponent = e - 1;
    out += exponent < 0 ? "e-" : "e+";
    std::string expDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (expDigits.size() < 3) expDigits.insert(expDigits.begin(), '0');
    out += expDigits;
  } else {
    // A carry may have made e exceed n by one: the decimals then number
    // n - e of the form chosen before it, that is none.
    const long long decimals =
        static_cast<long long>(n) - e > 0 ? static_cast<long long>(n) - e : 0;
    if (e <= 0) {
      out += '0';
    } else {
      for (long long i = 0; i < e; ++i) out += digit(i);
    }
    if (decimals > 0) {
      out += '.';
      const long long first = e > 0 ? e : 0;
      // Digits of the fraction that are not certainly zero.
      const long long last =
          std::min<long long>(first + decimals, static_cast<long long>(kept.size()));
      for (long long i = first; i < last; ++i) out += digit(i);
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  }
  return out;
}

namespace {

// The shortest round-trip digits of a finite non-zero |value| and the
// decimal exponent of the first: value = 0.d1d2... * 10^(exponent + 1).
void ShortestDigits(double value, std::string& digits, int& exponent) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
  if (ec != std::errc()) throw std::logic_error("a double did not fit its text");
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = scientific.find('e');
  digits.clear();
  for (char c : scientific.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
}

}  // namespace

std::string PlainDecimal(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a typed number must be finite");
  if (value == 0) return "0";
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  const int pointAt = exponent + 1;  // digits in front of the point
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
  if (pointAt <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= count) {
    text += digits + std::string(static_cast<std::size_t>(pointAt - count), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
            digits.substr(static_cast<std::size_t>(pointAt));
  }
  return text;
}

std::string ShortestText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const double magnitude = std::fabs(value);
  // Below 2^53 every integer is a double, so zeros that pad the digits
  // are the value's own.
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (magnitude >= 1e-7 && magnitude < kExactIntegers) return PlainDecimal(value);
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  std::string text = value < 0 ? "-" : "";
  text += digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += exponent < 0 ? "e-" : "e+";
  text += std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

double ClassicDigits(double value) {
  return Atof(FormatG(value));
}

std::string FormatSignificant(double value, int digits) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(digits, 1, 17), value);
  return buffer;
}

std::string FormatRoundTrip17(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::optional<double> ReadNumber(std::string_view text) {
  if (text.empty() || text.size() > 400 || text.front() == ' ') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

char DecimalSignOf(Language language) {
  return language == Language::kRussian ? ',' : '.';
}

std::string WithDecimalSign(std::string text, char sign) {
  if (sign != '.') std::replace(text.begin(), text.end(), '.', sign);
  return text;
}

}  // namespace vrel
