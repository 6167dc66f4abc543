/*
 * Checks the number-text helpers against fixed tables of inputs and expected outputs, each test
 * looping over a local array and tagging every failure with its input. Atof, Atoi, IsIntegralText
 * and ReadNumber cover reading; FormatG, FormatF, Reprint, PlainDecimal and ShortestText cover
 * writing, and the last test covers the decimal-sign swap. ShortestText is also tied to ReadNumber
 * by a round trip over random bit patterns. The tests share only the two constants for infinity
 * and not-a-number and need no order among them.
 */
#include "entry/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN never equals itself, so it appears only where the output compared is a text; value checks go
// through std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct AtofCase {
  const char* text;
  double value;
};

// The mantissa stops at the first character that is not a digit or the one point, so "1/2" reads 1
// and "0x10" reads 0. "1e-x" keeps 1 because no digit follows the exponent sign. "1e999" and
// "1e-400" leave from_chars without a value and take strtod's infinity and zero.
TEST(NumberText, AtofReadsTheLeadingNumber) {
  const AtofCase cases[] = {
      {"o/1 0.7", 0.0},   {"1/2", 1.0},    {" 1/2", 1.0},     {"-.5", -0.5},
      {"5.", 5.0},        {".", 0.0},      {"-", 0.0},        {"", 0.0},
      {"o5", 0.0},        {"/5", 0.0},     {"?", 0.0},        {"12.25.5", 12.25},
      {"+3", 3.0},        {" \t7", 7.0},   {"1e+010", 1e10},  {"1.23457e+006", 1234570.0},
      {"2E-3x", 0.002},   {"1e", 1.0},     {"1e+", 1.0},      {"1e-x", 1.0},
      {"0x10", 0.0},      {"1e999", kInf}, {"-1e999", -kInf}, {"1e-400", 0.0},
      {"0.250000", 0.25}, {"2.5; ?", 2.5}, {"inf", kInf},     {"-inf", -kInf},
      {"Infinity", kInf}, {"INF5", kInf},  {"in", 0.0},       {"-0", -0.0},
  };
  for (const AtofCase& c : cases) {
    const double v = Atof(c.text);
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    // EXPECT_EQ holds -0.0 equal to 0.0, so the sign bit is compared separately; only this tells
    // "-0" from "0".
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << '"' << c.text << '"';
  }
}

TEST(NumberText, AtofReadsNotANumberInAnyCase) {
  // " NAN(1)" reads NaN because the three letters after the blank match and whatever follows them
  // is ignored.
  for (const char* text : {"nan", "NaN", "-nan", " NAN(1)"}) {
    EXPECT_TRUE(std::isnan(Atof(text))) << text;
  }
  // "na" is shorter than the word, so HasWordAt fails, no digit is found and the result is 0.
  EXPECT_FALSE(std::isnan(Atof("na")));
}

TEST(NumberText, AtofKeepsLongNumeralsExact) {
  // A long typed token: strtod rounds correctly however many digits it has.
  EXPECT_EQ(Atof("0.1000000000000000000000000000000000000001"), 0.1);
  EXPECT_EQ(Atof("1" + std::string(300, '0')), 1e300);
  // Four hundred nines lie past the doubles' range, so from_chars fails and strtod_l supplies the
  // infinity.
  EXPECT_EQ(Atof(std::string(400, '9')), kInf);
}

// Wrapping is modulo 2^32: "2147483648" is 2^31 and lands on INT_MIN, "4294967297" leaves 1, and
// "-4294967295" gives 0u - 4294967295 = 1; "1e+010" stops at 'e'.
TEST(NumberText, AtoiReadsSignAndDigitsWrappingAt32Bits) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"123", 123},
      {"-45x", -45},
      {"  7", 7},
      {"+8", 8},
      {"2.9", 2},
      {"1/2", 1},
      {"o3", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MIN},
      {"4294967297", 1},
      {"-4294967295", 1},
      {"1e+010", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Atoi(c.text), c.value) << '"' << c.text << '"';
}

