// The calculator window: a face of the calculator. It reports key presses
// (with the half of a split key that was hit) to its Calculator and draws
// the calculator's state: the two text box models, the formula picture,
// the P/A caption and the layout of the keys. Its parts: the keypad
// (KeypadPanel), the look (WindowLook), the help (HelpController), the
// language (LanguageController), the digits and range of the numbers
// (NumberOptions) and the rank plot (PlotController); the window keeps
// "=", editing and the kept history.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "entry/keys.h"
#include "evaluate/calculator.h"
#include "evaluate/operator_text.h"
#include "ui/history_store.h"
#include "ui/model_renderer.h"
#include "ui/settings_guard.h"

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace Ui {
class MainWindow;
}

namespace vrel {

class LinkLabel;
class SplitKeyButton;
class ReadOnlyTextBox;
class HistoryView;
class KeypadPanel;
class HelpController;
class LanguageController;
class PlotController;
class NumberOptions;
class WindowLook;
class WarningBar;

inline constexpr const char* kOrganisation = kSettingsOrganisation;
// How long a status-bar note stays, in milliseconds.
inline constexpr int kNoteDuration = 10000;

// Dialog units of the window's layout in pixels at 96 dpi (the dialog font
// gives 1.5 pixels across and 1.625 pixels down per unit), rounded as the
// window system rounds them.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

class Settings;

// The layout in the user's settings: 1 classic, 2 split; 1 when nothing
// (readable) is stored.
int ReadStoredLayout();
void WriteStoredLayout(int version);

class MainWindow : public QMainWindow, public ICalcEvents {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The calculator's state, read-only.
  const CalcCore& State() const { return m_calc.State(); }
  // The readable notation of the expression line, from its terms or its
  // evaluation.
  std::string LineNotation() const;
  // A text of the calculator as the window shows and copies it: with the
  // language's decimal sign.
  QString ShownText(std::string text) const;
  QAbstractButton* Key(KeyId id) const;
  // A key by its control number (1000-1018).
  QAbstractButton* Key(int controlId) const;
  SplitKeyButton* SplitKey(int index) const;
  ReadOnlyTextBox* ExpressionBox() const;
  HistoryView* HistoryBox() const;
  QLabel* PictureControl() const;
  // The formula picture on show, if any.
  std::optional<int> PictureId() const;
  // The zoom of the two text boxes in percent (100 at the system font).
  int Zoom() const;

  // The Edit menu's commands: the expression line (or the history box's
  // selected lines) in the readable notation, the whole history, the last
  // number result; and a pasted number or expression typed in as if keyed
  // (refused with a note when the keys cannot type it).
  void CopyLine();
  void CopyHistory();
  void CopyResult();
  bool PasteText(const QString& text);
  // One character typed as people write expressions (2+3, 2^^3, 3,5): the
  // grammar turns it into key presses, or a note says what would work.
  void TypeCharacter(char32_t c);

  // Waits until the kept history's file has every line given so far (a
  // thread writes it), at most ms; whether it has. True when none is kept.
  bool FlushHistory(int ms) const;

  // The greyed first-use hint over the empty expression line, with its
  // link to the help's first calculation.
  QLabel* Hint() const;
  LinkLabel* HintLink() const;

  // The bar of warnings over the window's boxes (hidden while it has none).
  WarningBar* Warnings() const { return m_warnings; }

  // "=" runs with its progress in the status bar; Escape, Cancel or
  // closing the window cancel it and put everything back as it was. Keys,
  // key clicks and pastes given meanwhile are applied in order when it
  // ends (a cancel drops them with it).
  bool Evaluating() const { return m_evaluating; }

  // View > Rank plot: the plot of P1 [r] P2 for the numbers on show (its
  // module is loaded the first time).
  void OpenRankPlot();
  // The plot's window once it was opened.
  QWidget* PlotWindow() const;
  // Stops a running "=" and puts the entry back as it was before it.
  void CancelEvaluation();

  // ICalcEvents.
  void OnMessage(const CalcMessage& message) override;
  // The icon of a message's box: information where the calculator has no
  // answer, a warning where the expression has none, an error for a fault.
  static QMessageBox::Icon MessageIcon(const CalcMessage& message);
  void OnLayoutChosen(int layout) override;

 public slots:
  void OnAnnotation();
  void OnShowAlgorithms();
  void OnChangeInterface();
  void OnAbout();
  void OnExit();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A key of the keypad (or its shortcut) pressed, on the given half.
  void Press(KeyId id, KeyHalf half);
  // Brings every control in step with the calculator's state.
  void Render();
  // The line and the history drawn with or without brackets.
  void ShowMarks(OperationMarks marks);

