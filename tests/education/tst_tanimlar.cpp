// The definition screens for classes, education types and general lists, on
// a real database: what they list, what they store, what they refuse, and that
// nothing stays pending or changed in the data module after they close.

#include "data/dmodulkres.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "education/tfrmgeneltanimlar.h"
#include "education/tfrmtanimogrenimsekli.h"
#include "education/tfrmtanimsinif.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using ui::msg::Icon;

namespace {

const QString kSinifKullaniliyor = QStringLiteral(
    "Sınıfa Atanmış Öğrenciler Mevcut!\rÖncelikle Öğrenci Bilgilerini Silmelisiniz.");
const QString kSekilKullaniliyor =
    QStringLiteral("Öğrenim Şekli Öğrenciye Atanmış!\rÖncelikle Öğrenci Bilgilerini Silmelisiniz.");

// Two terms of branch "1" (the active one is the later), four classes in every
// state, two education types, three staff members of whom one is a working
// teacher, and a student placed in the old term's class.
struct Fixture {
  TestDatabase db;
  TdModulKres dm;
  int eskiDonem = 0, donem = 0;
  int papatya = 0, lale = 0, pasif = 0, eskiSinif = 0;
  int tamGun = 0, yarimGun = 0;
  int ogretmen = 0, ayrilan = 0, sekreter = 0;

  Fixture() {
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    kres::session().term = donem;
    papatya = ekle("insert into SINIFLAR (SINIFADI, DURUMU, DONEMID) values ('Papatya', 1, :d)"
                   " returning ID",
                   {{"d", donem}});
    lale = ekle("insert into SINIFLAR (SINIFADI) values ('Lale') returning ID");
    pasif = ekle("insert into SINIFLAR (SINIFADI, DURUMU) values ('Menekşe', 2) returning ID");
    eskiSinif = ekle("insert into SINIFLAR (SINIFADI, DURUMU, DONEMID) values ('Çiğdem', 1, :d)"
                     " returning ID",
                     {{"d", eskiDonem}});
    tamGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Tam Gün') returning ID");
    yarimGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Yarım Gün') returning ID");
    ogretmen = ekle("insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                    " ('Ayşe Öztürk', 0, 1) returning ID");
    ayrilan = ekle("insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                   " ('Şule Işık', 1, 1) returning ID");
    sekreter = ekle("insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                    " ('Gül Çelik', 0, 0) returning ID");
    // A student of the closed term keeps Çiğdem and "Tam Gün" in use.
    const int ogrenci =
        ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU) values ('Ali', 'Şen', '1', 1)"
             " returning ID");
    db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU, SUBENO)"
               " values (:o, :d, :s, :os, 'Tamamladı', '1')",
               {{"o", ogrenci}, {"d", eskiDonem}, {"s", eskiSinif}, {"os", tamGun}});
    db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Kuzey hattı', 'Güzergah')");
    db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Yıpranmış', 'Kitap Durumu')");
    db.execute("insert into GENELTANIMLAR (IZAHAT, TURU) values ('Yeni', 'Kitap Durumu')");

    QString hata;
    if (!dm.Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    dm.openSiniflar(donem);
    dm.tblOgrenimSekli->open();
    dm.tblGuzergah->open();
    ui::msg::script();
  }
  ~Fixture() { ui::msg::endScript(); }

  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }

  QStringList adlar(const fb::AbstractDataset &d, const QString &alan) const {
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r)
      out << d.value(r, alan).toString();
    out.sort();
    return out;
  }
  QStringList sakliSiniflar() {
    QStringList out;
    for (const QVariantMap &r : db.rows("select SINIFADI from SINIFLAR"))
      out << r.value("SINIFADI").toString();
    out.sort();
    return out;
  }
};

QStringList mesajlar() {
  QStringList out;
  for (const auto &s : ui::msg::shown())
    out << s.caption + QLatin1Char('|') + s.text;
  return out;
}

} // namespace