// "2.0000000000001" differs from Atoi's 2 by 1e-13, under 1e-12, so it counts as integral.
// "2147483648" wraps to INT_MIN in Atoi and is far from Atof's value. NaN fails the comparison, so
// "nan" is not integral.
TEST(NumberText, IntegralTextComparesAtofWithAtoi) {
  const struct {
    const char* text;
    bool integral;
  } cases[] = {
      {"2.0000000000001", true},
      {"2.000001", false},
      {"0.500000", false},
      {"3", true},
      {"-3", true},
      {"3.000000", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"4294967296", false},
      {"10000000000", false},
      {"-1e+010", false},
      {"inf", false},
      {"nan", false},
      {"1.9999999999999", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsIntegralText(c.text), c.integral) << c.text;
}

// 1234567 comes from to_chars as "1.23457e+06", and WidenExponent pads it to "e+006". -kNaN still
// gives "nan" because NonFinite ignores the sign.
TEST(NumberText, FormatGWritesThreeExponentDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {16.0, "16"},
      {1e10, "1e+010"},
      {1234567.0, "1.23457e+006"},
      {1e-5, "1e-005"},
      {0.0001, "0.0001"},
      {100000.0, "100000"},
      {1000000.0, "1e+006"},
      {1.0 / 3.0, "0.333333"},
      {std::pow(2.0, 0.25), "1.18921"},
      {-0.25, "-0.25"},
      {1e100, "1e+100"},
      {1.5e308, "1.5e+308"},
      {1e-300, "1e-300"},
      {4.9406564584124654e-324, "4.94066e-324"},
      {0.0, "0"},
      {-0.0, "-0"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNaN, "nan"},
      {-kNaN, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatG(c.value), c.text) << c.value;
}

TEST(NumberText, FormatFWritesSixDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.25, "0.250000"},
      {-0.25, "-0.250000"},
      {1.0 / 1.5, "0.666667"},
      {2.0, "2.000000"},
      {1e20, "100000000000000000000.000000"},
      {1e-7, "0.000000"},
      {-0.0, "-0.000000"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNaN, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatF(c.value), c.text) << c.value;
  // The largest double needs all its 309 integer digits.
  EXPECT_EQ(FormatF(std::numeric_limits<double>::max()).size(), 309u + 7u);
}

struct ReprintCase {
  const char* text;
  int n;
  const char* shown;
};

// For "1e+010" with n 6, e = 11 > 6 picks the exponential form; the kept digits "100000" lose
// their zeros but the point stays, giving "1.e+010". For "0.01", e = -1 < 0 also picks it.
TEST(NumberText, ReprintShowsDocumentedExamples) {
  const ReprintCase cases[] = {
      {"16", 2, "16"},
      {"0.5", 3, "0.5"},
      {"-2", 2, "-2"},
      {"0.333333", 8, "0.333333"},
      {"1.23457e+006", 12, "1234570"},
      {"1e+010", 6, "1.e+010"},
      {"0.01", 4, "1.e-002"},
      {"0.05", 4, "5.e-002"},
      {"0.25", 4, "0.25"},
      // Result tokens of the output: pairs are re-printed with the pair's length.
      {"-0.25", 5, "-0.25"},
      {"0.333333; 3", 11, "0.333333"},
      {"2.5; ?", 6, "2.5"},
      {"0", 1, "0"},
      {"?", 1, "0"},
  };
  for (const ReprintCase& c : cases) {
    EXPECT_EQ(Reprint(c.text, c.n), c.shown) << c.text << " with " << c.n;
  }
}

// For "1235" with n 3, e = 4 > 3: "123" rounds up on the '5' to "124", giving "1.24e+003". For
// "9.99" with n 2, "99" carries to "100" and e becomes 2, so there are no decimals and the text is
// "10".
TEST(NumberText, ReprintChoosesFormAndRounds) {
  const ReprintCase cases[] = {
      // Fixed form while the integer digits fit in n.
      {"1e+010", 11, "10000000000"},
      {"1e+010", 10, "1.e+010"},
      {"123.456", 4, "123.5"},
      {"0.123456789", 3, "0.123"},
      {"0.1", 1, "0.1"},
      {"1235", 3, "1.24e+003"},
      {"1234567", 3, "1.23e+006"},
      {"0.0999", 3, "9.99e-002"},
      {"1e-300", 6, "1.e-300"},
      {"1e+300", 6, "1.e+300"},
      // A carry at the cut adds a digit in front.
      {"9.99", 2, "10"},
      {"99.9", 2, "100"},
      {"0.96", 1, "1"},
      {"0.996", 2, "1"},
      // In the exponential form the carry moves into the exponent.
      {"9.99e+010", 2, "1.e+011"},
      {"0.0996", 2, "1.e-001"},
      // n of one leaves no point in the exponential form.
      {"1e+010", 1, "1e+010"},
      {"25", 1, "3e+001"},
      // Digits past the 17th are zeros, however large n is.
      {"0.1", 30, "0.10000000000000001"},
      {"123456789012345678901", 25, "123456789012345680000"},
      {"3", 1000000, "3"},
      {"0.05", INT_MAX, "5.0000000000000003e-002"},
  };
  for (const ReprintCase& c : cases) {
    EXPECT_EQ(Reprint(c.text, c.n), c.shown) << c.text << " with " << c.n;
  }
  // e = 301 ≤ n keeps the fixed form; the 17 rounded digits are followed by 284 zeros, since
  // digit() gives '0' past the kept ones.
  EXPECT_EQ(Reprint("2.5e+300", INT_MAX), "25000000000000001" + std::string(284, '0'));
}

