/*
 * Keeps one row per MessageId with a stable code and its Russian and English texts, held in id
 * order by a static_assert so each lookup indexes the array directly. MessageText picks the
 * language, and its subject overload fills in "%1". The two MessageOf overloads map engine errors
 * and non-finite causes onto message ids.
 */
#include "entry/messages.h"

#include <array>

namespace vrel {

namespace {

struct MessageRow {
  MessageId id;
  std::string_view code;  // stable: scripts read it, so it never changes
  std::string_view russian;
  std::string_view english;
};

// Russian texts exactly as the calculator has always shown them.
constexpr std::array<MessageRow, 19> kMessages{{
    {MessageId::kCountError, "count", "Error!", "Error!"},
    {MessageId::kInternalError, "internal", "Внутренняя ошибка!", "Internal error!"},
    {MessageId::kNotImplemented, "not-implemented", "Операция не реализована!",
     "Operation not implemented!"},
    {MessageId::kUnknownOperation, "unknown-operation", "Неизвестная операция!",
     "Unknown operation!"},
    {MessageId::kUnknownResult, "unknown-result", "Неизвестный результат!", "Unknown result!"},
    {MessageId::kNotYet, "not-yet", "Пока не реализовано", "Not implemented yet"},
    {MessageId::kTooManySteps, "too-many-steps", "Слишком много шагов!", "Too many steps!"},
    {MessageId::kPowIllegalArgument, "not-real", "pow illegal argument of function",
     "Power: the result is not a real number"},
    {MessageId::kPowDivisionByZero, "zero-to-negative-power", "pow division by zero",
     "Power: zero to a negative power (division by zero)"},
    {MessageId::kPowOverflow, "overflow", "pow overflow",
     "Power: the result is too large (overflow)"},
    {MessageId::kPowUnderflow, "underflow", "pow underflow",
     "Power: the result is too small to show (underflow)"},
    {MessageId::kZeroByZero, "zero-by-zero", "Результат не определён: 0 делится на 0",
     "The result is not defined: 0 divided by 0"},
    {MessageId::kDivisionByZero, "division-by-zero", "Деление на ноль: результат бесконечен",
     "Division by zero: the result is infinite"},
    {MessageId::kNotANumber, "not-a-number", "Результат не определён: он не является числом",
     "The result is not defined: it is not a number"},
    {MessageId::kInfinite, "infinite", "Результат бесконечен: он слишком велик для числа",
     "The result is infinite: it is too large for a number"},
    {MessageId::kNumberTooLarge, "number-too-large", "Число %1 слишком велико",
     "The number %1 is too large"},
    {MessageId::kNoSuperRoot, "no-super-root",
     "Суперкорень не найден: один корень X ≥ 1 есть только при P1 ≥ 1 и P2 ≥ 1",
     "No super-root: there is one root X ≥ 1 only for P1 ≥ 1 and P2 ≥ 1"},
    {MessageId::kDivisionByZeroNotDefined, "division-by-zero-not-defined",
     "Деление на ноль: результат не определён", "Division by zero: the result is not defined"},
    {MessageId::kTooLargeNotDefined, "too-large-not-defined",
     "Значение слишком велико для числа: результат не определён",
     "A value was too large for a number: the result is not defined"},
}};

// The compile will not pass if a row is out of id order, which is what lets MessageText and
// MessageCode index by id.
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
  // Any language other than English gets the Russian text.
  return language == Language::kEnglish ? row.english : row.russian;
}

std::string_view MessageCode(MessageId id) {
  return kMessages[static_cast<std::size_t>(id)].code;
}

std::string MessageText(MessageId id, Language language, std::string_view subject) {
  std::string text(MessageText(id, language));
  // Only the first "%1" is replaced, and a text without one comes back unchanged: kNumberTooLarge
  // with "1e+400" in English gives "The number 1e+400 is too large".
  if (const std::size_t at = text.find("%1"); at != std::string::npos) {
    text.replace(at, 2, subject);
  }
  return text;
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
  // An error value outside the listed cases gives kInternalError.
  return MessageId::kInternalError;
}

// The cause picks the family and notANumber the variant: a division by zero gives
// kDivisionByZeroNotDefined for a result that is not a number, kDivisionByZero for an infinite
// one. kZeroByZero with an infinite result breaks out to the general kInfinite below.
MessageId MessageOf(NonFiniteCause cause, bool notANumber) {
  switch (cause) {
    case NonFiniteCause::kDivisionByZero:
      return notANumber ? MessageId::kDivisionByZeroNotDefined : MessageId::kDivisionByZero;
    case NonFiniteCause::kTooLarge:
      return notANumber ? MessageId::kTooLargeNotDefined : MessageId::kInfinite;
    case NonFiniteCause::kZeroByZero:
      if (notANumber) return MessageId::kZeroByZero;
      break;
    case NonFiniteCause::kNotDefined:
    case NonFiniteCause::kNone:
      break;
  }
  // No step of the arithmetic made it (an infinite term carried through).
  return notANumber ? MessageId::kNotANumber : MessageId::kInfinite;
}

// The language is not read: both languages get the same caption.
std::string_view CountErrorCaption(Language /*language*/) {
  return "Error";
}

}  // namespace vrel
