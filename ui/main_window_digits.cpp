// View > Digits: how "=" writes its results, six significant digits or
// the full precision of the double. Only the texts change, never a value;
// copy and the kept history read the line, so they follow it.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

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

}  // namespace vrel
