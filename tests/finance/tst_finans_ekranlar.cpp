// The finance screens against a real database: the contract screen with its
// plan, save and deletion rules, the card's contract page, the cash entry
// dialog and the cash book, the cash reports and the templates they print.

#include "data/fb/error.h"
#include "data/helpers.h"
#include "ekranfixture.h"
#include "finance/finansmetinleri.h"
#include "finance/kartraporu.h"
#include "finance/pivot.h"
#include "finance/tahsilat.h"
#include "finance/taksitplani.h"
#include "finance/tfrmgelirgiderler.h"
#include "finance/tfrmkasa.h"
#include "finance/tfrmkasagir.h"
#include "finance/tfrmkasaislemturusec.h"
#include "finance/tfrmraporgunlukkasa.h"
#include "finance/tfrmraporkasaaylik.h"
#include "finance/tfrmraporogrencibakiye.h"
#include "finance/tfrmsenetduzenle.h"
#include "finance/tfrmsozlesme.h"
#include "finance/tfrmsozlesmeler.h"
#include "finance/tfrmtopluodeme.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

void yaz(QWidget *editor, const QString &metin) {
  auto *e = qobject_cast<QLineEdit *>(editor);
  QVERIFY(e);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, metin);
}

// The texts a prepared report prints, all pages together.
QString basilan(report::Report &r) {
  if (!r.prepare())
    return {};
  QString s;
  for (const auto &p : r.prepared().pages)
    s += p.text + QLatin1Char('\n');
  return s;
}

// The field that has the focus, by the caption a person reads.
QString odakAdi() {
  for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (!w->accessibleName().isEmpty())
      return w->accessibleName();
  return {};
}

// Presses `tus` from the field `bas` on until `bitis` (or ten steps) and
// names the fields the focus passes through.
QStringList tusYolu(QDialog &d, QWidget *bas, Qt::Key tus, const QString &bitis) {
  d.show();
  d.activateWindow();
  QApplication::setActiveWindow(&d);
  bas->setFocus();
  QStringList yol{odakAdi()};
  for (int i = 0; i < 10 && yol.last() != bitis; ++i) {
    QTest::keyClick(QApplication::focusWidget(), tus);
    yol << odakAdi();
  }
  return yol;
}

} // namespace

class TestFinansEkranlar : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void yeniSozlesmePlanVePesinat();
  void planRetleriHicbirSeyYazmaz_data();
  void planRetleriHicbirSeyYazmaz();
  void kaydetSenetToplaminiDenetler();
  void taksitEkle();
  void senetSilmeKurallari();
  void sozlesmeSil();
  void pesinatIptali();
  void pesinatTuruSorulur();
  void pesinatSozlesmeIleBirlikteYazilir();
  void ikinciBilgisayarSenetleri();
  void ikinciBilgisayarSozlesmeSil();
  void kartTaksitOde();
  void kartSenetKomutlari();
  void senetListeleriGizliSatiraDokunmaz();
  void kartBaskaEkranKomutlari();
  void kasaGirSenetDenetimi();
  void kasaEkrani();
  void gunlukKasaToplamlari();
  void aylikDurumPivotu();
  void ogrenciOdemePivotu();
  void gelirGiderTanimlari();
  void kartSablonlari();
  void klavyeSirasi();
};

// A new contract of 1500 with 500 down: three monthly notes of the rest, the
// contract and notes stored on "Kaydet" and the down payment booked as a cash
// row.
void TestFinansEkranlar::yeniSozlesmePlanVePesinat() {
  EkranFixture f;
  f.db.execute("update PARAMETRELER set PESINSATIS_KASAGELIRID = :g", {{"g", f.gelirId("PES")}});
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  QVariantMap ogrenci{{"ID", f.ogrenciId}, {"ADI", "Ayşe"}, {"SOYADI", "Çelik"}, {"OKULNO", "42"}};
  TfrmSozlesme s(f.dm->db, ogrenci, TfrmSozlesme::Mod::Yeni);
  yaz(s.form()->editor("TOPLAMTUTAR"), "1.500");
  yaz(s.form()->editor("PESINAT"), "500");
  s.tblSozlesme()->setValue("PESINATODEMESEKLI", "Nakit");
  QCOMPARE(s.kalan(), tl(1000));
  s.vadeTarihi()->setDate(QDate(2024, 9, 15));
  s.vadeGunSayisi()->setEditText("Aylık");
  s.vadeSayisi()->setEditText("3");
  s.OtomatikTaksitOlustur();
  QCOMPARE(f.mesajlar(), QStringList());
  QCOMPARE(s.tblSenetler()->rowCount(), 3);
  QVERIFY(s.Kaydet());
  QCOMPARE(s.result(), int(QDialog::Accepted));

  const QVariantMap soz = f.db.rows("select * from SOZLESME").value(0);
  QCOMPARE(f.para(soz.value("KALANTUTAR")), tl(1000));
  QCOMPARE(f.para(soz.value("PESINAT")), tl(500));
  QCOMPARE(soz.value("OGRENCIID").toInt(), f.ogrenciId);
  QCOMPARE(soz.value("OKULNO").toString(), "42");
  QCOMPARE(soz.value("SOZLESMETARIHI").toDate(), QDate::currentDate());
  QCOMPARE(soz.value("SUBENO").toString(), "1");
  QCOMPARE(soz.value("KAYDIALAN").toString(), "MERVE");
  QCOMPARE(soz.value("DONEMID").toInt(), f.donem);
  const auto senetler = f.db.rows("select * from SENETLER order by VADETARIHI");
  QCOMPARE(senetler.size(), 3);
  const QList<double> tutarlar{333.33, 333.33, 333.34};
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(f.para(senetler.at(i).value("VADEMIKTARI")), tl(tutarlar.at(i)));
    QCOMPARE(senetler.at(i).value("VADETARIHI").toDate(), QDate(2024, 9, 15).addMonths(i));
    QCOMPARE(senetler.at(i).value("SOZLESMENO"), soz.value("ID"));
    QCOMPARE(senetler.at(i).value("SENETTURU").toString(), "Sözleşme Senedi");
    QCOMPARE(senetler.at(i).value("ACIKLAMA").toString(), "15.09.2024 Tarihli Sözleşme Senedi.");
    QCOMPARE(senetler.at(i).value("OGRENCIID").toInt(), f.ogrenciId);
  }
  const auto kasa = f.db.rows("select * from KASA");
  QCOMPARE(kasa.size(), 1);
  QCOMPARE(kasa.at(0).value("REFERANSTURU").toString(), "Sözleşme Peşinatı");
  QCOMPARE(kasa.at(0).value("REFERANSID"), soz.value("ID"));
  QCOMPARE(f.para(kasa.at(0).value("ISLEMTUTARI")), tl(500));
  QCOMPARE(kasa.at(0).value("ISLEM").toInt(), f.gelirId("PES"));
  QCOMPARE(kasa.at(0).value("ISLEMSEKLI").toString(), "Nakit");
  QCOMPARE(kasa.at(0).value("OGRENCIADI").toString(), "Ayşe Çelik");
  QCOMPARE(kasa.at(0).value("SUBENO").toString(), "1");
  QCOMPARE(kasa.at(0).value("DONEMID").toInt(), f.donem);
  QCOMPARE(kasa.at(0).value("ACIKLAMA").toString(),
           QDate::currentDate().toString("dd.MM.yyyy") + " Tarihli Sözleşme Peşinatı - Ayşe Çelik");
}

void TestFinansEkranlar::planRetleriHicbirSeyYazmaz_data() {
  QTest::addColumn<double>("toplam");
  QTest::addColumn<QDate>("baslangic");
  QTest::addColumn<QString>("vade");
  QTest::addColumn<QString>("sayi");
  QTest::addColumn<bool>("kusuratsiz");
  QTest::addColumn<QString>("mesaj");
  const QDate d(2024, 9, 1);
  QTest::newRow("sıfır taksit") << 1000.0 << d << "Aylık"
                                << "0" << false << finans::eksikBilgiMesaji();
  QTest::newRow("başlangıç yok") << 1000.0 << QDate() << "Aylık"
                                 << "3" << false << finans::eksikBilgiMesaji();
  QTest::newRow("vade yok") << 1000.0 << d << ""
                            << "3" << false << finans::eksikBilgiMesaji();
  QTest::newRow("vade metni") << 1000.0 << d << "haftalık"
                              << "3" << false << finans::vadeHatasiMesaji();
  QTest::newRow("kesirli sayı") << 1000.0 << d << "30"
                                << "2,5" << false << finans::vadeSayisiHatasiMesaji();
  QTest::newRow("küsüratsız son taksit eksi") << 40.0 << d << "Aylık"
                                              << "6" << true << finans::sifirTaksitMesaji();
  QTest::newRow("eksi toplam") << -100.0 << d << "Aylık"
                               << "3" << false << "Toplam Tutar ve Peşinat Tutarı Eksi Olamaz!";
}

