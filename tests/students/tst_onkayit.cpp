// The pre-registration screen, the interview window and the group reports
// against a real database; what each command stores is read back by plain
// SQL.

#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "ogrencifixture.h"
#include "raporyakala.h"
#include "students/tfrmonkayit.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Each test adds its rows first, opens the screen with ac(), drives it through its public commands
// and then reads messages, list and tables. KAYITTURU separates the two kinds of student
// throughout: 0 is pre-registered and belongs on this screen, 1 is registered.
class TestOnKayit : public QObject {
  Q_OBJECT
private slots:
  void yeniOnKayitKaydedilir();
  void eksikIsimReddedilir();
  void kapatmaGeriAlir();
  void listeVeArama();
  void kayitliBolumeAktarir();
  void geriGonderilenIkinciKezKaydolmaz();
  void silme();
  void evAdresiVeYas();
  void gorusmeBilgisi();
  void raporlar();
  void ekranaSigar();
};

namespace {

struct OnKayit : OgrenciFixture {
  int personel = 0;
  // Owned here so that the screen is destroyed before the database in the base class, whose
  // connection it uses.
  std::unique_ptr<TfrmOnKayit> ekran;

  OnKayit() {
    personel = ekle("insert into PERSONEL (ADISOYADI) values ('Gülay Öğüt') returning ID");
  }
  // Adds a pre-registered student without any enrolment and returns the new ID. An empty status,
  // an invalid date and an empty group are stored as NULL, not as an empty text, so such a row has
  // no value for a filter to match.
  int aday(const QString &adi, const QString &soyadi, const QString &durum = {},
           const QString &sube = "1", const QDate &gorusme = {}, const QString &grup = {}) {
    return ekle("insert into OGRENCI (ADI, SOYADI, KAYITTURU, SUBENO, ONKAYITGORUSMEDURUMU,"
                " ONKAYITGORUSMETARIHI, GRUBU) values (:a, :s, 0, :sube, :d, :t, :g) returning ID",
                {{"a", adi},
                 {"s", soyadi},
                 {"sube", sube},
                 {"d", durum.isEmpty() ? QVariant() : QVariant(durum)},
                 {"t", gorusme.isValid() ? QVariant(gorusme) : QVariant()},
                 {"g", grup.isEmpty() ? QVariant() : QVariant(grup)}});
  }
  // Opens a new screen in place of any earlier one, which makes references from an earlier call
  // invalid. The list is already filled on return, so rows a test wants to see are added before
  // this call.
  TfrmOnKayit &ac() {
    ekran = std::make_unique<TfrmOnKayit>(db.connection());
    return *ekran;
  }
  // First names in the order the screen holds them, deliberately unsorted, so comparisons check
  // the order as well. Needs ac() first, since ekran is null until then.
  QStringList listelenen() {
    QStringList l;
    for (int r = 0; r < ekran->tblOgrenci()->rowCount(); ++r)
      l << ekran->tblOgrenci()->value(r, "ADI").toString();
    return l;
  }
  // NULL turns into 0 here, so it suits counts and number columns where that makes no difference.
  int say(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
};

} // namespace

void TestOnKayit::yeniOnKayitKaydedilir() {
  OnKayit f;
  TfrmOnKayit &e = f.ac();
  QCOMPARE(e.windowTitle(), QString("Ön Kayıt ve Görüşme Kaydı"));
  e.YeniOgrenci();
  fb::Dataset &o = *e.tblOgrenci();
  // A new record starts with its type, date and time filled in before the user enters anything.
  QCOMPARE(o.value("KAYITTURU").toInt(), 0);
  QCOMPARE(o.value("ONKAYITGORUSMETARIHI").toDate(), QDate::currentDate());
  QVERIFY(o.value("ONKAYITGORUSMESAATI").toTime().isValid());
  o.setValue("ADI", "Defne");
  o.setValue("SOYADI", "Aydın");
  o.setValue("ONKAYITGORUSMEDURUMU", "DÜŞÜNÜYOR");
  o.setValue("ONKAYITGORUSENKISI", f.personel);
  o.setValue("ONKAYITGORUSMESONUCU", "Tam gün ile ilgileniyor.");
  // The mother's data sits in a dataset of its own, and the single Kaydet() below has to store it
  // together with the student.
  e.tblAnne()->setValue("ADISOYADI", "Şebnem Aydın");
  e.Kaydet();
  QCOMPARE(f.mesajlar(), QStringList{"Bilgiler Kaydedildi."});
  const auto r = f.db.rows("select ID, KAYITTURU, SUBENO, KAYDIALAN, ONKAYITGORUSMEDURUMU,"
                           " ONKAYITGORUSENKISI from OGRENCI where ADI = 'Defne'");
  QCOMPARE(r.size(), 1);
  QCOMPARE(r.first().value("KAYITTURU").toInt(), 0);
  // The test sets neither SUBENO nor KAYDIALAN; the screen supplies both.
  QCOMPARE(r.first().value("SUBENO").toString(), QString("1"));
  QCOMPARE(r.first().value("KAYDIALAN").toString(), QString("MERVE"));
  QCOMPARE(r.first().value("ONKAYITGORUSMEDURUMU").toString(), QString("DÜŞÜNÜYOR"));
  QCOMPARE(r.first().value("ONKAYITGORUSENKISI").toInt(), f.personel);
  const QVariantMap id{{"o", r.first().value("ID")}};
  // Both parent rows, the father's empty.
  QCOMPARE(f.db.scalar("select ADISOYADI from ANNEBILGISI where OGRENCIID = :o", id).toString(),
           QString("Şebnem Aydın"));
  QCOMPARE(f.say("select count(*) from BABABILGISI where OGRENCIID = :o", id), 1);
  // A second save writes no second parent row.
  o.setValue("REFERANSI", "Komşu");
  e.Kaydet();
  QCOMPARE(f.say("select count(*) from ANNEBILGISI where OGRENCIID = :o", id), 1);
  QCOMPARE(f.say("select count(*) from BABABILGISI where OGRENCIID = :o", id), 1);
  // Saving a pre-registration must not enrol the student in any term.
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI"), 0);
}

void TestOnKayit::eksikIsimReddedilir() {
  OnKayit f;
  TfrmOnKayit &e = f.ac();
  // Both names are filled in and then one is blanked, so each pass proves that this one field
  // alone is enough to refuse the save.
  for (const char *eksik : {"ADI", "SOYADI"}) {
    e.YeniOgrenci();
    e.tblOgrenci()->setValue("ADI", "Defne");
    e.tblOgrenci()->setValue("SOYADI", "Aydın");
    e.tblOgrenci()->setValue(eksik, QString());
    e.Kaydet();
    QCOMPARE(f.sonMesaj().text, QString("Eksik Bilgi Girdiniz!"));
    QCOMPARE(f.sonMesaj().caption, QString("Bilgi"));
    QCOMPARE(f.sonMesaj().icon, ui::msg::Icon::Warning);
    f.mesajlar();
    // Drops the refused record. Without this the next YeniOgrenci() would find it still pending,
    // and it posts pending edits.
    e.tblOgrenci()->cancel();
  }
  QCOMPARE(f.say("select count(*) from OGRENCI"), 0);
}

// Closing drops what was not saved: nothing of it is stored by a later
// commit elsewhere.
void TestOnKayit::kapatmaGeriAlir() {
  OnKayit f;
  const int id = f.aday("Ece", "Kaya");
  {
    TfrmOnKayit &e = f.ac();
    e.tblOgrenci()->setValue("REFERANSI", "Gazete");
    e.YeniOgrenci(); // posts Ece's edit into the screen's transaction
    e.tblOgrenci()->setValue("ADI", "Yeni");
    e.tblOgrenci()->setValue("SOYADI", "Aday");
    // Two kinds of unsaved work exist at this point: Ece's edit, posted but not committed, and the
    // new record, not even posted. Closing has to discard both.
    e.close();
    f.ekran.reset();
  }
  f.db.transaction().commit();
  // Ece's own row was stored before the screen opened and is the one that remains, with REFERANSI
  // still NULL.
  QCOMPARE(f.say("select count(*) from OGRENCI"), 1);
  QVERIFY(f.db.scalar("select REFERANSI from OGRENCI where ID = :i", {{"i", id}}).isNull());
}

void TestOnKayit::listeVeArama() {
  OnKayit f;
  f.aday("IŞIK", "Demir", "BEKLİYOR", "1", QDate(2024, 5, 2));
  f.aday("Işıl", "Ak", "KAYIT OLDU", "1", QDate(2024, 6, 10));
  f.aday("İsmail", "Can", {}, "1", QDate(2024, 6, 20));
  f.aday("Ismet", "Su");
  f.aday("Çağan", "Öz", {}, "2");                  // another branch
  f.ogrenci({"Irmak", "Kayıtlı", "Devam Ediyor"}); // registered
  TfrmOnKayit &e = f.ac();
  QCOMPARE(f.listelenen(), (QStringList{"Ismet", "IŞIK", "Işıl", "İsmail"}));
  QCOMPARE(e.liste()->footerText("ADI"), QString("Öğrenci Sayısı: 4"));

  struct Durum {
    QString adi, soyadi, durumu;
    QDate t1, t2;
    QStringList beklenen;
  };
  // The first four cases check Turkish letter pairs: "ı" finds Ismet, IŞIK and Işıl but not
  // İsmail, and "i" finds İsmail alone. In the date cases a missing bound is open: from 1 June
  // gives the interviews of 10 and 20 June, an end of 15 June cuts the second, and an end of 31
  // May leaves that of 2 May. Ismet has no interview date and drops out as soon as either bound is
  // set.
  const QList<Durum> durumlar = {
      {"ışık", {}, {}, {}, {}, {"IŞIK"}},
      {"ış", {}, {}, {}, {}, {"IŞIK", "Işıl"}},
      {"i", {}, {}, {}, {}, {"İsmail"}},
      {"ı", {}, {}, {}, {}, {"Ismet", "IŞIK", "Işıl"}},
      {{}, "DEM", {}, {}, {}, {"IŞIK"}},
      {{}, {}, "KAYIT OLDU", {}, {}, {"Işıl"}},
      {{}, {}, {}, QDate(2024, 6, 1), {}, {"Işıl", "İsmail"}},
      {{}, {}, {}, QDate(2024, 6, 1), QDate(2024, 6, 15), {"Işıl"}},
      {{}, {}, {}, {}, QDate(2024, 5, 31), {"IŞIK"}},
  };
  for (const Durum &d : durumlar) {
    // All five filters are written on every pass; an empty text or an invalid date takes back what
    // the previous case had set.
    e.adi()->setText(d.adi);
    e.soyadi()->setText(d.soyadi);
    e.durumu()->setCurrentText(d.durumu);
    e.tarih1()->setDate(d.t1);
    e.tarih2()->setDate(d.t2);
    e.Ara();
    QCOMPARE(f.listelenen(), d.beklenen);
  }
  // The last case left an end date in its field, so four rows show that listing everything ignores
  // the filters.
  e.TumOgrencileriListele();
  QCOMPARE(f.listelenen().size(), 4);
  QVERIFY(f.mesajlar().isEmpty());
}

// Registered with its unsaved changes, enrolled once in the active term,
// with no class placement; it leaves the list.
void TestOnKayit::kayitliBolumeAktarir() {
  OnKayit f;
  const int id = f.aday("Ela", "Yurt");
  TfrmOnKayit &e = f.ac();
  QVERIFY(e.tblOgrenci()->locateId(id));
  // Left unsaved on purpose: the edit has to survive the refused question and be stored by the
  // accepted transfer.
  e.tblOgrenci()->setValue("REFERANSI", "Web");
  ui::msg::script({false});
  e.KayitliOgrenciBolumuneAktar();
  QCOMPARE(f.mesajlar(), QStringList{"Bilgiler Aktarılacak Onaylıyor musunuz?"});
  // After "no" only the question was shown and the stored type is still 0.
  QCOMPARE(f.say("select KAYITTURU from OGRENCI where ID = :i", {{"i", id}}), 0);
  ui::msg::script({true});
  e.KayitliOgrenciBolumuneAktar();
  QCOMPARE(f.mesajlar(),
           (QStringList{"Bilgiler Aktarılacak Onaylıyor musunuz?", "Bilgiler Aktarıldı."}));
  const QVariantMap p{{"i", id}};
  QCOMPARE(f.say("select KAYITTURU from OGRENCI where ID = :i", p), 1);
  QCOMPARE(f.db.scalar("select REFERANSI from OGRENCI where ID = :i", p).toString(),
           QString("Web"));
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :i and DONEM = :d",
                 {{"i", id}, {"d", f.donem}}),
           1);
  // Enrolment alone is written; the class placement is a separate step, so no education row may
  // appear.
  QCOMPARE(f.say("select count(*) from EGITIMLER where OGRENCIID = :i", p), 0);
  QVERIFY(f.listelenen().isEmpty());
  // With an empty list nothing is asked.
  e.KayitliOgrenciBolumuneAktar();
  QVERIFY(f.mesajlar().isEmpty());
}

