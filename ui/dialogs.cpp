/*
 * Sends a request for a path either to a real Qt dialog or, after script(), to a queue of prepared
 * answers. The switch, the queue and the record of requests sit in one process-wide state, which
 * script() fills, scripted() uses up and endScript() resets. SharedSave keeps a path between calls
 * on top of this, so one export offers the name the previous one ended with.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace ui::dialogs {
namespace {

struct TestState {
  bool active = false;
  QList<Answer> answers;
  QList<Asked> asked;
};

TestState &testState() {
  static TestState s;
  return s;
}

// In test mode: records the request and returns the next answer.
Answer scripted(const QString &kind, const QString &caption, const QString &filter,
                const QString &suggested) {
  TestState &ts = testState();
  ts.asked.append({kind, caption, filter, suggested});
  return ts.answers.isEmpty() ? Answer(QString()) : ts.answers.takeFirst();
}

// Without a parent the dialog belongs to the active window, so that it is modal to the window in
// use; that may be null as well.
QWidget *parentOr(QWidget *parent) {
  return parent ? parent : QApplication::activeWindow();
}

} // namespace

QString openFile(QWidget *parent, const QString &caption, const QString &filter,
                 const QString &dir) {
  if (testState().active)
    return scripted(QStringLiteral("open"), caption, filter, dir).path;
  return QFileDialog::getOpenFileName(parentOr(parent), caption, dir, filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &filter,
                 const QString &suggested, QString *selectedFilter) {
  if (testState().active) {
    const Answer a = scripted(QStringLiteral("save"), caption, filter, suggested);
    // Does what Qt does with a real dialog. With no filter scripted, "A (*.a);;B (*.b)" gives "A
    // (*.a)".
    if (selectedFilter)
      *selectedFilter = a.filter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : a.filter;
    return a.path;
  }
  return QFileDialog::getSaveFileName(parentOr(parent), caption, suggested, filter, selectedFilter,
                                      QFileDialog::DontConfirmOverwrite);
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &dir) {
  if (testState().active)
    return scripted(QStringLiteral("folder"), caption, QString(), dir).path;
  return QFileDialog::getExistingDirectory(parentOr(parent), caption, dir);
}

QString pictureFilter() {
  return QStringLiteral("Resim Dosyaları (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.bmp *.ico "
                        "*.emf *.wmf);;Tüm Dosyalar (*)");
}

QString fromPipeFilter(const QString &pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList out;
  // Takes the parts in pairs; a last description without a pattern is dropped.
  // "Resim(*.jpg;*.png)|*.jpg;*.png" gives the description "Resim", cut at the parenthesis, and
  // the patterns "*.jpg *.png", together "Resim (*.jpg *.png)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts.at(i);
    const int paren = description.indexOf(QLatin1Char('('));
    if (paren > 0)
      description = description.left(paren).trimmed();
    const QString patterns = parts.at(i + 1).split(QLatin1Char(';')).join(QLatin1Char(' '));
    out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

SharedSave &SharedSave::instance() {
  static SharedSave s;
  return s;
}

QString SharedSave::ask(QWidget *parent, const QStringList &filters, const QString &defaultSuffix,
                        int *filterIndex) {
  QString path, chosenFilter;
  if (testState().active) {
    const Answer a =
        scripted(QStringLiteral("save"), QString(), filters.join(QStringLiteral(";;")), m_last);
    path = a.path;
    chosenFilter = a.filter;
  } else {
    QFileDialog dialog(parentOr(parent));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!m_last.isEmpty())
      dialog.selectFile(m_last);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      path = dialog.selectedFiles().constFirst();
      chosenFilter = dialog.selectedNameFilter();
    }
  }
  // A filter text not in the list, such as the empty one after a cancelled dialog, gives -1 and is
  // raised to 0. Callers tell a cancel from the first filter by the path.
  if (filterIndex)
    *filterIndex = std::max(0, int(filters.indexOf(chosenFilter)));
  // A cancel keeps the earlier name for the next request.
  if (!path.isEmpty())
    m_last = path;
  return path;
}

void script(const QList<Answer> &answers) {
  TestState &ts = testState();
  ts.active = true;
  // A second call adds to the answers still waiting.
  ts.answers += answers;
}

QList<Asked> asked() {
  return testState().asked;
}

void endScript() {
  // Unused answers and the record go too, so asked() has to be read before this.
  testState() = TestState{};
  SharedSave::instance().setLastFileName(QString());
}

} // namespace ui::dialogs
