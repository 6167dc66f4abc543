// The format of one character of the expression line or the history log:
// height in twips, colour as 0x00BBGGRR, bold. The window maps these to its
// own font and palette; the core and vrel-keys keep them as they are.
#pragma once

#include <cstdint>

namespace vrel {

inline constexpr std::uint32_t kRed = 255;        // COLORREF of red
inline constexpr std::uint32_t kBlue = 16711680;  // COLORREF of blue

struct CharFormat {
  int height = 160;         // twips
  std::uint32_t color = 0;  // COLORREF: 0x00BBGGRR
  bool bold = false;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// The dialog font before any style is applied.
inline constexpr CharFormat kDefaultFormat{160, 0, false};

}  // namespace vrel
