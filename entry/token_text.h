// Token texts are searched, not parsed: a prefix such as "o", "1/" or
// "o/1 " counts wherever it stands, unless a rule says "begins with".
#pragma once

#include <string>
#include <string_view>

namespace vrel {

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

inline bool BeginsWith(std::string_view text, std::string_view part) {
  return text.starts_with(part);
}

// The sign key's rule: the sign stands directly before the trailing run of
// digits, points and slashes, so it sits inside the "o" and "o/1 " prefixes
// and outside "1/"; a second press takes it away.
inline std::string ToggledSign(std::string token) {
  long k = static_cast<long>(token.size()) - 1;
  while (k >= 0) {
    const char c = token[static_cast<std::size_t>(k)];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '/')) break;
    --k;
  }
  if (k >= 0 && token[static_cast<std::size_t>(k)] == '-') {
    token.erase(static_cast<std::size_t>(k), 1);
  } else {
    token.insert(static_cast<std::size_t>(k + 1), 1, '-');
  }
  return token;
}

}  // namespace vrel
