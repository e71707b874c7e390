// Activities with their fees on a real database: the list, the activity
// card's participants and payment plan (refused inputs, a plan made twice
// before saving, a plan blocked by payments), the plan given to the
// participants on saving, a collection through the cash book, the student's
// own instalment screen and editor, and the report.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/faaliyet.h"
#include "education/tfrmfaaliyetekle.h"
#include "education/tfrmfaaliyetler.h"
#include "education/tfrmfaaliyetrapor.h"
#include "education/tfrmogrencietkinlik.h"
#include "education/tfrmogrencietkinlikduzenle.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "finance/tfrmkasagir.h"
#include "tests/finance/ekranfixture.h" // KartTaklidi: the open student card
#include "tests/support/testdatabase.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

// Branch "1" with its term; four registered students of the term (one
// cancelled), one of another branch; two classes and two education types.
struct Fixture {
  // Declared before `dm` on purpose: members are destroyed in reverse order, so the data module
  // goes first and the test database it is connected to goes last.
  TestDatabase db;
  TdModulKres dm;
  int donem = 0, eskiDonem = 0, papatya = 0, lale = 0, tamGun = 0;
  int ali = 0, ayse = 0, can = 0, iptal = 0, baska = 0;

  // The rows are committed through the test database's own connection before the data module
  // connects. The term has to be inserted before the session can point to it, and the classes
  // before the students that refer to them.
  Fixture() {
    // The session is global to the process, so it is replaced as a whole; otherwise values from
    // the test before would carry over.
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    const int baskaDonem =
        ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '2') returning ID");
    kres::session().term = donem;
    papatya = ekle("insert into SINIFLAR (SINIFADI, DURUMU, DONEMID) values ('Papatya', 1, :d)"
                   " returning ID",
                   {{"d", donem}});
    lale = ekle("insert into SINIFLAR (SINIFADI, DURUMU, DONEMID) values ('Lale', 1, :d)"
                " returning ID",
                {{"d", donem}});
    tamGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Tam Gün') returning ID");
    ali = ogrenci("Ali", "Şen", "1", donem, papatya, "Devam Ediyor");
    ayse = ogrenci("Ayşe", "Işık", "1", donem, lale, "Devam Ediyor");
    can = ogrenci("Can", "Öztürk", "1", donem, papatya, "Devam Ediyor");
    iptal = ogrenci("Deniz", "Ak", "1", donem, papatya, "İptal");
    baska = ogrenci("Ece", "Kara", "2", baskaDonem, 0, "Devam Ediyor");
    QString hata;
    if (!dm.Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    ui::msg::script();
    // A dialog handed to this handler counts as cancelled at once, so no modal window can hold up
    // the run.
    finans::setDiyalogIsleyici([](QDialog &) { return int(QDialog::Rejected); });
  }
  // The handler and the message script are global too and would otherwise outlast the fixture.
  ~Fixture() {
    finans::setDiyalogIsleyici({});
    ui::msg::endScript();
  }

  // The statement has to end in "returning ID", because the result is read as the new key. The
  // transaction is committed at once so that the screens, which work on another connection, can
  // see the row.
  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }
  // A student takes three rows: the person, the membership in term `d`, and the education row with
  // class and state. Class 0 is stored as null, as for the student of the other branch.
  int ogrenci(const char *adi, const char *soyadi, const char *sube, int d, int sinif,
              const char *durum) {
    const int id = ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU) values"
                        " (:a, :s, :sube, 1) returning ID",
                        {{"a", QString::fromUtf8(adi)},
                         {"s", QString::fromUtf8(soyadi)},
                         {"sube", QString::fromLatin1(sube)}});
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", d}, {"o", id}});
    db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU, SUBENO)"
               " values (:o, :d, :s, :os, :durum, :sube)",
               {{"o", id},
                {"d", d},
                {"s", sinif == 0 ? QVariant() : QVariant(sinif)},
                {"os", tamGun},
                {"durum", QString::fromUtf8(durum)},
                {"sube", QString::fromLatin1(sube)}});
    return id;
  }
  int say(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
  // Counts only a participant's own instalments. The plan of the activity itself lies in the same
  // table under 'Etkinlik Tanim' and is left out.
  int taksitSayisi(int faaliyet, int ogr) {
    return say("select count(*) from SENETLER where REFERANSID = :f and OGRENCIID = :o"
               " and REFERANS = 'Etkinlik Öğrenci'",
               {{"f", faaliyet}, {"o", ogr}});
  }
  // Returns the messages and clears them, so each check sees only what came since the last call.
  // Anything else needed from a message, such as its caption, has to be read before.
  QStringList mesajlar() {
    QStringList out;
    for (const auto &s : ui::msg::shown())
      out << s.text;
    ui::msg::clearShown();
    return out;
  }
};

