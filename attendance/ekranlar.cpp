// The attendance screens the main window and the student card open, by form
// class name. The student's screens take the student from "ogrenciid".

#include "attendance/tfrmdevamsizlik.h"
#include "attendance/tfrmdevamsizlik_liste.h"
#include "attendance/tfrmdevamsizliksinif.h"
#include "attendance/tfrmparmakiziayarlar.h"
#include "attendance/tfrmraporyoklama.h"
#include "attendance/tfrmrdevamsizlik2.h"
#include "data/dmodulkres.h"

namespace {

// Serves the screens that need nothing but the connection and a parent; the argument map is
// ignored. The lambda captures nothing and asks for TdModulKres::instance() when a screen is
// created, so registering a screen does not touch the data module.
template <typename Ekran> kres::ScreenFactory basit() {
  return {[](QWidget *parent, const QVariantMap &) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, parent);
          },
          {}};
}

template <typename Ekran> kres::ScreenFactory ogrenciIcin() {
  return {[](QWidget *parent, const QVariantMap &a) -> QWidget * {
            const qint64 id = a.value(QStringLiteral("ogrenciid")).toLongLong();
            // toLongLong gives 0 for a missing or non-numeric value, so a call without "ogrenciid"
            // ends here as well and yields a null widget instead of a screen.
            if (id <= 0)
              return nullptr;
            return new Ekran(TdModulKres::instance()->db, id, parent);
          },
          {}};
}

// The value itself carries no information. Its initializer runs the registrations during the
// program's static initialization.
const bool kayitli = [] {
  kres::registerScreen(QStringLiteral("TfrmDevamsizlik"), ogrenciIcin<TfrmDevamsizlik>());
  kres::registerScreen(QStringLiteral("TfrmRDevamsizlik2"), ogrenciIcin<TfrmRDevamsizlik2>());
  kres::registerScreen(QStringLiteral("TfrmDevamsizlikSinif"), basit<TfrmDevamsizlikSinif>());
  kres::registerScreen(QStringLiteral("TfrmDevamsizlik_Liste"), basit<TfrmDevamsizlik_Liste>());
  kres::registerScreen(QStringLiteral("TfrmRaporYoklama"), basit<TfrmRaporYoklama>());
  kres::registerScreen(QStringLiteral("TfrmParmakIziAyarlar"), basit<TfrmParmakIziAyarlar>());
  return true;
}();

} // namespace
