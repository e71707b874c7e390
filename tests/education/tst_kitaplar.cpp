// The library on a real database: books with their flags, the card that
// goes on to the next book, loans and returns with their checks, the
// reading counts and a child's books, and nothing pending after a close.

#include "education/tfrmkitaplar.h"
#include "tests/education/kayitfixture.h"
#include "ui/editors.h"

#include <QPushButton>

using ui::msg::Icon;

// Works the library screens as a user would and reads the outcome back from the database. Each
// test builds its own KayitFixture, adds books and loans with kitap and odunc, and opens a screen
// on f.baglanti(). Cards are modal work, so a test first hands acilinca a function for the card
// type and then calls the method that opens it; the function runs inside that call. A failed
// QVERIFY in such a function leaves only the function, so the checks after the call still run.
class TstKitaplar : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void kitapKartiSiradakiKitaba();
  void kitapBayraklariVeKapat();
  void hareketliKitapSilinmez();
  void oduncVeTeslim();
  // QtTest finds this by the _data suffix and runs it before hataliOduncler. Renaming one without
  // the other leaves the QFETCH calls with no table.
  void hataliOduncler_data();
  void hataliOduncler();
  void okunmaSayilari();
  void ogrencininKitaplari();
};

namespace {

// Inserts straight into the table, past the book card and its checks, and returns the new key. The
// author is fixed because no test looks at it.
int kitap(KayitFixture &f, const QString &adi, const QString &turu = "Masal") {
  return f.ekle("insert into KITAPLAR (ADI, TURU, YAZARI) values (:a, :t, 'Ömer Seyfettin')"
                " returning ID",
                {{"a", adi}, {"t", turu}});
}

// Inserts a loan without the loan card, so a test can set up any dates. With teslim left out an
// empty QVariant is bound, which leaves the loan open. The note 'Temiz' is fixed, and
// ogrencininKitaplari expects to see it.
int odunc(KayitFixture &f, int k, int o, const QDate &alim, const QVariant &teslim = {}) {
  return f.ekle("insert into KITAPLARHAREKET (KITAPID, OGRENCIID, ALIMTARIHI, TESLIMTARIHI, "
                "IZAHAT) values (:k, :o, :a, :t, 'Temiz') returning ID",
                {{"k", k}, {"o", o}, {"a", alim}, {"t", teslim}});
}

} // namespace

