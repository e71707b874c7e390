// The student card's other pages against a real database: each page's rows
// written by "Kaydet" and read back by plain SQL, nothing left behind by a
// new student dropped or a card closed unsaved, the editable lists, the copy
// links, the e-mail check and buttons, the attached-file store and its
// rules, the photos, the activities, the print menu and every template it
// runs rendered to PDF.

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "data/fb/dataset.h"
#include "ogrencifixture.h"
#include "reporting/dmodulrapor.h"
#include "students/belgeformlar.h"
#include "students/kartsayfasi.h"
#include "students/ogrencidetay.h"
#include "students/ogrencidosya.h"
#include "students/ogrencietkinlik.h"
#include "students/ogrencifatura.h"
#include "students/ogrencisaglik.h"
#include "students/tfrmogrenci.h"
#include "students/veliaile.h"
#include "ui/dialogs.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/masaustu.h"
#include "ui/resimkutusu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

void yaz(const QString &yol, const QByteArray &icerik) {
  QFile f(yol);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(icerik);
}

QString pdfMetni(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The card with its pages, a program folder with the attached files and the
// photos, scripted messages, dialogs and desktop.
struct Kart : OgrenciFixture {
  QTemporaryDir klasor;
  std::unique_ptr<TfrmOgrenci> kart;

  Kart() {
    QSettings().remove(TfrmOgrenci::sadeceAktifAyari());
    kres::ogrenciSayfalariniKaydet();
    kres::DosyaDeposu::setEkDosyaKlasoru(klasor.filePath("dosya"));
    kres::session().pictureFolder = klasor.filePath("resim");
    ui::masaustu::script();
  }
  ~Kart() {
    kart.reset();
    ui::dialogs::endScript();
    ui::masaustu::endScript();
    kres::DosyaDeposu::setEkDosyaKlasoru({});
  }

  TfrmOgrenci &ac() {
    kart = std::make_unique<TfrmOgrenci>(db.connection());
    kart->setAttribute(Qt::WA_DeleteOnClose, false);
    kart->TumOgrencileriListele();
    return *kart;
  }
  template <typename P> P *sayfa() {
    for (int i = 0; i < kart->sayfalar()->count(); ++i)
      if (auto *p = qobject_cast<P *>(kart->sayfalar()->widget(i)))
        return p;
    return nullptr;
  }
  // Shows the page (reads its rows as the user's click does).
  template <typename P> P *goster() {
    P *p = sayfa<P>();
    kart->sayfalar()->setCurrentWidget(p);
    return p;
  }
  fb::AbstractDataset *veri(const char *tablo) { return kart->sayfaVerisi(tablo); }
  QString dosya(const QString &ad) const { return klasor.filePath("dosya/" + ad); }
  // A file to attach, outside the program folder.
  QString kaynak(const QString &ad, const QByteArray &icerik = "veri") {
    QDir().mkpath(klasor.filePath("disari"));
    const QString yol = klasor.filePath("disari/" + ad);
    yaz(yol, icerik);
    return yol;
  }
  int say(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
};

} // namespace

class TestOgrenciSayfalari : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("yuva-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ogrencisayfalari"));
    kres::reports::install();
  }

  void sayfalarSiradaVeIlkGosterildigindeOkunur();
  void kaydetSayfalariYazar();
  void kaydedilmeyenIsIzBirakmaz();
  void listeler();
  void kopyalamaBaglantilari();
  void emailKontroluVeDugmeler();
  void dosyaDeposu_data();
  void dosyaDeposu();
  void dosyaSayfasi();
  void dosyaSilOrtakAdiKorur();
  void resimler();
  void etkinlikler();
  void belgeMenusu();
  void sablonlarPdfOlur();
  void ekranaSigar();
};

// The pages follow the main page in their order; a page reads its rows only
// when shown, and follows the current student from then on.
void TestOgrenciSayfalari::sayfalarSiradaVeIlkGosterildigindeOkunur() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  const int ayse = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI) values (:o, 'Elif Yılmaz')",
               {{"o", isik}});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI) values (:o, 'Deniz Çelik')",
               {{"o", ayse}});
  TfrmOgrenci &k = f.ac();
  QStringList sayfalar;
  for (int i = 0; i < k.sayfalar()->count(); ++i)
    sayfalar << k.sayfalar()->tabText(i);
  QCOMPARE(sayfalar, (QStringList{"Öğrenci Bilgileri - Temel", "Öğrenci Bilgileri - Detay",
                                  "Veli ve Aile Bilgileri", "Öğrenci Sağlık Bilgisi",
                                  "Fatura Bilgisi", "Etkinlikler", "Dosya"}));
  QCOMPARE(f.veri("ANNEBILGISI"), nullptr);
  k.show();
  f.goster<AileSayfasi>();
  QVERIFY(f.veri("ANNEBILGISI"));
  QCOMPARE(k.tblOgrenci()->value("ADI").toString(), QString("Ayşe")); // first in the list
  QCOMPARE(f.veri("ANNEBILGISI")->value("ADISOYADI").toString(), QString("Deniz Çelik"));
  // The inner page of siblings is not read until shown.
  QCOMPARE(f.veri("KARDESLERI"), nullptr);
  QVERIFY(k.tblOgrenci()->locateId(isik));
  QCOMPARE(f.veri("ANNEBILGISI")->value("ADISOYADI").toString(), QString("Elif Yılmaz"));
  QVERIFY(k.tblOgrenci()->locateId(ayse));
  QCOMPARE(f.veri("ANNEBILGISI")->value("ADISOYADI").toString(), QString("Deniz Çelik"));
  // A page not shown drops its rows when the student changes.
  QCOMPARE(f.veri("OGRENCI_SAGLIK"), nullptr);
}

