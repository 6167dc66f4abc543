#include "evaluate/operator_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/ext_number_text.h"
#include "evaluate/calculator.h"
#include "evaluate/presentation.h"
#include "test_support/ext_agrees.h"

namespace vrel {
namespace {

std::vector<std::string> Split(std::string_view script) {
  std::istringstream in{std::string(script)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Everything the user sees of the calculator.
struct Seen {
  std::vector<TextRun> line;
  CharFormat caret;
  std::vector<std::string> tokens;
  std::string current;
  int numberMode;
  int resultShown;
  std::vector<std::vector<TextRun>> history;
  std::vector<CalcMessage> messages;
  bool operator==(const Seen&) const = default;
};

Seen SeenIn(const HeadlessCalculator& h) {
  const CalcCore& s = h.State();
  return {s.Expression().Runs(),
          s.Expression().CaretFormat(),
          s.Tokens(),
          s.CurrentToken(),
          s.NumberMode(),
          s.ResultShown(),
          s.History().Lines(),
          h.Messages()};
}

Seen ScriptSeen(std::string_view script, int layout) {
  HeadlessCalculator h(layout);
  for (const std::string& word : Split(script)) {
    EXPECT_EQ(h.Calc().PressWord(word), KeyWordResult::kDone) << word;
  }
  return SeenIn(h);
}

// Typed one character at a time; the first refusal, if any.
std::optional<TypingNote> TypeText(HeadlessCalculator& h, std::string_view text) {
  OperatorTyping typing;
  std::optional<TypingNote> first;
  for (const char32_t c : CodePoints(text)) {
    const auto note = TypeCharacter(h.Calc(), typing, c);
    if (note && !first) first = note;
  }
  return first;
}

std::string Text(const HeadlessCalculator& h) {
  return h.State().Expression().Text();
}

struct Case {
  std::string_view text;
  std::string_view classic;  // the key script in the classic layout
  std::string_view split;    // and in the split one
};

// Texts and the key scripts they must equal, typed and pasted, in both
// layouts.
constexpr Case kCases[] = {
    {"2+3=", "2 PA 1 PA 3 =", "2n 1o 3n ="},
    {"7-2=", "7 PA 1 oX PA 2 =", "7n 1o oX 2n ="},
    {"6/3=", "6 PA 2 1/X PA 3 =", "6n 2o 1/X 3n ="},
    {"6\u00F73=", "6 PA 2 1/X PA 3 =", "6n 2o 1/X 3n ="},
    {"2*4=", "2 PA 2 PA 4 =", "2n 2o 4n ="},
    {"2 \u00D7 4 =", "2 PA 2 PA 4 =", "2n 2o 4n ="},
    {"2^10=", "2 PA 3 PA 1 0 =", "2n 3o 1n 0n ="},
    {"2[4]3=", "2 PA 4 PA 3 =", "2n 4o 3n ="},
    {"2[3.5]4=", "2 PA 3 . 5 PA 4 =", "2n 3o .o 5o 4n ="},
    {"-2^2=", "2 - PA 3 PA 2 =", "2n - 3o 2n ="},
    {"2 [o1.5] 3", "2 PA 1 . 5 oX PA 3", "2n 1o .o 5o oX 3n"},
    {"3,5+1", "3 . 5 PA 1 PA 1", "3n .n 5n 1o 1n"},
    {"1/3 [2] 5", "3 1/X PA 2 PA 5", "3n 1/X 2o 5n"},
    // A lone reciprocal before "=" is the division.
    {"1/3=", "1 PA 2 1/X PA 3 =", "1n 2o 1/X 3n ="},
    // The sign after an operator, and the subtraction of a negative.
    {"2--3=", "2 PA 1 oX PA 3 - =", "2n 1o oX 3n - ="},
    {"2^-1=", "2 PA 3 PA 1 - =", "2n 3o 1n - ="},
    {"2 [-1] 3 [1]", "2 PA 1 - PA 3 PA 1 PA", "2n 1o - 3n 1o"},
    {"1 [o/1 0.7] 5", "1 PA 0 . 7 o/1 PA 5", "1n 0o .o 7o o/1 5n"},
    // A reciprocal in place of a number is a number after every operator.
    {"2/1/3=", "2 PA 2 1/X PA 3 1/X =", "2n 2o 1/X 3n 1/X ="},
    {"5^1/3=", "5 PA 3 PA 3 1/X =", "5n 3o 3n 1/X ="},
    {"5*1/3=", "5 PA 2 PA 3 1/X =", "5n 2o 3n 1/X ="},
    {"5[3]1/3=", "5 PA 3 PA 3 1/X =", "5n 3o 3n 1/X ="},
    // A leading operation: operation-number-operation.
    {"*3+", "PA 2 PA 3 PA 1 PA", "2o 3n 1o"},
    // A closing operation before "=" stays the current term, as the keys
    // leave it: the line is read as typed, not from an operation.
    {"2 [1] 4 [1]=", "2 PA 1 PA 4 PA 1 =", "2n 1o 4n 1o ="},
    {"[3] 2 [3]=", "PA 3 PA 2 PA 3 =", "3o 2n 3o ="},
    {"2+3+=", "2 PA 1 PA 3 PA 1 =", "2n 1o 3n 1o ="},
    // A copied line pastes as its expression, without its results.
    {"2 [3] 4 = 16 ; ?", "2 PA 3 PA 4", "2n 3o 4n"},
};

TEST(OperatorText, TypedAndPastedTextsEqualTheirKeyScripts) {
  for (const Case& c : kCases) {
    for (const int layout : {1, 2}) {
      const std::string_view script = layout == 1 ? c.classic : c.split;
      SCOPED_TRACE(std::string(c.text) + " / layout " + std::to_string(layout));
      const Seen expected = ScriptSeen(script, layout);

      HeadlessCalculator typed(layout);
      // A copied line is pasted, not typed: its "=" would press the key.
      if (c.text.find(';') == std::string_view::npos) {
        EXPECT_EQ(TypeText(typed, c.text), std::nullopt);
        EXPECT_TRUE(SeenIn(typed) == expected) << Text(typed);
      }

      HeadlessCalculator pasted(layout);
      const TextWords words = WordsForText(c.text, pasted.State());
      ASSERT_EQ(words.refusal, std::nullopt);
      for (const std::string& word : words.words) pasted.Calc().PressWord(word);
      EXPECT_TRUE(SeenIn(pasted) == expected) << Text(pasted);
    }
  }
}

TEST(OperatorText, SubtractionAndDivisionGiveTheUsualResults) {
  for (const auto& [text, result] : {std::pair{"7-2=", "5"}, std::pair{"6/3=", "2"},
                                     std::pair{"2+3=", "5"}, std::pair{"1/4=", "0.25"}}) {
    SCOPED_TRACE(text);
    HeadlessCalculator h;
    EXPECT_EQ(TypeText(h, text), std::nullopt);
    const std::string line = Text(h);
    EXPECT_NE(line.find(std::string("= ") + result), std::string::npos) << line;
  }
}

struct Refusal {
  std::string_view text;
  TypingNoteId id;
  std::string_view detail;
  std::string_view typedLine;  // what typing leaves: the refused characters dropped
};

constexpr Refusal kRefusals[] = {
    {"2++3", TypingNoteId::kTwoOperations, "", "213"},
    {"abc", TypingNoteId::kUnknownCharacter, "a", ""},
    {"1e5", TypingNoteId::kExponent, "", "15"},
    {"2 3", TypingNoteId::kTwoNumbers, "", "2"},
    {"3.5.1", TypingNoteId::kTwoPoints, "", "3.51"},
    {"3,5.1", TypingNoteId::kTwoPoints, "", "3.51"},
    {"--2", TypingNoteId::kTwoSigns, "", "-2"},
    {"2[2-]", TypingNoteId::kSignInRank, "", "22"},
    {"2[3[", TypingNoteId::kBracketInBracket, "", "23"},
    {"2]", TypingNoteId::kBracketNotOpen, "", "2"},
    {"2[]", TypingNoteId::kEmptyRank, "", "2"},
    {"2 [o/1 1/-5]", TypingNoteId::kCannotType, "o/1 1/-5", "2o/1 1"},
    {"2 [3+", TypingNoteId::kBracketNotClosed, "", "23"},
    {"2x3", TypingNoteId::kUnknownCharacter, "x", "23"},
    // ^^ takes its power back and types nothing, so 3 finds the 2 closed.
    {"2^^3", TypingNoteId::kTower, "", "2"},
    {"^^", TypingNoteId::kTower, "", ""},
    // A fifth term would fail the count at "=".
    {"6/2/3", TypingNoteId::kTooManyTerms, "", "61/221/2"},
    {"+2+3+", TypingNoteId::kTooManyTerms, "", "1213"},
};

TEST(OperatorText, RefusedTextsSayWhyAndChangeNothing) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.text);
    HeadlessCalculator typed;
    const std::optional<TypingNote> note = TypeText(typed, r.text);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->id, r.id);
    EXPECT_EQ(note->detail, r.detail);
    EXPECT_EQ(Text(typed), r.typedLine);