// Fills the plan page of a card or of the student screen.
template <typename Ekran>
void planGir(Ekran &e, double toplam, QDate ilk, const QString &gun, const QString &sayi) {
  // A template because the card and the student screen share no type here, only the names of these
  // four editors. `gun` is "Aylık" or a number of days, and both it and `sayi` go in as typed text
  // so that wrong input can be tested.
  e.toplamTutar()->setMoney(tl(toplam));
  e.vadeTarihi()->setDate(ilk);
  e.vadeGunSayisi()->setEditText(gun);
  e.vadeSayisi()->setEditText(sayi);
}

// A new activity "Gezi" with the three students "Listele" finds as participants
// and a plan of three monthly instalments of 100, saved. Returns its ID.
int geziKaydet(Fixture &f) {
  // ID 0 opens the card for a new activity. After saving, SENETLER holds 12 rows: 3 for the plan
  // and 3 for each of 3 students. Later tests count from that number.
  TfrmFaaliyetEkle kart(f.dm.db, 0);
  kart.tblFaaliyet()->setValue("FAALIYETADI", QStringLiteral("Hayvanat Bahçesi Gezisi"));
  kart.Listele();
  kart.HepsiniEkle();
  planGir(kart, 300, QDate(2025, 1, 15), QStringLiteral("Aylık"), QStringLiteral("3"));
  // Kaydet runs only if Olustur succeeded. A failure here ends the run with the messages shown,
  // since the tests that call this depend on its rows.
  if (!kart.Olustur() || !kart.Kaydet())
    qFatal("gezi: %s", qPrintable(f.mesajlar().join('|')));
  return int(kart.faaliyetId());
}

} // namespace

// Tests that need a database build their own Fixture and so do not depend on each other's rows. Qt
// Test runs the slots in the order declared here and pairs planKurallari with its rows through the
// "_data" ending.
class TestFaaliyet : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void planKurallari_data();
  void planKurallari();
  void katilimcilar();
  void planOlusturKaydet();
  void planIkiKezOlusturulur();
  void planSilmeReddi();
  void yeniKatilimciPlaniAlir();
  void kapatHepsiniGeriAlir();
  void tahsilatVeListe();
  void ogrenciTaksitleri();
  void taksitDuzenle();
  void rapor();
  void ekranGoruntusu();
};

void TestFaaliyet::planKurallari_data() {
  QTest::addColumn<double>("toplam");
  QTest::addColumn<QDate>("ilk");
  QTest::addColumn<QString>("gun");
  QTest::addColumn<QString>("sayi");
  QTest::addColumn<QString>("beklenen"); // "date=amount;..." or the refusal
  const QDate ocak31(2025, 1, 31);
  // Two instalments are rounded to 33,33 and the last takes the rest, 33,34, so the sum stays 100.
  // The months are counted from the first date: counted from 28 February, the third would fall on
  // 28 March and not on the 31st.
  QTest::newRow("aylık, ay sonu") << 100.0 << ocak31 << "Aylık"
                                  << "3"
                                  << "31.01.2025=33,33;28.02.2025=33,33;31.03.2025=33,34";
  // Thirty days are added as days, not as a month: 1 March becomes 31 March, where "Aylık" would
  // give 1 April.
  QTest::newRow("30 gün") << 100.0 << QDate(2025, 3, 1) << "30"
                          << "2"
                          << "01.03.2025=50,00;31.03.2025=50,00";
  QTest::newRow("sıfır taksit") << 100.0 << ocak31 << "Aylık"
                                << "0"
                                << "Eksik Bilgi Girdiniz!";
  // An empty number counts as missing input, while letters in the same box get a message of their
  // own further down.
  QTest::newRow("boş sayı") << 100.0 << ocak31 << "Aylık"
                            << ""
                            << "Eksik Bilgi Girdiniz!";
  QTest::newRow("tarih yok") << 100.0 << QDate() << "Aylık"
                             << "2"
                             << "Eksik Bilgi Girdiniz!";
  QTest::newRow("tutar sıfır") << 0.0 << ocak31 << "Aylık"
                               << "2"
                               << "Eksik Bilgi Girdiniz!";
  QTest::newRow("harfli sayı") << 100.0 << ocak31 << "Aylık"
                               << "üç"
                               << "Vade Sayısını Yanlış Girdiniz!";
  QTest::newRow("harfli gün") << 100.0 << ocak31 << "haftalık"
                              << "2"
                              << "Vade Gün Sayısını Yanlış Girdiniz!";
  // Five cents cannot be split into ten instalments of at least one cent each, so the plan is
  // refused even though the total is above zero.
  QTest::newRow("son taksit sıfır") << 0.05 << ocak31 << "30"
                                    << "10"
                                    << "Taksit Tutarı Sıfır veya Eksi Olamaz!";
}

