// Invoices and notes handed to a lawyer against a real database: the invoice
// screen with its line checks, price change, line delete and save in its own
// transaction, every opener, the list with delete, the printed totals, the
// two invoice reports, and the lawyer hand-over with its reversal and report.

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "ekranfixture.h"
#include "finance/faturasorgulari.h"
#include "finance/tfrmavukatasenetver.h"
#include "finance/tfrmfaturaekle.h"
#include "finance/tfrmfaturalistesi.h"
#include "finance/tfrmfaturarapor.h"
#include "finance/tfrmraporavukattakisenetler.h"
#include "finance/tfrmsozlesmeler.h"
#include "reporting/engine/report.h"
#include "students/tfrmogrenci.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

struct FaturaFixture : EkranFixture {
  // The KURUM row supplies the defaults a new invoice screen shows: kdvTipi 0 gives "Dahil" and 1
  // gives "Hariç", and oran, stored in YURTDISI, becomes the VAT rate in the entry panel.
  FaturaFixture(int kdvTipi = 0, int oran = 18) {
    ekle("insert into KURUM (SIRKETADI, SUBENO, KDVTIPI, YURTDISI) values"
         " ('Minik Adımlar', '1', :t, :o) returning ID",
         {{"t", kdvTipi}, {"o", oran}});
    // There is no where clause, so the billing data goes to the students present now; one added
    // later by a test has none.
    db.execute("update OGRENCI set FATURAUNVANI = 'Ayşe Çelik Velisi', VERGIDAIRESI = 'Çankaya',"
               " VERGINO = '1234567890', FATURAADRESI = 'Kızılay Ankara'");
  }
  // The counts run on the test database's connection, not on the screen's. Lines a screen has
  // added but not saved are therefore not counted, which is how the tests tell written from
  // committed.
  int faturaSayisi() { return db.scalar("select count(*) from FATURA").toInt(); }
  int satirSayisi() { return db.scalar("select count(*) from FATURADETAY").toInt(); }
  // With no such row, value(0) yields an empty map, and the comparisons that follow fail instead
  // of reading out of range.
  QVariantMap fatura(qint64 id) {
    return db.rows("select * from FATURA where ID = :i", {{"i", id}}).value(0);
  }
  QList<QVariantMap> satirlar(qint64 faturaId) {
    // Ordering by ID makes the position of a line predictable; fiyatDegistirVeSatirSil relies on
    // it to find the replaced line last.
    return db.rows("select * from FATURADETAY where FATURAID = :i order by ID", {{"i", faturaId}});
  }
};

// Types a line into the entry panel.
void satirYaz(TfrmFaturaEkle &e, const QString &metin, const QString &miktar, const QString &fiyat,
              const QString &oran, const QString &indirim) {
  // All five inputs are overwritten, so nothing from an earlier line leaks into this one. The
  // description is an editable combo box, hence setEditText. Nothing is added until the test calls
  // Ekle().
  e.aciklama()->setEditText(metin);
  e.miktar()->setText(miktar);
  e.fiyat()->setText(fiyat);
  e.oran()->setText(oran);
  e.indirim()->setText(indirim);
}

// NULL and text that is no amount both read as zero here, so tests that care about NULL check
// isNull() on the variant itself.
Money para(const QVariant &v) {
  return Money::fromVariant(v).value_or(Money());
}

// With YUVA_SCREENSHOT_DIR set, the screens are saved there as PNG files as
// they are shown, for a person to look at.
QString resimKlasoru() {
  return qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
}
void resim(QWidget &w, const QString &ad) {
  if (resimKlasoru().isEmpty())
    return;
  QDir().mkpath(resimKlasoru());
  w.show();
  // Pending events are handled first so that layout and painting are done before the widget is
  // grabbed.
  QCoreApplication::processEvents();
  w.grab().save(QDir(resimKlasoru()).filePath(ad + ".png"));
}

} // namespace

// Each test builds its own fixture and drives the screens through their methods instead of mouse
// clicks. Answers to yes/no questions are queued with ui::msg::script before the call that asks
// them, and the texts shown are compared through mesajlar(). Screens opened by other screens are
// worked by handlers queued with sonra(), so those must be in place before the command runs.
class TestFatura : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void yeniFaturaKaydet();
  void hataliSatirHicbirSeyYazmaz();
  void fiyatDegistirVeSatirSil();
  void kapatKaydedilmeyeniAtar();
  void ayniFaturaIkiBilgisayarda();
  void haricFaturaBaskisi();
  void kartAcicilari();
  void listeAcicilariVeSil();
  void ogrenciSilmeUyarisi();
  void faturaRaporlari();
  void avukataVerVeGeriAl();
  void avukatRaporu();
};