// Every page's rows, typed into the editors or set as the commands do, are
// stored by "Kaydet" for a new student and read back by plain SQL.
void TestOgrenciSayfalari::kaydetSayfalariYazar() {
  Kart f;
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  k.show();
  k.YeniOgrenci();
  k.tblOgrenci()->setValue("ADI", "Deniz");
  k.tblOgrenci()->setValue("SOYADI", "Öztürk");
  const qint64 id = k.ogrenciId();

  DetaySayfasi *detay = f.goster<DetaySayfasi>();
  f.veri("OGRENCI_KIMLIK")->setValue("NUFKAYIL", "İzmir");
  f.veri("OGRENCI_KIMLIK")->setValue("NUFVERTARIHI", QDate(2020, 3, 4));
  f.veri("OGRENCI_DETAY")->setValue("SEVDIGIYEMEKLER", "Mercimek çorbası, pilav");
  QVERIFY(detay->kimlikForm()->editor("NUFVERNEDENI"));

  AileSayfasi *aile = f.goster<AileSayfasi>();
  f.veri("ANNEBILGISI")->setValue("ADISOYADI", "Gülşen Öztürk");
  f.veri("BABABILGISI")->setValue("ADISOYADI", "Çağrı Öztürk");
  aile->veliBaba()->click();
  aile->icSayfalar()->setCurrentIndex(1);
  f.veri("KARDESLERI")->append();
  f.veri("KARDESLERI")->setValue("ADISOYADI", "Ilgaz Öztürk");
  f.veri("KARDESLERI")->setValue("UVEYOZ", "Öz");
  aile->icSayfalar()->setCurrentIndex(2);
  f.veri("OGRENCI_UCUNCUKISI")->setValue("YAKINLIGI", "Teyze");

  SaglikSayfasi *saglik = f.goster<SaglikSayfasi>();
  f.veri("ALERJILERI")->append();
  f.veri("ALERJILERI")->setValue("BESIN", "Fıstık");
  f.veri("OGRENCI_SAGLIK")->setValue("ALERJISIVARMI", 1);
  f.veri("OGRENCI_SAGLIK")->setValue("KRONIKHASTALIKLARI", "Astım");
  QVERIFY(saglik->saglikForm()->editor("HEPATITB"));

  f.goster<FaturaSayfasi>();
  k.tblOgrenci()->setValue("VERGIDAIRESI", "Konak");

  QVERIFY(k.Kaydet());
  const QVariantMap p{{"id", id}};
  QCOMPARE(f.db.scalar("select NUFKAYIL from OGRENCI_KIMLIK where OGRENCIID = :id", p).toString(),
           QString("İzmir"));
  QCOMPARE(f.db.scalar("select NUFVERTARIHI from OGRENCI_KIMLIK where OGRENCIID = :id", p).toDate(),
           QDate(2020, 3, 4));
  QCOMPARE(
      f.db.scalar("select SEVDIGIYEMEKLER from OGRENCI_DETAY where OGRENCIID = :id", p).toString(),
      QString("Mercimek çorbası, pilav"));
  QCOMPARE(f.db.scalar("select ADISOYADI from ANNEBILGISI where OGRENCIID = :id", p).toString(),
           QString("Gülşen Öztürk"));
  QCOMPARE(f.db.scalar("select ADISOYADI from BABABILGISI where OGRENCIID = :id", p).toString(),
           QString("Çağrı Öztürk"));
  QCOMPARE(f.db.scalar("select VELIANNEMI from OGRENCI where ID = :id", p).toInt(), 0);
  QCOMPARE(f.db.scalar("select ADISOYADI || '/' || UVEYOZ from KARDESLERI where OGRENCIID = :id", p)
               .toString(),
           QString("Ilgaz Öztürk/Öz"));
  QCOMPARE(
      f.db.scalar("select YAKINLIGI from OGRENCI_UCUNCUKISI where OGRENCIID = :id", p).toString(),
      QString("Teyze"));
  QCOMPARE(f.db.scalar("select BESIN from ALERJILERI where OGRENCIID = :id", p).toString(),
           QString("Fıstık"));
  QCOMPARE(f.db.scalar("select ALERJISIVARMI from OGRENCI_SAGLIK where OGRENCIID = :id", p).toInt(),
           1);
  QCOMPARE(f.db.scalar("select VERGIDAIRESI from OGRENCI where ID = :id", p).toString(),
           QString("Konak"));
  // One row each, also after a second save.
  QVERIFY(k.Kaydet());
  for (const char *t : {"OGRENCI_KIMLIK", "OGRENCI_DETAY", "ANNEBILGISI", "BABABILGISI",
                        "OGRENCI_UCUNCUKISI", "OGRENCI_SAGLIK", "KARDESLERI", "ALERJILERI"})
    QCOMPARE(f.say(QString("select count(*) from %1 where OGRENCIID = :id").arg(t), p), 1);

  // A value the database cannot hold is refused, nothing is half written and
  // the typed value stays.
  f.goster<SaglikSayfasi>();
  f.veri("OGRENCI_SAGLIK")->setValue("KRONIKHASTALIKLARI", QString("Astım ☃"));
  f.veri("ALERJILERI")->append();
  f.veri("ALERJILERI")->setValue("BESIN", "Süt");
  QVERIFY(!k.Kaydet());
  QCOMPARE(f.say("select count(*) from ALERJILERI where OGRENCIID = :id", p), 1);
  QCOMPARE(f.veri("OGRENCI_SAGLIK")->value("KRONIKHASTALIKLARI").toString(), QString("Astım ☃"));
}

