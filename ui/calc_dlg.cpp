/*
 * Builds the calculator window from the generated form and ties it to its CalcCore. Clicked and
 * typed keys each run one core handler inside RunCore, which batches the edits of the expression
 * and history boxes until the handler returns. The core calls back through the ICalcView methods
 * to write text, show messages and pictures, relabel the mode key and split the digit and point
 * keys. m_batchDepth lets ShowMessage close the open batches around its modal box and reopen them
 * afterwards. The layout version is kept in user settings under the organisation and application
 * name.
 */
#include "ui/calc_dlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <cmath>

#include "res/pictures.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/flat_key_style.h"
#include "ui/my_button.h"
#include "ui/my_rich_edit.h"
#include "ui/tool_tips.h"
#include "ui_calc_dlg.h"

namespace vrel {

namespace {

// Settings key of the layout version that is read at start and written by StoreLayout.
constexpr const char* kLayoutKey = "Interface/Version";
constexpr int kSummaryPicture = 205;

// The length is passed explicitly, so the view need not be null-terminated.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Help pages lie beside the program's working directory, not inside it; a
// missing page opens nothing.
void OpenHelpPage(const QString& relativePath) {
  const QFileInfo page(QDir::current(), relativePath);
  // isFile is false for a directory as well as for a missing path, so only a regular file is
  // opened.
  if (!page.isFile()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

// Each caller gets its own QSettings on the same organisation and application name.
QSettings UserSettings() {
  return QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName());
}

}  // namespace

int DialogUnitsToPixelsX(int units) {
  // The integer multiply comes first, then the floating divide. For example, 10 units give 60/4.0
  // = 15 pixels, and 3 units give 4.5, which lround takes to 5.
  return static_cast<int>(std::lround(units * 6 / 4.0));
}
int DialogUnitsToPixelsY(int units) {
  // For example, 7 units give 91/8.0 = 11.375, which rounds to 11.
  return static_cast<int>(std::lround(units * 13 / 8.0));
}

int ReadStoredLayout() {
  bool ok = false;
  // A missing key gives the default 1. A stored value that is not a number fails toInt, which
  // returns 0 with ok false, so 1 is used instead.
  const int value = UserSettings().value(QString::fromLatin1(kLayoutKey), 1).toInt(&ok);
  return ok ? value : 1;
}

void WriteStoredLayout(int version) {
  QSettings settings = UserSettings();
  settings.setValue(QString::fromLatin1(kLayoutKey), version);
  // sync flushes the value to storage before the function returns.
  settings.sync();
}

QString KeyToolTip(int controlId) {
  // Digits 1, 2 and 3 add the operation symbol they stand for in A mode. Every %d is replaced, so
  // kIdDigit0 + 2 reads "Number 2 in 'P' mode.\nOperation 2 in 'A' mode (*)".
  if (controlId >= kIdDigit0 && controlId <= kIdDigit0 + 9) {
    const int digit = controlId - kIdDigit0;
    const char* format = "Number %d in 'P' mode.\nOperation %d in 'A' mode";
    if (digit == 1) format = "Number %d in 'P' mode.\nOperation %d in 'A' mode (+)";
    if (digit == 2) format = "Number %d in 'P' mode.\nOperation %d in 'A' mode (*)";
    if (digit == 3) format = "Number %d in 'P' mode.\nOperation %d in 'A' mode (^)";
    return QString::fromLatin1(format).replace(QLatin1String("%d"), QString::number(digit));
  }
  switch (controlId) {
    case kIdMinus:
      return QStringLiteral("Minus");
    case kIdInverse:
      return QStringLiteral(
          "1/x\nInverse number in 'P' mode.\nRight inverse operation in 'A' mode");
    case kIdBackspace:
      return QStringLiteral("Remove last symbol");
    case kIdReset:
      return QStringLiteral("Reset");
    case kIdPoint:
      return QStringLiteral(".");
    case kIdEquals:
      return QStringLiteral("Equality by number (P) and operation (A)");
    case kIdLeftInverse:
      return QStringLiteral(
          "Left inverse operation.\nUse combination oX then 1/x for left inverse operation on "
          "(0.5, 1].\nOn display 0/1");
    case kIdModeSwitch:
      return QStringLiteral("Switch between number mode (P) and operation mode (A)");
    case kIdOSlashOne:
      return QStringLiteral("O/1 operation");
    default:
      // Any other id gets an empty string, which leaves the key with no tip.
      return QString();
  }
}

template <typename Handler>
void CCalcDlg::RunCore(Handler handler) {
  // Begins both boxes' batches and raises the depth on entry, and ends them in reverse order on
  // exit. The destructor runs even if the handler throws, so m_batchDepth stays equal to the
  // number of open batch levels.
  struct Batch {
    explicit Batch(CCalcDlg& dlg) : d(dlg) {
      ++d.m_batchDepth;
      d.m_expressionText->BeginBatch();
      d.m_historyText->BeginBatch();
    }
    ~Batch() {
      d.m_historyText->EndBatch();
      d.m_expressionText->EndBatch();
      --d.m_batchDepth;
    }
    CCalcDlg& d;
  } batch(*this);
  handler();
}

// m_core is declared last, so it is built after every other member. It receives the view here, but
// it is first asked to act in InitDialog, after the form is set up.
CCalcDlg::CCalcDlg(QWidget* parent)
    : QMainWindow(parent),
      m_ui(std::make_unique<Ui::CCalcDlg>()),
      m_core(*this, QCoreApplication::applicationName().toStdString()) {
  m_ui->setupUi(this);
  // The hints leave out the maximise button; the fixed size constraint set below also keeps the
  // window from being resized.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(AppIcon());
  // Window systems here give the window no menu of its own to extend, so
  // About stays in the menu bar.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  // The controls are laid out for the dialog font: 8 points.
  QFont dialogFont = m_ui->clientArea->font();
  dialogFont.setPointSize(8);
  m_ui->clientArea->setFont(dialogFont);

  // The order matters: index i is digit i, and the point key comes last. Key, GetSplit and
  // ConnectKeys index this array by digit.
  m_splitKeys = {m_ui->digitKey0, m_ui->digitKey1, m_ui->digitKey2, m_ui->digitKey3,
                 m_ui->digitKey4, m_ui->digitKey5, m_ui->digitKey6, m_ui->digitKey7,
                 m_ui->digitKey8, m_ui->digitKey9, m_ui->pointKey};
  m_modeKey = m_ui->modeKey;
  m_picture = m_ui->pictureLabel;

  // Group boxes as the dialog draws them: the frame line runs through the
  // middle of the title.
  for (QGroupBox* group : {m_ui->historyGroup, m_ui->expressionGroup, m_ui->formulaGroup}) {
    group->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 6px; top: 0px;"
                       " padding: 0px 2px; background-color: palette(window); }"));
  }

