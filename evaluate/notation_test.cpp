/*
 * Tests the readable notation in each direction and as a round trip. The writer is checked on
 * lines a HeadlessCalculator types and on hand-made runs, and the reader on accepted texts and on
 * refused texts with their exact reasons. KeyWordsFor is checked against expected key scripts, and
 * its words are then typed into a fresh calculator. RoundTrip ties these together: the line a
 * script leaves is read, parsed, typed again and compared by terms and by line, over edited forms
 * and random scripts. Words, Join, Type and StateTerms convert between scripts, word lists and
 * calculator state.
 */
#include "evaluate/notation.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "evaluate/calculator.h"
#include "test_support/test_calculator.h"

namespace vrel {
namespace {

// Splits a script at whitespace, so an empty script gives no words and types nothing.
std::vector<std::string> Words(std::string_view script) {
  std::istringstream in{std::string(script)};
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Joins words with single blanks, the form the expected key strings are written in; no words give
// "".
std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The tokens the calculator holds, with their kinds: the current token is
// of the mode's kind, an empty one leaves the last pushed token the other
// kind, and the kinds alternate from there.
std::vector<NotationTerm> StateTerms(const CalcCore& core) {
  std::vector<std::string> tokens = core.Tokens();
  // Starts from the kind of the current token; the kinds are then assigned backwards from the last
  // token.
  bool lastIsOperation = core.NumberMode() == 0;
  if (core.CurrentToken().empty()) {
    // Nothing is typed in the current token yet, so the last pushed token is of the other kind and
    // the current one is left out.
    lastIsOperation = !lastIsOperation;
  } else {
    tokens.push_back(core.CurrentToken());
  }
  std::vector<NotationTerm> terms;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Counts from the end: with tokens 2, 3, 4 and a number last, i=2 gives a number, i=1 an
    // operation and i=0 a number, so "2 [3] 4".
    const bool operation = ((tokens.size() - 1 - i) % 2 == 0) == lastIsOperation;
    terms.push_back({operation, tokens[i]});
  }
  return terms;
}

// The notation of the expression line as the calculator shows it, built from its styled runs only.
std::string LineNotation(const HeadlessCalculator& calc) {
  return ReadableNotation(calc.State().Expression().Runs());
}

// An ASSERT in this helper leaves only the helper, and the failing word is printed with it;
// callers go on and may report further mismatches.
void Type(HeadlessCalculator& calc, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    ASSERT_EQ(calc.Calc().PressWord(word), KeyWordResult::kDone) << word;
  }
}

// ------------------------------------------------------------------ writer

struct WriterCase {
  // Space-separated key words, as pressed with PressWord.
  const char* script;
  // 1 is the classic layout with P/A; 2 is the split layout, where digits carry "n" or "o".
  int layout;
  const char* notation;
};

class WriterTest : public ::testing::TestWithParam<WriterCase> {};

// Each case checks the live line, and after "=" also the newest history line.
TEST_P(WriterTest, LineAndHistoryLine) {
  const WriterCase& c = GetParam();
  HeadlessCalculator calc(c.layout);
  Type(calc, Words(c.script));
  EXPECT_EQ(LineNotation(calc), c.notation);
  // After "=" the history line, 100 twips smaller, reads the same.
  const auto history = calc.State().History().Lines();
  // Only a shown result adds a history line; a wrong count resets the line instead.
  if (calc.State().ResultShown()) {
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(ReadableNotation(history.back()), c.notation);
  }
}

// Layout 2 cases pick the kind by the "n"/"o" half of each digit key, so no P/A appears.
INSTANTIATE_TEST_SUITE_P(
    Notation, WriterTest,
    ::testing::Values(WriterCase{"2 PA 3 PA 4 =", 1, "2 [3] 4 = 16 ; ?"},
                      WriterCase{"2 PA 1 . 5 PA 4 =", 1, "2 [1.5] 4 = 7 ; 1.88504; ?"},
                      WriterCase{"2 PA 3 PA 4", 1, "2 [3] 4"}, WriterCase{"2 PA 3", 1, "2 [3]"},
                      WriterCase{"2 PA", 1, "2"}, WriterCase{"", 1, ""},
                      WriterCase{"2 PA 1 . 5 oX PA 3", 1, "2 [o1.5] 3"},
                      WriterCase{"3 1/X PA 2 PA 5", 1, "1/3 [2] 5"},
                      WriterCase{"2 PA 3 PA 4 PA 1", 1, "2 [3] 4 [1]"},
                      WriterCase{"2 PA 3 PA 4 PA 1 =", 1, "2 [3] 4 [1] = ? ; ?"},
                      WriterCase{"PA 2 PA 3 PA 1 PA 4", 1, "[2] 3 [1] 4"},
                      WriterCase{"PA 0 . 7 o/1 PA 3 PA 4", 1, "[o/1 0.7] 3 [4]"},
                      WriterCase{"PA 0 . 7 o/1 PA 3 PA 4 =", 1, "[o/1 0.7] 3 [4] = ? ; ?"},
                      WriterCase{"0 . 8 o/1 PA 2", 1, "o/1 0.8 [2]"},
                      WriterCase{"5 1/X - oX PA 2 - PA 5 1/X", 1, "o-1/5 [-2] 1/5"},
                      // A wrong count resets: nothing left to write.
                      WriterCase{"2 PA 3 =", 1, ""}, WriterCase{"2n 3o 4n", 2, "2 [3] 4"},
                      WriterCase{"2n 3o 4n =", 2, "2 [3] 4 = 16 ; ?"},
                      WriterCase{"2o 3n 1o", 2, "[2] 3 [1]"}));

// Runs the calculator never writes still give text.
TEST(Notation, WriterTakesAnyRuns) {
  // ReadableNotation looks only at the colour: blue text is an operation and any other colour is
  // number text.
  const CharFormat red{400, kRed, true};
  const CharFormat blue{300, kBlue, true};
  const CharFormat grey{160, 0x808080, false};
  struct Case {
    std::vector<TextRun> runs;
    std::string notation;
  };
  // Traced example: "5 = " and "= 3" join as "5 = = 3". The first "=" at index 2 ends the typed
  // part, the blank before it is dropped, and "5" remains. The text after the last "=" trims to
  // "3", giving "5 = 3". In "[[] ]" the blue "[" is an operation term and the red "]" a number.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"", red}}, ""},
      {{{"=", red}}, "="},
      {{{" = ", blue}}, "="},
      {{{"7", grey}, {"x", blue}}, "7 [x]"},
      {{{"5 = ", red}, {"= 3", blue}}, "5 = 3"},
      {{{"1", red}, {"2", grey}}, "12"},
      {{{"[", blue}, {"]", red}}, "[[] ]"},
      {{{"4", red}, {" = ", red}, {"  ", blue}}, "4 ="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableNotation(c.runs), c.notation) << Describe(c.runs);
  }
}

