#pragma once

// The main data module: the session context every screen reads, the single
// function through which rights are asked, the registry of screens the main
// window opens, and TdModulKres with the one connection and the shared
// datasets. It lives in kres_data so that every subsystem library can read
// the session without depending on the shell (app/session.h includes this).

#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWidget;

namespace kres {

// The process-wide values fixed by the login (one value each).
struct Session {
  QString userName;                  // active user name (KULLANICILAR.ADI)
  QString branch;                    // active branch number (SUBENO, text)
  int term = 0;                      // active term id (DONEM.ID)
  QString templateFolder = "taslak"; // report templates
  QString pictureFolder;             // student and staff photos
  QString databaseLocation;          // from the settings file
  QString startupFolder;             // current folder when the program started
  int classRestriction = -1;         // SINIFLAR.ID, or -1 for none
  QVariantMap user;                  // the logged-in user's KULLANICILAR row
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
inline bool hasClassRestriction() {
  return session().classRestriction >= 0;
}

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
  std::function<QWidget *(QWidget *parent, const QVariantMap &args)> create = {};
  // Optional: run on every use of the command, also when a single-instance
  // window already exists (e.g. the student card lists all students again).
  std::function<void(QWidget *screen, const QVariantMap &args)> activate = {};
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

// The main data module: the program's one connection, its two transactions,
// the scratch statement and dataset, and the datasets shared by the screens.
// One instance per process (instance()); the program and the tests create it.
//
// Not a Q_OBJECT: the default transaction keeps its name `tr`, which the
// meta-object macro would take for the translation function.
class TdModulKres : public QObject {
public:
  explicit TdModulKres(QObject *parent = nullptr);
  ~TdModulKres() override;
  static TdModulKres *instance(); // null before the module is made

  fb::Connection db;
  fb::Transaction tr;      // the default transaction of nearly every dataset
  fb::Transaction tr_kasa; // the shared cash book's own transaction

  std::unique_ptr<fb::Query> tmpSql; // scratch statement: any SQL, run once
  fb::Dataset *tmpTbl = nullptr;     // scratch dataset: any query, browsed

  fb::Dataset *tblKullanici = nullptr;               // the logged-in user's KULLANICILAR row
  fb::Dataset *tblKurum = nullptr;                   // all KURUM rows; current = active branch
  fb::Dataset *tblDonem = nullptr;                   // the term list behind the term switch
  fb::Dataset *tblSiniflar = nullptr;                // classes usable in the term :donem
  fb::Dataset *tblOgrenimSekli = nullptr;            // education types
  fb::Dataset *tblParametre = nullptr;               // the PARAMETRELER row
  fb::Dataset *tblSmsFirmalari = nullptr;            // SMS gateway accounts
  fb::Dataset *tblSmsSablon = nullptr;               // SMS templates
  fb::Dataset *tblDevamsizlik = nullptr;             // absences of student :oid in term :donem
  fb::Dataset *tblKasa = nullptr;                    // cash-book rows, on tr_kasa
  fb::Dataset *tblGelir = nullptr;                   // income kinds
  fb::Dataset *tblGider = nullptr;                   // expense kinds
  fb::Dataset *tblPersonel = nullptr;                // staff, as a lookup source
  fb::Dataset *tblEksikEvraklar = nullptr;           // document kinds (ID, EVRAKADI)
  fb::Dataset *tblOgrenci_isim = nullptr;            // ID and "first last" (ISIM) of every student
  fb::Dataset *tblGuzergah = nullptr;                // transport routes
  fb::Dataset *tblParmakIziAyar = nullptr;           // fingerprint import settings
  fb::MemoryDataset *tblFaturaDetayHafiza = nullptr; // invoice line buffer

  // Every shared dataset, for closing them together.
  QList<fb::Dataset *> sharedDatasets() const;

  // Connects to the database: closes an open connection (and everything on
  // it) first, then opens the location with the user and password. On failure
  // returns false with the client's own message in *error; never retries.
  bool Baglan(const QString &location, const QString &user, const QString &password,
              QString *error = nullptr);

  // Closes every dataset, rolls back what is pending and closes the connection.
  void closeConnection();

  // Names the logged-in user and this computer to the database for the rest
  // of this connection: the record of money changes (PARAHAREKETKAYDI) writes
  // them beside every change. Called by the login once the user is known.
  void setProgramUser(const QString &userName);

  // Opens tblSiniflar for a term (re-opens when open).
  void openSiniflar(int term);
};
