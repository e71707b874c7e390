// Psychologist evaluations and accident records on a real database: what the
// lists show from the main window and from the student card, what the
// editors store and refuse, and that nothing is left pending when they close.

#include "education/tfrmpsikolog.h"
#include "tests/education/kayitfixture.h"

#include <QPushButton>

using ui::msg::Icon;

// Tests two kinds of student records through their lists and cards. A list is built either on the
// connection alone or with a student's key, and acilinca supplies the function that works the card
// the list then opens. What the card did is checked in three places: the card itself, the list
// behind it, and the table read through the fixture.
class TstPsikologKaza : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void degerlendirmeListeleri();
  void yeniDegerlendirmeOgrenciSecilmeli();
  void kayitliDegerlendirmeninOgrencisiDegisir();
  void editorKapatinceDegisiklikKalmaz();
  void editordenSilmeKapatir();
  void kazaKartiKendiTransactionunda();
  void kazaSilmeHemenKalici();
  void kazaRaporuDonemVeSube();
};

// Two entries for two students. Without a student the list shows both, with the student's full
// name in the row; given a key, it shows that student's entry alone.
void TstPsikologKaza::degerlendirmeListeleri() {
  KayitFixture f;
  f.db.execute(
      "insert into PSIKOLOJI (OGRENCIID, TARIH, NOTLAR) values (:o, '2024-10-01', 'Uyumlu')",
      {{"o", f.ali}});
  f.db.execute(
      "insert into PSIKOLOJI (OGRENCIID, TARIH, NOTLAR) values (:o, '2024-10-02', 'Sessiz')",
      {{"o", f.ayse}});
  TfrmPsikolog hepsi(f.baglanti());
  QCOMPARE(hepsi.tablo()->rowCount(), 2);
  QCOMPARE(hepsi.grid()->cellText(0, "OGRENCIADI"), QStringLiteral("Ali Şen"));
  TfrmPsikolog kart(f.baglanti(), f.ayse);
  QCOMPARE(kart.tablo()->rowCount(), 1);
  QCOMPARE(kart.grid()->cellText(0, "NOTLAR"), QStringLiteral("Sessiz"));
  ekranGoruntusu(&hepsi, "psikolog");
}

