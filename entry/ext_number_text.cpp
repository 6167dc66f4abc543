#include "entry/ext_number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "entry/number_text.h"

namespace vrel {
namespace {

// Below this a mag is a whole exponent and a fraction (1.2345e+3638334640024);
// from here on the fraction has hardly a digit left.
constexpr double kLargestWholeExponent = 1e15;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int ClampDigits(int digits) {
  return std::clamp(digits, 1, 17);
}

// "%.<digits>g" with printf's spelling of the exponent (at least two digits).
std::string FormatGeneral(double value, int digits) {
  char buffer[64];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                 ClampDigits(digits));
  return std::string(buffer, res.ptr);
}

// The significant digits of value that its error covers: the last one
// written stays within one unit of the value, the rounding of the text
// included. 17 without an error.
int DigitsHeld(double value, double absErr) {
  if (absErr == 0.0 || value == 0.0) return 17;
  if (!std::isfinite(absErr)) return 0;
  const double e = std::floor(std::log10(std::fabs(value)));
  return static_cast<int>(std::min(17.0, std::floor(e + 1.0 - std::log10(2.0 * absErr))));
}

// The same with the calculator's three-digit exponent (1e+010).
std::string FormatWithinDoubles(double value, int digits) {
  if (digits == 6 || !std::isfinite(value)) return FormatG(value);
  std::string text = FormatGeneral(value, digits);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
  return text.substr(0, e + 2) + exponent;
}

// 10^(whole + fraction) as mantissa e exponent, fraction in [0, 1). The
// mantissa keeps the digits the fraction holds: ulp(mag) of it at most, and
// those the error err of mag leaves. Where err leaves none, the exponent
// itself is not known to the unit: empty (the caller writes 10^mag).
std::string FormatWholeExponent(double whole, double fraction, double mag, int digits, double err) {
  const double uncertainty = (std::nextafter(mag, INFINITY) - mag) * std::log(10.0);
  int held = static_cast<int>(std::floor(-std::log10(uncertainty)));
  if (err > 0.0) {
    held = std::min(held, DigitsHeld(std::pow(10.0, fraction),
                                     std::log(10.0) * err * std::pow(10.0, fraction)));
    if (held < 1) return {};
  }
  digits = std::clamp(std::min(digits, held), 1, 17);
  char buffer[64];
  auto res = std::to_chars(buffer, buffer + sizeof buffer, std::pow(10.0, fraction),
                           std::chars_format::scientific, digits - 1);
  std::string mantissa(buffer, res.ptr);
  const std::size_t e = mantissa.find('e');
  // Rounding may carry to 10: 9.9999 -> 1.0000e+01.
  if (mantissa.substr(e) != "e+00") whole += 1.0;
  mantissa.resize(e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  res =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::fixed, 0);
  return mantissa + (whole < 0 ? "e-" : "e+") + std::string(buffer, res.ptr);
}

// A value written without tens in front: a double or a whole exponent.
bool IsPlain(const ExtNumber& x) {
  return x.FitsDouble() || ((x.Layer() == 1 || x.Layer() == -1) && x.Mag() < kLargestWholeExponent);
}

// A double with the digits its relative error err leaves.
std::string FormatDouble(double value, int digits, double err) {
  return FormatWithinDoubles(
      value, std::max(1, std::min(digits, DigitsHeld(value, std::fabs(value) * err))));
}

// The top magnitude alone, with the digits its error leaves.
std::string FormatMag(double mag, int digits, double err) {
  return FormatGeneral(mag, std::max(1, std::min(digits, DigitsHeld(mag, err))));
}

std::string FormatPlain(const ExtNumber& x, int digits) {
  if (x.FitsDouble()) return FormatDouble(x.Mag(), digits, x.Err());
  const std::string sign = x.IsNegative() ? "-" : "";
  const double mag = x.Mag();
  std::string text;
  if (x.Layer() == 1) {
    const double whole = std::floor(mag);
    text = FormatWholeExponent(whole, mag - whole, mag, digits, x.Err());
    if (text.empty()) return sign + "10^" + FormatMag(mag, digits, x.Err());
  } else {
    // 10^-mag = 10^(-ceil(mag) + (ceil(mag) - mag)).
    const double whole = std::ceil(mag);
    text = FormatWholeExponent(-whole, whole - mag, mag, digits, x.Err());
    if (text.empty()) return sign + "10^-" + FormatMag(mag, digits, x.Err());
  }
  return sign + text;
}

std::string FormatPositive(const ExtNumber& x, int digits) {
  if (IsPlain(x)) return FormatPlain(x, digits);
  if (x.Layer() < 0) {
    // 1 / 10^10^...^mag = 10^-(10^...^mag), the exponent written as a tower.
    const ExtNumber exponent = -ExtNumber::Log10OfMagnitude(x);
    return "10^-" + (exponent.FitsDouble()
                         ? FormatMag(exponent.Mag(), digits, exponent.Mag() * exponent.Err())
                         : FormatPositive(exponent, digits));
  }
  // Tens in front of the least tall value that is plain: a whole exponent
  // when the mag allows one, else the mag itself.
  std::int64_t tens = x.Layer();
  ExtNumber top = ExtNumber(x.Mag()).WithErr(x.Mag() == 0.0 ? 0.0 : x.Err() / x.Mag());
  if (x.Mag() < kLargestWholeExponent) {
    tens -= 1;
    top = ExtNumber::FromParts(false, 1, x.Mag(), x.Err());
  }
  const std::string topText = top.FitsDouble() ? FormatMag(top.Mag(), digits, top.Mag() * top.Err())
                                               : FormatPlain(top, digits);
  if (tens > kMaxWrittenTens) return "(10^)^" + std::to_string(tens) + " " + topText;
  std::string text;
  for (std::int64_t i = 0; i < tens; ++i) text += "10^";
  return text + topText;
}

// 10^ applied count times; the layer takes a long run at once.
ExtNumber Exp10Times(ExtNumber x, std::uint64_t count) {
  while (count > 0) {
    if (x.IsNaN() || (x.IsInf() && !x.IsNegative())) return x;
    if (x.Layer() >= 1 && !x.IsNegative()) {
      const auto room = static_cast<std::uint64_t>(ExtNumber::kMaxLayer - x.Layer());
      if (count > room) return std::numeric_limits<double>::infinity();
      return ExtNumber::FromParts(false, x.Layer() + static_cast<std::int64_t>(count), x.Mag());
    }
    x = Exp10(x);
    --count;
  }
  return x;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  std::optional<ExtNumber> Read() {
    SkipBlanks();
    auto value = Value();
    SkipBlanks();
    if (!value || m_pos != m_text.size()) return std::nullopt;
    return value;
  }

 private:
  // value := sign? ( "(10^)^" count blank+ value | "10^" value | number ),
  // read as a list of steps over the innermost number so a tall text does
  // not nest calls.
  std::optional<ExtNumber> Value() {
    struct Step {
      bool negate;
      std::uint64_t tens;
    };
    std::vector<Step> steps;
    for (;;) {
      bool negate = false;
      if (Peek('+') || Peek('-')) negate = m_text[m_pos++] == '-';
      if (Take("(10^)^")) {
        const auto count = Count();
        if (!count || m_pos >= m_text.size() || !IsBlank(m_text[m_pos])) return std::nullopt;
        SkipBlanks();
        steps.push_back({negate, *count});
        continue;
      }
      if (Take("10^")) {
        steps.push_back({negate, 1});
        continue;
      }
      auto number = Number();
      if (!number) return std::nullopt;
      ExtNumber x = negate ? -*number : *number;
      for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        x = Exp10Times(x, step->tens);
        if (step->negate) x = -x;
      }
      return x;
    }
  }

