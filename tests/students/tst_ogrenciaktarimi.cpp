// The student import from spreadsheet and CSV files made by the program's own
// writers, its refusals, and the transfer between institutions, against a
// real database; what is stored is read back by plain SQL.

#include "data/fb/dataset.h"
#include "formats/reader.h"
#include "formats/writer.h"
#include "ogrencifixture.h"
#include "students/excelverial.h"
#include "students/kurumaktar.h"
#include "students/ogrenciaktarimi.h"
#include "ui/dialogs.h"
#include "ui/editors.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace aktarim = kres::aktarim;

class TestOgrenciAktarimi : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void aktarir_data();
  void aktarir();
  void baslikSatiriDaAktarilir();
  void sinifVeOgrenimSekli();
  void kotuGirdi_data();
  void kotuGirdi();
  void ayniDosyaIkiKez();
  void iptalHicbirSeyBirakmaz();
  void transfer();
  void transferReddeder();
};

namespace {

// Columns: Adı, Soyadı, Doğum Tarihi, Anne, Anne Tel., Baba, Servis.
formats::Table sinifListesi() {
  formats::Table t;
  t.title = "Sınıf Listesi";
  for (const char *c : {"Adı", "Soyadı", "Doğum Tarihi", "Anne", "Anne Tel", "Baba", "Servis"})
    t.columns << formats::Column{QString::fromUtf8(c)};
  t.rows << QVariantList{"Işıl",
                         "Çağlayan",
                         QDate(2020, 3, 14),
                         "Şükran Çağlayan",
                         "0532 111 22 33",
                         "Ömer Çağlayan",
                         1}
         << QVariantList{"İpek", "Güneş", QDate(2019, 12, 1), "Gülşen Güneş", {}, "Ilgaz Güneş", 0}
         << QVariantList{"Ümit", "Doğan", {}, {}, {}, {}, {}}
         << QVariantList{} // an empty row ends the list
         << QVariantList{"Sonra", "Gelen", {}, {}, {}, {}, {}};
  return t;
}

aktarim::Ayar ayar(int baslangic = 2) {
  aktarim::Ayar a;
  a.sutun("ADI") = 1;
  a.sutun("SOYADI") = 2;
  a.sutun("DOGUMTARIHI") = 3;
  a.sutun("ADISOYADI", aktarim::Tablo::Anne) = 4;
  a.sutun("CEPTELEFONU", aktarim::Tablo::Anne) = 5;
  a.sutun("ADISOYADI", aktarim::Tablo::Baba) = 6;
  a.sutun("SERVISLI") = 7;
  a.baslangic = baslangic;
  return a;
}

struct Aktarim : OgrenciFixture {
  QTemporaryDir klasor;
  std::unique_ptr<TfrmExcelVeriAl> ekran;
  QList<QList<aktarim::Satir>> onizlenen;
  bool onay = true;

  Aktarim() {
    TfrmExcelVeriAl::setOnizlemeCevabi([this](const QList<aktarim::Satir> &s) {
      onizlenen << s;
      return onay;
    });
  }
  ~Aktarim() {
    ekran.reset();
    TfrmExcelVeriAl::setOnizlemeCevabi({});
  }
  QString dosya(const formats::Table &t, formats::Kind tur, const QString &ad = "liste") {
    const QString yol = klasor.filePath(ad + "." + formats::extension(tur));
    formats::writeTable(t, yol, tur);
    return yol;
  }
  TfrmExcelVeriAl &ac(const aktarim::Ayar &a) {
    ekran = std::make_unique<TfrmExcelVeriAl>(db.connection());
    for (int i = 0; i < a.sutunlar.size(); ++i)
      ekran->sutun(i)->setNumber(a.sutunlar.at(i) > 0 ? std::optional<int>(a.sutunlar.at(i))
                                                      : std::nullopt);
    ekran->baslangic()->setNumber(a.baslangic > 0 ? std::optional<int>(a.baslangic) : std::nullopt);
    return *ekran;
  }
  // Runs "Aktar" on the file; the messages shown.
  QStringList aktar(const QString &yol, const aktarim::Ayar &a) {
    ac(a);
    ui::dialogs::script({yol});
    ekran->Aktar();
    basliklar.clear();
    for (const auto &m : ui::msg::shown())
      basliklar << m.caption;
    return mesajlar();
  }
  QStringList basliklar; // of the messages of the last aktar()
  int sayi(const char *tablo) {
    return db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tablo))).toInt();
  }
};

} // namespace

