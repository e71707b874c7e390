/*
 * Registers a factory for each page of this module under a position number, so the card can create
 * the pages itself. It also connects the print link of the health page to the matching document
 * entry.
 */
#include "students/belgeformlar.h"
#include "students/kartsayfasi.h"
#include "students/ogrencidetay.h"
#include "students/ogrencidosya.h"
#include "students/ogrencietkinlik.h"
#include "students/ogrencifatura.h"
#include "students/ogrencisaglik.h"
#include "students/veliaile.h"

namespace kres {

// May be called repeatedly: the static flag lets the first call through, so no page is registered
// twice.
void ogrenciSayfalariniKaydet() {
  static bool kayitli = false;
  if (kayitli)
    return;
  kayitli = true;
  // The numbers leave gaps, so a page can be put between two others, as 35 is between 30 and 50.
  ogrenciKartiSayfasiEkle(10, [](OgrenciKarti &k) { return new DetaySayfasi(k); });
  ogrenciKartiSayfasiEkle(20, [](OgrenciKarti &k) { return new AileSayfasi(k); });
  ogrenciKartiSayfasiEkle(30, [](OgrenciKarti &k) -> OgrenciKartiSayfasi * {
    auto *p = new SaglikSayfasi(k);
    // The link on the page prints the same form as the menu item.
    OgrenciKarti *kart = &k;
    // The page is also the context object, so the connection ends with it. The card is held as a
    // plain pointer and must outlive the page.
    QObject::connect(p, &SaglikSayfasi::formYazdir, p, [kart] {
      for (const BelgeOgesi &o : belgeOgeleri())
        if (o.sablon == QLatin1String("saglikbilgisi.fr3"))
          belgeOgesiniCalistir(*kart, o);
    });
    return p;
  });
  ogrenciKartiSayfasiEkle(35, [](OgrenciKarti &k) { return new FaturaSayfasi(k); });
  // 40: the contracts page of the finance screens.
  ogrenciKartiSayfasiEkle(50, [](OgrenciKarti &k) { return new EtkinlikSayfasi(k); });
  ogrenciKartiSayfasiEkle(60, [](OgrenciKarti &k) { return new DosyaSayfasi(k); });
}

} // namespace kres
