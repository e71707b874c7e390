// The student picker, the student list screen and the three term screens
// against a real database.

#include "data/fb/dataset.h"
#include "ogrencifixture.h"
#include "students/ekranlar.h"
#include "students/tfrmdonemogrenci.h"
#include "students/tfrmogrenci.h"
#include "students/tfrmogrencidonem.h"
#include "students/tfrmogrencigecmisi.h"
#include "students/tfrmogrencisec.h"
#include "students/tfrmtumogrenciler.h"
#include "ui/dialogs.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Joins each row's ADI and SOYADI with a space and sorts the result, so checks do not depend on
// the order the screen shows. The sort goes by character code: an empty first name gives " Adsız"
// with its leading space first, and names starting with Ö or İ come after "Zeynep". Expected lists
// must be written in that order.
QStringList adlar(const fb::AbstractDataset &ds) {
  QStringList l;
  for (int r = 0; r < ds.rowCount(); ++r)
    l << ds.value(r, "ADI").toString() + " " + ds.value(r, "SOYADI").toString();
  l.sort();
  return l;
}

// Students of every kind the lists tell apart.
struct Secim : OgrenciFixture {
  int kayitli = 0, donemsiz = 0, eskiEgitimli = 0, iptal = 0, adsiz = 0;
  Secim() {
    kayitli = ogrenci({"İpek", "Yılmaz", "Devam Ediyor"});
    OgrenciSatiri o{"Işıl", "Kaya", "-"};
    o.kayitli = false;
    donemsiz = ogrenci(o); // branch 1, no term, no education row
    // A fresh braced value replaces the whole row, flags included, so kayitli = false has to be
    // set again here. Can ends up with an education row for the old term and none for the current
    // one, which keeps him out of the picker.
    o = {"Can", "Eski", "-"};
    o.kayitli = false;
    o.eskiDonem = true;
    eskiEgitimli = ogrenci(o);
    db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, DURUMU) values"
               " (:o, :d, :s, 'Tamamladı')",
               {{"o", eskiEgitimli}, {"d", eskiDonem}, {"s", papatya}});
    // Zeynep is enrolled in class lale with the status "İptal": the picker hides her until
    // cancelled students are asked for, while the student list and the term screen show her.
    o = {"Zeynep", "Ak", "İptal", lale};
    iptal = ogrenci(o);
    o = {"", "Adsız", "Bekliyor"};
    adsiz = ogrenci(o);
    o = {"Ömer", "Uzak", "Devam Ediyor"};
    // Enrolled like İpek but in branch 2: the picker leaves Ömer out, the student list and the
    // term screen do not.
    o.sube = "2";
    ogrenci(o);
    o = {"Ön", "Kayıt", "-"};
    // Ön has no enrolment and no education row, just like Işıl; kayitTuru 0 alone is what keeps
    // this row out of the picker.
    o.kayitTuru = 0;
    o.kayitli = false;
    ogrenci(o);
    db.execute("update OGRENCI set VERGINO = '1234567890', FATURAUNVANI = 'Yılmaz Ailesi'"
               " where ID = :id",
               {{"id", kayitli}});
    db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU, MESLEGI, TCKIMLIKNO)"
               " values (:o, 'Gül Yılmaz', '05321112233', 'Öğretmen', '10000000146')",
               {{"o", kayitli}});
  }
};

} // namespace

// Each test builds its own Secim, so a student cancelled or transferred in one test is not carried
// into the next through the fixture object. Messages and answers to questions go through the
// fixture and the script() calls instead of a user.
class TestOgrenciSecimi : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // QSettings() without arguments takes its store from these two names; donemdenIptal removes a
    // key from it.
    QCoreApplication::setOrganizationName(QStringLiteral("yuva-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ogrencisecimi"));
  }
  void secimListesi();
  void secimAramasi();
  void secmeVeKapatma();
  void ogrenciListesi();
  void donemAktar();
  void egitimGecmisi();
  void donemdenIptal();
};

// Students of the branch with an education row in the term or none at all;
// no enrolment needed, no class restriction.
void TestOgrenciSecimi::secimListesi() {
  Secim f;
  // The restriction names lale, yet İpek and Adsız of Papatya are still expected: the picker must
  // not apply it.
  kres::session().classRestriction = f.lale;
  TfrmOgrenciSec d(f.db.connection());
  d.show();
  // Missing here are Can (old term), Zeynep (cancelled), Ömer (branch 2) and Ön (pre-registered).
  QCOMPARE(adlar(*d.tblOgrenci()), (QStringList{" Adsız", "Işıl Kaya", "İpek Yılmaz"}));
  d.iptalleriGoster()->setChecked(true);
  d.TumOgrencileriListele();
  QCOMPARE(adlar(*d.tblOgrenci()),
           (QStringList{" Adsız", "Işıl Kaya", "Zeynep Ak", "İpek Yılmaz"}));
  QCOMPARE(d.liste()->footerText("ADI"), QString("Öğrenci Sayısı: 4"));
}