// A line of 2 x 590 with 180 discount at 18 % on a VAT-inclusive invoice:
// written into the screen's transaction at once, committed by "Kaydet" with
// the header, which carries the active branch.
void TestFatura::yeniFaturaKaydet() {
  FaturaFixture f;
  TfrmFaturaEkle e(f.dm->db, {});
  QCOMPARE(e.kdvDurumu()->text(), QStringLiteral("Dahil"));
  QCOMPARE(e.oran()->text(), QStringLiteral("18"));
  QCOMPARE(e.miktar()->text(), QStringLiteral("1"));
  QCOMPARE(e.birim()->text(), QStringLiteral("Adet"));
  // The title is checked before the lines: the first attempt reports only the missing title, and
  // once that is filled in the second reports that there is no line.
  QVERIFY(!e.Kaydet());
  QCOMPARE(f.mesajlar(), QStringList{"Ünvanı Alanını Boş Bıraktınız!"});
  e.tblFatura()->setValue("FATURAUNVANI", "Ali Veli");
  QVERIFY(!e.Kaydet());
  QCOMPARE(f.mesajlar(), QStringList{"Stok Eklemedeniz!"});

  satirYaz(e, "Eğitim Ücreti", "2", "590", "18", "180");
  QVERIFY(e.Ekle());
  QCOMPARE(f.satirSayisi(), 0); // not committed yet
  // 2 x 590 is 1180, less 180 is 1000 with VAT inside. Net is 1000 / 1.18 = 847.457..., rounded to
  // 847,46, and the VAT is 152,54, so that both parts add up to exactly 1.000,00.
  QCOMPARE(e.toplamMetni("ALTTOPLAM"), QStringLiteral("847,46 TL"));
  QCOMPARE(e.toplamMetni("KDVTOPLAM"), QStringLiteral("152,54 TL"));
  QCOMPARE(e.toplamMetni("GENELTOPLAM"), QStringLiteral("1.000,00 TL"));
  QCOMPARE(e.fiyat()->text(), QString()); // ready for the next line
  e.tblFatura()->setValue("FATURANO", "A-0001");
  QVERIFY(e.Kaydet());
  QCOMPARE(f.mesajlar(), QStringList{"Bilgiler Kaydedildi"});

  const QVariantMap h = f.fatura(e.faturaId());
  QCOMPARE(h.value("SUBENO").toString(), QStringLiteral("1"));
  QCOMPARE(h.value("FTARIHI").toDate(), QDate::currentDate());
  QCOMPARE(h.value("KDVDURUMU").toInt(), 0);
  QCOMPARE(para(h.value("ALTTOPLAM")), tl(847.46));
  QCOMPARE(para(h.value("KDVTOPLAM")), tl(152.54));
  QCOMPARE(para(h.value("GENELTOPLAM")), tl(1000));
  const QVariantMap s = f.satirlar(e.faturaId()).value(0);
  QCOMPARE(s.value("STOKADI").toString(), QStringLiteral("Eğitim Ücreti"));
  QCOMPARE(s.value("MIKTAR").toDouble(), 2.0);
  QCOMPARE(s.value("BIRIMI").toString(), QStringLiteral("Adet"));
  QCOMPARE(para(s.value("FIYATI")), tl(590));
  // On a VAT-inclusive invoice this column holds the line after its discount with the VAT still
  // inside, 1180 - 180 = 1000; the net 847,46 appears only in the header's ALTTOPLAM.
  QCOMPARE(para(s.value("KDVSIZTUTAR")), tl(1000));
  QCOMPARE(para(s.value("ISKONTOTUTAR1")), tl(180));
  QCOMPARE(s.value("KDVORANI").toDouble(), 18.0);
  QCOMPARE(s.value("KDVTIPI").toInt(), 0);
  QVERIFY(s.value("SENETID").isNull());

  // An invoice number used before is asked about; "Hayır" stores nothing.
  TfrmFaturaEkle ikinci(f.dm->db, {});
  ikinci.tblFatura()->setValue("FATURAUNVANI", "Can Demir");
  ikinci.tblFatura()->setValue("FATURANO", "A-0001");
  satirYaz(ikinci, "Kırtasiye", "1", "50", "18", "0");
  QVERIFY(ikinci.Ekle());
  ui::msg::script({false});
  QVERIFY(!ikinci.Kaydet());
  QCOMPARE(f.mesajlar(), QStringList{"Bu Fatura Numarası Başka Bir Faturada Kullanılmış!\r"
                                     "Yine de Kaydetmek İstiyor musunuz?"});
  QCOMPARE(f.faturaSayisi(), 1);
  ui::msg::script({true});
  // The same screen is saved again after the refusal. Its line must have survived the "Hayır",
  // otherwise this save would stop for want of a line.
  QVERIFY(ikinci.Kaydet());
  QCOMPARE(f.faturaSayisi(), 2);
}

// Letters, negative values, a rate above 100, a discount above the line and a
// text the database cannot store: a message, nothing written, the typed
// values kept.
void TestFatura::hataliSatirHicbirSeyYazmaz() {
  FaturaFixture f;
  TfrmFaturaEkle e(f.dm->db, {});
  // The columns are description, quantity, price, rate, discount and the expected message. A
  // quantity of 0 counts as left empty, while -2 has its own message. In the last row the discount
  // exceeds the line amount of 10,00 by a single cent, which pins the limit.
  const QList<QStringList> hatalar{
      {"", "1", "10", "18", "0", "Açıklama Alanını Boş Bıraktınız!"},
      {"Ücret", "1", "", "18", "0", "Fiyatı Alanını Boş Bıraktınız!"},
      {"Ücret", "0", "10", "18", "0", "Miktarı Alanını Boş Bıraktınız!"},
      {"Ücret", "1", "on", "18", "0", "Fiyatı Alanına Geçerli Bir Tutar Yazınız!"},
      {"Ücret", "-2", "10", "18", "0", "Miktarı Eksi Olamaz!"},
      {"Ücret", "1", "10", "118", "0", "Kdv Oranı 0 ile 100 Arasında Bir Tam Sayı Olmalıdır!"},
      {"Ücret", "1", "10", "18", "10,01", "İndirim Tutarı Satır Tutarından Büyük Olamaz!"},
  };
  // One screen goes through all the rows, so a refused line must not disturb the next attempt. The
  // price and discount are compared as typed text, which also shows that the refusal did not clear
  // or reformat the inputs.
  for (const QStringList &h : hatalar) {
    satirYaz(e, h.at(0), h.at(1), h.at(2), h.at(3), h.at(4));
    QVERIFY(!e.Ekle());
    QCOMPARE(f.mesajlar(), QStringList{h.at(5)});
    QCOMPARE(e.tblFaturaDetay()->rowCount(), 0);
    QCOMPARE(e.fiyat()->text(), h.at(2));
    QCOMPARE(e.indirim()->text(), h.at(4));
  }
  // "✓" has no place in WIN1254: the database layer refuses it by name.
  satirYaz(e, QStringLiteral("Kitap ✓"), "1", "10", "18", "0");
  QVERIFY(!e.Ekle());
  // Only the number of messages is checked, since the wording comes from the database layer.
  QCOMPARE(f.mesajlar().size(), 1);
  QCOMPARE(e.tblFaturaDetay()->rowCount(), 0);
  QCOMPARE(e.aciklama()->currentText(), QStringLiteral("Kitap ✓"));
  QCOMPARE(e.toplamMetni("GENELTOPLAM"), QStringLiteral("0,00 TL"));
  // The screen is still usable.
  satirYaz(e, "Kitap", "1", "10", "18", "0");
  // The result is kept and the messages are compared first, so that an unexpected refusal shows
  // its text in the test log and not merely a false.
  const bool eklendi = e.Ekle();
  QCOMPARE(f.mesajlar(), QStringList());
  QVERIFY(eklendi);
  QCOMPARE(e.toplamMetni("GENELTOPLAM"), QStringLiteral("10,00 TL"));
}