    HeadlessCalculator pasted;
    const TextWords words = WordsForText(r.text, pasted.State());
    ASSERT_TRUE(words.refusal.has_value());
    EXPECT_EQ(*words.refusal, *note);
    EXPECT_TRUE(words.words.empty());
  }
}

// A pasted text in the extended range, pressed on a calculator of that
// range: the line it leaves, or its first result when it ends in "=".
struct ExtendedPaste {
  std::optional<TypingNote> refusal;
  std::vector<std::string> tokens;
  std::string current;
  std::optional<Evaluation> evaluation;
};

ExtendedPaste PasteExtended(std::string_view text, int layout = 1) {
  HeadlessCalculator h(layout);
  h.Calc().SetRange(NumberRange::kExtended);
  const TextWords words = WordsForText(text, h.State(), NumberRange::kExtended);
  if (words.refusal) return {words.refusal, {}, {}, {}};
  for (const std::string& word : words.words) {
    EXPECT_EQ(h.Calc().PressWord(word), KeyWordResult::kDone) << word;
  }
  return {std::nullopt, h.State().Tokens(), h.State().CurrentToken(), h.Calc().LastEvaluation()};
}

TEST(OperatorText, ExtendedTextsPasteAsOneNumberInTheExtendedRange) {
  const struct {
    std::string_view text;
    std::string_view result;  // the number result as the line writes it
  } cases[] = {
      {"1.5e+400 [2] 2=", "3e+400"},
      {"1.5e+400*2=", "3e+400"},
      {"-1.5e+400 [2] 2=", "-3e+400"},
      {"2 [2] -1.5e+400=", "-3e+400"},
      {"2-1e+400=", "-1e+400"},
      {"1.23457e+300*2=", "2.46914e+300"},
      {"2.5e-5+1=", "1.00002"},
      {"10^10^1.2345e+56 [2] 1=", "10^10^1.2345e+56"},
      {"(10^)^7 1.2345e+56 [2] 1=", "(10^)^7 1.2345e+56"},
      {"10^-10^1.2e+56 [2] 1=", "10^-10^1.2e+56"},
      {"1.2345e+3638334640024 [2] 1=", "1.2e+3638334640024"},
      {"2^1e+400=", "10^3.0103e+399"},
      // A copied line keeps its expression; the super-root of 10 [4] 4.
      {"1e+1000 [o4] 4 = 10 ; ?", ""},
      {"1e+1000 [o4] 4=", "10"},
      // Plain texts are typed as before: 10^3 is still the power.
      {"10^3=", "1000"},
  };
  for (const int layout : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " / layout " + std::to_string(layout));
      const ExtendedPaste pasted = PasteExtended(c.text, layout);
      ASSERT_EQ(pasted.refusal, std::nullopt);
      if (c.result.empty()) {
        EXPECT_EQ(pasted.tokens, (std::vector<std::string>{"1e+1000", "o4"}));
        EXPECT_EQ(pasted.current, "4");
        continue;
      }
      ASSERT_TRUE(pasted.evaluation.has_value());
      EXPECT_EQ(ResultText(pasted.evaluation->results.front(), false, Digits::kClassic), c.result);
    }
  }
}

