// The message beside a "?" that stands for an infinity or a not-a-number
// names the first step that made it: a division by zero, a value too large,
// or a result not defined.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "cli/key_runner.h"
#include "entry/messages.h"

namespace vrel {
namespace {

constexpr MessageId kCauseMessages[] = {
    MessageId::kDivisionByZero, MessageId::kDivisionByZeroNotDefined,
    MessageId::kInfinite,       MessageId::kTooLargeNotDefined,
    MessageId::kZeroByZero,     MessageId::kNotANumber,
};

// The messages of the script's last state that tell a cause, by their
// English texts.
std::vector<MessageId> CauseMessagesOf(const std::string& script, NumberRange range) {
  KeyRunOptions options;
  options.language = Language::kEnglish;
  options.range = range;
  KeyRunner runner(options);
  std::string out;
  std::string error;
  EXPECT_TRUE(runner.Run(script, out, error)) << script << ": " << error;
  std::vector<MessageId> ids;
  if (out.empty()) return ids;
  const nlohmann::json state = nlohmann::json::parse(out);
  for (const auto& message : state["messages"]) {
    for (const MessageId id : kCauseMessages) {
      if (message["text"] == MessageText(id, Language::kEnglish)) ids.push_back(id);
    }
  }
  return ids;
}

std::string Nines(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "9 ";
  return keys;
}

// One case of each cause for every rule that can make it, and the cases
// that were once named wrongly.
TEST(NonFiniteCauseTest, MessageNamesTheFirstStep) {
  using enum MessageId;
  const std::string big = Nines(200);  // 1e200: a product of two is too large
  const struct {
    std::string script;
    MessageId expected;
    NumberRange range = NumberRange::kClassic;
  } cases[] = {
      // Rank 1/2, the division.
      {"6 PA 0 . 5 PA 0 =", kDivisionByZero},
      {"0 PA 0 . 5 PA 0 =", kZeroByZero},
      {"PA 7 PA . 5 PA 0 =", kDivisionByZero},  // 7 / 0 with the operation first
      {"0 PA 2 oX PA 0 =", kZeroByZero},        // 0 / 0 through the left inverse of 2
      {"5 PA 2 oX PA 0 =", kDivisionByZero},    // X * 0 = 5
      // Ranks 1 and 2: a sum or product beyond the doubles.
      {big + "PA 2 PA " + big + "=", kInfinite},
      {big + "PA 1 . 5 PA " + big + "=", kInfinite},
      // The right inverse of rank 3, the logarithm: of 0, and to base 1.
      {"0 PA 3 1/X PA 2 =", kDivisionByZero},
      {"2 PA 3 1/X PA 1 =", kDivisionByZero},
      // The left inverse of rank 3, the root: of index 0.
      {"2 PA 3 oX PA 0 =", kDivisionByZero},
      // Rank 0 makes the weight 1 / 0 of the mix from 1/2 to 1, and then
      // infinity minus infinity: the division came first.
      {"PA 7 PA 0 PA 0 . 7 =", kDivisionByZeroNotDefined},
      // The same steps over the extended numbers.
      {"6 PA 0 . 5 PA 0 =", kDivisionByZero, NumberRange::kExtended},
      {"0 PA 2 oX PA 0 =", kZeroByZero, NumberRange::kExtended},
      {"0 PA 3 1/X PA 2 =", kDivisionByZero, NumberRange::kExtended},
      {"2 PA 3 oX PA 0 =", kDivisionByZero, NumberRange::kExtended},
      {"PA 7 PA 0 PA 0 . 7 =", kDivisionByZeroNotDefined, NumberRange::kExtended},
  };
  for (const auto& c : cases) {
    const std::vector<MessageId> ids = CauseMessagesOf(c.script, c.range);
    EXPECT_EQ(ids, std::vector<MessageId>{c.expected})
        << c.script << (c.range == NumberRange::kExtended ? " (extended)" : "");
  }
}

// An independent model of the causes: the processor's own exception flags,
// raised by the arithmetic itself. A cause named must have raised its flag
// (a division by zero FE_DIVBYZERO, too large FE_OVERFLOW, not defined
// FE_INVALID, and "the result is not defined" after an infinity
// FE_INVALID too); where the run raised one flag only, it is the cause.
int CauseFlag(MessageId id) {
  switch (id) {
    case MessageId::kDivisionByZero:
    case MessageId::kDivisionByZeroNotDefined:
      return FE_DIVBYZERO;
    case MessageId::kInfinite:
    case MessageId::kTooLargeNotDefined:
      return FE_OVERFLOW;
    default:
      return FE_INVALID;
  }
}

int FlagsOf(MessageId id) {
  const bool notDefinedAfter =
      id == MessageId::kDivisionByZeroNotDefined || id == MessageId::kTooLargeNotDefined;
  return CauseFlag(id) | (notDefinedAfter ? FE_INVALID : 0);
}

// A random term: small numbers where 0, 1 and 1/2 matter, or a run of
// nines that two of make too large; then maybe a modifier key.
std::string RandomTerm(std::mt19937& rng) {
  // Zero three times: most causes need one.
  static const char* const kSmall[] = {"0",     "0",   "0",       "1",     "2",     "3",
                                       "4",     "5",   "7",       "0 . 5", "0 . 7", "1 . 5",
                                       "2 . 5", "1 0", "0 . 2 5", "3 . 5", "0 . 3"};
  static const int kNines[] = {160, 200, 250, 300};
  std::string term;
  if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) {
    term = Nines(kNines[std::uniform_int_distribution<int>(0, 3)(rng)]);
  } else {
    term = std::string(kSmall[std::uniform_int_distribution<int>(0, std::size(kSmall) - 1)(rng)]) +
           " ";
  }
  static const char* const kModifiers[] = {"", "", "", "", "1/X ", "oX ", "o/1 ", "- "};
  return term + kModifiers[std::uniform_int_distribution<int>(0, std::size(kModifiers) - 1)(rng)];
}

std::string RandomScript(std::mt19937& rng) {
  std::string script = std::uniform_int_distribution<int>(0, 1)(rng) ? "PA " : "";
  const int terms = std::uniform_int_distribution<int>(3, 4)(rng);
  for (int i = 0; i < terms; ++i) {
    if (i > 0) script += "PA ";
    script += RandomTerm(rng);
  }
  return script + "=";
}

// VREL_CAUSE_SCRIPTS sets the number of scripts (a thorough run: 40000).
TEST(NonFiniteCauseTest, RandomScriptsAgreeWithTheProcessorsFlags) {
  int count = 4000;
  if (const char* env = std::getenv("VREL_CAUSE_SCRIPTS")) count = std::atoi(env);
  std::mt19937 rng(33);
  int withCause = 0;
  int agreeing = 0;
  int exact = 0;  // one flag raised, so the model names the cause alone
  std::map<MessageId, int> named;
  for (int i = 0; i < count; ++i) {
    const std::string script = RandomScript(rng);
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::vector<MessageId> ids = CauseMessagesOf(script, NumberRange::kClassic);
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (ids.empty()) continue;
    ++withCause;
    for (const MessageId id : ids) ++named[id];
    const int causes = raised & (FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    const bool single = causes == FE_DIVBYZERO || causes == FE_OVERFLOW || causes == FE_INVALID;
    bool agrees = true;
    for (const MessageId id : ids) {
      if ((raised & FlagsOf(id)) != FlagsOf(id)) agrees = false;
      if (single && CauseFlag(id) != causes) agrees = false;
    }
    if (agrees) {
      ++agreeing;
      if (single) ++exact;
    } else {
      ADD_FAILURE() << script << ": " << MessageText(ids[0], Language::kEnglish) << ", flags "
                    << raised;
    }
  }
  std::printf("%d scripts, %d with a cause named, %d agree with the flags (%d by one flag)\n",
              count, withCause, agreeing, exact);
  for (const auto& [id, n] : named) {
    std::printf("  %5d %s\n", n, MessageText(id, Language::kEnglish).data());
  }
  // The scripts reach the causes often enough to tell: 1 in 40 names one,
  // and the four commonest messages all occur.
  EXPECT_GT(withCause, count / 60);
  EXPECT_GE(named.size(), count >= 4000 ? 4u : 0u);
}

}  // namespace
}  // namespace vrel