// "Miktar Değiştir": the line again at the new price, with its quantity,
// rate, discount and link; "Satır Sil" asks first. The totals follow.
void TestFatura::fiyatDegistirVeSatirSil() {
  FaturaFixture f;
  const int soz = f.sozlesme(tl(3000));
  const int senet = f.senet(soz, QDate(2024, 9, 15), tl(1180), tl(1180));
  TfrmFaturaEkle::Acilis a;
  // Only the note's ID is passed, so the screen starts without a line and the lines typed below
  // carry that note as their SENETID.
  a.senetId = senet;
  TfrmFaturaEkle e(f.dm->db, a);
  e.tblFatura()->setValue("FATURAUNVANI", "Ayşe Çelik Velisi");
  satirYaz(e, "Eğitim Ücreti", "2", "590", "18", "180");
  QVERIFY(e.Ekle());
  satirYaz(e, "Yemek", "1", "100", "8", "0");
  QVERIFY(e.Ekle());
  // MiktarDegistir() works on the current line, and the line added last is "Yemek", so the other
  // one has to be located first.
  QVERIFY(e.tblFaturaDetay()->locate("STOKADI", "Eğitim Ücreti"));
  e.MiktarDegistir();
  QVERIFY(!e.fiyatPaneli()->isHidden());
  e.yeniFiyat()->setText("abc");
  QVERIFY(!e.Uygula());
  QCOMPARE(f.mesajlar(), QStringList{"Fiyatı Alanına Geçerli Bir Tutar Yazınız!"});
  QCOMPARE(e.tblFaturaDetay()->rowCount(), 2);
  e.yeniFiyat()->setText("600");
  QVERIFY(e.Uygula());
  QVERIFY(e.fiyatPaneli()->isHidden());
  QVERIFY(e.Kaydet());
  // Drops the message about the save, so that the comparison after "Satır Sil" sees the question
  // alone.
  f.mesajlar();
  const QList<QVariantMap> s = f.satirlar(e.faturaId());
  QCOMPARE(s.size(), 2);
  // The changed line was entered first but now comes last by ID: the new price is applied by a new
  // row taking the place of the old one. Code that remembers a line's ID across a price change
  // would lose it.
  const QVariantMap degisen = s.at(1);
  QCOMPARE(degisen.value("STOKADI").toString(), QStringLiteral("Eğitim Ücreti"));
  QCOMPARE(degisen.value("MIKTAR").toDouble(), 2.0);
  QCOMPARE(degisen.value("KDVORANI").toDouble(), 18.0);
  QCOMPARE(para(degisen.value("ISKONTOTUTAR1")), tl(180));
  QCOMPARE(para(degisen.value("FIYATI")), tl(600));
  // 2 x 600 less the kept discount of 180 is 1020; together with the untouched "Yemek" line of 100
  // the invoice comes to 1120.
  QCOMPARE(para(degisen.value("KDVSIZTUTAR")), tl(1020));
  QCOMPARE(degisen.value("SENETID").toInt(), senet);
  QCOMPARE(para(f.fatura(e.faturaId()).value("GENELTOPLAM")), tl(1120));

  QVERIFY(e.tblFaturaDetay()->locate("STOKADI", "Yemek"));
  ui::msg::script({false});
  QVERIFY(!e.SatirSil());
  QCOMPARE(f.mesajlar(), QStringList{"Satır silmeyi onaylıyor musunuz?"});
  QCOMPARE(e.tblFaturaDetay()->rowCount(), 2);
  ui::msg::script({true});
  // Deleting changes the screen's own view and total at once. The stored total is compared only
  // after the next Kaydet(), which must work on a screen that has already been saved.
  QVERIFY(e.SatirSil());
  QCOMPARE(e.tblFaturaDetay()->rowCount(), 1);
  QCOMPARE(e.toplamMetni("GENELTOPLAM"), QStringLiteral("1.020,00 TL"));
  QVERIFY(e.Kaydet());
  QCOMPARE(f.satirSayisi(), 1);
  QCOMPARE(para(f.fatura(e.faturaId()).value("GENELTOPLAM")), tl(1020));
}

// Closing without "Kaydet" leaves nothing of a new invoice, and of an
// examined one nothing added since its last save.
void TestFatura::kapatKaydedilmeyeniAtar() {
  FaturaFixture f;
  qint64 id = 0;
  {
    TfrmFaturaEkle e(f.dm->db, {});
    e.tblFatura()->setValue("FATURAUNVANI", "Ali Veli");
    satirYaz(e, "Servis", "1", "250", "18", "0");
    QVERIFY(e.Ekle());
    QVERIFY(e.Kaydet());
    id = e.faturaId();
    // Added after the save on the same screen, so this line belongs to new, uncommitted work that
    // reject() has to discard without touching the "Servis" line.
    satirYaz(e, "Kırtasiye", "1", "40", "18", "0");
    QVERIFY(e.Ekle());
    e.reject();
  }
  QCOMPARE(f.satirSayisi(), 1);
  {
    TfrmFaturaEkle::Acilis a;
    a.faturaId = id;
    TfrmFaturaEkle e(f.dm->db, a);
    QCOMPARE(e.tblFaturaDetay()->rowCount(), 1);
    satirYaz(e, "Kırtasiye", "1", "40", "18", "0");
    // No reject() here: the screen simply goes out of scope, and its destruction must discard the
    // line just the same. The stored total therefore stays 250 and does not become 290.
    QVERIFY(e.Ekle());
  }
  QCOMPARE(f.satirSayisi(), 1);
  QCOMPARE(para(f.fatura(id).value("GENELTOPLAM")), tl(250));
  {
    TfrmFaturaEkle e(f.dm->db, {});
    satirYaz(e, "Servis", "1", "250", "18", "0");
    // The third case has no save at all, so neither the header nor its line may remain; the one
    // invoice counted below is the first block's.
    QVERIFY(e.Ekle());
  }
  QCOMPARE(f.faturaSayisi(), 1);
}

