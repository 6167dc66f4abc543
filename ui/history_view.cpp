#include "ui/history_view.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "entry/calc_core.h"
#include "entry/number_text.h"

namespace vrel {

namespace {

// History lines are written 100 twips below the expression line: their
// tallest characters are the numbers.
constexpr int kTallestHistoryHeight = kNumberHeight - 100;
// Room left of a line, as the text boxes' document margin.
constexpr int kMargin = 1;

QString FromStd(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void HistoryModel::Sync(const HistoryList& lines, Digits digits) {
  const int count = static_cast<int>(lines.size());
  if (m_lines != &lines || count < m_rows) {
    beginResetModel();
    m_lines = &lines;
    m_rows = count;
    m_digits.assign(1, {0, digits});
    endResetModel();
    return;
  }
  if (count == m_rows) return;
  beginInsertRows(QModelIndex(), m_rows, count - 1);
  if (m_digits.empty() || m_digits.back().second != digits) m_digits.emplace_back(m_rows, digits);
  m_rows = count;
  endInsertRows();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return FromStd(Notation(index.row()));
  return {};
}

Digits HistoryModel::DigitsOf(int row) const {
  const auto after = std::upper_bound(m_digits.begin(), m_digits.end(), row,
                                      [](int r, const auto& entry) { return r < entry.first; });
  return after == m_digits.begin() ? Digits::kClassic : std::prev(after)->second;
}

std::vector<TextRun> HistoryModel::Runs(int row) const {
  return HistoryRuns(Line(row), DigitsOf(row), m_marks);
}

std::string HistoryModel::Notation(int row) const {
  return WithDecimalSign(EvaluationNotation(Line(row), m_notationDigits), m_decimalSign);
}

HistoryDelegate::HistoryDelegate(const HistoryModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

void HistoryDelegate::SetLook(const TextLook& look, const QFont& font, qreal dpiY) {
  m_look = look;
  m_font = font;
  m_dpiY = dpiY;
  QFont tallest = font;
  tallest.setBold(true);
  tallest.setPointSizeF(kTallestHistoryHeight / 20.0 * look.scale);
  m_lineHeight = static_cast<int>(std::ceil(QFontMetricsF(tallest).lineSpacing()));
}

DrawnLine HistoryDelegate::Draw(int row) const {
  return DrawLine(m_model.Runs(row), m_look, m_dpiY);
}

namespace {

// Lays the row's text out as lines of at most `width` pixels (wrapped), or
// as one line.
void LayOut(QTextLayout& layout, const DrawnLine& line, const QFont& font, qreal width,
            bool wrapped) {
  layout.setText(line.text);
  layout.setFont(font);
  layout.setFormats(line.formats);
  QTextOption option;
  option.setWrapMode(wrapped ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine text = layout.createLine(); text.isValid(); text = layout.createLine()) {
    if (wrapped) text.setLineWidth(std::max<qreal>(width, 1));
    text.setPosition(QPointF(0, 0));
    if (!wrapped) break;
  }
  layout.endLayout();
}

}  // namespace

int HistoryDelegate::WrappedLines(int row, int width) const {
  QTextLayout layout;
  LayOut(layout, Draw(row), m_font, width - 2 * kMargin, true);
  return std::max(1, layout.lineCount());
}

void HistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& colours = option.palette;
  if (selected) painter->fillRect(option.rect, colours.brush(QPalette::Highlight));

  DrawnLine line = Draw(index.row());
  if (selected) {
    // As a text box draws its selection: one legible colour on the highlight.
    for (QTextLayout::FormatRange& range : line.formats) {
      range.format.setForeground(colours.brush(QPalette::HighlightedText));
    }
  }
  const QRect area = option.rect.adjusted(kMargin, 0, -kMargin, 0);
  QTextLayout layout;
  const bool open = index.row() == m_openRow;
  LayOut(layout, line, m_font, area.width(), open);
  if (layout.lineCount() == 0) return;
  QTextLine text = layout.lineAt(0);
  if (open) {
    // Whole: each line of the wrapped row in a line's room of its own.
    painter->save();
    painter->setClipRect(option.rect);
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine part = layout.lineAt(i);
      const qreal top = area.top() + i * m_lineHeight + (m_lineHeight - part.height()) / 2;
      part.draw(painter, QPointF(area.left(), top - part.y()));
    }
    painter->restore();
    return;
  }
  if (text.height() > m_lineHeight) {
    // A line taller than any seen: every row grows to it.
    m_lineHeight = static_cast<int>(std::ceil(text.height()));
    emit const_cast<HistoryDelegate*>(this)->sizeHintChanged(index);
  }

  painter->save();
  const bool cut = text.naturalTextWidth() > area.width();
  // A line wider than the box ends in an ellipsis; its tool tip has it whole.
  const QString ellipsis = QStringLiteral("\u2026");
  const int ellipsisWidth = cut ? QFontMetrics(m_font).horizontalAdvance(ellipsis) : 0;
  painter->setClipRect(area.adjusted(0, 0, -ellipsisWidth, 0));
  const qreal top = area.top() + (area.height() - text.height()) / 2;
  layout.draw(painter, QPointF(area.left(), top));
  if (cut) {
    painter->setClipping(false);
    painter->setFont(m_font);
    painter->setPen(selected ? colours.color(QPalette::HighlightedText) : m_look.text);
    painter->drawText(QRect(area.right() - ellipsisWidth, area.top(), ellipsisWidth, area.height()),
                      Qt::AlignRight | Qt::AlignVCenter, ellipsis);
  }
  painter->restore();
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                const QModelIndex& /*index*/) const {
  // As wide as the box (never a sideways scroll), one line high.
  return QSize(1, m_lineHeight);
}

HistoryView::HistoryView(QWidget* parent)
    : QTableView(parent),
      m_model(new HistoryModel(this)),
      m_delegate(new HistoryDelegate(*m_model, this)) {
  setModel(m_model);
  setItemDelegate(m_delegate);
  // One column as wide as the box and rows of one height, without
  // headers: the view needs no layout of its rows, so a line added costs
  // the same however long the history (a list view lays out every row
  // again).
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A line at a time: the top line is whole, and at the end the newest
  // line is whole at the bottom.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::CustomContextMenu);  // the window's Edit entries
  setAcceptDrops(false);
  // The lines are painted on the Base colour, as in the text boxes (the
  // room below the last whole line too).
  viewport()->setBackgroundRole(QPalette::Base);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);

