// The "=" key through the keys: commit, count check, widening, reordering,
// the display of the rewritten expression, the rewrites before the
// dispatch, the refusal, and the guard against program faults.
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/program_fault.h"
#include "entry/number_text.h"
#include "evaluate/presentation.h"
#include "test_support/message_texts.h"
#include "test_support/test_calculator.h"

namespace vrel {
namespace {

const RecordedMessage kCountError{"Error", "Error!", MsgIcon::kError};

// The state right after the reset of the AC key.
void ExpectReset(const TestCalculator& calc) {
  EXPECT_EQ(calc.LineText(), "");
  EXPECT_TRUE(calc.core.Tokens().empty());
  EXPECT_EQ(calc.core.CurrentToken(), "");
  EXPECT_EQ(calc.core.NumberMode(), 1);
  EXPECT_EQ(calc.core.ResultShown(), 0);
  EXPECT_EQ(calc.core.ModeCaption(), "P\nA");
  EXPECT_EQ(calc.Picture(), std::nullopt);
}

TEST(EqualsCountCheck, WrongNumberOfTermsShowsErrorAndResets) {
  const char* const scripts[] = {
      "=",                             // nothing typed
      "5 =",                           // one term
      "5 PA 2 =",                      // two terms
      "PA =",                          // operation mode, nothing typed
      "1 PA 2 PA 3 PA 4 PA 5 =",       // five terms
      "1 PA 2 PA 3 PA 4 PA 5 PA 6 =",  // six terms
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TestCalculator calc;
    calc.Run(script);
    EXPECT_EQ(calc.Messages(), std::vector<RecordedMessage>{kCountError});
    ExpectReset(calc);
    EXPECT_TRUE(calc.HistoryLines().empty());
    EXPECT_EQ(calc.HistoryScrolls(), 0);
    // The calculator takes the next expression as usual.
    calc.Run("2 PA 3 PA 4 =");
    EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{"234 = 2343 = 16? "});
  }
}

TEST_F(CalculatorTest, EqualsWhileResultShownOnlyResets) {
  calc.Run("2 PA 3 PA 4 =");
  ASSERT_EQ(calc.core.ResultShown(), 1);
  calc.Run("=");
  ExpectReset(calc);
  EXPECT_TRUE(calc.Messages().empty());
  EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{"234 = 2343 = 16? "});
  EXPECT_EQ(calc.HistoryScrolls(), 1);
}

TEST_F(CalculatorTest, ThreeTermsShowTheWidenedExpressionInItsStyles) {
  calc.Run("2 PA 3 PA 4 =");
  EXPECT_EQ(calc.LineText(), "234 = 2343 = 16? ");
  const std::vector<TextRun> expected = {
      NumberRun("2"), OperationRun("3"), NumberRun("4 = 2"), OperationRun("3"),
      NumberRun("4"), OperationRun("3"), NumberRun(" = 16"), OperationRun("? "),
  };
  EXPECT_EQ(calc.LineRuns(), expected) << Describe(calc.LineRuns());
  EXPECT_EQ(calc.Picture(), 167);
  EXPECT_TRUE(calc.Messages().empty());
  EXPECT_TRUE(calc.core.Tokens().empty());
  EXPECT_EQ(calc.core.CurrentToken(), "");
  EXPECT_EQ(calc.core.ResultShown(), 1);
  // The caret keeps the operation style, the last one applied.
  EXPECT_EQ(calc.core.CaretStyle(), (CharFormat{kOperationHeight, kBlue, true}));
}

// The middle term keeps the plain magnitude of its value, the appended
// fourth term carries the modifier; a fourth term below 1 is shown a second
// time as "1/r".
struct WideningCase {
  const char* middleKeys;
  const char* display;  // what "=" adds before the results, from " = " on
};