// One invoice open on two computers: while the first has added a line, the
// second cannot add nor delete, and loses nothing typed.
void TestFatura::ayniFaturaIkiBilgisayarda() {
  FaturaFixture f;
  qint64 id = 0;
  {
    TfrmFaturaEkle e(f.dm->db, {});
    e.tblFatura()->setValue("FATURAUNVANI", "Ali Veli");
    satirYaz(e, "Servis", "1", "250", "18", "0");
    QVERIFY(e.Ekle());
    QVERIFY(e.Kaydet());
    id = e.faturaId();
  }
  f.mesajlar();
  TfrmFaturaEkle::Acilis a;
  a.faturaId = id;
  // Both screens are opened before either changes anything, so they start from the same stored
  // line.
  TfrmFaturaEkle birinci(f.dm->db, a);
  TfrmFaturaEkle ikinci(f.dm->db, a);
  satirYaz(birinci, "Kırtasiye", "1", "40", "18", "0");
  QVERIFY(birinci.Ekle());
  satirYaz(ikinci, "Yemek", "1", "60", "8", "0");
  // The first screen's added line is still uncommitted, and that is enough to make the second
  // one's write fail. The refusal must arrive as a message, with the second screen still showing
  // the single stored line and keeping the typed text.
  QVERIFY(!ikinci.Ekle());
  QCOMPARE(f.mesajlar().size(), 1);
  QCOMPARE(ikinci.tblFaturaDetay()->rowCount(), 1);
  QCOMPARE(ikinci.aciklama()->currentText(), QStringLiteral("Yemek"));
  {
    TfrmFaturaListesi liste(f.dm->db);
    // Empty dates lift the limits of the range, so the invoice is found whatever the default range
    // of the list is.
    liste.baslangic()->setDate({});
    liste.bitis()->setDate({});
    liste.Listele();
    QVERIFY(liste.tblFatura()->locateId(id));
    ui::msg::script({true});
    liste.Sil();
    QCOMPARE(f.mesajlar().size(), 2); // the question, then the conflict
  }
  QCOMPARE(f.faturaSayisi(), 1);
  // The refused delete must leave header and line together; removing only one of them would break
  // the invoice the first screen is about to save.
  QCOMPARE(f.satirSayisi(), 1);
  QVERIFY(birinci.Kaydet());
  f.mesajlar();
  QCOMPARE(f.satirSayisi(), 2);
  // 250 from the stored line plus 40 from the first screen's line. The second screen's 60 is not
  // part of it.
  QCOMPARE(para(f.fatura(id).value("GENELTOPLAM")), tl(290));
}

// A VAT-exclusive institution: the price is the net amount and the VAT comes
// on top; the printed invoice's totals and words are the stored ones.
void TestFatura::haricFaturaBaskisi() {
  FaturaFixture f(1, 8);
  TfrmFaturaEkle e(f.dm->db, {});
  QCOMPARE(e.kdvDurumu()->text(), QStringLiteral("Hariç"));
  QCOMPARE(e.oran()->text(), QStringLiteral("8"));
  e.tblFatura()->setValue("FATURAUNVANI", "Şule Öztürk");
  e.tblFatura()->setValue("FATURANO", "B-17");
  // The price "1.000" is one thousand, because a lone dot followed by three digits groups. The
  // line's own rate of 18 replaces the default of 8 taken from the institution.
  satirYaz(e, "Eğitim Ücreti", "1", "1.000", "18", "0");
  QVERIFY(e.Ekle());
  satirYaz(e, "Yemek", "3", "33,33", "8", "0");
  QVERIFY(e.Ekle());
  satirYaz(e, "Kitap", "1", "0,07", "0", "0");
  QVERIFY(e.Ekle());
  QVERIFY(e.Kaydet());
  f.mesajlar();
  resim(e, "fatura_ekrani");
  const QVariantMap h = f.fatura(e.faturaId());
  QCOMPARE(h.value("KDVDURUMU").toInt(), 1);
  // The net sum is 1000 + 99,99 + 0,07 = 1100,06. VAT is 180 at 18 %, 7,9992 rounded to 8,00 at 8
  // %, and nothing at 0 %, together 188,00. The grand total is their sum, 1288,06.
  QCOMPARE(para(h.value("ALTTOPLAM")), tl(1100.06));
  QCOMPARE(para(h.value("KDVTOPLAM")), tl(188.00));
  QCOMPARE(para(h.value("GENELTOPLAM")), tl(1288.06));

  QTemporaryDir dir;
  const QString pdf = dir.filePath("fatura.pdf");
  QString hazirlanan;
  // The handler takes the place of the preview window and writes the report to a PDF. A failing
  // check inside it leaves only the lambda, yet still marks the test as failed.
  finans::setRaporIsleyici([&](report::Report &r, finans::RaporModu mod) {
    QCOMPARE(int(mod), int(finans::RaporModu::Onizleme));
    QVERIFY(r.exportPdf(pdf));
  });
  e.FaturaYazdir();
  QCOMPARE(f.mesajlar(), QStringList());
  if (!resimKlasoru().isEmpty())
    QFile::copy(pdf, QDir(resimKlasoru()).filePath("fatura.pdf"));
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  // The text is read back with the external pdftotext program; where it cannot be started, the
  // wait fails and so does the test.
  QVERIFY(p.waitForFinished(30000));
  const QString metin = QString::fromUtf8(p.readAllStandardOutput());
  for (const char *beklenen :
       {"FATURA", "Şule Öztürk", "B-17", "ALT TOPLAM :", "1.100,06 TL", "K.D.V. :", "188,00 TL",
        "GENEL TOPLAM :", "1.288,06 TL", "BİNİKİYÜZSEKSENSEKİZ TL , ALTI KR", "Eğitim Ücreti"})
    QVERIFY2(metin.contains(QString::fromUtf8(beklenen)), beklenen);
  // One VAT base line per rate, ascending.
  const qsizetype sifir = metin.indexOf(QStringLiteral("0,07 TL"));
  const qsizetype sekiz = metin.indexOf(QStringLiteral("99,99 TL"));
  const qsizetype onsekiz = metin.indexOf(QStringLiteral("1.000,00 TL"));
  // indexOf gives -1 for a text that is not found. Requiring the first position above 0 and the
  // others in rising order therefore also proves that all three amounts were printed: 0,07 at 0 %,
  // 3 x 33,33 = 99,99 at 8 % and 1.000,00 at 18 %.
  QVERIFY(sifir > 0 && sekiz > sifir && onsekiz > sekiz);
}

