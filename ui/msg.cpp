/*
 * Shows modal message boxes, or in test mode records them and answers questions from a queue.
 * One-button messages and Yes/No questions end in show(), while sorIptalli() builds its own box
 * because it has three outcomes. Both look at the one shared TestState first, so a scripted run
 * never reaches exec(). A database error takes the same way, except that an unstorable character
 * becomes a warning naming the field as the window labels it.
 */
#include "ui/msg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "data/fb/error.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

namespace ui::msg {
namespace {

// One instance serves the whole run. The flag alone decides whether boxes appear, since an empty
// answer list is also valid in a test.
struct TestState {
  bool active = false;
  QList<bool> answers;
  QList<Shown> shown;
};

TestState &testState() {
  static TestState s;
  return s;
}

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
  case Icon::Information:
    return QMessageBox::Information;
  case Icon::Warning:
    return QMessageBox::Warning;
  case Icon::Question:
    return QMessageBox::Question;
  case Icon::Critical:
    return QMessageBox::Critical;
  case Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// The texts use "\r" (and sometimes "\r\n") as their line break.
QString displayText(const QString &text) {
  QString t = text;
  // The pair goes first: replacing the single "\r" first would turn "a\r\nb" into "a\n\nb", with
  // an extra blank line.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

bool show(const QString &caption, const QString &text, Icon icon, bool question, QWidget *parent) {
  TestState &ts = testState();
  if (ts.active) {
    // The text is recorded as given, "\r" included. A plain message takes nothing from the queue,
    // so the answers line up with the questions only.
    Shown s{caption, text, icon, question, std::nullopt};
    bool result = false;
    if (question && !ts.answers.isEmpty()) {
      result = ts.answers.takeFirst();
      s.answer = result;
    }
    ts.shown.append(s);
    return result;
  }

  if (!parent)
    parent = QApplication::activeWindow();
  QMessageBox box(boxIcon(icon), caption, displayText(text), QMessageBox::NoButton, parent);
  // Otherwise Qt could take a message with tags in it for rich text and lose its line breaks.
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleName(caption);
  QPushButton *yes = nullptr;
  if (question) {
    yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Esc and closing the window count as "Hayır", so the result is true only when "Evet" was
    // chosen.
    box.setEscapeButton(no);
  } else {
    QPushButton *ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  }
  box.exec();
  return question && box.clickedButton() == yes;
}

} // namespace

void uyari(const QString &text, QWidget *parent) {
  show(QStringLiteral("Uyarı"), text, Icon::Warning, false, parent);
}

void bilgi(const QString &text, QWidget *parent) {
  show(QStringLiteral("Bilgi"), text, Icon::Information, false, parent);
}

bool onay(const QString &text, QWidget *parent) {
  return show(QStringLiteral("Onay"), text, Icon::Question, true, parent);
}

bool silmeOnayi(QWidget *parent) {
  return onay(QStringLiteral("Silmek İstiyor musunuz?"), parent);
}

void hata(const QString &text, QWidget *parent) {
  show(QStringLiteral("Hata"), text, Icon::Critical, false, parent);
}

namespace {

// The caption the window shows for a column: the label of a field bound to
// it or the heading of a grid column showing it; the column's own name when
// the window shows it nowhere.
QString captionOf(const QString &column, QWidget *parent) {
  // Without a parent the active window is searched; if there is none either, the column name comes
  // back unchanged.
  QWidget *window = parent ? parent->window() : QApplication::activeWindow();
  if (window) {
    // Forms come before grids and the first non-empty caption wins; column names are compared
    // without regard to case.
    for (const FieldForm *form : window->findChildren<FieldForm *>())
      if (form->columns().contains(column, Qt::CaseInsensitive))
        if (QWidget *e = form->editor(column); e && !e->accessibleName().isEmpty())
          return e->accessibleName();
    for (const Grid *grid : window->findChildren<Grid *>())
      for (const GridColumn &c : grid->columns())
        if (c.field.compare(column, Qt::CaseInsensitive) == 0 && !c.caption.trimmed().isEmpty())
          return c.caption.trimmed();
  }
  return column;
}

} // namespace

void hata(const fb::Error &error, QWidget *parent) {
  // A character the database cannot hold is the user's text to mend, named
  // by the field's caption.
  if (error.isUnstorableCharacter()) {
    uyari(fb::Error::unstorableMessage(captionOf(error.field(), parent), error.character()),
          parent);
    return;
  }
  hata(error.message(), parent);
}

void goster(const QString &caption, const QString &text, Icon icon, QWidget *parent) {
  show(caption, text, icon, false, parent);
}

bool sor(const QString &caption, const QString &text, Icon icon, QWidget *parent) {
  return show(caption, text, icon, true, parent);
}

std::optional<bool> sorIptalli(const QString &caption, const QString &text, Icon icon,
                               QWidget *parent) {
  TestState &ts = testState();
  if (ts.active) {
    // After script({true, false}) three calls return true, false and empty: a used-up queue stands
    // for "İptal" and is recorded as an unanswered question.
    Shown s{caption, text, icon, true, std::nullopt};
    std::optional<bool> result;
    if (!ts.answers.isEmpty())
      result = ts.answers.takeFirst();
    s.answer = result;
    ts.shown.append(s);
    return result;
  }
  if (!parent)
    parent = QApplication::activeWindow();
  QMessageBox box(boxIcon(icon), caption, displayText(text), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleName(caption);
  QPushButton *yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
  QPushButton *no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
  QPushButton *cancel = box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  // Closing the box is "İptal" here, not "Hayır" as in show().
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes)
    return true;
  if (box.clickedButton() == no)
    return false;
  return std::nullopt;
}

void script(const QList<bool> &answers) {
  TestState &ts = testState();
  ts.active = true;
  // A second call adds to the answers still waiting and keeps the record; endScript() clears both.
  ts.answers += answers;
}

QList<Shown> shown() {
  return testState().shown;
}
void clearShown() {
  testState().shown.clear();
}
int pendingAnswers() {
  return int(testState().answers.size());
}
bool isScripted() {
  return testState().active;
}

void endScript() {
  testState() = TestState{};
}

} // namespace ui::msg