// ------------------------------------------------------------------ reader

struct ParseCase {
  std::string text;
  std::vector<NotationTerm> terms;
};

TEST(Notation, ReaderAccepts) {
  // "[3] o/1 = ? ; ?" drops one blank before "=", so the token is "o/1"; with two blanks one
  // stays, giving "o/1 ". The long cases sit exactly at the 1,000-character limit.
  const std::vector<ParseCase> cases = {
      {"2 [3] 4", {{false, "2"}, {true, "3"}, {false, "4"}}},
      {"12.5", {{false, "12.5"}}},
      {"[2]", {{true, "2"}}},
      {"  2\t[3]4 \n", {{false, "2"}, {true, "3"}, {false, "4"}}},
      {"2 [3] 4\r\n", {{false, "2"}, {true, "3"}, {false, "4"}}},
      {"2 [3] 4 = 16 ; ?", {{false, "2"}, {true, "3"}, {false, "4"}}},
      {"2 [1.5] 4 = 7 ; 1.88504; ?", {{false, "2"}, {true, "1.5"}, {false, "4"}}},
      {"[2] 3 [1] 4", {{true, "2"}, {false, "3"}, {true, "1"}, {false, "4"}}},
      {"2 [3] 4 [1]", {{false, "2"}, {true, "3"}, {false, "4"}, {true, "1"}}},
      {"1/3 [2] 5", {{false, "1/3"}, {true, "2"}, {false, "5"}}},
      {"2 [o1.5] 3", {{false, "2"}, {true, "o1.5"}, {false, "3"}}},
      {"[o/1 0.7] 3 [ 4 ]", {{true, "o/1 0.7"}, {false, "3"}, {true, "4"}}},
      {"[12] o/1 0.8 [4]", {{true, "12"}, {false, "o/1 0.8"}, {true, "4"}}},
      {"o/1 0.8", {{false, "o/1 0.8"}}},
      {"o-1/5 [1/-5] -1.5", {{false, "o-1/5"}, {true, "1/-5"}, {false, "-1.5"}}},
      {"o/1 -.7 [o/1 1/2]", {{false, "o/1 -.7"}, {true, "o/1 1/2"}}},
      {". [-] 5.", {{false, "."}, {true, "-"}, {false, "5."}}},
      // Forms that only editing leaves.
      {"1/0 [o/1 05]", {{false, "1/0"}, {true, "o/1 05"}}},
      {"o/15 [o/1 ]", {{false, "o/15"}, {true, "o/1 "}}},
      {"[o/1] 1/", {{true, "o/1"}, {false, "1/"}}},
      {"[o/] o", {{true, "o/"}, {false, "o"}}},
      // The blank after "o/1" belongs to it unless a bracket follows at once.
      {"o/1 [3]", {{false, "o/1"}, {true, "3"}}},
      {"o/1  [3]", {{false, "o/1 "}, {true, "3"}}},
      {"[3] o/1 ", {{true, "3"}, {false, "o/1 "}}},
      {"[3] o/1 = ? ; ?", {{true, "3"}, {false, "o/1"}}},
      {"[3] o/1  = ? ; ?", {{true, "3"}, {false, "o/1 "}}},
      {std::string(1000, '7'), {{false, std::string(1000, '7')}}},
      {"[1/" + std::string(996, '0') + "]", {{true, "1/" + std::string(996, '0')}}},
  };
  // ASSERT stops the test before dereferencing an empty result.
  for (const ParseCase& c : cases) {
    std::string error;
    const auto terms = ParseNotation(c.text, &error);
    ASSERT_TRUE(terms.has_value()) << c.text << ": " << error;
    EXPECT_EQ(*terms, c.terms) << c.text;
  }
}

