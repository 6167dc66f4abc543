// What the window's widgets show, read back for the widget tests: the text
// and character formats of a text box as drawn, the keypad's control
// numbers and the halves of the split keys.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "entry/char_format.h"
#include "entry/keys.h"
#include "entry/text_box_model.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/model_renderer.h"
#include "ui/settings_guard.h"
#include "ui/split_key_button.h"
#include "ui/translator.h"

namespace vrel {

// Control numbers of the keypad, as the tests name keys.
inline constexpr int kIdDigit0 = Key(KeyId::kDigit0).controlId;
inline constexpr int kIdPoint = Key(KeyId::kPoint).controlId;
inline constexpr int kIdOSlashOne = Key(KeyId::kOSlashOne).controlId;
inline constexpr int kIdReset = Key(KeyId::kReset).controlId;
inline constexpr int kIdBackspace = Key(KeyId::kBackspace).controlId;
inline constexpr int kIdLeftInverse = Key(KeyId::kLeftInverse).controlId;
inline constexpr int kIdInverse = Key(KeyId::kInverse).controlId;
inline constexpr int kIdMinus = Key(KeyId::kMinus).controlId;
inline constexpr int kIdModeSwitch = Key(KeyId::kModeSwitch).controlId;
inline constexpr int kIdEquals = Key(KeyId::kEquals).controlId;

// A box's text with '\n' for a paragraph break.
inline std::string BoxText(const QTextEdit& box) {
  QString text = box.document()->toPlainText();
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The stored format a character was drawn from: the window draws heights
// and colours for its font and palette, and keeps what it drew them from.
inline CharFormat FromQtFormat(const QTextCharFormat& format) {
  if (const std::optional<CharFormat> stored = StoredFormat(format)) return *stored;
  CharFormat f = kDefaultFormat;
  if (format.hasProperty(QTextFormat::FontPointSize)) {
    f.height = static_cast<int>(std::lround(format.fontPointSize() * 20.0));
  }
  if (format.hasProperty(QTextFormat::ForegroundBrush)) {
    const QColor c = format.foreground().color();
    f.color = static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
              (static_cast<std::uint32_t>(c.blue()) << 16);
  }
  f.bold = format.fontWeight() >= QFont::Bold;
  return f;
}

// The runs of a box as drawn: maximal runs of one format, line breaks
// included in the run they end.
inline std::vector<TextRun> BoxRuns(const QTextEdit& box) {
  std::vector<TextRun> runs;
  auto add = [&runs](const std::string& text, const CharFormat& format) {
    if (!runs.empty() && runs.back().format == format) {
      runs.back().text += text;
    } else {
      runs.push_back(TextRun{text, format});
    }
  };
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QByteArray bytes = it.fragment().text().toLatin1();
      add(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
          FromQtFormat(it.fragment().charFormat()));
    }
    if (block.next().isValid() && !runs.empty()) runs.back().text += '\n';
  }
  return runs;
}

// The history log as painted: each line's text and formats, a '\n' after
// every line (as the log's model holds it).
inline std::vector<TextRun> BoxRuns(const HistoryView& box) {
  std::vector<TextRun> runs;
  for (int row = 0; row < box.LineCount(); ++row) {
    const DrawnLine line = box.DrawnLineAt(row);
    for (const QTextLayout::FormatRange& range : line.formats) {
      const QByteArray bytes = line.text.mid(range.start, range.length).toLatin1();
      const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      const CharFormat format = FromQtFormat(range.format);
      if (!runs.empty() && runs.back().format == format) {
        runs.back().text += text;
      } else {
        runs.push_back(TextRun{text, format});
      }
    }
    if (!runs.empty()) runs.back().text += '\n';
  }
  return runs;
}
inline std::string BoxText(const HistoryView& box) {
  std::string text;
  for (const TextRun& run : BoxRuns(box)) text += run.text;
  return text;
}

// The format of character pos of a box as drawn.
template <typename Box>
inline CharFormat BoxFormatAt(const Box& box, long pos) {
  long at = 0;
  for (const TextRun& run : BoxRuns(box)) {
    if (pos < at + static_cast<long>(run.text.size())) return run.format;
    at += static_cast<long>(run.text.size());
  }
  return kDefaultFormat;
}

// The window with its message boxes answered at once and recorded.
class RecordingDlg : public MainWindow {
 public:
  void OnMessage(const CalcMessage& message) override { messages.push_back(message); }
  std::vector<CalcMessage> messages;
};

// The window with the stored layout, shown and exposed.
inline std::unique_ptr<RecordingDlg> OpenRecordingWindow(int layout = 1) {
  WriteStoredLayout(layout);
  auto dlg = std::make_unique<RecordingDlg>();
  dlg->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  return dlg;
}

// Lets a "=" that went on in the background land (the window's loop
// runs meanwhile); false when it is still running after timeoutMs.
inline bool WaitForEquals(const MainWindow& dlg, int timeoutMs = 120000) {
  return QTest::qWaitFor([&dlg] { return !dlg.Evaluating(); }, timeoutMs);
}

// A window in the classic layout whose language the test switches from
// View > Language; English and the system's choice again afterwards.
class LanguageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStoredLayout(1);
    dlg = std::make_unique<MainWindow>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  void TearDown() override {
    dlg.reset();
    SettingsGuard settings;
    WriteLanguageChoice(settings, LanguageChoice::kSystem);
    SetApplicationLanguage(Language::kEnglish);
    WriteStoredLayout(1);
  }
  QAction* Action(const char* name) const {
    return dlg->findChild<QAction*>(QString::fromLatin1(name));
  }
  QMenu* Menu(const char* name) const { return dlg->findChild<QMenu*>(QString::fromLatin1(name)); }
  void SwitchTo(Language language) {
    Action(language == Language::kRussian ? "languageRussianAction" : "languageEnglishAction")
        ->trigger();
    // The posted language change, then what the window does after it.
    QApplication::processEvents();
    QApplication::processEvents();
  }

  std::unique_ptr<MainWindow> dlg;
};

// 0 plain key, 1 split on its number half, 2 split on its operation half.
inline int SplitOf(const MainWindow& dlg, int key) {
  if (!dlg.SplitKey(key)->IsSplit()) return 0;
  return dlg.State().SplitHalf(static_cast<KeyId>(key)) == KeyHalf::kNumber ? 1 : 2;
}

}  // namespace vrel