TEST(EqualsWidening, MiddleTermAndAppendedTerm) {
  const WideningCase cases[] = {
      {"3", " = 2343"},
      {"3 oX", " = 234o3"},
      {"0 . 5 oX", " = 224o0.5 = 224o1/2"},
      {"4 1/X oX", " = 244o1/4"},
      {"5 1/X - oX", " = 2-54o-1/5"},  // the "1/" behind the sign goes too
      {"4 1/X", " = 2440.25 = 2441/4"},
      {"0 . 2 5", " = 2440.25 = 2441/4"},
      {"3 -", " = 234-3"},
      {"4 1/X -", " = 244-1/4"},
      {"0 . 8 o/1", " = 21.254o/1 0.8 = 21.254o/1 1/1.25"},
      {"1 . 5 1/X o/1", " = 21.54o/1 0.666667"},
      {"0 . 5 o/1", " = 2 0.54o/1 0.5 = 2 0.54o/1 1/2"},  // 0.5 is not above 0.5
      {"1", " = 2141"},
      {"0", " = 2040"},
  };
  for (const WideningCase& c : cases) {
    SCOPED_TRACE(c.middleKeys);
    TestCalculator calc;
    const std::string typedPart = "2 PA " + std::string(c.middleKeys) + " PA 4";
    calc.Run(typedPart);
    const std::string typedText = calc.LineText();
    calc.Run("=");
    const std::string line = calc.LineText();
    ASSERT_EQ(line.substr(0, typedText.size()), typedText);
    const std::string added = line.substr(typedText.size());
    EXPECT_EQ(added.substr(0, std::string(c.display).size()), c.display) << added;
    // The results follow right behind the display.
    EXPECT_EQ(added.substr(std::string(c.display).size(), 3), " = ") << added;
  }
}

TEST_F(CalculatorTest, OSlashOneFormIsShownWithItsSmallOne) {
  calc.Run("2 PA 0 . 8 o/1 PA 4 =");
  const std::string typed = "2o/1 0.84";
  const std::string display = " = 21.254o/1 0.8 = 21.254o/1 1/1.25";
  ASSERT_EQ(calc.LineText().substr(0, typed.size() + display.size()), typed + display);
  const std::vector<TextRun> expected = {
      NumberRun(" = 2"),
      OperationRun("1.25"),
      NumberRun("4"),
      OperationRun("o/"),
      OperationRun("1 ", kSmallOneHeight),
      OperationRun("0.8"),
      NumberRun(" = 2"),
      OperationRun("1.25"),
      NumberRun("4"),
      OperationRun("o/"),
      OperationRun("1 ", kSmallOneHeight),
      OperationRun("1/1.25"),
  };
  const long begin = static_cast<long>(typed.size());
  const long end = begin + static_cast<long>(display.size());
  const std::vector<TextRun> runs = calc.Line().Runs(begin, end);
  EXPECT_EQ(runs, expected) << Describe(runs);
}

TEST_F(CalculatorTest, FourthTermBelowOneIsShownAgainAsReciprocal) {
  // 2 [1/2] 4 widens to 2 2 4 0.5; the second form writes 0.5 as 1/2.
  calc.Run("2 PA 2 1/X PA 4 =");
  const std::string typed = "21/24";
  const std::string display = " = 2240.5 = 2241/2";
  ASSERT_EQ(calc.LineText().substr(0, typed.size() + display.size()), typed + display);
  const std::vector<TextRun> expected = {
      NumberRun(" = 2"), OperationRun("2"), NumberRun("4"), OperationRun("0.5"),
      NumberRun(" = 2"), OperationRun("2"), NumberRun("4"), OperationRun("1/2"),
  };
  const long begin = static_cast<long>(typed.size());
  const std::vector<TextRun> runs =
      calc.Line().Runs(begin, begin + static_cast<long>(display.size()));
  EXPECT_EQ(runs, expected) << Describe(runs);
}

// Reordering to P A P A by the mode at "=", and the display only where the
// order or the number of terms changed. All cases here are full counting.
struct OrderCase {
  const char* script;
  const char* line;
  int picture;
};

TEST(EqualsReordering, EveryTypedOrderBecomesNumberOperationNumberOperation) {
  const OrderCase cases[] = {
      // P A P: the appended term stays last.
      {"2 PA 3 PA 4 =", "234 = 2343 = 16? ", 167},
      // A P A: widened to 3 2 3 2, then swapped to 2 3 2 3.
      {"PA 3 PA 2 PA 3 =", "323 = 2323 = 49", 188},
      // P A P A: as typed, nothing displayed.
      {"2 PA 2 PA 2 PA 2 =", "2222 = 44", 187},
      // A P A P: swapped and displayed.
      {"PA 2 PA 3 PA 2 PA 3 =", "2323 = 3232 = 94", 187},
      // P/A after the last term flips the mode: 2 3 4 is read as A P A.
      {"2 PA 3 PA 4 PA =", "234 = 3234 = ?16", 183},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.script);
    TestCalculator calc;
    calc.Run(c.script);
    EXPECT_EQ(calc.LineText(), c.line);
    EXPECT_EQ(calc.Picture(), c.picture);
    EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{c.line});
  }
}