// "Yeni Öğrenci" and closing the card without "Kaydet" leave no row behind,
// nor the copy of a file attached meanwhile.
void TestOgrenciSayfalari::kaydedilmeyenIsIzBirakmaz() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  for (const bool kapat : {false, true}) {
    TfrmOgrenci &k = f.ac();
    k.show();
    k.YeniOgrenci();
    k.tblOgrenci()->setValue("ADI", "Deniz");
    f.goster<AileSayfasi>();
    f.veri("ANNEBILGISI")->setValue("ADISOYADI", "Gülşen Öztürk");
    // a row of a list written into the card's work by moving on
    AileSayfasi *aile = f.sayfa<AileSayfasi>();
    aile->icSayfalar()->setCurrentIndex(1);
    f.veri("KARDESLERI")->append();
    f.veri("KARDESLERI")->setValue("ADISOYADI", "Ilgaz");
    f.veri("KARDESLERI")->append();
    DosyaSayfasi *dosya = f.goster<DosyaSayfasi>();
    ui::dialogs::script({f.kaynak("karne.pdf")});
    dosya->DosyaEkle();
    QVERIFY(QFile::exists(f.dosya("karne.pdf")));
    if (kapat) {
      k.close();
    } else {
      ui::msg::script({true}); // "Devam Etmek İstiyor musunuz?"
      k.YeniOgrenci();
    }
    QCOMPARE(f.say("select count(*) from OGRENCI"), 1);
    for (const char *t : {"ANNEBILGISI", "KARDESLERI", "DOSYALAR"})
      QCOMPARE(f.say(QString("select count(*) from %1").arg(t)), 0);
    QVERIFY(!QFile::exists(f.dosya("karne.pdf")));
    f.kart.reset();
  }
  // A stored student's edits on a page are dropped when the card closes.
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(k.tblOgrenci()->locateId(isik));
  f.goster<SaglikSayfasi>();
  f.veri("OGRENCI_SAGLIK")->setValue("DIYET", "Glutensiz");
  k.close();
  QCOMPARE(f.say("select count(*) from OGRENCI_SAGLIK"), 0);
}

// The editable lists: Down on the last row appends a row that starts in its
// first cell, "Yeni Kayıt" adds one, "Sil" asks and deletes the current row.
void TestOgrenciSayfalari::listeler() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.db.execute("insert into ALERJILERI (OGRENCIID, BESIN) values (:o, 'Yumurta')", {{"o", id}});
  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  SaglikSayfasi *s = f.goster<SaglikSayfasi>();
  fb::AbstractDataset *a = f.veri("ALERJILERI");
  QCOMPARE(a->rowCount(), 1);
  QTableView *v = s->alerjiler()->view();
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, 0));
  QTest::keyClick(v, Qt::Key_Down);
  QCOMPARE(a->rowCount(), 2);
  QCOMPARE(a->currentRow(), 1);
  QCOMPARE(v->currentIndex().column(), 0);
  QCOMPARE(a->value("OGRENCIID").toInt(), id);
  a->setValue("BESIN", "Çilek");
  auto dugme = [s](const QString &ad) {
    for (auto *b : s->findChildren<QPushButton *>())
      if (b->accessibleName() == ad)
        return b;
    return static_cast<QPushButton *>(nullptr);
  };
  // "Sil" on the new row: No keeps it, Yes drops it.
  ui::msg::script({false, true});
  dugme("Alerjileri Sil")->click();
  QCOMPARE(a->rowCount(), 2);
  dugme("Alerjileri Sil")->click();
  QCOMPARE(f.mesajlar(), (QStringList{"Silmek İstiyor musunuz?", "Silmek İstiyor musunuz?"}));
  QCOMPARE(a->rowCount(), 1);
  // "Sil" on a stored row deletes it in the card's work; "Kaydet" commits.
  ui::msg::script({true});
  dugme("Alerjileri Sil")->click();
  QCOMPARE(a->rowCount(), 0);
  QCOMPARE(f.say("select count(*) from ALERJILERI"), 1);
  dugme("Yeni Kayıt")->click();
  QCOMPARE(a->rowCount(), 1);
  a->setValue("ILAC", "Penisilin");
  QVERIFY(k.Kaydet());
  QCOMPARE(f.db.scalar("select list(coalesce(BESIN, '') || ILAC) from ALERJILERI").toString(),
           QString("Penisilin"));
}