TEST(OperatorText, EveryResultTextPastesBackToItsValue) {
  const ExtNumber values[] = {
      ExtNumber::FromParts(false, 1, 3638334640024.0913),
      ExtNumber::FromParts(true, 1, 400.5),
      ExtNumber::FromParts(false, 2, 1.2345e56),
      ExtNumber::FromParts(false, 3, 400.25),
      ExtNumber::FromParts(false, 7, 1.2345e56),
      ExtNumber::FromParts(true, 12, 7.5e20),
      ExtNumber::FromParts(false, -1, 887.125),
      ExtNumber::FromParts(false, -2, 1.2e56),
      ExtNumber::FromParts(false, -5, 1.2e56),
      1.2345678901234567e300,
      -2.5e-300,
      123.5,
  };
  for (const ExtNumber& value : values) {
    for (const int digits : {6, 17}) {
      const std::string text = FormatExtended(value, digits);
      SCOPED_TRACE(text);
      const ExtendedPaste pasted = PasteExtended(text + " [2] 1 =");
      ASSERT_EQ(pasted.refusal, std::nullopt);
      ASSERT_TRUE(pasted.evaluation.has_value());
      const std::optional<ExtNumber> back = pasted.evaluation->results.front().Value();
      ASSERT_TRUE(back.has_value());
      EXPECT_TRUE(AgreesToTenDigits(*back, *ParseExtended(text))) << FormatExtended(*back, 17);
      // The kept history reads the line back.
      const std::string kept = EvaluationNotation(*pasted.evaluation, Digits::kFull);
      const std::optional<Evaluation> again = EvaluationFromNotation(kept);
      ASSERT_TRUE(again.has_value()) << kept;
      EXPECT_EQ(again->typed, pasted.evaluation->typed);
    }
  }
}

