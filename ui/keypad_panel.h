// The keypad: the form's keys bound to the one key table (entry/keys.h),
// with their captions, tool tips and spoken texts, the split digit keys of
// the second layout and columns and rows of even size. A click is reported
// as the key and the half of it that was hit.
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "entry/keys.h"

class QAbstractButton;
class QGridLayout;
class QWidget;

namespace vrel {

class FlatKeyStyle;
class SplitKeyButton;
class TipFilter;

class KeypadPanel : public QObject {
  Q_OBJECT

 public:
  // The form's keys in the order of the key table, split keys first.
  using Keys = std::array<QAbstractButton*, kKeys.size()>;

  KeypadPanel(QGridLayout* grid, const Keys& keys, QWidget* parent);

  QAbstractButton* key(KeyId id) const { return m_keys[static_cast<std::size_t>(id)]; }
  // A key by its control number (1000-1018); null for any other number.
  QAbstractButton* key(int controlId) const;
  // A split key by its place in the table (0-10); null outside.
  SplitKeyButton* splitKey(int index) const;

  // The keys for a layout (1 classic, 2 split) and the P/A key's caption;
  // the texts of the keys follow a change of layout.
  void showLayout(int layout, const QString& modeCaption);
  // The captions, tool tips and spoken texts in the interface language.
  // The point key shows the language's decimal sign.
  void retranslate(int layout, const QString& modeCaption, char decimalSign = '.');
  // Every column as wide as the widest caption needs, every row as high.
  void evenSizes();

 signals:
  void pressed(KeyId id, KeyHalf half);

 private:
  void updateKeyTexts(int layout);

  QGridLayout* m_grid;
  Keys m_keys;
  FlatKeyStyle* m_style = nullptr;
  TipFilter* m_tipFilter = nullptr;
  int m_textsLayout = 0;  // the layout the key texts were written for
};

}  // namespace vrel
