// "=" that never freezes the window: the engine reports its progress every
// few tens of thousands of steps; the window repaints then, shows the
// progress after a moment, and lets the user cancel. The computation itself
// stays on this thread and gives the same results.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "engine/progress.h"
#include "ui/main_window.h"
#include "ui_main_window.h"

namespace vrel {

namespace {

// The progress bar waits this long before it shows: most "=" are done by then.
constexpr qint64 kShowProgressAfterMs = 100;

class WindowProgress : public IProgress {
 public:
  WindowProgress(QProgressBar& bar, QPushButton& cancel, const bool& cancelRequested)
      : m_bar(bar), m_cancel(cancel), m_cancelRequested(cancelRequested) {
    m_clock.start();
  }

  void OnProgress(std::uint64_t stepsDone, std::uint64_t allowance) override {
    if (m_cancelRequested) throw EvaluationCancelled();
    if (!m_shown && m_clock.elapsed() >= kShowProgressAfterMs) {
      m_shown = true;
      m_bar.setVisible(true);
      m_cancel.setVisible(true);
    }
    if (m_shown && allowance > 0) {
      m_bar.setValue(static_cast<int>(1000 * std::min(stepsDone, allowance) / allowance));
    }
    // Paints, and takes Escape, Cancel and closing the window.
    QApplication::processEvents(QEventLoop::AllEvents);
    if (m_cancelRequested) throw EvaluationCancelled();
  }

 private:
  QProgressBar& m_bar;
  QPushButton& m_cancel;
  const bool& m_cancelRequested;
  QElapsedTimer m_clock;
  bool m_shown = false;
};

}  // namespace

void MainWindow::RunEquals(KeyHalf half) {
  if (m_progress == nullptr) {
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("evaluationProgress"));
    m_progress->setRange(0, 1000);
    m_progress->setMaximumWidth(200);
    m_progress->setAccessibleName(tr("Progress of the evaluation"));
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelEvaluationButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancelButton);
  }
  m_progress->setValue(0);
  m_progress->hide();
  m_cancelButton->hide();

  // Everything "=" may change, to put back on a cancel.
  const CalcCore::EntrySnapshot before = m_calc.SaveEntry();
  // No command but quitting (which cancels first) while "=" runs.
  QList<QAction*> disabled;
  for (QAction* action : findChildren<QAction*>()) {
    if (action->isEnabled() && action != m_ui->exitAction) {
      action->setEnabled(false);
      disabled.append(action);
    }
  }
  m_evaluating = true;
  m_cancelRequested = false;
  WindowProgress progress(*m_progress, *m_cancelButton, m_cancelRequested);
  try {
    ProgressScope scope(progress);
    m_calc.Press(KeyId::kEquals, half);
  } catch (const EvaluationCancelled&) {
    m_calc.RestoreEntry(before);
  }
  m_evaluating = false;
  m_cancelRequested = false;
  for (QAction* action : disabled) action->setEnabled(true);
  m_progress->hide();
  m_cancelButton->hide();
  if (m_closeAfterEvaluation) {
    m_closeAfterEvaluation = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

bool MainWindow::DropDuringEvaluation(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) m_cancelRequested = true;
      return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // Only the Cancel button takes the mouse.
      return widget != m_cancelButton;
    default:
      return false;
  }
}

}  // namespace vrel
