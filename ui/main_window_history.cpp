// The history log kept between sessions: the kept lines come back at start,
// every "=" adds its line to the file, and the File menu saves the history
// elsewhere, clears it and turns keeping on and off.
//
// Turning keeping off deletes the kept file: a user who stops keeping the
// history expects the next session to start empty and nothing of it left on
// the disk. The lines in the window stay until it closes (Save history as
// still saves them), and turning keeping on again keeps the lines from then
// on.
#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "ui/history_view.h"
#include "ui/history_writer.h"
#include "ui/kept_lines_check.h"
#include "ui/language_watch.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui_main_window.h"

namespace vrel {
namespace {

constexpr const char* kSaveAction = "saveHistoryAction";
constexpr const char* kSaveAllAction = "saveWholeHistoryAction";
constexpr const char* kClearAction = "clearHistoryAction";
constexpr const char* kKeepAction = "keepHistoryAction";
// The kept lines are read through this long after start, off the way of
// the first paint.
constexpr int kKeptCheckDelayMs = 500;

QString Joined(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return first + QLatin1Char(' ') + second;
}

}  // namespace

void MainWindow::SetUpHistory() {
  const bool keep = m_settings->KeepHistory();
  NoteText notes = m_settings->TakeNote();

  auto* saveAction = new QAction(this);
  saveAction->setObjectName(QString::fromLatin1(kSaveAction));
  saveAction->setShortcut(QKeySequence::SaveAs);
  auto* saveAllAction = new QAction(this);
  saveAllAction->setObjectName(QString::fromLatin1(kSaveAllAction));
  auto* clearAction = new QAction(this);
  clearAction->setObjectName(QString::fromLatin1(kClearAction));
  auto* keepAction = new QAction(this);
  keepAction->setObjectName(QString::fromLatin1(kKeepAction));
  keepAction->setCheckable(true);
  keepAction->setChecked(keep);
  addAction(saveAction);  // its shortcut works with the menu closed

  const auto retranslate = [saveAction, saveAllAction, clearAction, keepAction] {
    saveAction->setText(tr("&Save history as..."));
    saveAllAction->setText(tr("Save history with its &archives as..."));
    clearAction->setText(tr("C&lear history..."));
    keepAction->setText(tr("&Keep history between sessions"));
  };
  retranslate();
  installEventFilter(new LanguageWatch(this, retranslate));

  if (QMenu* fileMenu = m_ui->fileMenu) {
    // Before Exit, a group of its own.
    QAction* exit = m_ui->exitAction;
    fileMenu->insertActions(exit, {saveAction, saveAllAction, clearAction, keepAction});
    fileMenu->insertSeparator(exit);
    connect(fileMenu, &QMenu::aboutToShow, this, retranslate);
    // The archives of the kept history are there only once it passed its limit.
    connect(fileMenu, &QMenu::aboutToShow, this, [this, saveAllAction] {
      saveAllAction->setVisible(m_historyWriter != nullptr &&
                                !m_historyWriter->ArchivePaths().isEmpty());
    });
  }
  saveAllAction->setVisible(false);

  const auto save = [this](bool withArchives) {
    QFileDialog dialog(this, tr("Save History"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString textFilter = tr("Plain text (*.txt)");
    const QString htmlFilter = tr("Web page with colours and sizes (*.html *.htm)");
    dialog.setNameFilters({textFilter, htmlFilter});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(tr("history") + QStringLiteral(".txt"));
    // The name's ending follows the kind chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
      const bool html = filter == htmlFilter;
      dialog.setDefaultSuffix(html ? QStringLiteral("html") : QStringLiteral("txt"));
      const QStringList chosen = dialog.selectedFiles();
      if (chosen.size() != 1) return;
      const QFileInfo file(chosen.constFirst());
      const QString suffix = file.suffix().toLower();
      const bool isHtml = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
      if (!file.fileName().isEmpty() && (isHtml || suffix == QLatin1String("txt")) &&
          isHtml != html) {
        dialog.selectFile(file.completeBaseName() +
                          (html ? QStringLiteral(".html") : QStringLiteral(".txt")));
      }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    const HistoryExportFormat format = dialog.selectedNameFilter() == htmlFilter
                                           ? HistoryExportFormat::Html
                                           : HistoryExportFormat::PlainText;
    QString error;
    NoteText archiveNote;
    std::vector<HistoryLine> archived;
    if (withArchives && m_historyWriter != nullptr) {
      archived = m_historyWriter->ReadArchives(&archiveNote);
    }
    const Digits digits = m_calc.GetDigits();
    const auto notation = [digits](const HistoryLine& line) {
      return EvaluationNotation(line, digits);
    };
    if (!SaveHistory(path, m_calc.HistoryEntries().ToVector(), format, notation, &error,
                     &archived)) {
      QMessageBox::warning(this, tr("Save History"),
                           tr("The history could not be saved in %1: %2.")
                               .arg(QDir::toNativeSeparators(path), error));
      return;
    }
    ShowNote(Joined(tr("The history was saved in %1.").arg(QDir::toNativeSeparators(path)),
                    archiveNote.text()));
  };
  connect(saveAction, &QAction::triggered, this, [save] { save(false); });
  connect(saveAllAction, &QAction::triggered, this, [save] { save(true); });

  connect(clearAction, &QAction::triggered, this, [this] {
    const QString question =
        m_historyWriter != nullptr
            ? tr("Clear the whole history, in the window and the one kept between sessions? "
                 "This cannot be undone.")
            : tr("Clear the whole history? This cannot be undone.");
    if (QMessageBox::question(this, tr("Clear History"), question,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
      return;
    }
    m_calc.ClearHistory();
    Render();
    if (m_historyWriter != nullptr) m_historyWriter->Clear();
  });

  connect(keepAction, &QAction::toggled, this, [this](bool on) {
    m_settings->SetKeepHistory(on);
    QString note;
    if (on) {
      if (m_historyWriter == nullptr) KeepHistoryIn(std::make_unique<HistoryStore>());
      note = tr("The history is kept between sessions from the next line on.");
    } else {
      const QString path =
          m_historyWriter != nullptr ? m_historyWriter->Path() : HistoryStore::DefaultPath();
      // The lines still on their way are written before the file goes.
      m_historyWriter.reset();
      QFile file(path);
      if (path.isEmpty() || !file.exists()) {
        note = tr("The history is no longer kept between sessions.");
      } else if (file.remove()) {
        note =
            tr("The history is no longer kept between sessions; the kept history was "
               "deleted.");
      } else {
        note = tr("The history is no longer kept between sessions, but the kept history in %1 "
                  "could not be deleted: %2.")
                   .arg(QDir::toNativeSeparators(path), file.errorString());
      }
    }
    if (!note.isEmpty()) ShowNote(note);
    ShowWarning(m_settings->TakeNote());
  });

  if (keep) {
    // The read begun at start is waited for (or, with no file then, made
    // now); the file then goes to its writer.
    if (m_historyStore == nullptr) m_historyStore = std::make_unique<HistoryStore>();
    HistoryStore::LoadResult loaded = m_keptLines.valid()
                                          ? m_keptLines.get()
                                          : m_historyStore->Load(HistoryStore::LoadMode::kText);
    std::unique_ptr<HistoryStore> store = std::move(m_historyStore);
    // The kept lines stay text until they are shown, copied or saved.
    m_calc.SetKeptHistory(loaded.kept, &DecodeHistoryLine);

    // Kept lines are written in the classic digits, as the log writes them.
    HistoryBox()->Sync(m_calc.HistoryEntries(), Digits::kClassic);
    notes = NoteText(loaded.note).addSentence(notes);
    if (!loaded.kept.empty()) {
      // Damaged lines are found once the window is up, and taken out.
      m_keptCheck = std::make_unique<KeptLinesCheck>(loaded.kept, store->Path());
      connect(m_keptCheck.get(), &KeptLinesCheck::Damaged, this,
              [this](const std::vector<std::size_t>& rows, const NoteText& note) {
                m_calc.DropKeptHistory(rows);
                HistoryBox()->Sync(m_calc.HistoryEntries(), Digits::kClassic);
                Render();
                ShowWarning(note);
              });
      QTimer::singleShot(kKeptCheckDelayMs, m_keptCheck.get(), &KeptLinesCheck::Start);
    }
    KeepHistoryIn(std::move(store));
  }
  // About the user's own files: kept in the bar until dismissed.
  if (!notes.isEmpty()) ShowWarning(notes);
}

void MainWindow::KeepHistoryIn(std::unique_ptr<HistoryStore> store) {
  m_historyWriter = std::make_unique<HistoryWriter>(std::move(store));
  // A failure is told once, in the warning bar; a foreign file moved aside
  // and an archive begun as well: each is about the user's files.
  connect(m_historyWriter.get(), &HistoryWriter::Note, this, &MainWindow::ShowWarning);
}

bool MainWindow::FlushHistory(int ms) const {
  return m_historyWriter == nullptr || m_historyWriter->Flush(ms);
}

void MainWindow::OnHistoryLine() {
  if (m_historyWriter == nullptr) return;
  const HistoryList& lines = m_calc.HistoryEntries();
  if (lines.empty()) return;
  m_historyWriter->Append(lines.back());
}

}  // namespace vrel
