// Missing documents: the catalogue, a student's list and the report, against
// a real database; what each command leaves stored is read back by plain SQL.

#include "data/fb/dataset.h"
#include "ogrencifixture.h"
#include "raporyakala.h"
#include "students/eksikevrak.h"
#include "ui/editors.h"

#include <QtTest>

class TestEksikEvrak : public QObject {
  Q_OBJECT
private slots:
  void katalog();
  void ogrencininEvraklari();
  void kapatGeriAlir();
  void rapor();
};

namespace {

struct Evrak : OgrenciFixture {
  int ekleEvrak(const QString &ad) {
    return ekle("insert into EVRAKTANIM (EVRAKADI) values (:a) returning ID", {{"a", ad}});
  }
  QStringList eksikler(int ogrenciId) {
    QStringList l;
    for (const auto &r : db.rows("select EVRAKADI from OGRENCI_EKSIKEVRAKLAR where OGRENCIID = :o"
                                 " order by ID",
                                 {{"o", ogrenciId}}))
      l << r.value("EVRAKADI").toString();
    return l;
  }
};

} // namespace

void TestEksikEvrak::katalog() {
  Evrak f;
  f.ekleEvrak("Nüfus Cüzdanı Fotokopisi");
  {
    TfrmEksikEvraklar e(f.db.connection());
    QCOMPARE(e.tblEvrak()->rowCount(), 1);
    e.YeniKayit();
    e.tblEvrak()->setValue("EVRAKADI", "Aşı Kartı");
    e.Kaydet();
    QCOMPARE(e.result(), int(QDialog::Accepted));
  }
  QCOMPARE(f.db.scalar("select count(*) from EVRAKTANIM where EVRAKADI = 'Aşı Kartı'").toInt(), 1);

  // "Sil": "Hayır" keeps the row, "Evet" deletes it at once, before closing.
  {
    TfrmEksikEvraklar e(f.db.connection());
    QVERIFY(e.tblEvrak()->locate("EVRAKADI", "Aşı Kartı"));
    ui::msg::script({false});
    e.Sil();
    QCOMPARE(f.sonMesaj().text, QString("Silmek İstiyor musunuz?"));
    QCOMPARE(f.sonMesaj().caption, QString("Onay"));
    QCOMPARE(f.db.scalar("select count(*) from EVRAKTANIM").toInt(), 2);
    ui::msg::script({true});
    e.Sil();
    QCOMPARE(f.db.scalar("select count(*) from EVRAKTANIM").toInt(), 1);
    // A new row typed and closed without "Kaydet" is not stored.
    e.YeniKayit();
    e.tblEvrak()->setValue("EVRAKADI", "Sağlık Raporu");
    e.reject();
  }
  QCOMPARE(f.db.scalar("select count(*) from EVRAKTANIM").toInt(), 1);
}

void TestEksikEvrak::ogrencininEvraklari() {
  Evrak f;
  const int ali = f.ogrenci({"Ali", "Öztürk", "Devam Ediyor"});
  const int nufus = f.ekleEvrak("Nüfus Cüzdanı");
  f.ekleEvrak("Aşı Kartı");
  f.ekleEvrak("Fotoğraf");
  {
    TfrmOgrenciEksikEvrak e(f.db.connection(), ali);
    QVERIFY(e.tblEvrak()->locate("EVRAKADI", "Aşı Kartı"));
    e.Ekle();
    e.Ekle(); // twice: one row
    QCOMPARE(e.tblEksik()->rowCount(), 1);
    e.TumunuEkle();
    QCOMPARE(e.tblEksik()->rowCount(), 3);
    QVERIFY(e.tblEksik()->locate("EVRAKADI", "Fotoğraf"));
    e.Cikar();
    e.Kaydet();
  }
  QCOMPARE(f.eksikler(ali), (QStringList{"Aşı Kartı", "Nüfus Cüzdanı"}));
  QVERIFY(f.mesajlar().isEmpty());

  // A catalogue entry renamed later: the student keeps the old name, and ">"
  // adds the new one as a row of its own.
  f.db.execute("update EVRAKTANIM set EVRAKADI = 'Nüfus Cüzdanı (Aslı)' where ID = :i",
               {{"i", nufus}});
  {
    TfrmOgrenciEksikEvrak e(f.db.connection(), ali);
    QVERIFY(e.tblEvrak()->locate("ID", nufus));
    e.Ekle();
    e.Kaydet();
  }
  QCOMPARE(f.eksikler(ali), (QStringList{"Aşı Kartı", "Nüfus Cüzdanı", "Nüfus Cüzdanı (Aslı)"}));
  {
    TfrmOgrenciEksikEvrak e(f.db.connection(), ali);
    e.TumunuCikar();
    QVERIFY(e.tblEksik()->isEmpty());
    e.Kaydet();
  }
  QVERIFY(f.eksikler(ali).isEmpty());
}