TEST(OperatorText, ExtendedTextsStayRefusedInTheClassicRange) {
  HeadlessCalculator h;
  for (const std::string_view text : {"1e5", "1.5e+400 [2] 2", "2*1e+400="}) {
    SCOPED_TRACE(text);
    const TextWords words = WordsForText(text, h.State());
    ASSERT_TRUE(words.refusal.has_value());
    EXPECT_EQ(words.refusal->id, TypingNoteId::kExponent);
  }
  // A tower is the power and would give five terms; in the extended range one.
  const TextWords tower = WordsForText("10^10^1.5 [2] 2", h.State());
  EXPECT_EQ(tower.refusal, (TypingNote{TypingNoteId::kTooManyTerms, ""}));
  // Two numbers next to each other, and an extended text as a rank.
  EXPECT_EQ(PasteExtended("2 1e+400").refusal, (TypingNote{TypingNoteId::kTwoNumbers, ""}));
  EXPECT_EQ(PasteExtended("1e+400 2").refusal, (TypingNote{TypingNoteId::kTwoNumbers, ""}));
  EXPECT_EQ(PasteExtended("2 [1e+400] 3").refusal,
            (TypingNote{TypingNoteId::kCannotType, "1e+400"}));
}

TEST(OperatorText, PastesThatAreNoOneExpression) {
  HeadlessCalculator h;
  const std::string tooLong(1001, '1');
  const std::pair<std::string_view, TypingNoteId> cases[] = {
      {"", TypingNoteId::kEmptyText},     {"  \t", TypingNoteId::kEmptyText},
      {"= 5", TypingNoteId::kEmptyText},  {"2+3\n4", TypingNoteId::kMoreThanOneLine},
      {tooLong, TypingNoteId::kTooLong},  {"2 [3", TypingNoteId::kBracketNotClosed},
      {"2+-", TypingNoteId::kCannotType},
  };
  for (const auto& [text, id] : cases) {
    SCOPED_TRACE(std::string(text.substr(0, 20)));
    const TextWords words = WordsForText(text, h.State());
    ASSERT_TRUE(words.refusal.has_value());
    EXPECT_EQ(words.refusal->id, id);
  }
  // A trailing line break is no second line.
  EXPECT_EQ(WordsForText("2+3\r\n", h.State()).refusal, std::nullopt);
}

TEST(OperatorText, TypingGoesOnFromWhatTheKeysLeft) {
  // A key clicked between typed characters: the machine reads the line
  // again instead of its own memory.
  HeadlessCalculator h;
  OperatorTyping typing;
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'2'), std::nullopt);
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'^'), std::nullopt);
  h.Calc().PressWord("BkSp");  // reopens the operation "3" and cuts it
  h.Calc().PressWord("5");     // an operation of rank 5, typed with the key
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'+'), (TypingNote{TypingNoteId::kTwoOperations, ""}));
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'1'), std::nullopt);  // the operation goes on
  EXPECT_EQ(h.State().CurrentToken(), "51");
  // The P/A key pushes it; the typed number after it and its subtraction.
  h.Calc().PressWord("PA");
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'4'), std::nullopt);
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'-'), std::nullopt);
  EXPECT_EQ(h.State().Tokens(), (std::vector<std::string>{"2", "51", "4", "o1"}));
  // Four terms are the most: a fifth is refused before "=".
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'1'), (TypingNote{TypingNoteId::kTooManyTerms, ""}));
  EXPECT_EQ(h.State().CurrentToken(), "");
}

