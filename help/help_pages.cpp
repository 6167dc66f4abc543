/*
 * Maps a locale name to one of the help languages and builds the qrc path of a help page in that
 * language.
 */
#include "help/help_pages.h"

namespace vrel {

QString HelpLanguage(const QString& language) {
  // "ru_RU" and "RU" both give "ru".
  const QString base = language.left(2).toLower();
  for (const char* known : kHelpLanguages) {
    if (base == QLatin1String(known)) return base;
  }
  return QStringLiteral("en");
}

QUrl HelpPageUrl(HelpPage page, const QString& language) {
  const QString name =
      page == HelpPage::kAnnotation ? QStringLiteral("annotation") : QStringLiteral("help");
  return QUrl(QStringLiteral("qrc:/help/%1/%2.html").arg(HelpLanguage(language), name));
}

}  // namespace vrel