TEST_F(CalculatorTest, OperationModeTypedFirstShowsTheSwappedTermsInTheirStyles) {
  calc.Run("PA 2 PA 3 PA 2 PA 3 =");
  const std::vector<TextRun> expected = {
      OperationRun("2"),  NumberRun("3"),    OperationRun("2"),
      NumberRun("3 = 3"), OperationRun("2"), NumberRun("3"),
      OperationRun("2"),  NumberRun(" = 9"), OperationRun("4"),
  };
  EXPECT_EQ(calc.LineRuns(), expected) << Describe(calc.LineRuns());
}

// The rewrites before the dispatch: small left inverses, reciprocal texts
// and the half-rank rule, each seen through a full-counting result.
TEST(EqualsRewrites, TokensAreRewrittenBeforeTheDispatch) {
  const OrderCase cases[] = {
      // "o1" reads -1: -1 [2] 4 [2] gives -4 and 2 [2] 2 = 4, no refusal.
      {"1 oX PA 2 PA 4 PA 2 =", "o1242 = -44", 165},
      // "o-1" reads 1.
      {"2 PA 1 - oX PA 4 PA 1 =", "2o-141 = 61", 163},
      // "1/1" becomes "1.000000", which is integral.
      {"2 PA 1 1/X PA 4 PA 1 1/X =", "21/141/1 = 61", 163},
      // Two half ranks: 1 [0.5] 1 [0.5] is read as 1 [2] 1 [2].
      {"1 PA 0 . 5 PA 1 PA 0 . 5 =", "10.510.5 = 14", 187},
      {"1 PA 2 oX PA 1 PA 2 oX =", "1o21o2 = 14", 187},
      // A negative half rank makes the reciprocal negative: -1 [2] 1 [2].
      {"1 PA . 5 - PA 1 PA . 5 =", "1-.51.5 = -14", 165},
      // Integral by the text test although not exactly 2.
      {"2 PA 3 PA 2 . 0 0 0 0 0 0 0 0 0 0 0 0 1 PA 3 =", "232.00000000000013 = 4? ", 167},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.script);
    TestCalculator calc;
    calc.Run(c.script);
    EXPECT_EQ(calc.LineText(), c.line);
    EXPECT_EQ(calc.Picture(), c.picture);
    EXPECT_TRUE(calc.Messages().empty());
  }
}

TEST(EqualsRefusal, LeftInverseFirstNumberOrFirstOperationIsNotImplemented) {
  const char* const scripts[] = {
      "3 oX PA 2 PA 4 PA 2 =",     // token 0 "o3"
      "2 PA 3 oX PA 4 PA 2 =",     // token 1 "o3"
      "PA 3 oX PA 2 PA 4 PA 2 =",  // typed A P A P: "o3" is token 1 after the swap
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TestCalculator calc;
    calc.Run(script);
    const std::vector<RecordedMessage> expected = {{"vrel", kMsgNotYet, MsgIcon::kNone}};
    EXPECT_EQ(calc.Messages(), expected);
    EXPECT_EQ(calc.Picture(), 184);
    const std::string line = calc.LineText();
    ASSERT_GE(line.size(), 6u);
    EXPECT_EQ(line.substr(line.size() - 6), " = ?? ");
    EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{line});
    EXPECT_EQ(calc.core.ResultShown(), 1);
  }
}

TEST_F(CalculatorTest, NextKeyAfterARefusalResetsButKeepsTheHistory) {
  calc.Run("3 oX PA 2 PA 4 PA 2 = 7");
  EXPECT_EQ(calc.LineText(), "7");
  EXPECT_EQ(calc.Picture(), std::nullopt);
  EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{"o3242 = ?? "});
}

