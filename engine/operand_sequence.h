// The operand sequence: value, rank, value, rank, ... Every engine routine
// works on one and leaves its result in element 0.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vrel {

class OperandSequence {
 public:
  OperandSequence() = default;
  OperandSequence(std::initializer_list<double> values) : m_values(values) {}

  std::size_t size() const { return m_values.size(); }
  bool empty() const { return m_values.empty(); }

  // Checked element access: an index outside 0 .. size-1 throws
  // ProgramFault (never an Exept).
  double& operator[](std::size_t i);
  double operator[](std::size_t i) const;

  void Append(double value) { m_values.push_back(value); }
  // pos may be size() (append); beyond that is an index fault.
  void Insert(std::size_t pos, double value);
  void Remove(std::size_t pos);
  // Grows the sequence with 0.0 when pos is at or beyond the end.
  void SetAtGrow(std::size_t pos, double value);
  void Clear() { m_values.clear(); }

  const std::vector<double>& values() const { return m_values; }

 private:
  std::vector<double> m_values;
};

}  // namespace vrel
