// The history log as a view over the evaluations: lines written in the
// digits of their time, painting that follows the lines in view.
#include "ui/history_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "evaluate/presentation.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"

namespace vrel {
namespace {

Evaluation Line(const std::string& notation) {
  const std::optional<Evaluation> e = EvaluationFromNotation(notation);
  EXPECT_TRUE(e.has_value()) << notation;
  return e.value_or(Evaluation{});
}

std::string Text(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

// Counts the rows painted, painting them as the view's own delegate does.
class CountingDelegate : public QStyledItemDelegate {
 public:
  explicit CountingDelegate(QAbstractItemDelegate* inner) : m_inner(inner) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ++painted;
    m_inner->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return m_inner->sizeHint(option, index);
  }
  mutable int painted = 0;

 private:
  QAbstractItemDelegate* m_inner;
};

TEST(HistoryView, EachLineKeepsTheDigitsItWasWrittenIn) {
  const Evaluation first = Line("1234567 [2] 1000 = 1234567000 ; ?");
  HistoryList lines;
  lines.push_back(first);
  HistoryView view;
  view.Sync(lines, Digits::kClassic);
  lines.push_back(first);
  view.Sync(lines, Digits::kFull);
  lines.push_back(first);
  view.Sync(lines, Digits::kClassic);
  ASSERT_EQ(view.LineCount(), 3);
  const Digits written[] = {Digits::kClassic, Digits::kFull, Digits::kClassic};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const std::vector<TextRun> runs =
        HistoryRuns(lines[static_cast<std::size_t>(row)], written[row]);
    EXPECT_EQ(view.DrawnLineAt(row).text.toStdString(), Text(runs));
  }
  EXPECT_NE(view.DrawnLineAt(0).text, view.DrawnLineAt(1).text);
  // Copy and screen readers read every line in the digits chosen now.
  const std::string classic = EvaluationNotation(first, Digits::kClassic);
  EXPECT_EQ(view.Notation().toStdString(), classic + "\n" + classic + "\n" + classic);
  EXPECT_EQ(view.model()->index(1, 0).data(Qt::ToolTipRole).toString().toStdString(), classic);

  // A list that shrank (cleared) is shown again from its start.
  lines.clear();
  view.Sync(lines, Digits::kFull);
  EXPECT_EQ(view.LineCount(), 0);
  EXPECT_EQ(view.Notation(), QString());
}

int g_reads = 0;
std::optional<Evaluation> CountingReader(std::string_view text) {
  ++g_reads;
  return EvaluationFromNotation(text);
}

TEST(HistoryView, PaintsAndReadsOnlyTheLinesInViewOfALongKeptHistory) {
  std::string kept;
  for (int i = 0; i < 100000; ++i) kept += std::to_string(i) + " [3] 4 = 1 ; ?\n";
  HistoryList lines;
  g_reads = 0;
  lines.SetKept(KeptLines(std::move(kept)), &CountingReader);
  HistoryView view;
  auto* counting = new CountingDelegate(view.itemDelegate());
  view.setItemDelegate(counting);
  view.resize(300, 200);
  view.SetLook(LookOf(view.font(), view.palette()));
  view.Sync(lines, Digits::kClassic);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  counting->painted = 0;
  view.viewport()->repaint();
  const int rowHeight = view.visualRect(view.model()->index(0, 0)).height();
  ASSERT_GT(rowHeight, 0);
  EXPECT_GT(counting->painted, 0);
  EXPECT_LE(counting->painted, view.viewport()->height() / rowHeight + 2);
  // Only lines that were painted were read, however often they were painted.
  EXPECT_GT(g_reads, 0);
  EXPECT_LE(g_reads, static_cast<int>(HistoryList::kCacheSize));
  // The newest line is the one in view at the bottom.
  const QModelIndex newest = view.model()->index(view.LineCount() - 1, 0);
  EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(newest)));
  // The top line is whole, and below the newest at most the rest of a
  // line, blank.
  EXPECT_EQ(view.visualRect(view.indexAt(QPoint(5, 1))).top(), 0);
  EXPECT_EQ(view.indexAt(QPoint(5, view.visualRect(newest).bottom())), newest);
  EXPECT_LT(view.viewport()->height() - view.visualRect(newest).bottom() - 1, rowHeight);
}

// A line wider than the box is read whole once it is the current line: its
// row grows to the lines it wraps to and they are painted, the row before
// it shrinks back, and a box wide enough keeps it one line.
TEST(HistoryView, TheCurrentLineIsShownWholeWrapped) {
  const std::string digits(30, '7');
  HistoryList lines;
  lines.push_back(Line("2 [1] 3 = 5 ; 1"));
  lines.push_back(Line(digits + " [1] -" + digits + " = 0 ; 1"));
  lines.push_back(Line("-4 [2] 2.5 = -10 ; 2"));
  HistoryView view;
  view.resize(260, 600);
  view.SetLook(LookOf(view.font(), view.palette()));
  view.Sync(lines, Digits::kClassic);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const int line = view.rowHeight(0);
  ASSERT_GT(line, 0);
  EXPECT_EQ(view.rowHeight(1), line);

  view.setCurrentIndex(view.model()->index(1, 0));
  const int wrapped = view.rowHeight(1);
  EXPECT_GE(wrapped, 3 * line);
  EXPECT_EQ(wrapped % line, 0);
  EXPECT_EQ(view.rowHeight(0), line);
  // Every line of the wrapped row has ink on it: nothing is cut away.
  const QImage shot = view.viewport()->grab().toImage();
  view.scrollToTop();
  const QRect row = view.visualRect(view.model()->index(1, 0));
  ASSERT_TRUE(view.viewport()->rect().contains(row))
      << row.top() << " " << row.bottom() << " in " << view.viewport()->height();
  const QRgb background = shot.pixel(shot.width() - 2, row.top() + line / 2);
  for (int part = 0; part < wrapped / line; ++part) {
    SCOPED_TRACE(part);
    bool ink = false;
    for (int y = row.top() + part * line; y < row.top() + (part + 1) * line && !ink; ++y) {
      for (int x = 0; x < shot.width() && !ink; ++x) ink = shot.pixel(x, y) != background;
    }
    EXPECT_TRUE(ink);
  }

  view.setCurrentIndex(view.model()->index(0, 0));
  EXPECT_EQ(view.rowHeight(1), line);
  EXPECT_EQ(view.rowHeight(0), line);

  // Wide enough, the current long line is one line.
  view.setCurrentIndex(view.model()->index(1, 0));
  EXPECT_GT(view.rowHeight(1), line);
  view.resize(4000, 600);
  EXPECT_EQ(view.rowHeight(1), line);
}

}  // namespace
}  // namespace vrel
