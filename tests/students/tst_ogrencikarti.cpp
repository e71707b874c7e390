// The student card against a real database: its three listings, saving with
// its checks, new students that are discarded, deleting, the education log
// (F10), the age label, the questions raised when leaving fields, bad input
// and a conflicting edit from another attachment.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/ogrencikarti.h"
#include "ogrencifixture.h"
#include "students/tfrmogrenci.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using ui::msg::Icon;

namespace {

// Types a text key by key, Turkish letters included (QTest::keyClicks takes
// ASCII only).
void tusla(QWidget *w, const QString &metin) {
  for (const QChar c : metin) {
    QKeyEvent bas(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &bas);
    QKeyEvent birak(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &birak);
  }
}

struct Kart : OgrenciFixture {
  std::unique_ptr<TfrmOgrenci> kart;

  Kart() { QSettings().remove(TfrmOgrenci::sadeceAktifAyari()); }

  TfrmOgrenci &ac() {
    kart = std::make_unique<TfrmOgrenci>(db.connection());
    kart->setAttribute(Qt::WA_DeleteOnClose, false);
    return *kart;
  }

  // The names listed, in list order.
  QStringList liste() const {
    QStringList l;
    fb::Dataset *ds = kart->tblOgrenci();
    for (int r = 0; r < ds->rowCount(); ++r)
      l << ds->value(r, "ADI").toString() + " " + ds->value(r, "SOYADI").toString();
    return l;
  }

  QLineEdit *kutu(const QString &alan) const {
    return qobject_cast<QLineEdit *>(kart->genelForm()->editor(alan));
  }
  void yaz(QWidget *editor, const QString &metin) {
    auto *e = qobject_cast<QLineEdit *>(editor);
    QVERIFY(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    tusla(e, metin);
  }
  // A new student with its names typed and the status chosen.
  void yeniOgrenci(const QString &adi, const QString &soyadi) {
    kart->YeniOgrenci();
    yaz(kutu("ADI"), adi);
    yaz(kutu("SOYADI"), soyadi);
  }
  void egitim(const QString &alan, const QVariant &deger) {
    kart->tblEgitim()->setValue(alan, deger);
  }
};

} // namespace

class TestOgrenciKarti : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("yuva-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ogrencikarti"));
  }

  void listeler_data();
  void listeler();
  void listeTurkceSirada();
  void kaydetKontrolleri_data();
  void kaydetKontrolleri();
  void yeniOgrenciKaydedilirVeDoneme_Yazilir();
  void yeniOgrenciTurkceSiradaYerineGecer();
  void egitimSatiriOlmayanOgrenciIlkKayittaSatirAlir();
  void bosDonemdeKartYeniOgrenciyleAcilir();
  void kaydedilmeyenYeniOgrenciIzBirakmaz();
  void silme();
  void faturaSorusunaHayirHicbirSeySilmez();
  void egitimLoguIkinciKezYazilmaz();
  void yasEtiketi_data();
  void yasEtiketi();
  void alanlardanCikis();
  void durumVeServisAlanlari();
  void onKaydaGonder();
  void kaydedilemeyenKarakterDegerleriKorur();
  void gecersizTarihMetniKorunur();
  void baskaBilgisayarinDuzenlemesiyleCakisma();
  void sadeceAktifHatirlanir();
  void sayfaKancalari();
  void klavye();
  void kayitBilgisi();
  void listeMenusu();
  void listeMenusuSmsGonderir();
};

// Which students each listing shows (class restriction, "only active",
// cancelled shown or hidden, the second tab, the Turkish name prefix).
void TestOgrenciKarti::listeler_data() {
  QTest::addColumn<QString>("islem");
  QTest::addColumn<QStringList>("beklenen");
  // listing (no O.SUBENO): every enrolled student of the term but "İptal"
  QTest::newRow("listele") << "listele"
                           << QStringList{"Ayşe Çelik", "Ismail Demir", "Işık Yılmaz",
                                          "İsmail Kaya", "Ömer Uzak"};
  QTest::newRow("listele iptaller")
      << "listele iptal" << QStringList{"Ayşe Çelik",  "Ismail Demir", "Işık Yılmaz",
                                        "İsmail Kaya", "Ömer Uzak",    "Zeynep Ak"};
  // an empty status is not "Devam Ediyor"
  QTest::newRow("sadece aktif") << "listele aktif"
                                << QStringList{"Işık Yılmaz", "İsmail Kaya", "Ömer Uzak"};
  QTest::newRow("sınıf kısıtı") << "listele kisit"
                                << QStringList{"Ismail Demir", "Işık Yılmaz", "Ömer Uzak"};
  // the search adds the student's own branch
  QTest::newRow("ara") << "ara"
                       << QStringList{"Ayşe Çelik", "Ismail Demir", "Işık Yılmaz", "İsmail Kaya"};
  QTest::newRow("ara ıŞık") << "ara adi=ıŞık" << QStringList{"Işık Yılmaz"};
  QTest::newRow("ara i") << "ara adi=i" << QStringList{"İsmail Kaya"};
  QTest::newRow("ara I") << "ara adi=I" << QStringList{"Ismail Demir", "Işık Yılmaz"};
  QTest::newRow("ara soyadı yıl") << "ara soyadi=yıl" << QStringList{"Işık Yılmaz"};
  QTest::newRow("ara okul no") << "ara okulno=12" << QStringList{"İsmail Kaya"};
  QTest::newRow("ara sınıf") << "ara sinif=lale" << QStringList{"İsmail Kaya"};
  QTest::newRow("ara sınıf kısıtı ezer")
      << "ara sinif=lale kisit" << QStringList{"Ismail Demir", "Işık Yılmaz"};
  QTest::newRow("ara durum iptal") << "ara durum=İptal" << QStringList{"Zeynep Ak"};
  QTest::newRow("diğer kız") << "diger cinsiyet=Kız" << QStringList{"Ayşe Çelik", "Işık Yılmaz"};
  QTest::newRow("diğer tc") << "diger tc=10000000146" << QStringList{"Ismail Demir"};
  QTest::newRow("diğer tarih aralığı")
      << "diger tarih" << QStringList{"Ismail Demir", "Işık Yılmaz"};
  QTest::newRow("diğer kısıt") << "diger kisit" << QStringList{"Ismail Demir", "Işık Yılmaz"};
  // the first tab's status only lifts the "İptal" exclusion
  QTest::newRow("diğer ilk sekme durumu")
      << "diger durum=Bekliyor"
      << QStringList{"Ayşe Çelik", "Ismail Demir", "Işık Yılmaz", "İsmail Kaya", "Zeynep Ak"};
}

