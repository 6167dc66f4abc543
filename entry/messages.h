// The calculator's messages: one table from an identifier to its texts in
// English and Russian, used by the window and by vrel-keys alike.
#pragma once

#include <string>
#include <string_view>

#include "engine/exept.h"
#include "engine/non_finite.h"

namespace vrel {

enum class Language { kRussian, kEnglish };

enum class MessageId {
  kCountError,        // a line without three or four terms
  kInternalError,     // a fault of the program during "="
  kNotImplemented,    // the engine has no algorithm for the rank
  kUnknownOperation,  // no rule of "=" takes the expression
  kUnknownResult,     // full counting finds no scheme
  kNotYet,            // a left inverse where none is built yet
  kTooManySteps,      // a repetition past the step allowance
  kPowIllegalArgument,
  kPowDivisionByZero,
  kPowOverflow,
  kPowUnderflow,
  kZeroByZero,                // a result that is not a number, from 0 divided by 0
  kDivisionByZero,            // an infinite result from a finite number divided by 0
  kNotANumber,                // any other result that is not a number
  kInfinite,                  // any other infinite result from finite operands
  kNumberTooLarge,            // a typed number beyond the largest double ("%1": the number)
  kNoSuperRoot,               // the super-root (left inverse of rank 4) has no single root X >= 1
  kDivisionByZeroNotDefined,  // a division by zero, and then a result that is not a number
  kTooLargeNotDefined,        // a value too large, and then a result that is not a number
};

enum class MsgIcon { kNone, kError };

// A message box of the calculator, as its face shows it.
struct CalcMessage {
  MessageId id;
  std::string caption;
  std::string text;
  MsgIcon icon = MsgIcon::kNone;
  long argument = 0;  // the count of terms for the count error
  friend bool operator==(const CalcMessage&, const CalcMessage&) = default;
};

std::string_view MessageText(MessageId id, Language language);

// A short stable name of the message for scripts and exports ("overflow",
// "too-many-steps"): lower case words joined by "-", one per message.
std::string_view MessageCode(MessageId id);

// The text with its "%1" replaced by subject (the text as it is when it has none).
std::string MessageText(MessageId id, Language language, std::string_view subject);

// The message of an engine failure.
MessageId MessageOf(EngineError error);

// The message of a result that is not a number (or is infinite) by the
// first step that made it so.
MessageId MessageOf(NonFiniteCause cause, bool notANumber);

// The caption of the count error's box.
std::string_view CountErrorCaption(Language language);

}  // namespace vrel
