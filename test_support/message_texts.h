// The calculator's Russian message texts as the tests expect to see them,
// written out here rather than read from the table they check.
#pragma once

namespace vrel {

inline constexpr const char* kMsgUnknownOperation = "Неизвестная операция!";
inline constexpr const char* kMsgUnknownResult = "Неизвестный результат!";
inline constexpr const char* kMsgNotYet = "Пока не реализовано";
inline constexpr const char* kMsgInternalError = "Внутренняя ошибка!";
inline constexpr const char* kMsgCountError = "Error!";
inline constexpr const char* kCaptionCountError = "Error";
inline constexpr const char* kMsgNotImplemented = "Операция не реализована!";
inline constexpr const char* kMsgTooManySteps = "Слишком много шагов!";
inline constexpr const char* kMsgPowOverflow = "pow overflow";
inline constexpr const char* kMsgZeroByZero = "Результат не определён: 0 делится на 0";
inline constexpr const char* kMsgDivisionByZero = "Деление на ноль: результат бесконечен";
inline constexpr const char* kMsgNotANumber = "Результат не определён: он не является числом";
inline constexpr const char* kMsgInfinite = "Результат бесконечен: он слишком велик для числа";
inline constexpr const char* kMsgDivisionByZeroNotDefined =
    "Деление на ноль: результат не определён";

}  // namespace vrel