void TestOgrenciSecimi::secimAramasi() {
  Secim f;
  TfrmOgrenciSec d(f.db.connection());
  d.show();
  // One search: the texts are UTF-8 bytes and need fromUtf8 before they reach a widget; sinif true
  // picks the class Papatya, false picks none.
  struct Durum {
    const char *adi, *soyadi, *durum;
    bool sinif;
    QStringList beklenen;
  };
  // Letter case follows Turkish rules: "i" pairs with "İ" and "ı" with "I". So "i" finds İpek but
  // not Işıl, "ı" does the reverse, and "YIL" finds Yılmaz. The status "İptal" brings Zeynep
  // without the box for cancelled students being touched.
  const QList<Durum> durumlar{
      {"i", "", "", false, {"İpek Yılmaz"}},
      {"ı", "", "", false, {"Işıl Kaya"}},
      {"", "YIL", "", false, {"İpek Yılmaz"}},
      // a class asked for leaves out the students without an education row
      {"", "", "", true, {" Adsız", "İpek Yılmaz"}},
      {"", "", "İptal", false, {"Zeynep Ak"}},
      {"", "", "Bekliyor", false, {" Adsız"}},
  };
  for (const Durum &c : durumlar) {
    // All four filters are set on every pass, empty ones too, so no case inherits a filter from
    // the one before.
    d.adi()->setText(QString::fromUtf8(c.adi));
    d.soyadi()->setText(QString::fromUtf8(c.soyadi));
    d.kayitDurumu()->setCurrentText(QString::fromUtf8(c.durum));
    d.sinif()->setCurrentIndex(c.sinif ? d.sinif()->findText("Papatya") : -1);
    d.Ara();
    QVERIFY2(adlar(*d.tblOgrenci()) == c.beklenen,
             qPrintable(c.adi + QStringLiteral("/") + c.durum + QStringLiteral(": ") +
                        adlar(*d.tblOgrenci()).join(',')));
  }
  // A character the database cannot hold: the message, and the list shown before stays.
  f.mesajlar();
  d.adi()->setText(QStringLiteral("Ali ☃"));
  d.Ara();
  // The messages were emptied just before, so the one counted here comes from this search. The
  // list still holds the result of the last case above, "Bekliyor".
  QCOMPARE(f.mesajlar().size(), 1);
  QCOMPARE(adlar(*d.tblOgrenci()), QStringList{" Adsız"});
}

void TestOgrenciSecimi::secmeVeKapatma() {
  Secim f;
  TfrmOgrenciSec d(f.db.connection());
  d.show();
  // Sec() takes the row the dataset stands on, so locate has to come first.
  QVERIFY(d.tblOgrenci()->locate("SOYADI", "Adsız"));
  d.Sec(); // no first name: the picker stays open
  QVERIFY(!d.secildi());
  QVERIFY(d.isVisible());

  QVERIFY(d.tblOgrenci()->locateId(f.kayitli));
  d.liste()->view()->setFocus();
  // Return on the grid must choose the current row just as Sec() does, and close the picker as
  // accepted.
  QTest::keyClick(d.liste()->view(), Qt::Key_Return);
  QVERIFY(d.secildi());
  QVERIFY(!d.isVisible());
  QCOMPARE(d.result(), int(QDialog::Accepted));
  const QVariantMap o = d.secilenOgrenci();
  QCOMPARE(o.value("ID").toInt(), f.kayitli);
  QCOMPARE(o.value("VERGINO").toString(), QString("1234567890"));
  QCOMPARE(o.value("FATURAUNVANI").toString(), QString("Yılmaz Ailesi"));
  // The same choice can be read by property name, without knowing the dialog's class.
  QCOMPARE(d.property("ogrenci").toMap().value("ADI").toString(), QString("İpek"));

  // shown again: the flag starts cleared; Esc closes without a choice
  d.show();
  QVERIFY(!d.secildi());
  QVERIFY(!d.property("secildi").toBool());
  QTest::keyClick(&d, Qt::Key_Escape);
  QVERIFY(!d.isVisible());
  QVERIFY(!d.secildi());
}

