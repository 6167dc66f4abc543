// The entry keys driven by key words on a calculator without a window.
#include "entry/calc_core.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "entry/keys.h"

namespace vrel {
namespace {

// The styles the line shows.
constexpr CharFormat N{kNumberHeight, kRed, true};
// The operation style: tokens typed in operation mode are drawn at the operation height in blue.
constexpr CharFormat A{kOperationHeight, kBlue, true};
// The "1" of an o/1 prefix, drawn small in the colour of the mode that was current when OnInverse
// made it.
constexpr CharFormat SmallRedOne{kSmallOneHeight, kRed, true};
constexpr CharFormat SmallBlueOne{kSmallOneHeight, kBlue, true};

// Shows runs as [text height colour bold] so a failed comparison prints something readable.
std::string Describe(const std::vector<TextRun>& runs) {
  std::ostringstream out;
  for (const TextRun& run : runs) {
    out << "[\"" << run.text << "\" " << run.format.height << " " << run.format.color
        << (run.format.bold ? " bold" : "") << "] ";
  }
  return out.str();
}

// The entry keys without "=", with the stored layout and messages recorded.
struct Calc : ICalcEvents {
  // core is the last member, so messages and storedLayout already exist when InitDialog may call
  // OnLayoutChosen back through this.
  explicit Calc(int storedLayout = 1) : core(this) { core.InitDialog(storedLayout); }
  // core keeps a pointer to this Calc; a copy would send its events to the original.
  Calc(const Calc&) = delete;

  void OnMessage(const CalcMessage& message) override { messages.push_back(message); }
  void OnLayoutChosen(int layout) override { storedLayout = layout; }

  // One word; false for a word that is no key, "=" or P/A when split.
  bool PressWord(std::string_view word) {
    const auto parsed = ParseKeyWord(word);
    if (!parsed) return false;
    // "layout" is the menu command, not a key, so it goes to OnChangeInterface directly.
    if (parsed->layoutCommand) {
      core.OnChangeInterface();
      return true;
    }
    // The split layout hides P/A, so the press is refused here as the face would refuse it; the
    // core itself would still accept it.
    if (parsed->key == KeyId::kModeSwitch && core.Layout() == 2) return false;
    // Press returns false only for "=".
    return core.Press(parsed->key, parsed->half);
  }

  // Presses every key of the script; each must be on the keypad.
  void Press(std::string_view script) {
    // Words are split on whitespace; an empty script presses nothing.
    std::istringstream words{std::string(script)};
    std::string word;
    while (words >> word) ASSERT_TRUE(PressWord(word)) << word << " in " << script;
  }

  const TextBoxModel& Line() const { return core.Expression(); }
  // Maps SplitHalf back to the 0/1/2 encoding of m_halves: plain, number half, operation half.
  int Split(int key) const {
    const KeyHalf half = core.SplitHalf(static_cast<KeyId>(key));
    return half == KeyHalf::kWhole ? 0 : (half == KeyHalf::kNumber ? 1 : 2);
  }