  connect(m_delegate, &QAbstractItemDelegate::sizeHintChanged, this, [this] {
    verticalHeader()->setDefaultSectionSize(m_delegate->LineHeight());
    SnapToLines();
    OpenCurrentRow();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { OpenCurrentRow(); });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
    m_delegate->SetOpenRow(-1);
    OpenCurrentRow();
  });

  QScrollBar* bar = verticalScrollBar();
  // The newest line stays in view (through a resize or a new look too)
  // until the user moves the bar, and again once a new line comes.
  connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar] {
    if (m_pinnedToEnd) bar->setValue(bar->maximum());
  });
  // Moved by the user (the bar, the wheel, the keys): pinned only at the end.
  connect(bar, &QAbstractSlider::valueChanged, this,
          [this, bar](int value) { m_pinnedToEnd = value >= bar->maximum(); });
}

void HistoryView::Sync(const HistoryList& lines, Digits digits) {
  const int before = m_model->rowCount();
  const bool digitsChanged = m_model->NotationDigits() != digits;
  m_model->SetNotationDigits(digits);
  m_model->Sync(lines, digits);
  const int after = m_model->rowCount();
  if (after == before && !digitsChanged) return;

  // Screen readers hear the lines added, or the whole log again; the
  // notation is made only while one is listening.
  const bool appended = !digitsChanged && after > before && m_notationValid;
  const QString old = m_notation;
  m_notationValid = false;
  if (QAccessible::isActive()) {
    const QString now = Notation();
    if (appended && before > 0 && now.startsWith(old)) {
      QAccessibleTextInsertEvent insert(this, static_cast<int>(old.size()), now.mid(old.size()));
      QAccessible::updateAccessibility(&insert);
    } else if (now != old) {
      QAccessibleTextUpdateEvent update(this, 0, old, now);
      QAccessible::updateAccessibility(&update);
      QAccessibleValueChangeEvent value(this, now);
      QAccessible::updateAccessibility(&value);
    }
  }
  if (after > before) {
    m_pinnedToEnd = true;
    scrollToBottom();
  }
}

void HistoryView::SetLook(const TextLook& look) {
  m_delegate->SetLook(look, font(), logicalDpiY());
  if (m_model->DecimalSign() != look.decimalSign) {
    m_model->SetDecimalSign(look.decimalSign);
    m_notationValid = false;
  }
  verticalHeader()->setDefaultSectionSize(m_delegate->LineHeight());
  SnapToLines();
  OpenCurrentRow();
  viewport()->update();
}

void HistoryView::OpenCurrentRow() {
  const int old = m_delegate->OpenRow();
  const QModelIndex current = currentIndex();
  const int row = current.isValid() && current.row() < m_model->rowCount() ? current.row() : -1;
  if (old >= 0 && old != row && old < m_model->rowCount()) {
    verticalHeader()->resizeSection(old, m_delegate->LineHeight());
  }
  m_delegate->SetOpenRow(row);
  if (row < 0) return;
  const int lines = m_delegate->WrappedLines(row, viewport()->width());
  const int height = lines * m_delegate->LineHeight();
  if (verticalHeader()->sectionSize(row) != height) {
    verticalHeader()->resizeSection(row, height);
    if (lines > 1) scrollTo(current);
  }
}

void HistoryView::SetMarks(OperationMarks marks) {
  m_model->SetMarks(marks);
  OpenCurrentRow();
  viewport()->update();
}

void HistoryView::resizeEvent(QResizeEvent* event) {
  SnapToLines();
  QTableView::resizeEvent(event);
  OpenCurrentRow();
}

void HistoryView::updateGeometries() {
  QTableView::updateGeometries();
  AlignTopLine();
}

void HistoryView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  AlignTopLine();
}

void HistoryView::AlignTopLine() {
  const QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() > 0 && bar->value() == bar->maximum()) {
    verticalHeader()->setOffsetToSectionPosition(bar->value());
  }
}

void HistoryView::SnapToLines() {
  // Scrolled a line at a time over whole lines: the top line is never cut
  // and the newest is whole at the bottom.
  const int line = std::max(1, m_delegate->LineHeight());
  const int room = contentsRect().height();
  const int rest = room > line ? room % line : 0;
  if (viewportMargins().bottom() != rest) setViewportMargins(0, 0, 0, rest);
}

std::vector<int> HistoryView::SelectedLines() const {
  std::vector<int> rows;
  if (selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString HistoryView::Notation() const {
  if (!m_notationValid) {
    QString all;
    for (int row = 0; row < m_model->rowCount(); ++row) {
      if (row > 0) all += QLatin1Char('\n');
      all += FromStd(m_model->Notation(row));
    }
    m_notation = std::move(all);
    m_notationValid = true;
  }
  return m_notation;
}

bool HistoryView::event(QEvent* event) {
  // Copy goes to the window, which copies lines in the readable notation.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      event->ignore();
      return false;
    }
  }
  return QTableView::event(event);
}

}  // namespace vrel
