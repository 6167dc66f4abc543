#include "engine/integral_rank_cache.h"

#include <bit>

namespace vrel {
namespace {

thread_local IntegralRankCache* g_cache = nullptr;

}  // namespace

IntegralRankCache::IntegralRankCache() : m_previous(g_cache) {
  g_cache = this;
}

IntegralRankCache::~IntegralRankCache() {
  g_cache = m_previous;
}

IntegralRankCache* IntegralRankCache::Current() {
  return g_cache;
}

IntegralRankCache::Key IntegralRankCache::KeyOf(const OperandSequence& seq) {
  Key key;
  key.reserve(seq.size());
  for (double v : seq.values()) key.push_back(std::bit_cast<std::uint64_t>(v));
  return key;
}

bool IntegralRankCache::Find(OperandSequence& seq) const {
  const auto found = m_outcomes.find(KeyOf(seq));
  if (found == m_outcomes.end()) {
    ++m_misses;
    return false;
  }
  ++m_hits;
  const Outcome& outcome = found->second;
  if (outcome.failure) throw *outcome.failure;
  seq.Clear();
  for (double v : outcome.values) seq.Append(v);
  return true;
}

void IntegralRankCache::Store(const OperandSequence& input, Outcome outcome) {
  if (m_outcomes.size() >= kMaxEntries) m_outcomes.clear();
  m_outcomes.insert_or_assign(KeyOf(input), std::move(outcome));
}

void IntegralRankCache::StoreValue(const OperandSequence& input, const OperandSequence& output) {
  Store(input, Outcome{output.values(), std::nullopt});
}

void IntegralRankCache::StoreFailure(const OperandSequence& input, const Exept& failure) {
  Store(input, Outcome{{}, failure});
}

}  // namespace vrel