// "-0.000000" reads as -0.0, so the sign is written; the zero decimals and the point are then
// stripped, leaving "-0". "-nan" loses its sign through NonFinite.
TEST(NumberText, ReprintKeepsSignedZeroAndNonFiniteTexts) {
  const ReprintCase cases[] = {
      {"-0", 2, "-0"},     {"-0.000000", 9, "-0"}, {"0.000000", 8, "0"}, {"inf", 3, "inf"},
      {"-inf", 4, "-inf"}, {"nan", 3, "nan"},      {"-nan", 4, "nan"},   {"1e999", 5, "inf"},
  };
  for (const ReprintCase& c : cases) {
    EXPECT_EQ(Reprint(c.text, c.n), c.shown) << c.text << " with " << c.n;
  }
}

// -0.0 gives "0" because the zero test returns before any sign is written. 1e-7 has digit "1" and
// exponent -7, so pointAt is -6 and six zeros follow "0.".
TEST(NumberText, PlainDecimalIsWhatTheKeysType) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1e-7, "0.0000001"},
      {-2.5, "-2.5"},
      {123456789, "123456789"},
      {1.5e20, "150000000000000000000"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {4.9999999, "4.9999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.text) << c.value;
  // Every such text reads back as the same double.
  for (const double v : {1.0 / 3, 2.0 / 3 * 1e-30, 6.02214076e23, -9.87654321e-5}) {
    EXPECT_EQ(std::stod(PlainDecimal(v)), v);
  }
}

// 2^53 itself reaches kExactIntegers and takes the exponent form. 1.5e-8, below 1e-7, takes it
// too, and its exponent gets no padding zeros, unlike FormatG's.
TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1234567000, "1234567000"},
      {18446744073709551616.0, "1.8446744073709552e+19"},
      // 2^53 - 1 is written whole; from 2^53 padding zeros would not be the value's.
      {9007199254740991.0, "9007199254740991"},
      {-9007199254740991.0, "-9007199254740991"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {1e20, "1e+20"},
      {123456789012345.6, "123456789012345.6"},
      {0.1, "0.1"},
      {1.4142135623730951, "1.4142135623730951"},
      {-2.5, "-2.5"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {1e-7, "0.0000001"},
      {1.5e-8, "1.5e-8"},
      {5e-324, "5e-324"},
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
  // Random 64-bit patterns cast to doubles reach subnormals and extreme exponents; the bitwise
  // comparison also tells -0 from 0. Non-finite patterns are skipped.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (!std::isfinite(v)) continue;
    const std::optional<double> back = ReadNumber(ShortestText(v));
    ASSERT_TRUE(back.has_value()) << ShortestText(v);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v));
  }
}

TEST(NumberText, ReadNumberTakesOnlyAWholeNumber) {
  EXPECT_EQ(ReadNumber("16"), 16.0);
  EXPECT_EQ(ReadNumber("-1.5e-3"), -1.5e-3);
  EXPECT_TRUE(std::isinf(*ReadNumber("inf")));
  EXPECT_TRUE(std::isnan(*ReadNumber("nan")));
  // " 1" fails the leading-blank test; "1 ", "1,5", "16?" and "1e" each leave from_chars stopping
  // before the end of the text.
  for (const char* text : {"", " 1", "1 ", "1,5", "16?", "x", "1e"}) {
    EXPECT_FALSE(ReadNumber(text).has_value()) << text;
  }
}

// 1234567000 prints as "1.23457e+009" under "%g", which reads back as 1234570000.
TEST(NumberText, ClassicDigitsAreTheValueOfTheShownText) {
  EXPECT_EQ(ClassicDigits(1234567000), 1234570000);
  EXPECT_EQ(ClassicDigits(1.4142135623730951), 1.41421);
  EXPECT_EQ(ClassicDigits(16), 16);
}

TEST(NumberText, DecimalSignIsTheLanguagesAndReplacesOnlyPoints) {
  EXPECT_EQ(DecimalSignOf(Language::kRussian), ',');
  EXPECT_EQ(DecimalSignOf(Language::kEnglish), '.');
  struct Case {
    const char* text;
    char sign;
    const char* shown;
  };
  // Only points change, so the exponent signs, brackets and question marks around them stay as
  // they were.
  const Case cases[] = {
      {"2 [3.5] 4 = 71.88504 ; ?", ',', "2 [3,5] 4 = 71,88504 ; ?"},
      {"1.2345e+3638334640024", ',', "1,2345e+3638334640024"},
      {"(10^)^7 1.5e+56", ',', "(10^)^7 1,5e+56"},
      {"o/1 0.7", ',', "o/1 0,7"},
      {"2 [3.5] 4", '.', "2 [3.5] 4"},
      {"", ',', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDecimalSign(c.text, c.sign), c.shown) << c.text;
}

}  // namespace
}  // namespace vrel
