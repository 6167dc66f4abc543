#include "entry/model_view.h"

namespace vrel {

namespace {

bool IsSplitKey(int key) {
  return key >= 0 && key < kSplitKeyCount;
}

}  // namespace

void ModelView::ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) {
  // Answered with OK at once: the record is all that remains of the box.
  m_messages.push_back(RecordedMessage{std::string(caption), std::string(text), icon});
}

int ModelView::GetSplit(int key) const {
  return IsSplitKey(key) ? m_halves[static_cast<std::size_t>(key)] : 0;
}

void ModelView::SetSplit(int key, int half) {
  if (!IsSplitKey(key) || half < 0 || half > 2) return;
  m_halves[static_cast<std::size_t>(key)] = half;
}

void ModelView::PressHalf(int key, int half) {
  // A plain key has no halves; a split one remembers the half pressed.
  if (!IsSplitKey(key) || (half != 1 && half != 2)) return;
  int& current = m_halves[static_cast<std::size_t>(key)];
  if (current != 0) current = half;
}

}  // namespace vrel
