// The staff card: its lists and search, saving and the identity check, the
// rules of deleting, the pages read only when shown, leaves with their form,
// payments through the payment screen, the attached files and the photo, the
// contract prints rendered to PDF; and the staff list.

#include "data/fb/dataset.h"
#include "finance/tfrmpersonelodemeekle.h"
#include "personelfixture.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmpersonel.h"
#include "staff/tfrmpersonelizinekle.h"
#include "staff/tfrmpersonellistesi.h"
#include "ui/dosyapaneli.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/resimkutusu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>

namespace {

QStringList adlar(const fb::AbstractDataset &ds) {
  QStringList l;
  for (int r = 0; r < ds.rowCount(); ++r)
    l << ds.value(r, QStringLiteral("ADISOYADI")).toString();
  return l;
}

} // namespace

class TestPersonel : public QObject {
  Q_OBJECT
private slots:
  void listeVeArama();
  void kaydetVeKimlikNo();
  void kapatinceGeriAlinir();
  void silme_data();
  void silme();
  void sayfalarGosterilinceOkunur();
  void izinler();
  void cakisanIzinler_data();
  void cakisanIzinler();
  void odemeler();
  void dosyalar();
  void resim();
  void sozlesmelerPdfOlur();
  void personelListesi();
  void ekranaSigar();
};

// The card lists the branch's working staff; the tick adds those who left;
// "Ara" finds a name part whatever its letter case under Turkish rules, also
// among employees of no branch.
void TestPersonel::listeVeArama() {
  PersonelFixture f;
  f.personel("Ayşe Işık");
  f.personel("Zeynep İnce", "1", 1);
  f.personel("Ali Veli", "1", QVariant()); // no status: counts as working
  f.personel("Mehmet Öz", "2");
  f.personel("Ayşegül Şen", "");
  f.personel("Hande Çalışkan", "1", 0, QDate(2024, 5, 1)); // has left by date, status working
  TfrmPersonel k(f.dm->db);
  QCOMPARE(adlar(*k.tblPersonel()), (QStringList{"Ali Veli", "Ayşe Işık", "Hande Çalışkan"}));
  QCOMPARE(k.liste()->footerText("ADISOYADI"), QStringLiteral("Personel Sayısı: 3"));
  k.ayrilanlar()->setChecked(true);
  k.TumPersonelleriListele();
  QCOMPARE(adlar(*k.tblPersonel()),
           (QStringList{"Ali Veli", "Ayşe Işık", "Hande Çalışkan", "Zeynep İnce"}));
  k.ayrilanlar()->setChecked(false);
  struct Arama {
    const char *metin;
    QStringList bulunan;
  };
  const QList<Arama> aramalar = {
      {"ayşe", {"Ayşe Işık", "Ayşegül Şen"}},
      {"IŞIK", {"Ayşe Işık"}},
      {"ışık", {"Ayşe Işık"}},
      {"ince", {}}, // left
      {"Öz", {}},   // another branch
      {"  veli ", {"Ali Veli"}},
      {"%", {}},
  };
  for (const Arama &a : aramalar) {
    k.aranan()->setText(QString::fromUtf8(a.metin));
    k.Ara();
    QVERIFY2(adlar(*k.tblPersonel()) == a.bulunan, a.metin);
  }
}

// "Kaydet" refuses a wrong identity number and an employee without a name,
// storing nothing; otherwise it stores and commits.
void TestPersonel::kaydetVeKimlikNo() {
  PersonelFixture f;
  TfrmPersonel k(f.dm->db);
  k.YeniPersonel();
  QVERIFY(k.yeniKayit());
  QVERIFY(!k.Kaydet());
  QCOMPARE(f.mesajlar().value(0), QStringLiteral("Personelin Adını Soyadını Girmediniz!"));
  k.tblPersonel()->setValue("ADISOYADI", "Selin Yıldız");
  k.tblPersonel()->setValue("TCKIMLIKNO", "12345678901");
  ui::msg::clearShown();
  QVERIFY(!k.Kaydet());
  QCOMPARE(f.mesajlar(), QStringList{"TC Kimlik Numarasını Yanlış Girdiniz!"});
  QCOMPARE(k.sayfalar()->currentIndex(), 1);
  QCOMPARE(f.say("select count(*) from PERSONEL"), 0);
  k.tblPersonel()->setValue("TCKIMLIKNO", "10000000146");
  ui::msg::clearShown();
  QVERIFY(k.Kaydet());
  QCOMPARE(ui::msg::shown().value(0).caption, QStringLiteral("Onay"));
  QCOMPARE(f.mesajlar(), QStringList{"Bilgiler Kaydedildi."});
  QVERIFY(!k.yeniKayit());
  const auto satirlar = f.db.rows("select ADISOYADI, SUBENO, DURUMU, TCKIMLIKNO from PERSONEL");
  QCOMPARE(satirlar.size(), 1);
  QCOMPARE(satirlar[0]["ADISOYADI"].toString(), QStringLiteral("Selin Yıldız"));
  QCOMPARE(satirlar[0]["SUBENO"].toString(), QStringLiteral("1"));
  QCOMPARE(satirlar[0]["DURUMU"].toInt(), 0);
}