void TestOgrenciKarti::listeler() {
  QFETCH(QString, islem);
  QFETCH(QStringList, beklenen);
  Kart f;
  OgrenciSatiri o{"Işık", "Yılmaz", "Devam Ediyor"};
  o.kayitTarihi = QDate(2024, 9, 2);
  f.ogrenci(o);
  o = {"İsmail", "Kaya", "Devam Ediyor", f.lale};
  o.cinsiyet = "Erkek";
  const int ismail = f.ogrenci(o);
  f.db.execute("update OGRENCI set OKULNO = '12' where ID = :id", {{"id", ismail}});
  o = {"Ismail", "Demir", "Bekliyor"};
  o.cinsiyet = "Erkek";
  o.tc = "10000000146";
  o.kayitTarihi = QDate(2024, 9, 30);
  f.ogrenci(o);
  f.ogrenci({"Ayşe", "Çelik", "-"});
  o = {"Zeynep", "Ak", "İptal"};
  o.ayrilis = QDate(2024, 10, 1);
  f.ogrenci(o);
  o = {"Ömer", "Uzak", "Devam Ediyor"};
  o.sube = "2";
  o.cinsiyet = "Erkek";
  f.ogrenci(o);
  // never listed: not enrolled in the term, only in the earlier term, a prospect
  o = {"Can", "Başka", "Devam Ediyor"};
  o.kayitli = false;
  f.ogrenci(o);
  o = {"Ece", "Eski", "-"};
  o.kayitli = false;
  o.eskiDonem = true;
  f.ogrenci(o);
  o = {"Ön", "Kayıt", "Devam Ediyor"};
  o.kayitTuru = 0;
  f.ogrenci(o);

  TfrmOgrenci &k = f.ac();
  const QStringList parca = islem.split(' ');
  if (parca.contains("iptal"))
    k.iptalleriGoster()->setChecked(true);
  if (parca.contains("aktif"))
    k.sadeceAktif()->setChecked(true);
  if (parca.contains("kisit"))
    kres::session().classRestriction = f.papatya;
  for (const QString &p : parca) {
    const QString deger = p.section('=', 1);
    if (p.startsWith("adi="))
      k.araAdi()->setText(deger);
    else if (p.startsWith("soyadi="))
      k.araSoyadi()->setText(deger);
    else if (p.startsWith("okulno="))
      k.araOkulNo()->setText(deger);
    else if (p.startsWith("sinif="))
      k.araSinif()->setCurrentIndex(k.araSinif()->findText("Lale"));
    else if (p.startsWith("durum="))
      k.araKayitDurumu()->setCurrentText(deger);
    else if (p.startsWith("cinsiyet="))
      k.araCinsiyet()->setCurrentText(deger);
    else if (p.startsWith("tc="))
      k.araTcKimlikNo()->setText(deger);
    else if (p == "tarih") {
      k.kayitBaslangic()->setDate(QDate(2024, 9, 1));
      k.kayitBitis()->setDate(QDate(2024, 9, 30));
    }
  }
  if (parca.first() == "listele")
    k.TumOgrencileriListele();
  else if (parca.first() == "ara")
    k.Ara();
  else
    k.DigerAra();
  QStringList bulunan = f.liste();
  bulunan.sort();
  beklenen.sort();
  QCOMPARE(bulunan, beklenen);
  QCOMPARE(k.ogrenciSayisiMetni(), QString("Öğrenci Sayısı: %1").arg(beklenen.size()));
  QVERIFY(f.mesajlar().isEmpty());
}

void TestOgrenciKarti::listeTurkceSirada() {
  Kart f;
  for (const char *ad : {"Zeki", "İpek", "Işıl", "Çınar", "Ilgaz", "Cem", "Ömer", "Oya", "Şule"})
    f.ogrenci({QString::fromUtf8(ad), "Test", "Devam Ediyor"});
  f.ogrenci({"Işıl", "Acar", "Devam Ediyor"});
  f.ac().TumOgrencileriListele();
  QCOMPARE(f.liste(),
           (QStringList{"Cem Test", "Çınar Test", "Ilgaz Test", "Işıl Acar", "Işıl Test",
                        "İpek Test", "Oya Test", "Ömer Test", "Şule Test", "Zeki Test"}));
}

// The six checks of "Kaydet" in their order, with their texts, captions and
// focus; a refused save stores nothing and leaves the values on the card.
void TestOgrenciKarti::kaydetKontrolleri_data() {
  QTest::addColumn<QString>("adi");
  QTest::addColumn<QString>("soyadi");
  QTest::addColumn<QString>("durumu");
  QTest::addColumn<QDate>("tarih");
  QTest::addColumn<QDate>("dogum");
  QTest::addColumn<QString>("mesaj");
  QTest::addColumn<QString>("baslik");
  QTest::addColumn<QString>("odak");
  const int yil = QDate::currentDate().year();
  const QString tarihMesaji = "\"Tarih\" Alanını Boş Bırakamazsınız!";
  QTest::newRow("adı boş") << ""
                           << "Kaya"
                           << "Devam Ediyor" << QDate() << QDate() << "Eksik Bilgi Girdiniz!"
                           << "Uyarı"
                           << "ADI";
  QTest::newRow("soyadı boş") << "Ali"
                              << ""
                              << "Devam Ediyor" << QDate() << QDate() << "Eksik Bilgi Girdiniz!"
                              << "Uyarı"
                              << "SOYADI";
  QTest::newRow("tamamladı tarihsiz") << "Ali"
                                      << "Kaya"
                                      << "Tamamladı" << QDate() << QDate() << tarihMesaji << "Uyarı"
                                      << "AYRILISTARIHI";
  QTest::newRow("dondurdu tarihsiz") << "Ali"
                                     << "Kaya"
                                     << "Dondurdu" << QDate() << QDate() << tarihMesaji << "Uyarı"
                                     << "AYRILISTARIHI";
  QTest::newRow("iptal tarihsiz") << "Ali"
                                  << "Kaya"
                                  << "İptal" << QDate() << QDate() << tarihMesaji << "Uyarı"
                                  << "AYRILISTARIHI";
  QTest::newRow("durum boş") << "Ali"
                             << "Kaya"
                             << "" << QDate() << QDate() << "\"Durumu\" Alanını Boş Bırakamazsınız!"
                             << "Uyarı"
                             << "DURUMU";
  QTest::newRow("1939") << "Ali"
                        << "Kaya"
                        << "Devam Ediyor" << QDate() << QDate(1939, 12, 31)
                        << "Doğum Tarihini Yanlış Girdiniz!"
                        << "Bilgi"
                        << "DOGUMTARIHI";
  QTest::newRow("gelecek yıl")
      << "Ali"
      << "Kaya"
      << "Devam Ediyor" << QDate() << QDate(yil + 1, 1, 1)
      << "Doğum Tarihini Yanlış Girdiniz!\rGirdiğiniz Tarih bugünden büyük."
      << "Bilgi"
      << "DOGUMTARIHI";
  // the ones that pass
  QTest::newRow("bekliyor tarihsiz") << "Ali"
                                     << "Kaya"
                                     << "Bekliyor" << QDate() << QDate() << ""
                                     << ""
                                     << "";
  QTest::newRow("bu yılın sonu") << "Ali"
                                 << "Kaya"
                                 << "Devam Ediyor" << QDate() << QDate(yil, 12, 31) << ""
                                 << ""
                                 << "";
  QTest::newRow("1940") << "Ali"
                        << "Kaya"
                        << "Devam Ediyor" << QDate() << QDate(1940, 1, 1) << ""
                        << ""
                        << "";
  QTest::newRow("tamamladı tarihli") << "Ali"
                                     << "Kaya"
                                     << "Tamamladı" << QDate(2024, 6, 14) << QDate() << ""
                                     << ""
                                     << "";
}