void TestFaaliyet::planKurallari() {
  QFETCH(double, toplam);
  QFETCH(QDate, ilk);
  QFETCH(QString, gun);
  QFETCH(QString, sayi);
  QFETCH(QString, beklenen);
  QString sonuc;
  try {
    QStringList l;
    // A refused input arrives as a finans::Ret exception, a good one as a list. Both are turned
    // into one text, so a single column of expected values covers both.
    for (const finans::Taksit &t : egitim::etkinlikPlani(tl(toplam), ilk, gun, sayi))
      l << t.vadeTarihi.toString("dd.MM.yyyy") + '=' +
               QString::number(t.tutar.cents() / 100.0, 'f', 2).replace('.', ',');
    sonuc = l.join(';');
  } catch (const finans::Ret &r) {
    // Only the part before the first carriage return is compared. Further lines of a refusal are
    // not tested here.
    sonuc = r.mesaj().section('\r', 0, 0);
  }
  QCOMPARE(sonuc, beklenen);
}

// "Listele" leaves out the cancelled student and follows the class; ">"
// adds a student once; "<" and "<<" remove participants only.
void TestFaaliyet::katilimcilar() {
  Fixture f;
  TfrmFaaliyetEkle kart(f.dm.db, 0);
  kart.tblFaaliyet()->setValue("FAALIYETADI", QStringLiteral("Yüzme"));
  kart.TumOgrenciler();
  // Four and not five: the cancelled student is listed, but the one of the other branch is not.
  QCOMPARE(kart.tblAdaylar()->rowCount(), 4);
  kart.Listele();
  QCOMPARE(kart.tblAdaylar()->rowCount(), 3);
  QCOMPARE(kart.tblAdaylar()->value(0, "ADI").toString(), QStringLiteral("Ali"));
  kart.sinif()->setCurrentIndex(kart.sinif()->findText("Papatya"));
  kart.Listele();
  QCOMPARE(kart.tblAdaylar()->rowCount(), 2); // Ali and Can
  QCOMPARE(kart.adayListesi()->footerText("ADI"), QStringLiteral("Öğrenci Sayısı: 2"));

  kart.tblAdaylar()->setCurrentRow(0);
  QVERIFY(kart.Ekle());
  QCOMPARE(kart.tblKatilimcilar()->value("ADISOYADI").toString(), QStringLiteral("Ali Şen"));
  QCOMPARE(kart.tblKatilimcilar()->value("KAYDIALAN").toString(), QStringLiteral("MERVE"));
  // The current row is still Ali, so the same student is offered a second time and must be
  // refused.
  QVERIFY(!kart.Ekle());
  QCOMPARE(f.mesajlar(), QStringList{"Bu Öğrenciyi Daha Önce Eklediniz!"});
  // The list still shows the class "Papatya", so "all" means Ali and Can. The refusal of Ali must
  // not stop Can from being added.
  kart.HepsiniEkle(); // Ali again (one warning), Can new
  QCOMPARE(f.mesajlar(), QStringList{"Bu Öğrenciyi Daha Önce Eklediniz!"});
  QCOMPARE(kart.tblKatilimcilar()->rowCount(), 2);
  kart.tblKatilimcilar()->setCurrentRow(0);
  kart.Cikar();
  QCOMPARE(kart.tblKatilimcilar()->rowCount(), 1);
  kart.HepsiniCikar();
  QCOMPARE(kart.tblKatilimcilar()->rowCount(), 0);
  // The card was never saved, yet the row already has an ID. It is not final: kapatHepsiniGeriAlir
  // finds no activity after the card is closed.
  QVERIFY(kart.tblFaaliyet()->value("ID").toInt() > 0); // stored for the participants
}

