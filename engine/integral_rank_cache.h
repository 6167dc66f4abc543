// Remembered outcomes of Evaluate at integral ranks. A rank plot samples
// many fractional ranks of the same operands, and every one of them
// evaluates the same two neighbouring integral ranks; with a cache alive on
// the thread each of those is worked out once. Without one nothing changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/exept.h"
#include "engine/non_finite.h"
#include "engine/operand_sequence.h"

namespace vrel {

class IntegralRankCache {
 public:
  // Installs the cache on this thread until it is destroyed; the cache that
  // was there before comes back then.
  IntegralRankCache();
  ~IntegralRankCache();
  IntegralRankCache(const IntegralRankCache&) = delete;
  IntegralRankCache& operator=(const IntegralRankCache&) = delete;

  // The cache of this thread, or nullptr.
  static IntegralRankCache* Current();

  // Evaluate's side. Find: true when seq's outcome is known; then seq holds
  // the remembered sequence, or the remembered Exept is thrown.
  bool Find(OperandSequence& seq) const;
  // A value's cause is the step that made it infinite or not a number: a
  // later find notes it again, as the steps themselves would.
  void StoreValue(const OperandSequence& input, const OperandSequence& output,
                  NonFiniteCause cause = NonFiniteCause::kNone);
  void StoreFailure(const OperandSequence& input, const Exept& failure);
  // The same for extended numbers, kept apart from the doubles.
  bool Find(ExtOperandSequence& seq) const;
  void StoreValue(const ExtOperandSequence& input, const ExtOperandSequence& output,
                  NonFiniteCause cause = NonFiniteCause::kNone);
  void StoreFailure(const ExtOperandSequence& input, const Exept& failure);

  std::size_t Hits() const { return m_hits; }
  std::size_t Misses() const { return m_misses; }
  std::size_t size() const { return m_outcomes.size() + m_extOutcomes.size(); }

  // Entries kept at most; a full cache starts again empty.
  static constexpr std::size_t kMaxEntries = 4096;

 private:
  template <typename T>
  struct Outcome {
    std::vector<T> values;
    std::optional<Exept> failure;
    NonFiniteCause cause = NonFiniteCause::kNone;
  };
  // The operands and ranks bit for bit: -0.0 and 0.0 are told apart.
  using Key = std::vector<std::uint64_t>;
  static Key KeyOf(const OperandSequence& seq);
  static Key KeyOf(const ExtOperandSequence& seq);
  template <typename T>
  bool FindIn(const std::map<Key, Outcome<T>>& outcomes, BasicOperandSequence<T>& seq) const;
  template <typename T>
  void StoreIn(std::map<Key, Outcome<T>>& outcomes, const BasicOperandSequence<T>& input,
               Outcome<T> outcome);

  std::map<Key, Outcome<double>> m_outcomes;
  std::map<Key, Outcome<ExtNumber>> m_extOutcomes;
  mutable std::size_t m_hits = 0;
  mutable std::size_t m_misses = 0;
  IntegralRankCache* m_previous;
};

}  // namespace vrel