// "Öğrenci Bilgilerinden Al" copies the student's phones and address into the
// parent, empty values too; "Anne/Baba Bilgilerinden Al" fills the invoice
// data from the parent and leaves the tax office.
void TestOgrenciSayfalari::kopyalamaBaglantilari() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.db.execute(
      "update OGRENCI set OGRENCIEVTEL = '0232 111 22 33', OGRENCICEPTEL = '0532 000 11 22',"
      " OGRENCIADRES = 'Alsancak Mah. 1453 Sok. No:5 İzmir', VERGIDAIRESI = 'Konak'"
      " where ID = :o",
      {{"o", id}});
  f.db.execute("insert into BABABILGISI (OGRENCIID, ADISOYADI, TCKIMLIKNO, ISTELEFONU, EVADRESI)"
               " values (:o, 'Çağrı Yılmaz', '10000000146', '0232 999', 'Eski adres')",
               {{"o", id}});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, TCKIMLIKNO) values (:o,"
               " 'Şule Yılmaz', '10000000078')",
               {{"o", id}});
  TfrmOgrenci &k = f.ac();
  k.show();
  // The invoice link reads the parent even before the family page is shown.
  FaturaSayfasi *fatura = f.goster<FaturaSayfasi>();
  fatura->VeliBilgilerindenAl(false);
  QCOMPARE(k.tblOgrenci()->value("FATURAUNVANI").toString(), QString("Çağrı Yılmaz"));
  QCOMPARE(k.tblOgrenci()->value("VERGINO").toString(), QString("10000000146"));
  QCOMPARE(k.tblOgrenci()->value("FATURAADRESI").toString(), QString("Eski adres"));
  QCOMPARE(k.tblOgrenci()->value("VERGIDAIRESI").toString(), QString("Konak"));

  AileSayfasi *aile = f.goster<AileSayfasi>();
  aile->OgrenciBilgilerindenAl(AileSayfasi::Kisi::Baba);
  fb::AbstractDataset *baba = f.veri("BABABILGISI");
  QCOMPARE(baba->value("EVTELEFONU").toString(), QString("0232 111 22 33"));
  QCOMPARE(baba->value("CEPTELEFONU").toString(), QString("0532 000 11 22"));
  QVERIFY(baba->value("ISTELEFONU").isNull()); // overwritten by the empty value
  QCOMPARE(baba->value("EVADRESI").toString(), QString("Alsancak Mah. 1453 Sok. No:5 İzmir"));
  // The invoice now takes the parent's address as the page holds it.
  f.goster<FaturaSayfasi>()->VeliBilgilerindenAl(false);
  QCOMPARE(k.tblOgrenci()->value("FATURAADRESI").toString(),
           QString("Alsancak Mah. 1453 Sok. No:5 İzmir"));
  fatura->VeliBilgilerindenAl(true);
  QCOMPARE(k.tblOgrenci()->value("FATURAUNVANI").toString(), QString("Şule Yılmaz"));
  QVERIFY(k.Kaydet());
  QCOMPARE(f.db.scalar("select ISTELEFONU from BABABILGISI").isNull(), true);
  QCOMPARE(
      f.db.scalar("select FATURAUNVANI || '/' || VERGINO from OGRENCI where ID = :o", {{"o", id}})
          .toString(),
      QString("Şule Yılmaz/10000000078"));
}

// A parent's address is checked when the focus leaves it non-empty; the
// third person's is not. The e-mail buttons open "mailto:"; the SMS buttons
// give the not-ready note until the SMS screen is there.
void TestOgrenciSayfalari::emailKontroluVeDugmeler() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, EMAILADRESI) values (:o, 'sule@ornek.com.tr')",
               {{"o", id}});
  TfrmOgrenci &k = f.ac();
  k.show();
  k.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&k));
  AileSayfasi *aile = f.goster<AileSayfasi>();
  using K = AileSayfasi::Kisi;
  QVERIFY(aile->emailCikis(K::Anne));
  QVERIFY(aile->emailCikis(K::Baba)); // empty
  f.veri("BABABILGISI")->setValue("EMAILADRESI", "cagri@");
  QVERIFY(!aile->emailCikis(K::Baba));
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(f.sonMesaj().text, QString("E-Mail Adresini Yanlış Girdiniz!"));
  QCOMPARE(f.veri("BABABILGISI")->value("EMAILADRESI").toString(), QString("cagri@"));
  // by the focus leaving the field
  QWidget *kutu = aile->form(K::Baba)->editor("EMAILADRESI");
  kutu->setFocus();
  f.mesajlar();
  aile->form(K::Baba)->editor("ADISOYADI")->setFocus();
  QCOMPARE(f.mesajlar(), QStringList{"E-Mail Adresini Yanlış Girdiniz!"});

  aile->icSayfalar()->setCurrentIndex(2);
  f.veri("OGRENCI_UCUNCUKISI")->setValue("EMAILADRESI", "yok");
  aile->MailGonder(K::Ucuncu);
  aile->MailGonder(K::Anne);
  aile->form(K::Baba)->findChild<QToolButton *>("mail")->click();
  QCOMPARE(ui::masaustu::acilanlar(),
           (QStringList{"mailto:yok", "mailto:sule@ornek.com.tr", "mailto:cagri@"}));
  f.mesajlar();
  aile->SmsGonder(K::Anne);
  QCOMPARE(f.mesajlar(), QStringList{"Bu ekran henüz hazır değil."});
}

void TestOgrenciSayfalari::dosyaDeposu_data() {
  QTest::addColumn<QString>("ad");
  QTest::addColumn<bool>("duz");
  QTest::newRow("düz") << "karne.pdf" << true;
  QTest::newRow("türkçe") << "Sağlık Raporu (İlk).jpg" << true;
  QTest::newRow("üst klasör") << ".." << false;
  QTest::newRow("ters bölü") << "..\\..\\kres.fdb" << false;
  QTest::newRow("klasörlü") << "alt/karne.pdf" << false;
  QTest::newRow("mutlak") << "/etc/passwd" << false;
  QTest::newRow("sürücü") << "C:karne.pdf" << false;
  QTest::newRow("boş") << "" << false;
}

