// View > Digits: how "=" writes its results, six significant digits or
// the full precision of the double. Only the texts change, never a value;
// copy and the kept history read the line, so they follow it.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui_main_window.h"

namespace vrel {
namespace {

struct DigitsEntry {
  Digits digits;
  const char* objectName;
};
constexpr DigitsEntry kDigitsEntries[] = {
    {Digits::kClassic, "digitsClassicAction"},
    {Digits::kFull, "digitsFullAction"},
};

}  // namespace

void MainWindow::SetUpDigits() {
  const Digits stored = m_settings->ResultDigits();
  m_calc.SetDigits(stored);

  QMenu* viewMenu = m_ui->viewMenu;
  auto* digitsMenu = new QMenu(viewMenu);
  m_digitsMenu = digitsMenu;
  digitsMenu->setObjectName(QStringLiteral("digitsMenu"));
  viewMenu->addMenu(digitsMenu);
  auto* group = new QActionGroup(digitsMenu);
  group->setExclusive(true);
  for (const DigitsEntry& entry : kDigitsEntries) {
    auto* action = new QAction(digitsMenu);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setData(static_cast<int>(entry.digits));
    action->setCheckable(true);
    action->setChecked(entry.digits == stored);
    group->addAction(action);
    digitsMenu->addAction(action);
    const Digits digits = entry.digits;
    connect(action, &QAction::triggered, this, [this, digits] {
      // The next "=" writes with it; a line on show keeps its text.
      m_calc.SetDigits(digits);
      m_settings->SetResultDigits(digits);
      if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
    });
  }
}

void MainWindow::SetUpRange() {
  const NumberRange stored = m_settings->Range();
  m_calc.SetRange(stored);
  m_rangeAction = new QAction(this);
  m_rangeAction->setObjectName(QStringLiteral("extendedRangeAction"));
  m_rangeAction->setCheckable(true);
  m_rangeAction->setChecked(stored == NumberRange::kExtended);
  NameCommand(m_rangeAction, QT_TR_NOOP("Numbers &beyond 1.8e308"));
  m_ui->viewMenu->insertAction(m_digitsMenu->menuAction(), m_rangeAction);
  connect(m_rangeAction, &QAction::toggled, this, [this](bool on) {
    // The next "=" works in it; a line on show keeps its text.
    const NumberRange range = on ? NumberRange::kExtended : NumberRange::kClassic;
    m_calc.SetRange(range);
    if (m_plot != nullptr) m_plot->SetRange(range);
    m_settings->SetRange(range);
    ShowRange();
    if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
  });
  ShowRange();
}

void MainWindow::ShowRange() {
  const bool extended = m_calc.GetRange() == NumberRange::kExtended;
  if (m_rangeLabel == nullptr) {
    // Made the first time it is on: the status bar is not there before.
    if (!extended) return;
    m_rangeLabel = new QLabel(this);
    m_rangeLabel->setObjectName(QStringLiteral("rangeIndicator"));
    statusBar()->insertPermanentWidget(0, m_rangeLabel);
    statusBar()->show();
  }
  m_rangeLabel->setText(tr("Numbers beyond 1.8e308"));
  m_rangeLabel->setToolTip(
      tr("\"=\" computes past the largest double, up to about 10^^9e15. View > Numbers beyond "
         "1.8e308 turns it off."));
  m_rangeLabel->setVisible(extended);
}

}  // namespace vrel
