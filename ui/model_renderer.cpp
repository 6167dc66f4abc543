#include "ui/model_renderer.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/look.h"

namespace vrel {

namespace {

// Where a drawn character keeps the format it was drawn from.
constexpr int kStoredHeight = QTextFormat::UserProperty + 1;
constexpr int kStoredColour = QTextFormat::UserProperty + 2;

QColor FromColorRef(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QColor DrawnColour(std::uint32_t stored, const TextLook& look) {
  const QColor* mapped = stored == kRed    ? &look.number
                         : stored == kBlue ? &look.operation
                         : stored == 0     ? &look.text
                                           : nullptr;
  if (mapped != nullptr && mapped->isValid()) return *mapped;
  const QColor colour = FromColorRef(stored);
  return look.background.isValid() ? LegibleColour(colour, look.background) : colour;
}

// The texts are 8-bit: one byte is one character of the box; a '\n'
// becomes a paragraph break.
QString ToQString(std::string_view text, const TextLook& look) {
  QString drawn = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  if (look.decimalSign != '.') drawn.replace(QLatin1Char('.'), QLatin1Char(look.decimalSign));
  return drawn;
}

// How long the older lines wait to be drawn, so that a new window shows
// first.
constexpr int kOlderDelayMs = 100;

// Where the line `lines` lines before position `end` (a line start)
// begins; 0 when there are no more.
long LineStartBefore(const std::string& text, long end, int lines) {
  auto at = static_cast<std::size_t>(end);
  for (int i = 0; i < lines && at > 0; ++i) {
    // Past the line break that ends the line before.
    const std::size_t previous = at < 2 ? std::string::npos : text.rfind('\n', at - 2);
    at = previous == std::string::npos ? 0 : previous + 1;
  }
  return static_cast<long>(at);
}

// Terms and results run together in the model ("71.88504" is 7 and
// 1.88504): where the colour changes between two printed characters, the
// first one is drawn with a thin space (a fifth of its em) after it. The
// space is letter spacing, not a character, so the box's text and its
// positions stay the model's.
bool IsTermBoundary(char before, std::uint32_t beforeColour, char after,
                    std::uint32_t afterColour) {
  const auto printed = [](char c) { return c != ' ' && c != '\r' && c != '\n'; };
  return beforeColour != afterColour && printed(before) && printed(after);
}

QTextCharFormat ThinSpaceAfter(const QTextCharFormat& format, qreal dpiY) {
  QTextCharFormat spaced = format;
  spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  spaced.setFontLetterSpacing(format.fontPointSize() * dpiY / 72.0 / 5.0);
  return spaced;
}
QTextCharFormat ThinSpaceAfter(const QTextCharFormat& format, const QTextEdit& edit) {
  return ThinSpaceAfter(format, edit.logicalDpiY());
}

// The runs at the cursor, with the thin spaces between them.
void InsertRuns(QTextCursor& cursor, const std::vector<TextRun>& runs, const TextLook& look,
                const QTextEdit& edit) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TextRun& run = runs[i];
    if (run.text.empty()) continue;
    const QTextCharFormat format = ToQtFormat(run.format, look);
    const bool boundary = i + 1 < runs.size() && !runs[i + 1].text.empty() &&
                          IsTermBoundary(run.text.back(), run.format.color,
                                         runs[i + 1].text.front(), runs[i + 1].format.color);
    if (!boundary) {
      cursor.insertText(ToQString(run.text, look), format);
      continue;
    }
    const std::string_view text = run.text;
    cursor.insertText(ToQString(text.substr(0, text.size() - 1), look), format);
    cursor.insertText(ToQString(text.substr(text.size() - 1), look), ThinSpaceAfter(format, edit));
  }
}

}  // namespace