  // The style is parented to the window so it is deleted with it, and one instance is shared by
  // every key.
  m_keyStyle = new FlatKeyStyle();
  m_keyStyle->setParent(this);
  // Ids in this range that have no key make Key return nullptr and are skipped.
  for (int id = kIdDigit0; id <= kIdEquals; ++id) {
    if (QAbstractButton* key = Key(id)) key->setStyle(m_keyStyle);
  }

  CMyRichEdit* expression = m_ui->expressionLine;
  expression->setTextInteractionFlags(Qt::NoTextInteraction);  // hides any selection
  expression->setLineWrapMode(QTextEdit::NoWrap);
  expression->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  expression->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  expression->SetFocusTarget(m_ui->resetKey);
  m_expressionText = std::make_unique<RichEditText>(*expression);
  m_expressionText->SetFollowCaret(true);

  CMyRichEdit* history = m_ui->historyLog;
  history->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  history->setLineWrapMode(QTextEdit::WidgetWidth);
  history->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  history->SetAcceptReturn(true);
  history->SetFocusTarget(m_ui->resetKey);
  m_historyText = std::make_unique<RichEditText>(*history);

  // If the summary picture fails to load, the label stays as the form set it.
  const QPixmap summary(PictureResource(kSummaryPicture));
  if (!summary.isNull()) {
    m_ui->algorithmsPicture->setPixmap(summary);
    m_ui->algorithmsPicture->resize(summary.size());
  }