void TestOgrenciKarti::kaydetKontrolleri() {
  QFETCH(QString, adi);
  QFETCH(QString, soyadi);
  QFETCH(QString, durumu);
  QFETCH(QDate, tarih);
  QFETCH(QDate, dogum);
  QFETCH(QString, mesaj);
  QFETCH(QString, baslik);
  QFETCH(QString, odak);
  Kart f;
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  k.activateWindow();
  f.yeniOgrenci(adi, soyadi);
  f.egitim("DURUMU", durumu.isEmpty() ? QVariant() : QVariant(durumu));
  f.egitim("AYRILISTARIHI", tarih);
  k.tblOgrenci()->setValue("DOGUMTARIHI", dogum);
  f.mesajlar();
  const bool kaydedildi = k.Kaydet();
  const int satir = f.db.scalar("select count(*) from OGRENCI").toInt();
  if (mesaj.isEmpty()) {
    QVERIFY(kaydedildi);
    QCOMPARE(satir, 1);
    QCOMPARE(f.sonMesaj().text, QString("Bilgiler Kaydedildi."));
    QCOMPARE(f.sonMesaj().caption, QString("Bilgi"));
    QCOMPARE(k.kayitdurum(), QString("Düzenleme"));
    return;
  }
  QVERIFY(!kaydedildi);
  QCOMPARE(satir, 0);
  const auto m = f.sonMesaj();
  QCOMPARE(m.text, mesaj);
  QCOMPARE(m.caption, baslik);
  QCOMPARE(m.icon, Icon::Warning);
  QCOMPARE(ui::msg::shown().size(), 1);
  QCOMPARE(k.kayitdurum(), QString("Yeni Kayıt"));
  QCOMPARE(f.kutu("ADI")->text(), adi);
  QCOMPARE(f.kutu("SOYADI")->text(), soyadi);
  QCOMPARE(k.sayfalar()->currentIndex(), 0);
  ui::FieldForm *form = odak == "AYRILISTARIHI" || odak == "DURUMU" ? k.sinifForm() : k.genelForm();
  QWidget *odakta = QApplication::focusWidget();
  QVERIFY(odakta);
  QVERIFY2(odakta == form->editor(odak) || form->editor(odak)->isAncestorOf(odakta),
           qPrintable(odakta->accessibleName()));
}