// Closing the card without "Kaydet" drops the edits and new employees.
void TestPersonel::kapatinceGeriAlinir() {
  PersonelFixture f;
  const int id = f.personel("Ayşe Işık");
  {
    TfrmPersonel k(f.dm->db);
    k.tblPersonel()->setValue("UNVAN", "Müdür");
    k.YeniPersonel();
    k.tblPersonel()->setValue("ADISOYADI", "Yeni Biri");
    k.tblPersonel()->first(); // posts the new one into the card's work
    QCOMPARE(k.tblPersonel()->rowCount(), 2);
    k.reject();
  }
  QCOMPARE(f.say("select count(*) from PERSONEL"), 1);
  QVERIFY(f.db.scalar("select UNVAN from PERSONEL where ID = :i", {{"i", id}}).isNull());
}

void TestPersonel::silme_data() {
  QTest::addColumn<bool>("kasa");
  QTest::addColumn<bool>("izin");
  QTest::addColumn<QString>("mesaj");
  QTest::newRow("ödemesi var") << true << true
                               << "Personelin Kasa Hareketleri Bulunmakta!\rÖncelikle Onları "
                                  "Silmelisiniz.";
  QTest::newRow("izni var") << false << true
                            << "Personelin İzin Hareketleri Bulunmakta!\rÖncelikle Onları "
                               "Silmelisiniz.";
  QTest::newRow("hiçbiri") << false << false << QString();
}

// "Sil" asks; an employee with cash rows or leaves stays, with the message
// naming which; otherwise the employee is deleted and committed.
void TestPersonel::silme() {
  QFETCH(bool, kasa);
  QFETCH(bool, izin);
  QFETCH(QString, mesaj);
  PersonelFixture f;
  const int id = f.personel("Ayşe Işık");
  if (kasa)
    f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI, SUBENO)"
                 " values ('Personel Ödemesi', :p, 2, 100, '1')",
                 {{"p", id}});
  if (izin)
    f.izin(id, QDate(2024, 3, 4), 1);
  TfrmPersonel k(f.dm->db);
  ui::msg::script({false});
  k.Sil();
  QCOMPARE(f.say("select count(*) from PERSONEL"), 1);
  ui::msg::clearShown();
  ui::msg::script({true});
  k.Sil();
  const QList<ui::msg::Shown> m = ui::msg::shown();
  QCOMPARE(m.value(0).text, QStringLiteral("Personeli Silmek İstiyor musunuz?"));
  QCOMPARE(m.value(0).caption, QStringLiteral("Onay"));
  if (mesaj.isEmpty()) {
    QCOMPARE(m.size(), 1);
    QCOMPARE(f.say("select count(*) from PERSONEL"), 0);
    QCOMPARE(k.tblPersonel()->rowCount(), 0);
  } else {
    QCOMPARE(m.value(1).text, mesaj);
    QCOMPARE(m.value(1).caption, QStringLiteral("Bilgi"));
    QCOMPARE(f.say("select count(*) from PERSONEL"), 1);
  }
}