  std::optional<std::uint64_t> Count() {
    const std::size_t start = m_pos;
    std::uint64_t count = 0;
    while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
      // Anything beyond the layers is overflow all the same.
      constexpr std::uint64_t kCap = std::uint64_t{1} << 62;
      count = count >= kCap / 10 ? kCap : count * 10 + static_cast<unsigned>(m_text[m_pos] - '0');
      ++m_pos;
    }
    if (m_pos == start) return std::nullopt;
    return count;
  }

  // Unsigned: digits with one point, an optional exponent of any length;
  // or inf, infinity, nan.
  std::optional<ExtNumber> Number() {
    for (std::string_view word : {"infinity", "inf", "nan"}) {
      if (TakeWord(word)) return Atof(word);
    }
    const std::size_t start = m_pos;
    std::size_t digits = 0;
    while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos, ++digits;
    if (Peek('.')) {
      ++m_pos;
      while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos, ++digits;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view mantissa = m_text.substr(start, m_pos - start);
    if (!Peek('e') && !Peek('E')) return PlainDecimal(mantissa);
    ++m_pos;
    bool negativeExponent = false;
    if (Peek('+') || Peek('-')) negativeExponent = m_text[m_pos++] == '-';
    const std::size_t expStart = m_pos;
    while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
    if (m_pos == expStart) return std::nullopt;
    const std::string_view exponentDigits = m_text.substr(expStart, m_pos - expStart);

    // Within the doubles the C library reads it, rounding correctly.
    const double direct = Atof(m_text.substr(start, m_pos - start));
    const double m = Atof(mantissa);
    if (m == 0.0) return direct;
    if (direct != 0.0 && !std::isinf(direct)) return direct;
    // Beyond them: 10^(exponent + log10(mantissa)); the exponent itself may
    // be past the doubles when it has more than 308 digits.
    ExtNumber exponent = Atof(exponentDigits);
    if (exponent.IsInf()) {
      exponent = Exp10(static_cast<double>(exponentDigits.size() - 1) +
                       std::log10(Atof("0." + std::string(exponentDigits))) + 1.0);
    }
    if (negativeExponent) exponent = -exponent;
    return Exp10(exponent + std::log10(m));
  }

  // Digits with at most one point. A run of more than 308 whole digits
  // is beyond the doubles: 10^(whole digits + log10(0.digits)).
  static ExtNumber PlainDecimal(std::string_view digits) {
    const double direct = Atof(digits);
    if (!std::isinf(direct)) return direct;
    std::string all(digits.substr(0, digits.find('.')));
    all.erase(0, all.find_first_not_of('0'));
    const auto whole = static_cast<double>(all.size());
    return Exp10(whole + std::log10(Atof("0." + all.substr(0, 40))));
  }

  bool Peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

  bool Take(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word) return false;
    m_pos += word.size();
    return true;
  }

  bool TakeWord(std::string_view word) {
    if (m_text.size() - m_pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char c = m_text[m_pos + i];
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != word[i]) return false;
    }
    m_pos += word.size();
    return true;
  }

  void SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