// A student saved new takes its place in the list in Turkish order (first
// name, then surname), as reading the list again would show it, and stays
// the selected student.
void TestOgrenciKarti::yeniOgrenciTurkceSiradaYerineGecer() {
  Kart f;
  for (const char *ad : {"Ceren", "Çağla", "Deniz", "İlker", "Irmak", "Zeynep"})
    f.ogrenci({QString::fromUtf8(ad), "Kaya", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  const QStringList okunan = f.liste();
  struct Durum {
    const char *adi, *soyadi;
  };
  for (const Durum &d : {Durum{"Cemre", "Kaya"}, Durum{"Ilgın", "Kaya"}, Durum{"Çağla", "Ak"},
                         Durum{"Ömer", "Kaya"}, Durum{"Aslı", "Kaya"}}) {
    f.yeniOgrenci(QString::fromUtf8(d.adi), QString::fromUtf8(d.soyadi));
    f.egitim("SINIFI", f.papatya);
    QVERIFY(k.Kaydet());
    const qint64 id = k.ogrenciId();
    const QStringList gosterilen = f.liste();
    QCOMPARE(k.tblOgrenci()->currentId(), id);
    k.TumOgrencileriListele();
    QCOMPARE(gosterilen, f.liste()); // the order the list read again has
  }
  QCOMPARE(f.liste().size(), okunan.size() + 5);
  QStringList beklenen{"Aslı Kaya",  "Cemre Kaya", "Ceren Kaya", "Çağla Ak",
                       "Çağla Kaya", "Deniz Kaya", "Ilgın Kaya", "Irmak Kaya",
                       "İlker Kaya", "Ömer Kaya",  "Zeynep Kaya"};
  QCOMPARE(f.liste(), beklenen);
}

void TestOgrenciKarti::yeniOgrenciKaydedilirVeDoneme_Yazilir() {
  Kart f;
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  f.yeniOgrenci("Deniz", "Öztürk");
  QCOMPARE(k.kayitdurum(), QString("Yeni Kayıt"));
  const qint64 id = k.ogrenciId();
  QVERIFY(id > 0); // drawn at once, before anything is stored
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :id", {{"id", id}}).toInt(), 0);
  f.yaz(f.kutu("OKULNO"), "145");
  f.yaz(f.kutu("OZELALAN3"), "çilek");
  QCOMPARE(f.kutu("OZELALAN3")->text(), QString("ÇİLEK"));
  f.egitim("SINIFI", f.lale);
  f.egitim("OGRENIMSEKLI", f.tamGun);
  QVERIFY(k.Kaydet());
  QCOMPARE(k.ogrenciId(), id);
  QCOMPARE(k.windowTitle(), QString("Öğrenci Kartı - Deniz Öztürk"));
  QCOMPARE(k.sinifAdi(), QString("Lale"));

  const auto o = f.db.rows("select * from OGRENCI where ID = :id", {{"id", id}});
  QCOMPARE(o.size(), 1);
  QCOMPARE(o[0]["KAYITTURU"].toInt(), 1);
  QCOMPARE(o[0]["SUBENO"].toString(), QString("1"));
  QCOMPARE(o[0]["KAYDIALAN"].toString(), QString("MERVE"));
  QCOMPARE(o[0]["OZELALAN3"].toString(), QString("ÇİLEK"));
  const auto e = f.db.rows("select * from EGITIMLER where OGRENCIID = :id", {{"id", id}});
  QCOMPARE(e.size(), 1);
  QCOMPARE(e[0]["DONEMI"].toInt(), f.donem);
  QCOMPARE(e[0]["SINIFI"].toInt(), f.lale);
  QCOMPARE(e[0]["OGRENIMSEKLI"].toInt(), f.tamGun);
  QCOMPARE(e[0]["DURUMU"].toString(), QString("Devam Ediyor"));
  QCOMPARE(e[0]["SUBENO"].toString(), QString("1"));
  QCOMPARE(e[0]["KAYDIALAN"].toString(), QString("MERVE"));
  QCOMPARE(e[0]["OKULNO"].toString(), QString("145"));
  QCOMPARE(f.db.scalar("select count(*) from DONEMOGRENCI where OGRENCIID = :id and DONEM = :d",
                       {{"id", id}, {"d", f.donem}})
               .toInt(),
           1);

  // A second save edits the same rows in place and enrols nobody twice.
  f.egitim("DURUMU", "Dondurdu");
  f.egitim("AYRILISTARIHI", QDate(2025, 1, 10));
  f.egitim("AYRILISNEDENI", "Taşındı");
  QVERIFY(k.Kaydet());
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLER").toInt(), 2);
  QCOMPARE(f.db.scalar("select AYRILISNEDENI from EGITIMLER where OGRENCIID = :id", {{"id", id}})
               .toString(),
           QString("Taşındı"));
  QCOMPARE(
      f.db.scalar("select count(*) from DONEMOGRENCI where OGRENCIID = :id", {{"id", id}}).toInt(),
      1);
}

void TestOgrenciKarti::egitimSatiriOlmayanOgrenciIlkKayittaSatirAlir() {
  Kart f;
  const int id = f.ogrenci({"Ayşe", "Çelik", "-"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  QCOMPARE(f.liste(), QStringList{"Ayşe Çelik"});
  QCOMPARE(k.ogrenciId(), qint64(id));
  f.egitim("SINIFI", f.papatya);
  QVERIFY(k.Kaydet());
  const auto e = f.db.rows("select * from EGITIMLER where OGRENCIID = :id", {{"id", id}});
  QCOMPARE(e.size(), 1);
  QCOMPARE(e[0]["SINIFI"].toInt(), f.papatya);
  QCOMPARE(e[0]["DONEMI"].toInt(), f.donem);
  QCOMPARE(f.db.scalar("select count(*) from DONEMOGRENCI").toInt(), 1);
}

void TestOgrenciKarti::bosDonemdeKartYeniOgrenciyleAcilir() {
  Kart f;
  TfrmOgrenci &k = f.ac();
  k.ac();
  QCOMPARE(k.kayitdurum(), QString("Yeni Kayıt"));
  QCOMPARE(k.tblOgrenci()->rowCount(), 1);
  f.yaz(f.kutu("ADI"), "Elif");
  f.yaz(f.kutu("SOYADI"), "Şahin");
  QVERIFY(k.Kaydet());
  k.TumOgrencileriListele();
  QCOMPARE(f.liste(), QStringList{"Elif Şahin"});
}

// "Yeni Öğrenci" again, "Hayır" when leaving for the list, and closing the
// card each leave no row behind; "Hayır" to "Devam Etmek İstiyor musunuz?"
// keeps the new student on the card.
void TestOgrenciKarti::kaydedilmeyenYeniOgrenciIzBirakmaz() {
  Kart f;
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();

  f.yeniOgrenci("Deniz", "Öztürk");
  ui::msg::script({false});
  k.YeniOgrenci();
  QCOMPARE(f.sonMesaj().text,
           QString("Kaydedilmemiş Bilgileriniz Mevcut!\rDevam Etmek İstiyor musunuz?"));
  QCOMPARE(f.sonMesaj().caption, QString("Onay"));
  QCOMPARE(f.kutu("ADI")->text(), QString("Deniz"));
  ui::msg::script({true});
  k.YeniOgrenci();
  QCOMPARE(f.kutu("ADI")->text(), QString());
  QCOMPARE(k.tblOgrenci()->rowCount(), 2); // the listed student and the new blank one

  f.yaz(f.kutu("ADI"), "Can");
  ui::msg::script({false});
  k.grdOgrenciEnter();
  QCOMPARE(f.sonMesaj().text,
           QString("Kaydedilmemiş Bilgileriniz Mevcut!\rKaydetmek İstiyor musunuz?"));
  QCOMPARE(k.kayitdurum(), QString("Düzenleme"));
  QCOMPARE(f.liste(), QStringList{"Işık Yılmaz"});

  f.yeniOgrenci("Ece", "Kara");
  k.close();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 1);
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLER").toInt(), 1);
  QCOMPARE(f.db.scalar("select count(*) from DONEMOGRENCI").toInt(), 1);

  // "Evet" on leaving for the list saves as "Kaydet" does.
  TfrmOgrenci &k2 = f.ac();
  k2.TumOgrencileriListele();
  f.yeniOgrenci("Ece", "Kara");
  ui::msg::script({true});
  k2.grdOgrenciEnter();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 2);
  QCOMPARE(k2.kayitdurum(), QString("Düzenleme"));
}

void TestOgrenciKarti::silme() {
  Kart f;
  OgrenciSatiri iki{"Işık", "Yılmaz", "Devam Ediyor"};
  iki.eskiDonem = true;
  const int ikiDonemli = f.ogrenci(iki);
  const int tekDonemli = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();

  QVERIFY(k.tblOgrenci()->locateId(tekDonemli));
  ui::msg::script({false});
  k.OgrenciSil();
  QCOMPARE(f.sonMesaj().text, QString("Öğrenciyi Silmek İstiyor musunuz?"));
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 2);

  ui::msg::script({true});
  k.OgrenciSil();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :id", {{"id", tekDonemli}}).toInt(),
           0);
  // only the student row goes
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLER where OGRENCIID = :id", {{"id", tekDonemli}})
               .toInt(),
           1);
  QCOMPARE(f.liste(), QStringList{"Işık Yılmaz"});

  ui::msg::script({true});
  k.OgrenciSil();
  QCOMPARE(f.mesajlar().last(), QString("Öğrenci aktif dönemden silindi."));
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :id", {{"id", ikiDonemli}}).toInt(),
           1);
  QCOMPARE(f.db.scalar("select DONEM from DONEMOGRENCI where OGRENCIID = :id", {{"id", ikiDonemli}})
               .toInt(),
           f.eskiDonem);
  QVERIFY(f.liste().isEmpty());
  QCOMPARE(k.kayitdurum(), QString("Düzenleme"));
}

