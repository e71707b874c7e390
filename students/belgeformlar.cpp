/*
 * Defines the print menu of the student card and carries out its items. A single list describes
 * them, and an item either opens a registered screen or previews a report template; a non-empty
 * ekran decides which. For a template the card's pages are read first and the child's photo is
 * added when there is one. The menu is built from the same list and later matched with it by
 * position to enable items according to the user's rights.
 */
#include "students/belgeformlar.h"

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "data/fb/abstractdataset.h"
#include "data/fb/error.h"
#include "data/ogrencikarti.h"
#include "reporting/dmodulrapor.h"
#include "students/kartsayfasi.h"
#include "ui/msg.h"

#include <QImage>
#include <QMenu>
#include <QWidget>

namespace kres {

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Leaves ekran empty, which is how belgeOgesiniCalistir recognises a template item. It also leaves
// kayitliGerekir false and hak empty, so such an item runs for an unsaved student and needs no
// right.
BelgeOgesi sablon(const char *baslik, const char *dosya, bool klasor = false) {
  BelgeOgesi o;
  o.baslik = s(baslik);
  o.sablon = QString::fromLatin1(dosya);
  o.klasoruGeriYukle = klasor;
  return o;
}

// Sets ekran and leaves sablon empty. By default the item asks for neither a saved student nor a
// right.
BelgeOgesi ekran(const char *baslik, const char *formClass, bool kayitli = false,
                 const char *hak = "") {
  BelgeOgesi o;
  o.baslik = s(baslik);
  o.ekran = QString::fromLatin1(formClass);
  o.kayitliGerekir = kayitli;
  o.hak = QString::fromLatin1(hak);
  return o;
}

} // namespace

const QList<BelgeOgesi> &belgeOgeleri() {
  // Built on the first call and then shared, so the returned reference stays valid and the order
  // is fixed for the life of the program.
  static const QList<BelgeOgesi> l = {
      sablon("Öğrenci Belgesi", "ogrencibelge.fr3"),
      sablon("Öğrenci Çıkış Dilekçesi", "ogrencicikisbelge.fr3"),
      ekran("Öğrenci Listesi", "TfrmRaporOgrenciListe"),
      sablon("Öğrenci Aile Bilgileri", "ogrenciAile.fr3"),
      sablon("Veli Öğrenci Kayıt Dilekçesi", "velidilekce.fr3"),
      sablon("Öğrenci Sağlık Bilgisi Formu", "saglikbilgisi.fr3"),
      sablon("En Çalışkan Öğrenci Belgesi", "diplomacaliskan.fr3"),
      sablon("Öğrenci Kimlik Kartı (Tekli)", "KimlikTekli.fr3", true),
      sablon("Öğrenci Kimlik Kartı (Çoklu)", "Kimlikcoklu.fr3", true),
      ekran("Öğrencinin Okuduğu Kitaplar", "TfrmKitaplarOgrenci"),
      ekran("Gelişim Raporu", "TfrmGelisimRaporu"),
      ekran("Oyun Gözlem Formu", "TfrmOyunGozlemFormu"),
      ekran("Sistematik Gözlem Formu", "TfrmSistematikGozlemFormu"),
      ekran("Anekdot Kayıtları", "TfrmAnekdotFormu"),
      ekran("Gelişim Süreci", "TfrmGelisim", true),
      ekran("Psikolojik-Pedagog Öğrenci Değerlendirme", "TfrmPsikolog"),
      sablon("Aile Eğitimi İhtiyaç Belirleme Formu (Seçili Öğrenci İçin)", "ihtiyacbelirleme.fr3"),
      sablon("Aile Eğitimi İhtiyaç Belirleme Formu (Tüm Öğrenci İçin)", "ihtiyacbelirlemetumu.fr3"),
      ekran("Öğrencinin Eksik Evrakları", "TfrmOgrenciEksikEvrak"),
      ekran("Öğrencinin Görüşme Bilgisi", "TfrmOnKayitGorusmeBilgisi", true),
      ekran("Öğrencinin Geçirdiği Kazalar", "TfrmKazalar", true),
      ekran("Öğrencinin Devamsızlıkları (Türlerine Göre)", "TfrmDevamsizlik", true),
      ekran("Öğrencinin Devamsızlıkları (Toplam)", "TfrmRDevamsizlik2"),
      ekran("Öğrencinin Faturaları", "TfrmFaturaListesi", false, "FATURALARIGOSTER"),
  };
  return l;
}