// The card's three invoice commands and "Öğrencinin Faturaları".
void TestFatura::kartAcicilari() {
  FaturaFixture f;
  const int soz = f.sozlesme(tl(3000), tl(600));
  const int senet = f.senet(soz, QDate(2024, 9, 15), tl(1200), tl(1200));
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  // The note commands act on the current row, so the note has to be located before they are
  // called.
  QVERIFY(sayfa.tblSenetler()->locateId(senet));

  // The IDs are compared through toInt(), which turns NULL into 0; a 0 here thus means that the
  // line is not linked.
  struct Beklenen {
    Money fiyat;
    int senetId, sozPesinatId;
  };
  auto fatura = [&](const Beklenen &b) {
    // The expectation is captured by copy because the handler runs later, when the command opens
    // its dialog, and the temporary passed to fatura() is gone by then.
    f.sonra<TfrmFaturaEkle>([&, b](TfrmFaturaEkle &e) {
      // QVERIFY and QCOMPARE leave the enclosing function with a bare return, which does not
      // compile in a handler that returns int. The inner void lambda gives them a place to return
      // from, and the handler still answers the dialog after a failed check.
      [&] {
        QVERIFY(e.satirPaneli()->isHidden());
        QCOMPARE(e.tblFatura()->value("ILISKILIOGRENCI").toInt(), f.ogrenciId);
        QCOMPARE(e.tblFatura()->value("FATURAUNVANI").toString(), "Ayşe Çelik Velisi");
        QCOMPARE(e.tblFatura()->value("VERGINO").toString(), "1234567890");
        QCOMPARE(e.tblFaturaDetay()->rowCount(), 1);
        QCOMPARE(e.tblFaturaDetay()->value("STOKADI").toString(), "Öğrenci Geliri");
        QCOMPARE(para(e.tblFaturaDetay()->value("FIYATI")), b.fiyat);
        QCOMPARE(e.tblFaturaDetay()->value("KDVORANI").toDouble(), 18.0);
        QCOMPARE(e.tblFaturaDetay()->value("SENETID").toInt(), b.senetId);
        QCOMPARE(e.tblFaturaDetay()->value("SOZPESINATID").toInt(), b.sozPesinatId);
        QVERIFY(e.Kaydet());
      }();
      return int(QDialog::Accepted);
    });
  };
  // The three commands differ in price and link: the single note gives its 1200 with SENETID, the
  // flag true gives the contract's total of 3000 without a link, and the down payment gives 600
  // with the contract's ID in SOZPESINATID.
  fatura({tl(1200), senet, 0});
  sayfa.SenetFaturaYazdir(false);
  fatura({tl(3000), 0, 0});
  sayfa.SenetFaturaYazdir(true);
  fatura({tl(600), 0, soz});
  sayfa.SozlesmeFaturaYazdir();
  // An empty queue proves that the dialogs really opened; otherwise the checks inside the handlers
  // would have been skipped silently.
  QVERIFY(f.diyaloglar.empty());
  QCOMPARE(f.mesajlar(), QStringList(3, QStringLiteral("Bilgiler Kaydedildi")));
  QCOMPARE(f.faturaSayisi(), 3);

  // Another student's invoice stays out of this student's list.
  const int diger = f.ogrenci("Can", "Demir");
  f.db.execute("insert into FATURA (FATURAUNVANI, ILISKILIOGRENCI, SUBENO, FTARIHI)"
               " values ('Can Demir', :o, '1', current_date)",
               {{"o", diger}});
  f.sonra<TfrmFaturaListesi>([&](TfrmFaturaListesi &l) {
    [&] {
      QCOMPARE(l.tblFatura()->rowCount(), 3);
      // 1200 + 3000 + 600 = 4800. The other student's invoice would show up here as a fourth row.
      QCOMPARE(l.liste()->moneySum("GENELTOPLAM"), tl(4800));
    }();
    return int(QDialog::Rejected);
  });
  sayfa.OgrencininFaturalari();
  QVERIFY(f.diyaloglar.empty());
  QCOMPARE(f.mesajlar(), QStringList());
}