// Enrolled registered students only, with the parents' data joined; the
// chosen columns start hidden; the export writes a file.
void TestOgrenciSecimi::ogrenciListesi() {
  Secim f;
  // Zeynep of class lale is expected below although the restriction names Papatya: this list does
  // not apply it either.
  kres::session().classRestriction = f.papatya;
  TfrmTumOgrenciler d(f.db.connection());
  QCOMPARE(d.windowTitle(), QString("Öğrenci Listesi"));
  // the student's own branch is not asked, as on the card's listing
  QCOMPARE(adlar(*d.tblOgrenciler()),
           (QStringList{" Adsız", "Zeynep Ak", "Ömer Uzak", "İpek Yılmaz"}));
  // The value() calls below name no row and read the current one, so the cursor is put on İpek,
  // the student with a mother's row.
  QVERIFY(d.tblOgrenciler()->locate("ID", f.kayitli));
  fb::AbstractDataset &ds = *d.tblOgrenciler();
  QCOMPARE(ds.value("ANNEADISOYADI").toString(), QString("Gül Yılmaz"));
  QCOMPARE(ds.value("ANNETELEFONU").toString(), QString("05321112233"));
  QCOMPARE(ds.value("ANNETCKIMLIKNO").toString(), QString("10000000146"));
  QCOMPARE(ds.value("SINIFADI").toString(), QString("Papatya"));
  QCOMPARE(ds.value("OGRENIMSEKLIADI").toString(), QString("Tam Gün"));
  QCOMPARE(ds.value("DURUMU").toString(), QString("Devam Ediyor"));

  ui::Grid *g = d.liste();
  QStringList gorunen;
  for (const ui::GridColumn &c : g->columns())
    if (g->isColumnVisible(c.field))
      gorunen << c.caption;
  // Order and spelling both count, including the space after "Durumu". Of the 31 columns 19 are
  // visible, which leaves 12 hidden ones.
  QCOMPARE(gorunen,
           (QStringList{"Durumu ", "Okul No", "Sınıfı", "Öğrenim Şekli", "TC Kimlik No", "Adı",
                        "Soyadı", "Doğum Tarihi", "Doğum Yeri", "Cinsiyeti", "Oturduğu Mahalle",
                        "Oturduğu Ev Adresi", "Ev Telefonu", "Cep Telefonu", "İş Telefonu",
                        "Mahalle", "Adres", "Baba TC Kimlik No", "Anne TC Kimlik No"}));
  QCOMPARE(g->columns().size(), 31);

  QTemporaryDir dir;
  const QString dosya = dir.filePath("ogrenciler.xls");
  // The file name is queued before the export asks for it.
  ui::dialogs::script({ui::dialogs::Answer(dosya)});
  d.ExceleAktar();
  ui::dialogs::endScript();
  // QFileInfo gives size 0 for a file that does not exist, so this one check covers a missing file
  // and an empty one.
  QVERIFY(QFileInfo(dosya).size() > 0);
}

void TestOgrenciSecimi::donemAktar() {
  Secim f;
  TfrmDonemOgrenci d(f.db.connection(), f.kayitli);
  QCOMPARE(d.windowTitle(), QString("Öğrencinin Dönemleri"));
  QCOMPARE(d.tblDonemler()->rowCount(), 1);
  QCOMPARE(d.tblDonemler()->value(0, "DONEMADI").toString(), QString("2024-2025"));

  // No target term is chosen yet, so this call may only warn. sonMesaj() leaves the message in
  // place; mesajlar() below takes it away before the next check.
  d.Aktar();
  QCOMPARE(f.sonMesaj().text, QString("Aktarılacak Dönemi Seçmediniz!"));
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  f.mesajlar();

  // This entry is the other branch's term. findText gives -1 when the text is absent, which would
  // leave nothing chosen.
  d.aktarilacakDonem()->setCurrentIndex(d.aktarilacakDonem()->findText("2024-2025 Merkez"));
  d.Aktar();
  QCOMPARE(f.mesajlar(), QStringList{"Veriler Aktarıldı."});
  d.Aktar(); // already enrolled there: nothing, silently
  QVERIFY(f.mesajlar().isEmpty());
  QCOMPARE(f.db.scalar("select count(*) from DONEMOGRENCI where OGRENCIID = :o and DONEM = :d",
                       {{"o", f.kayitli}, {"d", f.digerSubeDonemi}})
               .toInt(),
           1);
  // The transfer adds an enrolment and nothing else: the student stays in branch 1 although the
  // new term belongs to another branch, and the education rows stay at one.
  QCOMPARE(f.db.scalar("select SUBENO from OGRENCI where ID = :o", {{"o", f.kayitli}}).toString(),
           QString("1"));
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLER where OGRENCIID = :o", {{"o", f.kayitli}})
               .toInt(),
           1);
}

