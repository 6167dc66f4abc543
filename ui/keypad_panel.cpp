/*
 * Binds the form's buttons to the key table. The constructor gives each key the shared flat style,
 * its caption, the tip filter and a click handler that reports the key with the half that was hit.
 * After that, showLayout, retranslate and evenSizes keep the texts, the split state and the grid
 * spans in step. updateKeyTexts records in m_textsLayout the layout it wrote tips for, so
 * showLayout rewrites the tips only when the layout changes, while retranslate always rewrites
 * them. The split keys are the first kSplitKeyCount entries of m_keys, so splitKey indexes m_keys
 * directly.
 */
#include "ui/keypad_panel.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <algorithm>

#include "ui/flat_key_style.h"
#include "ui/key_texts.h"
#include "ui/split_key_button.h"
#include "ui/tool_tips.h"

namespace vrel {

namespace {

// Copies by the view's length rather than up to a terminator, so a view need not end in a zero
// byte.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

KeypadPanel::KeypadPanel(QGridLayout* grid, const Keys& keys, QWidget* parent)
    : QObject(parent), m_grid(grid), m_keys(keys) {
  // The style is parented to the panel so it is deleted with it; QWidget::setStyle does not take
  // ownership of the style.
  m_style = new FlatKeyStyle();
  m_style->setParent(this);
  m_tipFilter = new TipFilter(this);
  for (const KeyInfo& info : kKeys) {
    QAbstractButton* key = this->key(info.id);
    // Each button must carry the object name of the table entry at its index, which checks that
    // Keys was filled in table order.
    Q_ASSERT(key != nullptr &&
             key->objectName() == QLatin1String(info.objectName.data(), info.objectName.size()));
    key->setStyle(m_style);
    key->setText(FromUtf8(info.caption));
    key->setToolTipDuration(kTipDuration);
    key->installEventFilter(m_tipFilter);
    if (info.splittable) {
      static_cast<SplitKeyButton*>(key)->SetOperationCaption(FromUtf8(info.operationCaption));
    }
    // info is captured by value, so each handler keeps its own table entry after the loop ends;
    // the button is looked up again by id when clicked.
    connect(key, &QAbstractButton::clicked, this, [this, info] {
      KeyHalf half = KeyHalf::kWhole;
      if (info.splittable) {
        // A result of 1 is the number half and 2 the operation half; any other result leaves the
        // click as kWhole.
        const int hit = static_cast<SplitKeyButton*>(this->key(info.id))->TakePressedHalf();
        if (hit == 1) half = KeyHalf::kNumber;
        if (hit == 2) half = KeyHalf::kOperation;
      }
      emit pressed(info.id, half);
    });
  }
}

QAbstractButton* KeypadPanel::key(int controlId) const {
  const KeyInfo* info = KeyByControlId(controlId);
  return info != nullptr ? key(info->id) : nullptr;
}

SplitKeyButton* KeypadPanel::splitKey(int index) const {
  // With the header's range of 0-10, index -1 or 11 returns null instead of reading outside
  // m_keys.
  if (index < 0 || index >= static_cast<int>(kSplitKeyCount)) return nullptr;
  return static_cast<SplitKeyButton*>(m_keys[static_cast<std::size_t>(index)]);
}

void KeypadPanel::showLayout(int layout, const QString& modeCaption) {
  // Tips are rebuilt only on a change of layout, because naming the shortcuts is the costly part.
  if (layout != m_textsLayout) updateKeyTexts(layout);
  QAbstractButton* modeKey = key(KeyId::kModeSwitch);
  modeKey->setText(modeCaption);
  const bool split = layout == 2;
  modeKey->setVisible(!split);
  for (int i = 0; i < static_cast<int>(kSplitKeyCount); ++i) {
    SplitKeyButton* key = splitKey(i);
    // Only keys whose state differs are toggled.
    if (key->IsSplit() != split) key->SetSplit(split);
  }
  // The point key spans the hidden P/A key's cell.
  QAbstractButton* point = key(KeyId::kPoint);
  int row = 0, column = 0, rows = 0, columns = 0;
  m_grid->getItemPosition(m_grid->indexOf(point), &row, &column, &rows, &columns);
  // In the split layout the point key spans two columns, covering the hidden mode key's cell. When
  // the span must change from 1 to 2, the key is removed and added again at the same row and
  // column, and activate applies the new span at once.
  if (columns != (split ? 2 : 1)) {
    m_grid->removeWidget(point);
    m_grid->addWidget(point, row, column, 1, split ? 2 : 1);
    m_grid->activate();
  }
}

void KeypadPanel::retranslate(int layout, const QString& modeCaption, char decimalSign) {
  for (const KeyInfo& info : kKeys) key(info.id)->setText(FromUtf8(info.caption));
  // The decimal sign becomes the caption of both halves of the point key, replacing the table
  // caption set just above.
  const QString sign(QLatin1Char{decimalSign});
  auto* point = static_cast<SplitKeyButton*>(key(KeyId::kPoint));
  point->setText(sign);
  point->SetOperationCaption(sign);
  updateKeyTexts(layout);
  key(KeyId::kModeSwitch)->setText(modeCaption);
}

void KeypadPanel::updateKeyTexts(int layout) {
  for (const KeyInfo& info : kKeys) {
    QAbstractButton* key = this->key(info.id);
    // Written once for both: naming the shortcuts is the dear part.
    const QString tip = KeyToolTip(info, layout);
    key->setToolTip(tip);
    key->setAccessibleName(KeyAccessibleName(info));
    key->setAccessibleDescription(tip);
  }
  m_textsLayout = layout;
}

void KeypadPanel::evenSizes() {
  // The keys keep their proportions at any font.
  int width = 0;
  int height = 0;
  for (QAbstractButton* key : m_keys) {
    int row = 0, column = 0, rows = 0, columns = 0;
    m_grid->getItemPosition(m_grid->indexOf(key), &row, &column, &rows, &columns);
    const QSize hint = key->sizeHint();
    // A key spanning n columns shares its width hint among them after the n-1 spacings are taken
    // off. For example, a hint of 130 over 2 columns with spacing 6 gives (130-6)/2 = 62 per
    // column.
    width = std::max(width, (hint.width() - (columns - 1) * m_grid->horizontalSpacing()) / columns);
    height = std::max(height, hint.height());
  }
  for (int column = 0; column < m_grid->columnCount(); ++column) {
    m_grid->setColumnMinimumWidth(column, width);
  }
  // Every row gets the tallest hint, so rows stay even as columns do.
  for (int row = 0; row < m_grid->rowCount(); ++row) m_grid->setRowMinimumHeight(row, height);
}

}  // namespace vrel