// The list: the branch's invoices of a range, "Yeni ", "İncele", the notes'
// tab with "Faturalandır", and "Sil" taking the lines with the header.
void TestFatura::listeAcicilariVeSil() {
  FaturaFixture f;
  const int soz = f.sozlesme(tl(3000));
  const int senet = f.senet(soz, QDate::currentDate(), tl(750), tl(750));
  // An invoice of branch 2 dated today lies within the default range, so only the branch can keep
  // it out of the list. It still counts in faturaSayisi(), which looks at the whole table.
  f.db.execute("insert into FATURA (FATURAUNVANI, SUBENO, FTARIHI, GENELTOPLAM)"
               " values ('Başka Şube', '2', current_date, 10)");
  TfrmFaturaListesi l(f.dm->db);
  QCOMPARE(l.baslangic()->date(),
           QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
  QCOMPARE(l.tblFatura()->rowCount(), 0);

  f.sonra<TfrmFaturaEkle>([&](TfrmFaturaEkle &e) {
    e.tblFatura()->setValue("FATURAUNVANI", "Ali Veli");
    satirYaz(e, "Servis", "1", "250", "18", "0");
    e.Ekle();
    e.Kaydet();
    return int(QDialog::Accepted);
  });
  l.Yeni();
  QCOMPARE(l.tblFatura()->rowCount(), 1);
  QCOMPARE(l.tblFatura()->value("FATURAUNVANI").toString(), QStringLiteral("Ali Veli"));
  // The list has not been shown yet, so isVisible() would be false for any button. isVisibleTo()
  // asks whether the button would appear if its window did. The trailing space belongs to the
  // caption used for the lookup.
  QVERIFY(l.buton("Yeni ")->isVisibleTo(&l));
  QVERIFY(!l.buton("Faturalandır")->isVisibleTo(&l));

  l.sekmeler()->setCurrentIndex(1);
  QVERIFY(!l.buton("Yeni ")->isVisibleTo(&l));
  QVERIFY(l.buton("Faturalandır")->isVisibleTo(&l));
  // The beginning of the surname "Çelik" is enough to find the note.
  l.soyadi()->setText("Çel");
  l.TaksitleriListele();
  QCOMPARE(l.tblTaksit()->rowCount(), 1);
  QCOMPARE(l.tblTaksit()->value("SENETID").toInt(), senet);
  f.sonra<TfrmFaturaEkle>([&](TfrmFaturaEkle &e) {
    [&] {
      QVERIFY(e.satirPaneli()->isHidden());
      QCOMPARE(para(e.tblFaturaDetay()->value("FIYATI")), tl(750));
      QCOMPARE(e.tblFaturaDetay()->value("SENETID").toInt(), senet);
    }();
    e.Kaydet();
    return int(QDialog::Accepted);
  });
  l.Faturalandir();
  // The list is not reloaded by the test, so the command itself has to bring in the new invoice.
  QCOMPARE(l.tblFatura()->rowCount(), 2);
  l.sekmeler()->setCurrentIndex(0);
  resim(l, "fatura_listesi");

  f.sonra<TfrmFaturaEkle>([&](TfrmFaturaEkle &e) {
    [&] { QCOMPARE(e.tblFaturaDetay()->rowCount(), 1); }();
    return int(QDialog::Rejected);
  });
  // Incele() and the delete that follows both use the current row. After the look at the invoice
  // that row must still be Ali Veli's, since its ID is read next.
  QVERIFY(l.tblFatura()->locate("FATURAUNVANI", "Ali Veli"));
  l.Incele();
  QVERIFY(f.diyaloglar.empty());
  f.mesajlar();

  const qint64 silinen = l.tblFatura()->currentId();
  ui::msg::script({false});
  l.Sil();
  // Three invoices are stored: two of branch 1 and the one of branch 2. The "No" leaves them as
  // they are.
  QCOMPARE(f.faturaSayisi(), 3);
  ui::msg::script({true});
  l.Sil();
  QCOMPARE(f.mesajlar(), QStringList(2, QStringLiteral("Silmek İstiyor musunuz?")));
  QCOMPARE(f.db.scalar("select count(*) from FATURA where ID = :i", {{"i", silinen}}).toInt(), 0);
  QCOMPARE(
      f.db.scalar("select count(*) from FATURADETAY where FATURAID = :i", {{"i", silinen}}).toInt(),
      0);
  // The remaining line belongs to the note's invoice, so deleting took the lines of the chosen
  // invoice and no others.
  QCOMPARE(f.satirSayisi(), 1);
  QCOMPARE(l.tblFatura()->rowCount(), 1);
}

// A student with an invoice made on the invoice screen is asked about when
// deleted from the card.
void TestFatura::ogrenciSilmeUyarisi() {
  FaturaFixture f;
  f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO)"
               " values (:o, :d, 'Devam Ediyor', '1')",
               {{"o", f.ogrenciId}, {"d", f.donem}});
  {
    TfrmFaturaEkle::Acilis a;
    a.ogrenciId = f.ogrenciId;
    // With a price given at opening, the screen already has a line, so Kaydet() succeeds without
    // Ekle().
    a.fiyat = tl(500);
    TfrmFaturaEkle e(f.dm->db, a);
    QVERIFY(e.Kaydet());
  }
  f.mesajlar();
  TfrmOgrenci k(f.dm->db);
  k.TumOgrencileriListele();
  // The answers are used in order: "yes" to deleting the student, then "no" to the question about
  // the invoices. The second answer alone must be enough to keep the student.
  ui::msg::script({true, false});
  k.OgrenciSil();
  QCOMPARE(f.mesajlar(), (QStringList{"Öğrenciyi Silmek İstiyor musunuz?",
                                      "Öğrencinin Faturaları Bulunmakta!\rYinede Silmek İstiyor "
                                      "musunuz?"}));
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI").toInt(), 1);
}