// A result that is not a number, or infinite from finite operands, is
// shown as "?" with a message that says what happened, in the line and in
// the history alike.
TEST(EqualsNonNumbers, NotANumberAndInfinityBecomeUnknownWithTheirMessage) {
  const struct {
    int layout;
    const char* script;
    const char* line;
    std::vector<std::string> messages;
  } cases[] = {
      {1, "0 PA 0 . 5 PA 0 =", "00.50 = 0200.5 = 0201/2 = ?0", {kMsgZeroByZero}},
      {1, "1 PA 0 . 5 PA 0 =", "10.50 = 1200.5 = 1201/2 = ?? ", {kMsgDivisionByZero}},
      // A rank between 0.5 and 1 mixes the division in.
      {1, "0 PA 0 . 7 PA 0 =", "00.70 = 01.4285700.7 = 01.4285701/1.42857 = ?0", {kMsgZeroByZero}},
      // The logarithm of 0 in the right inverse of rank 4 comes first.
      {1, "1 PA 0 . 2 5 PA 0 =", "10.250 = 1400.25 = 1401/4 = ?? ", {kMsgDivisionByZeroNotDefined}},
      // A logarithm to base 1: a division by zero, not a value too large.
      {1, "1 . 8 PA 4 1/X PA 1 =", "1.81/41 = 1.8410.25 = 1.8411/4 = ?? ", {kMsgDivisionByZero}},
      // Infinite from a typed 1/0: the operand was infinite already.
      {2, "0n oX 9n 1/X BkSp 3o 9n o/1 3n 2n 1/X =", "1/031/932 = 1/031/9323 = inf1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TestCalculator calc(c.layout);
    calc.Run(c.script);
    EXPECT_EQ(calc.LineText(), c.line);
    EXPECT_EQ(calc.MessageTexts(), c.messages);
    EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{c.line});
    EXPECT_EQ(calc.core.ResultShown(), 1);
  }
}

// A typed number beyond the largest double is refused at "=", never
// computed as infinity: the message names it, and the entry stays.
TEST(EqualsNumberTooLarge, RefusedWithTheNumberNamedAndTheEntryKept) {
  const std::string digits400(400, '9');
  std::string keys;
  for (char d : digits400) keys += std::string(1, d) + " ";
  const struct {
    std::string script;
    std::string shown;
  } cases[] = {
      {keys + "PA 2 PA 3 =", "999999\u2026999"},
      {"2 PA 3 PA " + keys + "=", "999999\u2026999"},
      {"2 PA 3 PA " + keys + "1/X =", "1/9999\u2026999"},
      {"2 PA 3 PA . " + keys + "=", ""},  // 0.999...: no number too large
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TestCalculator calc;
    calc.Run(c.script.substr(0, c.script.size() - 1));
    const std::string before = calc.LineText();
    const CommittedTerms committed = calc.core.Committed();
    calc.Run("=");
    if (c.shown.empty()) {
      EXPECT_TRUE(calc.Messages().empty());
      EXPECT_EQ(calc.core.ResultShown(), 1);
      continue;
    }
    const std::vector<RecordedMessage> expected = {
        {"vrel", "Число " + c.shown + " слишком велико", MsgIcon::kError}};
    EXPECT_EQ(calc.Messages(), expected);
    EXPECT_EQ(calc.LineText(), before);
    EXPECT_EQ(calc.core.Committed().tokens, committed.tokens);
    EXPECT_EQ(calc.core.ResultShown(), 0);
    EXPECT_TRUE(calc.HistoryTexts().empty());
    // Nothing is computed.
    const Evaluation e = EvaluateEquals(committed);
    EXPECT_EQ(e.kind, EvaluationKind::kRefused);
    EXPECT_TRUE(e.results.empty());
  }
  // The largest double's 309 digits still compute; one more is refused.
  const std::string largest = PlainDecimal(std::numeric_limits<double>::max());
  ASSERT_EQ(largest.size(), 309u);
  EXPECT_EQ(EvaluateEquals(CommittedTerms{{largest, "1", "1"}, true}).kind,
            EvaluationKind::kResults);
  EXPECT_EQ(EvaluateEquals(CommittedTerms{{largest + "0", "1", "1"}, true}).kind,
            EvaluationKind::kRefused);
}

// A face whose first message box fails, standing for any program fault
// inside "=".
class FaultyFace : public TestCalculator {
 public:
  void OnMessage(const CalcMessage& message) override {
    if (m_fail) {
      m_fail = false;
      throw ProgramFault("message box fault");
    }
    TestCalculator::OnMessage(message);
  }
  bool m_fail = true;
};

