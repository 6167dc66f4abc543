/*
 * These tests check that TextBoxModel gives new text the format the selection rules choose, and
 * that formats stay with their characters. The calls are the ones the calculator makes:
 * SetSelectionFormat, SetSel and ReplaceSel. Results are read through Runs, CaretFormat, GetSel
 * and Lines. Each test builds its own box, so no state passes between tests.
 */
#include "entry/text_box_model.h"

#include <gtest/gtest.h>

namespace vrel {
namespace {

// Three pairwise different formats, so each run boundary in an expected list shows where one
// format ends.
constexpr CharFormat kBig{400, kRed, true};
constexpr CharFormat kSmall{300, kBlue, true};
constexpr CharFormat kTiny{200, kRed, true};

TEST(TextBoxModelTest, EmptyBoxTakesTheDefaultFormat) {
  TextBoxModel box;
  box.ReplaceSel("ab");
  EXPECT_EQ(box.Runs(), (std::vector<TextRun>{{"ab", kDefaultFormat}}));
  // The default format is fixed here, so a change to kDefaultFormat fails this test.
  EXPECT_EQ(kDefaultFormat, (CharFormat{160, 0, false}));
}

TEST(TextBoxModelTest, PendingFormatGoesToTheNextTextOnly) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  EXPECT_EQ(box.CaretFormat(), kBig);
  box.ReplaceSel("2");
  box.SetSelectionFormat(kSmall);
  box.ReplaceSel("3");
  // Trace: "2" takes the pending kBig, and "3" takes the pending kSmall. "4" finds nothing pending
  // and takes the kSmall of '3' before the caret, so "34" is one run.
  box.ReplaceSel("4");  // no pending format: the character before the caret
  EXPECT_EQ(box.Text(), "234");
  EXPECT_EQ(box.Runs(), (std::vector<TextRun>{{"2", kBig}, {"34", kSmall}}));
}

TEST(TextBoxModelTest, ChangingTheSelectionDropsThePendingFormat) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("12");
  box.SetSelectionFormat(kSmall);
  // Selecting the range the selection already has is no change, so kSmall stays pending. Moving to
  // 1 and back drops it, and the caret then takes '2', which is kBig.
  box.SetSel(2, 2);  // the same place: still pending
  EXPECT_EQ(box.CaretFormat(), kSmall);
  box.SetSel(1, 1);
  box.SetSel(2, 2);
  EXPECT_EQ(box.CaretFormat(), kBig);
}

TEST(TextBoxModelTest, AnEmptyReplacementDropsThePendingFormat) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("12");
  box.SetSelectionFormat(kSmall);
  box.SetSel(1, 2);
  // The pending kSmall is used for zero characters and then dropped. The caret lands at 1, after
  // '1', which is kBig.
  box.ReplaceSel("");
  EXPECT_EQ(box.CaretFormat(), kBig);
  EXPECT_EQ(box.Text(), "1");
}

TEST(TextBoxModelTest, ReplacedTextKeepsTheFormatOfItsFirstCharacter) {
  TextBoxModel box;
  box.SetSelectionFormat(kSmall);
  box.ReplaceSel("o");
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("5");
  box.SetSel(0, 2);
  // The selection [0, 2) begins with 'o' in kSmall, so all of "1/o5" takes kSmall. The caret lands
  // at 0 + 4.
  box.ReplaceSel("1/o5");
  EXPECT_EQ(box.Runs(), (std::vector<TextRun>{{"1/o5", kSmall}}));
  long start = 0;
  long end = 0;
  box.GetSel(start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 4);
}

TEST(TextBoxModelTest, InsertAtTheStartTakesTheFormatOfTheCharacterAfter) {
  TextBoxModel box;
  box.SetSelectionFormat(kSmall);
  box.ReplaceSel("5");
  box.SetSel(0, 0);
  // At position 0 there is no character before the caret, so '-' takes the format of the '5' after
  // it.
  box.ReplaceSel("-");
  EXPECT_EQ(box.Runs(), (std::vector<TextRun>{{"-5", kSmall}}));
}

