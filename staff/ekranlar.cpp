// The staff screens the main window opens, by form class name.

#include "data/dmodulkres.h"
#include "staff/tfrmdemirbaslar.h"
#include "staff/tfrmihtiyaclar.h"
#include "staff/tfrminsankaynaklari.h"
#include "staff/tfrmpersonel.h"
#include "staff/tfrmpersonellistesi.h"
#include "staff/tfrmraporpersonelizin.h"

namespace {

// Makes a factory for screens that need only the connection and a parent; the opening parameters
// are ignored. The data module is looked up when a screen is opened, not at registration, so it
// need not exist yet during static initialisation.
template <typename Ekran> kres::ScreenFactory basit() {
  return {[](QWidget *parent, const QVariantMap &) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, parent);
          },
          {}};
}

// The value is unused: initialising it runs the registrations during static initialisation. A new
// screen needs its line here.
const bool kayitli = [] {
  kres::registerScreen(QStringLiteral("TfrmPersonel"), basit<TfrmPersonel>());
  kres::registerScreen(QStringLiteral("TfrmPersonelListesi"), basit<TfrmPersonelListesi>());
  kres::registerScreen(QStringLiteral("TfrmInsanKaynaklari"), basit<TfrmInsanKaynaklari>());
  kres::registerScreen(QStringLiteral("TfrmRaporPersonelIzin"), basit<TfrmRaporPersonelIzin>());
  kres::registerScreen(QStringLiteral("TfrmIhtiyaclar"), basit<TfrmIhtiyaclar>());
  kres::registerScreen(QStringLiteral("TfrmDemirbaslar"), basit<TfrmDemirbaslar>());
  return true;
}();

} // namespace
