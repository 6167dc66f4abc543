// "=" in the extended range: the reference table of whole evaluations
// (testdata/extended_equals.txt, from tools/gen_ext_reference.py), the same
// answers as the classic range wherever the doubles hold them, typed terms
// beyond the doubles, and extended values through the calculator, its
// texts and the kept notation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/ext_number_text.h"
#include "evaluate/calculator.h"
#include "evaluate/evaluation.h"
#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "evaluate/rank_samples.h"
#include "test_support/ext_agrees.h"

namespace vrel {
namespace {

// The reason a sample or value shows in Russian, empty where there is a value.
template <typename Sample>
std::string ReasonOf(const Sample& s) {
  return s.value || s.extValue ? std::string() : ReasonText(s.messages, Language::kRussian);
}

struct EqualsRow {
  int line = 0;
  std::string kind;
  std::vector<std::string> terms;
  std::string number;
  std::string operation;
};

std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

std::vector<EqualsRow> ReadEqualsTable() {
  std::ifstream in(VREL_EXTENDED_EQUALS);
  EXPECT_TRUE(in) << "cannot read " << VREL_EXTENDED_EQUALS;
  std::vector<EqualsRow> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream parts(text);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() != 4) {
      ADD_FAILURE() << "extended_equals.txt:" << line << ": not four fields";
      continue;
    }
    EqualsRow row{line, fields[0], {}, fields[2], fields[3]};
    std::stringstream terms(fields[1]);
    for (std::string term; std::getline(terms, term, '|');) row.terms.push_back(Trimmed(term));
    rows.push_back(row);
  }
  return rows;
}

// A result against the table's text: "*" is not checked, "?" must be
// unknown, a number must agree to 10 digits of its top magnitude.
void ExpectResult(const ResultValue& result, const std::string& expected,
                  const std::string& where) {
  if (expected == "*") return;
  if (expected == "?") {
    EXPECT_TRUE(result.IsUnknown()) << where << ": " << result.token << ", expected ?";
    return;
  }
  const std::optional<ExtNumber> want = ParseExtended(expected);
  ASSERT_TRUE(want.has_value()) << where << ": the table's " << expected << " does not read";
  const std::optional<ExtNumber> got = result.Value();
  ASSERT_TRUE(got.has_value()) << where << ": " << result.token << ", expected " << expected;
  EXPECT_TRUE(AgreesToTenDigits(*got, *want))
      << where << ": " << FormatExtended(*got, 17) << ", expected " << expected;
}

TEST(ExtendedEquals, EveryRowOfTheReferenceTable) {
  const std::vector<EqualsRow> rows = ReadEqualsTable();
  ASSERT_GE(rows.size(), 200u);
  for (const EqualsRow& row : rows) {
    const std::string where = "extended_equals.txt:" + std::to_string(row.line);
    const CommittedTerms terms{row.terms, row.terms.size() == 3};
    const Evaluation e = EvaluateEquals(terms, NumberRange::kExtended);
    ASSERT_EQ(e.kind, EvaluationKind::kResults) << where;
    ASSERT_EQ(e.results.size(), 2u) << where;
    ExpectResult(e.results[0], row.number, where);
    ExpectResult(e.results[1], row.operation, where);
    if (row.kind == "no-rule") {
      EXPECT_EQ(e.messages, std::vector<EvalMessage>{{MessageId::kUnknownOperation}}) << where;
    }
    if (row.kind == "no-root") {
      EXPECT_EQ(e.messages, std::vector<EvalMessage>{{MessageId::kNoSuperRoot}}) << where;
    }
  }
}

// Within the doubles the two ranges are one: the same rule, results,
// messages and picture, unless the classic range ran out of doubles: in a
// result, or on the way (the roots of o/1 square 1e+300 and find none).
bool ClassicRanOut(const CommittedTerms& terms, const Evaluation& classic) {
  bool allUnknown = true;
  for (const ResultValue& result : classic.results) {
    for (const std::optional<ExtNumber>& v : result.values) allUnknown = allUnknown && !v;
  }
  for (const std::string& term : terms.tokens) {
    if (allUnknown && term.find("e+300") != std::string::npos) return true;
  }
  for (const EvalMessage& m : classic.messages) {
    if (m.id == MessageOf(EngineError::kPowOverflow) ||
        m.id == MessageOf(EngineError::kPowUnderflow) || m.id == MessageId::kInfinite) {
      return true;
    }
  }
  for (const ResultValue& result : classic.results) {
    for (const std::optional<ExtNumber>& v : result.values) {
      if (v && (v->IsInf() || v->IsZero())) return true;
    }
  }
  return false;
}

