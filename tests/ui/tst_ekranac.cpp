/*
 * Checks how ui::ekranAc opens a screen by name from another widget, using small factories
 * registered by the tests themselves. The cases cover an unknown name, a dialog passed to a
 * runner, a plain widget shown as a window, and factories that throw or return null. Each test
 * starts from a fresh session and a fresh message script, so a message count covers that test
 * alone.
 */
#include "data/dmodulkres.h"
#include "data/fb/error.h"
#include "ui/ekranac.h"
#include "ui/msg.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QtTest>

// Opening a registered screen from another screen.
class tst_EkranAc : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Branch 3 and term 7 are set so that the tests can recognise the session's values among the
  // arguments a screen receives.
  void init() {
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("3");
    kres::session().term = 7;
    ui::msg::script();
  }
  // Qt Test runs this after a failed test too, so the script is ended in any case.
  void cleanup() { ui::msg::endScript(); }

  void aScreenNotBuiltGivesTheNote() {
    QWidget sahip;
    QVERIFY(!ui::ekranAc(&sahip, QStringLiteral("TfrmYokBoyleEkran")));
    QCOMPARE(ui::msg::shown().size(), 1);
    QCOMPARE(ui::msg::shown().first().text, QStringLiteral("Bu ekran henüz hazır değil."));
  }

  void aDialogRunsThroughTheRunnerWithTheSessionsArguments() {
    QVariantMap verilen, etkin;
    kres::registerScreen(QStringLiteral("TstDiyalog"),
                         {[&](QWidget *parent, const QVariantMap &args) -> QWidget * {
                            verilen = args;
                            return new QDialog(parent);
                          },
                          [&](QWidget *, const QVariantMap &args) { etkin = args; }});
    QWidget sahip;
    // A QPointer turns null when its object is deleted, which is how the end of the dialog is
    // observed without touching freed memory.
    QPointer<QDialog> calisan;
    // The caller passes term 9 while the session holds 7. "donem" therefore arrives as 9 and
    // "secilidonem", which the caller leaves alone, as 7; "x" is unknown to the session and is
    // passed through.
    const bool acildi =
        ui::ekranAc(&sahip, QStringLiteral("TstDiyalog"),
                    {{QStringLiteral("donem"), 9}, {QStringLiteral("x"), 1}}, [&](QDialog &d) {
                      // The runner takes the place of a modal exec(): it notes the dialog and
                      // returns Accepted at once, so the test does not wait for input.
                      calisan = &d;
                      return int(QDialog::Accepted);
                    });
    QVERIFY(acildi);
    QVERIFY(ui::msg::shown().isEmpty());
    // The caller's arguments win over the session's.
    QCOMPARE(verilen.value(QStringLiteral("sube")).toString(), QStringLiteral("3"));
    QCOMPARE(verilen.value(QStringLiteral("donem")).toInt(), 9);
    QCOMPARE(verilen.value(QStringLiteral("secilidonem")).toInt(), 7);
    QCOMPARE(verilen.value(QStringLiteral("bugun")).toDate(), QDate::currentDate());
    QCOMPARE(verilen.value(QStringLiteral("x")).toInt(), 1);
    // Activation has to receive the same merged arguments as the factory, not just those of the
    // caller.
    QCOMPARE(etkin, verilen);
    QVERIFY(calisan.isNull()); // run, then deleted
  }

  void aPlainWidgetOpensAsAModalWindowOfItsOwn() {
    QPointer<QWidget> acilan;
    kres::registerScreen(QStringLiteral("TstPencere"),
                         {[&](QWidget *parent, const QVariantMap &) -> QWidget * {
                           acilan = new QWidget(parent);
                           return acilan;
                         }});
    QWidget sahip;
    QVERIFY(ui::ekranAc(&sahip, QStringLiteral("TstPencere")));
    QVERIFY(acilan);
    // The factory made the widget as a child of its parent, so being a window here is the work of
    // ekranAc.
    QVERIFY(acilan->isWindow());
    QVERIFY(acilan->isVisible());
    QCOMPARE(acilan->windowModality(), Qt::ApplicationModal);
    QVERIFY(acilan->testAttribute(Qt::WA_DeleteOnClose));
    acilan->close();
    // Delete-on-close is carried out through the event loop, not inside close(), so the check is
    // repeated while events are processed.
    QTRY_VERIFY(acilan.isNull());
  }

  void aFailureIsShownAndNothingOpens() {
    kres::registerScreen(QStringLiteral("TstHata"),
                         {[](QWidget *, const QVariantMap &) -> QWidget * {
                           throw fb::Error(QStringLiteral("lock conflict on no wait transaction"));
                         }});
    // A factory that returns null without throwing is the quiet case, unlike the one above.
    kres::registerScreen(QStringLiteral("TstBos"),
                         {[](QWidget *, const QVariantMap &) -> QWidget * { return nullptr; }});
    QWidget sahip;
    QVERIFY(!ui::ekranAc(&sahip, QStringLiteral("TstHata")));
    QCOMPARE(ui::msg::shown().size(), 1);
    QCOMPARE(ui::msg::shown().first().caption, QStringLiteral("Hata"));
    QVERIFY(!ui::ekranAc(&sahip, QStringLiteral("TstBos")));
    // Still 1, the message from TstHata: the null screen returns false and adds no message.
    QCOMPARE(ui::msg::shown().size(), 1);
  }
};

QTEST_MAIN(tst_EkranAc)
#include "tst_ekranac.moc"