// Both invoice reports: a note collected in two payments gives two rows; the
// invoiced amount comes from the line made for the note; the filters.
void TestFatura::faturaRaporlari() {
  FaturaFixture f;
  const int soz = f.sozlesme(tl(3000));
  const int ikiOdeme = f.senet(soz, QDate(2024, 9, 15), tl(1000), tl(1000));
  const int faturali = f.senet(soz, QDate(2024, 10, 15), tl(1000), tl(1000));
  f.senet(soz, QDate(2024, 11, 15), tl(1000), Money(), 1);
  // Adds a collection to the cash table, tied to its note through REFERANSTURU and REFERANSID. Two
  // calls for one note give the report the two payments it has to list separately.
  auto tahsilat = [&](int senet, double tutar, const QDate &t, const char *sekil) {
    f.db.execute("insert into KASA (REFERANSTURU, REFERANSID, OGRENCIID, ISLEMTURU, ISLEMSEKLI,"
                 " ISLEMTARIHI, ISLEMTUTARI, SUBENO) values ('Sözleşme Senet Tahsilatı', :s, :o,"
                 " 1, :sekil, :t, :m, '1')",
                 {{"s", senet},
                  {"o", f.ogrenciId},
                  {"sekil", sekil},
                  {"t", t},
                  {"m", QVariant::fromValue(tl(tutar))}});
  };
  tahsilat(ikiOdeme, 400, QDate(2024, 9, 10), "Nakit");
  tahsilat(ikiOdeme, 600, QDate(2024, 9, 20), "Kredi Kartı");
  tahsilat(faturali, 1000, QDate(2024, 10, 12), "Nakit");
  // The flag and type are set by plain SQL; the type "K" is what the "Kapalı" filter has to find
  // at the end of the test.
  f.db.execute("update SENETLER set FATURADURUM = 1, FATURALAMATURU = 'K' where ID = :s",
               {{"s", faturali}});
  {
    TfrmFaturaEkle::Acilis a;
    a.ogrenciId = f.ogrenciId;
    a.fiyat = tl(1000);
    a.senetId = faturali;
    TfrmFaturaEkle e(f.dm->db, a);
    e.tblFatura()->setValue("FTARIHI", QDate(2024, 10, 20));
    QVERIFY(e.Kaydet());
  }
  f.mesajlar();

  // Builds the report with the form's current filters and copies its rows into maps. The copy is
  // needed because the report is local and goes away on return. The parameter is the base type, so
  // the simpler form derived from it is read in the same way.
  auto satirlar = [&](TfrmFaturaRapor &r) {
    report::Report rapor;
    r.raporKur(rapor);
    QList<QVariantMap> l;
    report::DataSource *ds = rapor.dataSource("rpFaturaRapor");
    for (int i = 0; i < ds->rowCount(); ++i) {
      QVariantMap m;
      for (const QString &alan : ds->fieldNames())
        m.insert(alan, ds->value(i, alan));
      l << m;
    }
    return l;
  };
  TfrmFaturaRapor r(f.dm->db);
  QList<QVariantMap> l = satirlar(r);
  // The rows are 400 in cash and 600 by card for the first note, and 1000 for the invoiced one.
  QCOMPARE(l.size(), 3); // the cancelled note left out
  QCOMPARE(l.at(0).value("ISLEMSEKLI").toString(), QStringLiteral("Nakit"));
  QCOMPARE(l.at(1).value("ISLEMSEKLI").toString(), QStringLiteral("Kredi Kartı"));
  QVERIFY(l.at(0).value("FATURALANAN").isNull());
  QCOMPARE(para(l.at(2).value("FATURALANAN")), tl(1000));
  QCOMPARE(l.at(2).value("FTARIHI").toDate(), QDate(2024, 10, 20));
  r.iptallerDahil()->setChecked(true);
  QCOMPARE(satirlar(r).size(), 4);
  // Each filter is put back before the next is set, so that a count shows the effect of one filter
  // alone.
  r.iptallerDahil()->setChecked(false);
  r.faturalandirilmayanlar()->setChecked(true);
  QCOMPARE(satirlar(r).size(), 2);
  r.faturalandirilmayanlar()->setChecked(false);
  r.faturaBaslangic()->setDate(QDate(2024, 10, 1));
  // Only the invoice of 20 October falls in the range; rows without an invoice have no invoice
  // date and drop out.
  QCOMPARE(satirlar(r).size(), 1);
  r.faturaBaslangic()->setDate({});
  r.islemSekli()->setCurrentText("Kredi Kartı");
  QCOMPARE(satirlar(r).size(), 1);
  r.islemSekli()->setCurrentIndex(0);
  r.odemeBaslangic()->setDate(QDate(2024, 9, 15));
  r.odemeBitis()->setDate(QDate(2024, 9, 30));
  // Of the payments on 10 September, 20 September and 12 October, only the middle one lies in the
  // range.
  QCOMPARE(satirlar(r).size(), 1);

  resim(r, "fatura_raporu");
  TfrmFaturaRaporBasit b(f.dm->db);
  resim(b, "fatura_raporu_detaysiz");
  // This form has its own filters, so it lists three rows although the other one is still narrowed
  // to a single payment.
  QCOMPARE(satirlar(b).size(), 3);
  b.sadeceFaturalandirilanlar()->setChecked(true);
  l = satirlar(b);
  QCOMPARE(l.size(), 1);
  QCOMPARE(l.at(0).value("FATURADURUM").toInt(), 1);
  b.sadeceFaturalandirilmayanlar()->setChecked(true);
  QCOMPARE(satirlar(b).size(), 2);
  b.tumu()->setChecked(true);
  b.faturaTuru()->setCurrentText("Kapalı");
  QCOMPARE(satirlar(b).size(), 1);

  // Both templates print.
  for (TfrmFaturaRapor *ekran : {&r, static_cast<TfrmFaturaRapor *>(&b)}) {
    bool basildi = false;
    finans::setRaporIsleyici([&](report::Report &rapor, finans::RaporModu) {
      // An empty report does not count as printed: preparing it has to succeed and to give at
      // least one page.
      basildi = rapor.prepare() && !rapor.prepared().pages.isEmpty();
      if (!resimKlasoru().isEmpty())
        rapor.exportPdf(
            QDir(resimKlasoru()).filePath(QFileInfo(rapor.fileName()).baseName() + ".pdf"));
    });
    ekran->Listele();
    QVERIFY(basildi);
  }
  QCOMPARE(f.mesajlar(), QStringList());
}

