// What the calculator's logic reaches outside itself: the two text boxes,
// message boxes, the formula picture and the keys whose look follows the
// state. Implemented by the Qt dialog and by the headless model.
#pragma once

#include <string_view>

#include "entry/rich_text.h"

namespace vrel {

enum class MsgIcon { None, Error };

// Keys that may be split: digits 0-9 at indices 0-9, the point at 10.
inline constexpr int kSplitKeyCount = 11;
inline constexpr int kPointKeyIndex = 10;

class ICalcView {
 public:
  virtual ~ICalcView() = default;

  virtual IRichText& Expression() = 0;
  virtual IRichText& History() = 0;

  // A modal message box with an OK button; returns once it is answered.
  virtual void ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) = 0;

  // Formula picture n (157-188, 205, 206); ClearPicture empties the control.
  virtual void ShowPicture(int id) = 0;
  virtual void ClearPicture() = 0;

  // Caption of the P/A key: "P\nA" or "A\nP".
  virtual void SetModeCaption(std::string_view caption) = 0;

  // Half indicator of a split key: 0 plain, 1 number half, 2 operation half.
  virtual int GetSplit(int key) const = 0;
  virtual void SetSplit(int key, int half) = 0;

  // Layout switch: the P/A key's visibility and the point key's width
  // (+34 dialog units to cover the P/A key's place, -34 to give it back).
  virtual void SetModeKeyVisible(bool visible) = 0;
  virtual void WidenPointKey(int dialogUnits) = 0;
  // Stores the layout (1 classic, 2 split) as the user's setting.
  virtual void StoreLayout(int version) = 0;
};

}  // namespace vrel
