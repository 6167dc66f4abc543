/*
 * Tests FormatExtended and ParseExtended against fixed texts and round trips, and
 * WholeNumberTextLength against paste texts. Values inside the doubles must format exactly as
 * FormatG at 6 digits and read back bit for bit at 17. Values beyond the doubles are built by
 * Tower from a sign, a layer and a top magnitude, and are checked by layer, sign and the ratio of
 * top magnitudes. Further cases cover plain decimals, exponent and tower forms, digit runs past
 * the doubles, refused texts and the length of a number text at the start of a paste.
 */
#include "entry/ext_number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "entry/number_text.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds the value straight from its parts. The cases show the meaning: layer 1 with mag 400 +
// log10(1.2345) formats as 1.2345e+400, so mag is the exponent, and layer -1 gives the value below
// one, 1.2345e-400.
ExtNumber Tower(std::int64_t layer, double mag, bool negative = false) {
  return ExtNumber::FromParts(negative, layer, mag);
}

TEST(ExtNumberText, WithinTheDoublesTheTextIsTodays) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           0.1,
                           123456789.0,
                           1e-5,
                           1e10,
                           -2.5e300,
                           DBL_MAX,
                           DBL_MIN,
                           4.9406564584124654e-324,
                           kInf,
                           -kInf,
                           std::numeric_limits<double>::quiet_NaN()};
  // The list holds both signed zeros, the smallest subnormal, DBL_MAX, both infinities and a NaN,
  // so each edge of FormatG is held to the same text.
  for (double d : values) {
    EXPECT_EQ(FormatExtended(d, 6), FormatG(d)) << d;
    // Seventeen digits read back to the same double, bit for bit.
    const auto back = ParseExtended(FormatExtended(d, 17));
    ASSERT_TRUE(back.has_value()) << FormatExtended(d, 17);
    ASSERT_TRUE(back->FitsDouble());
    // A NaN has no one bit pattern to compare against, so only IsNaN is checked.
    if (std::isnan(d)) {
      EXPECT_TRUE(back->IsNaN());
    } else {
      // Comparing bit patterns instead of values tells -0.0 from 0.0, which compare equal, so the
      // sign of zero must survive the trip.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back->Mag()), std::bit_cast<std::uint64_t>(d)) << d;
    }
  }
  // With 12 digits, 1e10 has an exponent below the precision and is written plainly; the last line
  // shows the exponent padded to three digits, as FormatG writes it.
  EXPECT_EQ(FormatExtended(1e10, 12), "10000000000");
  EXPECT_EQ(FormatExtended(1.5e300, 3), "1.5e+300");
  EXPECT_EQ(FormatExtended(1e-5, 3), "1e-005");
}

