// Development reports, growth records and the three observation forms on a
// real database: the section clipboard, one report per child, the lists from
// the main window and from the card, what the cards store and refuse, the
// templates printed and read back, and nothing pending after a close.

#include "education/gozlemformlari.h"
#include "education/tfrmgelisim.h"
#include "reporting/engine/report.h"
#include "tests/education/kayitfixture.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// Drives the forms directly through their table fields and buttons, then queries the database to
// see what was really stored. Each test except the template writer builds its own KayitFixture, so
// rows do not carry over between tests. Dialogs opened from a list are handled by a callback
// registered with acilinca just before the call that opens them, and confirmation prompts take
// their answers from ui::msg::script. Qt Test runs the slots in declaration order, so templates
// rewritten by the first slot are the ones the last slot copies and prints.
class TstGelisim : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sablonlariYaz();
  void bolumPanosu();
  void ilkKayitTekSatir();
  void uzunBolumVeSilme();
  void buyumeKayitlari();
  void gozlemListeleri();
  void gozlemKartlari();
  void sablonlarPdf();
};

// With YUVA_WRITE_TEMPLATES set, the shipped templates are (re)written from
// the layouts built here.
void TstGelisim::sablonlariYaz() {
  // True for an unset and for an empty variable alike, so a normal run leaves the source tree
  // alone. Any non-empty value, even "0", turns writing on.
  if (qEnvironmentVariableIsEmpty("YUVA_WRITE_TEMPLATES"))
    QSKIP("YUVA_WRITE_TEMPLATES not set");
  const QString k = qEnvironmentVariable("YUVA_SOURCE_DIR") + "/taslak/";
  // QVERIFY inside a lambda returns from the lambda only. A template that cannot be opened marks
  // the test failed, but the calls for the remaining templates still run.
  auto yaz = [&](const QString &ad, const report::Template &t) {
    QFile f(k + ad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(report::writeTemplate(t));
  };
  yaz("gelisimraporu.fr3", gelisimRaporuSablonu());
  yaz("anekdotformu.fr3", gozlemSablonu(anekdotTuru()));
  yaz("sistematikgozlem.fr3", gozlemSablonu(sistematikTuru()));
  yaz("oyungozlem.fr3", gozlemSablonu(oyunTuru()));
}

void TstGelisim::bolumPanosu() {
  KayitFixture f;
  // The clipboard lives outside the forms, so it is emptied first to keep slots filled earlier in
  // the process out of this test.
  gelisimPanosunuBosalt();
  f.db.execute("insert into GELISIMRAPORU (OGRENCIID, PSIKOMOTORGELISIMI, DILGELISIMI) values"
               " (:o, 'Makasla düz çizgi keser.', 'Cümle kurar.')",
               {{"o", f.ali}});
  {
    // The source form is destroyed before the paste, which shows that the copied text does not
    // depend on the form it came from.
    TfrmGelisimRaporu a(f.baglanti(), f.ali);
    QVERIFY(a.windowTitle().contains("Ali Şen"));
    a.Kopyala(0);
    a.Kopyala(2);
  }
  TfrmGelisimRaporu b(f.baglanti(), f.ayse);
  b.tablo().setValue("DILGELISIMI", "Kendi yazdığı");
  b.Yapistir(0);
  QCOMPARE(b.tablo().value("PSIKOMOTORGELISIMI").toString(),
           QStringLiteral("Makasla düz çizgi keser."));
  // Only that section: the language section keeps its own text.
  QCOMPARE(b.tablo().value("DILGELISIMI").toString(), QStringLiteral("Kendi yazdığı"));
  b.Yapistir(3); // a slot never filled changes nothing
  QVERIFY(b.tablo().value("BILISSELGELISIMI").isNull());
  // The one row is Ali's, inserted above. Ayşe has none yet, although her form already holds
  // pasted text.
  QCOMPARE(f.sayi("select count(*) from GELISIMRAPORU"), 1); // nothing stored before "Kaydet"
  QVERIFY(b.kaydet());
  QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Bilgiler Kaydedildi."));
  QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Bilgi"));
  // The test never shows the form, so the check rests on result() still being 0; accept() would
  // have set it to 1.
  QVERIFY(b.isVisible() || !b.result()); // stays open
  QCOMPARE(f.db.scalar("select PSIKOMOTORGELISIMI from GELISIMRAPORU where OGRENCIID = :o",
                       {{"o", f.ayse}})
               .toString(),
           QStringLiteral("Makasla düz çizgi keser."));
  ekranGoruntusu(&b, "gelisimraporu");
}

void TstGelisim::ilkKayitTekSatir() {
  KayitFixture f;
  {
    TfrmGelisimRaporu r(f.baglanti(), f.can);
    // A child without a report starts with every section null, not with empty text.
    for (const GelisimBolumu &b : gelisimBolumleri())
      QVERIFY(r.tablo().value(QString::fromLatin1(b.alan)).isNull());
    r.tablo().setValue("ILGIALANLARI", "Bloklar");
    QVERIFY(r.kaydet());
    // The second save must update the row the first one inserted. If it inserted again, the row
    // count checked below would be 2.
    r.tablo().setValue("DIGER1", "Resim");
    QVERIFY(r.kaydet());
    // An edit closed without "Kaydet" is dropped.
    r.tablo().setValue("DIGER2", "Kaybolacak");
    r.reject();
  }
  // Commits whatever is pending on the shared transaction and keeps it usable. Had the closed form
  // left its DIGER2 edit there, this commit would store it and the null check below would fail.
  f.dm->tr.commitRetaining(); // another screen's save stores none of it
  const auto rows = f.db.rows("select * from GELISIMRAPORU");
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0]["OGRENCIID"].toInt(), f.can);
  // Term and class are never set by the test; the form fills them in when it saves.
  QCOMPARE(rows[0]["DONEMID"].toInt(), f.donem);
  QCOMPARE(rows[0]["SUBENO"].toString(), QStringLiteral("1"));
  QCOMPARE(rows[0]["DIGER1"].toString(), QStringLiteral("Resim"));
  QVERIFY(rows[0]["DIGER2"].isNull());
  // A report never saved leaves no row.
  {
    TfrmGelisimRaporu r(f.baglanti(), f.ali);
    r.tablo().setValue("DIGER1", "x");
  }
  QCOMPARE(f.sayi("select count(*) from GELISIMRAPORU"), 1);
}