// Payments, leaves and files are read for the page shown only, again when
// the focused employee changes; "Ödemeler" refuses a new employee.
void TestPersonel::sayfalarGosterilinceOkunur() {
  PersonelFixture f;
  const int ayse = f.personel("Ayşe Işık");
  const int burak = f.personel("Burak Kaya");
  f.izin(ayse, QDate(2024, 3, 4), 1);
  f.izin(burak, QDate(2024, 3, 5), 0.5);
  f.izin(burak, QDate(2024, 4, 5), 3);
  TfrmPersonel k(f.dm->db);
  QVERIFY(!k.tblIzinler()->isOpen());
  QVERIFY(!k.tblOdemeler()->isOpen());
  k.sayfalar()->setCurrentIndex(4);
  QCOMPARE(k.tblIzinler()->rowCount(), 1);
  QVERIFY(!k.tblOdemeler()->isOpen());
  QVERIFY(k.tblPersonel()->locateId(burak));
  QCOMPARE(k.tblIzinler()->rowCount(), 2);
  QCOMPARE(k.izinListesi()->footerText("IZINTURU"), QStringLiteral("İzin Sayısı 2"));
  QCOMPARE(k.izinListesi()->footerText("GUNTURU"), QStringLiteral("Toplam Gün: 3,5"));
  QCOMPARE(k.izinListesi()->cellText(0, "GUNTURU"), QStringLiteral("Yarım Gün"));
  QCOMPARE(k.izinListesi()->cellText(1, "GUNTURU"), QStringLiteral("3"));
  k.sayfalar()->setCurrentIndex(0);
  QVERIFY(k.tblPersonel()->locateId(ayse));
  QCOMPARE(k.tblIzinler()->param("id").toInt(), burak); // not read while not shown

  k.YeniPersonel();
  k.tblPersonel()->setValue("ADISOYADI", "Yeni Biri");
  k.sayfalar()->setCurrentIndex(3);
  QCOMPARE(k.sayfalar()->currentIndex(), 0);
  QCOMPARE(f.mesajlar(), QStringList{"Öncelikle Personeli Kaydetmelisiniz!"});
}

