/*
 * Builds the View menu's number options from Settings: a Digits submenu of exclusive choices, an
 * extended-range toggle and an operation-brackets toggle. Each choice updates its cached value,
 * emits its change signal, writes the setting, then passes on any note Settings left. retranslate
 * sets every text. showRange creates the status-bar indicator when it is first needed and shows it
 * only while the range is extended.
 */
#include "ui/number_options.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include "ui/settings.h"

namespace vrel {
namespace {

struct DigitsEntry {
  Digits digits;
  const char* objectName;
};
// One action is made per entry. The Digits value stored in each action's data lets retranslate
// pick each label without keeping pointers to the actions.
constexpr DigitsEntry kDigitsEntries[] = {
    {Digits::kClassic, "digitsClassicAction"},
    {Digits::kFull, "digitsFullAction"},
};

}  // namespace

NumberOptions::NumberOptions(QMainWindow* window, QMenu* viewMenu, Settings& settings)
    : QObject(window),
      m_window(window),
      m_settings(settings),
      m_digits(settings.ResultDigits()),
      m_range(settings.Range()),
      m_marks(settings.Marks()) {
  m_digitsMenu = new QMenu(viewMenu);
  m_digitsMenu->setObjectName(QStringLiteral("digitsMenu"));
  viewMenu->addMenu(m_digitsMenu);
  auto* group = new QActionGroup(m_digitsMenu);
  group->setExclusive(true);
  for (const DigitsEntry& entry : kDigitsEntries) {
    auto* action = new QAction(m_digitsMenu);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setData(static_cast<int>(entry.digits));
    action->setCheckable(true);
    action->setChecked(entry.digits == m_digits);
    group->addAction(action);
    m_digitsMenu->addAction(action);
    const Digits digits = entry.digits;
    connect(action, &QAction::triggered, this, [this, digits] {
      m_digits = digits;
      emit digitsChanged(digits);
      m_settings.SetResultDigits(digits);
      // TakeNote is read after SetResultDigits, so a note left by that write is passed on; an
      // empty note emits nothing.
      if (const NoteText text = m_settings.TakeNote(); !text.isEmpty()) emit note(text);
    });
  }

  m_rangeAction = new QAction(window);
  m_rangeAction->setObjectName(QStringLiteral("extendedRangeAction"));
  m_rangeAction->setCheckable(true);
  m_rangeAction->setChecked(m_range == NumberRange::kExtended);
  // The range action is inserted before the Digits submenu, with a separator above it. The
  // brackets action then goes just before the range action, so the menu reads: separator,
  // brackets, range, Digits.
  viewMenu->insertAction(m_digitsMenu->menuAction(), m_rangeAction);
  // The numbers' options as a group apart from the zoom above them.
  viewMenu->insertSeparator(m_rangeAction);
  // toggled also fires when setChecked is called from code. The checked state above is set before
  // this connect, so construction emits nothing.
  connect(m_rangeAction, &QAction::toggled, this, [this](bool on) {
    m_range = on ? NumberRange::kExtended : NumberRange::kClassic;
    emit rangeChanged(m_range);
    m_settings.SetRange(m_range);
    showRange();
    if (const NoteText text = m_settings.TakeNote(); !text.isEmpty()) emit note(text);
  });
  // Numbers and operations told apart by more than colour and size; off
  // for the classic look.
  m_bracketsAction = new QAction(viewMenu);
  m_bracketsAction->setObjectName(QStringLiteral("operationBracketsAction"));
  m_bracketsAction->setCheckable(true);
  m_bracketsAction->setChecked(m_marks == OperationMarks::kBrackets);
  viewMenu->insertAction(m_rangeAction, m_bracketsAction);
  connect(m_bracketsAction, &QAction::toggled, this, [this](bool on) {
    m_marks = on ? OperationMarks::kBrackets : OperationMarks::kClassic;
    emit marksChanged(m_marks);
    m_settings.SetMarks(m_marks);
    if (const NoteText text = m_settings.TakeNote(); !text.isEmpty()) emit note(text);
  });
  // Texts are set only here and on later retranslate calls. This call also runs showRange, which
  // creates the label if the range starts extended.
  retranslate();
}

void NumberOptions::retranslate() {
  m_digitsMenu->setTitle(tr("&Digits"));
  for (QAction* action : m_digitsMenu->actions()) {
    const bool full = static_cast<Digits>(action->data().toInt()) == Digits::kFull;
    action->setText(full ? tr("&Full precision") : tr("&6 significant digits"));
  }
  m_rangeAction->setText(tr("Numbers &beyond 1.8e308"));
  m_bracketsAction->setText(tr("Operations in brac&kets"));
  showRange();
}

void NumberOptions::showRange() {
  const bool extended = m_range == NumberRange::kExtended;
  if (m_rangeLabel == nullptr) {
    // Made the first time it is on: the status bar is not there before.
    if (!extended) return;
    m_rangeLabel = new QLabel(m_window);
    m_rangeLabel->setObjectName(QStringLiteral("rangeIndicator"));
    // Index 0 places the label first among the permanent widgets. QMainWindow::statusBar creates
    // the bar if the window has none yet.
    m_window->statusBar()->insertPermanentWidget(0, m_rangeLabel);
    m_window->statusBar()->show();
  }
  m_rangeLabel->setText(tr("Numbers beyond 1.8e308"));
  m_rangeLabel->setToolTip(
      tr("\"=\" computes past the largest double, up to about 10^^9e15. View > Numbers beyond "
         "1.8e308 turns it off."));
  // Turning the range off hides the label rather than deleting it. Its texts are reset on each
  // call, so a language change reaches it.
  m_rangeLabel->setVisible(extended);
}

}  // namespace vrel