void TestOgrenciKarti::faturaSorusunaHayirHicbirSeySilmez() {
  Kart f;
  const int id = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  f.db.execute("insert into FATURA (SUBENO, ILISKILIOGRENCI) values ('1', :id)", {{"id", id}});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  ui::msg::script({true, false});
  k.OgrenciSil();
  QCOMPARE(f.mesajlar(), (QStringList{"Öğrenciyi Silmek İstiyor musunuz?",
                                      "Öğrencinin Faturaları Bulunmakta!\rYinede Silmek İstiyor "
                                      "musunuz?"}));
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 1);
  ui::msg::script({true, true});
  k.OgrenciSil();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 0);
}

// Three students, one "Tamamladı": four log rows; F10 again adds none.
void TestOgrenciKarti::egitimLoguIkinciKezYazilmaz() {
  Kart f;
  const int a = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  OgrenciSatiri t{"Ayşe", "Çelik", "Tamamladı", f.lale};
  t.ayrilis = QDate(2025, 2, 28);
  const int b = f.ogrenci(t);
  const int c = f.ogrenci({"Can", "Demir", "-"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  k.show();
  k.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&k));
  QTest::keyClick(k.genelForm()->editor("ADI"), Qt::Key_F10);
  const auto log = f.db.rows("select * from EGITIMLOG order by ID");
  QCOMPARE(log.size(), 4);
  const QDate bugun = QDate::currentDate(); // KAYITTARIHI of the fixture rows
  auto satir = [&](int i, int ogr, const QDate &tarih, const QVariant &sinif, const QString &d) {
    QCOMPARE(log[i]["OGRENCIID"].toInt(), ogr);
    QCOMPARE(log[i]["TARIH"].toDate(), tarih);
    QCOMPARE(log[i]["SINIFI"], sinif);
    QCOMPARE(log[i]["DURUMU"].toString(), d);
    QCOMPARE(log[i]["DONEMI"].toInt(), f.donem);
    QCOMPARE(log[i]["SUBENO"].toString(), QString("1"));
  };
  // list order: Ayşe, Can, Işık
  satir(0, b, bugun, f.lale, "Devam Ediyor");
  satir(1, b, QDate(2025, 2, 28), f.lale, "Tamamladı");
  satir(2, c, bugun, QVariant(), "Devam Ediyor");
  satir(3, a, bugun, f.papatya, "Devam Ediyor");
  QCOMPARE(k.EgitimLogYaz(), 0);
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLOG").toInt(), 4);
}

void TestOgrenciKarti::yasEtiketi_data() {
  QTest::addColumn<QDate>("dogum");
  QTest::addColumn<QString>("etiket");
  QTest::newRow("20.03.2019") << QDate(2019, 3, 20) << " 5 Yaş  1 Ay 20 Gün";
  QTest::newRow("10.08.2019") << QDate(2019, 8, 10) << " 4 Yaş  9 Ay 0 Gün";
  QTest::newRow("20.05.2019") << QDate(2019, 5, 20) << " 4 Yaş  11 Ay 20 Gün";
  QTest::newRow("10.05.2019") << QDate(2019, 5, 10) << " 4 Yaş  12 Ay 0 Gün";
  QTest::newRow("25.02.2024") << QDate(2024, 2, 25) << " 0 Yaş  2 Ay 15 Gün";
  QTest::newRow("onuncu yaş günü") << QDate(2014, 5, 10) << " 9 Yaş  12 Ay 0 Gün";
  QTest::newRow("doğum tarihi yok") << QDate() << "";
}

void TestOgrenciKarti::yasEtiketi() {
  QFETCH(QDate, dogum);
  QFETCH(QString, etiket);
  Kart f;
  const int id = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  f.db.execute("update OGRENCI set DOGUMTARIHI = :d where ID = :id", {{"d", dogum}, {"id", id}});
  TfrmOgrenci &k = f.ac();
  k.setBugun(QDate(2024, 5, 10));
  k.TumOgrencileriListele();
  QCOMPARE(k.yasMetni(), etiket);
  const auto labels = k.findChildren<QLabel *>();
  bool bulundu = false;
  for (QLabel *l : labels)
    if (l->accessibleName() == "Yaş")
      bulundu = l->text() == etiket;
  QVERIFY(bulundu);
}

// Leaving "Soyadı" on a new student whose name is stored asks; "Hayır" puts
// the focus back. Leaving a wrong "TC Kimlik No" warns. Neither blocks saving.
void TestOgrenciKarti::alanlardanCikis() {
  Kart f;
  OgrenciSatiri eski{"Ali", "Veli", "-"};
  eski.kayitTuru = 0; // any kind and branch counts
  eski.sube = "2";
  eski.kayitli = false;
  f.ogrenci(eski);
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  k.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&k));
  k.TumOgrencileriListele();
  f.yeniOgrenci("Ali", "Veli");

  ui::msg::script({false});
  f.kutu("SOYADI")->setFocus();
  f.kutu("TCKIMLIKNO")->setFocus(Qt::TabFocusReason);
  QCOMPARE(f.mesajlar(), QStringList{"Ali Veli İsimli bir Öğrenciyi daha önce Kaydettiniz!\r"
                                     "Devam Etmek İstiyor musunuz?"});
  QCOMPARE(QApplication::focusWidget(), f.kutu("SOYADI"));

  f.yaz(f.kutu("SOYADI"), "Velioğlu");
  k.edtSoyadiExit();
  QVERIFY(f.mesajlar().isEmpty());

  f.yaz(f.kutu("TCKIMLIKNO"), "1234567890");
  f.kutu("TCKIMLIKNO")->setFocus();
  f.kutu("OKULNO")->setFocus(Qt::TabFocusReason);
  QCOMPARE(f.sonMesaj().text, QString("TC Kimlik Numarasını Yanlış Girdiniz!"));
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(QApplication::focusWidget(), f.kutu("TCKIMLIKNO"));
  f.mesajlar();
  f.yaz(f.kutu("TCKIMLIKNO"), "10000000146");
  k.edtTcKimlikNoExit();
  QVERIFY(f.mesajlar().isEmpty());
  f.yaz(f.kutu("TCKIMLIKNO"), "1000000014");
  QVERIFY(k.Kaydet()); // a wrong number does not stop the save
  QCOMPARE(f.db.scalar("select TCKIMLIKNO from OGRENCI where SOYADI = 'Velioğlu'").toString(),
           QString("1000000014"));
}