struct RefuseCase {
  std::string text;
  std::string error;
};

TEST(Notation, ReaderRefuses) {
  // Refusals come from different checks in order: length, line count, the "=" split, brackets,
  // kind alternation, then per-term checks. "5-3" passes the character check and fails only when
  // no key sequence produces it.
  const std::vector<RefuseCase> cases = {
      {"", "empty text"},
      {" \t\n", "empty text"},
      {"= 16 ; ?", "no expression before \"=\""},
      {"two [3] 4", "not a number or expression"},
      {"2 [x] 4", "not a number or expression"},
      {"2,5", "not a number or expression"},
      // A number in an exponent form is entered whole (as a paste in the
      // extended range does); a rank never is.
      {"2 [1e+010] 4", "exponent forms such as 1e+010 cannot be typed"},
      {"2 [2.5E-3] 4", "exponent forms such as 1e+010 cannot be typed"},
      {"1.2.3", "two points in one term"},
      {"2 3", "two numbers next to each other"},
      {"[2] [3]", "two operations next to each other"},
      {"2 [3", "a \"[\" without its \"]\""},
      {"2 [3 [4]", "a \"[\" without its \"]\""},
      {"2 3]", "a \"]\" without its \"[\""},
      {"2 []", "an empty operation"},
      {"2\n3", "more than one line"},
      {std::string(1001, '7'), "longer than 1,000 characters"},
      // Characters the keys have, in an order they never give.
      {"5-3", "\"5-3\" cannot be typed with the keys"},
      {"1/1/5", "\"1/1/5\" cannot be typed with the keys"},
      {"5o", "\"5o\" cannot be typed with the keys"},
      {"--5", "\"--5\" cannot be typed with the keys"},
      {"o/1 1/-5", "\"o/1 1/-5\" cannot be typed with the keys"},
      {"1/0.5 [o5/1]", "\"o5/1\" cannot be typed with the keys"},
  };
  // Comparing the exact message pins which check fires first for each text.
  for (const RefuseCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseNotation(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// ------------------------------------------------------------------ typing

struct KeysCase {
  const char* notation;
  int layout;
  const char* keys;
};

TEST(Notation, KeyWords) {
  // Traced example: for "1/0" no wrapper form fits, so "1/5" is typed as "5 1/X" and cut back by
  // one character with "PA BkSp" to "1/". The remaining "0" is then typed on. In layout 2 each cut
  // is "5o - BkSp - BkSp" or "5n - BkSp - BkSp" instead.
  const std::vector<KeysCase> cases = {
      {"2 [3] 4", 1, "2 PA 3 PA 4"},
      {"[2] 3", 1, "PA 2 PA 3"},
      {"o/1 0.8 [o1/4]", 1, "0 . 8 o/1 PA 4 1/X oX"},
      {"-1.5 [1/-5]", 1, "1 . 5 - PA 5 - 1/X"},
      {"o-1/5 [o/1 -0.7]", 1, "5 1/X oX - PA 0 . 7 o/1 -"},
      {"o/1 0.75", 1, "0 . 7 5 o/1"},
      {"o/1 0.05", 1, ". 5 o/1 PA BkSp PA BkSp 0 . 0 5"},
      {"o/1 0.8512", 1, "0 . 8 5 1 2 o/1"},
      {"1/05", 1, "0 5 1/X"},
      {"1/0", 1, "5 1/X PA BkSp 0"},
      {"[1/000]", 1, "PA 5 1/X PA BkSp 0 0 0"},
      {"o/1 05", 1, ". 5 o/1 PA BkSp PA BkSp 0 5"},
      {"2 [3] 4", 2, "2n 3o 4n"},
      {"[1.5] o2", 2, "1o .o 5o 2n oX"},
      {"1/0 [o/1 05]", 2,
       "5n 1/X 5o - BkSp - BkSp 0n .o 5o o/1 5n - BkSp - BkSp 5n - BkSp - BkSp 0o 5o"},
  };
  // Besides matching the expected string, the words must rebuild the parsed terms in a new
  // calculator, so an equivalent but different script would still show up.
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.notation);
    const auto terms = ParseNotation(c.notation);
    ASSERT_TRUE(terms.has_value());
    std::string error;
    const std::vector<std::string> words = KeyWordsFor(*terms, c.layout, &error);
    EXPECT_EQ(Join(words), c.keys) << error;
    HeadlessCalculator calc(c.layout);
    Type(calc, words);
    EXPECT_EQ(StateTerms(calc.State()), *terms);
  }
}

// Each refusal gives no words and the same message in both layouts.
TEST(Notation, KeyWordsRefuse) {
  const std::vector<std::pair<std::vector<NotationTerm>, std::string>> cases = {
      {{}, "no terms to type"},
      {{{false, "2"}, {false, "3"}}, "two numbers next to each other"},
      {{{true, "2"}, {true, "3"}}, "two operations next to each other"},
      {{{false, "2"}, {true, ""}}, "\"\" cannot be typed with the keys"},
      {{{false, "5-3"}}, "\"5-3\" cannot be typed with the keys"},
      {{{true, "abc"}}, "\"abc\" cannot be typed with the keys"},
  };
  for (const auto& [terms, message] : cases) {
    for (int layout : {1, 2}) {
      std::string error;
      EXPECT_TRUE(KeyWordsFor(terms, layout, &error).empty()) << TermsNotation(terms);
      EXPECT_EQ(error, message) << TermsNotation(terms);
    }
  }
}

// -------------------------------------------------------------- round trip

std::string RandomScript(std::mt19937& rng, int layout) {
  // Index k-3 of the kind distribution selects one of these keys for kinds 3 to 8.
  static const std::vector<std::string> kOther = {"-", "1/X", "oX", "o/1", "BkSp", "AC"};
  // Digit, point, P/A (or a half press), then the other keys.
  std::discrete_distribution<int> kind({40, 12, 16, 4, 4, 4, 4, 6, 0.3});
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 16);
  std::vector<std::string> words;
  const int n = length(rng);
  for (int i = 0; i < n; ++i) {
    const int k = kind(rng);
    std::string word;
    if (k == 0) {
      word = std::to_string(digit(rng));
    } else if (k == 1) {
      word = ".";
    } else if (k == 2) {
      // Layout 2 has no P/A, so kind 2 becomes a digit with an explicit half.
      if (layout == 1) {
        word = "PA";
      } else {
        // A half press on a digit: the other half switches the kind.
        word = std::to_string(digit(rng)) + (rng() % 2 ? "n" : "o");
      }
    } else {
      word = kOther[static_cast<std::size_t>(k - 3)];
    }
    // In layout 2 half of the points also get an explicit half, which can switch the kind.
    if (layout == 2 && k == 1 && rng() % 2) word += rng() % 2 ? "n" : "o";
    words.push_back(word);
  }
  return Join(words);
}