// Saving gives every participant the plan; the activity row has the session's
// branch, user and term; a nameless activity is refused.
void TestFaaliyet::planOlusturKaydet() {
  Fixture f;
  {
    TfrmFaaliyetEkle kart(f.dm.db, 0);
    QVERIFY(!kart.Kaydet());
    // The caption has to be checked first, because mesajlar() on the next line empties the list.
    QCOMPARE(ui::msg::shown().last().caption, QString());
    QCOMPARE(f.mesajlar(), QStringList{"Etkinlik Adını Boş Bırakamazsınız!"});
  }
  const int gezi = geziKaydet(f);
  QCOMPARE(f.mesajlar(), QStringList());
  // value(0) gives an empty map when there is no row, so a missing activity fails in the
  // comparisons below and does not crash the test.
  const QVariantMap a = f.db.rows("select * from FAALIYETLER").value(0);
  QCOMPARE(a.value("SUBENO").toString(), QStringLiteral("1"));
  QCOMPARE(a.value("KAYDIALAN").toString(), QStringLiteral("MERVE"));
  QCOMPARE(a.value("DONEM").toInt(), f.donem);
  QCOMPARE(f.say("select count(*) from SENETLER where REFERANS = 'Etkinlik Tanim'"), 3);
  for (int o : {f.ali, f.ayse, f.can})
    QCOMPARE(f.taksitSayisi(gezi, o), 3);
  // Sorted by due date, index 2 is the third instalment: 15 January plus two months is 15 March,
  // with a third of 300.
  const QVariantMap t = f.db.rows("select * from SENETLER where OGRENCIID = :o"
                                  " order by VADETARIHI",
                                  {{"o", f.ali}})
                            .value(2);
  QCOMPARE(t.value("VADETARIHI").toDate(), QDate(2025, 3, 15));
  QCOMPARE(finans::para(t.value("VADEMIKTARI")), tl(100));
  QCOMPARE(t.value("ACIKLAMA").toString(), QStringLiteral("Hayvanat Bahçesi Gezisi"));
  QCOMPARE(t.value("SENETTURU").toString(), QStringLiteral("Etkinlik Senedi"));
  QCOMPARE(t.value("SUBENO").toString(), QStringLiteral("1"));
}

// "Oluştur" twice before "Kaydet" leaves one plan, and the participants get
// it once. Declining either question stops the generation.
void TestFaaliyet::planIkiKezOlusturulur() {
  Fixture f;
  const int gezi = geziKaydet(f);
  TfrmFaaliyetEkle kart(f.dm.db, gezi);
  QCOMPARE(kart.tblPlan()->rowCount(), 3);
  planGir(kart, 200, QDate(2025, 2, 1), QStringLiteral("30"), QStringLiteral("2"));
  // One answer is enough, because No to the first question ends the command before the second is
  // asked. Olustur still returns true: declining is not a failure.
  ui::msg::script({false});
  QVERIFY(kart.Olustur());
  QCOMPARE(kart.tblPlan()->rowCount(), 3);
  ui::msg::script({true, false});
  kart.Olustur();
  // One question from the first call and two from the second. The order shows that the deletion is
  // asked about separately, after the new plan has been agreed to.
  QCOMPARE(f.mesajlar(), (QStringList{"Mevcut Ödeme Planı Silinecek Onaylıyor musunuz?",
                                      "Mevcut Ödeme Planı Silinecek Onaylıyor musunuz?",
                                      "Ödeme Planını Silmek İstiyor musunuz?"}));
  QCOMPARE(kart.tblPlan()->rowCount(), 3);
  QVERIFY(!kart.planYenilendi());
  // Each call finds an existing plan, first the saved one and then the one just made, so each
  // needs its own pair of answers.
  ui::msg::script({true, true});
  QVERIFY(kart.Olustur());
  ui::msg::script({true, true});
  QVERIFY(kart.Olustur());
  // Two rows, where plans that piled up would show four, or seven together with the saved one.
  QCOMPARE(kart.tblPlan()->rowCount(), 2);
  QVERIFY(kart.Kaydet());
  QCOMPARE(f.say("select count(*) from SENETLER where REFERANS = 'Etkinlik Tanim'"), 2);
  for (int o : {f.ali, f.ayse, f.can})
    QCOMPARE(f.taksitSayisi(gezi, o), 2);
  // Each participant owes the full 200 of the plan, not a share of it. The sum also shows that the
  // three old instalments of 100 are gone.
  QCOMPARE(finans::para(f.db.scalar("select sum(VADEMIKTARI) from SENETLER where OGRENCIID = :o",
                                    {{"o", f.ali}})),
           tl(200));
}

// A payment against any participant's instalment blocks the deletion (and
// so the new plan); nothing changes.
void TestFaaliyet::planSilmeReddi() {
  Fixture f;
  const int gezi = geziKaydet(f);
  // Only Ayşe has paid something, and only on one instalment. That is enough to block the plan for
  // everyone.
  f.db.execute("update SENETLER set ODEMEMIKTARI = 40 where OGRENCIID = :o"
               " and VADETARIHI = '2025-01-15'",
               {{"o", f.ayse}});
  TfrmFaaliyetEkle kart(f.dm.db, gezi);
  planGir(kart, 90, QDate(2025, 2, 1), QStringLiteral("30"), QStringLiteral("1"));
  // Both questions are answered Yes, so the refusal can only come from the payment.
  ui::msg::script({true, true});
  QVERIFY(!kart.Olustur());
  QCOMPARE(f.mesajlar().last(), egitim::odemeVarMesaji());
  ui::msg::script({true});
  QVERIFY(!kart.OdemePlaniSil());
  // The card can still be saved after the refusals, and all 12 rows stay: the plan of 3 and 3 for
  // each of the 3 students.
  QVERIFY(kart.Kaydet());
  QCOMPARE(f.say("select count(*) from SENETLER"), 12);
  // Unpaid again: "Ödeme Planı Sil" takes the plan and every instalment away
  // with the card's "Kaydet", and "Kapat" would have kept them.
  f.db.execute("update SENETLER set ODEMEMIKTARI = null");
  {
    // This card deletes the plan and goes out of scope without Kaydet. Its own list is empty, but
    // the count after the block still finds all 12 rows.
    TfrmFaaliyetEkle k2(f.dm.db, gezi);
    ui::msg::script({true});
    QVERIFY(k2.OdemePlaniSil());
    QCOMPARE(k2.tblPlan()->rowCount(), 0);
  }
  QCOMPARE(f.say("select count(*) from SENETLER"), 12);
  TfrmFaaliyetEkle k3(f.dm.db, gezi);
  ui::msg::script({true});
  // The same deletion as before, this time followed by Kaydet, which makes it final for the plan
  // and for the participants' instalments alike.
  QVERIFY(k3.OdemePlaniSil());
  QVERIFY(k3.Kaydet());
  QCOMPARE(f.say("select count(*) from SENETLER"), 0);
}

