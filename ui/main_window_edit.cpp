// The keyboard, the clipboard and the Edit menu. Every calculator key has
// its shortcuts in the key table and works wherever the focus is in the
// window; copy and paste use the readable notation ("2 [3] 4 = 16 ; ?").
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <string>
#include <vector>

#include "entry/number_text.h"
#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "ui/history_view.h"
#include "ui/key_texts.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui_main_window.h"

namespace vrel {

namespace {

QString FromStd(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The key whose shortcut this is: an exact match first, then one that
// ignores Shift (so Shift+P is P, but Shift+O stays o/1).
const KeyInfo* KeyOfShortcut(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  const QKeySequence exact(QKeyCombination(modifiers, static_cast<Qt::Key>(event.key())));
  const QKeySequence plain(event.key());
  for (const QKeySequence& typed : {exact, plain}) {
    for (const KeyInfo& info : kKeys) {
      if (KeyShortcuts(info).contains(typed)) return &info;
    }
  }
  return nullptr;
}

// The number result of a line in the readable notation: between its last
// " = " and the " ; " after it.
QString NumberResultOf(const std::string& notation) {
  const std::size_t equals = notation.rfind(" = ");
  if (equals == std::string::npos) return QString();
  std::string results = notation.substr(equals + 3);
  results = results.substr(0, results.find(" ; "));
  return FromStd(results);
}

}  // namespace

void MainWindow::SetUpEditing() {
  QMenu* editMenu = m_ui->editMenu;
  struct Command {
    const char* objectName;
    const char* text;
    QKeySequence shortcut;
    void (MainWindow::*run)();
  };
  const Command commands[] = {
      {"copyAction", QT_TR_NOOP("&Copy"), QKeySequence::Copy, &MainWindow::CopyLine},
      {"copyHistoryAction", QT_TR_NOOP("Copy &History"),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &MainWindow::CopyHistory},
      {"copyResultAction", QT_TR_NOOP("Copy &Result"), QKeySequence(Qt::CTRL | Qt::Key_R),
       &MainWindow::CopyResult},
  };
  for (const Command& command : commands) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(command.objectName));
    NameCommand(action, command.text);
    action->setShortcut(command.shortcut);
    connect(action, &QAction::triggered, this, command.run);
    editMenu->addAction(action);
  }
  auto* paste = new QAction(this);
  paste->setObjectName(QStringLiteral("pasteAction"));
  NameCommand(paste, QT_TR_NOOP("&Paste"));
  paste->setShortcut(QKeySequence::Paste);
  connect(paste, &QAction::triggered, this,
          [this] { PasteText(QApplication::clipboard()->text()); });
  editMenu->addAction(paste);

  // The boxes' context menus hold the same commands.
  for (QAbstractScrollArea* box :
       std::initializer_list<QAbstractScrollArea*>{ExpressionBox(), HistoryBox()}) {
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box, editMenu](QPoint at) { editMenu->exec(box->viewport()->mapToGlobal(at)); });
  }
  m_ui->exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The window's own too: Ctrl+Q quits while "=" has the File menu disabled.
  addAction(m_ui->exitAction);
  qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (m_evaluating && HoldDuringEvaluation(watched, event)) return true;
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (m_messageBox != nullptr && widget != nullptr && widget->window() == m_messageBox &&
      HoldTypedIntoBox(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  // Keys typed in this window only, and not while a box of its own is up.
  if (widget == nullptr || widget->window() != this ||
      QApplication::activeModalWidget() != nullptr) {
    return QMainWindow::eventFilter(watched, event);
  }
  return HandleKey(static_cast<QKeyEvent*>(event));
}

bool MainWindow::HoldTypedIntoBox(QKeyEvent* event) {
  // Someone typing on after "=" would lose the next line to the box: its
  // characters wait, and its Return closes the box and follows them.
  const QString text = event->text();
  const bool character = !text.isEmpty() && text.at(0).isPrint() &&
                         text.at(0) != QLatin1Char(' ') &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!character && !(enter && m_typingIntoBox)) return false;
  m_typingIntoBox = true;
  m_typedAhead.push_back([this, combination = event->keyCombination(), text] {
    ReplayKey(nullptr, combination, text, QString());
  });
  if (enter) {
    m_typingIntoBox = false;
    m_messageBox->done(QMessageBox::Ok);
  }
  return true;
}

bool MainWindow::HandleKey(QKeyEvent* event) {
  const KeyInfo* key = KeyOfShortcut(*event);
  // Printed characters go to the grammar of operators and numbers first;
  // the letters of the keys (P, A, R, O) and "=" stay shortcuts, and any
  // other character gets a note of what would work.
  const QString text = event->text();
  const bool command =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!command && !text.isEmpty() && text.at(0).isPrint()) {
    const char32_t c = text.toUcs4().value(0);
    if (m_typing.Takes(c, State()) || (key == nullptr && c != U'=')) {
      TypeCharacter(c);
      event->accept();
      return true;
    }
  }
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
      !HistoryBox()->hasFocus()) {
    // The history box keeps its own line-by-line moves.
    Recall(event->key() == Qt::Key_Up ? -1 : 1);
    event->accept();
    return true;
  }
  if (key == nullptr) return false;
  // A typed digit goes to the half of the current mode, never to a half
  // remembered from an earlier click.
  KeyHalf half = KeyHalf::kWhole;
  if (key->splittable && State().Layout() == 2) {
    half = State().NumberMode() ? KeyHalf::kNumber : KeyHalf::kOperation;
  }
  Press(key->id, half);
  event->accept();
  return true;
}

