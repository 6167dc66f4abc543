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
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "entry/number_text.h"
#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/help_controller.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/history_writer.h"
#include "ui/kept_lines_check.h"
#include "ui/keypad_panel.h"
#include "ui/language_controller.h"
#include "ui/language_watch.h"
#include "ui/note_status_bar.h"
#include "ui/number_options.h"
#include "ui/plot_controller.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"
#include "ui/split_key_button.h"
#include "ui/warning_bar.h"
#include "ui/window_look.h"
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
    // The kept history is read while the window is built (SetUpHistory);
    // with no file yet there is nothing to read on the side.
    m_historyStore = std::make_unique<HistoryStore>();
    if (QFileInfo::exists(m_historyStore->Path())) {
      m_keptLines = std::async(std::launch::async, [store = m_historyStore.get()] {
        return store->Load(HistoryStore::LoadMode::kText);
      });
    }
  }
  m_ui->setupUi(this);
  // The warning bar above the form's client area, which stays as it is.
  {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_warnings = new WarningBar(holder);
    column->addWidget(m_warnings);
    column->addWidget(takeCentralWidget(), 1);
    setCentralWidget(holder);
    // Its button is reached after the boxes, not among the keys.
    setTabOrder(m_ui->historyLog, m_warnings->dismissButton());
  }
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(AppIcon());
  // Window systems here give the window no menu of its own to extend, so
  // About stays in the menu bar.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The status bar has its room from the start: the keypad does not move
  // when the first note comes.
  setStatusBar(new NoteStatusBar(this));
  statusBar()->setObjectName(QStringLiteral("statusBar"));

  // The form's keys in the order of the key table.
  m_keypad = new KeypadPanel(
      m_ui->keypadGrid,
      {m_ui->digitKey0, m_ui->digitKey1, m_ui->digitKey2, m_ui->digitKey3, m_ui->digitKey4,
       m_ui->digitKey5, m_ui->digitKey6, m_ui->digitKey7, m_ui->digitKey8, m_ui->digitKey9,
       m_ui->pointKey, m_ui->oSlashOneKey, m_ui->resetKey, m_ui->backspaceKey, m_ui->leftInverseKey,
       m_ui->inverseKey, m_ui->minusKey, m_ui->modeKey, m_ui->equalsKey},
      this);
  connect(m_keypad, &KeypadPanel::pressed, this, &MainWindow::Press);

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

  m_look = new WindowLook(
      this,
      {m_ui->historyGroup, m_ui->expressionGroup, m_ui->formulaGroup, m_ui->expressionLine,
       m_ui->historyLog, m_ui->algorithmsPicture, m_ui->pictureLabel, m_ui->viewMenu,
       m_ui->clientArea, m_ui->clientLayout, m_ui->keypadRow, m_ui->keypadGrid},
      m_keypad, *m_settings);
  connect(m_look, &WindowLook::boxFontChanged, this, [this](const QFont& font) {
    TextLook look = LookOf(font, ExpressionBox()->palette());
    look.decimalSign = DecimalSignOf(CurrentLanguage());
    m_expressionRenderer->SetLook(look);
    m_expressionRenderer->RenderAll(m_calc.State().Expression());
    UpdateHint();  // its grey follows the palette
  });
  m_look->apply();

  SetUpEditing();
  SetUpEquals();

  m_help = new HelpController(
      this,
      {m_ui->helpMenu, m_ui->aboutAction, m_ui->annotationAction, m_ui->expressionLine,
       m_ui->historyLog, m_ui->algorithmsPicture, m_ui->formulaGroup, m_ui->pictureLabel},
      *m_settings);
  const auto retranslateHelp = [this] {
    m_help->retranslate(CurrentLanguage());
    UpdateAccessibleTexts();
  };
  retranslateHelp();
  installEventFilter(new LanguageWatch(this, retranslateHelp));

  m_plot = new PlotController(this, m_ui->viewMenu, *m_settings);
  connect(m_plot->openAction(), &QAction::triggered, this, &MainWindow::OpenRankPlot);
  connect(m_plot, &PlotController::expressionChosen, this, &MainWindow::TypePlotExpression);
  connect(m_plot, &PlotController::note, this, &MainWindow::ShowNote);

  m_numberOptions = new NumberOptions(this, m_ui->viewMenu, *m_settings);
  m_calc.SetDigits(m_numberOptions->digits());
  m_calc.SetRange(m_numberOptions->range());
  connect(m_numberOptions, &NumberOptions::digitsChanged, this,
          [this](Digits digits) { m_calc.SetDigits(digits); });
  connect(m_numberOptions, &NumberOptions::rangeChanged, this, [this](NumberRange range) {
    m_calc.SetRange(range);
    m_plot->setRange(range);
  });
  connect(m_numberOptions, &NumberOptions::note, this, &MainWindow::ShowWarning);
  ShowMarks(m_numberOptions->marks());
  connect(m_numberOptions, &NumberOptions::marksChanged, this, &MainWindow::ShowMarks);

  m_languages = new LanguageController(m_ui->viewMenu, *m_settings, this);
  connect(m_languages, &LanguageController::languageChanged, this, &MainWindow::Retranslate);
  connect(m_languages, &LanguageController::note, this, &MainWindow::ShowWarning);
  m_languages->start();

  m_help->createHint();
  m_calc.Init(m_settings->Layout());
  SetUpHistory();
  Render();

  m_look->placeOnScreen();
  // A settings file that cannot be used is said once.
  if (const NoteText note = m_settings->TakeNote(); !note.isEmpty()) ShowWarning(note);
  m_ui->resetKey->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ShowMarks(OperationMarks marks) {
  m_expressionRenderer->SetMarks(marks);
  m_expressionRenderer->RenderAll(m_calc.State().Expression());
  HistoryBox()->SetMarks(marks);
}