void TestOgrenciKarti::durumVeServisAlanlari() {
  Kart f;
  f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  struct Durum {
    const char *durum;
    bool tarih, sebep;
  };
  for (const Durum &d :
       {Durum{"İptal", true, true}, Durum{"Dondurdu", true, true}, Durum{"Tamamladı", true, false},
        Durum{"Bekliyor", false, false}, Durum{"Devam Ediyor", false, false}}) {
    auto *combo = qobject_cast<QComboBox *>(k.sinifForm()->editor("DURUMU"));
    const int i = combo->findText(QString::fromUtf8(d.durum));
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
    QCOMPARE(k.ayrilisTarihiGorunur(), d.tarih);
    QCOMPARE(k.ayrilisNedeniGorunur(), d.sebep);
    QCOMPARE(k.sinifForm()->editor("AYRILISTARIHI")->isVisibleTo(&k), d.tarih);
    QCOMPARE(k.sinifForm()->editor("AYRILISNEDENI")->isVisibleTo(&k), d.sebep);
  }
  QVERIFY(!k.servisGuzergahiEtkin());
  QCheckBox *servisli = nullptr;
  for (QCheckBox *c : k.findChildren<QCheckBox *>())
    if (c->text() == "Servis Hizmeti Alacak")
      servisli = c;
  QVERIFY(servisli);
  servisli->click();
  QVERIFY(k.servisGuzergahiEtkin());
  QWidget *guzergah = nullptr;
  for (QWidget *w : k.findChildren<QWidget *>())
    if (w->accessibleName() == "Servis Güzergahı" && qobject_cast<QComboBox *>(w))
      guzergah = w;
  QVERIFY(guzergah && guzergah->isEnabled());
  servisli->click();
  QVERIFY(!guzergah->isEnabled());
}

void TestOgrenciKarti::onKaydaGonder() {
  Kart f;
  OgrenciSatiri o{"Ayşe", "Çelik", "Devam Ediyor"};
  const int id = f.ogrenci(o);
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  QVERIFY(k.tblOgrenci()->locateId(id));
  ui::msg::script({true});
  k.OnKaydaGonder();
  QCOMPARE(f.mesajlar(), (QStringList{"Kişi Önkayıt Bölümüne Aktarılacak Onaylıyor musunuz?",
                                      "Kişi Aktarıldı."}));
  QCOMPARE(f.db.scalar("select KAYITTURU from OGRENCI where ID = :id", {{"id", id}}).toInt(), 0);
  QCOMPARE(
      f.db.scalar("select count(*) from DONEMOGRENCI where OGRENCIID = :id", {{"id", id}}).toInt(),
      1);
  QCOMPARE(f.liste(), QStringList{"Işık Yılmaz"});
}

// A character the code page cannot hold: a warning names the field by its
// caption, the card keeps every value and a corrected save goes through.
void TestOgrenciKarti::kaydedilemeyenKarakterDegerleriKorur() {
  Kart f;
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  f.yeniOgrenci("Ali", "Kaya☂");
  f.egitim("SINIFI", f.papatya);
  QVERIFY(!k.Kaydet());
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(f.sonMesaj().text, QString("'Soyadı' alanına \"☂\" karakteri kaydedilemez"));
  f.yaz(f.kutu("SOYADI"), "Kaya");
  f.yaz(f.kutu("DOGUMYERI"), "İzmir ☃");
  QVERIFY(!k.Kaydet());
  const auto m = f.sonMesaj();
  QCOMPARE(m.caption, QString("Uyarı"));
  QCOMPARE(m.text, QString("'Doğum Yeri' alanına \"☃\" karakteri kaydedilemez"));
  QCOMPARE(f.kutu("ADI")->text(), QString("Ali"));
  QCOMPARE(f.kutu("DOGUMYERI")->text(), QString("İzmir ☃"));
  QCOMPARE(k.kayitdurum(), QString("Yeni Kayıt"));
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 0);
  f.yaz(f.kutu("DOGUMYERI"), "İzmir");
  QVERIFY(k.Kaydet());
  QCOMPARE(f.db.scalar("select DOGUMYERI from OGRENCI").toString(), QString("İzmir"));
  QCOMPARE(f.db.scalar("select SINIFI from EGITIMLER").toInt(), f.papatya);

  // The same in a search box: the message, and the list shown before stays.
  f.mesajlar();
  k.araAdi()->setText("Ali ☃");
  k.Ara();
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(f.mesajlar().size(), 1);
  QCOMPARE(f.liste(), QStringList{"Ali Kaya"});
  QCOMPARE(k.araAdi()->text(), QString("Ali ☃"));
}

void TestOgrenciKarti::gecersizTarihMetniKorunur() {
  Kart f;
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  k.TumOgrencileriListele();
  f.yeniOgrenci("Ali", "Kaya");
  auto *dogum = qobject_cast<ui::DateEdit *>(k.genelForm()->editor("DOGUMTARIHI"));
  QVERIFY(dogum);
  dogum->setFocus();
  dogum->setCursorPosition(0);
  tusla(dogum, "31022019");
  const QString yazilan = dogum->text();
  const QString mesaj = "\"Doğum Tarihi\" Alanına Yanlış Tarih Girdiniz!";
  // Leaving the field keeps what was typed, says so and comes back to it.
  f.mesajlar();
  f.kutu("OKULNO")->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(ui::msg::shown().size(), 1);
  QCOMPARE(f.sonMesaj().text, mesaj);
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(dogum->text(), yazilan);
  QVERIFY(dogum->hasFocus());
  // Saving says the same, not the message for a year before 1940.
  QVERIFY(!k.Kaydet());
  QCOMPARE(f.sonMesaj().text, mesaj);
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(dogum->text(), yazilan);
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 0);
  dogum->setFocus();
  dogum->setCursorPosition(0);
  tusla(dogum, "28022019");
  QVERIFY(k.Kaydet());
  QCOMPARE(f.db.scalar("select DOGUMTARIHI from OGRENCI").toDate(), QDate(2019, 2, 28));
}

