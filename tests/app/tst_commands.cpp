// The command table and the rights that decide which commands a user sees,
// and the naming of the backup folders and files.

#include "app/commandtable.h"
#include "app/yedekleme.h"

#include <QSet>
#include <QtTest>

using namespace kres;

namespace {

const QString M = QStringLiteral(" › ");

QSet<QString> noRights() {
  const QString diger = QStringLiteral("diger:Diğer İşlemler");
  const QString tum = QStringLiteral("raporlar:Tüm Raporlar");
  QSet<QString> s{QStringLiteral("ogrenci:Öğrenci İşlemleri"),
                  QStringLiteral("diger:Faturalar"),
                  diger,
                  QStringLiteral("genel:Programı Kapat"),
                  QStringLiteral("raporlar:Öğrenci Raporu"),
                  QStringLiteral("raporlar:Sınıf Raporu"),
                  tum,
                  QStringLiteral("yardim:Kavak Yazılım Web Sitesi"),
                  QStringLiteral("yardim:Facebook Sayfamız"),
                  QStringLiteral("yardim:Twitter Sayfamız")};
  for (const char *c : {"Oyun Gözlem Formu", "Sistematik Gözlem Formu", "Anekdot Kayıtları",
                        "Psikolojik-Pedagog Öğrenci Değerlendirme", "Dahili Müfredat", "Kitaplar",
                        "İhtiyaç Listesi", "Yemek Planı", "Toplu Devamsızlık Girişi"})
    s.insert(diger + M + QString::fromUtf8(c));
  for (const char *c :
       {"Öğrenci Raporu", "Yoklama Raporu", "Sınıf Raporu", "Güzergah Raporu",
        "Devamsızlık Listesi", "Evrakları Eksik Olan Öğrenciler", "Doğum Günü Raporu",
        "7 Gün İçinde Doğum Günü Olanlar", "Öğrenci Listesi", "Aylara Göre Öğrenci Sayıları",
        "Genel Rapor", "Öğrenci Mevcut Raporu", "Kitap Okunma Sayıları", "Ön Kayıt Grup Raporu - 1",
        "Ön Kayıt Grup Raporu - 2"})
    s.insert(tum + M + QString::fromUtf8(c));
  return s;
}

QSet<QString> visibleWith(const QStringList &rights) {
  return visibleCommands([&](const QString &r) { return rights.contains(r); });
}

} // namespace

class TestCommands : public QObject {
  Q_OBJECT
private slots:
  void layout() {
    QCOMPARE(commandTabs(), (QStringList{"Kreş Takip Programı", "Yardım"}));
    QStringList groups;
    for (const RibbonGroup &g : ribbonGroups())
      groups << g.tab + "/" + g.caption;
    QCOMPARE(groups,
             (QStringList{"Kreş Takip Programı/Öğrenci İşlemleri",
                          "Kreş Takip Programı/Diğer İşlemler", "Kreş Takip Programı/Raporlar",
                          "Kreş Takip Programı/", "Yardım/Yardım Menüsü"}));
    // Ids name the commands for hiding: a repeated one would hide the wrong button.
    QSet<QString> ids;
    int designs = 0;
    for (const Command &c : commandTable()) {
      QVERIFY2(!ids.contains(c.id), qPrintable(c.id));
      ids.insert(c.id);
      QVERIFY2(c.parent.isEmpty() || ids.contains(c.parent), qPrintable(c.id));
      if (c.action == CommandAction::DesignTemplate) {
        ++designs;
        QVERIFY(c.target.endsWith(".fr3"));
      }
    }
    QCOMPARE(designs, 28);
    const Command *donem = findCommand("genel:Sabitler › Dönem İşlemleri › Kişi Aktar");
    QVERIFY(donem);
    QCOMPARE(donem->target, QStringLiteral("TfrmDonemAktar"));
    QCOMPARE(findCommand("ogrenci:Öğrenci İşlemleri")->mode, OpenMode::SingleInstance);
    QCOMPARE(findCommand("diger:Diğer İşlemler › Yemek Planı")->mode, OpenMode::SingleInstance);
    QCOMPARE(findCommand("ogrenci:Ön Kayıt - Görüşme")->mode, OpenMode::Modeless);
    QCOMPARE(findCommand("genel:Sabitler › Güzergah Tanımları")->extra.value("turu").toString(),
             QStringLiteral("Güzergah"));
  }

  void noRightsAtAll() { QCOMPARE(visibleWith({}), noRights()); }