void TstGelisim::uzunBolumVeSilme() {
  KayitFixture f;
  TfrmGelisimRaporu r(f.baglanti(), f.ali);
  // 100,000 non-ASCII letters test length and encoding together: a cut or wrongly converted text
  // would not compare equal.
  const QString uzun = QString(100000, QChar(u'ş'));
  r.tablo().setValue("SOSYALGELISIMI", uzun);
  QVERIFY(r.kaydet());
  QCOMPARE(f.db.scalar("select SOSYALGELISIMI from GELISIMRAPORU").toString(), uzun);
  // Text the database cannot store: told, nothing written.
  r.tablo().setValue("DIGER3", QStringLiteral("日本"));
  QVERIFY(!r.kaydet());
  QCOMPARE(f.sayi("select count(*) from GELISIMRAPORU where DIGER3 is not null"), 0);
  r.tablo().setValue("DIGER3", QStringLiteral("Düzgün"));
  // Answers are used in order: the first Sil() is declined, returns false and keeps the row, the
  // second is confirmed and deletes it.
  ui::msg::script({false, true});
  QVERIFY(!r.Sil());
  QCOMPARE(f.sayi("select count(*) from GELISIMRAPORU"), 1);
  QVERIFY(r.Sil());
  QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Silmek İstiyor musunuz?"));
  QCOMPARE(f.sayi("select count(*) from GELISIMRAPORU"), 0);
}