// A student the card sent back keeps its enrolment; registering it again
// adds no second row for the term.
void TestOnKayit::geriGonderilenIkinciKezKaydolmaz() {
  OnKayit f;
  OgrenciSatiri geri{"Mert", "Kaya", "-"};
  // kayitli keeps its default, so this student has type 0 and an enrolment at the same time.
  geri.kayitTuru = 0;
  const int id = f.ogrenci(geri);
  f.db.execute("update OGRENCI set ONKAYITGORUSMEDURUMU = 'KAYIT OLDU' where ID = :i", {{"i", id}});
  TfrmOnKayit &e = f.ac();
  // Type 0 decides who is listed, so a student whose status already reads "KAYIT OLDU" still
  // appears.
  QCOMPARE(f.listelenen(), QStringList{"Mert"});
  QCOMPARE(e.tblOgrenci()->value("ONKAYITGORUSMEDURUMU").toString(), QString("KAYIT OLDU"));
  ui::msg::script({true});
  e.KayitliOgrenciBolumuneAktar();
  // Counts over all terms, so a duplicate in the active term and a stray row in another would both
  // show.
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :i", {{"i", id}}), 1);
  QCOMPARE(f.say("select KAYITTURU from OGRENCI where ID = :i", {{"i", id}}), 1);
}