// What RoundTrip ended with. The random test counts kChecked and kCheckedAfterEquals, counts
// kHidden separately, and ignores kReset.
enum class Trip { kChecked, kCheckedAfterEquals, kHidden, kReset };

// Types the script (and "=" if asked), then checks that the line read back,
// parsed and typed again gives the same terms and the same line; after
// "=", the terms typed before it, and the history line reads the same.
Trip RoundTrip(const std::string& script, int layout, bool equals) {
  // Every failure below is reported with the script, "=" and layout.
  SCOPED_TRACE(script + (equals ? " =" : "") + " (layout " + std::to_string(layout) + ")");
  HeadlessCalculator calc(layout);
  Type(calc, Words(script));
  const std::vector<NotationTerm> typed = StateTerms(calc.State());
  // Where Backspace leaves the caret in the other kind's colour, the line
  // itself does not show the terms; the notation can only follow the line.
  if (LineNotation(calc) != TermsNotation(typed)) return Trip::kHidden;
  if (equals) {
    EXPECT_EQ(calc.Calc().PressWord("="), KeyWordResult::kDone);
    // A wrong count leaves no result and an empty line, which the reader must refuse as empty
    // text.
    if (!calc.State().ResultShown()) {
      // A wrong count resets the line.
      EXPECT_EQ(LineNotation(calc), "");
      EXPECT_FALSE(ParseNotation(LineNotation(calc)).has_value());
      return Trip::kReset;
    }
    const auto history = calc.State().History().Lines();
    EXPECT_FALSE(history.empty());
    if (!history.empty()) {
      EXPECT_EQ(ReadableNotation(history.back()), LineNotation(calc));
    }
    // After "=" the line must start with exactly the typed terms followed by " = ", with results
    // after.
    EXPECT_TRUE(LineNotation(calc).starts_with(TermsNotation(typed) + " = "));
  }
  const std::string notation = LineNotation(calc);
  // No terms means an empty line; there is nothing to parse or type.
  if (typed.empty()) {
    EXPECT_EQ(notation, "");
    return Trip::kReset;
  }
  std::string error;
  const auto parsed = ParseNotation(notation, &error);
  EXPECT_TRUE(parsed.has_value()) << notation << ": " << error;
  // Without parsed terms there is nothing to type again.
  if (!parsed) return Trip::kChecked;
  EXPECT_EQ(*parsed, typed) << notation;

  const std::vector<std::string> words = KeyWordsFor(*parsed, layout, &error);
  EXPECT_FALSE(words.empty()) << notation << ": " << error;
  HeadlessCalculator again(layout);
  Type(again, words);
  EXPECT_EQ(StateTerms(again.State()), typed) << Join(words);
  // The retyped calculator never pressed "=", so only a line without results can be compared.
  if (!equals) {
    EXPECT_EQ(LineNotation(again), notation) << Join(words);
  }
  return equals ? Trip::kCheckedAfterEquals : Trip::kChecked;
}