// The list belongs to Ali but the entry is saved for another student, so the table gains a row and
// the list stays empty. The last check reads the generator with a step of 0, which returns its
// value without moving it.
void TstPsikologKaza::yeniDegerlendirmeOgrenciSecilmeli() {
  KayitFixture f;
  TfrmPsikolog l(f.baglanti(), f.ali);
  acilinca<TfrmPsikologEkle>([&](TfrmPsikologEkle *e) {
    // The student is not preset, also from the card.
    QVERIFY(e->tablo().value("OGRENCIID").isNull());
    QCOMPARE(e->tablo().value("TARIH").toDate(), QDate::currentDate());
    e->tablo().setValue("NOTLAR", "Kalemi doğru tutuyor");
    // A refusal leaves the card and its row usable: the note typed above stays, and the same row
    // is saved once a student is set.
    QVERIFY(!e->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Öğrenci boş bırakılamaz!"));
    QCOMPARE(f.sayi("select count(*) from PSIKOLOJI"), 0);
    // Another student than the card's: stored, and not in the card's list.
    e->tablo().setValue("OGRENCIID", f.can);
    QVERIFY(e->kaydet());
  });
  QVERIFY(l.Yeni());
  QCOMPARE(f.sayi("select count(*) from PSIKOLOJI where OGRENCIID = :o", {{"o", f.can}}), 1);
  QCOMPARE(l.tablo()->rowCount(), 0);
  // The key comes from the anecdote generator.
  QCOMPARE(f.sayi("select max(ID) from PSIKOLOJI"),
           f.sayi("select gen_id(GEN_ANEKDOT_ID, 0) from RDB$DATABASE"));
}

void TstPsikologKaza::kayitliDegerlendirmeninOgrencisiDegisir() {
  KayitFixture f;
  const int id = f.ekle("insert into PSIKOLOJI (OGRENCIID, TARIH) values (:o, '2024-10-01')"
                        " returning ID",
                        {{"o", f.ali}});
  TfrmPsikolog l(f.baglanti());
  acilinca<TfrmPsikologEkle>([&](TfrmPsikologEkle *e) {
    // Moves a stored entry to another student. The name on the card changes at once, before
    // saving, and the list shows the new name after the card has closed.
    e->tablo().setValue("OGRENCIID", f.ayse);
    QCOMPARE(e->form()->shownText("OGRENCIID"), QStringLiteral("Ayşe Öztürk"));
    QVERIFY(e->kaydet());
  });
  QVERIFY(l.Incele());
  QCOMPARE(f.sayi("select OGRENCIID from PSIKOLOJI where ID = :id", {{"id", id}}), f.ayse);
  QCOMPARE(l.grid()->cellText(0, "OGRENCIADI"), QStringLiteral("Ayşe Öztürk"));
}

// Closes the card twice without saving, once on a stored entry and once on a new one.
void TstPsikologKaza::editorKapatinceDegisiklikKalmaz() {
  KayitFixture f;
  f.db.execute("insert into PSIKOLOJI (OGRENCIID, TARIH, NOTLAR) values (:o, '2024-10-01', 'İlk')",
               {{"o", f.ali}});
  TfrmPsikolog l(f.baglanti());
  acilinca<TfrmPsikologEkle>([](TfrmPsikologEkle *e) {
    e->tablo().setValue("NOTLAR", "Değişti");
    e->dugmeBul("Kapat")->click();
  });
  QVERIFY(l.Incele());
  acilinca<TfrmPsikologEkle>([&](TfrmPsikologEkle *e) {
    // The required student is filled in, so this row could have been saved. Its absence later is
    // due to the closing and not to a failed check.
    e->tablo().setValue("OGRENCIID", f.ali);
    e->dugmeBul("Kapat")->click();
  });
  QVERIFY(l.Yeni());
  // Another screen's save on the shared transaction stores none of it.
  fb::Query::execute(f.dm->tr, "update PSIKOLOJI set OZELALAN1 = 'x' where 1 = 0");
  f.dm->tr.commitRetaining();
  // The list is checked as well as the table: the unsaved text and the new row must be gone from
  // both.
  QCOMPARE(l.tablo()->rowCount(), 1);
  QCOMPARE(l.tablo()->value(0, "NOTLAR").toString(), QStringLiteral("İlk"));
  QCOMPARE(f.db.scalar("select NOTLAR from PSIKOLOJI").toString(), QStringLiteral("İlk"));
  QCOMPARE(f.sayi("select count(*) from PSIKOLOJI"), 1);
}

void TstPsikologKaza::editordenSilmeKapatir() {
  KayitFixture f;
  f.db.execute("insert into PSIKOLOJI (OGRENCIID, TARIH) values (:o, '2024-10-01')",
               {{"o", f.ali}});
  TfrmPsikolog l(f.baglanti());
  bool kapandi = false;
  acilinca<TfrmPsikologEkle>([&](TfrmPsikologEkle *e) {
    // Two answers, used in order: the direct call to sil gets No and keeps the entry, the click on
    // the button gets Yes.
    ui::msg::script({false, true});
    QVERIFY(!e->sil(QStringLiteral("Bilgiler Silinecek Onaylıyor musunuz?")));
    QCOMPARE(f.sayi("select count(*) from PSIKOLOJI"), 1);
    e->dugmeBul("Sil")->click();
    // Noted while the card still exists, because the pointer may not be used once Incele has
    // returned. The row count alone would not show that the card closed itself.
    kapandi = !e->isVisible();
  });
  QVERIFY(l.Incele());
  QVERIFY(kapandi);
  const auto m = ui::msg::shown();
  QCOMPARE(m.last().text, QStringLiteral("Bilgiler Silinecek Onaylıyor musunuz?"));
  QCOMPARE(m.last().caption, QStringLiteral("Onay"));
  QCOMPARE(m.last().icon, Icon::Warning);
  QCOMPARE(f.sayi("select count(*) from PSIKOLOJI"), 0);
}

// Takes the accident card through a dropped new row, a saved one, a dropped edit and a refused
// one. One row is in the table from the second card on.
void TstPsikologKaza::kazaKartiKendiTransactionunda() {
  KayitFixture f;
  {
    // The block ends this list before the table is read again, so a commit made on closing would
    // be seen.
    TfrmKazalar l(f.baglanti(), f.ali);
    // "Kapat" on the card drops the new row.
    acilinca<TfrmKazaEkle>([](TfrmKazaEkle *k) {
      k->tablo().setValue("OLAY", "Bahçede düştü");
      k->dugmeBul("Kapat")->click();
    });
    // True although the row was dropped, so the result tells only that the card was opened.
    QVERIFY(l.YeniKayit());
    QCOMPARE(l.tablo()->rowCount(), 0);
    acilinca<TfrmKazaEkle>([&](TfrmKazaEkle *k) {
      QCOMPARE(k->tablo().value("KAZATARIHI").toDate(), QDate::currentDate());
      k->tablo().setValue("KAZASAATI", QTime(10, 30));
      k->tablo().setValue("OLAY", "Kaydıraktan düştü, dizi sıyrıldı");
      k->tablo().setValue("HASTANEYEGITTIMI", 1);
      QVERIFY(k->kaydet());
    });
    QVERIFY(l.YeniKayit());
    const auto r = f.db.rows("select * from OGRENCI_KAZALAR");
    // Two cards have been opened by now, but just the saved one may have left a row. A mismatch
    // also ends the test before r[0] is read.
    QCOMPARE(r.size(), 1);
    // The card function did not set the student, user, term, branch or entry date. The student
    // comes from the list, the rest is filled in by the screen.
    QCOMPARE(r[0]["OGRENCIID"].toInt(), f.ali);
    QCOMPARE(r[0]["KAYDIALAN"].toString(), QStringLiteral("MERVE"));
    QCOMPARE(r[0]["DONEM"].toInt(), f.donem);
    QCOMPARE(r[0]["SUBENO"].toString(), QStringLiteral("1"));
    QCOMPARE(r[0]["HASTANEYEGITTIMI"].toInt(), 1);
    QVERIFY(!r[0]["KAYITTARIHI"].isNull());
    // An edit closed with "Kapat" is not stored, not even by closing the list.
    acilinca<TfrmKazaEkle>([](TfrmKazaEkle *k) {
      k->tablo().setValue("SONUC", "İyileşti");
      k->reject();
    });
    QVERIFY(l.Incele());
    // Closed through its button, as a user would do it, with the rejected edit as the most recent
    // action.
    l.dugmeBul("Kapat")->click();
  }
  QVERIFY(f.db.scalar("select SONUC from OGRENCI_KAZALAR").isNull());
  // An empty date is refused.
  TfrmKazalar l(f.baglanti(), f.ali);
  acilinca<TfrmKazaEkle>([](TfrmKazaEkle *k) {
    // A new card starts with today's date, so it has to be cleared to reach the check.
    k->tablo().setValue("KAZATARIHI", QVariant());
    QVERIFY(!k->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Tarih boş bırakılamaz!"));
  });
  QVERIFY(l.YeniKayit());
  QCOMPARE(f.sayi("select count(*) from OGRENCI_KAZALAR"), 1);
  ekranGoruntusu(&l, "kazalar");
}

// Neither row has a term or branch, yet the student's list shows its one entry: it selects by
// student alone. After the deletion one of the two rows is left, the other student's.
void TstPsikologKaza::kazaSilmeHemenKalici() {
  KayitFixture f;
  f.db.execute("insert into OGRENCI_KAZALAR (OGRENCIID, KAZATARIHI, OLAY) values (:o, "
               "'2024-11-05', 'Düştü')",
               {{"o", f.ali}});
  f.db.execute("insert into OGRENCI_KAZALAR (OGRENCIID, KAZATARIHI, OLAY) values (:o, "
               "'2024-11-06', 'Başka')",
               {{"o", f.ayse}});
  TfrmKazalar l(f.baglanti(), f.ali);
  QCOMPARE(l.tablo()->rowCount(), 1);
  ui::msg::script({true});
  QVERIFY(l.Sil());
  QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Silmek İstiyor musunuz?"));
  // Seen from another attachment while the screen is still open.
  QCOMPARE(f.sayi("select count(*) from OGRENCI_KAZALAR"), 1);
}

// The report goes by the term and branch stored with the accident, not by its date. All three
// dates lie within three days of each other; the second row fails on the term, the third on the
// branch, and one remains.
void TstPsikologKaza::kazaRaporuDonemVeSube() {
  KayitFixture f;
  // Shared by the three inserts, so they differ in nothing but the bound values.
  const QString sql = "insert into OGRENCI_KAZALAR (OGRENCIID, KAZATARIHI, OLAY, DONEM, SUBENO)"
                      " values (:o, :t, :olay, :d, :s)";
  f.db.execute(
      sql,
      {{"o", f.ali}, {"t", QDate(2024, 10, 1)}, {"olay", "Bu dönem"}, {"d", f.donem}, {"s", "1"}});
  // Entered in the earlier term though its date lies in this one.
  f.db.execute(sql, {{"o", f.ayse},
                     {"t", QDate(2024, 10, 2)},
                     {"olay", "Eski dönem"},
                     {"d", f.eskiDonem},
                     {"s", "1"}});
  f.db.execute(sql, {{"o", f.can},
                     {"t", QDate(2024, 10, 3)},
                     {"olay", "Başka şube"},
                     {"d", f.donem},
                     {"s", "2"}});
  TfrmRaporKaza r(f.baglanti());
  QCOMPARE(r.tablo()->rowCount(), 1);
  QCOMPARE(r.grid()->cellText(0, "OLAY"), QStringLiteral("Bu dönem"));
  QCOMPARE(r.grid()->cellText(0, "OGRENCIADI"), QStringLiteral("Ali Şen"));
  // dugmeBul returns a pointer, so this checks that the button exists; it is not clicked.
  QVERIFY(r.dugmeBul("Excel'e Aktar"));
  ekranGoruntusu(&r, "kazaraporu");
}

QTEST_MAIN(TstPsikologKaza)
#include "tst_psikologkaza.moc"