void TestFinansEkranlar::planRetleriHicbirSeyYazmaz() {
  QFETCH(double, toplam);
  QFETCH(QDate, baslangic);
  QFETCH(QString, vade);
  QFETCH(QString, sayi);
  QFETCH(bool, kusuratsiz);
  QFETCH(QString, mesaj);
  EkranFixture f;
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Yeni);
    s.tblSozlesme()->setValue("TOPLAMTUTAR", QVariant::fromValue(tl(toplam)));
    s.tblSozlesme()->setValue("KALANTUTAR", QVariant::fromValue(tl(toplam)));
    s.vadeTarihi()->setDate(baslangic);
    s.vadeGunSayisi()->setEditText(vade);
    s.vadeSayisi()->setEditText(sayi);
    s.kusuratsiz()->setChecked(kusuratsiz);
    s.OtomatikTaksitOlustur();
    QCOMPARE(f.mesajlar(), QStringList{mesaj});
    QCOMPARE(s.tblSenetler()->rowCount(), 0);
  }
  QCOMPARE(f.db.scalar("select count(*) from SENETLER").toInt(), 0);
  QCOMPARE(f.db.scalar("select count(*) from SOZLESME").toInt(), 0);
}

// Notes that do not add up to "Kalan" cannot be saved; closing instead drops
// the generated notes and the contract.
void TestFinansEkranlar::kaydetSenetToplaminiDenetler() {
  EkranFixture f;
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Yeni);
    yaz(s.form()->editor("TOPLAMTUTAR"), "900");
    s.vadeTarihi()->setDate(QDate(2024, 9, 1));
    s.vadeGunSayisi()->setEditText("30");
    s.vadeSayisi()->setEditText("3");
    s.OtomatikTaksitOlustur();
    QCOMPARE(s.tblSenetler()->rowCount(), 3);
    yaz(s.form()->editor("TOPLAMTUTAR"), "950");
    QVERIFY(!s.Kaydet());
    QCOMPARE(f.mesajlar(), QStringList{"Sözleşme Toplamı ile Senet Toplamı Eşit Değil!"});
    // Notes kept when their deletion is declined: the new plan comes on top
    // of them and the save check refuses the sum.
    ui::msg::script({true, false}); // replace the notes? yes; delete them? no
    s.OtomatikTaksitOlustur();
    QCOMPARE(s.tblSenetler()->rowCount(), 6);
    QVERIFY(!s.Kaydet());
    QCOMPARE(ui::msg::shown().last().text, "Sözleşme Toplamı ile Senet Toplamı Eşit Değil!");
    // The contract date is required.
    s.tblSozlesme()->setValue("SOZLESMETARIHI", QVariant());
    yaz(s.form()->editor("TOPLAMTUTAR"), "1.800");
    QVERIFY(!s.Kaydet());
    QCOMPARE(ui::msg::shown().last().text, "Sözleşme Tarihini Girmediniz!");
  }
  QCOMPARE(f.db.scalar("select count(*) from SENETLER").toInt(), 0);
  QCOMPARE(f.db.scalar("select count(*) from SOZLESME").toInt(), 0);
}

void TestFinansEkranlar::taksitEkle() {
  EkranFixture f;
  TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Yeni);
  yaz(s.form()->editor("TOPLAMTUTAR"), "500");
  s.vadeGunSayisi()->setEditText("Aylık");
  // No start date.
  s.vadeMiktari()->setMoney(tl(200));
  s.TaksitEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Senet Bilgilerini Eksik Girdiniz!"});
  s.vadeTarihi()->setDate(QDate(2024, 10, 5));
  // A zero note is asked about; "Hayır" stops.
  s.vadeMiktari()->setMoney(Money());
  ui::msg::script({false});
  s.TaksitEkle();
  QCOMPARE(ui::msg::shown().value(0).text,
           "Sıfır Vadeye Senet Yapıyorsunuz!\rDevam Etmek İstiyor musunuz?");
  f.mesajlar();
  QCOMPARE(s.tblSenetler()->rowCount(), 0);
  s.vadeMiktari()->setMoney(tl(600));
  s.TaksitEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Senet Toplamı Sözleşme Toplamından Büyük Olamaz!"});
  s.vadeMiktari()->setMoney(tl(-10));
  s.TaksitEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Vade Miktarı Eksi Olamaz!"});
  s.vadeMiktari()->setMoney(tl(200));
  s.aciklama()->setText("Ekim taksiti");
  s.TaksitEkle();
  QCOMPARE(s.tblSenetler()->rowCount(), 1);
  QCOMPARE(s.tblSenetler()->value("ACIKLAMA").toString(), "Ekim taksiti");
  QCOMPARE(s.tblSenetler()->value("VADETARIHI").toDate(), QDate(2024, 10, 5));
  QCOMPARE(f.para(s.tblSenetler()->value("VADEMIKTARI")), tl(200));
}

// A collected note cannot be deleted; "Taksitleri Sil" refuses a contract
// with a paid note outright and otherwise passes over a collected one.
void TestFinansEkranlar::senetSilmeKurallari() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(900));
  f.senet(soz, QDate(2024, 9, 1), tl(300), tl(300));
  const int kismi = f.senet(soz, QDate(2024, 10, 1), tl(300), tl(100));
  f.senet(soz, QDate(2024, 11, 1), tl(300));
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
    s.tblSenetler()->locateId(kismi);
    ui::msg::script({true});
    s.SeciliTaksitSil();
    QCOMPARE(ui::msg::shown().last().text,
             "Ödenmiş Senet Silinemez!\rÖncelikle Kasa Kaydını Silmelisiniz!");
    QCOMPARE(ui::msg::shown().last().caption, "Onay");
    ui::msg::script({true});
    s.TaksitleriSil();
    QCOMPARE(ui::msg::shown().last().text,
             "Bazı Senetler Ödenmiş!\rÖncelikle Senetleri Kasadan Silmelisiniz.");
    QCOMPARE(s.tblSenetler()->rowCount(), 3);
  }
  const int soz2 = f.sozlesme(tl(600));
  const int kismi2 = f.senet(soz2, QDate(2024, 9, 1), tl(300), tl(100));
  f.senet(soz2, QDate(2024, 10, 1), tl(300));
  TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz2);
  ui::msg::script({true});
  s.TaksitleriSil();
  QCOMPARE(s.tblSenetler()->rowCount(), 1);
  QCOMPARE(s.tblSenetler()->currentId(), kismi2);
}

void TestFinansEkranlar::sozlesmeSil() {
  EkranFixture f;
  const int odenmis = f.sozlesme(tl(300));
  f.senet(odenmis, QDate(2024, 9, 1), tl(300), tl(10));
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, odenmis);
    QVERIFY(s.sozlesmeSilButonu()->isVisibleTo(&s));
    s.SozlesmeSil();
    QCOMPARE(f.mesajlar(), QStringList{"Sözleşmenin Ödemesi Bulunmakta!\rÖncelikle Kasadan "
                                       "Ödemeyi Silmelisiniz!"});
  }
  const int soz = f.sozlesme(tl(800), tl(200));
  f.senet(soz, QDate(2024, 9, 1), tl(300));
  f.senet(soz, QDate(2024, 10, 1), tl(300));
  f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI,"
               " SUBENO) values ('Sözleşme Peşinatı', :s, 1, 200, '2024-09-01', '1')",
               {{"s", soz}});
  TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
  ui::msg::script({true});
  s.SozlesmeSil();
  QCOMPARE(s.result(), int(QDialog::Accepted));
  QCOMPARE(f.db.scalar("select count(*) from SOZLESME where ID = :s", {{"s", soz}}).toInt(), 0);
  QCOMPARE(f.db.scalar("select count(*) from SENETLER where SOZLESMENO = :s", {{"s", soz}}).toInt(),
           0);
  QCOMPARE(f.kasaSayisi(), 0);
  QCOMPARE(f.db.scalar("select count(*) from SOZLESME").toInt(), 1); // the paid one stays
}