  void eachRight_data() {
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("added");
    const QString tum = "raporlar:Tüm Raporlar";
    const QString muh = tum + M + "Muhasebe Raporları";
    QTest::newRow("DEMIRBASGOREBILIR")
        << QStringList{"DEMIRBASGOREBILIR"} << QStringList{"genel:Demirbaşlar"};
    QTest::newRow("PERSONELGOREBILIR")
        << QStringList{"PERSONELGOREBILIR"}
        << QStringList{"diger:Personel", "diger:Diğer İşlemler › İnsan Kaynakları",
                       tum + M + "Personel Listesi", tum + M + "Personel İzin Raporu"};
    QTest::newRow("KASAGOREBILIR") << QStringList{"KASAGOREBILIR"} << QStringList{"diger:Kasa"};
    // The cash item of the accounting menu also needs the menu's own right.
    QTest::newRow("KASARAPORGOREBILIR")
        << QStringList{"KASARAPORGOREBILIR"} << QStringList{"raporlar:Günlük Kasa"};
    QStringList accounting{"raporlar:Öğrenci Ödeme Durum Raporu", "raporlar:Tahsilat Raporu", muh};
    for (const char *c :
         {"Öğrenci Ödeme Durum Raporu", "Öğrenci Ödeme Durum Raporu - Genel",
          "Senet Tahsilat Raporu", "Sözleşme Taksit Aylık Durum Raporu",
          "Sözleşme Borcu Olan Öğrenciler", "Öğrenci Ödeme Listesi", "Personel Ödeme Raporu",
          "Fatura Raporu", "Fatura Raporu Detaysız", "Avukattaki Senetler"})
      accounting << muh + M + QString::fromUtf8(c);
    QTest::newRow("SOZLESMERAPORGOREBILIR") << QStringList{"SOZLESMERAPORGOREBILIR"} << accounting;
    QTest::newRow("both report rights")
        << QStringList{"SOZLESMERAPORGOREBILIR", "KASARAPORGOREBILIR"}
        << (QStringList(accounting) << "raporlar:Günlük Kasa" << muh + M + "Günlük Kasa");
    QTest::newRow("ETKINLIKGOREBILIR")
        << QStringList{"ETKINLIKGOREBILIR"}
        << QStringList{"ogrenci:Etkinlikler", tum + M + "Etkinlik Raporu"};
    QTest::newRow("ONKAYITALABILIR")
        << QStringList{"ONKAYITALABILIR"} << QStringList{"ogrenci:Ön Kayıt - Görüşme"};
    QTest::newRow("RANDEVUGOREBILIR")
        << QStringList{"RANDEVUGOREBILIR"} << QStringList{"diger:Randevular"};
    for (const char *r : {"SOZLESMEGOREBILIR", "SOZLESMEYAPABILIR", "SENETODEYEBILIR",
                          "SENETSILEBILIR", "SADECEKENDISINIFINIGORSUN", "SOZLESMESILEBILIR",
                          "KASASILEBILIR", "FATURALARIGOSTER", "CARILERIGOSTER"})
      QTest::newRow(r) << QStringList{QString::fromLatin1(r)} << QStringList{};
  }
  void eachRight() {
    QFETCH(QStringList, rights);
    QFETCH(QStringList, added);
    QSet<QString> expected = noRights();
    for (const QString &a : added)
      expected.insert(a);
    const QSet<QString> got = visibleWith(rights);
    QCOMPARE(got - expected, QSet<QString>{});
    QCOMPARE(expected - got, QSet<QString>{});
  }

  void fullRights() {
    const QSet<QString> got = visibleWith({"TAMYETKI"});
    const QSet<QString> extra = got - noRights();
    QVERIFY(extra.contains("genel:Sabitler › Kullanıcı Tanımları"));
    QVERIFY(extra.contains("genel:Sabitler › Rapor Tasarımları › Yemek Planı"));
    QVERIFY(extra.contains("raporlar:İstatistikler"));
    QVERIFY(extra.contains("raporlar:Tüm Raporlar › Kaza Raporu"));
    QVERIFY(extra.contains("yardim:Para Hareketleri Kaydı"));
    QVERIFY(extra.contains("yardim:Yedekten Geri Yükle"));
    // The whole constants menu and nothing that another right guards.
    for (const QString &id : extra)
      QVERIFY2(id.startsWith("genel:Sabitler") || id == "raporlar:İstatistikler" ||
                   id == "raporlar:Tüm Raporlar › Kaza Raporu" || id.startsWith("yardim:"),
               qPrintable(id));
    QCOMPARE(extra.size(), 47);
  }

  void backupNames() {
    const QStringList months{"Ocak",   "Subat",   "Mart",  "Nisan", "Mayis", "Haziran",
                             "Temmuz", "AGustos", "EylUl", "Ekim",  "Kasim", "Aralik"};
    for (int m = 1; m <= 12; ++m)
      QCOMPARE(monthFolderName(m), months[m - 1]);
    QCOMPARE(backupFileName(QDateTime(QDate(2026, 12, 14), QTime(14, 30, 5))),
             QStringLiteral("143005.14.12.2026_y_.fbk"));
    QCOMPARE(backupFileName(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7))),
             QStringLiteral("090507.04.03.2026_y_.fbk"));
    QCOMPARE(QDir::fromNativeSeparators(backupFolder("/p/yuva", QDate(2026, 8, 1))),
             QStringLiteral("/p/yuva/Datayedek/2026/AGustos"));
  }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
