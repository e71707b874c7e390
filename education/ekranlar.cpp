// The activity and lesson log screens the main window and the student card
// open, by form class name.

#include "data/dmodulkres.h"
#include "education/tfrmfaaliyetler.h"
#include "education/tfrmfaaliyetrapor.h"
#include "education/tfrmmufredat.h"
#include "education/tfrmogrencietkinlik.h"
#include "education/tfrmogrencietkinlikduzenle.h"

namespace {

// Called when a screen is opened, not when it is registered, so the registrations below need no
// data module yet.
fb::Connection &db() {
  return TdModulKres::instance()->db;
}

// A missing or non-numeric "ogrenciid" gives 0, which the screens below treat as no student.
qint64 ogrenci(const QVariantMap &args) {
  return args.value(QStringLiteral("ogrenciid")).toLongLong();
}

// Exists for its initializer, which registers the screens during static initialization. Nothing
// refers to this file by name, so a linker may drop it when it sits in a static library.
const bool kayitli = [] {
  kres::registerScreen(
      QStringLiteral("TfrmFaaliyetler"),
      {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
         // Term and branch of the session are read at each opening, so a change during the session
         // takes effect the next time. Arguments given by the caller come first.
         return new TfrmFaaliyetler(
             db(), args.value(QStringLiteral("donem"), kres::session().term).toInt(),
             args.value(QStringLiteral("sube"), kres::session().branch).toString(), parent);
       },
       {}});
  kres::registerScreen(QStringLiteral("TfrmFaaliyetRapor"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                          return new TfrmFaaliyetRapor(db(), parent);
                        },
                        {}});
  kres::registerScreen(QStringLiteral("TfrmMufredat"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                          return new TfrmMufredat(db(), parent);
                        },
                        {}});
  // From the student card: "ogrenciid" the card's student.
  kres::registerScreen(QStringLiteral("TfrmOgrenciEtkinlik"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                          // Without a student there is nothing to show, so no screen is built and
                          // the caller gets a null pointer.
                          if (ogrenci(args) == 0)
                            return nullptr;
                          return new TfrmOgrenciEtkinlik(db(), ogrenci(args), parent);
                        },
                        {}});
  // "faaliyetid": the activity whose instalments of the student are edited.
  kres::registerScreen(
      QStringLiteral("TfrmogrenciEtkinlikDuzenle"),
      {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
         const qint64 faaliyet = args.value(QStringLiteral("faaliyetid")).toLongLong();
         // Both ids are needed, since the screen edits one student's instalments for one activity.
         if (ogrenci(args) == 0 || faaliyet == 0)
           return nullptr;
         return new TfrmogrenciEtkinlikDuzenle(db(), ogrenci(args), faaliyet, parent);
       },
       {}});
  return true;
}();

} // namespace