// A student added later gets the plan on the next save; the others keep
// theirs untouched.
void TestFaaliyet::yeniKatilimciPlaniAlir() {
  Fixture f;
  const int gezi = geziKaydet(f);
  // Remembered to tell new rows from old ones by their key. If saving deleted and rewrote the
  // others' instalments, more than 3 rows would lie above it and not just the new student's.
  const int eskiEnBuyuk = f.say("select max(ID) from SENETLER");
  {
    TfrmFaaliyetEkle kart(f.dm.db, gezi);
    // Listele would not offer this student, because it leaves out cancelled ones. A student picked
    // by hand gets the plan all the same.
    kart.TumOgrenciler(); // also the student whose term was cancelled
    QVERIFY(kart.tblAdaylar()->locate("ADI", QStringLiteral("Deniz")));
    QVERIFY(kart.Ekle());
    QVERIFY(kart.Kaydet());
  }
  QCOMPARE(f.taksitSayisi(gezi, f.iptal), 3);
  for (int o : {f.ali, f.ayse, f.can})
    QCOMPARE(f.taksitSayisi(gezi, o), 3);
  QCOMPARE(f.say("select count(*) from SENETLER where ID > :m", {{"m", eskiEnBuyuk}}), 3);
  // Saving again with nothing new gives nobody anything.
  TfrmFaaliyetEkle tekrar(f.dm.db, gezi);
  QVERIFY(tekrar.Kaydet());
  // 15 rows are 3 for the plan and 3 for each of 4 students. A save that gave out the plan again
  // would raise the number.
  QCOMPARE(f.say("select count(*) from SENETLER"), 15);
}

void TestFaaliyet::kapatHepsiniGeriAlir() {
  Fixture f;
  {
    TfrmFaaliyetEkle kart(f.dm.db, 0);
    kart.tblFaaliyet()->setValue("FAALIYETADI", QStringLiteral("Tiyatro"));
    kart.TumOgrenciler();
    kart.HepsiniEkle();
    planGir(kart, 50, QDate(2025, 1, 1), QStringLiteral("Aylık"), QStringLiteral("1"));
    QVERIFY(kart.Olustur());
    // Participants and plan exist inside the card at this point. Closing has to drop them together
    // with the activity row, hence a check on each of the three tables.
    kart.reject();
  }
  QCOMPARE(f.say("select count(*) from FAALIYETLER"), 0);
  QCOMPARE(f.say("select count(*) from FAALIYETLEROGRENCI"), 0);
  QCOMPARE(f.say("select count(*) from SENETLER"), 0);
}

