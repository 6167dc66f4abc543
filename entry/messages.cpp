#include "entry/messages.h"

#include <array>

namespace vrel {

namespace {

struct MessageRow {
  MessageId id;
  std::string_view russian;
  std::string_view english;
};

// Russian texts exactly as the calculator has always shown them.
constexpr std::array<MessageRow, 11> kMessages{{
    {MessageId::kCountError, "Error!", "Error!"},
    {MessageId::kInternalError, "Внутренняя ошибка!", "Internal error!"},
    {MessageId::kNotImplemented, "Операция не реализована!", "Operation not implemented!"},
    {MessageId::kUnknownOperation, "Неизвестная операция!", "Unknown operation!"},
    {MessageId::kUnknownResult, "Неизвестный результат!", "Unknown result!"},
    {MessageId::kNotYet, "Пока не реализовано", "Not implemented yet"},
    {MessageId::kTooManySteps, "Слишком много шагов!", "Too many steps!"},
    {MessageId::kPowIllegalArgument, "pow illegal argument of function",
     "Power: the result is not a real number"},
    {MessageId::kPowDivisionByZero, "pow division by zero",
     "Power: zero to a negative power (division by zero)"},
    {MessageId::kPowOverflow, "pow overflow", "Power: the result is too large (overflow)"},
    {MessageId::kPowUnderflow, "pow underflow",
     "Power: the result is too small to show (underflow)"},
}};

constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInIdOrder());

}  // namespace

std::string_view MessageText(MessageId id, Language language) {
  const MessageRow& row = kMessages[static_cast<std::size_t>(id)];
  return language == Language::kEnglish ? row.english : row.russian;
}

MessageId MessageOf(EngineError error) {
  switch (error) {
    case EngineError::kNotImplemented:
      return MessageId::kNotImplemented;
    case EngineError::kTooManySteps:
      return MessageId::kTooManySteps;
    case EngineError::kPowIllegalArgument:
      return MessageId::kPowIllegalArgument;
    case EngineError::kPowDivisionByZero:
      return MessageId::kPowDivisionByZero;
    case EngineError::kPowOverflow:
      return MessageId::kPowOverflow;
    case EngineError::kPowUnderflow:
      return MessageId::kPowUnderflow;
  }
  return MessageId::kInternalError;
}

std::string_view CountErrorCaption(Language /*language*/) {
  return "Error";
}

}  // namespace vrel