// "Kapat" drops what was added and removed; no later commit of any other
// transaction stores it.
void TestEksikEvrak::kapatGeriAlir() {
  Evrak f;
  const int ali = f.ogrenci({"Ali", "Öztürk", "Devam Ediyor"});
  f.ekleEvrak("Aşı Kartı");
  f.db.execute("insert into OGRENCI_EKSIKEVRAKLAR (OGRENCIID, EVRAKADI) values (:o, 'Fotoğraf')",
               {{"o", ali}});
  {
    TfrmOgrenciEksikEvrak e(f.db.connection(), ali);
    e.TumunuEkle();
    QVERIFY(e.tblEksik()->locate("EVRAKADI", "Fotoğraf"));
    e.Cikar();
    e.reject();
  }
  f.db.transaction().commit();
  QCOMPARE(f.eksikler(ali), QStringList{"Fotoğraf"});
}

void TestEksikEvrak::rapor() {
  Evrak f;
  f.db.execute("insert into KURUM (ID, SUBENO, SUBE, SIRKETADI) values (1, '1', 'Merkez',"
               " 'Minik Adımlar')");
  f.db.execute("insert into KURUM (ID, SUBENO, SUBE, SIRKETADI) values (2, '2', 'Karşıyaka',"
               " 'Minik Adımlar')");
  RaporYakala yakala(f.db);
  const int ayse = f.ogrenci({"Ayşe", "Çelik", "Devam Ediyor"});
  const int ilker = f.ogrenci({"İlker", "Şahin", "Devam Ediyor"});
  f.ogrenci({"Ömer", "Eksiksiz", "Devam Ediyor"}); // no missing documents
  OgrenciSatiri baskaSube{"Gül", "Başka", "-"};
  baskaSube.sube = "2";
  const int gul = f.ogrenci(baskaSube); // enrolled in the term, another branch
  OgrenciSatiri onKayit{"Deniz", "Aday", "-"};
  onKayit.kayitTuru = 0;
  const int deniz = f.ogrenci(onKayit);
  OgrenciSatiri eski{"Eski", "Dönemli", "-"};
  eski.kayitli = false;
  eski.eskiDonem = true;
  const int eskiId = f.ogrenci(eski);
  for (int id : {ayse, ilker, gul, deniz, eskiId})
    f.db.execute("insert into OGRENCI_EKSIKEVRAKLAR (OGRENCIID, EVRAKADI) values (:o, 'Aşı Kartı')",
                 {{"o", id}});
  f.db.execute("insert into OGRENCI_EKSIKEVRAKLAR (OGRENCIID, EVRAKADI) values (:o, 'Fotoğraf')",
               {{"o", ayse}});

  kres::session().user = {{"TAMYETKI", 0}};
  TfrmRaporEksikEvrak r(f.db.connection());
  QVERIFY(r.sube()->isHidden());
  r.Listele();
  QCOMPARE(yakala.calismalar.size(), 1);
  QCOMPARE(yakala.calismalar.first().sablon, QString("eksikevrak.fr3"));
  QCOMPARE(r.rpEksikEvrak()->rowCount(), 3);
  const QString metin = yakala.calismalar.first().metin;
  for (const char *m :
       {"EVRAKLARI EKSİK OLAN ÖĞRENCİLER", "Ayşe Çelik", "İlker Şahin", "Fotoğraf", "Aşı Kartı"})
    QVERIFY2(metin.contains(QString::fromUtf8(m)), m);
  for (const char *m : {"Ömer", "Gül", "Deniz", "Eski"})
    QVERIFY2(!metin.contains(QString::fromUtf8(m)), m);

  // The earlier term, and the other branch for a user with full rights.
  r.donem()->setCurrentIndex(0); // "2023-2024"
  r.sorgula();
  QCOMPARE(r.rpEksikEvrak()->rowCount(), 1);
  QCOMPARE(r.rpEksikEvrak()->value(0, "ADI").toString(), QString("Eski"));

  kres::session().user = {{"TAMYETKI", 1}};
  TfrmRaporEksikEvrak tam(f.db.connection());
  QVERIFY(!tam.sube()->isHidden());
  tam.sube()->setCurrentIndex(1); // "Karşıyaka"
  tam.sorgula();
  QCOMPARE(tam.rpEksikEvrak()->rowCount(), 1);
  QCOMPARE(tam.rpEksikEvrak()->value(0, "ADI").toString(), QString("Gül"));
}

QTEST_MAIN(TestEksikEvrak)
#include "tst_eksikevrak.moc"