// Taking the down payment back in examine mode raises "Kalan"; the next save
// fails until the notes are adjusted, and closing keeps the row.
void TestFinansEkranlar::pesinatIptali() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(1500), tl(500));
  f.senet(soz, QDate(2024, 9, 1), tl(1000));
  f.db.execute("update SOZLESME set PESINATODEMESEKLI = 'Nakit' where ID = :s", {{"s", soz}});
  f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI,"
               " SUBENO) values ('Sözleşme Peşinatı', :s, 1, 500, '2024-09-01', '1')",
               {{"s", soz}});
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
    auto *pesinat = qobject_cast<ui::MoneyEdit *>(s.form()->editor("PESINAT"));
    QVERIFY(pesinat->isReadOnly());
    ui::msg::script({true});
    s.PesinatIptal();
    QCOMPARE(s.kalan(), tl(1500));
    QVERIFY(s.tblSozlesme()->value("PESINATODEMESEKLI").isNull());
    QVERIFY(!s.Kaydet());
    QCOMPARE(ui::msg::shown().last().text, "Sözleşme Toplamı ile Senet Toplamı Eşit Değil!");
    // The contract date is required.
    s.tblSozlesme()->setValue("SOZLESMETARIHI", QVariant());
    yaz(s.form()->editor("TOPLAMTUTAR"), "1.800");
    QVERIFY(!s.Kaydet());
    QCOMPARE(ui::msg::shown().last().text, "Sözleşme Tarihini Girmediniz!");
  }
  QCOMPARE(f.kasaSayisi(), 1);
  QCOMPARE(f.para(f.db.scalar("select PESINAT from SOZLESME")), tl(500));
}

// Leaving "Peşinat Tutarı" without a down-payment kind set asks for one.
void TestFinansEkranlar::pesinatTuruSorulur() {
  EkranFixture f;
  f.db.execute("update PARAMETRELER set PESINSATIS_KASAGELIRID = null");
  const int etk = f.gelirId("ETK");
  f.sonra<TfrmKasaIslemTuruSec>([&](TfrmKasaIslemTuruSec &d) {
    d.tblParametre()->setValue("PESINSATIS_KASAGELIRID", etk);
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Yeni);
  s.PesinatTutariCikis();
  QVERIFY(f.diyaloglar.empty());
  QCOMPARE(f.db.scalar("select PESINSATIS_KASAGELIRID from PARAMETRELER").toInt(), etk);
  s.PesinatTutariCikis(); // set now: nothing opens
  QVERIFY(f.kapatilanlar.isEmpty());
}

// "Taksit Öde" from the card: the collection dialog starts with the open
// amount and the note's text; 700 over three notes of 300 collects 300, 300,
// 100. A paid note and a cancelled note are refused.
// A fault between the writes of "Kaydet" (the cash book refuses the down
// payment's row): nothing of the contract is stored, the screen keeps it, and
// once the fault is gone one more "Kaydet" stores contract, notes and down
// payment together.
void TestFinansEkranlar::pesinatSozlesmeIleBirlikteYazilir() {
  EkranFixture f;
  f.db.execute("update PARAMETRELER set PESINSATIS_KASAGELIRID = :g", {{"g", f.gelirId("PES")}});
  f.db.execute("create table ARIZA (A integer)");
  f.db.execute("create exception PESINAT_ARIZASI 'kasa yazılamadı'");
  f.db.execute("create trigger KASA_ARIZA for KASA before insert as begin"
               " if (exists(select 1 from ARIZA)) then exception PESINAT_ARIZASI; end");
  f.db.execute("insert into ARIZA values (1)");
  const auto sayilar = [&f] {
    return QList<int>{f.db.scalar("select count(*) from SOZLESME").toInt(),
                      f.db.scalar("select count(*) from SENETLER").toInt(), f.kasaSayisi()};
  };
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}, {"ADI", "Ayşe"}, {"SOYADI", "Çelik"}},
                   TfrmSozlesme::Mod::Yeni);
    yaz(s.form()->editor("TOPLAMTUTAR"), "1.500");
    yaz(s.form()->editor("PESINAT"), "500");
    s.tblSozlesme()->setValue("PESINATODEMESEKLI", "Nakit");
    s.vadeTarihi()->setDate(QDate(2024, 9, 15));
    s.vadeGunSayisi()->setEditText("Aylık");
    s.vadeSayisi()->setEditText("3");
    s.OtomatikTaksitOlustur();
    f.mesajlar();
    QVERIFY(!s.Kaydet());
    const QStringList m = f.mesajlar();
    QVERIFY2(m.size() == 1 && m[0].contains("kasa yazılamadı"), qPrintable(m.join('|')));
    QCOMPARE(sayilar(), (QList<int>{0, 0, 0}));
    f.db.execute("delete from ARIZA");
    QVERIFY(s.Kaydet());
  }
  QCOMPARE(sayilar(), (QList<int>{1, 3, 1}));
  QCOMPARE(f.para(f.db.scalar("select ISLEMTUTARI from KASA")), tl(500));
  QCOMPARE(f.db.scalar("select REFERANSID from KASA").toInt(),
           f.db.scalar("select ID from SOZLESME").toInt());
}

// Another computer works on the same notes while this one shows them: what
// this one decides is decided on the stored rows, locked, not on its list.
void TestFinansEkranlar::ikinciBilgisayarSenetleri() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(700), tl(100));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int n2 = f.senet(soz, QDate(2024, 10, 15), tl(300));
  fb::Connection ikinci = f.db.openSecondConnection();
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = f.gelirId();
  b.tarih = QDate::currentDate();
  b.sube = "1";

  // The contract screen lists n1 unpaid; the other computer collects it.
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
    b.tutar = tl(40);
    finans::senetleriTahsilEt(ikinci, {n1}, 0, b);
    QVERIFY(s.tblSenetler()->locateId(n1));
    ui::msg::script({true});
    s.SeciliTaksitSil();
    QCOMPARE(ui::msg::shown().last().text,
             "Ödenmiş Senet Silinemez!\rÖncelikle Kasa Kaydını Silmelisiniz!");
    // A note the other computer is collecting right now is left alone too.
    fb::Transaction t(ikinci);
    finans::senedeTahsilatEkle(t, n2, QDate::currentDate(), tl(5));
    QVERIFY(s.tblSenetler()->locateId(n2));
    ui::msg::script({true});
    s.SeciliTaksitSil();
    QCOMPARE(ui::msg::shown().last().text, finans::kayitSilinemediMesaji());
  }
  QCOMPARE(f.db.scalar("select count(*) from SENETLER").toInt(), 2);
  QCOMPARE(f.odenen(n1), tl(40));

  // The card's list shows n2 unpaid; the other computer collects it: it
  // cannot be cancelled.
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  b.tutar = tl(20);
  finans::senetleriTahsilEt(ikinci, {n2}, 0, b);
  QVERIFY(sayfa.tblSenetler()->locateId(n2));
  ui::msg::script({true});
  sayfa.TaksitIptal();
  QCOMPARE(ui::msg::shown().last().text, "Ödemesi Yapılmış Senedi İptal Edemezsiniz!\rÖncelikle "
                                         "Kasadan Ödemesini Silmelisiniz!");
  QCOMPARE(f.db.scalar("select IPTAL from SENETLER where ID = :i", {{"i", n2}}).toInt(), 0);

  // Both computers edit a note of the contract from their cards: the total
  // counts both new amounts.
  fb::Transaction t2(ikinci);
  fb::Dataset soz2(t2), senet2(t2);
  soz2.setSelectSql("select * from SOZLESME where ID = :id");
  soz2.setParam("id", soz);
  soz2.open();
  senet2.setSelectSql("select * from SENETLER where SOZLESMENO = :id order by ID");
  senet2.setParam("id", soz);
  senet2.open();
  QVERIFY(sayfa.tblSenetler()->locateId(n1));
  f.sonra<TfrmSenetDuzenle>([&](TfrmSenetDuzenle &d) {
    d.form()->dataset()->setValue("VADEMIKTARI", QVariant::fromValue(tl(400)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  sayfa.Duzenle();
  QVERIFY(senet2.locateId(n2));
  {
    TfrmSenetDuzenle d(senet2, soz2, TfrmSenetDuzenle::Kaynak::Kart, t2);
    senet2.setValue("VADEMIKTARI", QVariant::fromValue(tl(500)));
    QVERIFY(d.Kaydet());
  }
  QCOMPARE(f.para(f.db.scalar("select TOPLAMTUTAR from SOZLESME")), tl(1000));
  QCOMPARE(f.para(f.db.scalar("select KALANTUTAR from SOZLESME")), tl(900));

  // "Ödendi" taken back on a note marked paid without a cash row, after the
  // other computer booked one: refused, the collected amount stays.
  const int isaretli = f.senet(soz, QDate(2024, 11, 15), tl(100), tl(100));
  f.db.execute("update SENETLER set ODEMEDURUMU = 1 where ID = :i", {{"i", isaretli}});
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
    QVERIFY(s.tblSenetler()->locateId(isaretli));
    f.sonra<TfrmSenetDuzenle>([&](TfrmSenetDuzenle &d) {
      [&] { QVERIFY(d.odendi()->isEnabled()); }();
      f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI,"
                   " ISLEMTARIHI, SUBENO) values ('Sözleşme Senet Tahsilatı', :s, 1, 100,"
                   " '2024-09-01', '1')",
                   {{"s", isaretli}});
      d.odendi()->click();
      return int(QDialog::Rejected);
    });
    s.SenetDuzenle();
    QCOMPARE(ui::msg::shown().last().text,
             "Bu Senedin Kasada Tahsilatı Var!\rÖncelikle Kasa Kaydını Silmelisiniz!");
  }
  QCOMPARE(f.odenen(isaretli), tl(100));
}

// A contract whose note another computer is collecting at that moment is not
// deleted; once that is over and nothing was collected it goes.
void TestFinansEkranlar::ikinciBilgisayarSozlesmeSil() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(300));
  const int n = f.senet(soz, QDate(2024, 9, 15), tl(300));
  fb::Connection ikinci = f.db.openSecondConnection();
  TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
  {
    fb::Transaction t(ikinci);
    finans::senedeTahsilatEkle(t, n, QDate::currentDate(), tl(5));
    ui::msg::script({true});
    s.SozlesmeSil();
    QCOMPARE(ui::msg::shown().last().text, finans::kayitSilinemediMesaji());
    QVERIFY(s.result() != int(QDialog::Accepted));
    QCOMPARE(f.db.scalar("select count(*) from SOZLESME").toInt(), 1);
  } // rolled back
  ui::msg::script({true});
  s.SozlesmeSil();
  QCOMPARE(s.result(), int(QDialog::Accepted));
  QCOMPARE(f.db.scalar("select count(*) from SOZLESME").toInt(), 0);
  QCOMPARE(f.db.scalar("select count(*) from SENETLER").toInt(), 0);
}

