/*
 * Keeps one hook pointer per thread; a ProgressScope saves the pointer it replaces and puts it
 * back when destroyed, so scopes nest.
 */
#include "engine/progress.h"

namespace vrel {
namespace {

thread_local IProgress* g_progress = nullptr;

}  // namespace

IProgress::~IProgress() = default;

ProgressScope::ProgressScope(IProgress& hook) : m_previous(g_progress) {
  g_progress = &hook;
}

ProgressScope::~ProgressScope() {
  g_progress = m_previous;
}

IProgress* CurrentProgress() {
  return g_progress;
}

const char* EvaluationCancelled::what() const noexcept {
  return "evaluation cancelled";
}

}  // namespace vrel