// One opening of the card stores two books. The first save is refused for the empty name, the
// second stores a book and moves on to a new row, the third stores "Pinokyo" from that row.
void TstKitaplar::kitapKartiSiradakiKitaba() {
  KayitFixture f;
  f.db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Masal', 'Kitap Türü')");
  TfrmKitaplar l(f.baglanti());
  acilinca<TfrmKitaplarEkle>([&](TfrmKitaplarEkle *k) {
    QVERIFY(!k->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Kitap Adı boş bırakılamaz!"));
    k->tablo().setValue("ADI", "Keloğlan Masalları");
    k->tablo().setValue("TURU", "Masal");
    QCOMPARE(k->form()->shownText("TURU"), QStringLiteral("Masal"));
    QVERIFY(k->kaydet());
    // The card stays open on an empty new book, the date first.
    QVERIFY(k->isVisible());
    QCOMPARE(k->tablo().state(), fb::AbstractDataset::State::Insert);
    // Nothing of the first book may carry over, or the next one could be saved under the old name.
    QVERIFY(k->tablo().value("ADI").isNull());
    QCOMPARE(k->focusWidget(), k->form()->editor("KAYITTARIHI"));
    k->tablo().setValue("ADI", "Pinokyo");
    QVERIFY(k->kaydet());
    // Closing comes after the last save. The counts below stay at 2, so no blank third book is
    // left behind.
    k->dugmeBul("Kapat")->click();
  });
  QVERIFY(l.KitapEkle());
  QCOMPARE(f.sayi("select count(*) from KITAPLAR"), 2);
  QCOMPARE(l.tablo()->rowCount(), 2);
  // The footer under the name column is the number of books, as text.
  QCOMPARE(l.grid()->footerText("ADI"), QStringLiteral("2"));
  ekranGoruntusu(&l, "kitaplar");
}

void TstKitaplar::kitapBayraklariVeKapat() {
  KayitFixture f;
  const int k = kitap(f, "Küçük Prens");
  TfrmKitaplar l(f.baglanti());
  // The two flags are set as 1 on a book that was inserted without them, so the values read back
  // below can only come from this card.
  acilinca<TfrmKitaplarEkle>([](TfrmKitaplarEkle *c) {
    c->tablo().setValue("ODUNCVERILIR", 1);
    c->tablo().setValue("FOTOKOPICEKILIR", 1);
    QCOMPARE(c->form()->shownText("ODUNCVERILIR"), QStringLiteral("1"));
    QVERIFY(c->kaydet());
  });
  QVERIFY(l.Incele());
  const auto r =
      f.db.rows("select ODUNCVERILIR, FOTOKOPICEKILIR from KITAPLAR where ID = :k", {{"k", k}});
  QCOMPARE(r[0]["ODUNCVERILIR"].toInt(), 1);
  QCOMPARE(r[0]["FOTOKOPICEKILIR"].toInt(), 1);
  // The two cells are compared with each other and not with a fixed text, so the test holds
  // whatever the grid draws for a set flag.
  QCOMPARE(l.grid()->cellText(0, "ODUNCVERILIR"), l.grid()->cellText(0, "FOTOKOPICEKILIR"));
  // An edit closed with "Kapat" is dropped, also from the list.
  acilinca<TfrmKitaplarEkle>([](TfrmKitaplarEkle *c) {
    c->tablo().setValue("ODUNCVERILIR", 0);
    c->tablo().setValue("ADI", "Değişti");
    c->reject();
  });
  // Incele returns true although the card was rejected: the result does not tell whether anything
  // was saved.
  QVERIFY(l.Incele());
  QCOMPARE(l.tablo()->value(0, "ADI").toString(), QStringLiteral("Küçük Prens"));
  // Commits the screens' shared transaction on purpose. A change that the closed card had posted
  // but not undone would become permanent here and show in the next two checks.
  f.dm->tr.commitRetaining();
  QCOMPARE(f.db.scalar("select ADI from KITAPLAR").toString(), QStringLiteral("Küçük Prens"));
  QCOMPARE(f.sayi("select ODUNCVERILIR from KITAPLAR"), 1);
}

// The loan used here was already returned, on 5 January. So it is the loan history that blocks the
// deletion, not just a book that is out at the moment.
void TstKitaplar::hareketliKitapSilinmez() {
  KayitFixture f;
  const int k = kitap(f, "Pal Sokağı Çocukları");
  odunc(f, k, f.ali, QDate(2023, 1, 1), QDate(2023, 1, 5));
  kitap(f, "Alis Harikalar Diyarında");
  TfrmKitaplar l(f.baglanti());
  // Incele works on the current row, and the list holds two books, so the right one must be
  // located first.
  QVERIFY(l.tablo()->locate("ID", k));
  acilinca<TfrmKitaplarEkle>([](TfrmKitaplarEkle *c) {
    QVERIFY(!c->Sil());
    // The log keeps all messages shown so far; the refusal is the newest one.
    const auto m = ui::msg::shown().last();
    QCOMPARE(m.text,
             QStringLiteral("Kitabın Hareketleri Mevcut!\rÖncelikle Hareketlerini Silmelisiniz."));
    QCOMPARE(m.caption, QStringLiteral("Onay"));
    QCOMPARE(m.icon, Icon::Warning);
  });
  QVERIFY(l.Incele());
  QCOMPARE(f.sayi("select count(*) from KITAPLAR"), 2);
  // A book without loans: deleted and committed at once.
  QVERIFY(l.tablo()->locate("ADI", "Alis Harikalar Diyarında"));
  acilinca<TfrmKitaplarEkle>([](TfrmKitaplarEkle *c) {
    // The answer has to be queued before Sil asks its question.
    ui::msg::script({true});
    QVERIFY(c->Sil());
  });
  QVERIFY(l.Incele());
  QCOMPARE(f.sayi("select count(*) from KITAPLAR"), 1);
}

// Three levels of windows are open at once: the book list, the loan list of one book, and a loan
// card. Four loan cards follow one another (lend, refused lend, return, lend again), and since
// they share a type, each function is set right before the Ekle or Incele call it is meant for.
void TstKitaplar::oduncVeTeslim() {
  KayitFixture f;
  const int k = kitap(f, "Şeker Portakalı");
  f.db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Yıpranmış', 'Kitap Durumu')");
  TfrmKitaplar l(f.baglanti());
  acilinca<TfrmKitaplarZimmetHareket>([&](TfrmKitaplarZimmetHareket *h) {
    acilinca<TfrmKitaplarZimmetle>([&](TfrmKitaplarZimmetle *z) {
      // The card takes its book from the row selected in the list; the student is left for the
      // user to choose.
      QCOMPARE(z->tablo().value("KITAPID").toInt(), k);
      QVERIFY(!z->kaydet());
      QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Zimmetlenecek Öğrenciyi Seçmediniz!"));
      // The student is shown by name only (no list of every student) and
      // chosen with "---"; the name follows the row's student.
      QCOMPARE(z->form()->shownText("OGRENCIID"), QString());
      bool secimVar = false;
      for (QPushButton *b : z->findChildren<QPushButton *>())
        secimVar = secimVar || b->accessibleName() == QStringLiteral("Öğrenci Seç");
      QVERIFY(secimVar);
      z->tablo().setValue("OGRENCIID", f.ayse);
      QCOMPARE(z->form()->shownText("OGRENCIID"), QStringLiteral("Ayşe Öztürk"));
      // The second choice replaces the first. Ali is the borrower that gets saved, and the refusal
      // message and the locate call further down depend on it.
      z->tablo().setValue("OGRENCIID", f.ali);
      QCOMPARE(z->form()->shownText("OGRENCIID"), QStringLiteral("Ali Şen"));
      ekranGoruntusu(z, "zimmetle");
      z->tablo().setValue("ALIMTARIHI", QDate(2024, 10, 1));
      z->tablo().setValue("VERENPERSONEL", f.ogretmen);
      // This goes to the book's own row, not to the loan. The one kaydet below stores both, as the
      // last check of the test shows.
      z->kitapFormu()->dataset()->setValue("DURUMU", "Yıpranmış");
      QVERIFY(z->kaydet());
    });
    QVERIFY(h->Ekle());
    QCOMPARE(h->grid()->cellText(0, "ADI"), QStringLiteral("Ali"));
    // Lending it again while it is out is refused.
    acilinca<TfrmKitaplarZimmetle>([&](TfrmKitaplarZimmetle *z) {
      z->tablo().setValue("OGRENCIID", f.ayse);
      // Ali's loan has no return date yet, and that alone makes the book unavailable.
      QVERIFY(!z->kaydet());
      QCOMPARE(KayitFixture::sonMesaj(),
               QStringLiteral("Kitap Henüz Teslim Edilmedi!\rKitap şu an Ali Şen adlı öğrencide."));
    });
    // Ekle is true even when the card saved nothing, so the row count is the real check.
    QVERIFY(h->Ekle());
    QCOMPARE(f.sayi("select count(*) from KITAPLARHAREKET"), 1);
    // The return.
    QVERIFY(h->tablo()->locate("OGRENCIID", f.ali));
    acilinca<TfrmKitaplarZimmetle>([&](TfrmKitaplarZimmetle *z) {
      z->tablo().setValue("TESLIMTARIHI", QDate(2024, 10, 8));
      z->tablo().setValue("TESLIMALANPERSONEL", f.mudur);
      QVERIFY(z->kaydet());
    });
    QVERIFY(h->Incele());
    // Now another child may take it.
    acilinca<TfrmKitaplarZimmetle>([&](TfrmKitaplarZimmetle *z) {
      z->tablo().setValue("OGRENCIID", f.ayse);
      // No loan date is set here, yet the save passes, while hataliOduncler shows that an empty
      // one is refused. A new card therefore brings a loan date of its own.
      QVERIFY(z->kaydet());
    });
    QVERIFY(h->Ekle());
    QCOMPARE(h->tablo()->rowCount(), 2);
    ekranGoruntusu(h, "zimmethareket");
  });
  QVERIFY(l.KitapZimmetle());
  const auto r = f.db.rows("select * from KITAPLARHAREKET order by ID");
  // QCOMPARE leaves the test on a mismatch, which protects the r[0] and r[1] accesses below.
  QCOMPARE(r.size(), 2);
  QCOMPARE(r[0]["TESLIMTARIHI"].toDate(), QDate(2024, 10, 8));
  QCOMPARE(r[0]["VERENPERSONEL"].toInt(), f.ogretmen);
  QCOMPARE(r[0]["TESLIMALANPERSONEL"].toInt(), f.mudur);
  QVERIFY(r[1]["TESLIMTARIHI"].isNull());
  QCOMPARE(f.db.scalar("select DURUMU from KITAPLAR").toString(), QStringLiteral("Yıpranmış"));
}

// The date columns are QVariant so that a row can leave a date empty, which a QDate column could
// not tell from an invalid date as plainly.
void TstKitaplar::hataliOduncler_data() {
  QTest::addColumn<QVariant>("alim");
  QTest::addColumn<QVariant>("teslim");
  QTest::addColumn<QString>("mesaj");
  // The loan date is empty here too, but the message is about the return. That check has to come
  // before the plain empty-date check, or this row would get the message of the next one.
  QTest::newRow("teslim, alım yok") << QVariant() << QVariant(QDate(2024, 10, 2))
                                    << "Kitabı Aldığı Tarih Girilmeden Teslim Tarihi Girilemez!";
  QTest::newRow("tarih yok") << QVariant() << QVariant() << "Aldığı Tarih boş bırakılamaz!";
  // Lent on 5 October and returned on 2 October, three days too early.
  QTest::newRow("ters") << QVariant(QDate(2024, 10, 5)) << QVariant(QDate(2024, 10, 2))
                        << "Teslim Tarihi Aldığı Tarihten Önce Olamaz!";
}

void TstKitaplar::hataliOduncler() {
  QFETCH(QVariant, alim);
  QFETCH(QVariant, teslim);
  QFETCH(QString, mesaj);
  KayitFixture f;
  kitap(f, "Çalıkuşu");
  TfrmKitaplar l(f.baglanti());
  acilinca<TfrmKitaplarZimmetHareket>([&](TfrmKitaplarZimmetHareket *h) {
    acilinca<TfrmKitaplarZimmetle>([&](TfrmKitaplarZimmetle *z) {
      // A student is chosen first, because a missing one has its own message and would hide the
      // date checks.
      z->tablo().setValue("OGRENCIID", f.ali);
      // Written even when alim is empty: the card fills in a loan date, and it has to be cleared
      // for the first two rows.
      z->tablo().setValue("ALIMTARIHI", alim);
      z->tablo().setValue("TESLIMTARIHI", teslim);
      QVERIFY(!z->kaydet());
      QCOMPARE(KayitFixture::sonMesaj(), mesaj);
    });
    QVERIFY(h->Ekle());
    // The refused loan must also be gone from the list, not just absent from the table.
    QCOMPARE(h->tablo()->rowCount(), 0);
  });
  QVERIFY(l.KitapZimmetle());
  QCOMPARE(f.sayi("select count(*) from KITAPLARHAREKET"), 0);
}

// Heidi is lent on 10 September and 10 October, Pinokyo on 1 and 5 November from two copies. The
// Pinokyo loans are still open and count all the same, so a return is not required. The third book
// has no loan and does not appear in any result.
void TstKitaplar::okunmaSayilari() {
  KayitFixture f;
  const int a = kitap(f, "Heidi");
  const int b = kitap(f, "Pinokyo");
  kitap(f, "Hiç okunmamış");
  odunc(f, a, f.ali, QDate(2024, 9, 10), QDate(2024, 9, 12));
  odunc(f, a, f.ayse, QDate(2024, 10, 10), QDate(2024, 10, 12));
  odunc(f, b, f.can, QDate(2024, 11, 1));
  // A second copy of a title counts with the first.
  odunc(f, kitap(f, "Pinokyo"), f.ali, QDate(2024, 11, 5));
  TfrmKitaplarIstatistik s(f.baglanti());
  QCOMPARE(s.tablo()->rowCount(), 0); // empty until "Sorgula"
  QVERIFY(s.Sorgula());
  QCOMPARE(s.tablo()->rowCount(), 2);
  QCOMPARE(s.grid()->cellText(0, "ADI"), QStringLiteral("Heidi"));
  QCOMPARE(s.tablo()->value(0, "SAYI").toInt(), 2);
  // Both titles stand at 2 here, and Heidi comes first.
  QCOMPARE(s.tablo()->value(1, "SAYI").toInt(), 2);
  // From 1 October on Heidi drops to 1 while Pinokyo keeps 2, so Pinokyo moves to the top: the
  // larger count goes first.
  s.ilkTarih()->setDate(QDate(2024, 10, 1));
  QVERIFY(s.Sorgula());
  QCOMPARE(s.tablo()->rowCount(), 2);
  QCOMPARE(s.grid()->cellText(0, "ADI"), QStringLiteral("Pinokyo"));
  QCOMPARE(s.tablo()->value(1, "SAYI").toInt(), 1);
  // Ending on 31 October removes both November loans, which leaves Heidi alone.
  s.sonTarih()->setDate(QDate(2024, 10, 31));
  QVERIFY(s.Sorgula());
  QCOMPARE(s.tablo()->rowCount(), 1);
  ekranGoruntusu(&s, "okunmasayilari");
}

// Both loans are of the same book, so the single row proves that the list filters by student and
// not by book.
void TstKitaplar::ogrencininKitaplari() {
  KayitFixture f;
  const int a = kitap(f, "Heidi", "Roman");
  odunc(f, a, f.ali, QDate(2024, 9, 10), QDate(2024, 9, 12));
  odunc(f, a, f.ayse, QDate(2024, 10, 10));
  TfrmKitaplarOgrenci o(f.baglanti(), f.ali);
  QCOMPARE(o.tablo()->rowCount(), 1);
  QCOMPARE(o.grid()->cellText(0, "TURU"), QStringLiteral("Roman"));
  QCOMPARE(o.grid()->cellText(0, "IZAHAT"), QStringLiteral("Temiz"));
  // The grid shows day, month and year with dots, whatever form the database uses.
  QCOMPARE(o.grid()->cellText(0, "TESLIMTARIHI"), QStringLiteral("12.09.2024"));
}

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TstKitaplar)
#include "tst_kitaplar.moc"