// One instalment collected through the cash book's activity path; the list
// shows only the session's term and branch and "Sil" leaves the money rows.
void TestFaaliyet::tahsilatVeListe() {
  Fixture f;
  const int gezi = geziKaydet(f);
  // The earliest instalment of Ali, the one due on 15 January.
  const qint64 senet =
      f.db.scalar("select first 1 ID from SENETLER where OGRENCIID = :o and REFERANS ="
                  " 'Etkinlik Öğrenci' order by VADETARIHI",
                  {{"o", f.ali}})
          .toLongLong();
  {
    // Declared before the cash screen, so it still exists for as long as that screen does.
    KartTaklidi kart(f.dm.db, f.ali);
    TfrmKasaGir d(f.dm.db, TfrmKasaGir::Acilis::EtkinlikOdemesi, senet,
                  {{"ID", f.ali}, {"ADI", "Ali"}, {"SOYADI", QStringLiteral("Şen")}});
    // The screen takes the amount from the instalment it was opened for; the test does not type it
    // in.
    QCOMPARE(finans::para(d.tblKasa()->value("ISLEMTUTARI")), tl(100));
    d.tblKasa()->setValue("ISLEMSEKLI", "Nakit");
    // The income type is looked up by its code because the key is a generated number.
    d.tblKasa()->setValue("ISLEM", f.say("select ID from GELIRTAN where GELIRKODU = 'ETK'"));
    // Supplies the instalment to be settled and ignores the text it is given.
    d.kartSenedi = [&](const QString &) { return std::optional<qint64>(senet); };
    QVERIFY2(d.Kaydet(), qPrintable(f.mesajlar().join('|')));
  }
  QCOMPARE(
      finans::para(f.db.scalar("select ODEMEMIKTARI from SENETLER where ID = :i", {{"i", senet}})),
      tl(100));
  QCOMPARE(f.db.scalar("select REFERANSTURU from KASA").toString(),
           QStringLiteral("Etkinlik Senet Tahsilatı"));

  // Two activities that each miss exactly one condition: this one has the right branch but the old
  // term, the next the right term but another branch. Either one would show up if its filter were
  // dropped.
  f.ekle("insert into FAALIYETLER (FAALIYETADI, DONEM, SUBENO) values ('Eski', :d, '1')"
         " returning ID",
         {{"d", f.eskiDonem}});
  f.ekle("insert into FAALIYETLER (FAALIYETADI, DONEM, SUBENO) values ('Öteki Şube', :d, '2')"
         " returning ID",
         {{"d", f.donem}});
  TfrmFaaliyetler liste(f.dm.db, f.donem, QStringLiteral("1"));
  QCOMPARE(liste.tblFaaliyetler()->rowCount(), 1);
  QCOMPARE(liste.tblFaaliyetler()->value("ID").toInt(), gezi);
  QVERIFY(!liste.Sil()); // answered No
  ui::msg::script({true});
  QVERIFY(liste.Sil());
  QCOMPARE(f.mesajlar().last(), QStringLiteral("Seçili Etkinliği Silmek İstiyor musunuz?"));
  QCOMPARE(liste.tblFaaliyetler()->rowCount(), 0);
  // The two rows left are the ones inserted above. Participants and instalments of the deleted
  // activity are still there, so the payment just taken keeps its instalment.
  QCOMPARE(f.say("select count(*) from FAALIYETLER"), 2);
  QCOMPARE(f.say("select count(*) from FAALIYETLEROGRENCI"), 3);
  QCOMPARE(f.say("select count(*) from SENETLER"), 12);
}