// Forms only editing leaves: prefixes cut back by Backspace after P/A (or
// after a sign cleared in the split layout), digits typed on.
TEST(Notation, RoundTripOfEditedTerms) {
  // Scripts that end in shapes no wrapper key sequence gives directly; each must round-trip.
  struct Case {
    const char* script;
    int layout;
  };
  const std::vector<Case> cases = {
      {"0 . 5 o/1 PA BkSp PA BkSp PA BkSp PA 3", 1},                 // "o/1 " [3]
      {"0 . 5 o/1 PA BkSp PA BkSp PA BkSp PA BkSp PA 3", 1},         // "o/1" [3]
      {"2 PA 0 . 5 o/1 PA BkSp PA BkSp PA BkSp", 1},                 // 2 [o/1 ]
      {"0 . 5 o/1 PA BkSp PA BkSp PA BkSp PA BkSp 5 PA 3 PA 4", 1},  // o/15 [3] 4
      {"0 . 5 o/1 PA BkSp PA BkSp 7", 1},                            // o/1 07
      {"5 1/X PA BkSp PA 3 PA 4", 1},                                // 1/ [3] 4
      {"0 5 oX PA BkSp PA 2 PA 1/X", 1},                             // o0 [2], "1/X" on nothing
      {"6 - BkSp PA 2", 1},                                          // - [2]
      {"PA 2 1/X - 3 PA 4", 1},                                      // [-1/23] 4
      {"0 . 7 - 0n 5n 1/X 5o - BkSp - BkSp 2o", 2},                  // 1/-0.70 [2]
      {"0n .n 5n o/1 5o - BkSp - BkSp 5o - BkSp - BkSp 7n 3o", 2},   // o/1 07 [3]
      {".o 5o oX 1/X 9n 3o 4n", 2},                                  // [o/1 .5] 9 [3] 4
  };
  for (const Case& c : cases) {
    for (bool equals : {false, true}) {
      // Each edited script is run with and without "=", and its line must show its terms.
      EXPECT_NE(RoundTrip(c.script, c.layout, equals), Trip::kHidden) << c.script;
    }
  }
}