class TestTanimlar : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void ekranlarKayitli();
  void sinifListesiDonemeGore();
  void yeniSinifKaydedilirOrtakListeGorur();
  void aktifKutusuBirIkiSaklar();
  void tumKayitlarOrtakListeyiDegistirmez();
  void kapatBekleyeniGeriAlir();
  void kaydetHatasiEkraniAcikBirakir();
  void sinifSilme_data();
  void sinifSilme();
  void ogrenimSekli();
  void genelTanimlar();
  void ekranGoruntusu();
};

void TestTanimlar::ekranlarKayitli() {
  Fixture f;
  for (const char *ad : {"TfrmTanimSinif", "TfrmTanimOgrenimSekli", "TfrmGenelTanimlar"})
    QVERIFY2(kres::isScreenRegistered(QString::fromLatin1(ad)), ad);
  // The command table hands the list name over as "turu".
  std::unique_ptr<QWidget> w(kres::screenFactory("TfrmGenelTanimlar")
                                 ->create(nullptr, {{"turu", QStringLiteral("Güzergah")}}));
  auto *genel = qobject_cast<TfrmGenelTanimlar *>(w.get());
  QVERIFY(genel);
  QCOMPARE(genel->windowTitle(), QStringLiteral("Tanımlar"));
  QCOMPARE(f.adlar(*genel->tablo(), "IZAHAT"), QStringList{"Kuzey hattı"});
}

void TestTanimlar::sinifListesiDonemeGore() {
  Fixture f;
  TfrmTanimSinif ekran(f.dm.db, f.donem);
  QCOMPARE(ekran.windowTitle(), QStringLiteral("Sınıf Tanımları"));
  // Active or stateless, of no term or of the active term.
  QCOMPARE(f.adlar(*ekran.tablo(), "SINIFADI"), (QStringList{"Lale", "Papatya"}));
  // Only working teachers can be chosen.
  QCOMPARE(f.adlar(*ekran.tblOgretmen(), "ADISOYADI"), QStringList{"Ayşe Öztürk"});
  QCOMPARE(ekran.tblDonem()->rowCount(), 2);
  // A class whose teacher has left keeps the id and shows an empty cell.
  f.db.execute("update SINIFLAR set OGRETMEN = :p where ID = :id",
               {{"p", f.ayrilan}, {"id", f.lale}});
  ekran.tablo()->refresh();
  QVERIFY(ekran.tablo()->locateId(f.lale));
  const int r = ekran.tablo()->currentRow();
  QCOMPARE(ekran.tablo()->value(r, "OGRETMEN").toInt(), f.ayrilan);
  QCOMPARE(ekran.grid()->cellText(r, "OGRETMEN"), QString());
  // The old term's class shows in that term.
  TfrmTanimSinif eski(f.dm.db, f.eskiDonem);
  QCOMPARE(f.adlar(*eski.tablo(), "SINIFADI"), (QStringList{"Lale", "Çiğdem"}));
}

void TestTanimlar::yeniSinifKaydedilirOrtakListeGorur() {
  Fixture f;
  TfrmTanimSinif ekran(f.dm.db, f.donem);
  QVERIFY(ekran.yeniKayit());
  fb::Dataset *t = ekran.tablo();
  QCOMPARE(t->state(), fb::AbstractDataset::State::Insert);
  QVERIFY(t->value("ID").toInt() > 0); // taken from the generator at once
  QCOMPARE(t->value("DONEMID").toInt(), f.donem);
  t->setValue("SINIFADI", QStringLiteral("Gül"));
  t->setValue("OGRETMEN", f.ogretmen);
  t->setValue("KAPASITE", 18);
  QVERIFY(ekran.kaydet());
  QCOMPARE(ekran.result(), int(QDialog::Accepted));
  const auto rows = f.db.rows("select * from SINIFLAR where SINIFADI = 'Gül'");
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].value("DONEMID").toInt(), f.donem);
  QCOMPARE(rows[0].value("OGRETMEN").toInt(), f.ogretmen);
  QCOMPARE(rows[0].value("KAPASITE").toInt(), 18);
  QVERIFY(f.dm.tblSiniflar->locate("SINIFADI", QStringLiteral("Gül")));
  QVERIFY(ui::msg::shown().isEmpty());
}

