// Exept: the one exception that reaches the user, as a message box of "=".
#pragma once

#include <cstdint>
#include <string>

namespace vrel {

struct Exept {
  // For the evaluator's and the "=" handler's own messages (code and flag 0).
  Exept(std::string message, std::int32_t code, std::uint8_t flag)
      : m_message(std::move(message)), m_flag(flag), m_code(code) {}
  // For a failure of the power function: would-be result and arguments.
  Exept(std::string message, double value, double firstArg, double secondArg)
      : m_message(std::move(message)),
        m_value(value),
        m_firstArg(firstArg),
        m_secondArg(secondArg) {}

  std::string m_message;
  std::uint8_t m_flag = 0;
  std::int32_t m_code = 0;
  double m_value = 0.0;
  double m_firstArg = 0.0;
  double m_secondArg = 0.0;
};

// Message texts of the engine (UTF-8).
inline constexpr const char* kMsgNotImplemented = "Операция не реализована!";
inline constexpr const char* kMsgTooManySteps = "Слишком много шагов!";
// Failures of the guarded pow.
inline constexpr const char* kMsgPowIllegalArgument = "pow illegal argument of function";
inline constexpr const char* kMsgPowDivisionByZero = "pow division by zero";
inline constexpr const char* kMsgPowOverflow = "pow overflow";
inline constexpr const char* kMsgPowUnderflow = "pow underflow";

}  // namespace vrel
