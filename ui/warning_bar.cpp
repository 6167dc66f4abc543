/*
 * Keeps a dismissable bar of warnings. addWarning appends a NoteText unless its text is already
 * listed, and showWarnings writes every listed warning to the label, one per line. Dismissing
 * hides the bar and empties the list. The warnings are kept as NoteText rather than as strings, so
 * that retranslate, run on each LanguageChange, can render them again in the new language.
 */
#include "ui/warning_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace vrel {

WarningBar::WarningBar(QWidget* parent)
    : QFrame(parent),
      m_icon(new QLabel(this)),
      m_label(new QLabel(this)),
      m_dismiss(new QToolButton(this)) {
  setObjectName(QStringLiteral("warningBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // The tool-tip palette roles set the bar's colours apart from the window's in any palette.
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* layout = new QHBoxLayout(this);
  m_icon->setAlignment(Qt::AlignTop);
  layout->addWidget(m_icon);
  m_label->setObjectName(QStringLiteral("warningText"));
  m_label->setTextFormat(Qt::PlainText);
  m_label->setWordWrap(true);  // read whole at any width of the window
  m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_label->setForegroundRole(QPalette::ToolTipText);
  layout->addWidget(m_label, 1);
  m_dismiss->setObjectName(QStringLiteral("warningDismiss"));
  m_dismiss->setAutoRaise(true);
  layout->addWidget(m_dismiss, 0, Qt::AlignTop);
  // Clearing the list and refreshing leaves the label empty, so a later warning shows alone.
  connect(m_dismiss, &QToolButton::clicked, this, [this] {
    hide();
    m_warnings.clear();
    showWarnings();
  });
  retranslate();
  hide();
}

void WarningBar::addWarning(const NoteText& text) {
  const QString said = text.text();
  // An empty note neither adds a line nor shows the bar.
  if (said.isEmpty()) return;
  // Duplicates are found by their text in the current language, so the same message added twice
  // shows once.
  const bool shown = std::any_of(m_warnings.begin(), m_warnings.end(),
                                 [&said](const NoteText& w) { return w.text() == said; });
  if (!shown) m_warnings.push_back(text);
  showWarnings();
  if (m_icon->pixmap().isNull()) {
    // The theme's icons are looked up when first needed: the search costs
    // a quarter of the window's start.
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    m_dismiss->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  }
  show();
}

QString WarningBar::text() const {
  return m_label->text();
}

void WarningBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QFrame::changeEvent(event);
}

void WarningBar::showWarnings() {
  QStringList lines;
  for (const NoteText& warning : m_warnings) lines << warning.text();
  m_label->setText(lines.join(QLatin1Char('\n')));
  // The accessible description mirrors the label, so screen readers get the same text.
  setAccessibleDescription(m_label->text());
}

void WarningBar::retranslate() {
  // The warnings on show are said again in the new language.
  showWarnings();
  setAccessibleName(tr("Warning"));
  m_dismiss->setToolTip(tr("Dismiss"));
  m_dismiss->setAccessibleName(tr("Dismiss"));
}

}  // namespace vrel