void TestFinansEkranlar::kartTaksitOde() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(1000));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int n2 = f.senet(soz, QDate(2024, 10, 15), tl(300));
  const int n3 = f.senet(soz, QDate(2024, 11, 15), tl(300));
  const int iptal = f.senet(soz, QDate(2024, 12, 15), tl(100), Money(), 1);
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  kart.sayfa = &sayfa;
  sayfa.listele();
  QCOMPARE(sayfa.tblSenetler()->rowCount(), 4);
  QVERIFY(sayfa.tblSenetler()->locateId(n1));
  const int gelir = f.gelirId();
  f.sonra<TfrmTopluOdeme>([&](TfrmTopluOdeme &d) {
    [&] {
      QCOMPARE(f.para(d.veri()->value("ISLEMTUTARI")), tl(300));
      QCOMPARE(d.veri()->value("ACIKLAMA").toString(), "Senet Tahsilatı - Ayşe Çelik (15.09.2024)");
    }();
    d.veri()->setValue("ISLEMSEKLI", "Nakit");
    d.veri()->setValue("ISLEM", gelir);
    d.veri()->setValue("ISLEMTUTARI", QVariant::fromValue(tl(700)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  sayfa.TaksitOde();
  QVERIFY(f.diyaloglar.empty());
  QCOMPARE(f.mesajlar(), QStringList());
  QCOMPARE(f.odenen(n1), tl(300));
  QCOMPARE(f.odenen(n2), tl(300));
  QCOMPARE(f.odenen(n3), tl(100));
  QCOMPARE(f.kasaSayisi(), 3);
  // The list shows the collected amounts at once.
  QCOMPARE(sayfa.senetListesi()->moneySum("ODEMEMIKTARI"), tl(700));

  QVERIFY(sayfa.tblSenetler()->locateId(n2));
  sayfa.TaksitOde();
  QVERIFY(sayfa.tblSenetler()->locateId(iptal));
  sayfa.TaksitOde();
  QCOMPARE(f.mesajlar(), (QStringList{"Bu Taksit Daha Önce Ödenmiş!", "Bu Taksit İptal Olmuş!"}));
  QCOMPARE(f.kasaSayisi(), 3);

  // Without the right nothing happens.
  kres::session().user.insert("SENETODEYEBILIR", 0);
  sayfa.haklariUygula();
  QVERIFY(!sayfa.buton("Taksit Öde")->isEnabled());
  QVERIFY(sayfa.tblSenetler()->locateId(n3));
  sayfa.TaksitOde();
  QVERIFY(f.kapatilanlar.isEmpty());
}

// The note lists of the card and of the contract screen, as the cash book:
// a current note hidden by the filter row is neither collected, cancelled,
// edited nor deleted; deleting says why.
void TestFinansEkranlar::senetListeleriGizliSatiraDokunmaz() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(600));
  const int eylul = f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int ekim = f.senet(soz, QDate(2024, 10, 15), tl(300));
  auto iptalMi = [&](int id) {
    return f.db.scalar("select IPTAL from SENETLER where ID = :i", {{"i", id}}).toInt();
  };
  {
    KartTaklidi kart(f.dm->db, f.ogrenciId);
    TfrmSozlesmeler sayfa(kart);
    kart.sayfa = &sayfa;
    sayfa.listele();
    sayfa.senetListesi()->setColumnFilter("VADETARIHI", "09.2024");
    QVERIFY(sayfa.tblSenetler()->locateId(ekim));
    f.mesajlar();
    ui::msg::script({true, true});
    sayfa.TaksitOde();
    sayfa.TaksitIptal();
    sayfa.Duzenle();
    sayfa.TaksitOdemeleriniGoster();
    QCOMPARE(iptalMi(ekim), 0);
    QCOMPARE(f.kasaSayisi(), 0);
    QVERIFY(f.kapatilanlar.isEmpty());
    QCOMPARE(ui::msg::pendingAnswers(), 2);
    // The note the list shows is acted on.
    QVERIFY(sayfa.tblSenetler()->locateId(eylul));
    sayfa.TaksitIptal();
    QCOMPARE(iptalMi(eylul), 1);
    ui::msg::endScript();
    ui::msg::script();
  }
  f.db.execute("update SENETLER set IPTAL = 0");
  {
    TfrmSozlesme s(f.dm->db, {{"ID", f.ogrenciId}}, TfrmSozlesme::Mod::Inceleme, soz);
    s.senetListesi()->setColumnFilter("VADETARIHI", "09.2024");
    QVERIFY(s.tblSenetler()->locateId(ekim));
    f.mesajlar();
    ui::msg::script({true});
    s.SeciliTaksitSil();
    QCOMPARE(f.mesajlar(), QStringList{finans::gizliSatirMesaji()});
    s.SenetDuzenle();
    QVERIFY(f.kapatilanlar.isEmpty());
    QCOMPARE(s.tblSenetler()->rowCount(), 2);
    QVERIFY(s.tblSenetler()->locateId(eylul));
    s.SeciliTaksitSil();
    QCOMPARE(s.tblSenetler()->rowCount(), 1);
    ui::msg::endScript();
    ui::msg::script();
  }
}

// Cancel and restore, the note edit from the card (committed at once, the
// contract total following the notes) and the invoice marks.
void TestFinansEkranlar::kartSenetKomutlari() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(700), tl(100));
  const int odenmis = f.senet(soz, QDate(2024, 9, 15), tl(300), tl(50));
  const int acik = f.senet(soz, QDate(2024, 10, 15), tl(300));
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  auto iptalMi = [&](int id) {
    return f.db.scalar("select IPTAL from SENETLER where ID = :i", {{"i", id}}).toInt();
  };
  QVERIFY(sayfa.tblSenetler()->locateId(odenmis));
  sayfa.TaksitIptal();
  QCOMPARE(f.mesajlar(), QStringList{"Ödemesi Yapılmış Senedi İptal Edemezsiniz!\rÖncelikle "
                                     "Kasadan Ödemesini Silmelisiniz!"});
  QCOMPARE(iptalMi(odenmis), 0);
  QVERIFY(sayfa.tblSenetler()->locateId(acik));
  ui::msg::script({true});
  sayfa.TaksitIptal();
  QCOMPARE(iptalMi(acik), 1);
  ui::msg::script({true});
  sayfa.TaksitIptalGeriAl();
  QCOMPARE(iptalMi(acik), 0);

  QVERIFY(sayfa.tblSenetler()->locateId(acik));
  f.sonra<TfrmSenetDuzenle>([&](TfrmSenetDuzenle &d) {
    [&] { QVERIFY(!d.odendi()->isEnabled()); }();
    d.form()->dataset()->setValue("VADEMIKTARI", QVariant::fromValue(tl(450)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  sayfa.Duzenle();
  QCOMPARE(f.para(f.db.scalar("select VADEMIKTARI from SENETLER where ID = :i", {{"i", acik}})),
           tl(450));
  QCOMPARE(f.para(f.db.scalar("select TOPLAMTUTAR from SOZLESME")), tl(850));
  QCOMPARE(f.para(f.db.scalar("select KALANTUTAR from SOZLESME")), tl(750));

  sayfa.FaturalamayiIptalEt();
  QCOMPARE(f.db.scalar("select FATURADURUM from SENETLER where ID = :i", {{"i", acik}}).toInt(), 0);
}

// The card's commands that belong to the invoice, lawyer and message screens
// are there, and the message screen is handed the note's data.
void TestFinansEkranlar::kartBaskaEkranKomutlari() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(600));
  f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int ikinci = f.senet(soz, QDate(2024, 10, 15), tl(300), tl(120));
  f.ekle("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU) values (:o, :a, :t)"
         " returning ID",
         {{"o", f.ogrenciId}, {"a", "Ayşe Çınar"}, {"t", "05321112233"}});
  f.db.execute("update OGRENCI set OGRENCICEPTEL = '05329998877' where ID = :o",
               {{"o", f.ogrenciId}});
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  QVERIFY(sayfa.tblSenetler()->locateId(ikinci));
  for (const char *metin : {"Avukata Verildi", "Fatura Yazdır (Seçili Takside)",
                            "Fatura Yazdır (Sözleşme Tutarı)", "Sms Gönder"})
    QVERIFY2(sayfa.eylem(QString::fromUtf8(metin)), metin);
  QVERIFY(sayfa.sozlesmeMenusu()->actions().value(0));
  QCOMPARE(sayfa.sozlesmeMenusu()->actions().value(0)->text(), QStringLiteral("Fatura Yazdır"));

  // The invoice and lawyer commands open their screens: tst_fatura.

  QVariantMap verilen;
  kres::registerScreen("TfrmSmsGonder", {[&](QWidget *parent, const QVariantMap &a) -> QWidget * {
                         verilen = a;
                         return new QDialog(parent);
                       }});
  sayfa.SmsGonder(TfrmSozlesmeler::SmsAlici::Anne);
  const kres::SmsAliciListesi alicilar = kres::smsAlicilari(verilen.value(kres::kSmsAlicilari));
  QCOMPARE(alicilar.size(), 1);
  const kres::SmsAlici &a = alicilar.first();
  QCOMPARE(a.adisoyadi, QStringLiteral("Ayşe Çınar"));
  QCOMPARE(a.telefonu, QStringLiteral("05321112233"));
  QCOMPARE(a.vadetarihi, QDate(2024, 10, 15));
  QVERIFY(a.odemetarihi.isNull());
  QCOMPARE(a.tutar, std::optional(tl(180)));
  // "İletişim Bilgisine": the student's own contact number.
  sayfa.SmsGonder(TfrmSozlesmeler::SmsAlici::Ogrenci);
  const kres::SmsAlici o = kres::smsAlicilari(verilen.value(kres::kSmsAlicilari)).value(0);
  QCOMPARE(o.adisoyadi, QStringLiteral("Ayşe Çelik"));
  QCOMPARE(o.telefonu, QStringLiteral("05329998877"));
  QCOMPARE(o.tutar, std::optional(tl(180)));
  QCOMPARE(verilen.value("ogrenciid").toLongLong(), qint64(f.ogrenciId));
  QVERIFY(f.mesajlar().isEmpty());

  kres::session().user.insert("FATURALARIGOSTER", 0);
  sayfa.haklariUygula();
  QVERIFY(!sayfa.buton(QStringLiteral("Öğrencinin Faturaları"))->isEnabled());
}

// The entry dialog: a new collection naming another note than the card's is
// refused before anything is written; the right one is written with its note
// in one go. A collection row's amount is read-only when examined.
void TestFinansEkranlar::kasaGirSenetDenetimi() {
  EkranFixture f;
  const int etk = f.ekle("insert into SENETLER (OGRENCIID, REFERANS, VADEMIKTARI, SUBENO)"
                         " values (:o, 'Etkinlik Öğrenci', 80, '1') returning ID",
                         {{"o", f.ogrenciId}});
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  const QVariantMap ogrenci{{"ID", f.ogrenciId}, {"ADI", "Ayşe"}, {"SOYADI", "Çelik"}};
  {
    TfrmKasaGir d(f.dm->db, TfrmKasaGir::Acilis::EtkinlikOdemesi, etk, ogrenci);
    QCOMPARE(f.para(d.tblKasa()->value("ISLEMTUTARI")), tl(80));
    QVERIFY(!d.tutarSaltOkunur());
    d.tblKasa()->setValue("ISLEMSEKLI", "Nakit");
    d.tblKasa()->setValue("ISLEM", f.gelirId("ETK"));
    d.kartSenedi = [&](const QString &) { return std::optional<qint64>(etk + 1); };
    QVERIFY(!d.Kaydet());
    QCOMPARE(f.mesajlar(), QStringList{"Hata Oluştu!\rKasa Referansid ile Senet ID Eşit Değil"});
    QCOMPARE(f.kasaSayisi(), 0);
    d.kartSenedi = [&](const QString &) { return std::optional<qint64>(etk); };
    // Never more than the note has open.
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(tl(80.01)));
    QVERIFY(!d.Kaydet());
    QCOMPARE(f.mesajlar(), QStringList{"Girdiğiniz Tutar Taksitin Ödenmemiş Tutarından Büyük!\r"
                                       "Ödenmemiş tutar: 80,00 TL"});
    QCOMPARE(f.kasaSayisi(), 0);
    QCOMPARE(f.odenen(etk), tl(0));
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(tl(80)));
    QVERIFY(d.Kaydet());
  }
  QCOMPARE(f.kasaSayisi(), 1);
  QCOMPARE(f.odenen(etk), tl(80));
  const QVariantMap r = f.db.rows("select * from KASA").value(0);
  QCOMPARE(r.value("REFERANSTURU").toString(), "Etkinlik Senet Tahsilatı");
  QCOMPARE(r.value("ACIKLAMA").toString(), "Ayşe Çelik");
  QCOMPARE(r.value("KAYDIALAN").toString(), "MERVE");

  TfrmKasaGir incele(f.dm->db, TfrmKasaGir::Acilis::Incele, r.value("ID").toLongLong());
  QVERIFY(incele.tutarSaltOkunur());
  QVERIFY(qobject_cast<ui::MoneyEdit *>(incele.form()->editor("ISLEMTUTARI"))->isReadOnly());

  // Checks with the caption "Bilgi"; a new free row takes its kind's defaults.
  TfrmKasaGir yeni(f.dm->db, TfrmKasaGir::Acilis::Odeme);
  QCOMPARE(yeni.tblKasa()->value("REFERANSTURU").toString(), "Kasa Ödeme");
  QCOMPARE(yeni.tblKasa()->value("ISLEMTURU").toInt(), 2);
  QVERIFY(yeni.gider()->isChecked());
  QVERIFY(!yeni.Kaydet());
  QCOMPARE(ui::msg::shown().last().caption, "Bilgi");
  QCOMPARE(ui::msg::shown().last().text, "İşlem Şeklini girmediniz!");
  QCOMPARE(f.kasaSayisi(), 1);
}

