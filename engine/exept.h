// Exept: the one exception of the engine that reaches the user, as a message
// box of "=". It carries a code; the message table gives its words.
#pragma once

#include <cstdint>
#include <string_view>

namespace vrel {

// Why the engine gave up. The pow classes follow the guarded pow.
enum class EngineError : std::uint8_t {
  kNotImplemented,  // no algorithm for the rank
  kTooManySteps,    // a repetition past the step allowance
  kPowIllegalArgument,
  kPowDivisionByZero,
  kPowOverflow,
  kPowUnderflow,
};

// A stable identifier of the code for files and tests ("overflow"); never
// shown as a message.
std::string_view EngineErrorName(EngineError error);

struct Exept {
  explicit Exept(EngineError error) : m_error(error) {}
  // For a failure of the power function: would-be result and arguments.
  Exept(EngineError error, double value, double firstArg, double secondArg)
      : m_error(error), m_value(value), m_firstArg(firstArg), m_secondArg(secondArg) {}

  EngineError m_error;
  double m_value = 0.0;
  double m_firstArg = 0.0;
  double m_secondArg = 0.0;
};

}  // namespace vrel
