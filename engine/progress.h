// Progress of a long evaluation, and a way to stop it. A caller that wants
// to show progress (or offer a Cancel button) installs a hook on its thread
// for the length of a scope; the expansion of ranks above 4 reports to it
// every kProgressInterval steps. Without a hook nothing is reported. The
// hook is the thread's own: a plot's worker that stops its job never stops
// an "=" running on another thread, nor sees its progress.
#pragma once

#include <cstdint>
#include <exception>

namespace vrel {

// Steps between two reports: a few milliseconds of work.
inline constexpr std::uint64_t kProgressInterval = 32'768;

class IProgress {
 public:
  virtual ~IProgress();
  // stepsDone grows by kProgressInterval from report to report and never
  // exceeds allowance, the work one expansion may do before it is refused.
  // Each expansion counts on its own: a fractional rank above 5 expands its
  // two neighbouring integral ranks one after the other. May throw
  // EvaluationCancelled to stop the evaluation.
  virtual void OnProgress(std::uint64_t stepsDone, std::uint64_t allowance) = 0;
};

// Installs a hook on this thread until the scope ends, then restores the
// one that was there before.
class ProgressScope {
 public:
  explicit ProgressScope(IProgress& hook);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  IProgress* m_previous;
};

// The hook of this thread, or nullptr.
IProgress* CurrentProgress();

// Thrown by a hook to stop the evaluation. Not an Exept: a cancelled
// evaluation has no message for the user.
struct EvaluationCancelled : std::exception {
  const char* what() const noexcept override;
};

}  // namespace vrel
