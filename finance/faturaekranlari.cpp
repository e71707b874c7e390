// The invoice and lawyer screens the main window and the student card open,
// by form class name.

#include "data/dmodulkres.h"
#include "finance/finansortak.h"
#include "finance/tfrmavukatasenetver.h"
#include "finance/tfrmfaturaekle.h"
#include "finance/tfrmfaturalistesi.h"
#include "finance/tfrmfaturarapor.h"
#include "finance/tfrmraporavukattakisenetler.h"

namespace {

fb::Connection &db() {
  return TdModulKres::instance()->db;
}

qint64 sayi(const QVariantMap &args, const char *ad) {
  return args.value(QString::fromLatin1(ad)).toLongLong();
}

const bool kayitli = [] {
  // The student card hands "ogrenciid": that student's invoices; the main
  // window's list is the branch's.
  kres::registerScreen(QStringLiteral("TfrmFaturaListesi"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                         return new TfrmFaturaListesi(db(), sayi(args, "ogrenciid"), parent);
                       }});
  // The invoice screen from the card: "ogrenciid" the card's student,
  // "fiyat" the price of the line added at once, "senetid" or
  // "sozpesinatid" its link; "faturaid" examines an invoice.
  kres::registerScreen(QStringLiteral("TfrmFaturaEkle"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                         TfrmFaturaEkle::Acilis a;
                         a.faturaId = sayi(args, "faturaid");
                         if (!a.faturaId) {
                           a.ogrenciId = sayi(args, "ogrenciid");
                           if (args.contains(QStringLiteral("fiyat")))
                             a.fiyat = finans::para(args.value(QStringLiteral("fiyat")));
                           a.senetId = sayi(args, "senetid");
                           a.sozPesinatId = sayi(args, "sozpesinatid");
                         }
                         return new TfrmFaturaEkle(db(), a, parent);
                       }});
  kres::registerScreen(QStringLiteral("TfrmFaturaRapor"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                         return new TfrmFaturaRapor(db(), parent);
                       }});
  kres::registerScreen(QStringLiteral("TfrmFaturaRaporBasit"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                         return new TfrmFaturaRaporBasit(db(), parent);
                       }});
  kres::registerScreen(QStringLiteral("TFrmAvukataSenetVer"),
                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                         return new TFrmAvukataSenetVer(db(), sayi(args, "senetid"), parent);
                       }});
  kres::registerScreen(QStringLiteral("TfrmRaporAvukattakiSenetler"),
                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                         return new TfrmRaporAvukattakiSenetler(db(), parent);
                       }});
  return true;
}();

} // namespace