// The student's screen: "Oluştur" writes the student's instalments with the
// term and makes the student a participant once; "Ödeme Planı Sil" takes
// only this student's instalments of the chosen activity, not when one is
// paid; "Kapat" drops what "Kaydet" did not store.
void TestFaaliyet::ogrenciTaksitleri() {
  Fixture f;
  const int gezi = geziKaydet(f);
  // Has a total but no plan and no participants, so whatever the student screen writes for it can
  // be counted from zero.
  const int kurs = f.ekle("insert into FAALIYETLER (FAALIYETADI, FAALIYETTOPLAMTUTAR, DONEM,"
                          " SUBENO) values ('İngilizce', 600, :d, '1') returning ID",
                          {{"d", f.donem}});
  {
    TfrmOgrenciEtkinlik e(f.dm.db, f.ali);
    QCOMPARE(e.tblTaksitler()->rowCount(), 3);
    QVERIFY(!e.Olustur()); // no activity chosen
    QCOMPARE(f.mesajlar(), QStringList{"Eksik Bilgi Girdiniz!"});
    e.faaliyet()->setCurrentIndex(e.faaliyet()->findText(QStringLiteral("İngilizce")));
    // Choosing the activity fills in its total, so the user only has to enter dates and number.
    QCOMPARE(e.toplamTutar()->money(), std::optional(tl(600)));
    planGir(e, 600, QDate(2025, 2, 10), QStringLiteral("Aylık"), QStringLiteral("0"));
    QVERIFY(!e.Olustur());
    QCOMPARE(f.mesajlar(), QStringList{"Eksik Bilgi Girdiniz!"});
    e.vadeSayisi()->setEditText("2");
    QVERIFY(e.Olustur());
    QVERIFY(e.Olustur()); // a second plan, but one participation
    // Three instalments of the trip and two plans of two make 7 rows. The footer adds 3 x 100 and
    // 2 x 600 to 1.500.
    QCOMPARE(e.tblTaksitler()->rowCount(), 7);
    QCOMPARE(e.grid()->footerText("VADEMIKTARI"), QStringLiteral("1.500,00 TL"));
  }
  QCOMPARE(f.taksitSayisi(kurs, f.ali), 0); // closed without "Kaydet"
  {
    TfrmOgrenciEtkinlik e(f.dm.db, f.ali);
    e.faaliyet()->setCurrentIndex(e.faaliyet()->findText(QStringLiteral("İngilizce")));
    planGir(e, 600, QDate(2025, 2, 10), QStringLiteral("Aylık"), QStringLiteral("2"));
    QVERIFY(e.Olustur());
    QVERIFY(e.Olustur());
    QVERIFY(e.Kaydet());
  }
  QCOMPARE(f.taksitSayisi(kurs, f.ali), 4);
  // Two plans were made, but the second Olustur found the student already taking part and added no
  // second participant row.
  QCOMPARE(f.say("select count(*) from FAALIYETLEROGRENCI where FAALIYETID = :f", {{"f", kurs}}),
           1);
  QCOMPARE(f.say("select count(*) from SENETLER where REFERANSID = :f and DONEMID = :d",
                 {{"f", kurs}, {"d", f.donem}}),
           4);
  {
    TfrmOgrenciEtkinlik e(f.dm.db, f.ali);
    e.faaliyet()->setCurrentIndex(e.faaliyet()->findText(QStringLiteral("İngilizce")));
    // One deletion removes both plans of the chosen activity, all four rows, because it goes by
    // student and activity and not by plan.
    ui::msg::script({true});
    QVERIFY(e.OdemePlaniSil());
    QVERIFY(e.Kaydet());
  }
  QCOMPARE(f.taksitSayisi(kurs, f.ali), 0);
  QCOMPARE(f.taksitSayisi(gezi, f.ali), 3); // the other activity's stay
  // Every instalment Ali has left now carries a payment, so the deletion below has to be refused
  // although the question is answered Yes.
  f.db.execute("update SENETLER set ODEMEMIKTARI = 10 where OGRENCIID = :o", {{"o", f.ali}});
  TfrmOgrenciEtkinlik e(f.dm.db, f.ali);
  e.faaliyet()->setCurrentIndex(e.faaliyet()->findText(QStringLiteral("Hayvanat Bahçesi Gezisi")));
  ui::msg::script({true});
  QVERIFY(!e.OdemePlaniSil());
  QCOMPARE(f.mesajlar().last(), egitim::odemeVarMesaji());
  QCOMPARE(f.taksitSayisi(gezi, f.ali), 3);
  QCOMPARE(f.taksitSayisi(gezi, f.ayse), 3);
}

void TestFaaliyet::taksitDuzenle() {
  Fixture f;
  const int gezi = geziKaydet(f);
  {
    TfrmogrenciEtkinlikDuzenle d(f.dm.db, f.can, gezi);
    QCOMPARE(d.tblTaksitler()->rowCount(), 3);
    // Changes the first instalment from 100 to 120. Nothing is posted by hand before Kaydet, so
    // saving has to take in the edit still open in the current row.
    d.tblTaksitler()->setValue("VADEMIKTARI", QVariant::fromValue(tl(120)));
    d.tblTaksitler()->append();
    d.tblTaksitler()->setValue("VADETARIHI", QDate(2025, 4, 15));
    d.tblTaksitler()->setValue("VADEMIKTARI", QVariant::fromValue(tl(-5)));
    // The refusal leaves the row and its values in place: correcting the amount alone is enough
    // for the next Kaydet.
    QVERIFY(!d.Kaydet());
    QCOMPARE(f.mesajlar(), QStringList{"Vade Miktarı Eksi Olamaz!"});
    d.tblTaksitler()->setValue("VADEMIKTARI", QVariant::fromValue(tl(30)));
    QVERIFY(d.Kaydet());
  }
  QCOMPARE(f.taksitSayisi(gezi, f.can), 4);
  // 120 + 100 + 100 + 30 = 350, so both the changed amount and the added row were stored, and the
  // refused -5 was not.
  QCOMPARE(finans::para(f.db.scalar("select sum(VADEMIKTARI) from SENETLER where OGRENCIID = :o",
                                    {{"o", f.can}})),
           tl(350));
  // The test entered only a date and an amount for this row. Type and branch were filled in by the
  // screen.
  const QVariantMap yeni =
      f.db.rows("select * from SENETLER where VADETARIHI = '2025-04-15'").value(0);
  QCOMPARE(yeni.value("SENETTURU").toString(), QStringLiteral("Etkinlik Senedi"));
  QCOMPARE(yeni.value("SUBENO").toString(), QStringLiteral("1"));
  // "Kapat" keeps nothing.
  {
    TfrmogrenciEtkinlikDuzenle d(f.dm.db, f.can, gezi);
    d.tblTaksitler()->setValue("VADEMIKTARI", QVariant::fromValue(tl(1)));
    // The change is posted to the table first, so this shows that closing drops even finished
    // edits and not just an open one.
    d.tblTaksitler()->post();
    d.reject();
  }
  QCOMPARE(finans::para(f.db.scalar("select sum(VADEMIKTARI) from SENETLER where OGRENCIID = :o",
                                    {{"o", f.can}})),
           tl(350));
}

