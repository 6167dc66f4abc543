// The rank plot's samples: the integral ranks are the plain operations, the
// rules meet without a jump where they should, refusals and infinities
// become gaps with their reason, and the ranks of a plot are well formed.
#include "evaluate/rank_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/exept.h"
#include "evaluate/case_rules.h"
#include "test_support/message_texts.h"

namespace vrel {
namespace {

// The reason a sample or value shows in Russian, empty where there is a value.
template <typename Sample>
std::string ReasonOf(const Sample& s) {
  return s.value || s.extValue ? std::string() : ReasonText(s.messages, Language::kRussian);
}

const std::string kPowOverflow = "pow overflow";
const std::string kPowDomain = "pow illegal argument of function";

// "=" prints six significant digits.
constexpr double kPrintedPrecision = 1e-5;

bool Near(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * std::fmax(std::fabs(a), std::fabs(b));
}

std::string Describe(const RankValue& v) {
  return v.value ? std::to_string(*v.value) : "no value (" + ReasonOf(v) + ")";
}

TEST(RankSamples, IntegralRanksAreAdditionMultiplicationAndPower) {
  const double pairs[][2] = {{2, 3},     {3, 2},  {1.5, 2.5}, {0.5, 3},        {7, 1.3},   {1, 5},
                             {10, 0.25}, {-2, 3}, {2, -3},    {123.456, 0.01}, {0.001, 4}, {9, 9}};
  for (const auto& [p1, p2] : pairs) {
    SCOPED_TRACE(std::to_string(p1) + ", " + std::to_string(p2));
    const double expected[] = {p1 + p2, p1 * p2, std::pow(p1, p2)};
    for (int rank = 1; rank <= 3; ++rank) {
      const RankValue v = EvaluateAtRank(p1, rank, p2);
      ASSERT_TRUE(v.value) << "rank " << rank << ": " << ReasonOf(v);
      EXPECT_TRUE(ReasonOf(v).empty());
      EXPECT_TRUE(Near(*v.value, expected[rank - 1], kPrintedPrecision))
          << "rank " << rank << ": " << *v.value << " != " << expected[rank - 1];
    }
  }
}

// Where the rules meet at 0.5, 1, 2, 3 and 4 the samples just below and
// just above agree, except at the joins listed here: a side without a value
// and why. Just below 0.5 there is no operation unless listed.
struct KnownGap {
  double p1, p2, join;
  const char* left;   // reason just below the join, or nullptr for a value
  const char* right;  // reason just above the join, or nullptr for a value
};

TEST(RankSamples, NoJumpWhereTheRulesMeet) {
  const double pairs[][2] = {{2, 3},   {3, 2}, {1.5, 2.5}, {0.5, 3}, {2, 4},
                             {7, 1.3}, {1, 5}, {10, 10},   {-2, 3},  {2, -3}};
  const KnownGap known[] = {
      // Equal terms: the rank just below 0.5 still gives the quotient 1.
      {10, 10, 0.5, nullptr, nullptr},
      // Above 3 the geometric mix needs rank 4, 10^(10^9) overflows.
      {10, 10, 3, nullptr, kPowOverflow.c_str()},
      {10, 10, 4, kPowOverflow.c_str(), kPowOverflow.c_str()},
      // Above 4 the mix needs rank 5: a repetition P2 times, and P2 is not whole.
      {1.5, 2.5, 4, nullptr, kMsgNotImplemented},
      {7, 1.3, 4, nullptr, kMsgNotImplemented},
      // 2 [5] 4 = 2 [4] (2 [4] (2 [4] 2)) overflows.
      {2, 4, 4, nullptr, kPowOverflow.c_str()},
      // A negative number has no fractional power: beyond multiplication the
      // mix takes a root of it, and only the whole ranks have values.
      {-2, 3, 2, nullptr, kPowDomain.c_str()},
      {-2, 3, 3, kPowDomain.c_str(), kPowDomain.c_str()},
      {-2, 3, 4, kPowDomain.c_str(), kPowDomain.c_str()},
      {2, -3, 2, nullptr, kPowDomain.c_str()},
      {2, -3, 3, kPowDomain.c_str(), nullptr},
      {2, -3, 4, nullptr, kMsgNotImplemented},
  };
  constexpr double kStep = 1e-7;
  for (const auto& [p1, p2] : pairs) {
    for (const double join : {0.5, 1.0, 2.0, 3.0, 4.0}) {
      SCOPED_TRACE(std::to_string(p1) + " [" + std::to_string(join) + "] " + std::to_string(p2));
      const char* leftReason = join == 0.5 ? kMsgUnknownOperation : nullptr;
      const char* rightReason = nullptr;
      for (const KnownGap& gap : known) {
        if (gap.p1 == p1 && gap.p2 == p2 && gap.join == join) {
          leftReason = gap.left;
          rightReason = gap.right;
        }
      }
      const RankValue left = EvaluateAtRank(p1, join - kStep, p2);
      const RankValue right = EvaluateAtRank(p1, join + kStep, p2);
      if (leftReason) {
        EXPECT_EQ(ReasonOf(left), leftReason) << Describe(left);
      } else {
        EXPECT_TRUE(left.value) << Describe(left);
      }
      if (rightReason) {
        EXPECT_EQ(ReasonOf(right), rightReason) << Describe(right);
      } else {
        EXPECT_TRUE(right.value) << Describe(right);
      }
      if (!leftReason && !rightReason && left.value && right.value) {
        EXPECT_TRUE(Near(*left.value, *right.value, 1e-4))
            << *left.value << " jumps to " << *right.value;
      }
      // And the join itself continues the side that has a value.
      const RankValue at = EvaluateAtRank(p1, join, p2);
      const RankValue& side = rightReason ? left : right;
      if (at.value && side.value) {
        EXPECT_TRUE(Near(*at.value, *side.value, 1e-4)) << *at.value << " vs " << *side.value;
      }
    }
  }
}

TEST(RankSamples, RefusedRanksAreGapsWithTheirMessage) {
  // Below -2 and between 0 and 0.5 no operation exists (but at 0.25, whose
  // reciprocal is whole, "=" finds a case).
  for (const double rank : {-3.0, -2.5, 0.1, 0.3, 0.4999}) {
    const RankValue v = EvaluateAtRank(2, rank, 3);
    EXPECT_FALSE(v.value) << rank;
    EXPECT_EQ(ReasonOf(v), kMsgUnknownOperation) << rank;
  }
  const std::vector<RankSample> samples = SampleRanks(2, 3, -3, 0.4, 9);
  for (const RankSample& s : samples) {
    EXPECT_NE(s.value.has_value(), !ReasonOf(s).empty()) << s.rank;
  }
  EXPECT_EQ(ReasonOf(samples.front()), kMsgUnknownOperation);
  EXPECT_EQ(ReasonOf(samples.back()), kMsgUnknownOperation);
}

TEST(RankSamples, InfinityAndNotANumberAreNeverValues) {
  struct Case {
    double p1, rank, p2;
    const char* reason;
  } const cases[] = {
      {5, 0.5, 0, kMsgDivisionByZero},
      {0, 0.5, 0, kMsgZeroByZero},
      {1e308, 1, 1e308, kMsgInfinite},
  };
  for (const Case& c : cases) {
    const RankValue v = EvaluateAtRank(c.p1, c.rank, c.p2);
    EXPECT_FALSE(v.value) << c.reason << ": " << *v.value;
    EXPECT_EQ(ReasonOf(v), c.reason);
  }
}

// The reason is told in the language asked for, from the message table, and
// its code names the message whatever the language.
TEST(RankSamples, ReasonsInEitherLanguageWithTheirCodes) {
  struct Case {
    double p1, rank, p2;
    const char* english;
    const char* code;
  } const cases[] = {
      {2, -3, 3, "Unknown operation!", "unknown-operation"},
      {10, 4, 10, "Power: the result is too large (overflow)", "overflow"},
      {5, 0.5, 0, "Division by zero: the result is infinite", "division-by-zero"},
      {0, 0.5, 0, "The result is not defined: 0 divided by 0", "zero-by-zero"},
      {-2, 2.5, 3, "Power: the result is not a real number", "not-real"},
  };
  for (const Case& c : cases) {
    const RankValue v = EvaluateAtRank(c.p1, c.rank, c.p2);
    ASSERT_FALSE(v.value) << c.code;
    EXPECT_EQ(ReasonText(v.messages, Language::kEnglish), c.english);
    EXPECT_EQ(ReasonText(v.messages, Language::kRussian),
              MessageText(v.messages.front().id, Language::kRussian));
    EXPECT_EQ(ReasonCode(v.messages), c.code);
  }
  // "=" gave "?" and said nothing.
  EXPECT_EQ(ReasonText({}, Language::kEnglish), "?");
  EXPECT_EQ(ReasonCode({}), "unknown");
}

// Codes are for scripts: one a message, distinct, lower-case words with "-"
// (no comma, quote or ";" that would need quoting or split a joined code).
TEST(RankSamples, EveryMessageHasItsOwnPlainCode) {
  std::set<std::string_view> seen;
  for (int i = 0; i <= static_cast<int>(MessageId::kNumberTooLarge); ++i) {
    const std::string_view code = MessageCode(static_cast<MessageId>(i));
    EXPECT_FALSE(code.empty()) << i;
    EXPECT_TRUE(seen.insert(code).second) << code;
    EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos)
        << code;
    EXPECT_NE(code, "unknown") << "kept for a result without a message";
  }
}

TEST(RankSamples, TermsThatNoKeyCanTypeAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(EvaluateAtRank(inf, 2, 3), std::invalid_argument);
  EXPECT_THROW(EvaluateAtRank(2, nan, 3), std::invalid_argument);
  EXPECT_THROW(SampleRanks(2, -inf, 1, 2, 3), std::invalid_argument);
}

TEST(RankSamples, SamplesFollowThePlotRanksAndReportProgress) {
  std::vector<std::size_t> done;
  const auto samples = SampleRanks(2, 3, 0.5, 5.3, 5, [&](std::size_t d, std::size_t total) {
    EXPECT_EQ(total, 10u);  // 5 even ranks and 1, 2, 3, 4, 5
    done.push_back(d);
    return true;
  });
  const std::vector<double> ranks = PlotRanks(0.5, 5.3, 5);
  ASSERT_EQ(samples.size(), ranks.size());
  for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(samples[i].rank, ranks[i]);
  ASSERT_EQ(done.size(), samples.size());
  EXPECT_EQ(done.back(), samples.size());

  int calls = 0;
  EXPECT_THROW(SampleRanks(2, 3, 0.5, 5, 10, [&](std::size_t, std::size_t) { return ++calls < 3; }),
               SamplingCancelled);
  EXPECT_EQ(calls, 3);
}

TEST(PlotRanks, EvenRanksWithTheIntegralRanksMergedIn) {
  const std::vector<double> ranks = PlotRanks(0.5, 5, 4);  // 0.5 2 3.5 5
  const std::vector<double> expected = {0.5, 1, 2, 3, 3.5, 4, 5};
  EXPECT_EQ(ranks, expected);

  // Integral ends are not repeated, an even rank that is integral appears once.
  EXPECT_EQ(PlotRanks(1, 3, 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(PlotRanks(-2.5, -0.5, 2), (std::vector<double>{-2.5, -2, -1, -0.5}));

  // A large count: rising strictly, both ends, every integer, none twice,
  // and steps that miss an integer by rounding land on it.
  const std::vector<double> many = PlotRanks(0.5, 6, 2000);
  EXPECT_EQ(many.front(), 0.5);
  EXPECT_EQ(many.back(), 6);
  for (std::size_t i = 1; i < many.size(); ++i) ASSERT_LT(many[i - 1], many[i]) << i;
  for (const double r : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    EXPECT_EQ(std::count(many.begin(), many.end(), r), 1) << r;
  }
  for (const double r : many) {
    if (r != std::round(r)) {
      EXPECT_GT(std::fabs(r - std::round(r)), 1e-9) << r;
    }
  }
  const std::vector<double> tenth = PlotRanks(0, 3, 31);  // 0.1 steps
  EXPECT_EQ(tenth.size(), 31u);
}

TEST(PlotRanks, BadRangesAndCountsAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double from, to;
    int n;
  } bad[] = {{0.5, 5, 1}, {0.5, 5, 0},    {0.5, 5, -3},          {5, 0.5, 10},
             {2, 2, 10},  {0.5, inf, 10}, {std::nan(""), 5, 10}, {0.25, 0.75, kMaxPlotSamples + 1}};
  for (const auto& b : bad) {
    EXPECT_THROW(PlotRanks(b.from, b.to, b.n), std::invalid_argument)
        << b.from << " " << b.to << " " << b.n;
  }
  // The integral ranks count against the cap: the largest count passes only
  // where they land on even ranks.
  EXPECT_EQ(PlotRanks(0, 9.9999, kMaxPlotSamples).size(),
            static_cast<std::size_t>(kMaxPlotSamples));
  EXPECT_EQ(PlotRanks(0.25, 5.25, kMaxPlotSamples - 5).size(),
            static_cast<std::size_t>(kMaxPlotSamples));
  EXPECT_THROW(PlotRanks(0.25, 5.25, kMaxPlotSamples - 4), std::invalid_argument);
}

// Ranges that once looped for ever or grew without bound end at once.
TEST(PlotRanks, RangesBeyondTheCapOrThePrecisionOfDoublesAreRefused) {
  const struct {
    double from, to;
    int n;
  } bad[] = {
      {9007199254740992.0, 9007199254740994.0, 2},  // integers no longer one apart
      {1e16, 1.0000000000000002e16, 2},
      {-1e308, 1e308, 100},                     // the step overflows
      {0, 1e15, 100},                           // a thousand million million whole ranks
      {0, 1000000, 2},                          // 999,999 whole ranks in between
      {1, 1.0000000000000002, 3},               // even steps below the spacing
      {1, 1.0000000000004, 5},                  // all read as the integer 1
      {-3.0000000000002, -2.9999999999999, 3},  // the first two read as -3
  };
  for (const auto& b : bad) {
    EXPECT_THROW(PlotRanks(b.from, b.to, b.n), std::invalid_argument)
        << b.from << " " << b.to << " " << b.n;
  }
  // Just inside: the widest whole-rank span the cap allows.
  EXPECT_EQ(PlotRanks(0, 99999, 2).size(), 100000u);
  EXPECT_EQ(PlotRanks(4503599627370496.0, 4503599627370498.0, 3).size(), 3u);
  // Near an integer but apart from each other: every rank is a row.
  EXPECT_EQ(PlotRanks(-3.00001, -2.99999, 3), (std::vector<double>{-3.00001, -3, -2.99999}));
}

}  // namespace
}  // namespace vrel
