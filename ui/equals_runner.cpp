#include "ui/equals_runner.h"

#include <QDebug>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/progress.h"

namespace vrel {

struct EqualsRunner::Job {
  std::atomic<bool> stop{false};
  std::atomic<int> permille{0};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;                 // under mutex
  std::optional<Evaluation> result;  // under mutex; nothing when stopped
  std::thread thread;                // the runner's thread only

  // Waits until the evaluation ended, at most ms; whether it did.
  bool WaitFor(int ms) {
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
  }
};

namespace {

// The engine reports every few milliseconds of work: there the job learns
// that it was stopped.
class StopHook : public IProgress {
 public:
  StopHook(std::atomic<bool>& stop, std::atomic<int>& permille)
      : m_stop(stop), m_permille(permille) {}
  void OnProgress(std::uint64_t stepsDone, std::uint64_t allowance) override {
    if (m_stop.load(std::memory_order_relaxed)) throw EvaluationCancelled();
    if (allowance > 0) {
      m_permille.store(static_cast<int>(1000 * std::min(stepsDone, allowance) / allowance),
                       std::memory_order_relaxed);
    }
  }

 private:
  std::atomic<bool>& m_stop;
  std::atomic<int>& m_permille;
};

}  // namespace

EqualsRunner::EqualsRunner(QObject* parent) : QObject(parent) {
  m_poll.setInterval(10);
  connect(&m_poll, &QTimer::timeout, this, &EqualsRunner::Poll);
}

EqualsRunner::~EqualsRunner() {
  Stop();
  // A stopped evaluation unwinds within milliseconds; one that does not is
  // left to end on its own rather than hold up quitting.
  for (const std::shared_ptr<Job>& job : m_jobs) {
    if (job->WaitFor(kStopWaitMs)) {
      job->thread.join();
    } else {
      job->thread.detach();
    }
  }
}

namespace {
std::atomic<int> g_quickWaitMs{EqualsRunner::kQuickWaitMs};
}  // namespace

void EqualsRunner::SetQuickWait(int ms) {
  g_quickWaitMs = ms;
}

int EqualsRunner::QuickWait() {
  return g_quickWaitMs;
}

std::optional<Evaluation> EqualsRunner::Start(CommittedTerms terms, NumberRange range) {
  Stop();
  Reap();
  auto job = std::make_shared<Job>();
  job->thread = std::thread([job, terms = std::move(terms), range] { RunJob(job, terms, range); });
  m_jobs.push_back(job);
  m_clock.start();
  if (job->WaitFor(g_quickWaitMs)) {
    Reap();
    std::lock_guard lock(job->mutex);
    if (job->result) return std::move(job->result);
    return std::nullopt;
  }
  m_current = job;
  m_poll.start();
  return std::nullopt;
}

void EqualsRunner::Stop() {
  if (m_current == nullptr) return;
  m_current->stop = true;
  m_current.reset();
}

void EqualsRunner::Poll() {
  Reap();
  if (m_current == nullptr) {
    if (m_jobs.empty()) m_poll.stop();
    return;
  }
  std::optional<Evaluation> result;
  {
    std::lock_guard lock(m_current->mutex);
    if (!m_current->done) {
      const int permille = m_current->permille.load(std::memory_order_relaxed);
      emit Progress(permille);
      return;
    }
    result = std::move(m_current->result);
  }
  m_current.reset();
  Reap();
  if (m_jobs.empty()) m_poll.stop();
  if (result) emit Finished(std::move(*result));
}

void EqualsRunner::Reap() {
  std::erase_if(m_jobs, [this](const std::shared_ptr<Job>& job) {
    if (job == m_current) return false;
    {
      std::lock_guard lock(job->mutex);
      if (!job->done) return false;
    }
    job->thread.join();
    return true;
  });
}

void EqualsRunner::RunJob(const std::shared_ptr<Job>& job, const CommittedTerms& terms,
                          NumberRange range) {
  std::optional<Evaluation> result;
  try {
    StopHook hook(job->stop, job->permille);
    ProgressScope scope(hook);
    result = EvaluateEquals(terms, range);
  } catch (const EvaluationCancelled&) {
    // Stopped: nothing to give.
  } catch (const std::exception& e) {
    // EvaluateEquals turns faults into an evaluation; anything else (out of
    // memory) ends the job as if it was stopped, and is logged.
    qWarning("\"=\" failed: %s", e.what());
  }
  std::lock_guard lock(job->mutex);
  job->result = std::move(result);
  job->done = true;
  job->ended.notify_all();
}

}  // namespace vrel