// The cash book's listings, and deletion from it with the reversal.
void TestFinansEkranlar::kasaEkrani() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(300));
  const int senet = f.senet(soz, QDate(2024, 3, 1), tl(300), tl(300));
  auto satir = [&](const char *tur, int islemTuru, const QDate &d, double tutar, int ref = 0,
                   const char *sube = "1") {
    return f.ekle("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI,"
                  " ISLEMTARIHI, SUBENO, DONEMID, OGRENCIADI) values (:t, :r, :i, :m, :d, :s,"
                  " :donem, 'Ayşe Çelik') returning ID",
                  {{"t", QString::fromUtf8(tur)},
                   {"r", ref ? QVariant(ref) : QVariant()},
                   {"i", islemTuru},
                   {"m", QVariant::fromValue(tl(tutar))},
                   {"d", d},
                   {"s", QString::fromLatin1(sube)},
                   {"donem", f.donem}});
  };
  satir("Kasa Tahsilat", 1, QDate(2023, 12, 31), 10);
  const int ocak = satir("Kasa Tahsilat", 1, QDate(2024, 1, 1), 20);
  satir("Kasa Ödeme", 2, QDate(2024, 3, 11), 30); // Monday of the week of 15 March
  const int pesinat = satir("Sözleşme Peşinatı", 1, QDate(2024, 3, 15), 40, soz);
  const int tahsilat = satir("Sözleşme Senet Tahsilatı", 1, QDate(2024, 3, 20), 300, senet);
  satir("Kasa Tahsilat", 1, QDate(2024, 4, 1), 60);
  satir("Kasa Tahsilat", 1, QDate(2024, 3, 15), 70, 0, "2"); // another branch

  TfrmKasa k(f.dm->db);
  k.setBugun(QDate(2024, 3, 15));
  auto tutarlar = [&] {
    QList<double> l;
    for (int r = 0; r < k.tblKasa()->rowCount(); ++r)
      l << f.para(k.tblKasa()->value(r, "ISLEMTUTARI")).toDouble();
    return l;
  };
  k.Yillik();
  QCOMPARE(tutarlar(), (QList<double>{20, 30, 40, 300}));
  QCOMPARE(k.liste()->moneySum("ISLEMTUTARI"), tl(390));
  k.Haftalik();
  QCOMPARE(tutarlar(), (QList<double>{30, 40}));
  k.Aylik();
  QCOMPARE(tutarlar(), (QList<double>{30, 40, 300}));
  k.sadeceGiderler()->setChecked(true);
  k.Tumu();
  QCOMPARE(tutarlar(), (QList<double>{30}));
  k.sadeceGelirler()->setChecked(true);
  k.sirala()->setCurrentText("Gelir-Gidere Göre");
  k.baslangic()->setDate(QDate(2024, 1, 1));
  k.bitis()->setDate(QDate(2024, 3, 31));
  k.Sorgula();
  QCOMPARE(tutarlar(), (QList<double>{20, 40, 300}));
  QCOMPARE(k.tblKasa()->value(0, "ISLEMADI"), QVariant()); // no kind chosen

  // A down payment is not deleted here; a collection goes with its reversal.
  QVERIFY(k.tblKasa()->locateId(pesinat));
  k.Sil();
  QCOMPARE(f.mesajlar(), QStringList{finans::pesinatSilinemezMesaji()});
  QVERIFY(k.tblKasa()->locateId(tahsilat));
  ui::msg::script({true});
  k.Sil();
  QCOMPARE(f.odenen(senet), Money());
  QCOMPARE(tutarlar(), (QList<double>{20, 40}));
  QVERIFY(k.tblKasa()->locateId(ocak));
  ui::msg::script({false});
  k.Sil();
  QCOMPARE(tutarlar(), (QList<double>{20, 40}));
  // A row the filter row hides is not deleted, not even when it is current.
  k.liste()->setColumnFilter("ISLEMTUTARI", "40");
  f.mesajlar();
  QVERIFY(k.tblKasa()->locateId(ocak));
  ui::msg::script({true});
  k.Sil();
  QCOMPARE(tutarlar(), (QList<double>{20, 40}));
  // "Sil" says why nothing happens.
  QCOMPARE(f.mesajlar(), QStringList{finans::gizliSatirMesaji()});
  QCOMPARE(ui::msg::pendingAnswers(), 1); // no question asked
  ui::msg::endScript();
  ui::msg::script();
  k.liste()->clearFilters();
  // Listed again with the grid sorted, the current row is the first one shown.
  k.liste()->sortBy("ISLEMTUTARI", Qt::DescendingOrder);
  k.Yillik();
  QCOMPARE(f.para(k.tblKasa()->value("ISLEMTUTARI")), tl(40));

  // Without the rights the commands are off and the filters hidden.
  kres::session().user.insert("KASASILEBILIR", 0);
  kres::session().user.insert("KASARAPORGOREBILIR", 0);
  TfrmKasa k2(f.dm->db);
  QVERIFY(!k2.buton("Sil")->isEnabled());
  QVERIFY(!k2.buton("İncele")->isEnabled());
  QVERIFY(!k2.buton("Günlük Kasa")->isEnabled());
  QVERIFY(!k2.filtrePaneli()->isVisibleTo(&k2));
}