void TstGelisim::buyumeKayitlari() {
  KayitFixture f;
  {
    TfrmGelisim l(f.baglanti(), f.ali);
    // Registered before YeniKayit(), because the card opens inside that call and the test could
    // not reach it afterwards.
    acilinca<TfrmGelisimEkle>([](TfrmGelisimEkle *k) {
      QCOMPARE(k->tablo().value("TARIH").toDate(), QDate::currentDate());
      // Numbers are typed with a decimal comma: "104,5" must reach the database as 104.5, while
      // "abc" is refused and the same card can then be corrected and saved.
      k->tablo().setValue("BOY", "104,5");
      k->tablo().setValue("KILO", "abc");
      QVERIFY(!k->kaydet());
      QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Kilo için bir sayı giriniz!"));
      k->tablo().setValue("KILO", "17,25");
      QVERIFY(k->kaydet());
    });
    QVERIFY(l.YeniKayit());
    QCOMPARE(l.grid()->cellText(0, "KILO"), QStringLiteral("17,25"));
    acilinca<TfrmGelisimEkle>([](TfrmGelisimEkle *k) {
      k->tablo().setValue("OZELALAN1", "Kaybolacak");
      k->dugmeBul("Kapat")->click();
    });
    // YeniKayit() returns true even when the card was closed without saving, so only the row count
    // tells whether a record was added.
    QVERIFY(l.YeniKayit());
    QCOMPARE(l.tablo()->rowCount(), 1);
    // The height is changed but never saved. The stored value is therefore still 104.5, not 110,
    // when it is read back below.
    acilinca<TfrmGelisimEkle>([](TfrmGelisimEkle *k) { k->tablo().setValue("BOY", 110.0); });
    QVERIFY(l.Incele());
    ekranGoruntusu(&l, "gelisim");
  }
  const auto r = f.db.rows("select * from OGRENCI_GELISIM");
  QCOMPARE(r.size(), 1);
  QCOMPARE(r[0]["BOY"].toDouble(), 104.5);
  QCOMPARE(r[0]["KILO"].toDouble(), 17.25);
  TfrmGelisim l(f.baglanti(), f.ali);
  ui::msg::script({true});
  QVERIFY(l.Sil());
  QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Öğrenciyi Silmek İstiyor musunuz?"));
  QCOMPARE(f.sayi("select count(*) from OGRENCI_GELISIM"), 0);
  // The prompt speaks of the student, but only the growth record is deleted; the three children of
  // the fixture remain.
  QCOMPARE(f.sayi("select count(*) from OGRENCI"), 3);
}

void TstGelisim::gozlemListeleri() {
  KayitFixture f;
  // Each row tests one limit: the first belongs to the current term and class, the second to an
  // older term, the third to another class.
  const QString sql = "insert into ANEKDOT (OGRENCIID, TARIH, GOZLENENDURUM, SUBENO, DONEMID)"
                      " values (:o, :t, :d, :s, :donem)";
  f.db.execute(
      sql,
      {{"o", f.ali}, {"t", QDate(2024, 10, 1)}, {"d", "Bu dönem"}, {"s", "1"}, {"donem", f.donem}});
  f.db.execute(sql, {{"o", f.ali},
                     {"t", QDate(2023, 10, 1)},
                     {"d", "Geçen dönem"},
                     {"s", "1"},
                     {"donem", f.eskiDonem}});
  f.db.execute(sql, {{"o", f.ayse},
                     {"t", QDate(2024, 10, 2)},
                     {"d", "Başka şube"},
                     {"s", "2"},
                     {"donem", f.donem}});
  TfrmAnekdotFormu ana(f.baglanti());
  // Opened without a child, the list shows 1 of the 3 rows, the one in the current term and class.
  // Opened for Ali, it shows his 2 rows from both terms.
  QCOMPARE(ana.tablo()->rowCount(), 1);
  QCOMPARE(ana.grid()->cellText(0, "GOZLENENDURUM"), QStringLiteral("Bu dönem"));
  QCOMPARE(ana.grid()->cellText(0, "OGRENCIADI"), QStringLiteral("Ali Şen"));
  TfrmAnekdotFormu kart(f.baglanti(), f.ali);
  QCOMPARE(kart.tablo()->rowCount(), 2);
  ui::msg::script({true});
  QVERIFY(kart.Sil());
  QCOMPARE(f.sayi("select count(*) from ANEKDOT"), 2);
  ekranGoruntusu(&ana, "anekdotlistesi");
}

