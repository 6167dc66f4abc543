// "=" off the window's thread: one evaluation at a time, with a stop token
// that the engine's progress reports read. The window waits a moment for a
// quick result, so that most "=" land at once and keys typed right after
// them are kept; a long one goes on while the window stays responsive.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "evaluate/evaluation.h"

namespace vrel {

class EqualsRunner : public QObject {
  Q_OBJECT

 public:
  // How long Start waits for a result before it goes on in the background.
  static constexpr int kQuickWaitMs = 20;
  // How long the destructor waits for a stopped evaluation to unwind.
  static constexpr int kStopWaitMs = 150;

  explicit EqualsRunner(QObject* parent = nullptr);
  ~EqualsRunner() override;

  // How long Start waits from now on. The window's tests wait long, so
  // that their keys land as if "=" were done at once.
  static void SetQuickWait(int ms);
  static int QuickWait();

  // Starts "=" on the terms. The evaluation when it is done within the
  // quick wait; otherwise nothing, and Finished follows later (unless it
  // is stopped).
  std::optional<Evaluation> Start(CommittedTerms terms, NumberRange range);
  // Whether an evaluation runs that has not been stopped.
  bool Running() const { return m_current != nullptr; }
  // Stops the running evaluation: its result is dropped and nothing
  // follows. The engine unwinds at its next progress report.
  void Stop();
  // Milliseconds since the running evaluation started.
  qint64 Elapsed() const { return m_clock.elapsed(); }

 signals:
  void Finished(vrel::Evaluation evaluation);
  // Share of the step allowance spent, in thousandths, while it runs.
  void Progress(int permille);

 private:
  struct Job;
  static void RunJob(const std::shared_ptr<Job>& job, const CommittedTerms& terms,
                     NumberRange range);
  void Poll();
  // Joins the threads whose evaluations have ended.
  void Reap();

  std::shared_ptr<Job> m_current;
  // Every job whose thread may still run, the current one included.
  std::vector<std::shared_ptr<Job>> m_jobs;
  QTimer m_poll;
  QElapsedTimer m_clock;
};

}  // namespace vrel