TEST(TextBoxModelTest, FormatOfASelectionChangesThoseCharactersOnly) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("o/1 0.7");
  // [2, 3) covers only the '1' of "o/1 0.7"; the caret at 7 then takes the kBig of the final '7'.
  box.SetSel(2, 3);
  box.SetSelectionFormat(kTiny);
  EXPECT_EQ(box.GetSelectionFormat(), kTiny);
  box.SetSel(7, 7);
  EXPECT_EQ(box.Runs(), (std::vector<TextRun>{{"o/", kBig}, {"1", kTiny}, {" 0.7", kBig}}));
  EXPECT_EQ(box.CaretFormat(), kBig);
}

TEST(TextBoxModelTest, SetTextEmptiesEverything) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("123");
  box.SetSelectionFormat(kSmall);
  // The pending kSmall is dropped and the text is empty, so the caret falls back to the default
  // format.
  box.SetText("");
  long start = -1;
  long end = -1;
  box.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(box.GetTextLength(), 0);
  EXPECT_EQ(box.CaretFormat(), kDefaultFormat);
}

TEST(TextBoxModelTest, SelectionIsClampedAndOrdered) {
  TextBoxModel box;
  box.ReplaceSel("abc");
  struct Case {
    long start, end, wantStart, wantEnd;
  };
  const Case cases[] = {
      {-3, 1, 0, 1}, {2, 99, 2, 3}, {0, -1, 0, 3}, {2, 1, 1, 2}, {5, 5, 3, 3},
  };
  for (const Case& c : cases) {
    box.SetSel(c.start, c.end);
    long start = 0;
    long end = 0;
    box.GetSel(start, end);
    EXPECT_EQ(start, c.wantStart) << c.start << "," << c.end;
    EXPECT_EQ(end, c.wantEnd) << c.start << "," << c.end;
  }
  box.SetSel(1, 3);
  EXPECT_EQ(box.GetSelText(), "bc");
}

TEST(TextBoxModelTest, LineBreaksAreOneCharacterAndSplitTheLines) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("2");
  box.SetSelectionFormat(kSmall);
  box.ReplaceSel("3\r\n");
  box.ReplaceSel("\r\n");
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("4\r\n");
  // "2", "3\r\n", "\r\n" and "4\r\n" hold 1 + 2 + 1 + 2 = 6 characters, because each break is one
  // '\n'.
  EXPECT_EQ(box.GetTextLength(), 6);
  const auto lines = box.Lines();
  ASSERT_EQ(lines.size(), 3u);  // the empty rest after the last break is left out
  EXPECT_EQ(lines[0], (std::vector<TextRun>{{"2", kBig}, {"3", kSmall}}));
  // The second break follows the first directly, so the middle line has no runs.
  EXPECT_TRUE(lines[1].empty());
  EXPECT_EQ(lines[2], (std::vector<TextRun>{{"4", kBig}}));
  EXPECT_TRUE(TextBoxModel().Lines().empty());
}

TEST(TextBoxModelTest, RunsOfAPartOfTheText) {
  TextBoxModel box;
  box.SetSelectionFormat(kBig);
  box.ReplaceSel("12");
  box.SetSelectionFormat(kSmall);
  box.ReplaceSel("34");
  // The range [1, 3) crosses the kBig/kSmall boundary, and an empty range gives no runs.
  EXPECT_EQ(box.Runs(1, 3), (std::vector<TextRun>{{"2", kBig}, {"3", kSmall}}));
  EXPECT_TRUE(box.Runs(2, 2).empty());
}

TEST(TextBoxModelTest, LineScrollIsCounted) {
  TextBoxModel box;
  box.LineScroll(1);
  box.LineScroll(2);
  EXPECT_EQ(box.ScrolledLines(), 3);
}

}  // namespace
}  // namespace vrel
