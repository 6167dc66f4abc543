// The Help menu, the help window, About, and what screen readers hear of
// the boxes and the pictures.
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <utility>

#include "help/help_pages.h"
#include "ui/about_dlg.h"
#include "ui/accessible_texts.h"
#include "ui/calc_dlg.h"
#include "ui/help_window.h"
#include "ui/language_watch.h"
#include "ui/my_rich_edit.h"
#include "ui_calc_dlg.h"

namespace vrel {

namespace {

constexpr int kSummaryPicture = 205;
// The page the help window shows, kept on the window for a change of
// language.
constexpr const char* kPageProperty = "vrelHelpPage";

QString PageLanguage(Language language) {
  return language == Language::kRussian ? QStringLiteral("ru") : QStringLiteral("en");
}

// The window's one help window (made on first use) on the page, in front.
void ShowHelp(QWidget* owner, HelpPage page, Language language) {
  auto* help = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (help == nullptr) help = new HelpWindow(owner);
  help->setProperty(kPageProperty, static_cast<int>(page));
  help->ShowPage(page, PageLanguage(language));
  help->show();
  help->raise();
  help->activateWindow();
}

}  // namespace

void CCalcDlg::SetUpHelp() {
  InstallBoxAccessibility();

  // Help: the manual (F1), the annotation, About. File keeps its own two
  // entries to the same window.
  auto* helpAction = new QAction(this);
  helpAction->setObjectName(QStringLiteral("helpAction"));
  helpAction->setShortcut(QKeySequence(Qt::Key_F1));
  helpAction->setShortcutContext(Qt::WindowShortcut);
  addAction(helpAction);  // F1 works with the menu bar closed, too
  QMenu* helpMenu = m_ui->helpMenu;
  QAction* about = m_ui->aboutAction;
  helpMenu->insertAction(about, helpAction);
  helpMenu->insertAction(about, m_ui->annotationAction);
  helpMenu->insertSeparator(about);
  connect(helpAction, &QAction::triggered, this, &CCalcDlg::OnShowAlgorithms);

  const auto retranslate = [this, helpAction] {
    helpAction->setText(tr("Vrel &Help"));
    m_ui->expressionLine->setAccessibleName(tr("Expression line"));
    m_ui->expressionLine->setAccessibleDescription(
        tr("The expression being typed, in the readable notation: operations in square "
           "brackets, the results after \"=\"."));
    m_ui->historyLog->setAccessibleName(tr("History"));
    m_ui->historyLog->setAccessibleDescription(
        tr("Finished expressions with their results, one per line, in the readable "
           "notation."));
    m_ui->algorithmsPicture->setAccessibleName(tr("Summary of the rules"));
    m_ui->algorithmsPicture->setAccessibleDescription(PictureDescription(kSummaryPicture));
    UpdateAccessibleTexts();
    // An open help window follows the language.
    if (auto* help = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (help->isVisible()) {
        help->ShowPage(static_cast<HelpPage>(help->property(kPageProperty).toInt()),
                       PageLanguage(m_language));
      }
    }
  };
  retranslate();
  installEventFilter(new LanguageWatch(this, retranslate));
}

void CCalcDlg::UpdateAccessibleTexts() {
  UpdateBoxNotation(m_ui->expressionLine, State().Expression());
  UpdateBoxNotation(m_ui->historyLog, State().History());

  QLabel* picture = PictureControl();
  const QString name = tr("Formula picture");
  const QString description =
      PictureId() ? PictureDescription(*PictureId())
                  : tr("No formula yet: the rule that gave a result appears after \"=\".");
  if (picture->accessibleName() != name) picture->setAccessibleName(name);
  if (picture->accessibleDescription() != description) {
    picture->setAccessibleDescription(description);
  }
}

QString CCalcDlg::MessageDetail(const CalcMessage& message) const {
  if (message.id != MessageId::kCountError) return QString();
  const int terms = static_cast<int>(message.argument);
  // English has no translation file: its one and many are two texts.
  return terms == 1
             ? tr("An expression has three or four terms; this one has %n term.", nullptr, terms)
             : tr("An expression has three or four terms; this one has %n terms.", nullptr, terms);
}

void CCalcDlg::OnAnnotation() {
  ShowHelp(this, HelpPage::kAnnotation, m_language);
}

void CCalcDlg::OnShowAlgorithms() {
  ShowHelp(this, HelpPage::kHelp, m_language);
}

void CCalcDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace vrel
