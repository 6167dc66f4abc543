// The text-box operations on a real QTextEdit must behave exactly as the
// model of the box the headless runner uses: same text, same format on
// every character, same selection and pending format.
#include "ui/rich_edit_text.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextEdit>
#include <random>
#include <string>
#include <vector>

#include "entry/text_box_model.h"
#include "ui/widget_test_support.h"

namespace vrel {
namespace {

// The four formats have distinct heights, which matters because the random test names a format
// step by its height alone.
constexpr CharFormat kNumber{400, kRed, true};
constexpr CharFormat kOperation{300, kBlue, true};
constexpr CharFormat kSmallOne{200, kBlue, true};
constexpr CharFormat kHistorySmall{100, kRed, true};

// The same step runs on the widget adapter over a real QTextEdit and on the headless TextBoxModel,
// and then every observable is compared.
class RichEditTextTest : public ::testing::Test {
 protected:
  // Every observable of the two boxes agrees.
  void ExpectSame(const std::string& step) {
    SCOPED_TRACE(step);
    // An ASSERT inside this helper returns only from the helper, so the calling test goes on to
    // its next step after a mismatch.
    ASSERT_EQ(widget.Text(), model.Text());
    ASSERT_EQ(widget.GetTextLength(), model.GetTextLength());
    // Each character's format is compared, including line breaks: the widget reports a break with
    // the format the next block starts with.
    for (long i = 0; i < model.GetTextLength(); ++i) {
      ASSERT_EQ(widget.FormatAt(i), model.Formats()[static_cast<std::size_t>(i)]) << "at " << i;
    }
    long ws = 0, we = 0, ms = 0, me = 0;
    widget.GetSel(ws, we);
    model.GetSel(ms, me);
    ASSERT_EQ(ws, ms);
    ASSERT_EQ(we, me);
    // Only CaretFormat and GetSelectionFormat show the format pending at an empty selection, since
    // no character carries it yet.
    ASSERT_EQ(widget.CaretFormat(), model.CaretFormat());
    ASSERT_EQ(widget.GetSelectionFormat(), model.GetSelectionFormat());
    ASSERT_EQ(widget.GetSelText(), model.GetSelText());
  }