void TstGelisim::gozlemKartlari() {
  KayitFixture f;
  TfrmSistematikGozlemFormu l(f.baglanti());
  acilinca<GozlemKarti>([&](GozlemKarti *k) {
    QVERIFY(!k->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Öğrenci boş bırakılamaz!"));
    k->tablo().setValue("OGRENCIID", f.ayse);
    k->tablo().setValue("GOZLEMYAPANOGRETMEN", "Gülşen Çelik");
    QCOMPARE(k->form()->shownText("GOZLEMYAPANOGRETMEN"), QStringLiteral("Gülşen Çelik"));
    // The field holds the child's id, while the card shows the name that belongs to it.
    QCOMPARE(k->form()->shownText("OGRENCIID"), QStringLiteral("Ayşe Öztürk"));
    ekranGoruntusu(k, "sistematikgozlemkarti");
    k->tablo().setValue("ZAMANARALIGI", "09:00 - 09:30");
    k->tablo().setValue("GOZLEMNEDENI", "Arkadaşlarıyla paylaşım");
    QVERIFY(k->kaydet());
  });
  QVERIFY(l.Yeni());
  const auto r = f.db.rows("select * from SISTEMATIKGOZLEMFORMU");
  QCOMPARE(r.size(), 1);
  // Class, term and date were not entered on the card; it supplies them itself, with today as the
  // date.
  QCOMPARE(r[0]["SUBENO"].toString(), QStringLiteral("1"));
  QCOMPARE(r[0]["DONEMID"].toInt(), f.donem);
  QCOMPARE(r[0]["TARIH"].toDate(), QDate::currentDate());
  QCOMPARE(l.grid()->cellText(0, "OGRENCIADI"), QStringLiteral("Ayşe Öztürk"));
  // "Kapat" drops the card's edits; " Sil" deletes, commits and closes.
  acilinca<GozlemKarti>([](GozlemKarti *k) {
    k->tablo().setValue("DETAYLAR", "Kaybolacak");
    k->dugmeBul("Kapat")->click();
  });
  QVERIFY(l.Incele());
  // Committing first makes sure a dropped edit is not merely waiting in the transaction when
  // DETAYLAR is read.
  f.dm->tr.commitRetaining();
  QVERIFY(f.db.scalar("select DETAYLAR from SISTEMATIKGOZLEMFORMU").isNull());
  acilinca<GozlemKarti>([](GozlemKarti *k) {
    ui::msg::script({true});
    k->dugmeBul("Sil")->click();
  });
  QVERIFY(l.Incele());
  QCOMPARE(f.sayi("select count(*) from SISTEMATIKGOZLEMFORMU"), 0);
  QCOMPARE(l.tablo()->rowCount(), 0);
}

void TstGelisim::sablonlarPdf() {
  KayitFixture f;
  QTemporaryDir klasor;
  for (const char *ad :
       {"gelisimraporu.fr3", "anekdotformu.fr3", "sistematikgozlem.fr3", "oyungozlem.fr3"})
    QVERIFY(QFile::copy(qEnvironmentVariable("YUVA_SOURCE_DIR") + "/taslak/" + ad,
                        klasor.filePath(ad)));
  // Reports now load their templates from the temporary copies. The setting belongs to the
  // session, not to the fixture, so it stays in force after this test.
  kres::session().templateFolder = klasor.path();
  // Prints the report to PDF and returns its text as read by pdftotext, which must be on the path.
  // A failed export or a tool that does not start gives an empty string, so the caller's first
  // text check fails.
  auto metin = [&](report::Report &r, const QString &ad) {
    const QString pdf = klasor.filePath(ad);
    if (!r.exportPdf(pdf))
      return QString();
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI) values (:o, 'Şule Şen')",
               {{"o", f.ali}});
  f.db.execute("insert into GELISIMRAPORU (OGRENCIID, DILGELISIMI, DIGER3) values"
               " (:o, 'Üç kelimelik cümleler kurar.', 'Çiçekleri sever.')",
               {{"o", f.ali}});
  {
    TfrmGelisimRaporu g(f.baglanti(), f.ali);
    report::Report r;
    QVERIFY(g.raporuHazirla(r));
    const QString t = metin(r, "gelisim.pdf");
    QVERIFY2(t.contains("GELİŞİM RAPORU"), qPrintable(t));
    QVERIFY(t.contains("Ali Şen"));
    QVERIFY(t.contains("Şule Şen"));
    QVERIFY(t.contains("Üç kelimelik cümleler kurar."));
    QVERIFY(t.contains("Diğer-3"));
  }
  const QString sql = "insert into OYUNGOZLEMFORMU (OGRENCIID, TARIH, GOZLEMYAPANOGRETMEN, "
                      "OYUNTIPI, SUBENO, DONEMID) values (:o, :t, 'Gülşen Çelik', :tip, '1', :d)";
  f.db.execute(sql,
               {{"o", f.ali}, {"t", QDate(2024, 11, 4)}, {"tip", "Paralel oyun"}, {"d", f.donem}});
  f.db.execute(
      sql, {{"o", f.ayse}, {"t", QDate(2024, 11, 5)}, {"tip", "Kooperatif oyun"}, {"d", f.donem}});
  TfrmOyunGozlemFormu l(f.baglanti());
  // Incele() opens the current row, so the list is moved to Ayşe's form first; Ali's form must
  // then be absent from the printout.
  QVERIFY(l.tablo()->locate("OGRENCIID", f.ayse));
  acilinca<GozlemKarti>([&](GozlemKarti *k) {
    report::Report r;
    QVERIFY(k->raporuHazirla(r));
    const QString t = metin(r, "oyun.pdf");
    QVERIFY2(t.contains("OYUN GÖZLEM FORMU"), qPrintable(t));
    QVERIFY(t.contains("Ayşe Öztürk"));
    QVERIFY(t.contains("Kooperatif oyun"));
    QVERIFY(!t.contains("Paralel oyun")); // only the form shown
    QVERIFY(t.contains("05.11.2024"));
  });
  QVERIFY(l.Incele());
  // The loop tells the kinds apart by address, so anekdotTuru() must return a reference to the
  // same object on every call.
  for (const GozlemTuru *tur : {&anekdotTuru(), &sistematikTuru()}) {
    // A table name cannot be a bound parameter, so it is put into the text with arg(); the values
    // are still bound.
    f.db.execute(QStringLiteral("insert into %1 (OGRENCIID, TARIH, SUBENO, DONEMID) values "
                                "(:o, '2024-11-06', '1', :d)")
                     .arg(tur->tablo),
                 {{"o", f.can}, {"d", f.donem}});
    std::unique_ptr<GozlemListesi> g;
    if (tur == &anekdotTuru())
      g = std::make_unique<TfrmAnekdotFormu>(f.baglanti());
    else
      g = std::make_unique<TfrmSistematikGozlemFormu>(f.baglanti());
    acilinca<GozlemKarti>([&](GozlemKarti *k) {
      report::Report r;
      QVERIFY(k->raporuHazirla(r));
      const QString t = metin(r, tur->tablo + ".pdf");
      QVERIFY2(t.contains(tur->ustBaslik), qPrintable(t));
      QVERIFY(t.contains("Can Işık"));
    });
    QVERIFY(g->Incele());
  }
}

// The class is declared in a .cpp file, so its moc output has to be included here for the Q_OBJECT
// code to be compiled and linked.
QTEST_MAIN(TstGelisim)
#include "tst_gelisim.moc"