// Handing a note to the lawyer and taking it back: the row and the note's
// flag always together; a second hand-over edits the row.
void TestFatura::avukataVerVeGeriAl() {
  FaturaFixture f;
  const int soz = f.sozlesme(tl(2000));
  const int senet = f.senet(soz, QDate(2024, 9, 15), tl(1000));
  auto durum = [&] {
    return f.db.scalar("select AVUKATDURUM from SENETLER where ID = :s", {{"s", senet}}).toInt();
  };
  auto satirlar = [&] {
    return f.db.rows("select * from AVUKATTAKISENET where SENETNO = :s", {{"s", senet}});
  };
  {
    // Typing a name and closing must write neither the row nor the flag.
    TFrmAvukataSenetVer d(f.dm->db, senet);
    QCOMPARE(d.windowTitle(), QStringLiteral("Avukata Senet Verme Ekranı"));
    d.tblAvukat()->setValue("VERILDIGIAVUKAT", "Av. Zeynep Koç");
    d.reject();
  }
  QVERIFY(satirlar().isEmpty());
  QCOMPARE(durum(), 0);

  KartTaklidi kart(f.dm->db, f.ogrenciId);
  TfrmSozlesmeler sayfa(kart);
  sayfa.listele();
  QVERIFY(sayfa.tblSenetler()->locateId(senet));
  f.sonra<TFrmAvukataSenetVer>([&](TFrmAvukataSenetVer &d) {
    d.tblAvukat()->setValue("VERILDIGIAVUKAT", "Av. Zeynep Koç");
    d.tblAvukat()->setValue("ACIKLAMA", "İhtarname");
    // The dialog is accepted only if the hand-over succeeded, so the page sees the same outcome as
    // it would from a user.
    return d.AvukataVer() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  sayfa.AvukataVerildi();
  QVERIFY(f.diyaloglar.empty());
  QCOMPARE(durum(), 1);
  QList<QVariantMap> s = satirlar();
  QCOMPARE(s.size(), 1);
  QCOMPARE(s.at(0).value("VERILISTARIHI").toDate(), QDate::currentDate());
  QCOMPARE(s.at(0).value("SUBENO").toString(), QStringLiteral("1"));
  QCOMPARE(s.at(0).value("KAYDIALAN").toString(), QStringLiteral("MERVE"));
  // Read from the page's own row without a new listele(), so the command must refresh the note it
  // has changed.
  QCOMPARE(sayfa.tblSenetler()->value("AVUKATDURUM").toInt(), 1);

  // Again, with a date typed: the same row, the date kept.
  f.db.execute("update AVUKATTAKISENET set VERILISTARIHI = null");
  {
    TFrmAvukataSenetVer d(f.dm->db, senet);
    QCOMPARE(d.tblAvukat()->value("VERILDIGIAVUKAT").toString(), QStringLiteral("Av. Zeynep Koç"));
    resim(d, "avukata_senet_ver");
    d.tblAvukat()->setValue("VERILISTARIHI", QDate(2024, 12, 2));
    QVERIFY(d.AvukataVer());
  }
  s = satirlar();
  QCOMPARE(s.size(), 1);
  QCOMPARE(s.at(0).value("VERILISTARIHI").toDate(), QDate(2024, 12, 2));

  // Two computers hand the same note over: still one row.
  {
    f.db.execute("delete from AVUKATTAKISENET");
    // Both dialogs are opened while no row exists, so each starts out as a first hand-over. The
    // second save has to notice the row written in the meantime and update it; inserting blindly
    // would leave two rows for one note. The later name wins.
    TFrmAvukataSenetVer yeni1(f.dm->db, senet), yeni2(f.dm->db, senet);
    yeni1.tblAvukat()->setValue("VERILDIGIAVUKAT", "Av. Bir");
    yeni2.tblAvukat()->setValue("VERILDIGIAVUKAT", "Av. İki");
    QVERIFY(yeni1.AvukataVer());
    QVERIFY(yeni2.AvukataVer());
    QCOMPARE(satirlar().size(), 1);
    QCOMPARE(satirlar().at(0).value("VERILDIGIAVUKAT").toString(), QStringLiteral("Av. İki"));
  }

  // Taking it back: asked first; on Yes the row goes and the flag with it.
  {
    TFrmAvukataSenetVer d(f.dm->db, senet);
    ui::msg::script({false});
    QVERIFY(!d.AvukattanAl());
    QCOMPARE(f.mesajlar(), QStringList{"Avukata verilen senet iptalini Onaylıyor musunuz?"});
    // After a "No" the flag is still set, and the same dialog can then be asked again and answered
    // with "Yes".
    QCOMPARE(durum(), 1);
    ui::msg::script({true});
    QVERIFY(d.AvukattanAl());
  }
  QVERIFY(satirlar().isEmpty());
  QCOMPARE(durum(), 0);
}

// The report: one row per note at the lawyer (also for a student of two
// terms), the collected / not collected choice, dates and enrolment state.
void TestFatura::avukatRaporu() {
  FaturaFixture f;
  // The student now belongs to two terms. A join to the term table that does not narrow the term
  // would list each note twice, which the count of two rows below would reveal.
  const int eski = f.ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1')"
                          " returning ID");
  f.db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", eski}, {"o", f.ogrenciId}});
  f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO)"
               " values (:o, :d, 'Devam Ediyor', '1')",
               {{"o", f.ogrenciId}, {"d", f.donem}});
  const int soz = f.sozlesme(tl(2000));
  const int acik = f.senet(soz, QDate(2024, 9, 15), tl(1000), tl(250));
  const int odenmis = f.senet(soz, QDate(2024, 10, 15), tl(1000), tl(1000));
  for (const auto &[senet, tarih] :
       {std::pair{acik, QDate(2024, 11, 1)}, std::pair{odenmis, QDate(2024, 12, 1)}}) {
    TFrmAvukataSenetVer d(f.dm->db, senet);
    d.tblAvukat()->setValue("VERILDIGIAVUKAT", "Av. Zeynep Koç");
    d.tblAvukat()->setValue("VERILISTARIHI", tarih);
    QVERIFY(d.AvukataVer());
  }
  TfrmRaporAvukattakiSenetler r(f.dm->db);
  // Runs the form's query on the test database's connection with the parameters of the current
  // filters, so the filters are tested without printing.
  auto satirlar = [&] {
    const finans::Sorgu s = r.sorgu();
    return f.db.rows(s.sql, s.params);
  };
  QList<QVariantMap> l = satirlar();
  QCOMPARE(l.size(), 2);
  // 1000 due less 250 paid leaves 750; the note due first comes first.
  QCOMPARE(para(l.at(0).value("KALAN")), tl(750));
  QCOMPARE(l.at(0).value("VERILDIGIAVUKAT").toString(), QStringLiteral("Av. Zeynep Koç"));
  r.tahsilEdilenler()->setChecked(true);
  QCOMPARE(satirlar().size(), 1);
  r.tahsilEdilemeyenler()->setChecked(true);
  l = satirlar();
  QCOMPARE(l.size(), 1);
  QCOMPARE(l.at(0).value("VADETARIHI").toDate(), QDate(2024, 9, 15));
  r.tumu()->setChecked(true);
  r.baslangic()->setDate(QDate(2024, 11, 15));
  // The range applies to the hand-over date, not the due date: both notes fall due before 15
  // November, but the one handed over on 1 December remains.
  QCOMPARE(satirlar().size(), 1);
  r.baslangic()->setDate({});
  // The student's enrolment was inserted as "Devam Ediyor", so another state must empty the report
  // and the right one bring both notes back.
  r.kayitDurumu()->setCurrentText("Dondurdu");
  QVERIFY(satirlar().isEmpty());
  r.kayitDurumu()->setCurrentText("Devam Ediyor");
  QCOMPARE(satirlar().size(), 2);

  // Taken back: the note leaves the report.
  {
    TFrmAvukataSenetVer d(f.dm->db, acik);
    ui::msg::script({true});
    QVERIFY(d.AvukattanAl());
  }
  f.mesajlar();
  QCOMPARE(satirlar().size(), 1);

  resim(r, "avukattaki_senetler");
  bool basildi = false;
  finans::setRaporIsleyici([&](report::Report &rapor, finans::RaporModu) {
    // pages.value(0) gives an empty page when there is none, so a blank report makes the check
    // false instead of reading out of range.
    basildi = rapor.prepare() && rapor.prepared().pages.value(0).text.contains("Zeynep");
    if (!resimKlasoru().isEmpty())
      rapor.exportPdf(QDir(resimKlasoru()).filePath("avukattakisenetler.pdf"));
  });
  r.Listele();
  QVERIFY(basildi);
  QCOMPARE(f.mesajlar(), QStringList());
}

// The screens are widgets and need a full QApplication, which this macro creates.
QTEST_MAIN(TestFatura)
#include "tst_fatura.moc"
