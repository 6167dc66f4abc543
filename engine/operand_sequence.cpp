/*
 * Bounds-checks element access and edits of BasicOperandSequence, throwing ProgramFault with the
 * index and size, and instantiates it for double and ExtNumber, matching the header's extern
 * declarations.
 */
#include "engine/operand_sequence.h"

#include <string>

#include "engine/program_fault.h"

namespace vrel {
namespace {

[[noreturn]] void IndexFault(std::size_t i, std::size_t size) {
  throw ProgramFault("operand sequence: index " + std::to_string(i) + " outside a sequence of " +
                     std::to_string(size));
}

}  // namespace

template <typename T>
T& BasicOperandSequence<T>::operator[](std::size_t i) {
  // i is unsigned, so an index cast from -1 is huge and fails this same check.
  if (i >= m_values.size()) IndexFault(i, m_values.size());
  return m_values[i];
}

template <typename T>
T BasicOperandSequence<T>::operator[](std::size_t i) const {
  if (i >= m_values.size()) IndexFault(i, m_values.size());
  return m_values[i];
}

template <typename T>
void BasicOperandSequence<T>::Insert(std::size_t pos, T value) {
  if (pos > m_values.size()) IndexFault(pos, m_values.size());
  m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(pos), value);
}

template <typename T>
void BasicOperandSequence<T>::Remove(std::size_t pos) {
  // Checked before erasing, so a failing Remove changes nothing.
  if (pos >= m_values.size()) IndexFault(pos, m_values.size());
  m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(pos));
}

template <typename T>
void BasicOperandSequence<T>::SetAtGrow(std::size_t pos, T value) {
  // Resizing to pos + 1 makes pos the last element: SetAtGrow(3, 8) on {5} gives {5, 0, 0, 8}.
  if (pos >= m_values.size()) m_values.resize(pos + 1, T(0.0));
  m_values[pos] = value;
}

template class BasicOperandSequence<double>;
template class BasicOperandSequence<ExtNumber>;

}  // namespace vrel