// Participants of every term; debts of due instalments only, cancelled ones
// left out, filtered by class and state.
void TestFaaliyet::rapor() {
  Fixture f;
  const int gezi = geziKaydet(f);
  // Sets the class on the student row itself, which the fixture leaves empty. Ayşe gets none, so
  // the class filter below can tell her from the other two.
  f.db.execute("update OGRENCI set SINIFI = :s where ID in (:a, :c)",
               {{"s", f.papatya}, {"a", f.ali}, {"c", f.can}});
  // Pays 60 on each of Ayşe's three instalments. Only two of them are due, so the report must show
  // 120 and not 180.
  f.db.execute("update SENETLER set ODEMEMIKTARI = 60 where OGRENCIID = :o", {{"o", f.ayse}});
  f.db.execute("update SENETLER set IPTAL = 1 where OGRENCIID = :o and VADETARIHI = '2025-01-15'",
               {{"o", f.can}});
  // Moves the last instalment far into the future. The January and February ones are then the due
  // ones, whatever day the test runs on.
  f.db.execute("update SENETLER set VADETARIHI = '2099-01-01' where VADETARIHI = '2025-03-15'");
  TfrmFaaliyetRapor r(f.dm.db);
  r.Listele(TfrmFaaliyetRapor::Katilanlar);
  QCOMPARE(r.suzgec(TfrmFaaliyetRapor::Katilanlar).sonuc->rowCount(), 3);
  // A reference to the filter and its result, so the checks after each later Listele see the new
  // rows without fetching it again.
  const auto &b = r.suzgec(TfrmFaaliyetRapor::Borclular);
  r.Listele(TfrmFaaliyetRapor::Borclular);
  QCOMPARE(b.sonuc->rowCount(), 3);
  QCOMPARE(b.grid->footerText("ODENECEK"), QStringLiteral("500,00 TL")); // 200 + 200 + 100
  QCOMPARE(b.grid->footerText("ODEDIGI"), QStringLiteral("120,00 TL"));
  // 500 due less 120 paid. Ayşe's third 60 belongs to an instalment that is not due and must not
  // lower the debt.
  QCOMPARE(b.grid->footerText("BORCU"), QStringLiteral("380,00 TL"));
  b.sinif->setCurrentIndex(b.sinif->findText("Papatya"));
  b.durumu->setCurrentIndex(2); // "Devam Ediyor"
  r.Listele(TfrmFaaliyetRapor::Borclular);
  QCOMPARE(b.sonuc->rowCount(), 2);
  // No student has paid the due instalments in full, so the list is empty for this state.
  b.durumu->setCurrentIndex(1); // "Tamamlandı"
  r.Listele(TfrmFaaliyetRapor::Borclular);
  QCOMPARE(b.sonuc->rowCount(), 0);
  Q_UNUSED(gezi);
}

// The screens at the office screen size, for looking at them.
void TestFaaliyet::ekranGoruntusu() {
  const QString klasor = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (klasor.isEmpty())
    QSKIP("YUVA_SCREENSHOT_DIR not set");
  Fixture f;
  const int gezi = geziKaydet(f);
  // The short wait lets the window be laid out and painted before it is grabbed.
  const auto cek = [&](QWidget &w, const QString &ad) {
    w.show();
    QTest::qWait(50);
    w.grab().save(QDir(klasor).filePath(ad + ".png"));
  };
  TfrmFaaliyetler liste(f.dm.db, f.donem, QStringLiteral("1"));
  cek(liste, "etkinlikler");
  TfrmFaaliyetEkle kart(f.dm.db, gezi);
  // Page 1 shows the candidates and is empty until Listele has run, so the list is filled just
  // before its picture is taken.
  for (int i = 0; i < 3; ++i) {
    kart.sayfalar()->setCurrentIndex(i);
    if (i == 1)
      kart.Listele();
    cek(kart, QStringLiteral("etkinlik_karti_%1").arg(i + 1));
  }
  TfrmOgrenciEtkinlik ogr(f.dm.db, f.ali);
  cek(ogr, "etkinlik_taksitleri");
  // Gives one student a part payment, so the paid column of the debt report has something to show.
  f.db.execute("update SENETLER set ODEMEMIKTARI = 30 where OGRENCIID = :o", {{"o", f.ayse}});
  TfrmFaaliyetRapor r(f.dm.db);
  r.sayfalar()->setCurrentIndex(1);
  r.Listele(TfrmFaaliyetRapor::Borclular);
  cek(r, "etkinlik_raporu");
}

QTEST_MAIN(TestFaaliyet)
#include "tst_faaliyet.moc"
