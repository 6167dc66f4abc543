#include "ui/main_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <cmath>

#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/flat_key_style.h"
#include "ui/history_view.h"
#include "ui/history_writer.h"
#include "ui/kept_lines_check.h"
#include "ui/key_texts.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"
#include "ui/split_key_button.h"
#include "ui/tool_tips.h"
#include "ui_main_window.h"

namespace vrel {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int DialogUnitsToPixelsX(int units) {
  return static_cast<int>(std::lround(units * 6 / 4.0));
}
int DialogUnitsToPixelsY(int units) {
  return static_cast<int>(std::lround(units * 13 / 8.0));
}

int ReadStoredLayout() {
  return Settings().Layout();
}

void WriteStoredLayout(int version) {
  Settings().SetLayout(version);
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      m_ui(std::make_unique<Ui::MainWindow>()),
      m_settings(std::make_unique<Settings>()),
      m_calc(this, QCoreApplication::applicationName().toStdString()) {
  if (m_settings->KeepHistory()) {
    // The kept history is read while the window is built (SetUpHistory).
    m_historyStore = std::make_unique<HistoryStore>();
    m_keptLines = std::async(std::launch::async, [store = m_historyStore.get()] {
      return store->Load(HistoryStore::LoadMode::kText);
    });
  }
  m_ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(AppIcon());
  // Window systems here give the window no menu of its own to extend, so
  // About stays in the menu bar.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  m_modeKey = m_ui->modeKey;
  m_picture = m_ui->pictureLabel;

  BuildKeys();

  // The expression line is one line that scrolls sideways and keeps its
  // caret in view (the history log is a view of its own: ui/history_view.h).
  ReadOnlyTextBox* line = m_ui->expressionLine;
  line->SetMouseSelectable(false);
  line->setLineWrapMode(QTextEdit::NoWrap);
  line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_expressionRenderer = std::make_unique<TextBoxRenderer>(*line, true);

  connect(m_ui->annotationAction, &QAction::triggered, this, &MainWindow::OnAnnotation);
  connect(m_ui->showAlgorithmsAction, &QAction::triggered, this, &MainWindow::OnShowAlgorithms);
  connect(m_ui->changeInterfaceAction, &QAction::triggered, this, &MainWindow::OnChangeInterface);
  connect(m_ui->exitAction, &QAction::triggered, this, &MainWindow::OnExit);
  connect(m_ui->aboutAction, &QAction::triggered, this, &MainWindow::OnAbout);

  SetUpLook();
  SetUpEditing();
  SetUpEquals();
  SetUpHelp();
  SetUpPlot();
  SetUpDigits();
  SetUpRange();
  SetUpLanguage();
  SetUpHint();
  m_calc.Init(m_settings->Layout());
  SetUpHistory();
  Render();

  PlaceOnScreen();
  // A settings file that cannot be used is said once.
  if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
  m_ui->resetKey->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() = default;

QAbstractButton* MainWindow::Key(int controlId) const {
  const KeyInfo* key = KeyByControlId(controlId);
  return key != nullptr ? Key(key->id) : nullptr;
}

SplitKeyButton* MainWindow::SplitKey(int index) const {
  if (index < 0 || index >= static_cast<int>(kSplitKeyCount)) return nullptr;
  return static_cast<SplitKeyButton*>(m_keys[static_cast<std::size_t>(index)]);
}

ReadOnlyTextBox* MainWindow::ExpressionBox() const {
  return m_ui->expressionLine;
}
HistoryView* MainWindow::HistoryBox() const {
  return m_ui->historyLog;
}
QLabel* MainWindow::PictureControl() const {
  return m_picture;
}

void MainWindow::BuildKeys() {
  m_keyStyle = new FlatKeyStyle();
  m_keyStyle->setParent(this);
  m_tipFilter = new TipFilter(this);
  for (const KeyInfo& info : kKeys) {
    auto* key = findChild<QAbstractButton*>(QString::fromLatin1(info.objectName));
    m_keys[static_cast<std::size_t>(info.id)] = key;
    key->setStyle(m_keyStyle);
    key->setText(FromUtf8(info.caption));
    key->setToolTipDuration(kTipDuration);
    key->installEventFilter(m_tipFilter);
    if (info.splittable) {
      static_cast<SplitKeyButton*>(key)->SetOperationCaption(FromUtf8(info.operationCaption));
    }
    const KeyId id = info.id;
    connect(key, &QAbstractButton::clicked, this, [this, id, info] {
      KeyHalf half = KeyHalf::kWhole;
      if (info.splittable) {
        const int pressed = static_cast<SplitKeyButton*>(Key(id))->TakePressedHalf();
        if (pressed == 1) half = KeyHalf::kNumber;
        if (pressed == 2) half = KeyHalf::kOperation;
      }
      Press(id, half);
    });
  }
}

void MainWindow::UpdateKeyTexts() {
  const int layout = State().Layout();
  for (const KeyInfo& info : kKeys) {
    QAbstractButton* key = Key(info.id);
    key->setToolTip(KeyToolTip(info, layout));
    key->setAccessibleName(KeyAccessibleName(info));
    key->setAccessibleDescription(KeyAccessibleDescription(info, layout));
  }
  m_keyTextsLayout = layout;
}

void MainWindow::ShowNote(const QString& text) {
  statusBar()->showMessage(text, kNoteDuration);
}

void MainWindow::Press(KeyId id, KeyHalf half) {
  if (m_evaluating) return;
  m_hintDismissed = true;
  if (id == KeyId::kEquals) {
    // What typing holds back ("1/" before its digits, a lone 1/3) is
    // settled first.
    const OperatorTyping::Step step = m_typing.Finish(State());
    if (step.refusal) {
      ShowNote(FromUtf8(TypingNoteText(*step.refusal, m_language)));
      return;
    }
    for (const std::string& word : step.words) {
      if (word != "=") m_calc.PressWord(word);
    }
    RunEquals(half);
    return;
  }
  m_calc.Press(id, half);
  Render();
}

void MainWindow::Render() {
  const CalcCore& state = m_calc.State();
  m_expressionRenderer->Render(state.Expression());
  HistoryBox()->Sync(m_calc.HistoryEntries(), m_calc.GetDigits());
  UpdateHint();

  if (state.Picture() != m_pictureId) ShowPicture(state.Picture());
  if (state.Layout() != m_keyTextsLayout) UpdateKeyTexts();
  UpdateAccessibleTexts();

  m_modeKey->setText(QString::fromLatin1(state.ModeCaption()));
  const bool split = state.Layout() == 2;
  m_modeKey->setVisible(!split);
  for (int i = 0; i < static_cast<int>(kSplitKeyCount); ++i) {
    SplitKeyButton* key = SplitKey(i);
    if (key->IsSplit() != split) key->SetSplit(split);
  }
  // The point key spans the hidden P/A key's cell.
  QAbstractButton* point = Key(KeyId::kPoint);
  QGridLayout* keypad = m_ui->keypadGrid;
  int row = 0, column = 0, rows = 0, columns = 0;
  keypad->getItemPosition(keypad->indexOf(point), &row, &column, &rows, &columns);
  if (columns != (split ? 2 : 1)) {
    keypad->removeWidget(point);
    keypad->addWidget(point, row, column, 1, split ? 2 : 1);
    keypad->activate();
  }
}

void MainWindow::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      ApplyLook();
      break;
    case QEvent::LanguageChange:
      Retranslate();
      break;
    default:
      break;
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A running "=" is stopped and its entry put back: nothing half done is
  // kept, and quitting does not wait for it.
  CancelEvaluation();
  SaveLook();
  QMainWindow::closeEvent(event);
}

void MainWindow::OnMessage(const CalcMessage& message) {
  // The window shows the line as it stands while the box is up.
  Render();
  QString text = FromUtf8(message.text);
  if (const QString detail = MessageDetail(message); !detail.isEmpty()) {
    text += QLatin1Char('\n') + detail;
  }
  QMessageBox box(message.icon == MsgIcon::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                  FromUtf8(message.caption), text, QMessageBox::Ok, this);
  box.exec();
}

void MainWindow::OnLayoutChosen(int layout) {
  m_settings->SetLayout(layout);
  if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
}

void MainWindow::OnChangeInterface() {
  m_calc.ChangeInterface();
  Render();
  m_ui->clientArea->update();  // the keys repaint in their new style
}

void MainWindow::OnExit() {
  close();
}

}  // namespace vrel
