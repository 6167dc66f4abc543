/*
 * Keeps a per-thread stack of caches through a thread-local pointer. Each new cache becomes
 * current and remembers the one it replaced, so caches must end in reverse order of creation on
 * their thread. Lookups key a sequence by its exact bits, count hits and misses, and replay the
 * stored outcome: the sequence contents, a rethrown Exept, or a noted non-finite cause. Stores go
 * to the map for the number type of the input.
 */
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

// Three words per element (magnitude bits, layer and sign), so elements that share a magnitude but
// differ in layer or sign get different keys.
IntegralRankCache::Key IntegralRankCache::KeyOf(const ExtOperandSequence& seq) {
  Key key;
  key.reserve(3 * seq.size());
  for (const ExtNumber& v : seq.values()) {
    key.push_back(std::bit_cast<std::uint64_t>(v.Mag()));
    key.push_back(static_cast<std::uint64_t>(v.Layer()));
    key.push_back(v.IsNegative() ? 1 : 0);
  }
  return key;
}

template <typename T>
bool IntegralRankCache::FindIn(const std::map<Key, Outcome<T>>& outcomes,
                               BasicOperandSequence<T>& seq) const {
  const auto found = outcomes.find(KeyOf(seq));
  if (found == outcomes.end()) {
    ++m_misses;
    return false;
  }
  ++m_hits;
  const Outcome<T>& outcome = found->second;
  // The stored Exept is thrown as a copy and stays in the map, so the failure repeats on every
  // find.
  if (outcome.failure) throw *outcome.failure;
  if (outcome.cause != NonFiniteCause::kNone) NoteNonFinite(outcome.cause);
  seq.Clear();
  for (const T& v : outcome.values) seq.Append(v);
  return true;
}

template <typename T>
void IntegralRankCache::StoreIn(std::map<Key, Outcome<T>>& outcomes,
                                const BasicOperandSequence<T>& input, Outcome<T> outcome) {
  // Both maps are emptied because size() counts both. At 4096 entries the next store clears them
  // and leaves only the new entry.
  if (size() >= kMaxEntries) {
    m_outcomes.clear();
    m_extOutcomes.clear();
  }
  outcomes.insert_or_assign(KeyOf(input), std::move(outcome));
}

bool IntegralRankCache::Find(OperandSequence& seq) const {
  return FindIn(m_outcomes, seq);
}

bool IntegralRankCache::Find(ExtOperandSequence& seq) const {
  return FindIn(m_extOutcomes, seq);
}

void IntegralRankCache::StoreValue(const OperandSequence& input, const OperandSequence& output,
                                   NonFiniteCause cause) {
  StoreIn(m_outcomes, input, Outcome<double>{output.values(), std::nullopt, cause});
}

void IntegralRankCache::StoreValue(const ExtOperandSequence& input,
                                   const ExtOperandSequence& output, NonFiniteCause cause) {
  StoreIn(m_extOutcomes, input, Outcome<ExtNumber>{output.values(), std::nullopt, cause});
}

void IntegralRankCache::StoreFailure(const OperandSequence& input, const Exept& failure) {
  StoreIn(m_outcomes, input, Outcome<double>{{}, failure});
}

void IntegralRankCache::StoreFailure(const ExtOperandSequence& input, const Exept& failure) {
  StoreIn(m_extOutcomes, input, Outcome<ExtNumber>{{}, failure});
}

}  // namespace vrel
