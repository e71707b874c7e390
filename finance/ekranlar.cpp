// The finance screens the main window opens, by form class name.

#include "data/dmodulkres.h"
#include "finance/tfrmgelirgiderler.h"
#include "finance/tfrmkasa.h"
#include "finance/tfrmkasagir.h"
#include "finance/tfrmkasaislemturusec.h"
#include "finance/tfrmodemedurumraporu.h"
#include "finance/tfrmpersonelodemeekle.h"
#include "finance/tfrmraporborcluogrenci.h"
#include "finance/tfrmraporgunlukkasa.h"
#include "finance/tfrmraporkasaaylik.h"
#include "finance/tfrmraporodemedurum.h"
#include "finance/tfrmraporogrencibakiye.h"
#include "finance/tfrmraporpersonelodeme.h"
#include "finance/tfrmraporsenet.h"

namespace {

template <typename Ekran> kres::ScreenFactory basit() {
  return {[](QWidget *parent, const QVariantMap &) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, parent);
          },
          {}};
}

const bool kayitli = [] {
  kres::registerScreen(QStringLiteral("TfrmKasa"), basit<TfrmKasa>());
  kres::registerScreen(QStringLiteral("TFrmGelir_Giderler"), basit<TFrmGelir_Giderler>());
  kres::registerScreen(QStringLiteral("TfrmRaporGunlukKasa"), basit<TfrmRaporGunlukKasa>());
  kres::registerScreen(QStringLiteral("TfrmRaporKasaAylik"), basit<TfrmRaporKasaAylik>());
  kres::registerScreen(QStringLiteral("TfrmRaporOgrenciBakiye"), basit<TfrmRaporOgrenciBakiye>());
  kres::registerScreen(QStringLiteral("TfrmKasaIslemTuruSec"), basit<TfrmKasaIslemTuruSec>());
  kres::registerScreen(QStringLiteral("TfrmRaporSenet"), basit<TfrmRaporSenet>());
  kres::registerScreen(QStringLiteral("TfrmRaporBorcluOgrenci"), basit<TfrmRaporBorcluOgrenci>());
  kres::registerScreen(QStringLiteral("TfrmOdemeDurumRaporu"), basit<TfrmOdemeDurumRaporu>());
  kres::registerScreen(QStringLiteral("TfrmRaporOdemeDurum"), basit<TfrmRaporOdemeDurum>());
  kres::registerScreen(QStringLiteral("TfrmRaporPersonelOdeme"), basit<TfrmRaporPersonelOdeme>());
  // The staff payment dialog: "personelid" the staff member of a new payment
  // (none: chosen on the screen), "kasaid" the payment to edit. A payment
  // that no longer exists opens nothing.
  kres::registerScreen(QStringLiteral("TfrmPersonelOdemeEkle"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                          auto *d = new TfrmPersonelOdemeEkle(
                              TdModulKres::instance()->db,
                              args.value(QStringLiteral("personelid")).toInt(),
                              args.value(QStringLiteral("kasaid")).toLongLong(), parent);
                          if (d->bulundu())
                            return d;
                          delete d;
                          return nullptr;
                        },
                        {}});
  // The cash entry dialog for a collection of an activity note ("Ödeme
  // Yap" on the student card's activities): "senetid" is the note, "ogrenci"
  // the student's OGRENCI row (ID, ADI, SOYADI).
  kres::registerScreen(QStringLiteral("TfrmKasaGir"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                          return new TfrmKasaGir(
                              TdModulKres::instance()->db, TfrmKasaGir::Acilis::EtkinlikOdemesi,
                              args.value(QStringLiteral("senetid")).toLongLong(),
                              args.value(QStringLiteral("ogrenci")).toMap(), parent);
                        },
                        {}});
  return true;
}();

} // namespace