  // Members are built in declaration order, so the QTextEdit exists before the adapter binds its
  // reference to it.
  QTextEdit edit;
  RichEditText widget{edit};
  TextBoxModel model;
};

// The steps are captureless lambdas turned into function pointers over IRichText, so one step runs
// unchanged on both boxes.
TEST_F(RichEditTextTest, ScriptedEditsMatchTheModel) {
  struct Step {
    const char* name;
    void (*apply)(IRichText&);
  };
  const Step steps[] = {
      {"type into the empty box", [](IRichText& t) { t.ReplaceSel("12"); }},
      {"style at the caret", [](IRichText& t) { t.SetSelectionFormat(kOperation); }},
      {"same selection keeps the pending format", [](IRichText& t) { t.SetSel(2, 2); }},
      {"typed text takes the pending format", [](IRichText& t) { t.ReplaceSel("3"); }},
      {"text without a style takes the one before", [](IRichText& t) { t.ReplaceSel("4"); }},
      {"select backwards", [](IRichText& t) { t.SetSel(3, 1); }},
      {"replacing keeps the first replaced format", [](IRichText& t) { t.ReplaceSel("xyz"); }},
      {"restyle one character",
       [](IRichText& t) {
         t.SetSel(1, 2);
         t.SetSelectionFormat(kSmallOne);
       }},
      {"caret at the start takes the format after it",
       [](IRichText& t) {
         t.SetSel(0, 0);
         t.ReplaceSel("0");
       }},
      {"-1 selects to the end", [](IRichText& t) { t.SetSel(2, -1); }},
      {"out of range is clamped", [](IRichText& t) { t.SetSel(-5, 999); }},
      {"empty text deletes the selection", [](IRichText& t) { t.ReplaceSel(""); }},
      {"a line break counts one character",
       [](IRichText& t) {
         t.SetSelectionFormat(kHistorySmall);
         // The box is empty here and "ab\r\ncd" inserts as 5 characters, "ab\ncd", because the
         // "\r\n" pair counts once. The next step's "e\rf\n" adds 4 more (e, lone \r, f, \n),
         // leaving length 9 and the caret at 9.
         t.ReplaceSel("ab\r\ncd");
       }},
      {"a lone carriage return breaks too", [](IRichText& t) { t.ReplaceSel("e\rf\n"); }},
      {"select across breaks", [](IRichText& t) { t.SetSel(1, 6); }},
      {"restyle across breaks", [](IRichText& t) { t.SetSelectionFormat(kNumber); }},
      {"the caret after a break", [](IRichText& t) { t.SetSel(3, 3); }},
      {"clear", [](IRichText& t) { t.SetText(""); }},
      {"type with the default format", [](IRichText& t) { t.ReplaceSel("7"); }},
  };
  // Compares the two fresh, empty boxes, so the initial selection and caret format agree before
  // any step runs.
  ExpectSame("start");
  for (const Step& step : steps) {
    step.apply(widget);
    step.apply(model);
    ExpectSame(step.name);
  }
}

// Random sequences of every operation, the way the keys and "=" mix them;
// stretches of them run batched into one edit of the document, as the
// window runs every key, and are read back while the batch is open.
TEST_F(RichEditTextTest, RandomEditsMatchTheModel) {
  // A fixed seed repeats the same sequence on every run, so a failing step number points to the
  // same operation each time.
  std::mt19937 random(20261217);
  bool batched = false;
  const std::vector<std::string> texts = {"",   "1",    "23",  ".", "-",
                                          "1/", "o/1 ", " = ", "?", "\r\n"};
  const std::vector<CharFormat> formats = {kNumber, kOperation, kSmallOne, kHistorySmall,
                                           kDefaultFormat};
  auto pick = [&random](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  for (int i = 0; i < 1500; ++i) {
    // Every 50 steps any open batch is closed first, so BeginBatch and EndBatch stay paired and
    // the depth never exceeds one; a coin flip then decides whether the next stretch is batched.
    if (i % 50 == 0) {
      if (batched) widget.EndBatch();
      batched = pick(2) == 0;
      if (batched) widget.BeginBatch();
    }
    const long length = model.GetTextLength();
    // Bounds run from -2 to length+2, so negative ends, -1 and ends past the text all reach
    // SetSel.
    const auto bound = [&] { return std::uniform_int_distribution<long>(-2, length + 2)(random); };
    std::string step;
    // Of six outcomes, replacing and formatting take two each, so edits outnumber moves of the
    // selection.
    switch (pick(6)) {
      case 0: {
        const long a = bound(), b = bound();
        widget.SetSel(a, b);
        model.SetSel(a, b);
        step = "SetSel(" + std::to_string(a) + ", " + std::to_string(b) + ")";
        break;
      }
      case 1:
      case 2: {
        const std::string& text = texts[pick(texts.size())];
        widget.ReplaceSel(text);
        model.ReplaceSel(text);
        step = "ReplaceSel(\"" + text + "\")";
        break;
      }
      case 3:
      case 4: {
        const CharFormat& format = formats[pick(formats.size())];
        widget.SetSelectionFormat(format);
        model.SetSelectionFormat(format);
        step = "SetSelectionFormat(" + std::to_string(format.height) + ")";
        break;
      }
      default:
        if (pick(10) == 0) {
          widget.SetText("");
          model.SetText("");
          step = "SetText(\"\")";
        } else {
          // The length was read before this step, and nothing has changed the text since, so this
          // is the current end.
          const long end = length;
          widget.SetSel(end, end);
          model.SetSel(end, end);
          step = "caret to the end";
        }
    }
    ExpectSame("step " + std::to_string(i) + ": " + step + (batched ? " (batched)" : ""));
  }
  // Closes a batch the last stretch left open; the final comparison then runs after the document's
  // layout.
  if (batched) widget.EndBatch();
  ExpectSame("after the last batch");
}

// Scrolling asked for inside a batch waits for the layout at its end, so
// the history's newest line comes into view.
TEST_F(RichEditTextTest, ScrollInsideABatchLandsAfterLayout) {
  // The box needs a size and must be shown before layout yields a scroll range; thirty lines
  // overflow 60 pixels.
  edit.resize(200, 60);
  edit.show();
  for (int line = 0; line < 30; ++line) {
    widget.BeginBatch();
    widget.SetSelectionFormat(kNumber);
    widget.ReplaceSel("line");
    widget.ReplaceSel("\r\n");
    // Inside the batch this only adds to the pending scroll, and EndBatch scrolls once the lines
    // are laid out. Because the scroll bar stops at its maximum, the last line ends at the bottom.
    widget.LineScroll(1);
    widget.EndBatch();
  }
  const QScrollBar* bar = edit.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace vrel
