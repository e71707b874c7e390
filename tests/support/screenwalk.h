#pragma once

// The program on demo data, logged in, for the tests that go over every
// screen: the walk through every command, the fields of every screen and how
// every screen fits the office monitor.

#include "tests/support/testdatabase.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWidget;
class TdModulKres;
class TFrmKresAna;

namespace kres::test {

// A database with the first user ADMIN holding every right and the demo rows,
// a program folder (the current folder while it lives) whose settings file
// names the database, and the main window on it with the reminders kept
// quiet and the branch chosen at login given. Messages and file dialogs are
// scripted (none is shown) until it goes.
class TestProgram {
public:
  struct Options {
    QString password;       // of ADMIN and the demo users
    int students = 20;      // the demo's size
    int branches = 1;       //
    int years = 1;          //
    QString branch = "1";   // chosen at login
    bool templates = false; // the shipped templates copied into "taslak" and used
  };

  explicit TestProgram(const Options &options);
  ~TestProgram();
  TestProgram(const TestProgram &) = delete;
  TestProgram &operator=(const TestProgram &) = delete;

  TestDatabase &db() { return m_db; }
  TdModulKres &dm() { return *m_dm; }
  TFrmKresAna &window() { return *m_window; }
  QString programDir() const { return m_programDir.path(); }

  // Shows the main window and logs in as ADMIN; true when that worked. The
  // session then takes the copied templates when there are any.
  bool login();

private:
  Options m_options;
  TestDatabase m_db;
  QTemporaryDir m_programDir;
  std::unique_ptr<TdModulKres> m_dm;
  std::unique_ptr<TFrmKresAna> m_window;
};

// The arguments the main window hands a screen it opens: "sube", "donem",
// "secilidonem" (the active term) and "bugun".
QVariantMap screenArgs();

// What could not be opened on a walk over the screens.
struct ScreenWalk {
  QStringList notMade; // the factory made no window
  QStringList failed;  // "<name>: <message>" for those whose making threw
};

// Makes every registered screen the way the main window does (a window of its
// own over `parent`, its activation run) and hands it to visit(name, screen);
// the screen is hidden and deleted afterwards.
ScreenWalk forEachScreen(QWidget *parent,
                         const std::function<void(const QString &name, QWidget *screen)> &visit);

// Copies the files of one folder into another (made when missing).
void copyFolder(const QString &from, const QString &to);

} // namespace kres::test