// Plain names only; a clash gives the next free name; a source that cannot
// be read or a folder that cannot be made is reported.
void TestOgrenciSayfalari::dosyaDeposu() {
  QFETCH(QString, ad);
  QFETCH(bool, duz);
  QTemporaryDir d;
  const kres::DosyaDeposu depo(d.filePath("dosya"));
  QCOMPARE(kres::DosyaDeposu::duzAd(ad), duz);
  QCOMPARE(depo.yol(ad).isEmpty(), !duz);
  QVERIFY(!depo.sil(ad) || duz);
  if (!duz)
    return;
  yaz(d.filePath(ad), "bir");
  QString hata;
  QCOMPARE(depo.kopyala(d.filePath(ad), &hata), ad);
  const QFileInfo fi(ad);
  const QString ikinci = fi.completeBaseName() + " (2)." + fi.suffix();
  QCOMPARE(depo.kopyala(d.filePath(ad), &hata), ikinci);
  QCOMPARE(depo.bosAd(ad, 12).size() <= 12, true);
  QVERIFY(depo.var(ikinci));
  QVERIFY(depo.kopyala(d.filePath("yok.pdf"), &hata).isEmpty());
  QVERIFY(hata.contains("okunamıyor"));
  yaz(d.filePath("engel"), "bir dosya, klasör değil");
  const kres::DosyaDeposu yazilamaz(d.filePath("engel/dosya"));
  QVERIFY(yazilamaz.kopyala(d.filePath(ad), &hata).isEmpty());
  QVERIFY(hata.contains("oluşturulamadı"));
}

// Attaching the same name for two children keeps both files; "Dosya Aç"
// opens the stored file; "Dosya Sil" asks, and the file leaves the disk only
// after "Kaydet"; a row naming a path outside the folder touches nothing.
void TestOgrenciSayfalari::dosyaSayfasi() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  const int ayse = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  yaz(f.klasor.filePath("kres.fdb"), "veritabanı");
  f.db.execute("insert into DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI) values ('ogr', :o,"
               " '..\\kres.fdb')",
               {{"o", ayse}});
  TfrmOgrenci &k = f.ac();
  k.show();
  DosyaSayfasi *s = f.goster<DosyaSayfasi>();
  for (const int id : {isik, ayse}) {
    QVERIFY(k.tblOgrenci()->locateId(id));
    ui::dialogs::script({f.kaynak("rapor.pdf", QByteArray::number(id))});
    s->DosyaEkle();
    QVERIFY(k.Kaydet());
  }
  QCOMPARE(f.db.scalar("select list(DOSYAADI, '|') from (select DOSYAADI from DOSYALAR where"
                       " REFERANS = 'ogr' and DOSYAADI not like '..%' order by ID)")
               .toString(),
           QString("rapor.pdf|rapor (2).pdf"));
  QFile ikinci(f.dosya("rapor (2).pdf"));
  QVERIFY(ikinci.open(QIODevice::ReadOnly));
  QCOMPARE(ikinci.readAll(), QByteArray::number(ayse));
  QCOMPARE(f.db.scalar("select TARIH from DOSYALAR where DOSYAADI = 'rapor.pdf'").toDate(),
           QDate::currentDate());

  // Ayşe's rows: the one outside the folder and "rapor (2).pdf".
  fb::AbstractDataset *ds = f.veri("DOSYALAR");
  QCOMPARE(ds->rowCount(), 2);
  ds->first();
  s->DosyaAc();
  QVERIFY(ui::masaustu::acilanlar().isEmpty());
  ui::msg::script({true});
  s->DosyaSil();
  QVERIFY(k.Kaydet());
  QVERIFY(QFile::exists(f.klasor.filePath("kres.fdb")));
  QCOMPARE(f.say("select count(*) from DOSYALAR where REFERANS_ID = :o", {{"o", ayse}}), 1);

  QCOMPARE(f.veri("DOSYALAR")->value("DOSYAADI").toString(), QString("rapor (2).pdf"));
  s->DosyaAc();
  QCOMPARE(ui::masaustu::acilanlar(), QStringList{"dosya:" + f.dosya("rapor (2).pdf")});
  f.mesajlar();
  ui::msg::script({false});
  s->DosyaSil();
  QCOMPARE(f.mesajlar(), QStringList{"Silmek İstiyor musunuz?"});
  QCOMPARE(f.veri("DOSYALAR")->rowCount(), 1);
  ui::msg::script({true});
  s->DosyaSil();
  QCOMPARE(f.veri("DOSYALAR")->rowCount(), 0);
  QVERIFY(QFile::exists(f.dosya("rapor (2).pdf"))); // not before the commit
  QVERIFY(k.Kaydet());
  QVERIFY(!QFile::exists(f.dosya("rapor (2).pdf")));
  QVERIFY(QFile::exists(f.dosya("rapor.pdf")));
}

// A file another row names stays on the disk; a deletion rolled back keeps
// the file; a row whose file is already gone goes without a word.
void TestOgrenciSayfalari::dosyaSilOrtakAdiKorur() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  QDir().mkpath(f.dosya(QString()));
  yaz(f.dosya("ortak.pdf"), "ortak");
  for (const char *ad : {"ortak.pdf", "ortak.pdf", "kayip.pdf"})
    f.db.execute("insert into DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI) values ('ogr', :o, :a)",
                 {{"o", isik}, {"a", QString(ad)}});
  f.db.execute("insert into DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI) values ('per', 7,"
               " 'personel.pdf')");
  yaz(f.dosya("personel.pdf"), "personel");
  TfrmOgrenci &k = f.ac();
  k.show();
  DosyaSayfasi *s = f.goster<DosyaSayfasi>();
  QCOMPARE(f.veri("DOSYALAR")->rowCount(), 3); // the staff member's row is not the student's
  ui::msg::script({true, true});
  s->DosyaSil();
  QVERIFY(k.Kaydet());
  QVERIFY(QFile::exists(f.dosya("ortak.pdf")));
  f.veri("DOSYALAR")->locate("DOSYAADI", "kayip.pdf");
  s->DosyaSil();
  QVERIFY(k.Kaydet());
  QCOMPARE(f.mesajlar(), (QStringList{"Silmek İstiyor musunuz?", "Bilgiler Kaydedildi.",
                                      "Silmek İstiyor musunuz?", "Bilgiler Kaydedildi."}));
  ui::msg::script({true});
  s->DosyaSil();
  k.close(); // not saved: the row and the file stay
  QCOMPARE(f.say("select count(*) from DOSYALAR where DOSYAADI = 'ortak.pdf'"), 1);
  QVERIFY(QFile::exists(f.dosya("ortak.pdf")));
  QVERIFY(QFile::exists(f.dosya("personel.pdf")));
}