  // The texts of the form and of every part in the interface language.
  void Retranslate(Language language, bool changed);
  // The interface language (English until the language is set up).
  Language CurrentLanguage() const;
  // A short note in the status bar.
  void ShowNote(const QString& text);
  // What the user must act on (the settings or the kept history cannot be
  // used or written), in the bar at the top until dismissed.
  void ShowWarning(const NoteText& text);
  // The hint shows on an empty line and an empty history until the first key.
  void UpdateHint();
  // What screen readers hear of the line and the pictures, after every
  // change of the state.
  void UpdateAccessibleTexts();
  // The window's second line under a message's text, if any.
  QString MessageDetail(const CalcMessage& message) const;
  // A point of the rank plot typed as its expression.
  void TypePlotExpression(double p1, double rank, double p2);

  // Keyboard, clipboard and the Edit menu (ui/main_window_edit.cpp).
  void SetUpEditing();
  // A key typed anywhere in the window: true when it was a calculator key.
  bool HandleKey(QKeyEvent* event);
  // "=" on a worker thread, with its progress and cancel
  // (ui/main_window_run.cpp). EndEvaluation gives the input back;
  // AfterEquals draws the outcome and keeps a new history line.
  void SetUpEquals();
  void RetranslateEquals();
  void ShowProgress(int permille);
  void RunEquals(KeyHalf half);
  void EndEvaluation();
  void AfterEquals();
  // While "=" runs, the window's keys are kept for later, Escape cancels,
  // and other input (but key clicks and quitting) is dropped.
  bool HoldDuringEvaluation(QObject* watched, QEvent* event);
  // A key kept while "=" ran, given again: a calculator key, then a
  // command's shortcut (a paste with the clipboard of its time), then the
  // widget it was typed in.
  void ReplayKey(const QPointer<QWidget>& target, const QKeyCombination& combination,
                 const QString& text, const QString& clipboard);
  // What was kept while "=" ran, in order, until the next "=" that goes on
  // in the background.
  void ApplyTypedAhead();
  // Up and Down: an earlier expression into the line, or back to the line
  // that was being typed.
  void Recall(int step);
  // Any other input ends the walk through the history and keeps the line.
  void EndRecall();
  void ApplyEquals(Evaluation evaluation);
  // The history kept between sessions (ui/main_window_history.cpp):
  // OnHistoryLine runs after "=" wrote a new line to the history log.
  void SetUpHistory();
  void OnHistoryLine();
  void KeepHistoryIn(std::unique_ptr<HistoryStore> store);

  std::unique_ptr<Ui::MainWindow> m_ui;
  // The settings, read at start; every write of them.
  std::unique_ptr<Settings> m_settings;
  // The parts, children of the window.
  KeypadPanel* m_keypad = nullptr;
  WindowLook* m_look = nullptr;
  HelpController* m_help = nullptr;
  PlotController* m_plot = nullptr;
  NumberOptions* m_numberOptions = nullptr;
  LanguageController* m_languages = nullptr;
  WarningBar* m_warnings = nullptr;
  std::unique_ptr<TextBoxRenderer> m_expressionRenderer;
  class EqualsRunner* m_equals = nullptr;
  // The commands made in code, with their texts to translate.
  std::vector<std::pair<QPointer<QAction>, const char*>> m_commandTexts;
  // A command made in code: its text now and at every change of language.
  void NameCommand(QAction* action, const char* text);
  bool m_evaluating = false;
  std::deque<std::function<void()>> m_typedAhead;
  // The box of an "=" while it is up, and whether keys typed into it wait.
  QMessageBox* m_messageBox = nullptr;
  bool m_typingIntoBox = false;
  // A key typed while the box of an "=" is up: true when it was kept for
  // the line after it.
  bool HoldTypedIntoBox(QKeyEvent* event);
  bool m_applyingTypedAhead = false;
  // The history line Up recalled, and the line being typed before.
  std::optional<std::size_t> m_recalled;
  std::optional<CalcCore::EntrySnapshot> m_lineBeforeRecall;
  std::optional<CalcCore::EntrySnapshot> m_entryBeforeEquals;
  // The terms "=" was given, in the notation, for its message boxes.
  std::string m_equalsExpression;
  // While "=" that gave a value applies: the texts of its messages.
  std::optional<QStringList> m_notesBesideValue;
  int m_historyLinesBefore = 0;
  QList<QPointer<QAction>> m_disabledDuringEquals;
  class QProgressBar* m_progress = nullptr;
  QPushButton* m_cancelButton = nullptr;
  Calculator m_calc;
  // Characters typed as operators and numbers.
  OperatorTyping m_typing;
  bool m_hintDismissed = false;
  // The writer of the history file while keeping is on; null while off.
  std::unique_ptr<class HistoryWriter> m_historyWriter;
  // The history file read on another thread while the window is built,
  // until its writer takes it.
  std::unique_ptr<HistoryStore> m_historyStore;
  std::future<HistoryStore::LoadResult> m_keptLines;
  // The kept lines read through once the window is up.
  std::unique_ptr<class KeptLinesCheck> m_keptCheck;
};

}  // namespace vrel
