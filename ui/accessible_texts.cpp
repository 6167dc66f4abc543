/*
 * Gives screen readers a readable notation of the calculator's text boxes instead of the drawn
 * characters. A factory installed once at application start wraps the expression box and the
 * history view in BoxAccessible. Its value and text interface read the notation through
 * BoxNotation. The history view builds its notation when asked. The expression box keeps its
 * notation in a widget property, which UpdateBoxNotation refreshes from the model: it skips a
 * revision already seen and, when the log only grew, converts just the new lines. Each change
 * raises accessibility events. PictureDescription turns a picture number into its translated
 * description.
 */
#include "ui/accessible_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

#include "entry/text_box_model.h"
#include "evaluate/notation.h"
#include "ui/history_view.h"

namespace vrel {

namespace {

// Where a box keeps its notation and the model revision it was made from.
constexpr const char* kNotationProperty = "vrelNotation";
// Holds the model's Revision() that the stored notation was made from; an equal value lets
// UpdateBoxNotation return at once.
constexpr const char* kRevisionProperty = "vrelNotationRevision";
// Compared with the class name Qt passes to the factory, namespace included; a widget whose
// meta-object name differs keeps Qt's default interface.
constexpr const char* kBoxClass = "vrel::ReadOnlyTextBox";
constexpr const char* kHistoryClass = "vrel::HistoryView";

// A text box as screen readers see it: read-only text whose content is the
// notation. Name and Description are the widget's accessible name and
// description.
class BoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // The EditableText role makes readers offer text navigation; state() then marks the box
  // read-only so they never offer typing.
  explicit BoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  // Hands out the text interface so readers can ask for characters and the caret; any other
  // interface comes from the widget base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    // The history view is no QTextEdit, so it always counts as multi-line; the expression line
    // counts as multi-line only when it wraps.
    state.multiLine = Edit() == nullptr || Edit()->lineWrapMode() != QTextEdit::NoWrap;
    return state;
  }

  QString text(QAccessible::Text t) const override {
    // Readers that follow the value get the notation, not the characters drawn in the box.
    if (t == QAccessible::Value) return Notation();
    return QAccessibleWidget::text(t);
  }

  // QAccessibleTextInterface: the notation, with the caret at the start of
  // the line the box's caret is on (the end for the expression line).
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  // No selection is ever reported, and a reader's attempts to add, remove or set one do nothing.
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override {
    const QString notation = Notation();
    if (!state().multiLine) return static_cast<int>(notation.size());
    const auto* history = qobject_cast<const HistoryView*>(widget());
    // For the history, the current row, with -1 (no current item) read as 0; for the expression
    // line, the block its text cursor is in.
    const int line = history != nullptr ? std::max(history->currentIndex().row(), 0)
                                        : Edit()->textCursor().block().blockNumber();
    qsizetype offset = 0;
    // The offset bound ends the loop once the notation is used up, so the caret never goes past
    // its end.
    for (int i = 0; i < line && offset < notation.size(); ++i) {
      const qsizetype next = notation.indexOf(QLatin1Char('\n'), offset);
      if (next < 0) return static_cast<int>(notation.size());
      offset = next + 1;
    }
    return static_cast<int>(offset);
  }
  // A reader cannot move the caret; the request is ignored.
  void setCursorPosition(int /*position*/) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString notation = Notation();
    // Offsets are clamped: start to 0..length and end to start..length. Out-of-range or reversed
    // requests therefore give a shorter or empty string. Example: length 4 and (2, 9) give the
    // last two characters; (3, 1) gives "".
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, notation.size());
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, notation.size());
    return notation.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Notation().size()); }
  // The notation has no place on the screen of its own: every character
  // is somewhere in the box.
  QRect characterRect(int /*offset*/) const override { return rect(); }
  // -1 tells the reader that no character lies under the point.
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
  // The whole notation is one span without attributes.
  QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

 private:
  // The expression line's box; null for the history log.
  QTextEdit* Edit() const { return qobject_cast<QTextEdit*>(widget()); }
  // Every query reads the notation afresh through BoxNotation, so the interface keeps no copy that
  // could go stale.
  QString Notation() const { return BoxNotation(widget()); }
};

