// The record of money changes: a collection walk, a contract with its plan
// and down payment, and the delete of a cash row each leave one record per
// changed row with the program user, the computer and the money and date
// values before and after; the record can be listed and filtered but neither
// changed nor deleted.

#include "app/parahareketleri.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/scriptrunner.h"
#include "ekranfixture.h"
#include "finance/tahsilat.h"
#include "finance/tfrmsozlesme.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>

namespace {

// The records written after `after`, oldest first.
QList<QVariantMap> kayitlar(FinansFixture &f, int after) {
  // The comparison is strict, so a test passes the ID that sonKayit() gave before its action and
  // gets just the records that action wrote. IDs rise as records are written, which makes ordering
  // by ID oldest first.
  return f.db.rows("select * from PARAHAREKETKAYDI where ID > :a order by ID", {{"a", after}});
}

// On an empty record table max(ID) is NULL. The coalesce turns that into 0, and kayitlar(f, 0)
// then lists everything from the first record on.
int sonKayit(FinansFixture &f) {
  return f.db.scalar("select coalesce(max(ID), 0) from PARAHAREKETKAYDI").toInt();
}

// "TABLE ISLEM KAYITID" of each record, for comparing whole lists.
QStringList ozet(const QList<QVariantMap> &rows) {
  QStringList l;
  for (const QVariantMap &r : rows)
    l << QStringLiteral("%1 %2 %3")
             .arg(r.value("TABLO").toString(), r.value("ISLEM").toString(),
                  r.value("KAYITID").toString());
  return l;
}

// The old text is selected first so that the typed keys replace it instead of being added to it.
// The Tab at the end moves the focus away, which is when a line edit reports that editing is
// finished. QVERIFY returns from this helper alone, so after a failure here the calling test still
// runs on.
void yaz(QWidget *w, const QString &text) {
  auto *e = qobject_cast<QLineEdit *>(w);
  QVERIFY(e);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

// Each test builds its own database fixture, so none depends on records another one left. Tests
// that look at new records take sonKayit() after their setup and just before the action under
// test.
class TestParaKaydi : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void tahsilatYuruyusu();
  void sozlesmeKaydi();
  void kasaSatiriSilme();
  void kayitlarDegismezVeSilinmez();
  void ekranListelerVeSuzer();
  void eskiVeritabaniGuncellenir();
};

// 450 TL collected over two notes of 300: one update per note and one new
// cash row per note, all under the logged-in user.
void TestParaKaydi::tahsilatYuruyusu() {
  FinansFixture f;
  f.dm->setProgramUser("MERVE");
  const int soz = f.sozlesme(tl(600));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int n2 = f.senet(soz, QDate(2024, 10, 15), tl(300));
  // Taken after the contract and the notes are in place, because inserting them leaves records of
  // its own that must not appear in the list below.
  const int once = sonKayit(f);

  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = f.db.scalar("select ID from GELIRTAN where GELIRKODU = 'SEN'");
  b.tarih = QDate(2024, 9, 16);
  b.tutar = tl(450);
  b.ogrenciId = f.ogrenciId;
  b.ogrenciAdi = "Ayşe Çelik";
  b.sube = "1";
  b.kullanici = "MERVE";
  b.donem = f.donem;
  // The 450 goes to the notes in the order given: n1 takes 300 and is paid in full, n2 takes the
  // remaining 150. kasaIdleri follows the same order, so at(0) is the cash row of n1 and at(1)
  // that of n2.
  const auto sonuc = finans::senetleriTahsilEt(f.baglanti(), {n1, n2}, 0, b);
  QCOMPARE(sonuc.kasaIdleri.size(), 2);

  const auto rows = kayitlar(f, once);
  QStringList beklenen{QStringLiteral("SENETLER Değişiklik %1").arg(n1),
                       QStringLiteral("KASA Ekleme %1").arg(sonuc.kasaIdleri.at(0)),
                       QStringLiteral("SENETLER Değişiklik %1").arg(n2),
                       QStringLiteral("KASA Ekleme %1").arg(sonuc.kasaIdleri.at(1))};
  QStringList bulunan = ozet(rows);
  // Both lists are sorted because the test asks for the right set of four records, not for the
  // order in which notes and cash rows are written during the walk.
  std::sort(beklenen.begin(), beklenen.end());
  std::sort(bulunan.begin(), bulunan.end());
  QCOMPARE(bulunan, beklenen);
  for (const QVariantMap &r : rows) {
    QCOMPARE(r.value("KULLANICI").toString(), "MERVE");
    // The name is the one Qt gives for the machine running the test, so the record has to hold the
    // client computer in the same spelling.
    QCOMPARE(r.value("BILGISAYAR").toString(), QSysInfo::machineHostName());
    QCOMPARE(r.value("SUBENO").toString(), "1");
    QVERIFY(r.value("ZAMAN").toDateTime().isValid());
  }
  // Finds the record of one row by table and row ID. Without a match it returns an empty map, so
  // the comparisons below fail on an empty text instead of reading past the list.
  const auto kaydi = [&](const QString &tablo, qint64 id) {
    for (const QVariantMap &r : rows)
      if (r.value("TABLO") == tablo && r.value("KAYITID").toLongLong() == id)
        return r;
    return QVariantMap();
  };
  const QVariantMap s2 = kaydi("SENETLER", n2);
  // Empty columns are written as a name with nothing after the equals sign, dates in ISO form and
  // money with a point and two decimals. The due date and due amount are listed even though the
  // collection leaves them unchanged.
  QCOMPARE(s2.value("ESKIDEGER").toString(),
           "VADETARIHI=2024-10-15; ODEMETARIHI=; VADEMIKTARI=300.00; ODEMEMIKTARI=;"
           " FATURALANANMIKTAR=");
  QCOMPARE(s2.value("YENIDEGER").toString(),
           "VADETARIHI=2024-10-15; ODEMETARIHI=2024-09-16; VADEMIKTARI=300.00;"
           " ODEMEMIKTARI=150.00; FATURALANANMIKTAR=");
  const QVariantMap k2 = kaydi("KASA", sonuc.kasaIdleri.at(1));
  // An insert has no earlier state, so the old value is NULL rather than a list of empty fields.
  QVERIFY(k2.value("ESKIDEGER").isNull());
  // Just the beginning is compared, since more fields follow the amounts. Income of 150 stands in
  // BORC and leaves ALACAK at 0.00; the expense in kasaSatiriSilme() shows the opposite.
  QVERIFY2(
      k2.value("YENIDEGER")
          .toString()
          .startsWith("ISLEMTARIHI=2024-09-16; ODENENVADETARIHI=2024-10-15; ISLEMTUTARI=150.00;"
                      " BORC=150.00; ALACAK=0.00"),
      qPrintable(k2.value("YENIDEGER").toString()));
}

// A new contract saved from its screen: the contract, each note and the down
// payment's cash row are recorded as inserts with their amounts.
void TestParaKaydi::sozlesmeKaydi() {
  EkranFixture f;
  f.dm->setProgramUser("MERVE");
  // The parameter names the income kind for the down payment. It is set before the screen is built
  // and before the last record ID is read.
  f.db.execute("update PARAMETRELER set PESINSATIS_KASAGELIRID = :g",
               {{"g", f.db.scalar("select ID from GELIRTAN where GELIRKODU = 'PES'")}});
  const int once = sonKayit(f);
  KartTaklidi kart(f.dm->db, f.ogrenciId);
  QVariantMap ogrenci{{"ID", f.ogrenciId}, {"ADI", "Ayşe"}, {"SOYADI", "Çelik"}, {"OKULNO", "42"}};
  TfrmSozlesme s(f.dm->db, ogrenci, TfrmSozlesme::Mod::Yeni);
  // The point is the Turkish thousands separator: "1.500" must arrive as 1500.00, as the
  // contract's record is checked to show below.
  yaz(s.form()->editor("TOPLAMTUTAR"), "1.500");
  yaz(s.form()->editor("PESINAT"), "500");
  s.tblSozlesme()->setValue("PESINATODEMESEKLI", "Nakit");
  s.vadeTarihi()->setDate(QDate(2024, 9, 15));
  s.vadeGunSayisi()->setEditText("Aylık");
  s.vadeSayisi()->setEditText("2");
  // The plan has to exist before Kaydet(), which stores its notes with the contract. 1500 less the
  // 500 down payment leaves 1000, and two monthly notes make that 500 each.
  s.OtomatikTaksitOlustur();
  QVERIFY(s.Kaydet());

  const auto rows = kayitlar(f, once);
  const int soz = f.db.scalar("select ID from SOZLESME").toInt();
  QStringList tablolar;
  for (const QVariantMap &r : rows) {
    tablolar << r.value("TABLO").toString() + " " + r.value("ISLEM").toString();
    QCOMPARE(r.value("KULLANICI").toString(), "MERVE");
  }
  // Sorting frees the test from the order in which the save writes its tables. The two equal
  // SENETLER entries stay, so a missing or a third note would fail the comparison.
  tablolar.sort();
  QCOMPARE(tablolar,
           (QStringList{"KASA Ekleme", "SENETLER Ekleme", "SENETLER Ekleme", "SOZLESME Ekleme"}));
  for (const QVariantMap &r : rows) {
    const QString yeni = r.value("YENIDEGER").toString();
    if (r.value("TABLO") == "SOZLESME") {
      QCOMPARE(r.value("KAYITID").toInt(), soz);
      QVERIFY2(yeni.contains("TOPLAMTUTAR=1500.00; PESINAT=500.00; KALANTUTAR=1000.00"),
               qPrintable(yeni));
    } else if (r.value("TABLO") == "SENETLER") {
      QVERIFY2(yeni.contains("VADEMIKTARI=500.00"), qPrintable(yeni));
    } else {
      // The list of tables was checked above, so what reaches this branch is the cash row of the
      // down payment.
      QVERIFY2(yeni.contains("ISLEMTUTARI=500.00"), qPrintable(yeni));
    }
    QVERIFY(r.value("ESKIDEGER").isNull());
  }
}

// A cash row deleted through the cash book's rule: its last values stay in
// the record.
void TestParaKaydi::kasaSatiriSilme() {
  FinansFixture f;
  f.dm->setProgramUser("ALİ");
  const int serbest = f.ekle("insert into KASA (REFERANSTURU, ISLEMTURU, ISLEMTUTARI,"
                             " ISLEMTARIHI, SUBENO) values ('Kasa Ödeme', 2, 40, '2024-09-01',"
                             " '1') returning ID");
  // The insert of the cash row has already left a record, so the starting point is read after it
  // and the delete alone remains.
  const int once = sonKayit(f);
  finans::kasaSatiriniSil(f.baglanti(), serbest);
  const auto rows = kayitlar(f, once);
  QCOMPARE(ozet(rows), QStringList{QStringLiteral("KASA Silme %1").arg(serbest)});
  QCOMPARE(rows.at(0).value("KULLANICI").toString(), "ALİ");
  // The insert gave neither BORC nor ALACAK. With ISLEMTURU 2 the amount of 40 stands in ALACAK,
  // and the deleted row's record keeps that derived value too.
  QCOMPARE(rows.at(0).value("ESKIDEGER").toString(),
           "ISLEMTARIHI=2024-09-01; ODENENVADETARIHI=; ISLEMTUTARI=40.00; BORC=0.00;"
           " ALACAK=40.00; FATURALANANMIKTAR=");
  QVERIFY(rows.at(0).value("YENIDEGER").isNull());
}

// Neither an update nor a delete of the record gets through, whoever asks.
void TestParaKaydi::kayitlarDegismezVeSilinmez() {
  FinansFixture f;
  f.sozlesme(tl(100));
  const int sayi = f.db.scalar("select count(*) from PARAHAREKETKAYDI").toInt();
  // The contract leaves exactly one record. At least one is needed: on an empty table the delete
  // and the updates would touch no row and there would be nothing to refuse.
  QCOMPARE(sayi, 1);
  for (const QString &sql : {QStringLiteral("delete from PARAHAREKETKAYDI"),
                             QStringLiteral("update PARAHAREKETKAYDI set KULLANICI = 'X'"),
                             QStringLiteral("update PARAHAREKETKAYDI set YENIDEGER = NULL")}) {
    try {
      f.db.execute(sql);
      // Reached when the statement went through. QFAIL ends the test at once, so the remaining
      // statements are not tried on a changed table.
      QFAIL(qPrintable("not refused: " + sql));
    } catch (const fb::Error &e) {
      QVERIFY2(e.message().contains("Para hareketleri kaydı değiştirilemez ve silinemez."),
               qPrintable(e.message()));
    }
  }
  QCOMPARE(f.db.scalar("select count(*) from PARAHAREKETKAYDI").toInt(), sayi);
  // No program user was set here, so the field was NULL from the start. Still being NULL shows
  // that the refused update to 'X' left no trace.
  QVERIFY(f.db.scalar("select KULLANICI from PARAHAREKETKAYDI").isNull());
}

// The screen lists the record newest first, filters it by table, user and
// row, and offers no command that changes it.
void TestParaKaydi::ekranListelerVeSuzer() {
  FinansFixture f;
  f.dm->setProgramUser("MERVE");
  const int soz = f.sozlesme(tl(600));
  // These two changes run on the data module's own connection, which carries the user MERVE. They
  // are committed before the screen opens so that its query can see them.
  fb::Transaction t(f.dm->db);
  fb::Query::execute(t, "insert into KASA (ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI, SUBENO)"
                        " values (1, 75, current_date, '1')");
  fb::Query::execute(t, "update SOZLESME set TOPLAMTUTAR = 700 where ID = :i", {{"i", soz}});
  t.commit();

  TfrmParaHareketleriKaydi s(f.dm->db);
  QCOMPARE(s.kayitlar()->rowCount(), 3);
  QCOMPARE(s.liste()->cellText(0, "TABLO"), "SOZLESME");
  QCOMPARE(s.liste()->cellText(0, "ISLEM"), "Değişiklik");
  // The entry is found by its stored table name, not by the text shown, so the test does not
  // depend on the captions.
  s.tablo()->setCurrentIndex(s.tablo()->findData("KASA"));
  s.Listele();
  QCOMPARE(s.kayitlar()->rowCount(), 1);
  QCOMPARE(s.liste()->cellText(0, "KULLANICI"), "MERVE");
  // The first entry sets no table limit: the cash insert and the contract update are then listed
  // together.
  s.tablo()->setCurrentIndex(0);
  // Three small letters are enough to find MERVE, so the user filter takes part of a name and
  // ignores case.
  s.kullanici()->setText("mer");
  s.Listele();
  QCOMPARE(s.kayitlar()->rowCount(), 2); // the contract's insert came from another connection
  s.kullanici()->clear();
  s.kayitNo()->setText(QString::number(soz));
  // The table is chosen along with the row number because a row of another table may carry the
  // same number. With the user cleared, the contract's insert and its update both match.
  s.tablo()->setCurrentIndex(s.tablo()->findData("SOZLESME"));
  s.Listele();
  QCOMPARE(s.kayitlar()->rowCount(), 2);
  // Starting tomorrow, the range excludes everything written today, although the row and table
  // filters still match two records.
  s.baslangic()->setDate(QDate::currentDate().addDays(1));
  s.Listele();
  QCOMPARE(s.kayitlar()->rowCount(), 0);

  QVERIFY(s.liste()->isReadOnly());
  QStringList dugmeler;
  // The search covers nested widgets too, and the complete list of captions is compared, so a new
  // button that edits or deletes would fail the test.
  for (const QPushButton *b : s.findChildren<QPushButton *>())
    dugmeler << b->text();
  dugmeler.sort();
  QCOMPARE(dugmeler, (QStringList{"Excel'e Aktar", "Kapat", "Listele"}));
}

// A database made before the record gets it from the same script run as
// guncelle.tnm, and running it once more changes nothing.
void TestParaKaydi::eskiVeritabaniGuncellenir() {
  TestDatabase db;
  // Firebird refuses to drop an object that others depend on. The triggers on the money tables go
  // first, then the procedure, the table, and at last the generator and the exception.
  for (const char *tablo : {"SOZLESME", "SENETLER", "KASA", "FATURA", "FATURADETAY"})
    db.execute(QStringLiteral("drop trigger %1_PARAKAYDI").arg(QLatin1String(tablo)));
  for (const char *sql :
       {"drop procedure PARAHAREKETI_YAZ", "drop table PARAHAREKETKAYDI",
        "drop generator GEN_PARAHAREKETKAYDI_ID", "drop exception E_PARAHAREKETKAYDI"})
    db.execute(QString::fromLatin1(sql));
  // YUVA_SOURCE_DIR must point at the source tree. If it is unset, the path is looked up from the
  // working directory.
  QFile f(
      QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath("data/schema/35_parahareketleri.sql"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString script = QString::fromUtf8(f.readAll());
  // The first pass creates the objects and the second meets them already there. An error thrown by
  // either pass fails the test.
  for (int i = 0; i < 2; ++i)
    fb::ScriptRunner(db.transaction(), fb::ScriptRunner::Mode::Atomic)
        .run(script, QStringLiteral("guncelle.tnm"));
  db.execute("insert into KASA (ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI) values (1, 5, '2026-01-02')");
  // The table was just created, so this insert's record is the first row. If no trigger had fired,
  // value(0) would give an empty map and the next comparison would fail.
  const QVariantMap r = db.rows("select * from PARAHAREKETKAYDI").value(0);
  QCOMPARE(r.value("TABLO").toString(), "KASA");
  QCOMPARE(r.value("ISLEM").toString(), "Ekleme");
  QVERIFY(r.value("YENIDEGER").toString().contains("ISLEMTUTARI=5.00"));
  // The rule against deleting has to come back with the script as well, not just the writing of
  // records.
  QVERIFY_THROWS_EXCEPTION(fb::Error, db.execute("delete from PARAHAREKETKAYDI"));
}

// QTEST_MAIN starts a QApplication when Qt Widgets is in use, which the screens built in these
// tests need. The moc output is included below because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(TestParaKaydi)
#include "tst_para_kaydi.moc"