void TestOnKayit::silme() {
  OnKayit f;
  const int id = f.aday("Sil", "Beni");
  TfrmOnKayit &e = f.ac();
  ui::msg::script({false});
  e.OgrenciSil();
  QCOMPARE(f.sonMesaj().text, QString("Öğrenciyi Silmek İstiyor musunuz?"));
  QCOMPARE(f.sonMesaj().caption, QString("Onay"));
  // The answer was "no", so the row must still be there.
  QCOMPARE(f.say("select count(*) from OGRENCI"), 1);
  ui::msg::script({true});
  e.OgrenciSil();
  // Stored at once, before the screen closes.
  QCOMPARE(f.say("select count(*) from OGRENCI where ID = :i", {{"i", id}}), 0);
  // Takes away the earlier questions, so that the check below sees only what the call on the empty
  // list produces.
  f.mesajlar();
  e.OgrenciSil(); // empty list: nothing asked
  QVERIFY(f.mesajlar().isEmpty());
}

void TestOnKayit::evAdresiVeYas() {
  OnKayit f;
  TfrmOnKayit &e = f.ac();
  e.YeniOgrenci();
  e.tblOgrenci()->setValue("ADI", "Nil");
  e.tblOgrenci()->setValue("SOYADI", "Ay");
  e.tblOgrenci()->setValue("OGRENCIADRES", "Alsancak Mah. 1453 Sk. No: 5 İzmir");
  // The flag picks the parent, so two calls copy the student's address to both. One copy is
  // checked on the mother's form, the father's in the table after saving.
  e.EvAdresiniAl(true);
  e.EvAdresiniAl(false);
  QCOMPARE(e.anneForm()->shownText("EVADRESI"), QString("Alsancak Mah. 1453 Sk. No: 5 İzmir"));
  QCOMPARE(e.yasEtiketi()->text(), QString());
  // Four years, two months and three days ago: the extra months and days keep the age at 4 full
  // years whatever day the test runs. Months differ in length, so the exact text is compared with
  // the helper's result for the same two dates, and only "4 Yaş" is fixed.
  const QDate dogum = QDate::currentDate().addYears(-4).addMonths(-2).addDays(-3);
  e.tblOgrenci()->setValue("DOGUMTARIHI", dogum);
  QCOMPARE(e.yasEtiketi()->text(), yasEtiketi(YasHesapla(QDate::currentDate(), dogum)));
  QVERIFY(e.yasEtiketi()->text().contains(QString("4 Yaş")));
  e.Kaydet();
  QCOMPARE(f.db.scalar("select count(*) from BABABILGISI where EVADRESI like 'Alsancak%'").toInt(),
           1);
}

