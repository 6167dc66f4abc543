/*
 * Adds a Language submenu under the view menu, with one exclusive, checkable action per entry,
 * checked from the stored setting. Choosing an action stores it, emits any settings note, applies
 * the resolved language at once and retranslates; start does the same for the stored choice at
 * launch. retranslate titles the menu and its entries, then emits languageChanged with the current
 * language and whether it differs from the language of the previous call.
 */
#include "ui/language_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "ui/settings.h"
#include "ui/translator.h"

namespace vrel {
namespace {

// The language menu's entries, in menu order.
struct LanguageEntry {
  LanguageChoice choice;
  const char* objectName;
};
// Each entry's choice is stored as an int in its action's data and read back by retranslate's
// switch.
constexpr LanguageEntry kLanguageEntries[] = {
    {LanguageChoice::kSystem, "languageSystemAction"},
    {LanguageChoice::kEnglish, "languageEnglishAction"},
    {LanguageChoice::kRussian, "languageRussianAction"},
};

}  // namespace

LanguageController::LanguageController(QMenu* viewMenu, Settings& settings, QObject* parent)
    : QObject(parent), m_menu(new QMenu(viewMenu)), m_settings(settings) {
  // Read once, before the actions are built, so only the stored choice starts checked.
  const LanguageChoice stored = m_settings.Language();
  m_menu->setObjectName(QStringLiteral("languageMenu"));
  viewMenu->addMenu(m_menu);
  // Owned by the menu; being exclusive, checking one action unchecks the others.
  auto* group = new QActionGroup(m_menu);
  group->setExclusive(true);
  for (const LanguageEntry& entry : kLanguageEntries) {
    auto* action = new QAction(m_menu);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setData(static_cast<int>(entry.choice));
    action->setCheckable(true);
    action->setChecked(entry.choice == stored);
    group->addAction(action);
    m_menu->addAction(action);
    const LanguageChoice choice = entry.choice;
    connect(action, &QAction::triggered, this, [this, choice] {
      m_settings.SetLanguage(choice);
      // Any note from storing the setting is emitted before the language is applied.
      if (const NoteText text = m_settings.TakeNote(); !text.isEmpty()) emit note(text);
      // At once, not only when the posted LanguageChange arrives.
      SetApplicationLanguage(Resolve(choice));
      retranslate();
    });
  }
}

void LanguageController::start() {
  SetApplicationLanguage(Resolve(m_settings.Language()));
  retranslate();
}

void LanguageController::retranslate() {
  m_menu->setTitle(tr("&Language"));
  for (QAction* action : m_menu->actions()) {
    switch (static_cast<LanguageChoice>(action->data().toInt())) {
      case LanguageChoice::kSystem:
        action->setText(tr("&System"));
        break;
      // Each language is named in itself, so it can be found in any.
      case LanguageChoice::kEnglish:
        action->setText(QStringLiteral("&English"));
        break;
      case LanguageChoice::kRussian:
        action->setText(QString::fromUtf8("&Русский"));
        break;
    }
  }
  const Language language = ApplicationLanguage();
  // Compared with the previous call's language, so a second call for the same language reports
  // false.
  const bool changed = language != m_language;
  m_language = language;
  emit languageChanged(language, changed);
}

}  // namespace vrel
