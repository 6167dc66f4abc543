// "=" that never freezes the window: the evaluation runs on a worker thread
// (ui/equals_runner.h) while the window stays in its own event loop. A
// quick one lands at once; a long one shows its progress after a moment and
// can be cancelled, and until it lands nothing the user does changes the
// calculator, in any window of the program: what is typed meanwhile waits
// and lands after it, in order.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "ui/equals_runner.h"
#include "ui/main_window.h"
#include "ui_main_window.h"

namespace vrel {

namespace {

// The progress bar waits this long before it shows: most "=" are done by then.
constexpr qint64 kShowProgressAfterMs = 100;

}  // namespace

void MainWindow::SetUpEquals() {
  m_equals = new EqualsRunner(this);
  connect(m_equals, &EqualsRunner::Progress, this, [this](int permille) {
    if (m_equals->Elapsed() < kShowProgressAfterMs) return;
    ShowProgress(permille);
  });
  connect(m_equals, &EqualsRunner::Finished, this, [this](Evaluation evaluation) {
    EndEvaluation();
    ApplyEquals(std::move(evaluation));
    AfterEquals();
  });
}

void MainWindow::ShowProgress(int permille) {
  // Made at the first long "=": the status bar is not there before a note.
  if (m_progress == nullptr) {
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("evaluationProgress"));
    m_progress->setRange(0, 1000);
    m_progress->setMaximumWidth(200);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelEvaluationButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &MainWindow::CancelEvaluation);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancelButton);
    statusBar()->show();
    RetranslateEquals();
  }
  m_progress->setValue(permille);
  m_progress->show();
  m_cancelButton->show();
}

void MainWindow::RetranslateEquals() {
  if (m_progress == nullptr) return;
  m_progress->setAccessibleName(tr("Progress of the evaluation"));
  m_cancelButton->setText(tr("Cancel"));
}

void MainWindow::RunEquals(KeyHalf half) {
  m_historyLinesBefore = State().History().ScrolledLines();
  // Everything "=" may change, to put back on a cancel.
  m_entryBeforeEquals = m_calc.SaveEntry();
  m_equalsExpression = TermsNotation(TypedTerms(State()));
  const std::optional<CommittedTerms> terms = m_calc.BeginPress(KeyId::kEquals, half);
  if (!terms) {
    AfterEquals();
    return;
  }
  if (std::optional<Evaluation> done = m_equals->Start(*terms, m_calc.GetRange())) {
    ApplyEquals(std::move(*done));
    AfterEquals();
    return;
  }
  if (!m_equals->Running()) {
    // The evaluation failed outside the rules (out of memory): as if
    // cancelled, nothing changes.
    m_calc.RestoreEntry(*m_entryBeforeEquals);
    AfterEquals();
    return;
  }
  // No command but quitting (which cancels first) while "=" runs.
  m_evaluating = true;
  m_disabledDuringEquals.clear();
  for (QAction* action : findChildren<QAction*>()) {
    if (action->isEnabled() && action != m_ui->exitAction) {
      action->setEnabled(false);
      m_disabledDuringEquals.append(action);
    }
  }
  Render();
}

namespace {

// Whether "=" gave a value to show: then its messages are about a "?"
// beside it, not about the whole line.
bool HasValue(const Evaluation& evaluation) {
  if (evaluation.kind != EvaluationKind::kResults) return false;
  for (const ResultValue& result : evaluation.results) {
    for (const std::optional<ExtNumber>& value : result.values) {
      if (value) return true;
    }
  }
  return false;
}

}  // namespace

void MainWindow::ApplyEquals(Evaluation evaluation) {
  // A box would stop the user for a line that reads well; the status bar
  // says why the "?" is there.
  if (HasValue(evaluation)) m_notesBesideValue.emplace();
  m_calc.Apply(std::move(evaluation));
  if (!m_notesBesideValue) return;
  const QStringList notes = std::move(*m_notesBesideValue);
  m_notesBesideValue.reset();
  if (!notes.isEmpty()) ShowNote(tr("\"?\" in the result: %1").arg(notes.join(QLatin1Char(' '))));
}

void MainWindow::CancelEvaluation() {
  if (!m_evaluating) return;
  // What was typed after the "=" was meant for its result.
  m_typedAhead.clear();
  m_equals->Stop();
  EndEvaluation();
  m_calc.RestoreEntry(*m_entryBeforeEquals);
  AfterEquals();
  ShowNote(tr("Cancelled"));
}

void MainWindow::EndEvaluation() {
  m_evaluating = false;
  for (QAction* action : m_disabledDuringEquals) {
    if (action != nullptr) action->setEnabled(true);
  }
  m_disabledDuringEquals.clear();
  // Hidden before any message box of the result shows.
  if (m_progress != nullptr) {
    m_progress->hide();
    m_cancelButton->hide();
  }
}

void MainWindow::AfterEquals() {
  m_entryBeforeEquals.reset();
  m_equalsExpression.clear();
  Render();
  if (State().History().ScrolledLines() != m_historyLinesBefore) OnHistoryLine();
  ApplyTypedAhead();
}

void MainWindow::ApplyTypedAhead() {
  // A kept "=" that lands at once applies the rest from inside this loop.
  if (m_applyingTypedAhead) return;
  m_applyingTypedAhead = true;
  while (!m_evaluating && !m_typedAhead.empty()) {
    const std::function<void()> next = std::move(m_typedAhead.front());
    m_typedAhead.pop_front();
    next();
  }
  m_applyingTypedAhead = false;
}

void MainWindow::ReplayKey(const QPointer<QWidget>& target, const QKeyCombination& combination,
                           const QString& text, const QString& clipboard) {
  QKeyEvent key(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
  if (HandleKey(&key)) return;
  const QKeySequence sequence(combination);
  if (sequence.matches(QKeySequence(QKeySequence::Paste)) == QKeySequence::ExactMatch) {
    PasteText(clipboard);
    return;
  }
  for (QAction* action : findChildren<QAction*>()) {
    if (action->isEnabled() && action->shortcuts().contains(sequence)) {
      action->trigger();
      return;
    }
  }
  if (target != nullptr) QApplication::sendEvent(target, &key);
}

bool MainWindow::HoldDuringEvaluation(QObject* watched, QEvent* event) {
  // Every window of the program: the plot's click and the help's examples
  // would reach the calculator too.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) {
        CancelEvaluation();
        return true;
      }
      // Quitting stays possible.
      if (m_ui->exitAction->shortcuts().contains(QKeySequence(key->keyCombination()))) {
        return false;
      }
      // The keys of this window wait for the result; a paste takes the
      // clipboard of its time.
      if (widget->window() == this && !key->isAutoRepeat()) {
        const QString clipboard =
            key->matches(QKeySequence::Paste) ? QApplication::clipboard()->text() : QString();
        m_typedAhead.push_back([this, target = QPointer<QWidget>(widget),
                                combination = key->keyCombination(), text = key->text(),
                                clipboard] { ReplayKey(target, combination, text, clipboard); });
      }
      return true;
    }
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // The Cancel button, and the keys, whose presses wait as typed keys do.
      if (widget == m_cancelButton) return false;
      for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (widget == Key(static_cast<KeyId>(i))) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vrel