// Qt asks this factory for each object it needs an interface for. Both the class name and the
// actual type must match; nullptr lets Qt fall back to its own interfaces.
QAccessibleInterface* BoxFactory(const QString& className, QObject* object) {
  const bool box = className == QLatin1String(kBoxClass) && qobject_cast<QTextEdit*>(object);
  const bool history =
      className == QLatin1String(kHistoryClass) && qobject_cast<HistoryView*>(object);
  if (box || history) {
    return new BoxAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

// Before any window exists, so no box ever gets Qt's own text interface.
void InstallAtStart() {
  InstallBoxAccessibility();
}
// Q_COREAPP_STARTUP_FUNCTION runs InstallAtStart when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)

// The notation of the model's lines that begin at or after from.
QString NotationOf(const TextBoxModel& model, long from = 0) {
  // Splits the runs at '\n' into lines and gives each line's runs to ReadableNotation on its own.
  // A line whose notation is empty is dropped, so blank lines leave no gap. Example: runs "12\n"
  // and "3" give the notation of "12" and that of "3", joined by one '\n'.
  QStringList lines;
  std::vector<TextRun> line;
  const auto flush = [&] {
    const std::string text = ReadableNotation(line);
    if (!text.empty()) lines << QString::fromStdString(text);
    line.clear();
  };
  // Only the runs from character from on; with from at the start of a line, that line is converted
  // whole.
  for (const TextRun& run : model.Runs(from)) {
    std::size_t begin = 0;
    for (std::size_t end = run.text.find('\n'); end != std::string::npos;
         begin = end + 1, end = run.text.find('\n', begin)) {
      // Empty pieces are skipped, so a run that starts with '\n' only ends the line collected so
      // far.
      if (end > begin) line.push_back({run.text.substr(begin, end - begin), run.format});
      flush();
    }
    // The text after the last break starts the next line, which may go on in the following run.
    if (begin < run.text.size()) line.push_back({run.text.substr(begin), run.format});
  }
  // A last line without a closing break.
  if (!line.empty()) flush();
  return lines.join(QLatin1Char('\n'));
}

// These two remember the model's RewriteCount() and text length at the last update, so the next
// update can tell an append from a rewrite.
constexpr const char* kRewritesProperty = "vrelNotationRewrites";
constexpr const char* kLengthProperty = "vrelNotationLength";

// Pairs a picture number with its untranslated description; QT_TRANSLATE_NOOP only marks each text
// for the "Pictures" context, and translation happens at lookup.
struct PictureText {
  int id;
  const char* text;
};

// Numbers are P, P1, P2; operations A, A1, A2; "0.gamma" is the fractional
// part of a rank, as in the help's section on the pictures.
constexpr PictureText kPictureTexts[] = {
    {157, QT_TRANSLATE_NOOP("Pictures",
                            "Operations 4 and 1/4: P1 [1/4] P2 is the logarithm to the base P2 of "
                            "the logarithm to the base P2 of P1, plus 1, the inverse of the "
                            "iterated power.")},
    {158, QT_TRANSLATE_NOOP("Pictures",
                            "Operations 3 and 1/3: P1 [1/3] P2 is the logarithm of P1 to the base "
                            "P2.")},
    {159, QT_TRANSLATE_NOOP("Pictures",
                            "A rank from 0.5 up to (not including) 1, written 1/(1.beta): the sum "
                            "P1 + P2 with the weight 1 - 0.beta plus the quotient P1 / P2 with "
                            "the weight 0.beta.")},
    {160,
     QT_TRANSLATE_NOOP("Pictures", "Operations 2 and 0.5: P1 [0.5] P2 is the division P1 / P2.")},
    {161, QT_TRANSLATE_NOOP("Pictures", "Operation 0: the result is 0.")},
    {162, QT_TRANSLATE_NOOP("Pictures",
                            "A rank 1.gamma from 1 to 2: the sum P1 + P2 with the weight "
                            "1 - 0.gamma plus the product P1 * P2 with the weight 0.gamma.")},
    {163, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both operations 1 (addition): the number result is "
                            "P1 + P2, the operation result A [Q] A with Q [2] 2 equal to it.")},
    {164, QT_TRANSLATE_NOOP("Pictures",
                            "A rank 2.gamma from 2 to 3: the product P1 * P2 and the power P1 to "
                            "the P2 mixed as a geometric mean with the weight 0.gamma.")},
    {165, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both operations 2 (multiplication): the number result "
                            "is P1 * P2, the operation result A [Q] A with Q [3] 2 equal to it.")},
    {166, QT_TRANSLATE_NOOP("Pictures",
                            "A rank 3.gamma from 3 to 4: the power P1 [3] P2 taken the part "
                            "0.gamma of the way to the tower P1 [4] P2.")},
    {167, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both operations 3 (the power): the number result is "
                            "P1 to the P2, the operation result A [Q] A with Q [4] 2 equal to "
                            "it.")},
    {168, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both operations 4 (the tower): the number result is "
                            "the tower of P1 of height P2, the operation result A [Q] A with "
                            "Q [5] 2 equal to it.")},
    {169, QT_TRANSLATE_NOOP("Pictures",
                            "The o/1 form of a rank from 0.5 up to (not including) 1: the two "
                            "solutions of a quadratic equation.")},
    {170, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both operations A, 1 or more: the number result is "
                            "P1 [A] P2, the operation result A [Q] A with Q [A+1] 2 equal to "
                            "it.")},
    {171, QT_TRANSLATE_NOOP("Pictures",
                            "A rank A.gamma above 2: P1 [A] P2 taken the part 0.gamma of the way "
                            "to P1 [A+1] P2.")},
    {172, QT_TRANSLATE_NOOP("Pictures",
                            "A whole rank A of 2 or more: P1 repeated P2 times with the rank "
                            "below, A - 1.")},
    {173, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 1/4: P1 [o1/4] P2 is the tower P2 [4] "
                            "P1.")},
    {174, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 1/3: P1 [o1/3] P2 is the power P2 to the "
                            "P1.")},
    {175, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of a rank from 0.5 up to (not including) 1: the "
                            "number P1 for which P1 with that rank and P2 gives P3.")},
    {176, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 0.5: P1 [o0.5] P2 is the product P2 * "
                            "P1.")},
    {177, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of a rank 1.gamma from 1 to 2: the number X for "
                            "which X [1.gamma] P2 gives P1.")},
    {178, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 1: P1 [o1] P2 is the difference P1 - "
                            "P2.")},
    {179, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of a rank 2.gamma from 2 to 3: the number X for "
                            "which X [2.gamma] P2 gives P1.")},
    {180, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 2: P1 [o2] P2 is the quotient P1 / P2.")},
    {181, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 3: P1 [o3] P2 is the root of P1 of degree "
                            "P2.")},
    {207, QT_TRANSLATE_NOOP("Pictures",
                            "The left inverse of rank 4, the super-root: P1 [o4] P2 is the X of "
                            "at least 1 with X [4] P2 = P1, for P1 and P2 of at least 1.")},
    {182, QT_TRANSLATE_NOOP("Pictures",
                            "Both numbers and both operations equal: the number result is "
                            "P [A] P, the operation result A [P] A.")},
    {183, QT_TRANSLATE_NOOP("Pictures",
                            "Full counting, both numbers P, 1 or more: the operation result is "
                            "A1 [P] A2, the number result P [Q] P with Q [P+1] 2 equal to it.")},
    {184, QT_TRANSLATE_NOOP("Pictures", "No rule gave a result: both results are unknown.")},
    {185, QT_TRANSLATE_NOOP("Pictures",
                            "Both numbers and both operations equal, operation 4 (the tower): the "
                            "number result is P [4] P, the operation result A [P] A.")},
    {186, QT_TRANSLATE_NOOP("Pictures",
                            "Both numbers and both operations equal, operation 1 (addition): the "
                            "number result is P + P, the operation result A [P] A.")},
    {187, QT_TRANSLATE_NOOP("Pictures",
                            "Both numbers and both operations equal, operation 2 "
                            "(multiplication): the number result is P * P, the operation result "
                            "A [P] A.")},
    {188, QT_TRANSLATE_NOOP("Pictures",
                            "Both numbers and both operations equal, operation 3 (the power): the "
                            "number result is P to the P, the operation result A [P] A.")},
    {205, QT_TRANSLATE_NOOP("Pictures",
                            "Summary of the rules. Extension algorithms: a three-term expression "
                            "with a modifier on its middle term is worked out as four terms with "
                            "the modifier on the fourth. Full counting: equal operations give a "
                            "number and an operation, equal numbers an operation and a "
                            "number.")},
    {206, QT_TRANSLATE_NOOP("Pictures",
                            "A rank 4.gamma from 4 to 5: the tower P1 [4] P2 taken the part "
                            "0.gamma of the way to P1 [5] P2.")},
};

}  // namespace

