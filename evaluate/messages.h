// Texts of the "=" message boxes (UTF-8).
#pragma once

namespace vrel {

inline constexpr const char* kMsgUnknownOperation = "Неизвестная операция!";
inline constexpr const char* kMsgUnknownResult = "Неизвестный результат!";
inline constexpr const char* kMsgNotYet = "Пока не реализовано";
inline constexpr const char* kMsgInternalError = "Внутренняя ошибка!";
inline constexpr const char* kMsgCountError = "Error!";
inline constexpr const char* kCaptionCountError = "Error";

// The unresolved result.
inline constexpr const char* kUnresolved = "?";

// Formula pictures chosen by "=".
inline constexpr int kPictureUnresolved = 184;

}  // namespace vrel