void TestOnKayit::gorusmeBilgisi() {
  OnKayit f;
  const int id = f.ogrenci({"Arda", "Tan", "Devam Ediyor"});
  f.db.execute("update OGRENCI set ONKAYITGORUSMETARIHI = '2024-04-03', ONKAYITGORUSMESAATI ="
               " '10:30', ONKAYITGORUSMESONUCU = 'Olumlu', ONKAYITGORUSMEDURUMU = 'KAYIT OLDU',"
               " ONKAYITGORUSENKISI = :p where ID = :i",
               {{"p", f.personel}, {"i", id}});
  TfrmOnKayitGorusmeBilgisi g(f.db.connection(), id);
  QCOMPARE(g.windowTitle(), QString("Ön Kayıt Görüşme Bilgisi"));
  QCOMPARE(g.form()->shownText("ONKAYITGORUSMETARIHI"), QString("03.04.2024"));
  QCOMPARE(g.form()->shownText("ONKAYITGORUSMESAATI"), QString("10:30"));
  QCOMPARE(g.form()->shownText("ONKAYITGORUSMESONUCU"), QString("Olumlu"));
  QCOMPARE(g.form()->shownText("ONKAYITGORUSMEDURUMU"), QString("KAYIT OLDU"));
  // The table stores the interviewer's ID; the window has to show the name it belongs to.
  QCOMPARE(g.form()->shownText("GORUSENKISI"), QString("Gülay Öğüt"));
  // The window is for reading, so the editor must be disabled.
  QVERIFY(!g.form()->editor("ONKAYITGORUSMESONUCU")->isEnabled());
}