// The static flag installs the factory only once; later calls do nothing.
void InstallBoxAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&BoxFactory);
}

QString BoxNotation(const QWidget* box) {
  // The history's is made when asked for: a long history costs nothing
  // while no screen reader listens.
  if (const auto* history = qobject_cast<const HistoryView*>(box)) return history->Notation();
  // A null box, or one whose property was never set, gives an empty string.
  return box != nullptr ? box->property(kNotationProperty).toString() : QString();
}

void UpdateBoxNotation(QWidget* box, const TextBoxModel& model) {
  const QVariant revision = QVariant::fromValue(static_cast<qulonglong>(model.Revision()));
  // An equal revision means the model has not changed since the last update: no work and no event.
  if (box->property(kRevisionProperty) == revision) return;
  box->setProperty(kRevisionProperty, revision);

  // Read before any property changes, so it is the old text the events report.
  const QString before = BoxNotation(box);
  // A log that only grew at its end, from a line break on: only the new
  // lines are written, so "=" stays flat in the length of the history.
  const QVariant rewrites = QVariant::fromValue(static_cast<qulonglong>(model.RewriteCount()));
  const long oldLength = box->property(kLengthProperty).toLongLong();
  // An append needs all of these: no rewrite since the last update (same RewriteCount), old text
  // that was not empty and is no longer than the new, and that ended with '\n'. Example: an old
  // length of 10 with '\n' at index 9 and a new length of 25 converts only the characters from 10
  // on.
  const bool appended = box->property(kRewritesProperty) == rewrites && oldLength > 0 &&
                        oldLength <= model.GetTextLength() &&
                        model.Text()[static_cast<std::size_t>(oldLength - 1)] == '\n';
  // Stored on both paths, so the next call compares against this update.
  box->setProperty(kRewritesProperty, rewrites);
  box->setProperty(kLengthProperty, static_cast<qlonglong>(model.GetTextLength()));
  if (appended) {
    const QString added = NotationOf(model, oldLength);
    // The new text gave no readable line; the stored notation stays as it was and no event is
    // sent.
    if (added.isEmpty()) return;
    // A '\n' separates the old notation from the new lines, unless there was none before.
    const QString joined = before.isEmpty() ? added : QLatin1Char('\n') + added;
    box->setProperty(kNotationProperty, before + joined);
    // The insert event carries only the added piece at the old end, so a reader need not read the
    // whole log again.
    QAccessibleTextInsertEvent insertEvent(box, static_cast<int>(before.size()), joined);
    QAccessible::updateAccessibility(&insertEvent);
    return;
  }
  // Otherwise the whole model is converted again; a result equal to the old notation sends no
  // event.
  const QString after = NotationOf(model);
  if (after == before) return;
  box->setProperty(kNotationProperty, after);
  // Both: readers that follow the text and readers that follow the value.
  QAccessibleTextUpdateEvent textEvent(box, 0, before, after);
  QAccessible::updateAccessibility(&textEvent);
  QAccessibleValueChangeEvent valueEvent(box, after);
  QAccessible::updateAccessibility(&valueEvent);
}

// Stores a notation given directly rather than built from a model.
void UpdateBoxNotation(QWidget* box, const QString& notation) {
  const QString before = BoxNotation(box);
  if (notation == before) return;
  box->setProperty(kNotationProperty, notation);
  // Clearing the revision makes the next model-based update rebuild the notation even if the
  // model's revision is unchanged.
  box->setProperty(kRevisionProperty, QVariant());
  QAccessibleTextUpdateEvent textEvent(box, 0, before, notation);
  QAccessible::updateAccessibility(&textEvent);
  QAccessibleValueChangeEvent valueEvent(box, notation);
  QAccessible::updateAccessibility(&valueEvent);
}

QString PictureDescription(int id) {
  // The table is not in id order, so a linear search suits it.
  const auto* found = std::find_if(std::begin(kPictureTexts), std::end(kPictureTexts),
                                   [id](const PictureText& entry) { return entry.id == id; });
  // An id not in the table gives an empty string.
  if (found == std::end(kPictureTexts)) return QString();
  // Translated at call time, so the text follows the language in force when it is asked for.
  return QCoreApplication::translate("Pictures", found->text);
}

}  // namespace vrel