// A card without a window has no pages to read and is left alone. Pages are found as child objects
// of the window, at whatever depth they sit. Errors are passed on to the caller.
void kartSayfalariniOku(OgrenciKarti &kart) {
  if (!kart.pencere())
    return;
  for (KartSayfasi *p : kart.pencere()->findChildren<KartSayfasi *>())
    p->hepsiniOku();
}

// The order matters: the saved-student check comes before both kinds of item, and a screen item
// returns before the pages and the photo are read.
void belgeOgesiniCalistir(OgrenciKarti &kart, const BelgeOgesi &oge) {
  QWidget *pencere = kart.pencere();
  if (oge.kayitliGerekir && kart.yeniKayit()) {
    ui::msg::uyari(s("Öncelikle Öğrenci Bilgilerini Kaydetmelisiniz!"), pencere);
    return;
  }
  if (!oge.ekran.isEmpty()) {
    QVariantMap args;
    // The id is passed just for a stored student. Otherwise the screen opens without it and
    // decides for itself; TfrmOgrenciEksikEvrak, for example, reads the absent id as 0 and
    // declines with a message.
    if (kart.ogrenciId() != 0 && !kart.yeniKayit())
      args.insert(QStringLiteral("ogrenciid"), kart.ogrenciId());
    kartEkraniAc(kart, oge.ekran, args);
    return;
  }
  try {
    // A database error here ends the command, so no document is printed from partly read pages.
    kartSayfalariniOku(kart);
  } catch (const fb::Error &e) {
    ui::msg::hata(e, pencere);
    return;
  }
  // The child's photo, for the templates that print it.
  QImage resim;
  fb::AbstractDataset &ogr = kart.ogrenci();
  // Without a current row, or when the photo's file is not in the store, resim stays null and the
  // callback below leaves the template's picture as it is.
  if (ogr.currentRow() >= 0) {
    const DosyaDeposu depo = DosyaDeposu::resimler();
    const QString ad = ogr.value(QStringLiteral("RESMI")).toString();
    if (depo.var(ad))
      resim.load(depo.yol(ad));
  }
  reports::runTemplate(pencere, oge.sablon, TdmodulRapor::Kip::Onizleme, oge.klasoruGeriYukle,
                       [&resim](TdmodulRapor &modul) {
                         if (!resim.isNull())
                           modul.frxReport.setPicture(QStringLiteral("OgrenciResmi"), resim);
                       });
}

void belgeMenusunuKur(OgrenciKarti &kart, QMenu *menu) {
  menu->clear();
  for (const BelgeOgesi &oge : belgeOgeleri()) {
    QAction *a = menu->addAction(oge.baslik);
    // The item is copied into the handler, but the card is captured by reference and so must live
    // at least as long as the menu's actions.
    QObject::connect(a, &QAction::triggered, menu,
                     [&kart, oge] { belgeOgesiniCalistir(kart, oge); });
  }
  // Rights are read each time the menu opens (a user may log in again).
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    const QList<BelgeOgesi> &l = belgeOgeleri();
    const QList<QAction *> eylemler = menu->actions();
    // Actions and items are paired by index, which works because the menu was filled in list
    // order. An action inserted between them would take the right of another item; actions added
    // at the end are not touched.
    for (int i = 0; i < l.size() && i < eylemler.size(); ++i)
      eylemler.at(i)->setEnabled(l.at(i).hak.isEmpty() || hak(l.at(i).hak));
  });
}

} // namespace kres