// A fixture day: cash income 1000 and expense 300 with 200 cash carried over;
// a bank movement, a row paid by "Senet" and a row of another term.
void TestFinansEkranlar::gunlukKasaToplamlari() {
  EkranFixture f;
  const int digerDonem =
      f.ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
  const int digerSube =
      f.ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025 Merkez', '2') returning ID");
  const QDate gun(2024, 5, 6);
  auto satir = [&](int tur, const char *sekil, double tutar, const QDate &d, int donem) {
    f.db.execute("insert into KASA (ISLEMTURU, ISLEMSEKLI, ISLEMTUTARI, ISLEMTARIHI, SUBENO,"
                 " DONEMID, ISLEM, ACIKLAMA, REFERANSTURU) values (:t, :s, :m, :d, '1', :donem,"
                 " :islem, 'Gün satırı', 'Kasa Tahsilat')",
                 {{"t", tur},
                  {"s", QString::fromUtf8(sekil)},
                  {"m", QVariant::fromValue(tl(tutar))},
                  {"d", d},
                  {"donem", donem},
                  {"islem", tur == 1 ? f.gelirId() : QVariant()}});
  };
  satir(1, "Nakit", 200, gun.addDays(-3), f.donem);
  satir(1, "Nakit", 1000, gun, f.donem);
  satir(2, "Nakit", 300, gun, f.donem);
  satir(1, "Banka", 50, gun, f.donem);
  satir(1, "Senet", 70, gun, f.donem);
  satir(1, "Nakit", 5, gun, digerDonem);

  TfrmRaporGunlukKasa r(f.dm->db);
  // The term list holds the active branch's terms only.
  QCOMPARE(r.tblDonem()->rowCount(), 2);
  QVERIFY(!r.tblDonem()->locate("ID", digerSube));
  QCOMPARE(r.donem()->count(), 2);
  // An empty or wrong date is asked for, never reported as an all-zero day.
  for (const char *yazilan : {"", "31022024", "1205"}) {
    r.baslangic()->setDate(gun);
    r.bitis()->setText(QString::fromLatin1(yazilan));
    report::Report bos;
    f.mesajlar();
    QVERIFY(!r.hazirla(bos));
    QCOMPARE(f.mesajlar(),
             QStringList{*yazilan ? QString("\"Bitiş Tarihi\" Alanına Yanlış Tarih Girdiniz!")
                                  : QString("Listelenecek Gün Aralığını Seçmediniz!")});
  }
  r.baslangic()->setDate(gun);
  r.bitis()->setDate(gun);
  QVariantMap v = r.degiskenler();
  auto m = [&](const char *ad) { return v.value(QString::fromLatin1(ad)).value<Money>(); };
  QCOMPARE(m("ToplamNakit"), tl(705));
  QCOMPARE(m("nakitdevir"), tl(200));
  QCOMPARE(m("kasabakiye"), tl(905));
  QCOMPARE(m("banka"), tl(50));
  QCOMPARE(m("kasabakiyegeneltoplam"), tl(905));
  QCOMPARE(m("kasabakiye_tumu"), tl(955));
  QCOMPARE(m("kasabakiye_GUNSONU"), tl(755));
  QCOMPARE(v.value("tararalik").toString(), "06.05.2024/06.05.2024");
  QCOMPARE(v.value("subeadi").toString(), "1");
  // The term changes the totals only.
  r.donem()->setCurrentIndex(r.tblDonem()->locate("ID", f.donem) ? r.tblDonem()->currentRow() : -1);
  v = r.degiskenler();
  QCOMPARE(m("ToplamNakit"), tl(700));

  // The detailed template lists every line, the "Senet" row and the other
  // term's row included, and prints the totals.
  report::Report rapor;
  QVERIFY(r.hazirla(rapor));
  const QString metin = basilan(rapor);
  QVERIFY2(!metin.contains("bilinmeyen"), qPrintable(metin));
  QCOMPARE(metin.count("Gün satırı"), 5);
  QVERIFY(metin.contains("1.000,00"));
  QVERIFY(metin.contains("700,00 TL"));
  QVERIFY(metin.contains("900,00 TL")); // cash in hand

  r.ayrintilariGizle()->setChecked(true);
  QVERIFY(r.odemeDetayli()->isEnabled());
  r.odemeDetayli()->setChecked(true);
  QCOMPARE(r.sablon(), "kasaayrintisiz.fr3");
  report::Report ozet;
  QVERIFY(r.hazirla(ozet));
  const QString ozetMetni = basilan(ozet);
  QVERIFY2(!ozetMetni.contains("bilinmeyen"), qPrintable(ozetMetni));
  QVERIFY(ozetMetni.contains("Senet Tahsilatı"));
  r.ayrintilariGizle()->setChecked(false);
  QVERIFY(!r.odemeDetayli()->isChecked() && !r.odemeDetayli()->isEnabled());
}