  ConnectKeys();
  SetUpToolTips();
  connect(m_ui->annotationAction, &QAction::triggered, this, &CCalcDlg::OnAnnotation);
  connect(m_ui->showAlgorithmsAction, &QAction::triggered, this, &CCalcDlg::OnShowAlgorithms);
  connect(m_ui->changeInterfaceAction, &QAction::triggered, this, &CCalcDlg::OnChangeInterface);
  connect(m_ui->exitAction, &QAction::triggered, this, &CCalcDlg::OnExit);
  connect(m_ui->aboutAction, &QAction::triggered, this, &CCalcDlg::OnAbout);

  const int storedLayout = ReadStoredLayout();
  // InitDialog goes through RunCore so its edits are batched like those of any key.
  RunCore([this, storedLayout] { m_core.InitDialog(storedLayout); });

  // SetFixedSize pins the window to the layout's size hint. adjustSize applies it before the
  // window is centred on the screen's available area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  m_ui->resetKey->setFocus(Qt::OtherFocusReason);
}

CCalcDlg::~CCalcDlg() = default;

QAbstractButton* CCalcDlg::Key(int controlId) const {
  if (controlId >= kIdDigit0 && controlId <= kIdDigit0 + 9) {
    // The digit index is id - kIdDigit0, from 0 to 9, into m_splitKeys.
    return m_splitKeys[static_cast<std::size_t>(controlId - kIdDigit0)];
  }
  switch (controlId) {
    case kIdPoint:
      return m_ui->pointKey;
    case kIdOSlashOne:
      return m_ui->oSlashOneKey;
    case kIdReset:
      return m_ui->resetKey;
    case kIdBackspace:
      return m_ui->backspaceKey;
    case kIdLeftInverse:
      return m_ui->leftInverseKey;
    case kIdInverse:
      return m_ui->inverseKey;
    case kIdMinus:
      return m_ui->minusKey;
    case kIdModeSwitch:
      return m_ui->modeKey;
    case kIdEquals:
      return m_ui->equalsKey;
    default:
      return nullptr;
  }
}

CMyRichEdit* CCalcDlg::ExpressionBox() const {
  return m_ui->expressionLine;
}
CMyRichEdit* CCalcDlg::HistoryBox() const {
  return m_ui->historyLog;
}
QLabel* CCalcDlg::PictureControl() const {
  return m_picture;
}

void CCalcDlg::ConnectKeys() {
  for (int digit = 0; digit <= 9; ++digit) {
    connect(m_splitKeys[static_cast<std::size_t>(digit)], &QAbstractButton::clicked, this,
            [this, digit] { RunCore([this, digit] { m_core.OnDigit(kIdDigit0 + digit); }); });
  }
  // These are member function pointers: each click calls the matching core handler through
  // RunCore, as the digit keys do.
  const std::pair<int, void (CalcCore::*)()> handlers[] = {
      {kIdPoint, &CalcCore::OnPoint},
      {kIdMinus, &CalcCore::OnMinus},
      {kIdModeSwitch, &CalcCore::OnModeSwitch},
      {kIdReset, &CalcCore::OnReset},
      {kIdBackspace, &CalcCore::OnBackspace},
      {kIdInverse, &CalcCore::OnInverse},
      {kIdLeftInverse, &CalcCore::OnLeftInverse},
      {kIdOSlashOne, &CalcCore::OnOSlashOne},
      {kIdEquals, &CalcCore::OnEquals},
  };
  for (const auto& [id, handler] : handlers) {
    connect(Key(id), &QAbstractButton::clicked, this,
            [this, handler] { RunCore([this, handler] { (m_core.*handler)(); }); });
  }
}

void CCalcDlg::SetUpToolTips() {
  // One filter, owned by the window, serves all the keys.
  m_tipFilter = new TipFilter(this);
  for (int id = kIdDigit0; id <= kIdEquals; ++id) {
    QAbstractButton* key = Key(id);
    if (key == nullptr) continue;
    key->setToolTip(KeyToolTip(id));
    key->setToolTipDuration(kTipDuration);
    key->installEventFilter(m_tipFilter);
  }
}