// "o4" is left out of the values: the super-root answers in the extended
// range only, where the classic range keeps its "?".
TEST(ExtendedEquals, WithinTheDoublesBothRangesAnswerAlike) {
  const char* const values[] = {"0",   "1",    "2",   "3",   "4",    "5",        "0.5",    "0.25",
                                "0.8", "1.25", "1.5", "2.5", "3.5",  "4.5",      "0.7",    "-0.5",
                                "-1",  "-1.5", "-2",  "-3",  "12",   "0.333333", "1e+300", "1e-300",
                                "7",   "10",   "1/3", "o2",  "o1.5", "o/1 0.7",  "1/4",    "o3"};
  std::mt19937 rng(4711);
  const auto pick = [&rng, &values] {
    return std::string(values[std::uniform_int_distribution<std::size_t>(0, 31)(rng)]);
  };
  int compared = 0;
  for (int run = 0; run < 4000; ++run) {
    const std::size_t count = 3 + run % 2;
    CommittedTerms terms{{}, rng() % 2 == 0};
    for (std::size_t i = 0; i < count; ++i) terms.tokens.push_back(pick());
    const Evaluation classic = EvaluateEquals(terms);
    if (ClassicRanOut(terms, classic)) continue;
    ++compared;
    const Evaluation extended = EvaluateEquals(terms, NumberRange::kExtended);
    EXPECT_EQ(extended, classic) << EvaluationNotation(classic, Digits::kFull) << " ("
                                 << classic.rule << "), extended "
                                 << EvaluationNotation(extended, Digits::kFull) << " ("
                                 << extended.rule << ")";
  }
  EXPECT_GT(compared, 3000);
}

TEST(ExtendedEquals, TypedNumbersBeyondTheDoublesAreTakenOnlyThere) {
  const std::string huge = "1" + std::string(400, '0');
  const CommittedTerms terms{{huge, "2", "3"}, true};
  EXPECT_EQ(EvaluateEquals(terms).kind, EvaluationKind::kRefused);

  const Evaluation e = EvaluateEquals(terms, NumberRange::kExtended);
  ASSERT_EQ(e.kind, EvaluationKind::kResults);
  ASSERT_TRUE(e.results.front().Value().has_value());
  EXPECT_TRUE(AgreesToTenDigits(*e.results.front().Value(), *ParseExtended("3e+400")));
  EXPECT_EQ(e.results.front().token, "3e+400");
  EXPECT_EQ(e.results.front().Number(), std::nullopt);  // no double holds it

  // Each text form of an operand: a whole exponent, a short and a tall tower.
  // term [2] 1 is the term itself, written as the texts write it (a
  // mantissa keeps only the digits its exponent leaves it).
  const struct {
    const char* term;
    const char* result;
  } forms[] = {{"1.2345e+3638334640024", "1.2e+3638334640024"},
               {"10^10^1.2345e+56", "10^10^1.2345e+56"},
               {"(10^)^7 1.2345e+56", "(10^)^7 1.2345e+56"},
               {"-1.5e+400", "-1.5e+400"}};
  for (const auto& form : forms) {
    const Evaluation same = EvaluateEquals({{form.term, "2", "1"}, true}, NumberRange::kExtended);
    ASSERT_EQ(same.kind, EvaluationKind::kResults) << form.term;
    EXPECT_EQ(ResultText(same.results.front(), false, Digits::kClassic), form.result);
  }
}

// A typed whole number above 2^31 is not whole to full counting, on either
// side of the largest double: both take the rule of equal operations.
TEST(ExtendedEquals, TypedTermsEitherSideOfTheDoublesTakeTheSameRule) {
  const struct {
    std::string term;
    const char* number;
  } cases[] = {{"1" + std::string(300, '0'), "1e+300"},
               {"1" + std::string(309, '0'), "1e+309"},
               {"3" + std::string(308, '0'), "3e+308"},
               {"-7" + std::string(400, '0'), "-7e+400"}};
  for (const auto& c : cases) {
    const Evaluation e = EvaluateEquals({{c.term, "2", "1"}, true}, NumberRange::kExtended);
    ASSERT_EQ(e.kind, EvaluationKind::kResults) << c.number;
    EXPECT_EQ(e.rule, "equal operations, any rank") << c.number;
    ASSERT_TRUE(e.results.front().Value().has_value()) << c.number;
    EXPECT_TRUE(AgreesToTenDigits(*e.results.front().Value(), *ParseExtended(c.number)))
        << c.number << ": " << e.results.front().token;
  }
  // Below 2^31 a whole number still counts.
  const Evaluation small = EvaluateEquals({{"12", "2", "3"}, true}, NumberRange::kExtended);
  EXPECT_EQ(small.rule.rfind("full counting", 0), 0u) << small.rule;
}

