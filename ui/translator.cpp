#include "ui/translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "ui/settings.h"
#include "ui/settings_guard.h"

namespace vrel {
namespace {

// The translators live as children of the application: they go with it
// (and these pointers become null), so a later application starts in
// English again.
QPointer<QTranslator> g_ours;
QPointer<QTranslator> g_qt;

void Remove(QPointer<QTranslator>& translator) {
  if (translator != nullptr) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

}  // namespace

Language LanguageOfLocale(const QLocale& locale) {
  return locale.language() == QLocale::Russian ? Language::kRussian : Language::kEnglish;
}

Language SystemLanguage() {
  return LanguageOfLocale(QLocale::system());
}

Language Resolve(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kEnglish:
      return Language::kEnglish;
    case LanguageChoice::kRussian:
      return Language::kRussian;
    case LanguageChoice::kSystem:
      break;
  }
  return SystemLanguage();
}

QString LanguageChoiceName(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kEnglish:
      return QStringLiteral("en");
    case LanguageChoice::kRussian:
      return QStringLiteral("ru");
    case LanguageChoice::kSystem:
      break;
  }
  return QStringLiteral("system");
}

LanguageChoice LanguageChoiceOfName(const QString& name) {
  const QString trimmed = name.trimmed().toLower();
  if (trimmed == QLatin1String("en")) return LanguageChoice::kEnglish;
  if (trimmed == QLatin1String("ru")) return LanguageChoice::kRussian;
  return LanguageChoice::kSystem;
}

LanguageChoice ReadLanguageChoice(const SettingsGuard& settings) {
  const QVariant value = settings.Value(QString::fromLatin1(Settings::kLanguageKey), QString());
  return LanguageChoiceOfName(value.toString());
}

void WriteLanguageChoice(SettingsGuard& settings, LanguageChoice choice) {
  settings.SetValue(QString::fromLatin1(Settings::kLanguageKey), LanguageChoiceName(choice));
}

namespace {

// Installs the translators of language; false when ours could not be
// loaded (English stays then).
bool Install(Language language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (language == ApplicationLanguage()) return true;
  Remove(g_qt);
  Remove(g_ours);
  if (language == Language::kEnglish) return true;

  auto* ours = new QTranslator(app);
  if (!ours->load(QString::fromLatin1(kRussianTranslation))) {
    delete ours;
    return false;
  }
  ours->setObjectName(QStringLiteral("vrelTranslator"));
  // Qt's own texts (the buttons of message boxes, the text boxes' context
  // menus); without Debian's Qt translations they stay English.
  auto* qt = new QTranslator(app);
  if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qt->setObjectName(QStringLiteral("vrelQtTranslator"));
    QCoreApplication::installTranslator(qt);
    g_qt = qt;
  } else {
    delete qt;
  }
  // Installed last, so ours is asked first.
  QCoreApplication::installTranslator(ours);
  g_ours = ours;
  return true;
}

}  // namespace

bool SetApplicationLanguage(Language language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  const bool loaded = Install(language);
  // Numbers Qt writes and reads (spin boxes, counts, chart labels) follow
  // the language in effect, not the system: one decimal sign everywhere.
  QLocale::setDefault(ApplicationLanguage() == Language::kRussian
                          ? QLocale(QLocale::Russian, QLocale::Russia)
                          : QLocale(QLocale::English, QLocale::UnitedStates));
  return loaded;
}

Language ApplicationLanguage() {
  return g_ours != nullptr ? Language::kRussian : Language::kEnglish;
}

}  // namespace vrel