TEST(Notation, RoundTripOfRandomScripts) {
  // A fixed seed makes the random scripts repeatable.
  std::mt19937 rng(20240611);
  int checked = 0;
  int afterEquals = 0;
  int hidden = 0;
  constexpr int kScripts = 6000;
  for (int i = 0; i < kScripts; ++i) {
    // Even i is layout 1 and odd i layout 2.
    const int layout = i % 2 == 0 ? 1 : 2;
    // i % 4 takes the values 0, 1, 2, 3 in turn, so each pair of layout and "=" gets a quarter of
    // the scripts.
    const bool equals = i % 4 >= 2;
    switch (RoundTrip(RandomScript(rng, layout), layout, equals)) {
      case Trip::kCheckedAfterEquals:
        ++afterEquals;
        // A check after "=" is also a check, so checked includes afterEquals.
        [[fallthrough]];
      case Trip::kChecked:
        ++checked;
        break;
      case Trip::kHidden:
        ++hidden;
        break;
      case Trip::kReset:
        break;
    }
  }
  // Floors that keep the test meaningful: if most scripts ended reset or hidden, it would pass
  // while checking little.
  EXPECT_GE(checked, 3000);
  EXPECT_GE(afterEquals, 500);
  // Lines that hide a boundary are rare.
  EXPECT_LT(hidden, kScripts / 50);
  std::printf("round trip: %d checked (%d after \"=\"), %d lines hide a boundary\n", checked,
              afterEquals, hidden);
}

}  // namespace
}  // namespace vrel