std::string FormatExtended(const ExtNumber& value, int digits) {
  if (value.FitsDouble()) return FormatDouble(value.Mag(), digits, value.Err());
  if (value.IsNegative()) return "-" + FormatPositive(-value, digits);
  return FormatPositive(value, digits);
}

std::optional<ExtNumber> ParseExtended(std::string_view text) {
  return Reader(text).Read();
}

bool IsWholeNumberText(std::string_view text) {
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return false;
  const bool tower = text.find('^') != std::string_view::npos;
  if (!tower && text.find_first_of("eE") == std::string_view::npos) return false;
  const std::optional<ExtNumber> x = ParseExtended(text);
  return x && x->IsFinite() && !x->IsNaN() && (!tower || !x->FitsDouble());
}

std::size_t WholeNumberTextLength(std::string_view text) {
  // The run of characters such a text may hold; a blank only after the
  // count of a tall tower, "(10^)^7 ".
  std::size_t run = 0;
  while (run < text.size()) {
    const char c = text[run];
    if (IsBlank(c)) {
      const std::size_t count = text.find_last_not_of("0123456789", run - 1);
      const bool afterCount = run > 0 && count != std::string_view::npos && count + 1 < run &&
                              count >= 1 && text.substr(count - 1, 2) == ")^";
      if (!afterCount) break;
      while (run < text.size() && IsBlank(text[run])) ++run;
      continue;
    }
    if (!IsDigit(c) && std::string_view(".eE+-^()").find(c) == std::string_view::npos) break;
    ++run;
  }
  // Every such text has an exponent or a tower, and none is longer than a
  // few hundred characters: a long run of plain digits (a kept line's
  // typed number) is not read again at every length.
  constexpr std::size_t kLongestText = 512;
  const std::size_t marker = text.substr(0, run).find_first_of("eE^");
  if (marker == std::string_view::npos || run > kLongestText) return 0;
  for (std::size_t length = run; length > marker; --length) {
    if (IsWholeNumberText(text.substr(0, length))) return length;
  }
  return 0;
}

}  // namespace vrel