void TestOgrenciAktarimi::init() {
  ui::dialogs::script({});
}

void TestOgrenciAktarimi::cleanup() {
  ui::dialogs::endScript();
}

void TestOgrenciAktarimi::aktarir_data() {
  QTest::addColumn<QString>("tur");
  QTest::newRow("xls") << "xls";
  QTest::newRow("xlsx") << "xlsx";
  QTest::newRow("csv utf-8") << "csv";
  QTest::newRow("csv windows-1254") << "csv1254";
}

void TestOgrenciAktarimi::aktarir() {
  QFETCH(QString, tur);
  Aktarim f;
  QString yol;
  if (tur == "csv1254") {
    // As an older spreadsheet program saves it: Turkish code page, ";".
    QString metin = "Adı;Soyadı;Doğum Tarihi;Anne;Anne Tel;Baba;Servis\r\n"
                    "Işıl;Çağlayan;14.03.2020;Şükran Çağlayan;0532 111 22 33;Ömer Çağlayan;1\r\n"
                    "İpek;Güneş;01.12.2019;Gülşen Güneş;;Ilgaz Güneş;0\r\n"
                    "Ümit;Doğan;;;;;\r\n"
                    "\r\n"
                    "Sonra;Gelen;;;;;\r\n";
    yol = f.klasor.filePath("liste.csv");
    QFile d(yol);
    QVERIFY(d.open(QIODevice::WriteOnly));
    QStringEncoder e("windows-1254");
    d.write(e.encode(metin));
  } else {
    yol = f.dosya(sinifListesi(), *formats::kindFromKey(tur));
  }
  const QStringList m = f.aktar(yol, ayar());
  QCOMPARE(m, QStringList{"Aktarım Tamamlandı\r3 öğrenci eklendi."});
  QCOMPARE(f.onizlenen.size(), 1);
  QCOMPARE(f.onizlenen.first().size(), 3);

  const auto rows = f.db.rows(
      "select O.ADI, O.SOYADI, O.DOGUMTARIHI, O.SERVISLI, O.SUBENO, O.KAYDIALAN, O.KAYITTURU,"
      " A.ADISOYADI as ANNE, A.CEPTELEFONU as ANNETEL, B.ADISOYADI as BABA,"
      " (select count(*) from DONEMOGRENCI D where D.OGRENCIID = O.ID and D.DONEM = :d) as KAYIT"
      " from OGRENCI O join ANNEBILGISI A on A.OGRENCIID = O.ID"
      " join BABABILGISI B on B.OGRENCIID = O.ID order by O.ID",
      {{"d", f.donem}});
  QCOMPARE(rows.size(), 3);
  QCOMPARE(rows.at(0).value("ADI").toString(), QString("Işıl"));
  QCOMPARE(rows.at(0).value("SOYADI").toString(), QString("Çağlayan"));
  QCOMPARE(rows.at(0).value("DOGUMTARIHI").toDate(), QDate(2020, 3, 14));
  QCOMPARE(rows.at(0).value("SERVISLI").toInt(), 1);
  QCOMPARE(rows.at(0).value("ANNE").toString(), QString("Şükran Çağlayan"));
  QCOMPARE(rows.at(0).value("ANNETEL").toString(), QString("0532 111 22 33"));
  QCOMPARE(rows.at(0).value("BABA").toString(), QString("Ömer Çağlayan"));
  QCOMPARE(rows.at(1).value("ADI").toString(), QString("İpek"));
  QCOMPARE(rows.at(1).value("DOGUMTARIHI").toDate(), QDate(2019, 12, 1));
  QCOMPARE(rows.at(1).value("SERVISLI").toInt(), 0);
  QVERIFY(rows.at(1).value("ANNETEL").isNull());
  QCOMPARE(rows.at(2).value("ADI").toString(), QString("Ümit"));
  QVERIFY(rows.at(2).value("DOGUMTARIHI").isNull());
  QVERIFY(rows.at(2).value("ANNE").isNull()); // an empty mother row
  for (const auto &r : rows) {
    QCOMPARE(r.value("SUBENO").toString(), QString("1"));
    QCOMPARE(r.value("KAYDIALAN").toString(), QString("MERVE"));
    QCOMPARE(r.value("KAYITTURU").toInt(), 1);
    QCOMPARE(r.value("KAYIT").toInt(), 1);
  }
  // Without a class or an education type no class placement is made.
  QCOMPARE(f.sayi("EGITIMLER"), 0);
}

