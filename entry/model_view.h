// The calculator's view without a window: two model text boxes, a record
// of the message boxes (each answered with OK at once), the picture number
// and the keys' state. Used by vrel-keys and the tests.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "entry/calc_view.h"
#include "entry/text_box_model.h"

namespace vrel {

struct RecordedMessage {
  std::string caption;
  std::string text;
  MsgIcon icon = MsgIcon::None;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

class ModelView : public ICalcView {
 public:
  IRichText& Expression() override { return m_expression; }
  IRichText& History() override { return m_history; }
  void ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) override;
  void ShowPicture(int id) override { m_picture = id; }
  void ClearPicture() override { m_picture.reset(); }
  void SetModeCaption(std::string_view caption) override { m_modeCaption = caption; }
  int GetSplit(int key) const override;
  void SetSplit(int key, int half) override;
  void SetModeKeyVisible(bool visible) override { m_modeKeyVisible = visible; }
  void WidenPointKey(int dialogUnits) override { m_pointKeyWidening += dialogUnits; }
  void StoreLayout(int version) override { m_storedLayout = version; }

  // A mouse press on one half of a split key (what the button does itself
  // before its click reaches the calculator); ignored on a plain key.
  void PressHalf(int key, int half);

  const TextBoxModel& ExpressionModel() const { return m_expression; }
  const TextBoxModel& HistoryModel() const { return m_history; }
  const std::vector<RecordedMessage>& Messages() const { return m_messages; }
  std::optional<int> Picture() const { return m_picture; }
  const std::string& ModeCaption() const { return m_modeCaption; }
  bool ModeKeyVisible() const { return m_modeKeyVisible; }
  int PointKeyWidening() const { return m_pointKeyWidening; }
  std::optional<int> StoredLayout() const { return m_storedLayout; }

 private:
  TextBoxModel m_expression;
  TextBoxModel m_history;
  std::vector<RecordedMessage> m_messages;
  std::optional<int> m_picture;
  std::string m_modeCaption = "P\nA";
  std::array<int, kSplitKeyCount> m_halves{};
  bool m_modeKeyVisible = true;
  int m_pointKeyWidening = 0;
  std::optional<int> m_storedLayout;
};

}  // namespace vrel