TEST(ExtNumberText, EachFormBeyondTheDoubles) {
  // f is log10 of the mantissa 1.2345, about 0.0915, so 400 + f is the top magnitude of
  // 1.2345e+400 and 400 - f that of 1.2345e-400.
  const double f = std::log10(1.2345);
  // Worked forms: mag 3638334640024.5 leaves the double about two digits of fraction, so 10^0.5
  // shows as 3.2; layer 3 writes three tens, while layer 4 writes its four as "(10^)^4", since
  // that passes kMaxWrittenTens.
  const struct {
    ExtNumber value;
    const char* text;
  } cases[] = {
      {Tower(1, 400.0 + f), "1.2345e+400"},
      {Tower(1, 400.0 + f, true), "-1.2345e+400"},
      {Tower(-1, 400.0 - f), "1.2345e-400"},
      {Tower(-1, 400.0 - f, true), "-1.2345e-400"},
      {Tower(1, 3638334640024.0 + 0.5), "3.2e+3638334640024"},  // two digits held
      {Tower(1, 1.2345e20), "10^1.2345e+20"},
      {Tower(2, 400.0 + f), "10^1.2345e+400"},
      {Tower(2, 1.2345e56), "10^10^1.2345e+56"},
      {Tower(3, 1.2345e56), "10^10^10^1.2345e+56"},
      {Tower(4, 1.2345e56), "(10^)^4 1.2345e+56"},
      {Tower(7, 1.2345e56, true), "-(10^)^7 1.2345e+56"},
      {Tower(5, 1000.0), "(10^)^4 1e+1000"},
      {Tower(-1, 1.2345e20), "10^-1.2345e+20"},
      {Tower(-2, 400.0 + f), "10^-1.2345e+400"},
      {Tower(-2, 1.2345e56), "10^-10^1.2345e+56"},
      {Tower(-3, 1.2345e56), "10^-10^10^1.2345e+56"},
      {Tower(-9, 1.2345e56), "10^-(10^)^8 1.2345e+56"},
      {ExtNumber::Largest(), "(10^)^9000000000000000 1.79769e+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatExtended(c.value, 6), c.text);
    const auto back = ParseExtended(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(back->Layer(), c.value.Layer()) << c.text;
    EXPECT_EQ(back->IsNegative(), c.value.IsNegative()) << c.text;
    // Six digits are printed, so the read-back top magnitude need only agree to about 1e-5.
    EXPECT_NEAR(back->Mag() / c.value.Mag(), 1.0, 1e-5) << c.text;
  }
  // A carry of the mantissa moves the exponent.
  EXPECT_EQ(FormatExtended(Tower(1, 401.0 - 1e-9), 6), "1e+401");
  EXPECT_EQ(FormatExtended(Tower(-1, 400.0 + 1e-9), 6), "1e-400");
}

TEST(ExtNumberText, SeventeenDigitsReadBackToTheSameTopMagnitude) {
  // Layers from -5 to 40 and both extremes must read back at 17 digits to a relative 1e-14 of the
  // top magnitude.
  const ExtNumber values[] = {
      Tower(1, 308.3),
      Tower(1, 12345.678901234),
      Tower(1, 9.87654321e14),
      Tower(1, 5e15),
      Tower(1, DBL_MAX),
      Tower(2, 309.0),
      Tower(2, 777.123456789),
      Tower(2, 3e200),
      Tower(3, 5e10),
      Tower(6, 1234.5678),
      Tower(-1, 323.7),
      Tower(-1, 4e20),
      Tower(-2, 500.25),
      Tower(-5, 1e100, true),
      Tower(40, 2e300, true),
      ExtNumber::Largest(),
      ExtNumber::SmallestPositive(),
  };
  for (const ExtNumber& x : values) {
    const std::string text = FormatExtended(x, 17);
    const auto back = ParseExtended(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->Layer(), x.Layer()) << text;
    EXPECT_EQ(back->IsNegative(), x.IsNegative()) << text;
    EXPECT_NEAR(back->Mag() / x.Mag(), 1.0, 1e-14) << text;
  }
}

// These compare Mag exactly. "(10^)^3 2" equals 10^10^10^2, that is 10^(1e100), Tower(1, 1e100);
// "(10^)^0 7" is plain 7; a zero mantissa stays 0 whatever its exponent; a count of tens too large
// to hold reads as infinity, and its reciprocal tower as zero.
TEST(ExtNumberText, ReadsPlainDecimalsExponentsAndTowers) {
  const struct {
    const char* text;
    ExtNumber value;
  } cases[] = {
      {"42", 42.0},
      {"  -0.5 ", -0.5},
      {"+3.", 3.0},
      {".25", 0.25},
      {"1e+010", 1e10},
      {"1E5", 1e5},
      {"1e-320", 1e-320},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"0e+99999999999", 0.0},
      {"10^2", 100.0},
      {"10^-2", 0.01},
      {"10^10^2", 1e100},
      {"10^10^10^2", Tower(1, 1e100)},
      {"(10^)^3 2", Tower(1, 1e100)},
      {"(10^)^0 7", 7.0},
      {"1e+400", Tower(1, 400.0)},
      {"1e-400", Tower(-1, 400.0)},
      {"2.5E+1000000", Tower(1, 1e6 + std::log10(2.5))},
      {"(10^)^99999999999999999999 2", kInf},
      {"10^-(10^)^99999999999999999999 2", 0.0},
  };
  for (const auto& c : cases) {
    const auto x = ParseExtended(c.text);
    ASSERT_TRUE(x.has_value()) << c.text;
    EXPECT_EQ(x->Layer(), c.value.Layer()) << c.text;
    EXPECT_EQ(x->IsNegative(), c.value.IsNegative()) << c.text;
    EXPECT_EQ(x->Mag(), c.value.Mag()) << c.text;
  }
  EXPECT_TRUE(ParseExtended("nan")->IsNaN());
  // An exponent of more than 308 digits is itself beyond the doubles.
  const auto deep = ParseExtended("1e+1" + std::string(400, '0'));
  ASSERT_TRUE(deep.has_value());
  EXPECT_EQ(deep->Layer(), 2);
  EXPECT_NEAR(deep->Mag(), 400.0, 1e-12);
}

// A run of digits as the keys type it, without an exponent: beyond the
// doubles it is its value, not an infinity.
TEST(ExtNumberText, ReadsLongDigitRunsAsTheirValue) {
  // Leading zeros add nothing: "000" and 309 nines is just under 10^309, so its log10 is 309
  // within the tolerance.
  const struct {
    std::string text;
    double log10;  // of the value
  } cases[] = {
      {"1" + std::string(400, '0'), 400.0},
      {"-25" + std::string(399, '0') + ".75", std::log10(2.5) + 400.0},
      {"000" + std::string(309, '9'), 309.0},
      {"31415926535897932384626" + std::string(300, '0'), std::log10(3.1415926535897932) + 322.0},
  };
  for (const auto& c : cases) {
    const auto x = ParseExtended(c.text);
    ASSERT_TRUE(x.has_value()) << c.text;
    EXPECT_EQ(x->Layer(), 1) << c.text;
    EXPECT_EQ(x->IsNegative(), c.text.front() == '-') << c.text;
    // The tolerance scales with the log10, 1e-13 of it, about 4e-11 at 400.
    EXPECT_NEAR(x->Mag(), c.log10, 1e-13 * c.log10) << c.text;
  }
  // Up to the largest double the C library's reading stays.
  EXPECT_EQ(ParseExtended("1" + std::string(308, '0'))->ToDouble(), 1e308);
}

TEST(ExtNumberText, RefusesWhatIsNotANumber) {
  // Among these, "(10^)^5" has a count but no number after it, "5 6" and "1e+400x" leave a
  // trailing rest, and "0x10" is not a decimal.
  for (const char* text : {"", " ", "-", "e5", "1e", "1e+", "1.2.3", "10^", "(10^)^ 5", "(10^)^5",
                           "(10^)^x 5", "1e+400x", "10^^3", "0x10", "5 6", "--5", "? "}) {
    EXPECT_FALSE(ParseExtended(text).has_value()) << '"' << text << '"';
  }
}

// Where a paste finds a whole number text: the longest one at the start,
// over the blank of a tall tower, never a plain decimal or a power that a
// double holds.
TEST(ExtNumberText, WholeNumberTextsAtTheStartOfAText) {
  // The length stops at the first character that no longer extends the text: "1e+400+2" gives 6
  // and "10^1e+400^2" gives 9. "10^3" and "12345" give 0 because keys type them, "2^1e+400"
  // because only a base of ten makes a tower.
  const struct {
    std::string_view text;
    std::size_t length;
  } cases[] = {
      {"1.5e+400 [2] 2", 8},
      {"1.5e+400*2", 8},
      {"1e+400+2", 6},
      {"-1e+400", 7},
      {"1e5", 3},
      {"2.5E-5+1", 6},
      {"10^10^1.2345e+56 [2]", 16},
      {"10^-10^1.2e+56", 14},
      {"(10^)^7 1.2345e+56 [2] 1", 18},
      {"-(10^)^7 1.2e+56", 16},
      {"10^1e+400^2", 9},
      {"(10^)^7 [2] 1", 0},
      {"10^3", 0},
      {"10^3=", 0},
      {"2^1e+400", 0},
      {"12345", 0},
      {"1e", 0},
      {"1e+", 0},
      {"e5", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumberTextLength(c.text), c.length) << c.text;
  }
  // A kept line's long typed number is no such text, and is not read again
  // at every length (20,000-digit lines once took the history minutes).
  const std::string digits(200000, '7');
  // A run of 200,000 digits with no exponent is a plain decimal and gives 0.
  EXPECT_EQ(WholeNumberTextLength(digits + " [2] 3"), 0u);
  // An exponent form whose exponent runs on for 600 more digits before " [2] 3" also gives 0.
  EXPECT_EQ(WholeNumberTextLength("1e+400" + digits.substr(0, 600) + " [2] 3"), 0u);
  // IsWholeNumberText takes the whole text, so a blank at either end refuses it, and "inf", which
  // ParseExtended reads, is no such text.
  EXPECT_FALSE(IsWholeNumberText(" 1e+400"));
  EXPECT_FALSE(IsWholeNumberText("1e+400 "));
  EXPECT_FALSE(IsWholeNumberText("inf"));
}

}  // namespace
}  // namespace vrel