void TestOnKayit::raporlar() {
  OnKayit f;
  f.db.execute("insert into KURUM (ID, SUBENO, SUBE, RESMIKURUMADI) values (1, '1', 'Merkez',"
               " 'Özel Minik Adımlar Anaokulu')");
  // Collects each report's template name and text in the order they are run, in place of a printed
  // page.
  RaporYakala yakala(f.db);
  f.aday("Işıl", "Ak", "KAYIT OLDU", "1", {}, "Papatyalar");
  f.aday("Ömer", "Er", "KAYIT OLDU", "2", {}, "Papatyalar"); // another branch counts too
  f.aday("Zeynep", "Uç", "KAYIT OLDU", "1", {}, "Kelebekler");
  f.aday("Cem", "Bek", "DÜŞÜNÜYOR", "1", {}, "Kelebekler");
  OgrenciSatiri kayitli{"Kayıtlı", "Öğrenci", "-"};
  // Registered, yet with the same status and group as the others. If the reports did not ask for
  // type 0, Papatyalar would count 3 instead of 2.
  const int k = f.ogrenci(kayitli);
  f.db.execute("update OGRENCI set ONKAYITGORUSMEDURUMU = 'KAYIT OLDU', GRUBU = 'Papatyalar'"
               " where ID = :i",
               {{"i", k}});
  TfrmOnKayit &e = f.ac();
  // The checks below read the captured reports by position, so these three calls must stay in this
  // order.
  e.Rapor1();
  e.Rapor2();
  e.KayitFormu();
  QCOMPARE(yakala.calismalar.size(), 3);
  const QString r1 = yakala.calismalar.at(0).metin;
  QCOMPARE(yakala.calismalar.at(0).sablon, QString("onkayit_grupraporu.fr3"));
  // Işıl and Ömer make 2 although they are in different branches, Zeynep makes 1, and the total is
  // 3. Cem has not signed up and is not counted. \s+ leaves the width of the gap between label and
  // number open.
  QVERIFY2(r1.contains(QRegularExpression("Papatyalar\\s+2")), qPrintable(r1));
  QVERIFY2(r1.contains(QRegularExpression("Kelebekler\\s+1")), qPrintable(r1));
  QVERIFY2(r1.contains(QRegularExpression("Toplam:\\s+3")), qPrintable(r1));
  const QString r2 = yakala.calismalar.at(1).metin;
  for (const char *m :
       {"Grubu: Kelebekler", "Zeynep Uç", "Grubu: Papatyalar", "Işıl Ak", "Ömer Er"})
    QVERIFY2(r2.contains(QString::fromUtf8(m)), m);
  QVERIFY(!r2.contains("Cem") && !r2.contains(QString("Kayıtlı")));
  // The groups are sorted by name: Papatyalar was entered first but comes second.
  QVERIFY(r2.indexOf("Kelebekler") < r2.indexOf("Papatyalar"));
  const QString form = yakala.calismalar.at(2).metin;
  // The form is for the current student. Nothing was located, so that is the first row of the
  // list, Cem.
  QVERIFY2(form.contains(QString("ÖN KAYIT FORMU")) && form.contains(QString("Cem Bek")) &&
               form.contains(QString("Özel Minik Adımlar Anaokulu")),
           qPrintable(form));

  // "Rapor -3": by group, with and without the outcome.
  TfrmRaporGrup g(f.db.connection());
  QVERIFY(g.sadeceKayitOlanlar()->isChecked());
  g.grup()->setCurrentIndex(-1);
  f.db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Kelebekler', 'OnKayit Grubu')");
  // The group was added after g was built, so a second window is needed to have it in its
  // selection, here as entry 0.
  TfrmRaporGrup g2(f.db.connection());
  g2.grup()->setCurrentIndex(0);
  g2.Listele();
  // Kelebekler holds Zeynep, who signed up, and Cem, who did not: one row with the box ticked, two
  // once it is cleared.
  QCOMPARE(g2.rapor()->rowCount(), 1);
  QCOMPARE(g2.rapor()->value(0, "ADI").toString(), QString("Zeynep"));
  g2.sadeceKayitOlanlar()->setChecked(false);
  g2.sorgula();
  QCOMPARE(g2.rapor()->rowCount(), 2);
  g.sorgula();
  // No group chosen means every group: Işıl, Ömer and Zeynep signed up, across both branches.
  QCOMPARE(g.rapor()->rowCount(), 3);
  QCOMPARE(yakala.calismalar.last().sablon, QString("onkayit_grupraporu_secimli.fr3"));
  QVERIFY(yakala.calismalar.last().metin.contains("Zeynep"));
  QVERIFY(f.mesajlar().isEmpty());
}