// A chosen photo is copied into the picture folder under a free name and
// shows again after moving away and back; a file that is not a picture is
// refused; "Resim Sil" clears the name.
void TestOgrenciSayfalari::resimler() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  const int ayse = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  QImage resim(40, 50, QImage::Format_RGB32);
  resim.fill(Qt::red);
  QDir().mkpath(f.klasor.filePath("disari"));
  const QString yol = f.klasor.filePath("disari/foto.png");
  QVERIFY(resim.save(yol));
  QDir().mkpath(f.klasor.filePath("resim"));
  QVERIFY(resim.save(f.klasor.filePath("resim/foto.png"))); // another child's photo
  TfrmOgrenci &k = f.ac();
  k.show();
  auto *kutu = k.fotoAlani()->findChild<ui::ResimKutusu *>();
  QVERIFY(kutu);
  QVERIFY(k.tblOgrenci()->locateId(isik));
  ui::dialogs::script({yol, f.kaynak("not.png", "resim değil")});
  kutu->ResimEkle();
  QCOMPARE(k.tblOgrenci()->value("RESMI").toString(), QString("foto (2).png"));
  QVERIFY(kutu->resimVar());
  kutu->ResimEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Seçilen dosya bir resim değil!"});
  QCOMPARE(k.tblOgrenci()->value("RESMI").toString(), QString("foto (2).png"));
  QVERIFY(k.Kaydet());
  QVERIFY(k.tblOgrenci()->locateId(ayse));
  QVERIFY(!kutu->resimVar());
  QVERIFY(k.tblOgrenci()->locateId(isik));
  QVERIFY(kutu->resimVar());
  QCOMPARE(kutu->resim().pixelColor(0, 0), QColor(Qt::red));
  // A name that is not a plain file name shows nothing.
  f.db.execute("update OGRENCI set RESMI = '../disari/foto.png' where ID = :o", {{"o", ayse}});
  k.TumOgrencileriListele();
  QVERIFY(k.tblOgrenci()->locateId(ayse));
  QVERIFY(!kutu->resimVar());
  QVERIFY(k.tblOgrenci()->locateId(isik));
  kutu->ResimSil();
  QVERIFY(k.tblOgrenci()->value("RESMI").isNull());
  QVERIFY(!kutu->resimVar());

  // The guardian's photo and its camera.
  AileSayfasi *aile = f.goster<AileSayfasi>();
  ui::dialogs::script({yol});
  aile->veliResmi()->ResimEkle();
  QCOMPARE(k.tblOgrenci()->value("VELIRESMI").toString(), QString("foto (3).png"));
  if (!ui::KameraPenceresi::kameraVar()) {
    f.mesajlar();
    aile->veliResmi()->Kamera();
    QCOMPARE(f.mesajlar(), QStringList{"Bu bilgisayarda kullanılabilir bir kamera bulunamadı."});
  }
}

// The activities of every term with their payment rows; "Etkinlik Sil" takes
// the student out and leaves the payments; cancelling a paid row is refused.
void TestOgrenciSayfalari::etkinlikler() {
  Kart f;
  const int isik = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  const int resim = f.ekle("insert into FAALIYETLER (FAALIYETADI, DONEM, BASLANGICTARIHI,"
                           " FAALIYETTOPLAMTUTAR) values ('Resim Kursu', :d, '2024-10-01', 1200)"
                           " returning ID",
                           {{"d", f.donem}});
  const int yuzme = f.ekle("insert into FAALIYETLER (FAALIYETADI, DONEM, BASLANGICTARIHI) values"
                           " ('Yüzme', :d, '2023-10-01') returning ID",
                           {{"d", f.eskiDonem}});
  for (const int fa : {resim, yuzme})
    f.db.execute("insert into FAALIYETLEROGRENCI (FAALIYETID, OGRENCIID) values (:f, :o)",
                 {{"f", fa}, {"o", isik}});
  for (const int miktar : {0, 300})
    f.db.execute("insert into SENETLER (OGRENCIID, REFERANS, REFERANSID, VADETARIHI, VADEMIKTARI,"
                 " ODEMEMIKTARI) values (:o, 'Etkinlik Öğrenci', :f, '2024-11-01', 300, :m)",
                 {{"o", isik}, {"f", resim}, {"m", miktar}});
  TfrmOgrenci &k = f.ac();
  k.show();
  EtkinlikSayfasi *s = f.goster<EtkinlikSayfasi>();
  QCOMPARE(k.sayfalar()->currentWidget(), s);
  QCOMPARE(s->etkinlikler()->rowCount(), 2);
  fb::AbstractDataset *e = f.veri("FAALIYETLEROGRENCI");
  QVERIFY(e->locate("FAALIYETADI", "Resim Kursu"));
  QCOMPARE(s->tblOdemeler()->rowCount(), 2);
  QCOMPARE(s->odemeler()->footerText("VADEMIKTARI"), QString("600,00 TL"));

  s->tblOdemeler()->setCurrentRow(1); // paid
  s->IptalEdildi();
  QCOMPARE(f.sonMesaj().caption, QString("Bilgi"));
  s->tblOdemeler()->setCurrentRow(0);
  ui::msg::script({true});
  s->IptalEdildi();
  QCOMPARE(f.say("select count(*) from SENETLER where IPTAL = 1"), 1);
  QCOMPARE(s->tblOdemeler()->value("IPTAL").toInt(), 1);
  ui::msg::script({true});
  s->IptalIsleminiGeriAl();
  QCOMPARE(f.say("select count(*) from SENETLER where IPTAL = 1"), 0);

  f.mesajlar();
  s->EtkinlikEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Bu ekran henüz hazır değil."});
  ui::msg::script({true});
  QVERIFY(e->locate("FAALIYETADI", "Resim Kursu"));
  s->EtkinlikSil();
  QCOMPARE(f.sonMesaj().text, QString("Etkinliği Silmek İstiyor musunuz?"));
  QCOMPARE(s->etkinlikler()->rowCount(), 1);
  QCOMPARE(f.say("select count(*) from FAALIYETLEROGRENCI"), 1);
  QCOMPARE(f.say("select count(*) from SENETLER"), 2);

  // A new student cannot open the page.
  k.YeniOgrenci();
  f.mesajlar();
  k.sayfalar()->setCurrentWidget(s);
  QCOMPARE(f.mesajlar(), QStringList{"Öncelikle Öğrenciyi Kaydetmelisiniz!"});
}

