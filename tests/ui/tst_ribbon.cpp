#include "ui/icons.h"
#include "ui/ribbon.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class tst_Ribbon : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Commands hidden by name take their group, and then their tab, with them.
  void hidingByName() {
    ui::Ribbon r;
    r.addButton("Ana Sayfa", "Öğrenci", "ogrenci", "Öğrenci İşlemleri",
                ui::icons::tile("Ö", Qt::blue));
    r.addButton("Ana Sayfa", "Öğrenci", "onkayit", "Ön Kayıt");
    r.addButton("Ana Sayfa", "Muhasebe", "kasa", "Kasa");
    QMenu *sabitler = r.addMenuButton("Ayarlar", "Tanımlar", "sabitler", "Sabitler");
    r.addMenuCommand(sabitler, "sinif", "Sınıf Tanımları");
    QMenu *kitap = r.addSubMenu(sabitler, "kitap", "Kitap Tanımları");
    r.addMenuCommand(kitap, "kitapturu", "Kitap Türü");
    r.show();

    QCOMPARE(r.tabs(), QStringList({"Ana Sayfa", "Ayarlar"}));
    QCOMPARE(r.button("ogrenci")->accessibleName(), QStringLiteral("Öğrenci İşlemleri"));
    QCOMPARE(r.button("ogrenci")->text(), QStringLiteral("Öğrenci\nİşlemleri"));

    r.setCommandVisible("onkayit", false);
    QVERIFY(!r.button("onkayit")->isVisible());
    QVERIFY(r.isGroupVisible("Ana Sayfa", "Öğrenci"));
    r.setCommandVisible("ogrenci", false);
    QVERIFY(!r.isGroupVisible("Ana Sayfa", "Öğrenci"));
    QVERIFY(r.isTabVisible("Ana Sayfa"));
    r.setCommandVisible("kasa", false);
    QVERIFY(!r.isTabVisible("Ana Sayfa"));
    r.setCommandVisible("kasa", true);
    QVERIFY(r.isTabVisible("Ana Sayfa"));

    // Menu entries and sub-menus hide the same way.
    r.setCommandVisible("kitapturu", false);
    QVERIFY(!r.command("kitapturu")->isVisible());
    r.setCommandVisible("kitap", false);
    QVERIFY(!kitap->menuAction()->isVisible());
    QVERIFY(r.isCommandVisible("sinif"));
  }

  void triggersByName() {
    ui::Ribbon r;
    r.addButton("Ana Sayfa", "Muhasebe", "kasa", "Kasa");
    QMenu *m = r.addMenuButton("Ana Sayfa", "Muhasebe", "raporlar", "Raporlar");
    r.addMenuCommand(m, "gunluk", "Günlük Kasa");
    QSignalSpy spy(&r, &ui::Ribbon::triggered);
    r.button("kasa")->click();
    r.command("gunluk")->trigger();
    r.setCommandEnabled("kasa", false);
    QVERIFY(!r.button("kasa")->isEnabled());
    r.button("kasa")->click();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("kasa"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("gunluk"));
  }
};

QTEST_MAIN(tst_Ribbon)
#include "tst_ribbon.moc"
