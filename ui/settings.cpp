/*
 * Reads the settings file once through a SettingsGuard when constructed. Each stored value is
 * checked, so a missing one gives its default silently, while an unusable one gives its default
 * and its key is named in a note. Read also moves the layout from its old key to the new one. Each
 * setter updates the value in memory and then writes it through the guard. TakeNote hands the
 * guard's note and the values note over once.
 */
#include "ui/settings.h"

#include <QDir>
#include <QVariant>
#include <utility>

#include "ui/look.h"
#include "ui/settings_guard.h"

namespace vrel {

namespace {

// The key constants are Latin-1 C strings; the guard takes QString keys.
QString Key(const char* key) {
  return QString::fromLatin1(key);
}

// Digits and range both store the word "classic", but each key is compared only with its own
// constants.
const QString kFullDigits = QStringLiteral("full");
const QString kClassicDigits = QStringLiteral("classic");
const QString kClassicRange = QStringLiteral("classic");
const QString kExtendedRange = QStringLiteral("extended");

}  // namespace

// m_zoom gets its default before Read runs, and Read overwrites it.
Settings::Settings() : m_guard(std::make_unique<SettingsGuard>()), m_zoom(kZoomDefault) {
  Read();
}

Settings::Settings(const QString& filePath)
    : m_guard(std::make_unique<SettingsGuard>(filePath)), m_zoom(kZoomDefault) {
  Read();
}

Settings::~Settings() = default;

void Settings::Read() {
  // A file with lines a save would drop is copied now, at the start, where
  // its note is seen.
  m_guard->KeepDroppedLines();
  // One read of the file for every key.
  const QVariantMap stored =
      m_guard->Values({Key(kLayoutKey), Key(kOldLayoutKey), Key(kLanguageKey), Key(kDigitsKey),
                       Key(kRangeKey), Key(kBracketsKey), Key(kKeepHistoryKey), Key(kSizeKey),
                       Key(kPositionKey), Key(kMaximizedKey), Key(kZoomKey), Key(kFormulaBoxKey),
                       Key(kHelpSizeKey), Key(kPlotSizeKey)});
  // A value that is stored but cannot be used gives its default, and its
  // key is named in the note.
  QStringList unusable;
  // Result is the parser's std::optional type. An absent key gives an empty Result and no note,
  // but a present value that fails to parse is also listed as unusable. For example, a zoom of
  // "abc" becomes nullopt, is listed, and value_or then supplies kZoomDefault.
  const auto read = [&](const char* key, auto parse) {
    const QVariant value = stored.value(Key(key));
    using Result = decltype(parse(value));
    if (!value.isValid()) return Result();
    Result parsed = parse(value);
    if (!parsed) unusable << Key(key);
    return parsed;
  };
  // Trimming and lowering make " Full " read as "full".
  const auto text = [](const QVariant& value) { return value.toString().trimmed().toLower(); };
  // The bounds are inclusive: with number(1, 2), a stored layout of "3" is unusable.
  const auto number = [&](int low, int high) {
    return [&text, low, high](const QVariant& value) -> std::optional<int> {
      bool ok = false;
      const int n = text(value).toInt(&ok);
      if (!ok || n < low || n > high) return std::nullopt;
      return n;
    };
  };
  const auto truth = [&text](const QVariant& value) -> std::optional<bool> {
    // A value already typed as bool is taken as is; otherwise only the words true, 1, false and 0
    // are accepted.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString word = text(value);
    if (word == QLatin1String("true") || word == QLatin1String("1")) return true;
    if (word == QLatin1String("false") || word == QLatin1String("0")) return false;
    return std::nullopt;
  };
  // Only a value stored as a QSize with positive width and height is accepted; a string is
  // unusable.
  const auto size = [](const QVariant& value) -> std::optional<QSize> {
    if (value.typeId() != QMetaType::QSize) return std::nullopt;
    const QSize size = value.toSize();
    if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
    return size;
  };
  const auto point = [](const QVariant& value) -> std::optional<QPoint> {
    if (value.typeId() != QMetaType::QPoint) return std::nullopt;
    // Negative coordinates are accepted.
    return value.toPoint();
  };
  const auto oneOf = [&text](std::initializer_list<const char*> words) {
    return [&text, words](const QVariant& value) -> std::optional<QString> {
      const QString word = text(value);
      for (const char* allowed : words) {
        if (word == QLatin1String(allowed)) return word;
      }
      return std::nullopt;
    };
  };

  const QVariant oldLayout = stored.value(Key(kOldLayoutKey));
  // The presence check uses contains, so a new key that is present but unusable still means the
  // old key is not read.
  const bool hasLayout = stored.contains(Key(kLayoutKey));
  // With only the old key set to "2", the layout is 2. If the new key holds "5", the layout falls
  // to the default 1 and the old value is ignored.
  const std::optional<int> layout =
      hasLayout ? read(kLayoutKey, number(1, 2)) : read(kOldLayoutKey, number(1, 2));
  m_layout = layout.value_or(kDefaultLayout);
  m_language =
      LanguageChoiceOfName(read(kLanguageKey, oneOf({"en", "ru", "system"})).value_or(QString()));
  m_digits = read(kDigitsKey, oneOf({"classic", "full"})).value_or(kClassicDigits) == kFullDigits
                 ? Digits::kFull
                 : Digits::kClassic;
  m_range =
      read(kRangeKey, oneOf({"classic", "extended"})).value_or(kClassicRange) == kExtendedRange
          ? NumberRange::kExtended
          : NumberRange::kClassic;
  m_marks = read(kBracketsKey, truth).value_or(kDefaultBrackets) ? OperationMarks::kBrackets
                                                                 : OperationMarks::kClassic;
  m_keepHistory = read(kKeepHistoryKey, truth).value_or(kDefaultKeepHistory);
  m_size = read(kSizeKey, size).value_or(QSize());
  // Position and formula box stay optional, so absent and unusable values both give nullopt rather
  // than a default.
  m_position = read(kPositionKey, point);
  m_maximized = read(kMaximizedKey, truth).value_or(false);
  m_zoom = read(kZoomKey, number(kZoomMin, kZoomMax)).value_or(kZoomDefault);
  m_formulaBox = read(kFormulaBoxKey, truth);
  m_helpSize = read(kHelpSizeKey, size).value_or(QSize());
  m_plotSize = read(kPlotSizeKey, size).value_or(QSize());
  // %1 is the file path in native separators and %2 the unusable keys joined by ", ".
  if (!unusable.isEmpty()) {
    m_valuesNote =
        NoteText("Settings",
                 QT_TRANSLATE_NOOP("Settings",
                                   "The settings file %1 holds values that cannot be used (%2); "
                                   "their defaults are used instead."))
            .arg(QDir::toNativeSeparators(m_guard->FilePath()))
            .arg(unusable.join(QStringLiteral(", ")));
  }

  // The old key moves to the new one, once, as it was written (a value
  // that cannot be used is not carried over).
  if (oldLayout.isValid()) {
    // The old value is copied unchanged only when the new key is absent and the old value parsed.
    // The old key is removed whenever it was present.
    if (!hasLayout && layout) {
      m_guard->SetValue(Key(kLayoutKey), oldLayout);
    }
    m_guard->Remove(Key(kOldLayoutKey));
  }
}

void Settings::SetLayout(int layout) {
  m_layout = layout;
  m_guard->SetValue(Key(kLayoutKey), layout);
}

void Settings::SetLanguage(LanguageChoice choice) {
  m_language = choice;
  m_guard->SetValue(Key(kLanguageKey), LanguageChoiceName(choice));
}

void Settings::SetResultDigits(Digits digits) {
  m_digits = digits;
  // The words written are the ones the reader accepts, so the choice reads back the same.
  m_guard->SetValue(Key(kDigitsKey), digits == Digits::kFull ? kFullDigits : kClassicDigits);
}

void Settings::SetMarks(OperationMarks marks) {
  m_marks = marks;
  m_guard->SetValue(Key(kBracketsKey), marks == OperationMarks::kBrackets);
}

void Settings::SetRange(NumberRange range) {
  m_range = range;
  m_guard->SetValue(Key(kRangeKey),
                    range == NumberRange::kExtended ? kExtendedRange : kClassicRange);
}

void Settings::SetKeepHistory(bool keep) {
  m_keepHistory = keep;
  m_guard->SetValue(Key(kKeepHistoryKey), keep);
}

void Settings::SetWindowPlacement(const QSize& size, const QPoint& position, bool maximized) {
  m_size = size;
  m_position = position;
  m_maximized = maximized;
  m_guard->SetValue(Key(kSizeKey), size);
  m_guard->SetValue(Key(kPositionKey), position);
  m_guard->SetValue(Key(kMaximizedKey), maximized);
}

// The percent is not range-checked here; a value outside kZoomMin..kZoomMax is read back as
// unusable on the next run.
void Settings::SetZoom(int percent) {
  m_zoom = percent;
  m_guard->SetValue(Key(kZoomKey), percent);
}

void Settings::SetFormulaBox(bool shown) {
  m_formulaBox = shown;
  m_guard->SetValue(Key(kFormulaBoxKey), shown);
}

void Settings::SetHelpWindowSize(const QSize& size) {
  m_helpSize = size;
  m_guard->SetValue(Key(kHelpSizeKey), size);
}

void Settings::SetPlotWindowSize(const QSize& size) {
  m_plotSize = size;
  m_guard->SetValue(Key(kPlotSizeKey), size);
}

NoteText Settings::TakeNote() {
  NoteText note = m_guard->TakeNote();
  // The guard's note comes first. std::exchange empties the values note, so a second call no
  // longer includes it.
  note.addSentence(std::exchange(m_valuesNote, NoteText()));
  return note;
}

// The reference points into the guard and stays valid while this Settings exists.
const QString& Settings::FilePath() const {
  return m_guard->FilePath();
}

}  // namespace vrel
