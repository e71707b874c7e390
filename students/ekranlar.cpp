/*
 * Registers the student screens by name, giving the registry a function that creates each one and,
 * for the student card, a second that acts on an existing screen. Registration runs during static
 * initialisation, before main. The database connection is therefore fetched inside the creating
 * functions, when a screen is really opened.
 */
#include "students/ekranlar.h"

#include "data/dmodulkres.h"
#include "students/kartsayfasi.h"
#include "students/tfrmogrenci.h"
#include "students/tfrmogrencidonem.h"
#include "students/tfrmogrencisec.h"
#include "students/tfrmtumogrenciler.h"

namespace kres {

void ogrenciEkranlariniKaydet() {
  ogrenciSayfalariniKaydet();
  registerScreen(QStringLiteral("TfrmOgrenci"),
                 {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                    return new TfrmOgrenci(TdModulKres::instance()->db, parent);
                  },
                  [](QWidget *screen, const QVariantMap &) {
                    if (auto *kart = qobject_cast<TfrmOgrenci *>(screen))
                      kart->ac();
                  }});
  registerScreen(QStringLiteral("TfrmTumOgrenciler"),
                 {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                    return new TfrmTumOgrenciler(TdModulKres::instance()->db, parent);
                  },
                  {}});
  registerScreen(QStringLiteral("TfrmOgrenciSec"),
                 {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                    return new TfrmOgrenciSec(TdModulKres::instance()->db, parent);
                  },
                  {}});
  registerScreen(QStringLiteral("TfrmOgrenciDonem"),
                 {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                    // The term screen hands over its selected term as "donem"
                    // with that term's "sube"; the main window's arguments
                    // carry the term selected in the term list.
                    int donem = args.value(QStringLiteral("donem")).toInt();
                    // Later sources override the plain "donem": with donem 3 and secilidonem 5 the
                    // screen opens term 5, and a donemid of 7 would win over both. With none of
                    // them given, toInt yields 0.
                    if (args.contains(QStringLiteral("donemid")))
                      donem = args.value(QStringLiteral("donemid")).toInt();
                    else if (args.contains(QStringLiteral("secilidonem")))
                      donem = args.value(QStringLiteral("secilidonem")).toInt();
                    // The branch follows its own keys, separate from the term's, so a caller that
                    // passes donemid for a term of another branch should pass donemsube with it.
                    const QString sube = args.contains(QStringLiteral("donemsube"))
                                             ? args.value(QStringLiteral("donemsube")).toString()
                                             : args.value(QStringLiteral("sube")).toString();
                    return new TfrmOgrenciDonem(TdModulKres::instance()->db, donem, sube, parent);
                  },
                  {}});
}

namespace {
// The comma expression exists for its side effect: initialising this constant calls the function,
// and the value true is merely something to store.
const bool kayitli = (ogrenciEkranlariniKaydet(), true);
} // namespace

} // namespace kres