// The screen fits 1366x728 with its buttons in sight. With YUVA_EKRAN_CIKTI
// set, its pages are saved there as pictures.
void TestOnKayit::ekranaSigar() {
  OnKayit f;
  f.aday("Işıl", "Çağlayan", "BEKLİYOR", "1", QDate(2024, 5, 2), "Papatyalar");
  TfrmOnKayit &e = f.ac();
  e.resize(1366, 728);
  e.show();
  // Sizes and positions are reliable only once the window is really on the screen.
  QVERIFY(QTest::qWaitForWindowExposed(&e));
  const QString cikti = qEnvironmentVariable("YUVA_EKRAN_CIKTI");
  for (int i = 0; i < e.sayfalar()->count(); ++i) {
    e.sayfalar()->setCurrentIndex(i);
    // Lets the page just switched to finish its layout before anything is measured.
    QCoreApplication::processEvents();
    // A larger minimum height would mean the window cannot be kept at 728, whatever resize() asked
    // for.
    QVERIFY(e.minimumSizeHint().height() <= 728);
    // The search goes through all pages, so isVisibleTo leaves out the buttons of tabs that are
    // not in front. Each position is converted to the window's coordinates, and the whole button
    // has to lie inside, not just its corner.
    for (auto *b : e.findChildren<QPushButton *>())
      if (b->isVisibleTo(&e))
        QVERIFY2(e.rect().contains(QRect(b->mapTo(&e, QPoint(0, 0)), b->size())),
                 qPrintable(b->text()));
    // One picture for each page, numbered from 0.
    if (!cikti.isEmpty())
      e.grab().save(QDir(cikti).filePath(QString("onkayit%1.png").arg(i)));
  }
}

QTEST_MAIN(TestOnKayit)
#include "tst_onkayit.moc"