QString MainWindow::ShownText(std::string text) const {
  return FromStd(WithDecimalSign(std::move(text), DecimalSignOf(CurrentLanguage())));
}

std::string MainWindow::LineNotation() const {
  if (State().ResultShown() && !m_calc.HistoryEntries().empty()) {
    return EvaluationNotation(m_calc.HistoryEntries().back(), m_calc.GetDigits());
  }
  return TermsNotation(TypedTerms(State()));
}

void MainWindow::CopyLine() {
  const HistoryView* history = HistoryBox();
  const std::vector<int> selected = history->SelectedLines();
  std::string text;
  if (history->hasFocus() && !selected.empty()) {
    // The selected lines, whole.
    const HistoryList& lines = m_calc.HistoryEntries();
    for (const int i : selected) {
      if (i >= static_cast<int>(lines.size())) break;
      if (!text.empty()) text += '\n';
      text += EvaluationNotation(lines[static_cast<std::size_t>(i)], m_calc.GetDigits());
    }
  } else {
    text = LineNotation();
  }
  // Nothing to copy leaves the clipboard as it was.
  if (text.empty()) return;
  QApplication::clipboard()->setText(ShownText(text));
}

void MainWindow::CopyHistory() {
  std::string text;
  for (const Evaluation& line : m_calc.HistoryEntries()) {
    text += EvaluationNotation(line, m_calc.GetDigits());
    text += '\n';
  }
  if (text.empty()) return;
  QApplication::clipboard()->setText(ShownText(text));
}

void MainWindow::CopyResult() {
  // The line on show when it holds a result, else the newest history line.
  std::string notation;
  if (!m_calc.HistoryEntries().empty()) {
    notation = EvaluationNotation(m_calc.HistoryEntries().back(), m_calc.GetDigits());
  }
  const QString result =
      NumberResultOf(WithDecimalSign(notation, DecimalSignOf(CurrentLanguage())));
  if (result.isEmpty()) {
    ShowNote(tr("There is no result to copy yet."));
    return;
  }
  QApplication::clipboard()->setText(result);
}

bool MainWindow::PasteText(const QString& text) {
  if (m_evaluating) {
    m_typedAhead.push_back([this, text] { PasteText(text); });
    return true;
  }
  EndRecall();
  const QByteArray utf8 = text.toUtf8();
  // The same grammar as typing, over the whole text; on a shown result the
  // first key starts a new line, as a typed key would.
  const TextWords typed =
      WordsForText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                   State(), m_calc.GetRange());
  if (typed.refusal) {
    ShowNote(
        tr("Cannot paste: %1").arg(FromStd(TypingNoteText(*typed.refusal, CurrentLanguage()))));
    return false;
  }
  m_hintDismissed = true;
  // A refusal's note is answered.
  if (auto* bar = findChild<QStatusBar*>()) bar->clearMessage();
  bool equals = false;
  for (const std::string& word : typed.words) {
    if (word == "=") {
      equals = true;
    } else {
      m_calc.PressWord(word);
    }
  }
  Render();
  // "2+3=" asks for the result: "=" with its progress and cancel.
  if (equals) Press(KeyId::kEquals, KeyHalf::kWhole);
  return true;
}

void MainWindow::TypeCharacter(char32_t c) {
  if (m_evaluating) {
    m_typedAhead.push_back([this, c] { TypeCharacter(c); });
    return;
  }
  EndRecall();
  m_hintDismissed = true;
  const OperatorTyping::Step step = m_typing.Feed(c, State());
  // A refusal may take something back (^^ its power): its words show that.
  for (const std::string& word : step.words) m_calc.PressWord(word);
  if (step.refusal) ShowNote(FromStd(TypingNoteText(*step.refusal, CurrentLanguage())));
  m_typing.Settle(State());
  Render();
}

void MainWindow::EndRecall() {
  m_recalled.reset();
  m_lineBeforeRecall.reset();
}

void MainWindow::Recall(int step) {
  if (step > 0 && !m_recalled) return;  // Down on the line being typed
  const HistoryList& lines = m_calc.HistoryEntries();
  // Walks over the lines whose expression the keys can type again.
  std::size_t at = m_recalled.value_or(lines.size());
  std::vector<std::string> words;
  while (words.empty()) {
    if (step < 0 ? at == 0 : at >= lines.size()) break;
    at = step < 0 ? at - 1 : at + 1;
    if (at == lines.size()) break;
    words = KeyWordsFor(TypedTermsOf(lines[at]), State().Layout());
  }
  if (words.empty() && at != lines.size()) return;  // nothing further that way
  if (!m_recalled) m_lineBeforeRecall = m_calc.SaveEntry();
  if (at == lines.size()) {
    // Past the newest: the line that was being typed.
    if (m_lineBeforeRecall) m_calc.RestoreEntry(*m_lineBeforeRecall);
    EndRecall();
  } else {
    m_calc.PressWord("AC");
    for (const std::string& word : words) m_calc.PressWord(word);
    m_recalled = at;
  }
  m_hintDismissed = true;
  Render();
}

}  // namespace vrel
