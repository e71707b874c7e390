#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every file and folder dialog of the program. Filters are Qt filter texts,
// e.g. "Metin Belgesi (*.txt)"; several are separated by ";;".
namespace ui::dialogs {

// The path chosen, or an empty string when the user cancelled.
QString openFile(QWidget *parent, const QString &caption, const QString &filter,
                 const QString &dir = {});
// An existing file is not questioned: the caller replaces it.
QString saveFile(QWidget *parent, const QString &caption, const QString &filter,
                 const QString &suggested = {}, QString *selectedFilter = nullptr);
QString chooseFolder(QWidget *parent, const QString &caption, const QString &dir = {});

// The picture formats offered wherever a photo or logo is loaded.
QString pictureFilter();
// "Metin Belgesi(*.txt)|*.txt" (description and pattern pairs joined by "|")
// to the Qt form "Metin Belgesi (*.txt)".
QString fromPipeFilter(const QString &pipeFilter);

// The one save dialog the whole program shares for exports. It remembers the
// last file name chosen and offers it again next time.
class SharedSave {
public:
  static SharedSave &instance();
  // Shows the dialog with the filters (the first one selected) and the given
  // default suffix; returns the chosen path or "" when cancelled, and the
  // index of the chosen filter in *filterIndex.
  QString ask(QWidget *parent, const QStringList &filters, const QString &defaultSuffix,
              int *filterIndex = nullptr);
  QString lastFileName() const { return m_last; }
  void setLastFileName(const QString &path) { m_last = path; }

private:
  SharedSave() = default;
  QString m_last;
};

// ---- test hooks -------------------------------------------------------------
// After script() no dialog is shown: each request takes the next answer (an
// empty path is a cancel; no answer left is a cancel too) and is recorded.
struct Answer {
  Answer(const char *p) : path(QString::fromUtf8(p)) {}
  Answer(const QString &p, const QString &f = {}) : path(p), filter(f) {}
  QString path;
  QString filter; // the filter the user picked; empty = the first one offered
};
struct Asked {
  QString kind; // "open", "save", "folder"
  QString caption;
  QString filter;
  QString suggested; // the name or folder offered
};
void script(const QList<Answer> &answers);
QList<Asked> asked();
void endScript(); // back to real dialogs; also forgets the shared save name

} // namespace ui::dialogs
