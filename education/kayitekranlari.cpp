// The education record screens the main window and the student card open,
// by form class name. The student's screens take the student from
// "ogrenciid"; those that need a saved student open nothing without one.

#include "data/dmodulkres.h"
#include "education/gozlemformlari.h"
#include "education/tfrmgelisim.h"
#include "education/tfrmkitaplar.h"
#include "education/tfrmpsikolog.h"
#include "education/tfrmyemekplan.h"

namespace {

// For screens that need no student; the argument map is ignored. The connection is read from
// TdModulKres when the screen is opened, not when the factory is built, because the factories are
// built during static initialisation.
template <typename Ekran> kres::ScreenFactory basit() {
  return {[](QWidget *parent, const QVariantMap &) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, parent);
          },
          {}};
}

// 0 stands for "no student": a missing key gives an invalid QVariant, and that, like text that is
// not a number, converts to 0.
qint64 ogrenciId(const QVariantMap &a) {
  return a.value(QStringLiteral("ogrenciid")).toLongLong();
}

// Opened for the card's student, or for every student without one.
template <typename Ekran> kres::ScreenFactory ogrenciIcinYaDaHepsi() {
  // The id goes on unchecked, so these screens must accept 0 as "every student".
  return {[](QWidget *parent, const QVariantMap &a) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, ogrenciId(a), parent);
          },
          {}};
}

template <typename Ekran> kres::ScreenFactory ogrenciIcin() {
  return {[](QWidget *parent, const QVariantMap &a) -> QWidget * {
            const qint64 id = ogrenciId(a);
            // A student card that has no ID yet ends here with a null widget, which the code
            // opening the screen has to expect.
            if (id <= 0)
              return nullptr;
            return new Ekran(TdModulKres::instance()->db, id, parent);
          },
          {}};
}

// The variable exists only so that its initialiser registers the screens at program start. The
// names are lookup keys: renaming a class here without changing the callers' strings leaves its
// screen unreachable.
const bool kayitli = [] {
  kres::registerScreen(QStringLiteral("TfrmPsikolog"), ogrenciIcinYaDaHepsi<TfrmPsikolog>());
  kres::registerScreen(QStringLiteral("TfrmKazalar"), ogrenciIcin<TfrmKazalar>());
  kres::registerScreen(QStringLiteral("TfrmRaporKaza"), basit<TfrmRaporKaza>());
  kres::registerScreen(QStringLiteral("TfrmYemekPlan"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                          // Built by hand instead of through basit() because this screen deletes
                          // itself when closed; a pointer to it must not be used after that.
                          auto *w = new TfrmYemekPlan(TdModulKres::instance()->db, parent);
                          w->setAttribute(Qt::WA_DeleteOnClose);
                          return w;
                        },
                        {}});
  kres::registerScreen(QStringLiteral("TfrmKitaplar"), basit<TfrmKitaplar>());
  kres::registerScreen(QStringLiteral("TfrmKitaplarIstatistik"), basit<TfrmKitaplarIstatistik>());
  kres::registerScreen(QStringLiteral("TfrmKitaplarOgrenci"), ogrenciIcin<TfrmKitaplarOgrenci>());
  kres::registerScreen(QStringLiteral("TfrmGelisimRaporu"), ogrenciIcin<TfrmGelisimRaporu>());
  kres::registerScreen(QStringLiteral("TfrmGelisim"), ogrenciIcin<TfrmGelisim>());
  kres::registerScreen(QStringLiteral("TfrmAnekdotFormu"),
                       ogrenciIcinYaDaHepsi<TfrmAnekdotFormu>());
  kres::registerScreen(QStringLiteral("TfrmSistematikGozlemFormu"),
                       ogrenciIcinYaDaHepsi<TfrmSistematikGozlemFormu>());
  kres::registerScreen(QStringLiteral("TfrmOyunGozlemFormu"),
                       ogrenciIcinYaDaHepsi<TfrmOyunGozlemFormu>());
  return true;
}();

} // namespace
