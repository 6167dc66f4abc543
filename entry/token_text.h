// Token texts are searched, not parsed: a prefix such as "o", "1/" or
// "o/1 " counts wherever it stands, unless a rule says "begins with".
#pragma once

#include <string_view>

namespace vrel {

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

inline bool BeginsWith(std::string_view text, std::string_view part) {
  return text.starts_with(part);
}

}  // namespace vrel