MainWindow::~MainWindow() {
  // The help and plot windows go with the window's children, after its
  // settings.
  m_help->stopKeepingSize();
  m_plot->stopKeepingSize();
}

QAbstractButton* MainWindow::Key(KeyId id) const {
  return m_keypad->key(id);
}
QAbstractButton* MainWindow::Key(int controlId) const {
  return m_keypad->key(controlId);
}
SplitKeyButton* MainWindow::SplitKey(int index) const {
  return m_keypad->splitKey(index);
}
ReadOnlyTextBox* MainWindow::ExpressionBox() const {
  return m_ui->expressionLine;
}
HistoryView* MainWindow::HistoryBox() const {
  return m_ui->historyLog;
}
QLabel* MainWindow::PictureControl() const {
  return m_ui->pictureLabel;
}
std::optional<int> MainWindow::PictureId() const {
  return m_look->pictureId();
}
int MainWindow::Zoom() const {
  return m_look->zoom();
}
QLabel* MainWindow::Hint() const {
  return m_help->hint();
}
LinkLabel* MainWindow::HintLink() const {
  return m_help->hintLink();
}
QWidget* MainWindow::PlotWindow() const {
  return m_plot->plotWindow();
}

Language MainWindow::CurrentLanguage() const {
  return m_languages != nullptr ? m_languages->language() : Language::kEnglish;
}

void MainWindow::ShowNote(const QString& text) {
  statusBar()->showMessage(text, kNoteDuration);
}

void MainWindow::ShowWarning(const NoteText& text) {
  m_warnings->addWarning(text);
}