// The last digit of a result text lies within one unit of the reference
// value: the tens in front are taken off both, then the last number of the
// text (a double, or a mantissa and a whole exponent) is compared in units
// of its last digit. The reference's own mag rounding is allowed for.
::testing::AssertionResult LastDigitWithinOneUnit(const std::string& shown,
                                                  const ExtNumber& reference) {
  std::string_view rest = shown;
  ExtNumber r = reference;
  if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
  r = Abs(r);
  for (;;) {
    if (rest.starts_with("(10^)^")) {
      rest.remove_prefix(6);
      const std::size_t space = rest.find(' ');
      const int tens = std::stoi(std::string(rest.substr(0, space)));
      rest.remove_prefix(space + 1);
      for (int i = 0; i < tens; ++i) r = ExtNumber::Log10OfMagnitude(r);
    } else if (rest.starts_with("10^-")) {
      rest.remove_prefix(4);
      r = ExtNumber::Log10OfMagnitude(r);
    } else if (rest.starts_with("10^")) {
      rest.remove_prefix(3);
      r = ExtNumber::Log10OfMagnitude(r);
    } else {
      break;
    }
  }
  const std::string token(rest);
  const std::size_t e = token.find('e');
  const std::string mantissa = token.substr(0, e);
  int digits = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9' || (leading && c == '0')) continue;
    leading = false;
    ++digits;
  }
  // Without a point, trailing zeros only place the digits (9953410000).
  if (mantissa.find('.') == std::string::npos) {
    for (std::size_t i = mantissa.size(); i > 0 && mantissa[i - 1] == '0' && digits > 1; --i) {
      --digits;
    }
  }
  const double m = std::stod(mantissa);
  const double exponent = e == std::string::npos ? 0.0 : std::stod(token.substr(e + 1));
  // The reference's mantissa over the same power of ten.
  double wanted = 0.0;
  double slack = 0.0;
  if (r.FitsDouble()) {
    wanted = r.ToDouble() / std::pow(10.0, exponent);
    slack = 4e-16 * std::fabs(wanted);
  } else {
    const double log10r = r.Layer() > 0 ? r.Mag() : -r.Mag();
    wanted = std::pow(10.0, log10r - exponent);
    slack = std::fabs(wanted) * std::log(10.0) * 2 * (std::nextafter(r.Mag(), INFINITY) - r.Mag());
  }
  const double unit =
      std::pow(10.0, std::floor(std::log10(std::fabs(m == 0.0 ? 1.0 : m))) - digits + 1);
  if (std::fabs(m - wanted) <= unit + slack) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << shown << ": mantissa " << m << " against " << wanted
                                       << ", more than a unit " << unit << " apart";
}

// Folds whose error grows step by step: every text, with six digits and
// with all, shows only digits that are right (references from mpmath,
// testdata/shown_digits.txt).
TEST(ExtendedEquals, IllConditionedFoldsShowOnlyRightDigits) {
  std::ifstream in(VREL_SHOWN_DIGITS);
  ASSERT_TRUE(in) << VREL_SHOWN_DIGITS;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) f.push_back(field);
    ASSERT_EQ(f.size(), 4u) << line;
    const std::optional<ExtNumber> reference = ParseExtended(f[3]);
    ASSERT_TRUE(reference.has_value()) << line;
    for (const Digits digits : {Digits::kClassic, Digits::kFull}) {
      // After another line, as a user would have it.
      const Evaluation before = EvaluateEquals({{"-2.5", "3", "3"}, true}, NumberRange::kExtended);
      ASSERT_EQ(ResultText(before.results.front(), false, digits), "-15.625");
      const Evaluation e = EvaluateEquals({{f[0], f[1], f[2]}, true}, NumberRange::kExtended);
      ASSERT_EQ(e.kind, EvaluationKind::kResults) << line;
      const std::string shown = ResultText(e.results.front(), false, digits);
      EXPECT_TRUE(LastDigitWithinOneUnit(shown, *reference))
          << f[0] << " [" << f[1] << "] " << f[2] << ", expected " << f[3];
    }
    ++rows;
  }
  EXPECT_GE(rows, 15);
}

