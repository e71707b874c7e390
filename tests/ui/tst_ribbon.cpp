/*
 * Builds ribbons from tab, group, name and caption, then checks them through the command names. A
 * name reaches both the button and its action, so hiding, disabling and triggering are all tested
 * by that one key. One test follows visibility from command to group to tab, one measures the
 * laid-out captions at several window widths, and one counts the triggered() signals. The layout
 * test needs the window exposed and its posted events handled before sizes mean anything.
 */
#include "ui/icons.h"
#include "ui/ribbon.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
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

    // Tabs come in the order they were first named, and "Ana Sayfa" appears once although three
    // buttons were added to it.
    QCOMPARE(r.tabs(), QStringList({"Ana Sayfa", "Ayarlar"}));
    QCOMPARE(r.button("ogrenci")->accessibleName(), QStringLiteral("Öğrenci İşlemleri"));
    // The line break is in the button text only; the accessible name keeps the caption in one
    // piece.
    QCOMPARE(r.button("ogrenci")->text(), QStringLiteral("Öğrenci\nİşlemleri"));

    r.setCommandVisible("onkayit", false);
    QVERIFY(!r.button("onkayit")->isVisible());
    QVERIFY(r.isGroupVisible("Ana Sayfa", "Öğrenci"));
    r.setCommandVisible("ogrenci", false);
    QVERIFY(!r.isGroupVisible("Ana Sayfa", "Öğrenci"));
    // The group "Öğrenci" is gone, but "kasa" in "Muhasebe" still holds the tab open.
    QVERIFY(r.isTabVisible("Ana Sayfa"));
    r.setCommandVisible("kasa", false);
    QVERIFY(!r.isTabVisible("Ana Sayfa"));
    r.setCommandVisible("kasa", true);
    // Showing one command brings its tab back, even though the other group on it is still hidden.
    QVERIFY(r.isTabVisible("Ana Sayfa"));

    // Menu entries and sub-menus hide the same way.
    r.setCommandVisible("kitapturu", false);
    QVERIFY(!r.command("kitapturu")->isVisible());
    r.setCommandVisible("kitap", false);
    QVERIFY(!kitap->menuAction()->isVisible());
    QVERIFY(r.isCommandVisible("sinif"));
  }

  // The main tab of the program, on windows of office widths: no caption is
  // squeezed (a button never gets less width than its caption needs), long
  // captions go onto two lines, and a row wider than the window scrolls so
  // that the last button can still be reached.
  void captionsWholeOnNarrowWindows_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1024") << 1024 << true;
    QTest::newRow("1280") << 1280 << false;
    QTest::newRow("1366") << 1366 << false;
  }
  void captionsWholeOnNarrowWindows() {
    QFETCH(int, width);
    QFETCH(bool, scrolls);
    // Each list starts with the group title, followed by its captions. A leading '*' marks a menu
    // button, and the last group has an empty title.
    const QList<QStringList> groups{
        {"Öğrenci İşlemleri", "Öğrenci İşlemleri", "Ön Kayıt - Görüşme", "Etkinlikler"},
        {"Diğer İşlemler", "Kasa", "Faturalar", "Personel", "Randevular", "*Diğer İşlemler"},
        {"Raporlar", "Öğrenci Raporu", "Sınıf Raporu", "Günlük Kasa", "Öğrenci Ödeme Durum Raporu",
         "Tahsilat Raporu", "İstatistikler", "*Tüm Raporlar"},
        {"", "Demirbaşlar", "*Sabitler", "Programı Kapat"},
    };
    ui::Ribbon r;
    QStringList names;
    for (const QStringList &g : groups)
      for (QString caption : g.mid(1)) {
        // Built before the '*' is removed, so a menu button is named "Raporlar:*Tüm Raporlar" and
        // its one entry has the same name with "1" added. With the empty title the name starts
        // with a colon, as in ":Programı Kapat".
        const QString name = g.first() + ':' + caption;
        const QIcon icon = ui::icons::tile(caption.left(1), Qt::darkGreen);
        if (caption.startsWith('*')) {
          caption.remove(0, 1);
          r.addMenuCommand(r.addMenuButton("Kreş", g.first(), name, caption, icon), name + "1",
                           "Bir");
        } else {
          r.addButton("Kreş", g.first(), name, caption, icon);
        }
        names << name;
      }
    r.setCommandVisible("Diğer İşlemler:Randevular", false);
    // A hidden button takes no part in the layout, so its size must not be checked below.
    names.removeAll("Diğer İşlemler:Randevular");
    // The height hint is taken after the buttons are in, so that it allows for two-line captions.
    r.resize(width, r.sizeHint().height());
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QTest::qWait(20); // the nested layouts settle through posted events

    auto *row = r.findChild<QScrollArea *>();
    QVERIFY(row);
    QCOMPARE(row->horizontalScrollBar()->isVisible(), scrolls);
    for (const QString &name : names) {
      QToolButton *b = r.button(name);
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(name));
      QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(name));
      // The break replaces a space, so turning it back must give the action's caption exactly.
      QCOMPARE(b->text().replace('\n', ' '), r.command(name)->text());
      const QString caption = r.command(name)->text();
      // The count must be 1 for a caption with a space and at least 10 characters, otherwise 0.
      // "Günlük Kasa" has 11 and wraps; "İstatistikler" has 13 but no space and stays on one line.
      QVERIFY2(b->text().count('\n') == (caption.contains(' ') && caption.size() >= 10),
               qPrintable(caption));
    }
    // Where the break falls: here the lines get 13 and 12 characters, and in the next caption the
    // hyphen ends the upper line instead of starting the lower one.
    QCOMPARE(r.button("Raporlar:Öğrenci Ödeme Durum Raporu")->text(),
             QStringLiteral("Öğrenci Ödeme\nDurum Raporu"));
    QCOMPARE(r.button("Öğrenci İşlemleri:Ön Kayıt - Görüşme")->text(),
             QStringLiteral("Ön Kayıt -\nGörüşme"));

    // The last button is in sight once the row is scrolled to its end.
    row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    // The button's rectangle is converted to viewport coordinates, so contains() demands that the
    // whole button is in sight, not just its edge. Where nothing scrolls, the maximum is 0 and the
    // check still applies.
    QToolButton *last = r.button(":Programı Kapat");
    const QRect seen = QRect(last->mapTo(row->viewport(), QPoint()), last->size());
    QVERIFY(row->viewport()->rect().contains(seen));
  }

  void triggersByName() {
    ui::Ribbon r;
    r.addButton("Ana Sayfa", "Muhasebe", "kasa", "Kasa");
    QMenu *m = r.addMenuButton("Ana Sayfa", "Muhasebe", "raporlar", "Raporlar");
    r.addMenuCommand(m, "gunluk", "Günlük Kasa");
    QSignalSpy spy(&r, &ui::Ribbon::triggered);
    r.button("kasa")->click();
    r.command("gunluk")->trigger();
    // A click on a disabled button emits nothing, so three attempts leave two signals in the spy.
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