void TestOgrenciAktarimi::baslikSatiriDaAktarilir() {
  Aktarim f;
  aktarim::Ayar a;
  a.sutun("ADI") = 1;
  a.sutun("SOYADI") = 2;
  a.baslangic = 1;
  f.aktar(f.dosya(sinifListesi(), formats::Kind::Xlsx), a);
  QCOMPARE(f.sayi("OGRENCI"), 4);
  QCOMPARE(f.db.scalar("select count(*) from OGRENCI where ADI = 'Adı'").toInt(), 1);
}

void TestOgrenciAktarimi::sinifVeOgrenimSekli() {
  Aktarim f;
  formats::Table t;
  t.columns = {{"Adı"}, {"Soyadı"}, {"No"}};
  t.rows << QVariantList{"Can", "Er", "118"};
  aktarim::Ayar a;
  a.sutun("ADI") = 1;
  a.sutun("SOYADI") = 2;
  a.sutun("OKULNO") = 3;
  a.baslangic = 2;
  TfrmExcelVeriAl &e = f.ac(a);
  QVERIFY(e.sinif()->count() >= 1);
  e.sinif()->setCurrentIndex(e.sinif()->findText("Papatya"));
  e.ogrenimSekli()->setCurrentIndex(0);
  ui::dialogs::script({f.dosya(t, formats::Kind::Xls)});
  e.Aktar();
  const auto r =
      f.db.rows("select E.DONEMI, E.SUBENO, E.SINIFI, E.OGRENIMSEKLI, E.DURUMU, E.OKULNO,"
                " E.KAYDIALAN from EGITIMLER E join OGRENCI O on O.ID = E.OGRENCIID");
  QCOMPARE(r.size(), 1);
  QCOMPARE(r.first().value("DONEMI").toInt(), f.donem);
  QCOMPARE(r.first().value("SINIFI").toInt(), f.papatya);
  QCOMPARE(r.first().value("OGRENIMSEKLI").toInt(), f.tamGun);
  QCOMPARE(r.first().value("DURUMU").toString(), QString("Devam Ediyor"));
  QCOMPARE(r.first().value("OKULNO").toString(), QString("118"));
  QCOMPARE(r.first().value("SUBENO").toString(), QString("1"));
  QCOMPARE(r.first().value("KAYDIALAN").toString(), QString("MERVE"));
}

void TestOgrenciAktarimi::kotuGirdi_data() {
  QTest::addColumn<QString>("durum");
  QTest::addColumn<QString>("mesaj");
  QTest::addColumn<bool>("dosyaSoruldu");
  QTest::newRow("adı sütunu yok") << "adi0"
                                  << "\"Adı\" Sütun Numarasını Girmediniz!" << false;
  QTest::newRow("başlangıç yok") << "baslangic0"
                                 << "Aktarım Başlangıç Satırını Seçmediniz!" << false;
  QTest::newRow("bozuk dosya") << "bozuk"
                               << "dosyası okunamadı" << true;
  QTest::newRow("boş sayfa") << "bos"
                             << "Dosyanın ilk sayfası boş." << true;
  QTest::newRow("başlangıç sonda")
      << "sonda"
      << "Aktarım başlangıç satırı (40) sayfanın son dolu satırından (6) sonra." << true;
  QTest::newRow("tarih yerine metin")
      << "tarih"
      << "3. satır, 3. sütun (\"Doğum Tarihi\"): \"geçen bahar\" bir tarih değil." << true;
  QTest::newRow("uzun ad") << "uzun"
                           << "4. satır, 1. sütun (\"Adı\"): metin 61 karakter, bu alan en çok "
                              "60 karakter alır."
                           << true;
  QTest::newRow("saklanamayan karakter")
      << "karakter"
      << "2. satır, 6. sütun (\"Baba İsim\"): \"✓\" karakteri kaydedilemez." << true;
  QTest::newRow("servis") << "servis"
                          << "2. satır, 7. sütun (\"Servis Kullanımı\"): \"evet\" yerine 1 ya da 0 "
                             "yazılmalı."
                          << true;
}