TEST(OperatorText, ASignWaitsForItsDigitsAndGoesWithoutThem) {
  HeadlessCalculator h;
  OperatorTyping typing;
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'-'), std::nullopt);
  EXPECT_EQ(Text(h), "");
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'.'), std::nullopt);
  EXPECT_EQ(TypeCharacter(h.Calc(), typing, U'5'), std::nullopt);
  EXPECT_EQ(h.State().CurrentToken(), "-.5");
  // After a result the next line starts; its held sign survives until its
  // digit.
  for (const char32_t c : std::u32string(U"+1=-2")) TypeCharacter(h.Calc(), typing, c);
  EXPECT_EQ(h.State().CurrentToken(), "-2");
  EXPECT_EQ(h.State().ResultShown(), 0);
}

// The number result of the line, after its last "= ".
std::string Result(const HeadlessCalculator& h) {
  const auto runs = h.State().Expression().Runs();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    const std::size_t at = it->text.rfind("= ");
    if (at != std::string::npos) return it->text.substr(at + 2);
  }
  return {};
}

TEST(OperatorText, EveryLineReadsAsTheFirstAfterAnyLine) {
  // Forms whose answer changes when a sign or a reciprocal is lost, typed
  // as the second and third line of one session.
  const std::pair<std::string_view, std::string_view> forms[] = {
      {"-5*2=", "-10"},      {"-2^3=", "-8"},  {"1/3=", "0.333333"},    {"-1/4=", "-0.25"},
      {"5^1/3=", "1.70998"}, {"5/1/3=", "15"}, {"5^-1/3=", "0.584804"}, {"5\u00F71/3=", "15"},
      {"2--3=", "5"},        {"2[4]3=", "16"}, {"-.5*4=", "-2"},       {"1/3 [2] 6=", "2"},
  };
  // What comes before: another line, an Escape, a refused "=".
  const std::string_view befores[] = {"7+1=", "9-4", "2+=", "-6*3="};
  for (const bool settleAfterEquals : {true, false}) {
    for (const std::string_view before : befores) {
      for (const auto& [form, result] : forms) {
        SCOPED_TRACE(std::string(before) + " then " + std::string(form) +
                     (settleAfterEquals ? "" : " (not settled after =)"));
        HeadlessCalculator h;
        OperatorTyping typing;
        // The window presses the words of "=" and runs it without settling.
        const auto type = [&](std::string_view text) {
          for (const char32_t c : CodePoints(text)) {
            if (c == U'=' && !settleAfterEquals) {
              for (const std::string& word : typing.Feed(c, h.State()).words)
                h.Calc().PressWord(word);
            } else {
              TypeCharacter(h.Calc(), typing, c);
            }
          }
        };
        type(before);
        if (!before.ends_with('=')) h.Calc().PressWord("AC");  // Escape
        for (int line = 2; line <= 3; ++line) {
          type(form);
          EXPECT_EQ(Result(h), result) << "line " << line << ": " << Text(h);
          const bool refused = before == "2+=";
          EXPECT_EQ(h.Messages().size(), refused ? 1u : 0u);
        }
      }
    }
  }
}

TEST(OperatorText, NotesInBothLanguagesSayWhatWorks) {
  for (int i = 0; i <= static_cast<int>(TypingNoteId::kTooManyTerms); ++i) {
    const TypingNote note{static_cast<TypingNoteId>(i), "q"};
    const std::string english = TypingNoteText(note, Language::kEnglish);
    const std::string russian = TypingNoteText(note, Language::kRussian);
    SCOPED_TRACE(english);
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, russian);
    EXPECT_EQ(english.find("%1"), std::string::npos);
    // Cyrillic letters are two bytes from 0xD0 or 0xD1 on.
    EXPECT_NE(russian.find('\xD0'), std::string::npos);
  }
  EXPECT_NE(TypingNoteText({TypingNoteId::kUnknownCharacter, "x"}, Language::kEnglish).find("x"),
            std::string::npos);
  EXPECT_NE(TypingNoteText({TypingNoteId::kTwoOperations, ""}, Language::kRussian).find("2+3"),
            std::string::npos);
}

}  // namespace
}  // namespace vrel