// "Yeni İzin" opens the leave form for a stored employee; its "Kaydet"
// stores and commits; "Sil" asks and commits; a new employee gets no leave
// before it is stored.
void TestPersonel::izinler() {
  PersonelFixture f;
  const int id = f.personel("Ayşe Işık");
  TfrmPersonel k(f.dm->db);
  k.sayfalar()->setCurrentIndex(4);
  QStringList gorulen;
  f.sonra<TfrmPersonelIzinEkle>([&](TfrmPersonelIzinEkle &d) {
    gorulen << d.windowTitle() << d.gunSayisi()->currentText();
    fb::AbstractDataset *ds = d.form()->dataset();
    ds->setValue("IZINTURU", "Ücretli İzin");
    ds->setValue("TARIH", QDate(2024, 7, 1));
    ds->setValue("GEREKCESI", "Yıllık izin");
    d.gunSayisi()->setCurrentIndex(4); // "4"
    emit d.gunSayisi()->activated(4);
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  k.YeniIzin();
  QCOMPARE(gorulen, (QStringList{"Personel İzin Formu", "Tam Gün"}));
  const auto satirlar = f.db.rows("select PERSONELID, IZINTURU, TARIH, GUNTURU from PERSONELIZIN");
  QCOMPARE(satirlar.size(), 1);
  QCOMPARE(satirlar[0]["PERSONELID"].toInt(), id);
  QCOMPARE(satirlar[0]["GUNTURU"].toDouble(), 4.0);
  QCOMPARE(k.tblIzinler()->rowCount(), 1);

  // "Kapat" on the form stores nothing.
  k.YeniIzin();
  QCOMPARE(f.kapatilanlar, QStringList{"TfrmPersonelIzinEkle"});
  QCOMPARE(k.tblIzinler()->rowCount(), 1);
  QCOMPARE(f.say("select count(*) from PERSONELIZIN"), 1);

  // A leave without a kind is refused and nothing is stored.
  f.sonra<TfrmPersonelIzinEkle>([](TfrmPersonelIzinEkle &d) {
    d.form()->dataset()->setValue("IZINTURU", QVariant());
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  k.YeniIzin();
  QCOMPARE(f.mesajlar(), QStringList{"İzin Türünü Seçmediniz!"});
  QCOMPARE(f.say("select count(*) from PERSONELIZIN"), 1);

  ui::msg::clearShown();
  ui::msg::script({true});
  k.IzinSil();
  QCOMPARE(ui::msg::shown().value(0).text, QStringLiteral("Seçili İzni Silmek İstiyor musunuz?"));
  QCOMPARE(f.say("select count(*) from PERSONELIZIN"), 0);

  k.YeniPersonel();
  k.tblPersonel()->setValue("ADISOYADI", "Yeni Biri");
  ui::msg::clearShown();
  k.YeniIzin();
  QCOMPARE(f.mesajlar(), QStringList{"Öncelikle Personeli Kaydetmelisiniz!"});
  k.tblPersonel()->setValue("ADISOYADI", "");
  ui::msg::clearShown();
  k.YeniIzin(); // no name: nothing at all
  QVERIFY(f.mesajlar().isEmpty());
}

void TestPersonel::cakisanIzinler_data() {
  QTest::addColumn<QDate>("tarih");
  QTest::addColumn<double>("gun");
  QTest::addColumn<bool>("cakisir");
  // The leave there: 10.03.2024 for 3 days (10th to 12th).
  QTest::newRow("önce biter") << QDate(2024, 3, 8) << 2.0 << false;
  QTest::newRow("son günü değer") << QDate(2024, 3, 8) << 3.0 << true;
  QTest::newRow("içinde yarım gün") << QDate(2024, 3, 11) << 0.5 << true;
  QTest::newRow("ertesi gün") << QDate(2024, 3, 13) << 1.0 << false;
  QTest::newRow("uzun izin üstünden geçer") << QDate(2024, 2, 20) << 30.0 << true;
}

// Overlapping leaves are warned about; on "Hayır" nothing is stored.
void TestPersonel::cakisanIzinler() {
  QFETCH(QDate, tarih);
  QFETCH(double, gun);
  QFETCH(bool, cakisir);
  PersonelFixture f;
  const int id = f.personel("Ayşe Işık");
  const int var = f.izin(id, QDate(2024, 3, 10), 3);
  fb::Transaction tr(f.db.connection());
  QCOMPARE(personel::cakisanIzin(tr, id, tarih, gun, 0).isValid(), cakisir);
  QVERIFY(!personel::cakisanIzin(tr, id, tarih, gun, var).isValid()); // itself
  TfrmPersonel k(f.dm->db);
  k.sayfalar()->setCurrentIndex(4);
  f.sonra<TfrmPersonelIzinEkle>([&](TfrmPersonelIzinEkle &d) {
    d.form()->dataset()->setValue("IZINTURU", "Hastalık");
    d.form()->dataset()->setValue("TARIH", tarih);
    d.form()->dataset()->setValue("GUNTURU", gun);
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  ui::msg::script({false});
  k.YeniIzin();
  QCOMPARE(f.say("select count(*) from PERSONELIZIN"), cakisir ? 1 : 2);
  if (cakisir)
    QCOMPARE(f.mesajlar(), QStringList{"Personelin 10.03.2024 tarihli izni bu izinle çakışıyor!\r"
                                       "Yine de Kaydetmek İstiyor musunuz?"});
}

// "Yeni Ödeme" and "Düzenle" open the payment screen for the employee and
// the list follows what it stored.
void TestPersonel::odemeler() {
  PersonelFixture f;
  const int id = f.personel("Ayşe Işık");
  const int gider = f.say("select first 1 ID from GIDERTAN order by ID");
  TfrmPersonel k(f.dm->db);
  k.sayfalar()->setCurrentIndex(3);
  QCOMPARE(k.tblOdemeler()->rowCount(), 0);
  QString gorulen;
  f.sonra<TfrmPersonelOdemeEkle>([&](TfrmPersonelOdemeEkle &d) {
    gorulen = d.personel()->currentText();
    d.tblKasa()->setValue("ISLEM", gider);
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(Money::fromLira(25000)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  k.YeniOdeme();
  QCOMPARE(gorulen, QStringLiteral("Ayşe Işık"));
  QCOMPARE(f.say("select count(*) from KASA where REFERANSID = :p and REFERANSTURU ="
                 " 'Personel Ödemesi' and ISLEMTURU = 2",
                 {{"p", id}}),
           1);
  QCOMPARE(k.tblOdemeler()->rowCount(), 1);
  QCOMPARE(k.odemeListesi()->footerText("ISLEMTUTARI"), QStringLiteral("25.000,00 TL"));
  f.sonra<TfrmPersonelOdemeEkle>([&](TfrmPersonelOdemeEkle &d) {
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(Money::fromLira(26000)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  k.OdemeDuzenle();
  QCOMPARE(k.odemeListesi()->footerText("ISLEMTUTARI"), QStringLiteral("26.000,00 TL"));
  // "Personel Ödeme Raporu" opens the finance report.
  k.PersonelOdemeRaporu();
  QCOMPARE(f.kapatilanlar, QStringList{"TfrmRaporPersonelOdeme"});
}

// Files: copied at once under a free name, their rows stored with "Kaydet";
// a card closed without it takes its copies back; "Dosya Sil" asks and the
// file goes once the deletion is committed.
void TestPersonel::dosyalar() {
  PersonelFixture f;
  const int ayse = f.personel("Ayşe Işık");
  f.personel("Burak Kaya");
  {
    TfrmPersonel k(f.dm->db);
    k.sayfalar()->setCurrentIndex(5);
    ui::dialogs::script({f.kaynak("diploma.pdf")});
    k.dosyalar()->DosyaEkle();
    QVERIFY(QFile::exists(f.dosya("diploma.pdf")));
    QCOMPARE(k.tblDosyalar()->rowCount(), 1);
    k.reject();
  }
  QVERIFY(!QFile::exists(f.dosya("diploma.pdf")));
  QCOMPARE(f.say("select count(*) from DOSYALAR"), 0);

  TfrmPersonel k(f.dm->db);
  QVERIFY(k.tblPersonel()->locateId(ayse));
  k.sayfalar()->setCurrentIndex(5);
  ui::dialogs::script({f.kaynak("diploma.pdf"), f.kaynak("diploma.pdf", "ikinci")});
  k.dosyalar()->DosyaEkle();
  k.dosyalar()->DosyaEkle(); // same name: a free name, nothing replaced
  QVERIFY(k.Kaydet());
  const auto satirlar =
      f.db.rows("select REFERANS, REFERANS_ID, DOSYAADI from DOSYALAR order by ID");
  QCOMPARE(satirlar.size(), 2);
  QCOMPARE(satirlar[0]["REFERANS"].toString(), QStringLiteral("per"));
  QCOMPARE(satirlar[0]["REFERANS_ID"].toInt(), ayse);
  const QString ikinci = satirlar[1]["DOSYAADI"].toString();
  QVERIFY(ikinci != QStringLiteral("diploma.pdf"));
  QFile kopya(f.dosya(ikinci));
  QVERIFY(kopya.open(QIODevice::ReadOnly));
  QCOMPARE(kopya.readAll(), QByteArray("ikinci"));

  k.dosyalar()->DosyaAc();
  QCOMPARE(ui::masaustu::acilanlar().value(0), "dosya:" + f.dosya(ikinci));
  ui::msg::script({true});
  k.dosyalar()->DosyaSil();
  QVERIFY(QFile::exists(f.dosya(ikinci))); // until the deletion is committed
  QVERIFY(k.Kaydet());
  QVERIFY(!QFile::exists(f.dosya(ikinci)));
  QCOMPARE(f.say("select count(*) from DOSYALAR"), 1);
  // The other employee's page lists none of them.
  k.tblPersonel()->last();
  QCOMPARE(k.tblDosyalar()->rowCount(), 0);
}

// "Resim Ekle" copies the photo into the picture folder and the row keeps
// its name; another employee shows its own photo or none.
void TestPersonel::resim() {
  PersonelFixture f;
  const int ayse = f.personel("Ayşe Işık");
  f.personel("Burak Kaya");
  f.db.execute("update PERSONEL set RESMI = 'yok.png' where ADISOYADI = 'Burak Kaya'");
  QImage img(20, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  const QString yol = f.klasor.filePath("vesikalik.png");
  QVERIFY(img.save(yol));
  TfrmPersonel k(f.dm->db);
  QVERIFY(k.tblPersonel()->locateId(ayse));
  ui::dialogs::script({yol});
  k.resim()->ResimEkle();
  QVERIFY(k.resim()->resimVar());
  QVERIFY(k.Kaydet());
  const QString ad =
      f.db.scalar("select RESMI from PERSONEL where ID = :i", {{"i", ayse}}).toString();
  QCOMPARE(ad, QStringLiteral("vesikalik.png"));
  QVERIFY(QFile::exists(QDir(kres::session().pictureFolder).filePath(ad)));
  k.tblPersonel()->last();
  QVERIFY(!k.resim()->resimVar()); // missing file: no picture, no message
  QVERIFY(ui::msg::shown().size() == 1);
  k.tblPersonel()->first();
  QVERIFY(k.resim()->resimVar());
  k.resim()->ResimSil();
  QVERIFY(k.tblPersonel()->value("RESMI").isNull());
}

// Every contract of "Sözleşme Yazdır" prints the focused employee.
void TestPersonel::sozlesmelerPdfOlur() {
  PersonelFixture f;
  f.personel("Burak Kaya");
  const int id = f.personel("Ayşe Işık");
  f.db.execute("update PERSONEL set TCKIMLIKNO = '10000000146', UNVAN = 'Okul Öncesi Öğretmeni',"
               " ALACAGIMAAS = 28500.50, MUKAVELEBASTAR = '2024-09-01', MUKAVELEBITTAR ="
               " '2025-06-30', DOGUMTARIHI = '1990-04-23', DOGUMYERI = 'İzmir' where ID = :i",
               {{"i", id}});
  TfrmPersonel k(f.dm->db);
  QVERIFY(k.tblPersonel()->locateId(id));
  const auto sozlesmeler = TfrmPersonel::sozlesmeler();
  QCOMPARE(sozlesmeler.size(), 4);
  for (const auto &[metin, sablon] : sozlesmeler) {
    f.raporlar.clear();
    k.SozlesmeYazdir(sablon);
    QVERIFY2(f.raporlar.size() == 1, qPrintable(sablon));
    const QString yazi = pdfMetni(f.raporlar[0].pdf);
    for (const char *beklenen :
         {"Ayşe Işık", "10000000146", "28.500,50 TL", "01.09.2024", "30.06.2025", "23.04.1990",
          "Minik Adımlar Anaokulu", "İŞ SÖZLEŞMESİ"})
      QVERIFY2(yazi.contains(QString::fromUtf8(beklenen)),
               qPrintable(sablon + ": " + QString::fromUtf8(beklenen) + "\n" + yazi));
    QVERIFY2(!yazi.contains(QStringLiteral("Burak")), qPrintable(sablon));
  }
}

// The staff list: every column of the branch's staff without a leaving date.
void TestPersonel::personelListesi() {
  PersonelFixture f;
  f.personel("Ayşe Işık");
  f.personel("Zeynep İnce", "1", 1); // left by status only: listed
  f.personel("Hande Çalışkan", "1", 0, QDate(2024, 5, 1));
  f.personel("Mehmet Öz", "2");
  TfrmPersonelListesi l(f.dm->db);
  QCOMPARE(adlar(*l.tblPersonel()), (QStringList{"Ayşe Işık", "Zeynep İnce"}));
  QCOMPARE(l.grid()->footerText("ADISOYADI"), QStringLiteral("Personel Sayısı: 2"));
  QCOMPARE(l.grid()->columns().size(), 33);
  QCOMPARE(l.grid()->storageName(), QStringLiteral("personelayar"));
  QCOMPARE(l.grid()->cellText(1, "DURUMU"), QStringLiteral("Ayrıldı"));
}

// The card fits a 1366×728 work area with every page's buttons in sight.
void TestPersonel::ekranaSigar() {
  PersonelFixture f;
  f.personel("Ayşe Işık");
  TfrmPersonel k(f.dm->db);
  k.resize(1366, 728);
  k.show();
  QVERIFY(k.minimumSizeHint().width() <= 1366);
  QVERIFY(k.minimumSizeHint().height() <= 728);
  for (int i = 0; i < k.sayfalar()->count(); ++i) {
    k.sayfalar()->setCurrentIndex(i);
    QApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("YUVA_SCREENSHOT_DIR"))
      k.grab().save(QDir(qEnvironmentVariable("YUVA_SCREENSHOT_DIR"))
                        .filePath(QStringLiteral("personel_%1.png").arg(i)));
  }
}

QTEST_MAIN(TestPersonel)
#include "tst_personel.moc"