// Refused before anything is written: a Turkish message naming what is wrong
// (the row and the column for a cell) and no student, parent or enrolment.
void TestOgrenciAktarimi::kotuGirdi() {
  QFETCH(QString, durum);
  QFETCH(QString, mesaj);
  QFETCH(bool, dosyaSoruldu);
  Aktarim f;
  formats::Table t = sinifListesi();
  aktarim::Ayar a = ayar();
  formats::Kind tur = formats::Kind::Xls;
  QString yol;
  if (durum == "adi0")
    a.sutun("ADI") = 0;
  else if (durum == "baslangic0")
    a.baslangic = 0;
  else if (durum == "bos")
    t.rows.clear(), t.columns.clear();
  else if (durum == "sonda")
    a.baslangic = 40;
  else if (durum == "tarih")
    t.rows[1][2] = "geçen bahar";
  else if (durum == "uzun")
    t.rows[2][0] = QString(61, QChar(u'ş'));
  else if (durum == "karakter")
    t.rows[0][5] = "Ömer ✓";
  else if (durum == "servis")
    t.rows[0][6] = "evet";
  if (durum == "bozuk") {
    yol = f.klasor.filePath("bozuk.xls");
    QFile d(yol);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(300, '\x07'));
  } else if (durum == "bos") {
    yol = f.dosya(t, formats::Kind::Xlsx);
  } else {
    yol = f.dosya(t, tur);
  }
  const QStringList m = f.aktar(yol, a);
  QCOMPARE(m.size(), 1);
  QVERIFY2(m.first().contains(mesaj), qPrintable(m.first()));
  if (dosyaSoruldu)
    QVERIFY2(m.first().contains("Hiçbir öğrenci aktarılmadı."), qPrintable(m.first()));
  QCOMPARE(ui::dialogs::asked().size(), dosyaSoruldu ? 1 : 0);
  QCOMPARE(f.basliklar, QStringList{"Uyarı"});
  QVERIFY(f.onizlenen.isEmpty());
  QCOMPARE(f.sayi("OGRENCI") + f.sayi("ANNEBILGISI") + f.sayi("BABABILGISI") +
               f.sayi("DONEMOGRENCI"),
           0);
}

// Importing the same file twice is allowed; the second preview marks the
// rows already in the term by name and birth date.
void TestOgrenciAktarimi::ayniDosyaIkiKez() {
  Aktarim f;
  const QString yol = f.dosya(sinifListesi(), formats::Kind::Xlsx);
  f.ogrenci({"UMUT", "Başka", "Devam Ediyor"});
  f.aktar(yol, ayar());
  QVERIFY(!f.onizlenen.last().at(0).kayitliAyni);
  f.aktar(yol, ayar());
  const QList<aktarim::Satir> &s = f.onizlenen.last();
  QVERIFY(s.at(0).kayitliAyni); // "Işıl Çağlayan", 14.03.2020
  QVERIFY(s.at(1).kayitliAyni);
  QVERIFY(s.at(2).kayitliAyni); // no birth date on either side
  QCOMPARE(f.sayi("OGRENCI"), 7);
  // "Vazgeç" on the preview writes nothing.
  f.onay = false;
  QCOMPARE(f.aktar(yol, ayar()), QStringList());
  QCOMPARE(f.sayi("OGRENCI"), 7);
}

// All or nothing: an import stopped after its first student leaves none of
// its rows once the transaction is rolled back.
void TestOgrenciAktarimi::iptalHicbirSeyBirakmaz() {
  Aktarim f;
  const formats::Sheet sayfa = [&] {
    formats::Sheet s;
    s.rows = {{"Ali", "Ak"}, {"Veli", "Kara"}, {"Ayşe", "Gül"}};
    return s;
  }();
  aktarim::Ayar a;
  a.sutun("ADI") = 1;
  a.sutun("SOYADI") = 2;
  a.ogrenimSekli = f.tamGun;
  fb::Transaction tr(f.db.connection());
  const auto satirlar = aktarim::satirlariOku(sayfa, a, aktarim::sutunUzunluklari(tr));
  QCOMPARE(satirlar.size(), 3);
  int sorulan = 0;
  const int yazilan = aktarim::yaz(tr, satirlar, a, f.donem, "1", "MERVE", [&](int n) {
    ++sorulan;
    return n < 1;
  });
  QCOMPARE(yazilan, 1);
  QCOMPARE(sorulan, 1);
  tr.rollback();
  QCOMPARE(f.sayi("OGRENCI") + f.sayi("ANNEBILGISI") + f.sayi("BABABILGISI") +
               f.sayi("DONEMOGRENCI") + f.sayi("EGITIMLER"),
           0);
}