TEST(ExtendedEquals, TheSuperRootTakesATowerBackToItsBase) {
  // 10 [4] 4 = 1e+1000, and its super-root at height 4 is 10 again; the
  // classic range has no rule for it.
  const Evaluation tower = EvaluateEquals({{"10", "4", "4"}, true}, NumberRange::kExtended);
  ASSERT_TRUE(tower.results.front().Value().has_value());
  const CommittedTerms back{{TypedNumber(*tower.results.front().Value()), "o4", "4"}, true};
  const Evaluation root = EvaluateEquals(back, NumberRange::kExtended);
  EXPECT_EQ(root.rule, "super-root");
  EXPECT_EQ(root.picture, Picture::kLeftInverseFour);
  ASSERT_TRUE(root.results.front().Number().has_value());
  EXPECT_NEAR(*root.results.front().Number(), 10.0, 1e-13);
  EXPECT_TRUE(root.messages.empty());
  const Evaluation classic = EvaluateEquals({{"16", "o4", "3"}, true});
  EXPECT_EQ(classic.rule, "left inverse: no range rule");
  EXPECT_TRUE(classic.results.front().IsUnknown());
}

TEST(ExtendedEquals, ResultsOutOfTheDoublesStillSayWhatHappened) {
  // Past the top layer an overflow stays an overflow, and 0 / 0 stays a
  // result that is not defined.
  const Evaluation top =
      EvaluateEquals({{"10", "3", "(10^)^8999999999999999 1e+400"}, true}, NumberRange::kExtended);
  ASSERT_EQ(top.kind, EvaluationKind::kResults);
  EXPECT_TRUE(top.results.front().IsUnknown());
  EXPECT_FALSE(top.messages.empty());
  const Evaluation zero = EvaluateEquals({{"0", "1/2", "0"}, true}, NumberRange::kExtended);
  EXPECT_EQ(zero, EvaluateEquals({{"0", "1/2", "0"}, true}));
}

TEST(ExtendedEquals, TheCalculatorWritesAndKeepsExtendedValues) {
  HeadlessCalculator calc;
  EXPECT_EQ(calc.Calc().GetRange(), NumberRange::kClassic);
  calc.Calc().SetRange(NumberRange::kExtended);
  for (const char* word : {"1", "0", "PA", "4", "PA", "4", "="}) calc.Calc().PressWord(word);
  const std::optional<Evaluation>& e = calc.Calc().LastEvaluation();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(calc.State().Expression().Text(), "1044 = 10444 = 1e+1000? ");

  // The kept notation carries every digit and reads back to the same values.
  for (const Digits digits : {Digits::kClassic, Digits::kFull}) {
    const std::string kept = EvaluationNotation(*e, digits);
    EXPECT_EQ(kept, "10 [4] 4 = 1e+1000 ; ?");
    const std::optional<Evaluation> back = EvaluationFromNotation(kept);
    ASSERT_TRUE(back.has_value()) << kept;
    EXPECT_EQ(back->results, e->results);
    EXPECT_EQ(back->rewritten, e->rewritten);
  }
  // A value with more digits than six: full digits write them all.
  const Evaluation big =
      EvaluateEquals({{"2", "5", "4"}, true}, NumberRange::kExtended);  // 2^^... = 256^256
  EXPECT_EQ(EvaluationNotation(big, Digits::kClassic), "2 [5] 4 = 3.2317e+616 ; ?");
  const std::string full = EvaluationNotation(big, Digits::kFull);
  const std::optional<Evaluation> back = EvaluationFromNotation(full);
  ASSERT_TRUE(back.has_value()) << full;
  EXPECT_TRUE(AgreesToTenDigits(*back->results[0].Value(), *big.results[0].Value())) << full;
  EXPECT_EQ(HistoryRuns(*back, Digits::kFull), HistoryRuns(big, Digits::kFull));
}

TEST(ExtendedEquals, CurveSamplesBeyondTheDoubles) {
  // 10 [r] 400 passes 1.8e308 between ranks 2 and 3.
  const RankValue below = EvaluateAtRank(10, 2, 400, NumberRange::kExtended);
  ASSERT_TRUE(below.value.has_value());
  EXPECT_EQ(*below.value, 4000);
  const RankValue above = EvaluateAtRank(10, 3, 400, NumberRange::kExtended);
  EXPECT_FALSE(above.value.has_value());
  ASSERT_TRUE(above.extValue.has_value());
  EXPECT_EQ(FormatExtended(*above.extValue, 6), "1e+400");
  // The classic range has no value there, only the reason.
  const RankValue classic = EvaluateAtRank(10, 3, 400);
  EXPECT_FALSE(classic.value.has_value());
  EXPECT_FALSE(classic.extValue.has_value());
  EXPECT_FALSE(ReasonOf(classic).empty());
}

}  // namespace
}  // namespace vrel