void CCalcDlg::ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) {
  // The window repaints while the box is up: lay out what is written so far.
  for (int i = 0; i < m_batchDepth; ++i) {
    // Batches are ended once per open level, so nested RunCore calls are all closed while the
    // modal box runs. The same count reopens them afterwards, in the order Batch uses.
    m_historyText->EndBatch();
    m_expressionText->EndBatch();
  }
  // MsgIcon::Error maps to the critical icon, and any other MsgIcon to no icon.
  QMessageBox box(icon == MsgIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, this);
  box.exec();
  for (int i = 0; i < m_batchDepth; ++i) {
    m_expressionText->BeginBatch();
    m_historyText->BeginBatch();
  }
}

void CCalcDlg::ShowPicture(int id) {
  // The id is kept even when its picture fails to load, so PictureId can report an id while the
  // label is empty.
  m_pictureId = id;
  const QPixmap picture(PictureResource(id));
  if (picture.isNull()) {
    m_picture->clear();
    return;
  }
  m_picture->setPixmap(picture);
  m_picture->resize(picture.size());  // the control takes the picture's size
}

void CCalcDlg::ClearPicture() {
  m_pictureId.reset();
  m_picture->clear();
}

void CCalcDlg::SetModeCaption(std::string_view caption) {
  m_modeKey->setText(FromUtf8(caption));
}

int CCalcDlg::GetSplit(int key) const {
  // Out-of-range keys read as 0 without touching the array.
  if (key < 0 || key >= kSplitKeyCount) return 0;
  return m_splitKeys[static_cast<std::size_t>(key)]->GetSplit();
}

void CCalcDlg::SetSplit(int key, int half) {
  // half must be 0, 1 or 2; any other value, or an out-of-range key, is ignored.
  if (key < 0 || key >= kSplitKeyCount || half < 0 || half > 2) return;
  m_splitKeys[static_cast<std::size_t>(key)]->SetSplit(half);
}

void CCalcDlg::SetModeKeyVisible(bool visible) {
  m_modeKey->setVisible(visible);
}

void CCalcDlg::WidenPointKey(int dialogUnits) {
  // Only the width grows. Dialog units convert at 1.5 pixels each, so 4 units add 6 pixels.
  CMyButton* point = m_splitKeys[kPointKeyIndex];
  point->resize(point->width() + DialogUnitsToPixelsX(dialogUnits), point->height());
}

void CCalcDlg::StoreLayout(int version) {
  WriteStoredLayout(version);
}

void CCalcDlg::OnAnnotation() {
  OpenHelpPage(QStringLiteral("help/annotation.html"));
}

void CCalcDlg::OnShowAlgorithms() {
  OpenHelpPage(QStringLiteral("help/help.html"));
}

void CCalcDlg::OnChangeInterface() {
  RunCore([this] { m_core.OnChangeInterface(); });
  m_ui->clientArea->update();  // the keys repaint in their new style
}

void CCalcDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CCalcDlg::OnExit() {
  close();
}

void CCalcDlg::keyPressEvent(QKeyEvent* event) {
  // Keys with Ctrl, Alt or Meta go to QMainWindow's handling instead of the core.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  // Qt's key codes for 0 to 9 are consecutive, so key - Qt::Key_0 is the digit: Key_7 gives
  // kIdDigit0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    RunCore([this, key] { m_core.OnDigit(kIdDigit0 + (key - Qt::Key_0)); });
  } else if (key == Qt::Key_Period) {
    RunCore([this] { m_core.OnPoint(); });
  } else if (key == Qt::Key_Backspace) {
    RunCore([this] { m_core.OnBackspace(); });
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    RunCore([this] { m_core.OnEquals(); });
  } else if (key == Qt::Key_Escape) {
    // Escape closes the window, as the Exit action does.
    close();
  } else {
    // Unhandled keys return before accept, so they keep QMainWindow's handling.
    QMainWindow::keyPressEvent(event);
    return;
  }
  event->accept();
}

}  // namespace vrel