// Two attachments edit one student. The card's save meets the other's
// uncommitted change: it shows the server's message, keeps the typed values
// and stays usable; once the other side commits, saving again stores the
// card's change without losing the other's.
void TestOgrenciKarti::baskaBilgisayarinDuzenlemesiyleCakisma() {
  Kart f;
  const int id = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();

  fb::Connection diger = f.db.openSecondConnection();
  fb::Transaction t(diger);
  fb::Query::execute(t, "update OGRENCI set OGRENCICEPTEL = '05321234567' where ID = :id",
                     {{"id", id}});

  f.yaz(f.kutu("ADI"), "Ayşegül");
  QVERIFY(!k.Kaydet());
  const auto m = f.sonMesaj();
  QVERIFY2(!m.text.isEmpty() && m.text != "Bilgiler Kaydedildi.", qPrintable(m.text));
  QCOMPARE(f.kutu("ADI")->text(), QString("Ayşegül"));
  QVERIFY(k.tblOgrenci()->isModified());

  t.commit();
  QVERIFY(k.Kaydet());
  const auto r = f.db.rows("select ADI, OGRENCICEPTEL from OGRENCI where ID = :id", {{"id", id}});
  QCOMPARE(r[0]["ADI"].toString(), QString("Ayşegül"));
  QCOMPARE(r[0]["OGRENCICEPTEL"].toString(), QString("05321234567"));

  // Deleting a row the other computer holds: its message, the student stays
  // in the list and in the database, and a later delete goes through.
  fb::Transaction t2(diger);
  fb::Query::execute(t2, "update OGRENCI set OGRENCIISTEL = '02121234567' where ID = :id",
                     {{"id", id}});
  f.mesajlar();
  ui::msg::script({true});
  k.OgrenciSil();
  QCOMPARE(f.mesajlar().size(), 2); // the question, then the server's message
  QCOMPARE(f.liste(), QStringList{"Ayşegül Çelik"});
  t2.commit();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :id", {{"id", id}}).toInt(), 1);
  ui::msg::script({true});
  k.OgrenciSil();
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :id", {{"id", id}}).toInt(), 0);
  QVERIFY(f.liste().isEmpty());
}

void TestOgrenciKarti::sadeceAktifHatirlanir() {
  Kart f;
  f.ac().sadeceAktif()->setChecked(true);
  f.kart.reset();
  QVERIFY(f.ac().sadeceAktif()->isChecked());
  f.kart->sadeceAktif()->setChecked(false);
  f.kart.reset();
  QVERIFY(!f.ac().sadeceAktif()->isChecked());
}

namespace {

// A page of another subsystem, as the card sees it.
struct SahteSayfa : kres::OgrenciKartiSayfasi {
  SahteSayfa(QString b, bool g) : m_baslik(std::move(b)), m_gerekli(g) {}
  QString baslik() const override { return m_baslik; }
  QWidget *widget() override { return m_widget; }
  bool kayitliOgrenciGerekir() const override { return m_gerekli; }
  void ogrenciDegisti(qint64 id) override { ogrenci = id; }
  void gosteriliyor() override { ++gosterilme; }
  void kaydet(qint64 id) override {
    if (hataVer) {
      hataVer = false;
      throw fb::Error(QStringLiteral("sayfa yazılamadı"));
    }
    kaydedilen << id;
  }
  void geriAlindi() override { ++geriAlma; }
  fb::AbstractDataset *veri(const QString &tablo) override {
    return tablo == QLatin1String("ANNEBILGISI") ? &anne : nullptr;
  }
  QString m_baslik;
  bool m_gerekli;
  QWidget *m_widget = new QWidget; // the card's tabs own it
  qint64 ogrenci = -1;
  int gosterilme = 0, geriAlma = 0;
  bool hataVer = false;
  QList<qint64> kaydedilen;
  fb::MemoryDataset anne{{QStringLiteral("ADISOYADI")}};
};

} // namespace

// Pages added by other subsystems follow the current student, are written by
// "Kaydet" (a failing page commits nothing and the next save goes through),
// forget their rows on a rollback, and a page that needs a stored student is
// refused for a new one.
void TestOgrenciKarti::sayfaKancalari() {
  QList<SahteSayfa *> sayfalar;
  kres::ogrenciKartiSayfalari().clear();
  const auto temizle = qScopeGuard([] { kres::ogrenciKartiSayfalari().clear(); });
  kres::ogrenciKartiSayfasiEkle(20, [&](kres::OgrenciKarti &) {
    sayfalar << new SahteSayfa(QStringLiteral("Sözleşmeler"), true);
    return sayfalar.last();
  });
  kres::ogrenciKartiSayfasiEkle(10, [&](kres::OgrenciKarti &) {
    sayfalar << new SahteSayfa(QStringLiteral("Veli ve Aile Bilgileri"), false);
    return sayfalar.last();
  });
  {
    Kart f;
    const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
    TfrmOgrenci &k = f.ac();
    QCOMPARE(k.sayfalar()->count(), 3);
    QCOMPARE(k.sayfalar()->tabText(1), QString("Veli ve Aile Bilgileri"));
    SahteSayfa *aile = sayfalar.at(0), *sozlesme = sayfalar.at(1);
    k.TumOgrencileriListele();
    QCOMPARE(aile->ogrenci, qint64(id));
    QCOMPARE(kres::acikOgrenciKarti(), static_cast<kres::OgrenciKarti *>(&k));
    QCOMPARE(k.sayfaVerisi("ANNEBILGISI"), static_cast<fb::AbstractDataset *>(&aile->anne));
    QCOMPARE(k.sayfaVerisi("OGRENCI"), static_cast<fb::AbstractDataset *>(k.tblOgrenci()));

    k.sayfalar()->setCurrentIndex(2);
    QCOMPARE(k.sayfalar()->currentIndex(), 2);
    QCOMPARE(sozlesme->gosterilme, 1);
    k.sayfalar()->setCurrentIndex(0);

    f.yeniOgrenci("Deniz", "Öztürk");
    QVERIFY(aile->geriAlma > 0);
    const qint64 yeni = k.ogrenciId();
    QCOMPARE(aile->ogrenci, yeni);
    k.sayfalar()->setCurrentIndex(2);
    QCOMPARE(f.sonMesaj().text, QString("Öncelikle Öğrenciyi Kaydetmelisiniz!"));
    QCOMPARE(k.sayfalar()->currentIndex(), 0);
    QCOMPARE(sozlesme->gosterilme, 1);
    k.sayfalar()->setCurrentIndex(1); // a page without that need opens
    QCOMPARE(k.sayfalar()->currentIndex(), 1);

    aile->hataVer = true;
    QVERIFY(!k.Kaydet());
    QCOMPARE(f.sonMesaj().text, QString("sayfa yazılamadı"));
    QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 1);
    QVERIFY(k.Kaydet());
    QCOMPARE(aile->kaydedilen, QList<qint64>{yeni});
    QCOMPARE(sozlesme->kaydedilen, QList<qint64>{yeni});
    QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 2);
    QCOMPARE(f.db.scalar("select count(*) from EGITIMLER").toInt(), 2);
  }
  QCOMPARE(kres::acikOgrenciKarti(), nullptr);
}