TEST(EqualsProgramFault, InternalErrorIsLoggedResetsAndWritesNoHistory) {
  FaultyFace calc;
  testing::internal::CaptureStderr();
  calc.Run("2 PA 1 PA 3 PA 2 =");  // "unknown result" on the way
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("message box fault"), std::string::npos) << log;
  const std::vector<RecordedMessage> expected = {{"vrel", "Внутренняя ошибка!", MsgIcon::kError}};
  EXPECT_EQ(calc.Messages(), expected);
  EXPECT_EQ(calc.LineText(), "");
  EXPECT_TRUE(calc.HistoryLines().empty());
  EXPECT_EQ(calc.HistoryScrolls(), 0);
  EXPECT_TRUE(calc.core.Tokens().empty());
  EXPECT_EQ(calc.core.ResultShown(), 0);
  EXPECT_EQ(calc.core.NumberMode(), 1);
  // The calculator keeps working.
  calc.Run("2 PA 3 PA 4 =");
  EXPECT_EQ(calc.LineText(), "234 = 2343 = 16? ");
  EXPECT_EQ(calc.HistoryLines().size(), 1u);
}

// A random script of one to three expressions, each of two to five terms
// (mostly three or four) built from digits, points and the sign and prefix
// keys, with stray keys in between; each expression ends with "=".
std::vector<std::string> RandomScript(std::mt19937& random) {
  auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  static const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5",
                                                   "6", "7", "8", "9", "."};
  static const std::vector<std::string> kModifiers = {"-", "1/X", "oX", "o/1", "BkSp"};
  static const std::vector<std::string> kStray = {"PA", "BkSp", "AC", "=", "o/1", "-"};
  static const std::vector<int> kTermCounts = {2, 3, 3, 3, 4, 4, 4, 5};
  std::vector<std::string> script;
  const int expressions = std::uniform_int_distribution<int>(1, 3)(random);
  for (int e = 0; e < expressions; ++e) {
    if (chance(30)) script.push_back("PA");  // start with an operation
    const int terms =
        kTermCounts[std::uniform_int_distribution<std::size_t>(0, kTermCounts.size() - 1)(random)];
    for (int t = 0; t < terms; ++t) {
      if (t > 0) script.push_back("PA");
      const int digits = std::uniform_int_distribution<int>(1, 3)(random);
      for (int d = 0; d < digits; ++d) script.push_back(pick(kDigits));
      while (chance(35)) script.push_back(pick(kModifiers));
      if (chance(5)) script.push_back(pick(kStray));
    }
    if (chance(10)) script.push_back("PA");  // flips the kinds read at "="
    script.push_back("=");
  }
  return script;
}

// Random key scripts: "=" never lets an exception out, never reports an
// internal error, and adds exactly one history line whenever it evaluates;
// that line is the expression line as it stands.
TEST(EqualsRandomScripts, EveryEvaluationEndsWithOneHistoryLine) {
  std::mt19937 random(20240611);
  int evaluations = 0;
  const int kScripts = 10000;
  for (int s = 0; s < kScripts; ++s) {
    TestCalculator calc;
    const std::vector<std::string> words = RandomScript(random);
    std::string script;
    for (const std::string& word : words) script += word + " ";
    for (const std::string& word : words) {
      if (word != "=") {
        PressWord(calc.core, word);
        continue;
      }
      const bool wasShown = calc.core.ResultShown() == 1;
      const std::size_t terms =
          calc.core.Tokens().size() + (calc.core.CurrentToken().empty() ? 0 : 1);
      const std::size_t linesBefore = calc.HistoryLines().size();
      const std::size_t messagesBefore = calc.Messages().size();
      try {
        PressWord(calc.core, word);
      } catch (const std::exception& e) {
        FAIL() << "exception out of \"=\": " << e.what() << " in: " << script;
      } catch (...) {
        FAIL() << "exception out of \"=\" in: " << script;
      }
      const std::vector<RecordedMessage>& messages = calc.Messages();
      for (std::size_t m = messagesBefore; m < messages.size(); ++m) {
        ASSERT_NE(messages[m].text, kMsgInternalError) << script;
      }
      const std::vector<std::string> history = calc.HistoryTexts();
      if (wasShown || terms < 3 || terms > 4) {
        ASSERT_EQ(history.size(), linesBefore) << script;
        ASSERT_EQ(calc.core.ResultShown(), 0) << script;
        continue;
      }
      ++evaluations;
      ASSERT_EQ(history.size(), linesBefore + 1) << script;
      ASSERT_EQ(history.back(), calc.LineText()) << script;
      ASSERT_EQ(calc.HistoryScrolls(), static_cast<int>(history.size())) << script;
      ASSERT_EQ(calc.core.ResultShown(), 1) << script;
      ASSERT_TRUE(calc.core.Tokens().empty()) << script;
    }
  }
  // The scripts must really evaluate, not only hit the count check.
  EXPECT_GT(evaluations, kScripts);
}

}  // namespace
}  // namespace vrel
