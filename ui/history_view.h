// The history log: a view over the calculator's evaluations, one row a
// line; the current line is shown whole, wrapped when it is wider than the
// box. A row is written (its styled runs, HistoryRuns) only when it is
// painted, so painting and memory follow the lines in view, not the length
// of the history. Whole lines are selected; copy is the window's (the
// readable notation), so Ctrl+C is left to it. The newest line stays in view
// until the user scrolls away.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <utility>
#include <vector>

#include "evaluate/evaluation.h"
#include "evaluate/history_list.h"
#include "evaluate/presentation.h"
#include "ui/model_renderer.h"

namespace vrel {

// The rows of the history: the calculator's list of evaluations, each with
// the digits it was written in. A kept line is read only when its row is
// painted, copied or read out.
class HistoryModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // Follows the list: rows added at its end are written in `digits`; a list
  // that shrank is shown again from its start. The list must outlive the
  // model (it is the calculator's).
  void Sync(const HistoryList& lines, Digits digits);
  // The digits copy and the screen readers' notation use.
  void SetNotationDigits(Digits digits) { m_notationDigits = digits; }
  Digits NotationDigits() const { return m_notationDigits; }
  // The decimal sign the notation is shown with (the window's language).
  void SetDecimalSign(char sign) { m_decimalSign = sign; }
  // Whether the rows show the operations in brackets.
  void SetMarks(OperationMarks marks) { m_marks = marks; }
  char DecimalSign() const { return m_decimalSign; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display and tool tip: the line in the readable notation.
  QVariant data(const QModelIndex& index, int role) const override;

  const Evaluation& Line(int row) const { return (*m_lines)[static_cast<std::size_t>(row)]; }
  // The line's styled runs as the log writes it.
  std::vector<TextRun> Runs(int row) const;
  // The readable notation of a line and of all of them, one a line.
  std::string Notation(int row) const;

 private:
  Digits DigitsOf(int row) const;

  const HistoryList* m_lines = nullptr;
  int m_rows = 0;
  // From which row on which digits wrote the lines, in row order: a few
  // entries for the whole history.
  std::vector<std::pair<int, Digits>> m_digits;
  Digits m_notationDigits = Digits::kClassic;
  char m_decimalSign = '.';
  OperationMarks m_marks = OperationMarks::kClassic;
};

// Paints a row's runs with the fonts, heights and colours of the text boxes.
class HistoryDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  HistoryDelegate(const HistoryModel& model, QObject* parent);

  // Every row is one line as high as the tallest format of a history line.
  void SetLook(const TextLook& look, const QFont& font, qreal dpiY);
  int LineHeight() const { return m_lineHeight; }
  const TextLook& Look() const { return m_look; }
  DrawnLine Draw(int row) const;
  // The open row is drawn whole, wrapped to the width of the box; the
  // others stay one line, cut with an ellipsis.
  void SetOpenRow(int row) { m_openRow = row; }
  int OpenRow() const { return m_openRow; }
  // How many lines the row takes wrapped to `width` pixels.
  int WrappedLines(int row, int width) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const HistoryModel& m_model;
  TextLook m_look;
  QFont m_font;
  qreal m_dpiY = 96;
  mutable int m_lineHeight = 1;
  int m_openRow = -1;
};

class HistoryView : public QTableView {
  Q_OBJECT

 public:
  explicit HistoryView(QWidget* parent = nullptr);

  // Shows the calculator's lines; call after every change of them. Lines
  // added scroll the newest into view.
  void Sync(const HistoryList& lines, Digits digits);
  // The look of the lines (after a change of the font, zoom or palette).
  void SetLook(const TextLook& look);
  // The rows drawn again with or without brackets.
  void SetMarks(OperationMarks marks);
  const TextLook& Look() const { return m_delegate->Look(); }

  int LineCount() const { return m_model->rowCount(); }
  // The selected lines, oldest first.
  std::vector<int> SelectedLines() const;
  // A line as painted: its text and formats.
  DrawnLine DrawnLineAt(int row) const { return m_delegate->Draw(row); }
  // The readable notation of every line, one a line (what screen readers
  // read); made when asked for and kept until the lines change.
  QString Notation() const;
  const HistoryModel& Model() const { return *m_model; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // At the end of the log the top line starts whole: Qt lines the last line
  // up with the bottom, which cuts the top one when the lines' area is not
  // a whole number of lines (as after the table resets its margins).
  void AlignTopLine();
  // The lines' area a whole number of lines high; the rest is left below it.
  void SnapToLines();
  // The current row, when it is wider than the box, grows to show it whole
  // (wrapped); the row that was open before is one line again.
  void OpenCurrentRow();
  HistoryModel* m_model;
  HistoryDelegate* m_delegate;
  bool m_pinnedToEnd = true;
  mutable QString m_notation;
  mutable bool m_notationValid = false;
};

}  // namespace vrel