// Two notes of one month paid in full count 200 % for the student; free
// contracts stay out and are listed apart; each year closes with its
// subtotal, whose percentage is the average of its rows.
void TestFinansEkranlar::aylikDurumPivotu() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(1000));
  f.senet(soz, QDate(2024, 9, 1), tl(200), tl(200));
  f.senet(soz, QDate(2024, 9, 20), tl(300), tl(300));
  f.senet(soz, QDate(2024, 10, 1), tl(500), tl(100));
  f.senet(soz, QDate(2025, 1, 10), tl(400));
  const int iptal = f.senet(soz, QDate(2024, 10, 5), tl(50), Money(), 1);
  Q_UNUSED(iptal);
  const int ucretsiz = f.sozlesme(tl(0));
  f.db.execute("update SOZLESME set UCRETSIZ = 1 where ID = :s", {{"s", ucretsiz}});
  f.senet(ucretsiz, QDate(2024, 9, 1), tl(10));
  TfrmRaporKasaAylik r(f.dm->db);
  r.iptallerHaric()->setChecked(true);
  r.Listele();
  finans::PivotModel *p = r.pivot();
  QCOMPARE(p->satirSayisi(), 3);
  QCOMPARE(p->deger({"2024", "9", "Eylül"}, {}, "Tahsilat %").toDouble(), 200.0);
  QCOMPARE(p->deger({"2024", "9", "Eylül"}, {}, "Toplam Alacak").value<Money>(), tl(500));
  QCOMPARE(p->deger({"2024", "10", "Ekim"}, {}, "Kalan").value<Money>(), tl(400));
  QCOMPARE(p->deger({"2024", "10", "Ekim"}, {}, "Öğrenci Sayısı").toInt(), 1);
  QCOMPARE(p->deger({"2024"}, {}, "Toplam Alacak").value<Money>(), tl(1000));
  QCOMPARE(p->deger({"2024"}, {}, "Tahsilat %").toDouble(), 110.0);
  QCOMPARE(p->deger({"2025"}, {}, "Kalan").value<Money>(), tl(400));
  QCOMPARE(p->deger({}, {}, "Toplam Alınan").value<Money>(), tl(600));
  QCOMPARE(p->deger({}, {}, "Toplam Alacak").value<Money>(), tl(1400));
  // As shown (and exported): the months, the year's subtotal, the next year,
  // the grand total.
  QStringList ilkSutun;
  for (int i = 0; i < p->rowCount(); ++i)
    ilkSutun << p->index(i, 0).data().toString() + "/" + p->index(i, 2).data().toString();
  QCOMPARE(ilkSutun, QStringList({"2024/Eylül", "2024/Ekim", "2024 Toplam/", "2025/Ocak",
                                  "2025 Toplam/", "Genel Toplam/"}));
  QVERIFY(p->toplamSatiri(2) && !p->toplamSatiri(3));
  QCOMPARE(r.tblUcretsizler()->rowCount(), 1);
  QCOMPARE(r.tblUcretsizler()->value("ACIKLAMA").toString(), "Ücretsiz Öğrenci");
  r.iptallerHaric()->setChecked(false);
  r.Listele();
  QCOMPARE(r.pivot()->deger({"2024", "10", "Ekim"}, {}, "Toplam Alacak").value<Money>(), tl(550));
}

void TestFinansEkranlar::ogrenciOdemePivotu() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(1000));
  f.senet(soz, QDate(2024, 9, 1), tl(200), tl(150));
  f.senet(soz, QDate(2024, 10, 1), tl(300));
  f.senet(soz, QDate(2025, 1, 10), tl(100));
  const int onKayit = f.ogrenci("Ali", "Ön");
  f.db.execute("update OGRENCI set KAYITTURU = 0 where ID = :o", {{"o", onKayit}});
  // A second child of the same name keeps a row of her own.
  const int adas = f.ogrenci("Ayşe", "Çelik");
  f.db.execute("insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, SUBENO, DONEMID)"
               " values (:o, '2024-09-05', 40, '1', :d)",
               {{"o", adas}, {"d", f.donem}});
  f.db.execute("insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, SUBENO, DONEMID,"
               " REFERANS) values (:o, '2024-09-05', 75, '1', :d, 'Etkinlik Öğrenci')",
               {{"o", onKayit}, {"d", f.donem}});
  TfrmRaporOgrenciBakiye r(f.dm->db);
  r.Listele();
  finans::PivotModel *p = r.pivot();
  const QStringList eylul{"Dönem : 2024-2025", "Yıl : 2024", "9 Eylül"};
  QCOMPARE(p->deger({"Ayşe Çelik"}, eylul, "Kalan").value<Money>(), tl(50));
  QCOMPARE(p->deger({"Ali Ön"}, eylul, "Kalan").value<Money>(), tl(75));
  QCOMPARE(p->deger({"Ayşe Çelik"}, {}, "Kalan").value<Money>(), tl(450));
  QCOMPARE(p->satirSayisi(), 3);
  QCOMPARE(p->index(2, 0).data().toString(), "Ayşe Çelik");
  QCOMPARE(p->index(2, 1).data(Qt::EditRole).value<Money>(), tl(40));
  // Subtotals of the year inside the term and of the term.
  QCOMPARE(p->deger({"Ayşe Çelik"}, {"Dönem : 2024-2025", "Yıl : 2024"}, "Kalan").value<Money>(),
           tl(350));
  QCOMPARE(p->deger({}, {"Dönem : 2024-2025", "Yıl : 2024"}, "Kalan").value<Money>(), tl(465));
  QCOMPARE(p->deger({"Ayşe Çelik"}, {"Dönem : 2024-2025"}, "Kalan").value<Money>(), tl(450));
  // Months in calendar order, each year closed by its subtotal, the term's
  // subtotal before the grand total.
  QStringList basliklar;
  for (int c = 1; c < p->columnCount(); ++c)
    basliklar << p->headerData(c, Qt::Horizontal).toString().split('\n').last();
  QCOMPARE(basliklar,
           QStringList({"9 Eylül", "10 Ekim", "Yıl : 2024 Toplam", "1 Ocak", "Yıl : 2025 Toplam",
                        "Dönem : 2024-2025 Toplam", "Genel Toplam"}));
  r.tahsilEdilenler()->setChecked(true);
  r.kayitlilar()->setChecked(true);
  r.Listele();
  QCOMPARE(r.pivot()->satirSayisi(), 2);
  QCOMPARE(r.pivot()->deger({"Ayşe Çelik"}, {}, "Kalan").value<Money>(), tl(150));
}

void TestFinansEkranlar::gelirGiderTanimlari() {
  EkranFixture f;
  f.db.execute("insert into GELIRTAN (GELIRKODU, GELIRADI) values ('KIR', 'Kırtasiye')");
  TFrmGelir_Giderler d(f.dm->db);
  // The built-in kinds are not listed.
  QCOMPARE(d.tblGelir()->rowCount(), 1);
  QCOMPARE(d.tblGider()->rowCount(), 0);
  d.tblGider()->append();
  d.tblGider()->setValue("GIDERKODU", "ELK");
  d.tblGider()->setValue("GIDERLER", "Elektrik");
  QVERIFY(d.Kaydet());
  const QVariantMap gider = f.db.rows("select * from GIDERTAN where GIDERKODU = 'ELK'").value(0);
  QCOMPARE(gider.value("GIDERLER").toString(), "Elektrik");
  QVERIFY(gider.value("ID").toLongLong() > 1000000000); // apart from the income kinds
  // A built-in row (should one be listed) cannot be deleted.
  TFrmGelir_Giderler d2(f.dm->db);
  d2.tblGelir()->setValue("DEGISTIRME", 1);
  ui::msg::script({true});
  d2.Sil();
  QCOMPARE(ui::msg::shown().last().text, "Seçili Gelir Silinemez!");
  d2.tblGelir()->cancel();
  ui::msg::script({true});
  d2.Sil();
  QCOMPARE(f.db.scalar("select count(*) from GELIRTAN where GELIRKODU = 'KIR'").toInt(), 0);
}