// Every education row once, however many enrolment rows there are; rows whose
// class or education type is gone are left out.
void TestOgrenciSecimi::egitimGecmisi() {
  Secim f;
  const int id = f.kayitli;
  for (int d : {f.eskiDonem, f.digerSubeDonemi})
    f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU, TARIH)"
                 " values (:o, :d, :s, :os, 'Tamamladı', '2024-06-14')",
                 {{"o", id}, {"d", d}, {"s", f.lale}, {"os", f.tamGun}});
  // With the fixture's own row this makes three enrolments, two of them for the same term. Joined
  // by student alone, three education rows would show up as 3 x 3 = 9.
  for (int i = 0; i < 2; ++i)
    f.db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
                 {{"d", f.eskiDonem}, {"o", id}});
  f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU)"
               " values (:o, :d, 9999, :os, 'Bekliyor')",
               {{"o", id}, {"d", f.donem}, {"os", f.tamGun}});
  TfrmOgrenciGecmisi g(f.db.connection(), id);
  QCOMPARE(g.windowTitle(), QString("Öğrencinin Eğitimleri"));
  // One education row from the fixture and two from the loop; the fourth points at class 9999 and
  // drops out.
  QCOMPARE(g.tblEgitimler()->rowCount(), 3);
  QCOMPARE(g.liste()->cellText(0, "SINIFADI").isEmpty(), false);
  QStringList sutunlar;
  for (const ui::GridColumn &c : g.liste()->columns())
    sutunlar << c.caption;
  QCOMPARE(sutunlar, (QStringList{"Tarih", "Durumu", "Sınıfı", "Öğrenim Şekli"}));
}

// "İptal Et" takes the student out of the term only; in the active term it
// also leaves the card's lists.
void TestOgrenciSecimi::donemdenIptal() {
  Secim f;
  TfrmOgrenciDonem d(f.db.connection(), f.donem, "1");
  QCOMPARE(adlar(*d.tblOgrenciler()),
           (QStringList{" Adsız", "Zeynep Ak", "Ömer Uzak", "İpek Yılmaz"}));
  QVERIFY(!d.liste()->isColumnVisible("ANNEADISOYADI"));
  QCOMPARE(d.liste()->columnIndex("ANNETCKIMLIKNO"), -1);
  QVERIFY(d.tblOgrenciler()->locate("ID", f.kayitli));
  // Queues "no" as the answer to the next question, so the first call must leave all four rows in
  // place.
  ui::msg::script({false});
  d.IptalEt();
  QCOMPARE(f.sonMesaj().text, QString("İptal Etmek İstiyor musunuz?"));
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(d.tblOgrenciler()->rowCount(), 4);
  ui::msg::script({true});
  d.IptalEt();
  QCOMPARE(adlar(*d.tblOgrenciler()), (QStringList{" Adsız", "Zeynep Ak", "Ömer Uzak"}));
  QCOMPARE(f.db.scalar("select count(*) from DONEMOGRENCI where OGRENCIID = :o", {{"o", f.kayitli}})
               .toInt(),
           0);
  // The student and the education row outlive the cancelled enrolment.
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ID = :o", {{"o", f.kayitli}}).toInt(),
           1);
  QCOMPARE(f.db.scalar("select count(*) from EGITIMLER where OGRENCIID = :o", {{"o", f.kayitli}})
               .toInt(),
           1);

  // Opened from the term screen through the registry, with the term it names.
  kres::ogrenciEkranlariniKaydet();
  // The factory is given a parent and parameters but no connection, so the data module is
  // connected to the same database before the screen is created.
  TdModulKres dm;
  QString hata;
  QVERIFY2(dm.Baglan(f.db.location(), {}, {}, &hata), qPrintable(hata));
  const kres::ScreenFactory *fabrika = kres::screenFactory("TfrmOgrenciDonem");
  QVERIFY(fabrika);
  // Created without a parent, so the unique_ptr is its owner.
  std::unique_ptr<QWidget> ekran(fabrika->create(nullptr, {{"donem", f.donem}, {"sube", "1"}}));
  auto *kayitli = qobject_cast<TfrmOgrenciDonem *>(ekran.get());
  QVERIFY(kayitli);
  QCOMPARE(adlar(*kayitli->tblOgrenciler()), (QStringList{" Adsız", "Zeynep Ak", "Ömer Uzak"}));

  // A stored value of this setting could change what the card lists; removing it puts the default
  // in force.
  QSettings().remove(TfrmOgrenci::sadeceAktifAyari());
  TfrmOgrenci kart(f.db.connection());
  // The card lives on the stack, so closing it must not delete it.
  kart.setAttribute(Qt::WA_DeleteOnClose, false);
  kart.TumOgrencileriListele();
  // İpek is gone with the enrolment. Zeynep, whom the term screen still shows, is not on the
  // card's list either, and Işıl and Can have no enrolment in the active term.
  QCOMPARE(adlar(*kart.tblOgrenci()), (QStringList{" Adsız", "Ömer Uzak"}));
}

QTEST_MAIN(TestOgrenciSecimi)
#include "tst_ogrencisecimi.moc"