DrawnLine DrawLine(const std::vector<TextRun>& runs, const TextLook& look, qreal dpiY) {
  DrawnLine line;
  const auto add = [&line, &look](std::string_view text, const QTextCharFormat& format) {
    const QString part = ToQString(text, look);
    line.formats.append(
        {static_cast<int>(line.text.size()), static_cast<int>(part.size()), format});
    line.text += part;
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TextRun& run = runs[i];
    if (run.text.empty()) continue;
    const QTextCharFormat format = ToQtFormat(run.format, look);
    const bool boundary = i + 1 < runs.size() && !runs[i + 1].text.empty() &&
                          IsTermBoundary(run.text.back(), run.format.color,
                                         runs[i + 1].text.front(), runs[i + 1].format.color);
    const std::string_view text = run.text;
    if (!boundary) {
      add(text, format);
      continue;
    }
    if (text.size() > 1) add(text.substr(0, text.size() - 1), format);
    add(text.substr(text.size() - 1), ThinSpaceAfter(format, dpiY));
  }
  return line;
}

TextLook LookOf(const QFont& base, const QPalette& colours) {
  const QColor background = colours.color(QPalette::Base);
  TextLook look;
  look.scale = TwipScale(base);
  const TermColours terms = TermColoursOn(background);
  look.number = terms.number;
  look.operation = terms.operation;
  look.text = colours.color(QPalette::Text);
  look.background = background;
  return look;
}

QTextCharFormat ToQtFormat(const CharFormat& format, const TextLook& look) {
  QTextCharFormat f;
  f.setFontPointSize(std::max(format.height, 20) / 20.0 * look.scale);
  f.setForeground(DrawnColour(format.color, look));
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  f.setProperty(kStoredHeight, format.height);
  f.setProperty(kStoredColour, static_cast<unsigned>(format.color));
  return f;
}

std::optional<CharFormat> StoredFormat(const QTextCharFormat& drawn) {
  if (!drawn.hasProperty(kStoredHeight) || !drawn.hasProperty(kStoredColour)) return std::nullopt;
  return CharFormat{drawn.intProperty(kStoredHeight),
                    static_cast<std::uint32_t>(drawn.property(kStoredColour).toUInt()),
                    drawn.fontWeight() >= QFont::Bold};
}

void TextBoxRenderer::Render(const TextBoxModel& model) {
  if (m_followCaret && m_marks == OperationMarks::kBrackets) {
    if (!m_drawn || model.Revision() != m_revision || model.RewriteCount() != m_rewrites) {
      DrawMarked(model);
    }
    ShowEnd(model);
    return;
  }
  // A long text appended at once (kept lines at start) is drawn newest
  // first as well.
  const bool longAppend =
      !m_followCaret && model.GetTextLength() > m_length &&
      LineStartBefore(model.Text(), model.GetTextLength(), kLinesAtOnce + 1) > m_length;
  if (!m_drawn || model.RewriteCount() != m_rewrites || model.GetTextLength() < m_length ||
      longAppend) {
    RenderAll(model);
    return;
  }
  if (model.Revision() != m_revision) Append(model, m_length);
  ShowEnd(model);
}

void TextBoxRenderer::DrawMarked(const TextBoxModel& model) {
  // A closing bracket follows the text typed last: the line is short, and
  // drawn whole.
  const MarkedRuns marked = BracketOperations(model.Runs());
  m_edit.document()->clear();
  QTextCursor cursor(m_edit.document());
  cursor.beginEditBlock();
  InsertRuns(cursor, marked.runs, m_look, m_edit);
  cursor.endEditBlock();
  m_drawnAt = marked.drawnAt;
  m_drawn = true;
  m_revision = model.Revision();
  m_rewrites = model.RewriteCount();
  m_length = model.GetTextLength();
}

void TextBoxRenderer::RenderAll(const TextBoxModel& model) {
  if (m_followCaret && m_marks == OperationMarks::kBrackets) {
    DrawMarked(model);
    ShowEnd(model);
    return;
  }
  m_drawnAt.clear();
  m_edit.document()->clear();
  m_model = &model;
  m_olderEnd =
      m_followCaret ? 0 : LineStartBefore(model.Text(), model.GetTextLength(), kLinesAtOnce);
  Append(model, m_olderEnd);
  m_drawn = true;
  ShowEnd(model);
  if (m_olderEnd > 0 && !m_olderQueued) {
    if (!m_olderTimer) m_olderTimer = std::make_unique<QObject>();
    m_olderQueued = true;
    // After the window has shown what is drawn.
    QTimer::singleShot(kOlderDelayMs, m_olderTimer.get(), [this] { DrawOlder(); });
  }
}

