#pragma once

// The main data module: the session context every screen reads, the single
// function through which rights are asked, the registry of screens the main
// window opens, and TdModulKres with the one connection and the shared
// datasets. It lives in kres_data so that every subsystem library can read
// the session without depending on the shell (app/session.h includes this).

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace kres {

// The process-wide values fixed by the login (one value each).
struct Session {
  QString userName;                       // active user name (KULLANICILAR.ADI)
  QString branch;                         // active branch number (SUBENO, text)
  int term = 0;                           // active term id (DONEM.ID)
  QString templateFolder = "taslak";      // report templates
  QString pictureFolder;                  // student and staff photos
  QString databaseLocation;               // from the settings file
  QString startupFolder;                  // current folder when the program started
  int classRestriction = -1;              // SINIFLAR.ID, or -1 for none
  QVariantMap user;                       // the logged-in user's KULLANICILAR row
};

// The one session of the process.
Session &session();

// Whether the logged-in user holds a right: the KULLANICILAR column (for
// example "SOZLESMEYAPABILIR") equals 1; 0, null, an unknown column and no
// login all mean not granted. Every screen asks this way.
bool hak(const QString &right);

// Same rule over any row (a user card, a test fixture).
bool hak(const QVariantMap &userRow, const QString &right);

// The class restriction as student lists use it: true when set (>= 0).
inline bool hasClassRestriction() { return session().classRestriction >= 0; }

// ---------------------------------------------------------------------------
// Screens the main window opens, registered by the library that builds them.
//
// A screen is known by its form class name ("TfrmKasa", "TfrmOgrenci"). The
// main window decides how it is shown (modal, modeless, single instance) from
// its command table; the library only says how to make the window and,
// optionally, what to do each time the command is used on an already open
// single-instance window.
//
// The arguments handed over always hold:
//   "sube"   QString  active branch number
//   "donem"  int      active term id
//   "secilidonem" int the term of the current row of the shared term list
//   "bugun"  QDate    today
// plus what the command table adds for that command (for example "turu" for
// the general definitions list).
//
// Register from a function your library runs at start-up, e.g. in a .cpp of
// your library:
//   static const kres::ScreenRegistration reg("TfrmKasa", {
//       [](QWidget *parent, const QVariantMap &args) -> QWidget * { ... }});
// The program links every subsystem library whole, so such objects are kept.
struct ScreenFactory {
  // Makes the window (a QDialog for modal screens is best; any QWidget works).
  std::function<QWidget *(QWidget *parent, const QVariantMap &args)> create;
  // Optional: run on every use of the command, also when a single-instance
  // window already exists (e.g. the student card lists all students again).
  std::function<void(QWidget *screen, const QVariantMap &args)> activate;
};

void registerScreen(const QString &formClass, ScreenFactory factory);
bool isScreenRegistered(const QString &formClass);
const ScreenFactory *screenFactory(const QString &formClass); // null when absent
QStringList registeredScreens();

struct ScreenRegistration {
  ScreenRegistration(const QString &formClass, ScreenFactory factory) {
    registerScreen(formClass, std::move(factory));
  }
};

} // namespace kres
