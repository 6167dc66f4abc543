// The calculator window. It owns the calculator's logic (one CalcCore) and
// is its view: the keys call the core's handlers, and the core reaches the
// two text boxes, the message boxes, the formula picture and the keys'
// look through ICalcView.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "entry/calc_core.h"
#include "entry/calc_view.h"
#include "ui/rich_edit_text.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace Ui {
class CCalcDlg;
}

namespace vrel {

class CMyButton;
class CMyRichEdit;
class FlatKeyStyle;
class TipFilter;

inline constexpr const char* kOrganisation = "Tarvenic";

// Dialog units of the window's layout in pixels at 96 dpi (the dialog font
// gives 1.5 pixels across and 1.625 pixels down per unit), rounded as the
// window system rounds them.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// The stored layout: 1 classic, 2 split; 1 when nothing (readable) is stored.
int ReadStoredLayout();
void WriteStoredLayout(int version);

// Tool tip of a key: digits 0-9 at ids 1000-1009, the other keys by id.
QString KeyToolTip(int controlId);

class CCalcDlg : public QMainWindow, public ICalcView {
  Q_OBJECT

 public:
  explicit CCalcDlg(QWidget* parent = nullptr);
  ~CCalcDlg() override;

  CalcCore& Core() { return m_core; }
  // A key by its control number (1000-1018).
  QAbstractButton* Key(int controlId) const;
  CMyButton* SplitKey(int index) const { return m_splitKeys.at(static_cast<std::size_t>(index)); }
  CMyRichEdit* ExpressionBox() const;
  CMyRichEdit* HistoryBox() const;
  RichEditText& ExpressionText() { return *m_expressionText; }
  RichEditText& HistoryText() { return *m_historyText; }
  QLabel* PictureControl() const;
  // The formula picture on show, if any.
  std::optional<int> PictureId() const { return m_pictureId; }

  // ICalcView.
  IRichText& Expression() override { return *m_expressionText; }
  IRichText& History() override { return *m_historyText; }
  void ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) override;
  void ShowPicture(int id) override;
  void ClearPicture() override;
  void SetModeCaption(std::string_view caption) override;
  int GetSplit(int key) const override;
  void SetSplit(int key, int half) override;
  void SetModeKeyVisible(bool visible) override;
  void WidenPointKey(int dialogUnits) override;
  void StoreLayout(int version) override;

 public slots:
  void OnAnnotation();
  void OnShowAlgorithms();
  void OnChangeInterface();
  void OnAbout();
  void OnExit();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectKeys();
  void SetUpToolTips();
  // Runs a handler of the core with the edits of both boxes batched.
  template <typename Handler>
  void RunCore(Handler handler);

  std::unique_ptr<Ui::CCalcDlg> m_ui;
  std::unique_ptr<RichEditText> m_expressionText;
  std::unique_ptr<RichEditText> m_historyText;
  std::array<CMyButton*, kSplitKeyCount> m_splitKeys{};
  QPushButton* m_modeKey = nullptr;
  QLabel* m_picture = nullptr;
  std::optional<int> m_pictureId;
  FlatKeyStyle* m_keyStyle = nullptr;
  TipFilter* m_tipFilter = nullptr;
  int m_batchDepth = 0;
  CalcCore m_core;
};

}  // namespace vrel