void TextBoxRenderer::DrawOlder() {
  m_olderQueued = false;
  if (m_olderEnd == 0) return;
  const TextBoxModel& model = *m_model;
  if (model.RewriteCount() != m_rewrites || model.GetTextLength() < m_length) {
    RenderAll(model);  // the older text changed under us
    return;
  }
  const long begin = LineStartBefore(model.Text(), m_olderEnd, kLinesAtOnce);
  QScrollBar* bar = m_edit.verticalScrollBar();
  // Within a step of the end counts as at the end: a box laid out again
  // for its final width leaves the bar a pixel or two short of it.
  int fromEnd = bar->maximum() - bar->value();
  if (fromEnd <= bar->singleStep()) fromEnd = 0;
  QTextCursor cursor(m_edit.document());  // at the start
  cursor.beginEditBlock();
  InsertRuns(cursor, model.Runs(begin, m_olderEnd), m_look, m_edit);
  cursor.endEditBlock();
  m_olderEnd = begin;
  bar->setValue(bar->maximum() - fromEnd);
  if (m_olderEnd > 0) {
    m_olderQueued = true;
    QTimer::singleShot(0, m_olderTimer.get(), [this] { DrawOlder(); });
  }
}

void TextBoxRenderer::Append(const TextBoxModel& model, long from) {
  QTextCursor cursor(m_edit.document());
  cursor.movePosition(QTextCursor::End);
  // One edit of the document: laid out once, not once per run.
  cursor.beginEditBlock();
  const std::vector<TextRun> runs = model.Runs(from);
  if (from > 0 && !runs.empty() && !runs.front().text.empty()) {
    // The character drawn last time may end a term now.
    const std::vector<TextRun> before = model.Runs(from - 1, from);
    if (!before.empty() && !before.front().text.empty() &&
        IsTermBoundary(before.front().text.back(), before.front().format.color,
                       runs.front().text.front(), runs.front().format.color)) {
      QTextCursor last(m_edit.document());
      last.setPosition(static_cast<int>(from - 1));
      last.setPosition(static_cast<int>(from), QTextCursor::KeepAnchor);
      last.setCharFormat(ThinSpaceAfter(ToQtFormat(before.front().format, m_look), m_edit));
    }
  }
  InsertRuns(cursor, runs, m_look, m_edit);
  cursor.endEditBlock();
  m_revision = model.Revision();
  m_rewrites = model.RewriteCount();
  m_length = model.GetTextLength();
}

void TextBoxRenderer::ShowEnd(const TextBoxModel& model) {
  if (m_followCaret) {
    QTextCursor cursor(m_edit.document());
    long caret = std::min(model.SelEnd(), model.GetTextLength());
    if (!m_drawnAt.empty()) {
      caret = m_drawnAt[static_cast<std::size_t>(std::clamp<long>(caret, 0, m_drawnAt.size() - 1))];
    }
    cursor.setPosition(static_cast<int>(caret));
    m_edit.setTextCursor(cursor);
    m_edit.ensureCursorVisible();
    return;
  }
  if (model.ScrolledLines() != m_scrolled) {
    // The newest line comes into view; the bar stops at the end of the text.
    // The document is laid out lazily (a long line wraps later), so the
    // bar follows its end until the user moves it.
    m_scrolled = model.ScrolledLines();
    QScrollBar* bar = m_edit.verticalScrollBar();
    if (!m_pinWatch) {
      m_pinWatch = std::make_unique<QObject>();
      QObject::connect(bar, &QAbstractSlider::rangeChanged, m_pinWatch.get(), [this, bar] {
        if (m_pinnedToEnd) bar->setValue(bar->maximum());
      });
      QObject::connect(bar, &QAbstractSlider::actionTriggered, m_pinWatch.get(),
                       [this] { m_pinnedToEnd = false; });
    }
    m_pinnedToEnd = true;
    bar->setValue(bar->maximum());
  }
}

}  // namespace vrel