void TestTanimlar::aktifKutusuBirIkiSaklar() {
  Fixture f;
  {
    TfrmTanimSinif ekran(f.dm.db, f.donem);
    QVERIFY(ekran.tablo()->locateId(f.lale)); // DURUMU empty: shown unticked
    const int r = ekran.tablo()->currentRow();
    const int aktif = 5;
    QAbstractItemModel *m = ekran.grid()->view()->model();
    QCOMPARE(m->headerData(aktif, Qt::Horizontal).toString(), QStringLiteral("Aktif"));
    QCOMPARE(m->index(r, aktif).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m->setData(m->index(r, aktif), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(ekran.tablo()->value(r, "DURUMU").toInt(), 1);
    QVERIFY(m->setData(m->index(r, aktif), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(ekran.kaydet());
  }
  QCOMPARE(f.db.scalar("select DURUMU from SINIFLAR where ID = :id", {{"id", f.lale}}).toInt(), 2);
  // Gone from the pickers and from the screen when next opened.
  QVERIFY(!f.dm.tblSiniflar->locateId(f.lale));
  TfrmTanimSinif yine(f.dm.db, f.donem);
  QCOMPARE(f.adlar(*yine.tablo(), "SINIFADI"), QStringList{"Papatya"});
}

void TestTanimlar::tumKayitlarOrtakListeyiDegistirmez() {
  Fixture f;
  {
    TfrmTanimSinif ekran(f.dm.db, f.donem);
    QVERIFY(ekran.dugme(QStringLiteral("Tüm Kayıtlar")));
    QVERIFY(ekran.tumKayitlar());
    QCOMPARE(f.adlar(*ekran.tablo(), "SINIFADI"),
             (QStringList{"Lale", "Menekşe", "Papatya", "Çiğdem"}));
    // The inactive class can be edited again and made active.
    QVERIFY(ekran.tablo()->locateId(f.pasif));
    ekran.tablo()->setValue("DURUMU", 1);
    QVERIFY(ekran.kaydet());
  }
  // The shared list shows the active term's usable classes, now with Menekşe,
  // and never the other term's class.
  QCOMPARE(f.dm.tblSiniflar->param("donem").toInt(), f.donem);
  QCOMPARE(f.adlar(*f.dm.tblSiniflar, "SINIFADI"), (QStringList{"Lale", "Menekşe", "Papatya"}));

  // Closed without saving: the shared list is still the usual one.
  {
    TfrmTanimSinif ekran(f.dm.db, f.donem);
    QVERIFY(ekran.tumKayitlar());
    ekran.kapat();
  }
  QCOMPARE(f.adlar(*f.dm.tblSiniflar, "SINIFADI"), (QStringList{"Lale", "Menekşe", "Papatya"}));
}

void TestTanimlar::kapatBekleyeniGeriAlir() {
  Fixture f;
  const QStringList once = f.sakliSiniflar();
  for (int yol = 0; yol < 3; ++yol) { // "Kapat", Esc, destroyed while open
    auto ekran = std::make_unique<TfrmTanimSinif>(f.dm.db, f.donem);
    ekran->show();
    QVERIFY(ekran->tablo()->locateId(f.papatya));
    ekran->tablo()->setValue("SINIFADI", QStringLiteral("Değişti"));
    QVERIFY(ekran->yeniKayit()); // posts the edited row
    ekran->tablo()->setValue("SINIFADI", QStringLiteral("Yeni"));
    ekran->tablo()->post();
    if (yol == 0)
      ekran->kapat();
    else if (yol == 1)
      QTest::keyClick(ekran.get(), Qt::Key_Escape);
    if (yol < 2)
      QCOMPARE(ekran->result(), int(QDialog::Rejected));
    ekran.reset();
    // Nothing pending anywhere: not even the shared transaction's commit
    // stores the screen's rows.
    f.dm.tr.commit();
    QCOMPARE(f.sakliSiniflar(), once);
  }
  QCOMPARE(f.adlar(*f.dm.tblSiniflar, "SINIFADI"), (QStringList{"Lale", "Papatya"}));
}

void TestTanimlar::kaydetHatasiEkraniAcikBirakir() {
  Fixture f;
  TfrmTanimSinif ekran(f.dm.db, f.donem);
  ekran.show();
  QVERIFY(ekran.yeniKayit());
  ekran.tablo()->setValue("SINIFADI", QString(61, QLatin1Char('A'))); // over VARCHAR(60)
  QVERIFY(!ekran.kaydet());
  QVERIFY(ekran.isVisible());
  QCOMPARE(ekran.tablo()->state(), fb::AbstractDataset::State::Insert);
  QCOMPARE(ui::msg::shown().size(), 1);
  QCOMPARE(ui::msg::shown()[0].icon, Icon::Critical);
  // Corrected, it saves.
  ekran.tablo()->setValue("SINIFADI", QStringLiteral("Karanfil"));
  QVERIFY(ekran.kaydet());
  QCOMPARE(f.db.scalar("select count(*) from SINIFLAR where SINIFADI = 'Karanfil'").toInt(), 1);
}

void TestTanimlar::sinifSilme_data() {
  QTest::addColumn<QString>("sinif");
  QTest::addColumn<QList<bool>>("cevaplar");
  QTest::addColumn<bool>("silindi");
  QTest::addColumn<QStringList>("gosterilen");
  const QString soru = QStringLiteral("Onay|Silmek İstiyor musunuz?");
  QTest::newRow("kullanilmayan, Evet") << "Lale" << QList<bool>{true} << true << QStringList{soru};
  QTest::newRow("kullanilmayan, Hayır")
      << "Lale" << QList<bool>{false} << false << QStringList{soru};
  // Used by a student of a long closed term: refused before any question.
  QTest::newRow("eski dönemde kullanılan")
      << "Çiğdem" << QList<bool>{true} << false << QStringList{"Onay|" + kSinifKullaniliyor};
}

void TestTanimlar::sinifSilme() {
  QFETCH(QString, sinif);
  QFETCH(QList<bool>, cevaplar);
  QFETCH(bool, silindi);
  QFETCH(QStringList, gosterilen);
  Fixture f;
  TfrmTanimSinif ekran(f.dm.db, f.donem);
  QVERIFY(ekran.tumKayitlar());
  QVERIFY(ekran.tablo()->locate("SINIFADI", sinif));
  ui::msg::script(cevaplar);
  QVERIFY(ekran.sil());
  QCOMPARE(mesajlar(), gosterilen);
  QCOMPARE(ui::msg::shown()[0].icon, Icon::Warning);
  // A confirmed delete is stored at once, while the screen is still open.
  QCOMPARE(f.db.scalar("select count(*) from SINIFLAR where SINIFADI = :a", {{"a", sinif}}).toInt(),
           silindi ? 0 : 1);
  QCOMPARE(ekran.tablo()->locate("SINIFADI", sinif), !silindi);
  QCOMPARE(f.dm.tblSiniflar->locate("SINIFADI", sinif), !silindi && sinif == "Lale");
}

void TestTanimlar::ogrenimSekli() {
  Fixture f;
  {
    TfrmTanimOgrenimSekli ekran(f.dm.db);
    QCOMPARE(ekran.windowTitle(), QStringLiteral("Öğrenim Şekli Tanımları"));
    QCOMPARE(f.adlar(*ekran.tablo(), "OGRENIMSEKLI"), (QStringList{"Tam Gün", "Yarım Gün"}));
    // In use in a closed term: refused, nothing asked.
    QVERIFY(ekran.tablo()->locateId(f.tamGun));
    QVERIFY(ekran.sil());
    QCOMPARE(mesajlar(), QStringList{"Onay|" + kSekilKullaniliyor});
    QCOMPARE(ui::msg::shown()[0].icon, Icon::Warning);
    QCOMPARE(f.db.scalar("select count(*) from OGRENIMSEKLI").toInt(), 2);
    // Unused: asked, deleted and stored at once.
    ui::msg::clearShown();
    ui::msg::script({true});
    QVERIFY(ekran.tablo()->locateId(f.yarimGun));
    QVERIFY(ekran.sil());
    QCOMPARE(mesajlar(), QStringList{"Onay|Silmek İstiyor musunuz?"});
    QCOMPARE(f.db.scalar("select count(*) from OGRENIMSEKLI where ID = :id", {{"id", f.yarimGun}})
                 .toInt(),
             0);
    QVERIFY(!f.dm.tblOgrenimSekli->locateId(f.yarimGun));
    // A new type gets its ID from the database.
    QVERIFY(ekran.yeniKayit());
    ekran.tablo()->setValue("OGRENIMSEKLI", QStringLiteral("Sabahçı"));
    ekran.tablo()->setValue("ACIKLAMA", QStringLiteral("08:00-12:30"));
    QVERIFY(ekran.kaydet());
  }
  const auto rows = f.db.rows("select * from OGRENIMSEKLI where OGRENIMSEKLI = 'Sabahçı'");
  QCOMPARE(rows.size(), 1);
  QVERIFY(rows[0].value("ID").toInt() > 0);
  QCOMPARE(rows[0].value("ACIKLAMA").toString(), QStringLiteral("08:00-12:30"));
  QVERIFY(f.dm.tblOgrenimSekli->locate("OGRENIMSEKLI", QStringLiteral("Sabahçı")));
}

void TestTanimlar::genelTanimlar() {
  Fixture f;
  {
    TfrmGenelTanimlar ekran(f.dm.db, QStringLiteral("Kitap Durumu"));
    QCOMPARE(f.adlar(*ekran.tablo(), "IZAHAT"), (QStringList{"Yeni", "Yıpranmış"}));
    QVERIFY(ekran.yeniKayit());
    ekran.tablo()->setValue("IZAHAT", QStringLiteral("Kayıp"));
    // Deleted without a use check; the question alone is asked.
    ui::msg::script({true});
    QVERIFY(ekran.tablo()->locate("IZAHAT", QStringLiteral("Yıpranmış")));
    QVERIFY(ekran.sil());
    QCOMPARE(mesajlar(), QStringList{"Onay|Silmek İstiyor musunuz?"});
    QVERIFY(ekran.tablo()->locate("IZAHAT", QStringLiteral("Kayıp")));
    QVERIFY(ekran.kaydet());
  }
  const auto rows = f.db.rows("select IZAHAT, TURU from GENELTANIMLAR where TURU <> 'Güzergah'"
                              " order by IZAHAT");
  QCOMPARE(rows.size(), 2);
  QCOMPARE(rows[0].value("IZAHAT").toString(), QStringLiteral("Kayıp"));
  QCOMPARE(rows[0].value("TURU").toString(), QStringLiteral("Kitap Durumu"));
  QCOMPARE(rows[1].value("IZAHAT").toString(), QStringLiteral("Yeni"));

  // A new route is seen by the shared route list after "Kaydet".
  {
    TfrmGenelTanimlar ekran(f.dm.db, QStringLiteral("Güzergah"));
    QVERIFY(ekran.yeniKayit());
    ekran.tablo()->setValue("IZAHAT", QStringLiteral("Güney hattı"));
    QVERIFY(ekran.kaydet());
  }
  QCOMPARE(f.adlar(*f.dm.tblGuzergah, "IZAHAT"), (QStringList{"Güney hattı", "Kuzey hattı"}));
}

// With YUVA_EKRAN_GORUNTUSU set to a folder, a picture of the class screen and
// of its refusal message is left there to look at.
void TestTanimlar::ekranGoruntusu() {
  const QString klasor = qEnvironmentVariable("YUVA_EKRAN_GORUNTUSU");
  if (klasor.isEmpty())
    QSKIP("YUVA_EKRAN_GORUNTUSU is not set");
  Fixture f;
  TfrmTanimSinif ekran(f.dm.db, f.donem);
  ekran.tumKayitlar();
  ekran.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ekran));
  QVERIFY(ekran.grab().save(klasor + "/siniflar.png"));
  ui::msg::endScript();
  QTimer::singleShot(300, [&] {
    if (QWidget *kutu = QApplication::activeModalWidget()) {
      kutu->grab().save(klasor + "/mesaj.png");
      kutu->close();
    }
  });
  QVERIFY(ekran.tablo()->locateId(f.eskiSinif));
  ekran.sil();
  QVERIFY(QFile::exists(klasor + "/mesaj.png"));
}

QTEST_MAIN(TestTanimlar)
#include "tst_tanimlar.moc"