// Enter and the arrows move between the card's fields; Enter in a search box
// searches and keeps the focus there.
void TestOgrenciKarti::klavye() {
  Kart f;
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.show();
  k.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&k));
  k.TumOgrencileriListele();
  f.kutu("ADI")->setFocus();
  QTest::keyClick(f.kutu("ADI"), Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), f.kutu("SOYADI"));
  QTest::keyClick(f.kutu("SOYADI"), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), f.kutu("TCKIMLIKNO"));
  QTest::keyClick(f.kutu("TCKIMLIKNO"), Qt::Key_Up);
  QCOMPARE(QApplication::focusWidget(), f.kutu("SOYADI"));

  k.araAdi()->setFocus();
  k.araAdi()->setText(QStringLiteral("ış"));
  QTest::keyClick(k.araAdi(), Qt::Key_Return);
  QCOMPARE(f.liste(), QStringList{"Işık Yılmaz"});
  QCOMPARE(QApplication::focusWidget(), k.araAdi());
  // The arrows move between the search boxes, Enter too outside the three
  // boxes that search.
  QTest::keyClick(k.araAdi(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), k.araSoyadi());
  QTest::keyClick(k.araSoyadi(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), k.araKayitDurumu());
  QTest::keyClick(k.araKayitDurumu(), Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), k.sadeceAktif());
  QTest::keyClick(k.sadeceAktif(), Qt::Key_Up);
  QCOMPARE(QApplication::focusWidget(), k.araKayitDurumu());
  QCOMPARE(k.araKayitDurumu()->currentIndex(), 0);
}

void TestOgrenciKarti::kayitBilgisi() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.db.execute("update OGRENCI set KAYDIALAN = 'AYŞE', KAYITTARIHI = '2024-09-02',"
               " KAYITSAATI = '14:35:00' where ID = :id",
               {{"id", id}});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  QString tarih, kullanici, baslik;
  QTimer::singleShot(0, [&] {
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!d)
      return;
    baslik = d->windowTitle();
    tarih = d->findChild<QLabel *>("olusturmaTarihi")->text();
    kullanici = d->findChild<QLabel *>("olusturanKullanici")->text();
    d->accept();
  });
  k.KayitBilgisi();
  QCOMPARE(baslik, QString("Kayıt Bilgisi"));
  QCOMPARE(tarih, QString("02.09.2024 14:35"));
  QCOMPARE(kullanici, QString("AYŞE"));
}

// Every item of the list menu is offered; one whose screen the program does
// not have says so, and a screen that is there gets the current student.
void TestOgrenciKarti::listeMenusu() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  k.TumOgrencileriListele();
  QMenu *m = k.listeMenusu();
  // A right click on the list opens this menu and no other.
  QList<QWidget *> acilanlar;
  std::function<void()> yakala = [&] {
    if (QWidget *p = QApplication::activePopupWidget()) {
      acilanlar << p;
      p->close();
    }
  };
  QTimer::singleShot(0, yakala);
  QTimer::singleShot(50, yakala);
  QTableView *v = k.ogrenciListesi()->view();
  emit v->customContextMenuRequested(v->visualRect(v->model()->index(0, 1)).center());
  QTest::qWait(100);
  QCOMPARE(acilanlar, QList<QWidget *>{m});
  QStringList ogeler;
  QAction *transfer = nullptr;
  for (QAction *a : m->actions()) {
    if (a->isSeparator())
      continue;
    ogeler << a->text();
    if (a->text() == QStringLiteral("Kurumlar Arası Transfer"))
      transfer = a;
  }
  QCOMPARE(ogeler,
           (QStringList{"Seçili Öğrenciye Sms Gönder", "Listedeki Tüm Öğrencilere Sms Gönder",
                        "Öğrencinin Dönemleri", "Eğitim Geçmişi", "Kurumlar Arası Transfer",
                        "Ön Kayda Gönder", "Kayıt Bilgisi", "Excel'den Veri Al"}));

  kres::registerScreen(QStringLiteral("TfrmKurumAktar"), {});
  transfer->trigger();
  QCOMPARE(f.mesajlar(), QStringList{"Bu ekran henüz hazır değil."});

  QVariantMap verilen;
  kres::registerScreen(QStringLiteral("TfrmKurumAktar"),
                       {[&](QWidget *parent, const QVariantMap &a) -> QWidget * {
                          verilen = a;
                          auto *d = new QDialog(parent);
                          QTimer::singleShot(0, d, &QDialog::reject);
                          return d;
                        },
                        {}});
  auto kaldir = qScopeGuard([] { kres::registerScreen(QStringLiteral("TfrmKurumAktar"), {}); });
  transfer->trigger();
  QCOMPARE(verilen.value("ogrenciid").toInt(), id);
  QVERIFY(f.mesajlar().isEmpty());

  // Not for a new student that is not stored yet.
  verilen.clear();
  k.YeniOgrenci();
  transfer->trigger();
  QVERIFY(verilen.isEmpty());
  QCOMPARE(f.mesajlar(), QStringList{"Öncelikle Öğrenciyi Kaydetmelisiniz!"});
}

// The list menu's SMS items hand over to the sending screen the current
// student, or every student listed: the name and the mobile number after the
// phone clean-up.
void TestOgrenciKarti::listeMenusuSmsGonderir() {
  Kart f;
  const int ayse = f.ogrenci({"Ayşe", "Çınar", "Devam Ediyor"});
  f.ogrenci({"Ali", "Kaya", "Devam Ediyor"});
  f.db.execute("update OGRENCI set OGRENCICEPTEL = '0532 111 22 33' where ID = :id",
               {{"id", ayse}});
  TfrmOgrenci &k = f.ac();
  k.TumOgrencileriListele();
  QVERIFY(k.tblOgrenci()->locate("ID", ayse));
  QList<kres::SmsAliciListesi> verilen;
  kres::registerScreen(QStringLiteral("TfrmSmsGonder"),
                       {[&](QWidget *parent, const QVariantMap &a) -> QWidget * {
                          verilen << kres::smsAlicilari(a.value(QString(kres::kSmsAlicilari)));
                          auto *d = new QDialog(parent);
                          QTimer::singleShot(0, d, &QDialog::reject);
                          return d;
                        },
                        {}});
  auto kaldir = qScopeGuard([] { kres::registerScreen(QStringLiteral("TfrmSmsGonder"), {}); });
  QMenu *m = k.listeMenusu();
  emit m->aboutToShow();
  for (const char *metin : {"Seçili Öğrenciye Sms Gönder", "Listedeki Tüm Öğrencilere Sms Gönder"})
    for (QAction *a : m->actions())
      if (a->text() == QString::fromUtf8(metin))
        a->trigger();
  kres::SmsAlici a;
  a.adisoyadi = QStringLiteral("Ayşe Çınar");
  a.telefonu = QStringLiteral(" 532 111 22 33");
  kres::SmsAlici b;
  b.adisoyadi = QStringLiteral("Ali Kaya");
  QCOMPARE(verilen, (QList<kres::SmsAliciListesi>{{a}, {b, a}}));
  QVERIFY(f.mesajlar().isEmpty());
}

QTEST_MAIN(TestOgrenciKarti)
#include "tst_ogrencikarti.moc"
