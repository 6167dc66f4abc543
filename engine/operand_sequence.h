// The operand sequence: value, rank, value, rank, ... Every engine routine
// works on one and leaves its result in element 0. The same sequence holds
// doubles (the classic range) or extended numbers (beyond 1.8e308).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/ext_number.h"

namespace vrel {

template <typename T>
class BasicOperandSequence {
 public:
  BasicOperandSequence() = default;
  BasicOperandSequence(std::initializer_list<T> values) : m_values(values) {}

  std::size_t size() const { return m_values.size(); }
  bool empty() const { return m_values.empty(); }

  // Checked element access: an index outside 0 .. size-1 throws
  // ProgramFault (never an Exept).
  T& operator[](std::size_t i);
  T operator[](std::size_t i) const;

  void Append(T value) { m_values.push_back(value); }
  // pos may be size() (append); beyond that is an index fault.
  void Insert(std::size_t pos, T value);
  void Remove(std::size_t pos);
  // Grows the sequence with zeros when pos is at or beyond the end.
  void SetAtGrow(std::size_t pos, T value);
  void Clear() { m_values.clear(); }

  const std::vector<T>& values() const { return m_values; }

 private:
  std::vector<T> m_values;
};

using OperandSequence = BasicOperandSequence<double>;
using ExtOperandSequence = BasicOperandSequence<ExtNumber>;

extern template class BasicOperandSequence<double>;
extern template class BasicOperandSequence<ExtNumber>;

}  // namespace vrel