// The templates printed from the contract page, filled from a contract with
// two notes: amounts, the amounts in words and the student's name print; no
// expression fails.
void TestFinansEkranlar::kartSablonlari() {
  EkranFixture f;
  f.db.execute("insert into KURUM (SIRKETADI, SUBENO, ADRES) values ('Minik Adımlar Anaokulu',"
               " '1', 'Çiçek Sokak No: 5 Üsküdar')");
  const int soz = f.sozlesme(tl(2500), tl(500));
  f.db.execute("update SOZLESME set BORCLUADISOYADI = 'Hülya Çelik' where ID = :s", {{"s", soz}});
  f.senet(soz, QDate(2024, 9, 15), tl(1250.50), tl(1250.50));
  f.senet(soz, QDate(2024, 10, 15), tl(749.50));
  f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI,"
               " SUBENO) select 'Sözleşme Senet Tahsilatı', ID, 1, 1250.50, '2024-09-16', '1'"
               " from SENETLER where VADETARIHI = '2024-09-15'");
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  QStringList basilanlar;
  finans::setRaporIsleyici([&](report::Report &r, finans::RaporModu) { basilanlar << basilan(r); });
  sayfa.SenetBas();
  sayfa.TahsilatMakbuzuBas();
  sayfa.OdemeDokumu();
  QCOMPARE(basilanlar.size(), 3);
  for (const QString &m : basilanlar) {
    QVERIFY2(!m.contains("bilinmeyen") && !m.contains("değişken"), qPrintable(m));
    QVERIFY2(m.contains("Minik Adımlar Anaokulu"), qPrintable(m));
  }
  // One note per page, each with its own amount in words.
  QVERIFY(basilanlar.at(0).contains(Yaziyla(0, tl(1250.50)).trimmed()));
  QVERIFY(basilanlar.at(0).contains("YEDİYÜZKIRKDOKUZ TL , ELLİ KR"));
  QVERIFY(basilanlar.at(0).contains("Hülya Çelik"));
  QVERIFY(basilanlar.at(1).contains("Ayşe Çelik"));
  QVERIFY(basilanlar.at(1).contains("BİNİKİYÜZELLİ TL , ELLİ KR"));
  QVERIFY(basilanlar.at(2).contains("16.09.2024"));

  for (const char *sablon :
       {"sozlesme.fr3", "sozlesme_hususi.fr3", "sozlesme3.fr3", "sozlesme_meb.fr3"}) {
    report::Report r;
    QVERIFY(finans::sablonYukle(r, QString::fromLatin1(sablon), nullptr));
    finans::KartRaporu kaynak(sayfa.transaction(), &kart, sayfa.tblSozlesme(), sayfa.tblSenetler());
    kaynak.setYazdirmaDegerleri({{"duzenlenenkisi", "Ayşe Çelik"}, {"geneltutar", "2.500,00 TL"}});
    kaynak.kur(r);
    const QString m = basilan(r);
    QVERIFY2(!m.contains("bilinmeyen"), qPrintable(m));
    QVERIFY2(m.contains("İKİBİNBEŞYÜZ TL"), sablon);
    QVERIFY2(m.contains("2.500,00 TL"), sablon);
  }
}

// Enter/Down and Up in the edit dialogs: the contract's debtor fields in the
// order the debtor is typed ("Kefil Telefon" straight to the notes, the
// address passing Enter on), its plan inputs, the note, cash entry and
// collection dialogs field by field, check boxes included.
void TestFinansEkranlar::klavyeSirasi() {
  EkranFixture f;
  const int soz = f.sozlesme(tl(300));
  f.senet(soz, QDate(2024, 3, 1), tl(300));
  const QVariantMap ogrenci{{"ID", f.ogrenciId}, {"ADI", "Ayşe"}, {"SOYADI", "Çelik"}};
  {
    TfrmSozlesme s(f.dm->db, ogrenci, TfrmSozlesme::Mod::Yeni);
    ui::FieldForm *fo = s.form();
    QCOMPARE(tusYolu(s, fo->editor("BORCLUADISOYADI"), Qt::Key_Return, "Sözleşme Notları"),
             QStringList({"Borçlu Adı Soyadı", "Telefonu", "Adresi", "Kefil Adı", "Kefil Telefon",
                          "Sözleşme Notları"}));
    QCOMPARE(tusYolu(s, fo->editor("BORCLUTCKIMLIK"), Qt::Key_Down, "Sözleşme Notları"),
             QStringList({"Kefil TC Kimlik No", "Sözleşme Notları"}));
    QCOMPARE(tusYolu(s, fo->editor("BORCLUKEFILTELEFONU"), Qt::Key_Up, "Telefonu"),
             QStringList({"Kefil Telefon", "Kefil Adı", "Adresi", "Telefonu"}));
    // Tab keeps to the screen's order, from the notes on to the controls
    // under the fields.
    QCOMPARE(tusYolu(s, fo->editor("BORCLUKEFILTELEFONU"), Qt::Key_Tab, "Peşinat İptal Et"),
             QStringList(
                 {"Kefil Telefon", "Kefil TC Kimlik No", "Sözleşme Notları", "Peşinat İptal Et"}));
    QCOMPARE(tusYolu(s, fo->editor("EGITIMBURSUALIYOR"), Qt::Key_Return, "Eğitim Burs Yüzdesi"),
             QStringList({"Eğitim Bursu Alıyor", "Eğitim Burs Yüzdesi"}));
    QCOMPARE(
        tusYolu(s, s.vadeTarihi(), Qt::Key_Return, "Açıklama"),
        QStringList({"Vade Tarihi", "Vade Gün Sayısı", "Vade sayısı", "Vade Miktarı", "Açıklama"}));
    QCOMPARE(
        tusYolu(s, s.aciklama(), Qt::Key_Up, "Vade Tarihi"),
        QStringList({"Açıklama", "Vade Miktarı", "Vade sayısı", "Vade Gün Sayısı", "Vade Tarihi"}));
    // A two-line address: Down walks its lines before leaving it; Enter
    // leaves it without breaking the line.
    auto *adres = qobject_cast<QPlainTextEdit *>(fo->editor("BORCLUADRESI"));
    adres->setFocus();
    QTest::keyClicks(adres, "Cad. 1");
    QTest::keyClick(adres, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(adres, "Ankara");
    adres->moveCursor(QTextCursor::Start);
    QTest::keyClick(adres, Qt::Key_Down);
    QCOMPARE(odakAdi(), "Adresi");
    QTest::keyClick(adres, Qt::Key_Return);
    QCOMPARE(odakAdi(), "Kefil Adı");
    QCOMPARE(s.tblSozlesme()->value("BORCLUADRESI").toString(), "Cad. 1\nAnkara");

    QStringList ileri, geri;
    f.sonra<TfrmSenetDuzenle>([&](TfrmSenetDuzenle &d) {
      ileri = tusYolu(d, d.form()->editor("VADETARIHI"), Qt::Key_Return, "Açıklamalar");
      geri = tusYolu(d, d.form()->editor("ACIKLAMA"), Qt::Key_Up, "Vade Tarihi");
      return 0;
    });
    TfrmSozlesme inceleme(f.dm->db, ogrenci, TfrmSozlesme::Mod::Inceleme, soz);
    inceleme.SenetDuzenle();
    QCOMPARE(ileri, QStringList({"Vade Tarihi", "Vade Miktarı", "Ödeme Tarihi", "Açıklamalar"}));
    QCOMPARE(geri, QStringList({"Açıklamalar", "Ödeme Tarihi", "Vade Miktarı", "Vade Tarihi"}));
  }
  const QStringList kasaAlanlari{"Gelir",        "İşlem Şekli", "İşlem",       "İşlem Tarihi",
                                 "İşlem Tutarı", "Belge No",    "Öğrenci Adı", "Notlar"};
  TfrmKasaGir k(f.dm->db, TfrmKasaGir::Acilis::Tahsilat);
  QCOMPARE(tusYolu(k, k.gelir(), Qt::Key_Return, "Notlar"), kasaAlanlari);
  QStringList geri = kasaAlanlari;
  std::reverse(geri.begin(), geri.end());
  QCOMPARE(tusYolu(k, k.form()->editor("ACIKLAMA"), Qt::Key_Up, "Gelir"), geri);
  k.hide();
  const QStringList topluAlanlar{"Ödeme Türü",   "İşlem",    "İşlem Tarihi",
                                 "İşlem Tutarı", "Belge No", "Notlar"};
  TfrmTopluOdeme t(f.dm->db, {}, 0, ogrenci, tl(10), "x");
  QCOMPARE(tusYolu(t, t.form()->editor("ISLEMSEKLI"), Qt::Key_Down, "Notlar"), topluAlanlar);
}

QTEST_MAIN(TestFinansEkranlar)
#include "tst_finans_ekranlar.moc"
