// Where the help pages lie among the program's resources.
#pragma once

#include <QString>
#include <QUrl>

namespace vrel {

enum class HelpPage { kHelp, kAnnotation };

// The languages the pages are written in; any other falls back to English.
inline constexpr const char* kHelpLanguages[] = {"en", "ru"};

// "en" or "ru": the language the pages of `language` are shown in. A
// region suffix ("ru_RU", "en-GB") is ignored.
QString HelpLanguage(const QString& language);

// qrc:/help/<language>/<page>.html
QUrl HelpPageUrl(HelpPage page, const QString& language);

}  // namespace vrel