// The menu's items in order; items needing a stored student refuse a new
// one; screen items not in the program yet give the not-ready note; the
// invoice item follows its right.
void TestOgrenciSayfalari::belgeMenusu() {
  Kart f;
  f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  TfrmOgrenci &k = f.ac();
  QMenu *m = k.belgeMenusu();
  QStringList ogeler;
  for (QAction *a : m->actions())
    ogeler << a->text();
  QCOMPARE(ogeler.size(), 24);
  QCOMPARE(ogeler.first(), QString("Öğrenci Belgesi"));
  QCOMPARE(ogeler.at(8), QString("Öğrenci Kimlik Kartı (Çoklu)"));
  QCOMPARE(ogeler.last(), QString("Öğrencinin Faturaları"));
  Q_EMIT m->aboutToShow();
  QVERIFY(!m->actions().last()->isEnabled());
  kres::session().user.insert("FATURALARIGOSTER", 1);
  Q_EMIT m->aboutToShow();
  QVERIFY(m->actions().last()->isEnabled());

  m->actions().at(14)->trigger(); // "Gelişim Süreci"
  QCOMPARE(f.mesajlar(), QStringList{"Bu ekran henüz hazır değil."});
  k.YeniOgrenci();
  m->actions().at(14)->trigger();
  QCOMPARE(f.mesajlar(), QStringList{"Öncelikle Öğrenci Bilgilerini Kaydetmelisiniz!"});
  m->actions().at(10)->trigger(); // "Gelişim Raporu" does not need a stored student
  QCOMPARE(f.mesajlar(), QStringList{"Bu ekran henüz hazır değil."});
}

