// The Help menu, the help window, About, and what screen readers hear of
// the boxes and the pictures.
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "evaluate/rule_texts.h"
#include "help/help_pages.h"
#include "ui/about_dialog.h"
#include "ui/accessible_texts.h"
#include "ui/help_window.h"
#include "ui/language_watch.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui_main_window.h"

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

void MainWindow::SetUpHelp() {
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
  connect(helpAction, &QAction::triggered, this, &MainWindow::OnShowAlgorithms);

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

void MainWindow::UpdateAccessibleTexts() {
  UpdateBoxNotation(m_ui->expressionLine, QString::fromStdString(LineNotation()));

  // The rule that answered, from the "=" whose results are on the line: two
  // rules may share one picture, so the picture alone cannot tell it.
  const std::optional<Evaluation>& last = m_calc.LastEvaluation();
  const QString rule =
      last ? QString::fromStdString(RuleSentence(last->rule, last->mirrored, m_language))
           : QString();
  if (m_ui->formulaGroup->toolTip() != rule) m_ui->formulaGroup->setToolTip(rule);

  QLabel* picture = PictureControl();
  const QString name = tr("Formula picture");
  QString description =
      PictureId() ? PictureDescription(*PictureId())
                  : tr("No formula yet: the rule that gave a result appears after \"=\".");
  if (PictureId() && !rule.isEmpty()) description += QLatin1Char(' ') + rule;
  if (picture->accessibleName() != name) picture->setAccessibleName(name);
  if (picture->accessibleDescription() != description) {
    picture->setAccessibleDescription(description);
  }
}

QString MainWindow::MessageDetail(const CalcMessage& message) const {
  if (message.id != MessageId::kCountError) return QString();
  const int terms = static_cast<int>(message.argument);
  // English has no translation file: its one and many are two texts.
  return terms == 1
             ? tr("An expression has three or four terms; this one has %n term.", nullptr, terms)
             : tr("An expression has three or four terms; this one has %n terms.", nullptr, terms);
}

void MainWindow::OnAnnotation() {
  ShowHelp(this, HelpPage::kAnnotation, m_language);
}

void MainWindow::OnShowAlgorithms() {
  ShowHelp(this, HelpPage::kHelp, m_language);
}

void MainWindow::ShowHelpSection(const QString& anchor) {
  ShowHelp(this, HelpPage::kHelp, m_language);
  if (auto* help = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
    help->browser()->scrollToAnchor(anchor);
  }
}

void MainWindow::SetUpHint() {
  // Over the line, not in its model: the model stays the calculator's.
  QWidget* viewport = ExpressionBox()->viewport();
  auto* layout = new QHBoxLayout(viewport);
  layout->setContentsMargins(4, 0, 4, 0);
  m_hint = new QLabel(viewport);
  m_hint->setObjectName(QStringLiteral("firstUseHint"));
  m_hint->setTextFormat(Qt::RichText);
  m_hint->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  m_hint->setOpenExternalLinks(false);
  m_hint->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(m_hint);
  connect(m_hint, &QLabel::linkActivated, this,
          [this](const QString& link) { ShowHelpSection(link.mid(1)); });
}

void MainWindow::UpdateHint() {
  if (m_hint == nullptr) return;
  const bool show =
      !m_hintDismissed && State().Expression().Text().empty() && m_calc.HistoryEntries().empty();
  if (show) {
    // Greyed, yet legible on the box's own background: the placeholder
    // colour (often half-transparent text) laid over the background.
    const QPalette colours = ExpressionBox()->palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor placeholder = colours.color(QPalette::PlaceholderText);
    const double alpha = placeholder.alphaF();
    const QColor flat = QColor::fromRgbF(
        static_cast<float>(placeholder.redF() * alpha + base.redF() * (1 - alpha)),
        static_cast<float>(placeholder.greenF() * alpha + base.greenF() * (1 - alpha)),
        static_cast<float>(placeholder.blueF() * alpha + base.blueF() * (1 - alpha)));
    const QColor grey = LegibleColour(flat, base);
    // A palette made for dark boxes may keep a link colour for light ones.
    const QColor link = LegibleColour(colours.color(QPalette::Link), base);
    const QString text =
        QStringLiteral(
            "<span style=\"color:%1\">%2</span> <a href=\"#first\" style=\"color:%3\">%4</a>")
            .arg(grey.name(), tr("Type 2 ^ 3 or 2 [3.5] 4, then =").toHtmlEscaped(), link.name(),
                 tr("How?").toHtmlEscaped());
    if (m_hint->text() != text) m_hint->setText(text);
    m_hint->setAccessibleName(tr("Type 2 ^ 3 or 2 [3.5] 4, then ="));
  }
  m_hint->setVisible(show);
}

void MainWindow::OnAbout() {
  AboutDialog about(this);
  about.exec();
}

}  // namespace vrel
