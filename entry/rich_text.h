// The handful of rich-text operations the calculator needs of its two text
// boxes. The Qt window implements them on real widgets, the headless runner
// on TextBoxModel; the key and "=" logic sees only this interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vrel {

inline constexpr std::uint32_t kRed = 255;         // COLORREF of red
inline constexpr std::uint32_t kBlue = 16711680;   // COLORREF of blue

struct CharFormat {
  int height = 160;         // twips
  std::uint32_t color = 0;  // COLORREF: 0x00BBGGRR
  bool bold = false;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// The dialog font before any style is applied.
inline constexpr CharFormat kDefaultFormat{160, 0, false};

// Texts are ASCII; a position counts characters. A line break is inserted
// as "\r\n" and held as one character.
class IRichText {
 public:
  virtual ~IRichText() = default;

  virtual void GetSel(long& start, long& end) const = 0;
  virtual void SetSel(long start, long end) = 0;
  // Replaces the selection; the caret lands after the new text.
  virtual void ReplaceSel(std::string_view text) = 0;
  // On an empty selection this sets the pending format at the caret.
  virtual void SetSelectionFormat(const CharFormat& format) = 0;
  // Format of the selection's first character; of the caret when empty.
  virtual CharFormat GetSelectionFormat() const = 0;
  virtual std::string GetSelText() const = 0;
  virtual long GetTextLength() const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void LineScroll(int lines) = 0;
};

}  // namespace vrel
