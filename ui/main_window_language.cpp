// The window's language: the texts of menus, keys and boxes, the message
// texts of the calculator, and the View > Language menu that switches them
// while the window is open.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/translator.h"
#include "ui_main_window.h"

namespace vrel {
namespace {

QString KeyText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The language menu's entries, in menu order.
struct LanguageEntry {
  LanguageChoice choice;
  const char* objectName;
};
constexpr LanguageEntry kLanguageEntries[] = {
    {LanguageChoice::kSystem, "languageSystemAction"},
    {LanguageChoice::kEnglish, "languageEnglishAction"},
    {LanguageChoice::kRussian, "languageRussianAction"},
};

}  // namespace

void MainWindow::SetUpLanguage() {
  const LanguageChoice stored = m_settings->Language();

  auto* viewMenu = findChild<QMenu*>(QStringLiteral("viewMenu"));
  auto* languageMenu = new QMenu(viewMenu != nullptr ? static_cast<QWidget*>(viewMenu) : this);
  languageMenu->setObjectName(QStringLiteral("languageMenu"));
  if (viewMenu != nullptr) viewMenu->addMenu(languageMenu);
  auto* group = new QActionGroup(languageMenu);
  group->setExclusive(true);
  for (const LanguageEntry& entry : kLanguageEntries) {
    auto* action = new QAction(languageMenu);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setCheckable(true);
    action->setChecked(entry.choice == stored);
    group->addAction(action);
    languageMenu->addAction(action);
    const LanguageChoice choice = entry.choice;
    connect(action, &QAction::triggered, this, [this, choice] {
      m_settings->SetLanguage(choice);
      if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
      // At once, not only when the posted LanguageChange arrives.
      SetApplicationLanguage(Resolve(choice));
      Retranslate();
    });
  }

  SetApplicationLanguage(Resolve(stored));
  Retranslate();
}

void MainWindow::Retranslate() {
  // The form's own texts, key captions included: the keys' texts are set
  // again below.
  m_ui->retranslateUi(this);
  RetranslateEquals();

  if (auto* languageMenu = findChild<QMenu*>(QStringLiteral("languageMenu"))) {
    languageMenu->setTitle(tr("&Language"));
    for (QAction* action : languageMenu->actions()) {
      const QString name = action->objectName();
      if (name == QLatin1String("languageSystemAction")) action->setText(tr("&System"));
      // Each language is named in itself, so it can be found in any.
      if (name == QLatin1String("languageEnglishAction"))
        action->setText(QStringLiteral("&English"));
      if (name == QLatin1String("languageRussianAction")) {
        action->setText(QString::fromUtf8("&Русский"));
      }
    }
  }

  if (auto* digitsMenu = findChild<QMenu*>(QStringLiteral("digitsMenu"))) {
    digitsMenu->setTitle(tr("&Digits"));
    for (QAction* action : digitsMenu->actions()) {
      const QString name = action->objectName();
      if (name == QLatin1String("digitsClassicAction")) {
        action->setText(tr("&6 significant digits"));
      }
      if (name == QLatin1String("digitsFullAction")) action->setText(tr("&Full precision"));
    }
  }

  for (const KeyInfo& info : kKeys) {
    QAbstractButton* key = m_keys[static_cast<std::size_t>(info.id)];
    if (key == nullptr) continue;
    key->setText(KeyText(info.caption));
  }
  UpdateKeyTexts();
  UpdateHint();
  if (m_modeKey != nullptr) m_modeKey->setText(QString::fromLatin1(State().ModeCaption()));

  const Language language = ApplicationLanguage();
  const bool changed = language != m_language;
  m_language = language;
  m_calc.SetMessageLanguage(language);
  // Pictures with words or decimal separators are drawn per language.
  if (changed && m_picture != nullptr) DrawPictures();

  // The commands made in code rather than in the form.
  struct CommandText {
    const char* objectName;
    const char* text;
  };
  static constexpr CommandText kCommands[] = {
      {"copyAction", QT_TR_NOOP("&Copy")},
      {"copyHistoryAction", QT_TR_NOOP("Copy &History")},
      {"copyResultAction", QT_TR_NOOP("Copy &Result")},
      {"pasteAction", QT_TR_NOOP("&Paste")},
      {"rankPlotAction", QT_TR_NOOP("&Rank Plot...")},
      {"zoomInAction", QT_TR_NOOP("Zoom &In")},
      {"zoomOutAction", QT_TR_NOOP("Zoom &Out")},
      {"zoomResetAction", QT_TR_NOOP("&Normal Size")},
  };
  for (const CommandText& command : kCommands) {
    if (auto* action = findChild<QAction*>(QString::fromLatin1(command.objectName))) {
      action->setText(tr(command.text));
    }
  }
  if (m_cancelButton != nullptr) m_cancelButton->setText(tr("Cancel"));
}

}  // namespace vrel