namespace {

struct Transfer : OgrenciFixture {
  int ogrenciId = 0, yeniDonem = 0;
  Transfer() {
    db.execute("insert into KURUM (ID, SUBENO, SUBE, SIRKETADI) values (1, '1', 'Merkez',"
               " 'Minik Adımlar Bornova')");
    db.execute("insert into KURUM (ID, SUBENO, SUBE, SIRKETADI) values (2, '2', 'Karşıyaka',"
               " 'Minik Adımlar Karşıyaka')");
    yeniDonem = digerSubeDonemi;
    OgrenciSatiri o{"Işık", "Yılmaz", "Devam Ediyor"};
    o.sinif = lale;
    ogrenciId = ogrenci(o);
  }
  int say(const QString &sql) { return db.scalar(sql, {{"o", ogrenciId}}).toInt(); }
};

} // namespace

void TestOgrenciAktarimi::transfer() {
  Transfer f;
  {
    TfrmKurumAktar t(f.db.connection(), f.ogrenciId);
    t.kurum()->setCurrentIndex(1);
    QCOMPARE(t.donem()->count(), 1); // the terms of branch "2"
    t.donem()->setCurrentIndex(0);
    ui::msg::script({false});
    t.Kaydet();
    QCOMPARE(f.mesajlar(), QStringList{"Kurumlar Arası Transferi Onaylıyor musunuz?"});
    QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :o"), 1);
    ui::msg::script({true});
    t.Kaydet();
    QCOMPARE(f.mesajlar(),
             (QStringList{"Kurumlar Arası Transferi Onaylıyor musunuz?", "İşlem Tamamlandı"}));
    QCOMPARE(t.result(), int(QDialog::Accepted));
  }
  QCOMPARE(f.db.scalar("select SUBENO from OGRENCI where ID = :o", {{"o", f.ogrenciId}}).toString(),
           QString("2"));
  // The old enrolment stays; the new term's is written; the class placement
  // moved with its class and status.
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :o"), 2);
  const auto e = f.db.rows("select DONEMI, SUBENO, SINIFI, DURUMU from EGITIMLER where"
                           " OGRENCIID = :o",
                           {{"o", f.ogrenciId}});
  QCOMPARE(e.size(), 1);
  QCOMPARE(e.first().value("DONEMI").toInt(), f.yeniDonem);
  QCOMPARE(e.first().value("SUBENO").toString(), QString("2"));
  QCOMPARE(e.first().value("SINIFI").toInt(), f.lale);
  QCOMPARE(e.first().value("DURUMU").toString(), QString("Devam Ediyor"));

  // Moved again to a term it is enrolled in already: no second enrolment.
  fb::Transaction tr(f.db.connection());
  kres::kurumaAktar(tr, f.ogrenciId, "2", f.yeniDonem, f.donem);
  tr.commit();
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :o"), 2);
  QCOMPARE(f.say("select count(*) from EGITIMLER where OGRENCIID = :o"), 1);
}

void TestOgrenciAktarimi::transferReddeder() {
  Transfer f;
  TfrmKurumAktar t(f.db.connection(), f.ogrenciId);
  ui::msg::script({true});
  t.Kaydet();
  QCOMPARE(f.sonMesaj().caption, QString("Uyarı"));
  QCOMPARE(f.mesajlar(), QStringList{"Aktarılacak Kurumu Seçmediniz!"});
  t.kurum()->setCurrentIndex(1);
  t.Kaydet();
  const auto l = ui::msg::shown();
  QCOMPARE(l.size(), 1);
  QCOMPARE(l.first().text, QString("Aktarılacak Dönemi Seçmediniz!"));
  QCOMPARE(l.first().caption, QString("Uyarı"));
  QCOMPARE(ui::msg::pendingAnswers(), 1); // no question was asked
  QCOMPARE(f.say("select count(*) from DONEMOGRENCI where OGRENCIID = :o"), 1);
  QCOMPARE(f.db.scalar("select SUBENO from OGRENCI where ID = :o", {{"o", f.ogrenciId}}).toString(),
           QString("1"));
}

QTEST_MAIN(TestOgrenciAktarimi)
#include "tst_ogrenciaktarimi.moc"