  std::vector<CalcMessage> messages;
  std::optional<int> storedLayout;
  CalcCore core;
};

// The state expected after a script: listed tokens, current token, mode (1 number), the line's
// runs and the caret's format.
struct EntryCase {
  const char* script;
  std::vector<std::string> tokens;
  std::string current;
  int numberMode;
  std::vector<TextRun> runs;
  CharFormat caret;
};

// Each case starts from a fresh calculator, so no state leaks from one script to the next.
void ExpectEntry(const EntryCase& c, int layout) {
  SCOPED_TRACE(std::string("script: ") + c.script);
  Calc calc(layout);
  calc.Press(c.script);
  EXPECT_EQ(calc.core.Tokens(), c.tokens);
  EXPECT_EQ(calc.core.CurrentToken(), c.current);
  EXPECT_EQ(calc.core.NumberMode(), c.numberMode);
  EXPECT_EQ(calc.Line().Runs(), c.runs) << Describe(calc.Line().Runs());
  EXPECT_EQ(calc.Line().CaretFormat(), c.caret);
  // The caret stays at the end of the line.
  long start = 0;
  long end = 0;
  calc.core.Expression().GetSel(start, end);
  // Every key edits at the end of the line, so the caret must sit there as an empty selection.
  EXPECT_EQ(start, calc.Line().GetTextLength());
  EXPECT_EQ(end, start);
}

TEST(EntryKeysTest, DigitsPointAndModeSwitch) {
  // Trace of the first case: 2 is typed in red; PA pushes "2" and flips to operation; 3 is typed
  // in blue; PA pushes "3" and flips back; 2 becomes the current token in red.
  const EntryCase cases[] = {
      {"2 PA 3 PA 2", {"2", "3"}, "2", 1, {{"2", N}, {"3", A}, {"2", N}}, N},
      {"7 PA 3 AC 1 2 . 5", {}, "12.5", 1, {{"12.5", N}}, N},
      {"1 2 . 5 .", {}, "12.5", 1, {{"12.5", N}}, N},
      {".", {}, ".", 1, {{".", N}}, N},
      {"5 . 2 .", {}, "5.2", 1, {{"5.2", N}}, N},
      // P/A first: the first token is an operation.
      {"PA", {}, "", 0, {}, A},
      {"PA 3", {}, "3", 0, {{"3", A}}, A},
      {"PA 3 PA 4 PA 5", {"3", "4"}, "5", 0, {{"3", A}, {"4", N}, {"5", A}}, A},
      // P/A twice pushes the token and reopens it.
      {"2 PA PA", {}, "2", 1, {{"2", N}}, N},
      {"2 PA 3 PA PA", {"2"}, "3", 0, {{"2", N}, {"3", A}}, A},
      {"2 PA 3 PA PA 4", {"2"}, "34", 0, {{"2", N}, {"34", A}}, A},
  };
  for (const EntryCase& c : cases) ExpectEntry(c, 1);
}

TEST(EntryKeysTest, SignKeyTogglesBeforeTheTrailingNumeral) {
  // The minus key only toggles. "5 - 1/X" gives "1/-5", and a second minus gives "1/5" back.
  const EntryCase cases[] = {
      {"-", {}, "", 1, {}, N},
      {"PA -", {}, "", 0, {}, A},
      {"1 2 -", {}, "-12", 1, {{"-12", N}}, N},
      {"1 2 - -", {}, "12", 1, {{"12", N}}, N},
      {"0 . 5 - -", {}, "0.5", 1, {{"0.5", N}}, N},
      {"5 1/X -", {}, "-1/5", 1, {{"-1/5", N}}, N},
      {"5 1/X - -", {}, "1/5", 1, {{"1/5", N}}, N},
      {"5 - 1/X", {}, "1/-5", 1, {{"1/-5", N}}, N},
      {"5 - 1/X -", {}, "1/5", 1, {{"1/5", N}}, N},
      {"5 oX -", {}, "o-5", 1, {{"o-5", N}}, N},
      {"5 oX - -", {}, "o5", 1, {{"o5", N}}, N},
      // The whole token is rewritten and takes the format of its first
      // character, so the small "1" goes with it.
      {"0 . 7 o/1 -", {}, "o/1 -0.7", 1, {{"o/1 -0.7", N}}, N},
      {"2 PA 3 -", {"2"}, "-3", 0, {{"2", N}, {"-3", A}}, A},
      // A lone sign toggled away empties the line without restyling it, so
      // the caret falls back to the box's own format.
      {"5 - BkSp -", {}, "", 1, {}, kDefaultFormat},
      {"2 PA 5 - BkSp -", {"2"}, "", 0, {{"2", N}}, N},
  };
  for (const EntryCase& c : cases) ExpectEntry(c, 1);
}

TEST(EntryKeysTest, BackspaceCutsAndReopens) {
  // "2 5 PA 3 BkSp" cuts "3"; the current token is then empty and the list is not, so the mode
  // flips back and "25" is reopened. After "5 PA 3 PA" the current token is empty, so BkSp takes
  // the other branch: it flips the mode to operation, reopens "3" and drops its last character,
  // which leaves "".
  const EntryCase cases[] = {
      {"BkSp", {}, "", 1, {}, N},
      {"PA BkSp", {}, "", 0, {}, A},
      {"5 PA BkSp", {}, "", 1, {}, N},
      {"2 5 PA 3 BkSp", {}, "25", 1, {{"25", N}}, N},
      {"2 5 PA 3 BkSp BkSp", {}, "2", 1, {{"2", N}}, N},
      {"2 5 PA 3 BkSp 7", {}, "257", 1, {{"257", N}}, N},
      // An emptied line gets the number style whatever the mode.
      {"PA 5 BkSp", {}, "", 0, {}, N},
      // Prefixed tokens go whole.
      {"5 1/X BkSp", {}, "", 1, {}, N},
      {"5 1/X - BkSp", {}, "", 1, {}, N},
      {"5 oX BkSp", {}, "", 1, {}, N},
      {"2 PA 5 1/X BkSp", {}, "2", 1, {{"2", N}}, N},
      {"2 1/X oX 1/X BkSp", {}, "", 1, {}, N},
      {"0 . 5 o/1 BkSp BkSp BkSp", {}, "", 1, {}, N},
      {"5 - oX BkSp", {}, "o-", 1, {{"o-", N}}, N},
      {"5 - oX BkSp BkSp", {}, "", 1, {}, N},
      {"0 . 7 o/1 oX BkSp", {}, "1/0.", 1, {{"1/0.", N}}, N},
      {"1 2 1/X BkSp", {}, "1/1", 1, {{"1/1", N}}, N},
      // Right after a push the reopened token loses its last character and
      // may keep a bare prefix.
      {"5 PA 3 PA BkSp", {"5"}, "", 0, {{"5", N}}, N},
      {"5 1/X PA BkSp", {}, "1/", 1, {{"1/", N}}, N},
      {"5 1/X PA BkSp 2", {}, "1/2", 1, {{"1/2", N}}, N},
      {"2 PA 3 4 PA BkSp", {"2"}, "3", 0, {{"2", N}, {"3", A}}, A},
  };
  for (const EntryCase& c : cases) ExpectEntry(c, 1);
}

// Atof of "", ".", "-" or "0" is zero, so neither prefix is added to those tokens.
TEST(PrefixKeysTest, InverseAndLeftInverse) {
  // "5 1/X - 1/X" erases the "1/" from "-1/5" to give "-5". When oX meets a bare "o/1", it erases
  // "o/" to leave "1", which is shorter than two characters, so "/" is appended and the token
  // becomes "1/".
  const EntryCase cases[] = {
      {"1/X", {}, "", 1, {}, N},
      {"0 1/X", {}, "0", 1, {{"0", N}}, N},
      {". 1/X", {}, ".", 1, {{".", N}}, N},
      {"5 - BkSp 1/X", {}, "-", 1, {{"-", N}}, N},
      {"2 1/X", {}, "1/2", 1, {{"1/2", N}}, N},
      {"2 1/X 1/X", {}, "2", 1, {{"2", N}}, N},
      {"5 1/X - 1/X", {}, "-5", 1, {{"-5", N}}, N},
      {"PA 3 1/X", {}, "1/3", 0, {{"1/3", A}}, A},
      {"oX", {}, "", 1, {}, N},
      {"0 oX", {}, "0", 1, {{"0", N}}, N},
      {"3 oX", {}, "o3", 1, {{"o3", N}}, N},
      {"3 oX oX", {}, "3", 1, {{"3", N}}, N},
      {"5 1/X oX", {}, "o1/5", 1, {{"o1/5", N}}, N},
      {"5 1/X oX oX", {}, "1/5", 1, {{"1/5", N}}, N},
      {"0 . 7 o/1 oX", {}, "1/0.7", 1, {{"1/0.7", N}}, N},
      {"2 1/X o/1 oX", {}, "1/1/2", 1, {{"1/1/2", N}}, N},
      // The bare "o/1" left by backspacing turns into "1/" like "o/1 ".
      {"0 . 5 o/1 BkSp BkSp PA BkSp PA BkSp",
       {},
       "o/1",
       1,
       {{"o/", N}, {"1", SmallRedOne}},
       SmallRedOne},
      {"0 . 5 o/1 BkSp BkSp PA BkSp PA BkSp oX", {}, "1/", 1, {{"1/", N}}, N},
      {"0 . 5 o/1 BkSp BkSp PA BkSp oX", {}, "1/", 1, {{"1/", N}}, N},
  };
  for (const EntryCase& c : cases) ExpectEntry(c, 1);
}

TEST(PrefixKeysTest, OSlashOneForm) {
  // OnInverse on "o0.5" reads 0.5, which is in [0.5, 1), and inserts "/1 " after the o. "o1/2"
  // reads Reciprocal("2") = 0.5 and converts too. "o1/3" reads about 0.333 and stays. The o/1 key
  // on "0.7" runs oX, giving "o0.7", then 1/X, giving "o/1 0.7". Pressed again, oX turns "o/1 0.7"
  // into "1/0.7" and 1/X then strips the prefix to "0.7". "1/0" reads infinity, which is outside
  // the range.
  const EntryCase cases[] = {
      {"0 . 5 oX 1/X", {}, "o/1 0.5", 1, {{"o/", N}, {"1", SmallRedOne}, {" 0.5", N}}, N},
      {"1 oX 1/X", {}, "o1", 1, {{"o1", N}}, N},
      {"0 . 7 - oX 1/X", {}, "o-0.7", 1, {{"o-0.7", N}}, N},
      {"2 1/X oX 1/X", {}, "o/1 1/2", 1, {{"o/", N}, {"1", SmallRedOne}, {" 1/2", N}}, N},
      {"3 1/X oX 1/X", {}, "o1/3", 1, {{"o1/3", N}}, N},
      // 1 / X leaves an o/1 token alone.
      {"0 . 7 o/1 1/X", {}, "o/1 0.7", 1, {{"o/", N}, {"1", SmallRedOne}, {" 0.7", N}}, N},
      // Digits typed next extend the number in the token's own style.
      {"0 . 7 o/1 5", {}, "o/1 0.75", 1, {{"o/", N}, {"1", SmallRedOne}, {" 0.75", N}}, N},
      {"PA 0 . 7 o/1", {}, "o/1 0.7", 0, {{"o/", A}, {"1", SmallBlueOne}, {" 0.7", A}}, A},
      {"2 PA 0 . 9 oX 1/X",
       {"2"},
       "o/1 0.9",
       0,
       {{"2", N}, {"o/", A}, {"1", SmallBlueOne}, {" 0.9", A}},
       A},
      {"0 . 5 o/1", {}, "o/1 0.5", 1, {{"o/", N}, {"1", SmallRedOne}, {" 0.5", N}}, N},
      {"1 o/1", {}, "1", 1, {{"1", N}}, N},
      {"0 . 4 o/1", {}, "0.4", 1, {{"0.4", N}}, N},
      {"2 1/X o/1", {}, "o/1 1/2", 1, {{"o/", N}, {"1", SmallRedOne}, {" 1/2", N}}, N},
      {"0 . 7 o/1 o/1", {}, "0.7", 1, {{"0.7", N}}, N},
      {"1 . 5 1/X o/1", {}, "o/1 1/1.5", 1, {{"o/", N}, {"1", SmallRedOne}, {" 1/1.5", N}}, N},
      {"1 . 5 1/X o/1 o/1", {}, "o/1 1/1.5", 1, {{"o/", N}, {"1", SmallRedOne}, {" 1/1.5", N}}, N},
      {"0 . 7 oX o/1", {}, "1/0.7", 1, {{"1/0.7", N}}, N},
      {"0 . 7 - o/1", {}, "-0.7", 1, {{"-0.7", N}}, N},
      // A zero denominator is outside the range.
      {"5 1/X PA BkSp 0 o/1", {}, "1/0", 1, {{"1/0", N}}, N},
      {"5 1/X PA BkSp 0 oX 1/X", {}, "o1/0", 1, {{"o1/0", N}}, N},
  };
  for (const EntryCase& c : cases) ExpectEntry(c, 1);
}

// OnInverse leaves the small-one format in m_cfExpression; the next PA restyles through
// ApplyStyle.
TEST(PrefixKeysTest, SmallOneLeavesItsFormatInTheStyleMember) {
  Calc calc;
  calc.Press("0 . 5 oX 1/X");
  EXPECT_EQ(calc.core.CaretStyle(), SmallRedOne);
  calc.Press("PA");
  EXPECT_EQ(calc.core.CaretStyle(), A);
}

TEST(SplitLayoutTest, HalvesChooseTheMode) {
  // "4n 3o 2n": the operation half pressed in number mode switches the mode and pushes "4"; the
  // number half of 2 pushes "3". After split start-up every half is 1, so a plain "3 3" stays in
  // number mode.
  const EntryCase cases[] = {
      {"4n 3o 2n", {"4", "3"}, "2", 1, {{"4", N}, {"3", A}, {"2", N}}, N},
      {"3o", {}, "3", 0, {{"3", A}}, A},
      {"3 3", {}, "33", 1, {{"33", N}}, N},
      // A plain click keeps the half of the key's last press.
      {"4 3o 3", {"4"}, "33", 0, {{"4", N}, {"33", A}}, A},
      {"4 3o 4", {"4", "3"}, "4", 1, {{"4", N}, {"3", A}, {"4", N}}, N},
      {"5 .o", {"5"}, ".", 0, {{"5", N}, {".", A}}, A},
      {"5 . .o", {"5."}, ".", 0, {{"5.", N}, {".", A}}, A},
      {"3o 3n", {"3"}, "3", 1, {{"3", A}, {"3", N}}, N},
      {"4n 3o BkSp", {}, "4", 1, {{"4", N}}, N},
  };
  // Layout 2: InitDialog switches to split before the script runs.
  for (const EntryCase& c : cases) ExpectEntry(c, 2);
}

// In the classic layout every m_halves entry is 0, so PressHalf records nothing and ApplySplitRule
// never switches.
TEST(SplitLayoutTest, ClassicKeysIgnoreTheHalves) {
  ExpectEntry({"4n 3o 2n .o", {}, "432.", 1, {{"432.", N}}, N}, 1);
}

TEST(SplitLayoutTest, ModeKeyIsHidden) {
  Calc calc(2);
  calc.Press("4");
  EXPECT_FALSE(calc.PressWord("PA"));
  EXPECT_EQ(calc.core.CurrentToken(), "4");
  // The refused PA neither pushed the token nor flipped the mode.
  EXPECT_EQ(calc.core.NumberMode(), 1);
}

TEST(SplitLayoutTest, SwitchInOperationModeStartsOnTheOperationHalves) {
  Calc calc;
  // OnChangeInterface gives every half the one matching the current mode, 2 here because PA came
  // first.
  calc.Press("PA layout");
  for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key)
    EXPECT_EQ(calc.Split(key), 2) << key;
  calc.Press("3");
  EXPECT_EQ(calc.core.NumberMode(), 0);
  // The number half pressed in operation mode switches the mode, pushing "3" before the 2 is
  // typed.
  calc.Press("2n");
  EXPECT_EQ(calc.core.Tokens(), std::vector<std::string>{"3"});
  EXPECT_EQ(calc.core.CurrentToken(), "2");
  EXPECT_EQ(calc.core.NumberMode(), 1);
}

TEST(KeyWordsTest, UnknownWords) {
  Calc calc;
  for (const char* word : {"", "x", "10", "3x", "3no", "..", "pa", "bksp", "1/x", "=="}) {
    EXPECT_FALSE(calc.PressWord(word)) << word;
    EXPECT_FALSE(ParseKeyWord(word).has_value()) << word;
  }
  for (const char* word : {"0", "9n", "5o", ".", ".n", ".o", "-", "PA", "AC", "BkSp", "1/X", "oX",
                           "o/1", "=", "layout"}) {
    EXPECT_TRUE(ParseKeyWord(word).has_value()) << word;
  }
  // No rejected word reached the core, so the line stays empty.
  EXPECT_EQ(calc.Line().GetTextLength(), 0);
}

TEST(ModeCaptionTest, FollowsEveryFlip) {
  struct Case {
    const char* script;
    int layout;
    const char* caption;
  };
  const Case cases[] = {
      {"", 1, "P\nA"},
      {"PA", 1, "A\nP"},
      {"PA PA", 1, "P\nA"},
      {"PA 5 PA BkSp", 1, "A\nP"},
      {"5 PA 3 BkSp", 1, "P\nA"},
      {"PA AC", 1, "P\nA"},
      {"3o", 2, "A\nP"},
      {"3o 4n", 2, "P\nA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Calc calc(c.layout);
    calc.Press(c.script);
    EXPECT_STREQ(calc.core.ModeCaption(), c.caption);
  }
}

TEST(ResetTest, ClearsEntryAndPictureButNotHistory) {
  Calc calc;
  calc.Press("2 PA 3 PA");
  calc.core.ShowPicture(167);
  // Stands in for a line kept from an earlier session; AC must leave it alone.
  calc.core.AppendHistoryLines({{TextRun{"234 = 2343 = 16? ", N}}});
  calc.Press("AC");
  EXPECT_TRUE(calc.core.Tokens().empty());
  EXPECT_TRUE(calc.core.CurrentToken().empty());
  EXPECT_EQ(calc.core.NumberMode(), 1);
  EXPECT_EQ(calc.Line().GetTextLength(), 0);
  EXPECT_EQ(calc.Line().CaretFormat(), N);
  EXPECT_FALSE(calc.core.Picture().has_value());
  EXPECT_EQ(calc.core.History().Lines().size(), 1u);
}

// What "=" leaves: the finished line, empty tokens, the flag set.
void ShowResult(Calc& calc) {
  calc.core.WriteStyled("234", kNumberHeight, kRed);
  calc.core.ShowPicture(167);
  // Clears the tokens, copies the line into the history log and sets the result flag.
  calc.core.FinishResultLine();
}

TEST(ResultShownTest, NextKeyStartsAfresh) {
  struct Case {
    const char* key;
    std::string line;
    std::string current;
    int numberMode;
    int resultShown;
  };
  // Every key but o/1 and layout starts with OnReset; a digit or point then types itself. o/1
  // checks no flag: the empty token reads 0, which is out of range, so nothing changes. The layout
  // command touches no entry state.
  const Case cases[] = {
      {"BkSp", "", "", 1, 0},      {"1/X", "", "", 1, 0}, {"oX", "", "", 1, 0},
      {"PA", "", "", 1, 0},        {"-", "", "", 1, 0},   {"AC", "", "", 1, 0},
      {"7", "7", "7", 1, 0},       {".", ".", ".", 1, 0}, {"o/1", "234", "", 1, 1},
      {"layout", "234", "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Calc calc;
    ShowResult(calc);
    calc.Press(c.key);
    EXPECT_EQ(calc.Line().Text(), c.line);
    EXPECT_EQ(calc.core.CurrentToken(), c.current);
    EXPECT_TRUE(calc.core.Tokens().empty());
    EXPECT_EQ(calc.core.NumberMode(), c.numberMode);
    EXPECT_EQ(calc.core.ResultShown(), c.resultShown);
    // The picture survives only where nothing called OnReset.
    EXPECT_EQ(calc.core.Picture().has_value(), c.resultShown == 1);
    EXPECT_EQ(calc.core.History().Lines().size(), 1u);
    if (c.resultShown == 0) {
      EXPECT_EQ(calc.Line().CaretFormat(), N);
      if (!c.line.empty()) {
        EXPECT_EQ(calc.Line().Runs(), (std::vector<TextRun>{{c.line, N}}));
      }
    }
  }
}

// OnDigit resets to number mode first; then the operation half switches the mode, and with an
// empty token and list nothing is pushed, so "3" is typed in blue.
TEST(ResultShownTest, SplitKeyClearsThenEntersByItsHalf) {
  Calc calc(2);
  ShowResult(calc);
  calc.Press("3o");
  EXPECT_EQ(calc.core.ResultShown(), 0);
  EXPECT_EQ(calc.core.CurrentToken(), "3");
  EXPECT_EQ(calc.core.NumberMode(), 0);
  EXPECT_EQ(calc.Line().Runs(), (std::vector<TextRun>{{"3", A}}));
}

TEST(LayoutTest, StoredValueOtherThanOneStartsSplit) {
  // Any stored value but 1 starts split, with every half on the number side because start-up is in
  // number mode.
  for (int stored : {2, 0, 5, -1}) {
    SCOPED_TRACE(stored);
    Calc calc(stored);
    EXPECT_EQ(calc.core.Layout(), 2);
    EXPECT_EQ(calc.storedLayout, 2);
    for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key)
      EXPECT_EQ(calc.Split(key), 1) << key;
    EXPECT_EQ(calc.Line().CaretFormat(), N);
  }
  Calc classic(1);
  EXPECT_EQ(classic.core.Layout(), 1);
  // The classic start never calls OnChangeInterface, so no layout is reported.
  EXPECT_FALSE(classic.storedLayout.has_value());
  EXPECT_EQ(classic.Line().CaretFormat(), N);
}

// The second switch maps every non-zero half back to 0 and gives layout 1; the tokens, mode and
// line are untouched.
TEST(LayoutTest, SwitchingTwiceRestoresEverything) {
  Calc calc;
  calc.Press("2 PA 3");
  calc.Press("layout");
  EXPECT_EQ(calc.core.Layout(), 2);
  EXPECT_EQ(calc.storedLayout, 2);
  calc.Press("layout");
  EXPECT_EQ(calc.core.Layout(), 1);
  EXPECT_EQ(calc.storedLayout, 1);
  for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key)
    EXPECT_EQ(calc.Split(key), 0) << key;
  EXPECT_EQ(calc.core.Tokens(), std::vector<std::string>{"2"});
  EXPECT_EQ(calc.core.CurrentToken(), "3");
  EXPECT_EQ(calc.core.NumberMode(), 0);
  EXPECT_STREQ(calc.core.ModeCaption(), "A\nP");
  EXPECT_EQ(calc.Line().Runs(), (std::vector<TextRun>{{"2", N}, {"3", A}}));
}

TEST(SplitKeyTest, HalvesOnlyOnSplitKeys) {
  Calc calc;
  // With m_halves at 0 the key is plain, so PressHalf ignores the half.
  calc.core.PressHalf(KeyId::kDigit3, KeyHalf::kOperation);
  EXPECT_EQ(calc.Split(3), 0);  // a plain key has no halves
  calc.Press("layout");
  calc.core.PressHalf(KeyId::kDigit3, KeyHalf::kOperation);
  EXPECT_EQ(calc.Split(3), 2);
  EXPECT_EQ(calc.Split(4), 1);                              // the other keys keep theirs
  calc.core.PressHalf(KeyId::kMinus, KeyHalf::kOperation);  // no halves there
  EXPECT_EQ(calc.core.SplitHalf(KeyId::kMinus), KeyHalf::kWhole);
}

// Random key sequences without "=": the line mirrors the tokens, the list
// never holds an empty token, and the kinds of the tokens alternate.
TEST(EntryPropertyTest, RandomSequencesKeepTheInvariants) {
  // PA, BkSp, -, 1/X, oX and o/1 are listed more than once so they come up more often. No "=" is
  // listed, so ResultShown must stay 0.
  const std::vector<std::string> words = {
      "0",  "1",  "2",  "3",  "5",  "7",    "9",    "0n",  "1o", "2n",  "5o",     ".",
      ".n", ".o", "-",  "PA", "AC", "BkSp", "BkSp", "1/X", "oX", "o/1", "layout", "4",
      "6",  "8",  "3n", "8o", "PA", "BkSp", "-",    "1/X", "oX", "o/1"};
  // A fixed seed makes a failing script reproducible from its printed text.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::uniform_int_distribution<int> length(1, 40);
  std::uniform_int_distribution<int> layout(1, 2);

  for (int round = 0; round < 3000; ++round) {
    Calc calc(layout(random));
    std::string script;
    // Kinds of the listed tokens, 1 number, 0 operation, recorded when each
    // is pushed.
    std::vector<int> kinds;
    const int keys = length(random);
    for (int k = 0; k < keys; ++k) {
      const std::string& word = words[pick(random)];
      script += word + " ";
      // Both are read before the press: a push flips the mode, so the pushed token's kind is the
      // mode before it.
      const std::size_t before = calc.core.Tokens().size();
      const int modeBefore = calc.core.NumberMode();
      ASSERT_TRUE(ParseKeyWord(word).has_value()) << script;
      ASSERT_NO_THROW(calc.PressWord(word)) << script;
      const CalcCore& core = calc.core;
      const std::size_t after = core.Tokens().size();
      if (word == "AC") {
        ASSERT_EQ(after, 0u) << script;
        kinds.clear();
      } else if (after == before + 1) {
        kinds.push_back(modeBefore);
      } else if (after + 1 == before) {
        // A reopened token is edited in its own mode.
        ASSERT_EQ(kinds.back(), core.NumberMode()) << script;
        // A reopened token comes back in its own mode, which is checked above before its kind is
        // dropped.
        kinds.pop_back();
      } else {
        // One key changes the list by at most one token, except AC.
        ASSERT_EQ(after, before) << script;
      }

      // The line's text must equal the listed tokens followed by the current one.
      std::string joined;
      for (const std::string& token : core.Tokens()) {
        ASSERT_FALSE(token.empty()) << script;
        joined += token;
      }
      joined += core.CurrentToken();
      ASSERT_EQ(calc.Line().Text(), joined) << script;
      for (std::size_t i = 1; i < kinds.size(); ++i) {
        ASSERT_NE(kinds[i - 1], kinds[i]) << script;
      }
      if (!kinds.empty()) {
        // The token being typed is always of the other kind from the last one pushed.
        ASSERT_NE(kinds.back(), core.NumberMode()) << script;
      }
      ASSERT_EQ(core.ResultShown(), 0) << script;
      long start = 0;
      long end = 0;
      calc.core.Expression().GetSel(start, end);
      ASSERT_EQ(start, calc.Line().GetTextLength()) << script;
      ASSERT_EQ(end, start) << script;
    }
  }
}

}  // namespace
}  // namespace vrel