// Every template of the menu, run through the report module with the card's
// rows, becomes a PDF whose text holds the student's data in Turkish.
void TestOgrenciSayfalari::sablonlarPdfOlur() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  f.db.execute("update OGRENCI set TCKIMLIKNO = '10000000146', DOGUMTARIHI = '2020-05-17',"
               " DOGUMYERI = 'İzmir', OKULNO = '118', KANGRUBU = 'A Rh+', VELIANNEMI = 1,"
               " CINSIYETI = 'Kız' where ID = :o",
               {{"o", id}});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, TCKIMLIKNO, CEPTELEFONU, EVADRESI)"
               " values (:o, 'Şule Yılmaz', '10000000078', '0532 111 22 33', 'Karşıyaka İzmir')",
               {{"o", id}});
  f.db.execute("insert into BABABILGISI (OGRENCIID, ADISOYADI, MESLEGI) values (:o,"
               " 'Çağrı Yılmaz', 'Öğretmen')",
               {{"o", id}});
  f.db.execute("insert into OGRENCI_SAGLIK (OGRENCIID, ALERJISIVARMI, KRONIKHASTALIKLARI, BCG)"
               " values (:o, 1, 'Astım', 1)",
               {{"o", id}});
  f.db.execute("insert into ALERJILERI (OGRENCIID, BESIN, ILAC) values (:o, 'Fıstık',"
               " 'Penisilin')",
               {{"o", id}});
  f.db.execute("insert into OGRENCI_UCUNCUKISI (OGRENCIID, ADISOYADI, YAKINLIGI) values (:o,"
               " 'Gökçe Işıl', 'Teyze')",
               {{"o", id}});
  f.db.execute("insert into KURUM (ID, SUBENO, RESMIKURUMADI, GOREVLI1) values (1, '1',"
               " 'Minik Adımlar Anaokulu', 'Gülay Öğüt')");
  TdModulKres dm;
  QString hata;
  QVERIFY2(dm.Baglan(f.db.location(), {}, {}, &hata), qPrintable(hata));
  dm.tblKurum->open();
  kres::session().templateFolder = QStringLiteral(YUVA_TEMPLATE_DIR);
  kres::reports::setTermText("2024-2025");

  TfrmOgrenci &k = f.ac();
  k.show();
  QVERIFY(k.tblOgrenci()->locateId(id));
  kres::kartSayfalariniOku(k);
  QVERIFY(k.sayfaVerisi("ALERJILERI"));

  struct Beklenen {
    const char *sablon;
    QStringList metinler;
  };
  const QList<Beklenen> beklenenler = {
      {"ogrencibelge.fr3",
       {"ÖĞRENCİ BELGESİ", "Işık Yılmaz", "17.05.2020", "Papatya", "2024-2025", "Gülay Öğüt",
        "Minik Adımlar Anaokulu"}},
      {"ogrencicikisbelge.fr3",
       {"ÇIKIŞ DİLEKÇESİ", "MİNİK ADIMLAR ANAOKULU MÜDÜRLÜĞÜNE", "Işık Yılmaz", "kızım",
        "Şule Yılmaz"}},
      {"ogrenciAile.fr3",
       {"AİLE BİLGİLERİ", "Şule Yılmaz", "Çağrı Yılmaz", "Öğretmen", "Gökçe Işıl", "Teyze"}},
      {"velidilekce.fr3", {"KAYIT DİLEKÇESİ", "Işık Yılmaz", "10000000078", "Karşıyaka İzmir"}},
      {"saglikbilgisi.fr3", {"SAĞLIK BİLGİ FORMU", "Fıstık", "Penisilin", "Astım", "Yapıldı"}},
      {"diplomacaliskan.fr3", {"EN ÇALIŞKAN ÖĞRENCİ BELGESİ", "Işık Yılmaz", "Papatya"}},
      {"KimlikTekli.fr3", {"ÖĞRENCİ KİMLİK KARTI", "Işık Yılmaz", "118", "A Rh+"}},
      {"Kimlikcoklu.fr3", {"Işık Yılmaz", "Ayşe Çelik"}},
      {"ihtiyacbelirleme.fr3",
       {"İHTİYAÇ BELİRLEME FORMU", "Işık Yılmaz", "Şule Yılmaz", "Tuvalet eğitimi"}},
      {"ihtiyacbelirlemetumu.fr3", {"Işık Yılmaz", "Ayşe Çelik"}},
  };
  QStringList menuSablonlari;
  for (const kres::BelgeOgesi &o : kres::belgeOgeleri())
    if (!o.sablon.isEmpty())
      menuSablonlari << o.sablon;
  QCOMPARE(menuSablonlari.size(), beklenenler.size());
  const QString cikti = qEnvironmentVariable("YUVA_SABLON_CIKTI");
  for (const Beklenen &b : beklenenler) {
    QVERIFY(menuSablonlari.contains(QString(b.sablon)));
    const QString pdf = f.klasor.filePath(QString(b.sablon) + ".pdf");
    {
      TdmodulRapor modul;
      QVERIFY2(modul.yukle(QString(b.sablon), false), b.sablon);
      QVERIFY2(modul.frxReport.exportPdf(pdf), qPrintable(modul.frxReport.errorString()));
    }
    if (!cikti.isEmpty())
      QFile::copy(pdf, QDir(cikti).filePath(QString(b.sablon) + ".pdf"));
    const QString metin = pdfMetni(pdf);
    for (const QString &m : b.metinler)
      QVERIFY2(metin.contains(m),
               qPrintable(QString("%1: \"%2\" yok\n%3").arg(b.sablon, m, metin)));
  }
  QVERIFY(f.mesajlar().isEmpty());
}

// No page makes the card taller than an office screen (the main page's
// fields scroll on a low screen); the buttons of every page are in sight at
// 1366x728. With YUVA_EKRAN_CIKTI set, each page is saved there as a picture.
void TestOgrenciSayfalari::ekranaSigar() {
  Kart f;
  const int id = f.ogrenci({"Işık", "Yılmaz", "Devam Ediyor"});
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, EMAILADRESI) values (:o,"
               " 'Şule Yılmaz', 'sule@ornek.com.tr')",
               {{"o", id}});
  f.db.execute("insert into KARDESLERI (OGRENCIID, ADISOYADI, UVEYOZ, YASI) values (:o,"
               " 'Ilgaz Yılmaz', 'Öz', '7')",
               {{"o", id}});
  TfrmOgrenci &k = f.ac();
  k.resize(1366, 728);
  k.show();
  QVERIFY(QTest::qWaitForWindowExposed(&k));
  const QString cikti = qEnvironmentVariable("YUVA_EKRAN_CIKTI");
  auto bak = [&](const QString &ad) {
    QCoreApplication::processEvents();
    QWidget *sayfa = k.sayfalar()->currentWidget();
    QVERIFY2(k.minimumSizeHint().height() <= 728 && k.height() <= 728,
             qPrintable(ad + ": " + QString::number(sayfa->minimumSizeHint().height())));
    for (auto *b : sayfa->findChildren<QPushButton *>())
      if (b->isVisibleTo(&k))
        QVERIFY2(k.rect().contains(QRect(b->mapTo(&k, QPoint(0, 0)), b->size())),
                 qPrintable(ad + ": " + b->text()));
    if (!cikti.isEmpty())
      k.grab().save(QDir(cikti).filePath(ad + ".png"));
  };
  for (int i = 0; i < k.sayfalar()->count(); ++i) {
    k.sayfalar()->setCurrentIndex(i);
    bak(QString("sayfa%1").arg(i));
    if (auto *aile = qobject_cast<AileSayfasi *>(k.sayfalar()->widget(i)))
      for (int j = 1; j < aile->icSayfalar()->count(); ++j) {
        aile->icSayfalar()->setCurrentIndex(j);
        bak(QString("sayfa%1_%2").arg(i).arg(j));
      }
  }
}

QTEST_MAIN(TestOgrenciSayfalari)
#include "tst_ogrencisayfalari.moc"