void MainWindow::Press(KeyId id, KeyHalf half) {
  if (m_evaluating) {
    m_typedAhead.push_back([this, id, half] { Press(id, half); });
    return;
  }
  EndRecall();
  m_hintDismissed = true;
  if (id == KeyId::kEquals) {
    // What typing holds back ("1/" before its digits, a lone 1/3) is
    // settled first.
    const OperatorTyping::Step step = m_typing.Finish(State());
    if (step.refusal) {
      ShowNote(FromUtf8(TypingNoteText(*step.refusal, CurrentLanguage())));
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

  if (state.Picture() != m_look->pictureId()) m_look->showPicture(state.Picture());
  m_keypad->showLayout(state.Layout(), QString::fromLatin1(state.ModeCaption()));
  // Checked while the split keys are on show.
  m_ui->changeInterfaceAction->setChecked(state.Layout() == 2);
  UpdateAccessibleTexts();
}

void MainWindow::Retranslate(Language language, bool changed) {
  // The form's own texts, key captions included: the parts set theirs
  // again after it.
  m_ui->retranslateUi(this);
  RetranslateEquals();
  m_numberOptions->retranslate();
  m_keypad->retranslate(State().Layout(), QString::fromLatin1(State().ModeCaption()),
                        DecimalSignOf(language));
  UpdateHint();
  m_calc.SetMessageLanguage(language);
  if (changed) m_look->setLanguage(language);
  m_look->retranslate();
  m_plot->retranslate();
  // The commands made in code rather than in the form.
  for (const auto& [action, text] : m_commandTexts) {
    if (action != nullptr) action->setText(tr(text));
  }
}

void MainWindow::NameCommand(QAction* action, const char* text) {
  action->setText(tr(text));
  m_commandTexts.emplace_back(action, text);
}

void MainWindow::UpdateHint() {
  if (m_help == nullptr) return;
  m_help->updateHint(!m_hintDismissed && State().Expression().Text().empty() &&
                     m_calc.HistoryEntries().empty());
}

void MainWindow::UpdateAccessibleTexts() {
  m_help->updateAccessibleTexts(ShownText(LineNotation()), m_calc.LastEvaluation(),
                                m_look->pictureId());
}

void MainWindow::OpenRankPlot() {
  // The line being typed, else the newest line of the history.
  std::vector<std::string> lines{LineNotation()};
  if (!m_calc.HistoryEntries().empty()) {
    lines.push_back(EvaluationNotation(m_calc.HistoryEntries().back(), m_calc.GetDigits()));
  }
  m_plot->open(lines, m_calc.GetRange());
}

void MainWindow::TypePlotExpression(double p1, double rank, double p2) {
  if (m_evaluating) return;
  const std::string text = PlainDecimal(p1) + " [" + PlainDecimal(rank) + "] " + PlainDecimal(p2);
  m_calc.Press(KeyId::kReset);
  PasteText(QString::fromStdString(text));
}

void MainWindow::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      if (m_look != nullptr) m_look->scheduleApply();
      break;
    case QEvent::LanguageChange:
      if (m_languages != nullptr) m_languages->retranslate();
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
  m_look->save();
  m_help->save();
  m_plot->save();
  QMainWindow::closeEvent(event);
}

QMessageBox::Icon MainWindow::MessageIcon(const CalcMessage& message) {
  if (message.icon == MsgIcon::kError) return QMessageBox::Critical;
  switch (message.id) {
    // The calculator has no rule or no answer for the expression.
    case MessageId::kNotImplemented:
    case MessageId::kUnknownOperation:
    case MessageId::kUnknownResult:
    case MessageId::kNotYet:
      return QMessageBox::Information;
    case MessageId::kInternalError:
      return QMessageBox::Critical;
    // The expression or its numbers went where no number is.
    default:
      return QMessageBox::Warning;
  }
}

namespace {

// A long run of digits may break after every 32 characters (a zero-width
// space), so that a box keeps its width whatever number it names.
QString WrappableText(const QString& text) {
  constexpr int kRun = 32;
  QString wrapped;
  int run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kRun) {
      wrapped += QChar(0x200B);
      run = 1;
    }
    wrapped += c;
  }
  return wrapped;
}

}  // namespace

void MainWindow::OnMessage(const CalcMessage& message) {
  if (m_notesBesideValue && message.icon == MsgIcon::kNone) {
    m_notesBesideValue->append(FromUtf8(message.text));
    return;
  }
  // The window shows the line as it stands while the box is up.
  Render();
  QString text = FromUtf8(message.text);
  if (const QString detail = MessageDetail(message); !detail.isEmpty()) {
    text += QLatin1Char('\n') + detail;
  }
  // Keys typed after this "=" are waiting: a modal box would take them.
  if (!m_typedAhead.empty()) {
    ShowNote(text.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return;
  }
  // The program's name as the title, and the expression "=" was given.
  QMessageBox box(MessageIcon(message), windowTitle(), text, QMessageBox::Ok, this);
  if (!m_equalsExpression.empty()) {
    box.setInformativeText(tr("Expression: %1").arg(WrappableText(ShownText(m_equalsExpression))));
  }
  // Keys typed on into the box wait for the next line (eventFilter).
  m_messageBox = &box;
  box.exec();
  m_messageBox = nullptr;
  m_typingIntoBox = false;
}

QString MainWindow::MessageDetail(const CalcMessage& message) const {
  switch (message.id) {
    case MessageId::kPowOverflow:
    case MessageId::kInfinite:
    case MessageId::kTooLargeNotDefined:
    case MessageId::kNumberTooLarge:
      if (m_calc.GetRange() != NumberRange::kClassic) return QString();
      return tr("View > \"Numbers beyond 1.8e308\" computes with larger numbers.");
    case MessageId::kCountError:
      break;
    default:
      return QString();
  }
  const int terms = static_cast<int>(message.argument);
  // English has no translation file: its one and many are two texts.
  return terms == 1
             ? tr("An expression has three or four terms; this one has %n term.", nullptr, terms)
             : tr("An expression has three or four terms; this one has %n terms.", nullptr, terms);
}

void MainWindow::OnLayoutChosen(int layout) {
  m_settings->SetLayout(layout);
  if (const NoteText note = m_settings->TakeNote(); !note.isEmpty()) ShowWarning(note);
}

void MainWindow::OnChangeInterface() {
  m_calc.ChangeInterface();
  Render();
  m_ui->clientArea->update();  // the keys repaint in their new style
}

void MainWindow::OnExit() {
  close();
}

void MainWindow::OnAnnotation() {
  m_help->showAnnotation();
}

void MainWindow::OnShowAlgorithms() {
  m_help->showAlgorithms();
}

void MainWindow::OnAbout() {
  AboutDialog about(this);
  about.exec();
}

}  // namespace vrel
