// A walk through the program on demo data, as an office user would take it:
// log in, choose the second branch, switch the term, run every command of the
// ribbon once (each screen is closed again as soon as it shows), then leave
// the program with a backup. Every screen must open without a database
// error, and the backup file must lie in the dated folder.
//
// With YUVA_SCREENSHOT_DIR set, every window met on the way is saved there as
// a PNG, together with the login panel, the main window with a menu open, the
// institution card, the user card and the parameters.

#include "app/commandtable.h"
#include "app/frmkresana.h"
#include "app/kullanicilar.h"
#include "app/session.h"
#include "app/yedekleme.h"
#include "tests/support/screenwalk.h"
#include "ui/msg.h"
#include "ui/ribbon.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QtTest>

using namespace kres;

namespace {

QString shotDir() {
  return qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
}

void shot(QWidget *w, const QString &name) {
  if (shotDir().isEmpty() || !w)
    return;
  QDir().mkpath(shotDir());
  w->grab().save(QDir(shotDir()).filePath(name + ".png"));
}

QString fileSafe(const QString &s) {
  QString out;
  for (const QChar ch : s)
    out += ch.isLetterOrNumber() ? ch : QChar(u'_');
  return out;
}

// Closes every window other than the main window as soon as it shows, after
// noting (and photographing) it. A window that refuses to close is closed
// again without asking on the next tick.
class Closer : public QObject {
public:
  explicit Closer(QWidget *main) : m_main(main) {
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &Closer::tick);
    m_timer.start();
  }
  QString current; // the command running, for the screenshot names
  QStringList met;
  std::function<bool(QWidget *)> special; // true when it has dealt with the window

  static bool isScreen(QWidget *w, QWidget *main) {
    return w != main && w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w) &&
           w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
  }
  bool idle() const {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (isScreen(w, m_main))
        return false;
    return true;
  }

private:
  void tick() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (!isScreen(w, m_main))
        continue;
      // Marked on the window itself: a new window may reuse a closed one's address.
      if (!w->property("tourSeen").toBool()) {
        w->setProperty("tourSeen", true);
        const QString name =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        met << current + " -> " + name + " \"" + w->windowTitle() + "\"";
        shot(w, QString::number(met.size()).rightJustified(3, '0') + "_" + fileSafe(name));
        if (special && special(w))
          continue;
        if (auto *d = qobject_cast<QDialog *>(w))
          d->reject();
        else
          w->close();
      } else if (auto *d = qobject_cast<QDialog *>(w)) {
        d->done(QDialog::Rejected);
      } else {
        w->hide();
        if (w->testAttribute(Qt::WA_DeleteOnClose))
          w->deleteLater();
      }
    }
  }

  QWidget *m_main;
  QTimer m_timer;
};

} // namespace

class TestTour : public QObject {
  Q_OBJECT
private slots:
  void walkThroughTheProgram() {
    // The first user with every right, as a new database has it, then the demo.
    test::TestProgram program({.password = "tour",
                               .students = 40,
                               .branches = 2,
                               .years = 2,
                               .branch = "2",
                               .templates = true});
    TdModulKres &dm = program.dm();
    TFrmKresAna &w = program.window();
    QStringList urls;
    w.openUrl = [&](const QString &u) { urls << u; };
    w.resize(1366, 768);
    w.show();
    shot(&w, "giris");

    QVERIFY(program.login());
    QCOMPARE(session().branch, QStringLiteral("2"));
    QCOMPARE(w.branchPanel()->text(), QStringLiteral("Aktif Şube : 2"));

    // The other term of the branch.
    QComboBox *terms = w.termSwitch();
    QCOMPARE(terms->count(), 2);
    const int other = terms->itemData(terms->currentIndex() == 0 ? 1 : 0).toInt();
    terms->setCurrentIndex(terms->findData(other));
    QCOMPARE(session().term, other);
    QCOMPARE(dm.tblDonem->value("SUBENO").toString(), QStringLiteral("2"));

    // The main window with the "Tüm Raporlar" menu open.
    if (QToolButton *b = w.ribbon()->button("raporlar:Tüm Raporlar");
        b && b->menu() && !shotDir().isEmpty()) {
      QTest::qWait(100); // the ribbon laid out after the login
      QMenu *menu = b->menu();
      menu->popup(b->mapToGlobal(QPoint(0, b->height())));
      QTRY_VERIFY(menu->isVisible());
      QPixmap all = w.grab();
      QPainter p(&all);
      p.drawPixmap(b->mapTo(&w, QPoint(0, b->height())), menu->grab());
      p.end();
      all.save(QDir(shotDir()).filePath("anaekran_menu.png"));
      menu->hide();
    }

    Closer closer(&w);
    QStringList errors, notReady, said, silent;
    for (const Command &c : commandTable()) {
      if (c.isMenu || c.action == CommandAction::CloseProgram)
        continue;
      closer.current = fileSafe(c.caption);
      const qsizetype metBefore = closer.met.size();
      ui::msg::clearShown();
      w.runCommand(c.id);
      QTRY_VERIFY2_WITH_TIMEOUT(closer.idle(), qPrintable(c.id), 10000);
      QVERIFY(w.isVisible());
      // A built screen shows a window.
      if (c.action == CommandAction::OpenScreen && screenFactory(c.target) &&
          closer.met.size() == metBefore)
        silent << c.id;
      for (const auto &m : ui::msg::shown()) {
        said << c.id + ": [" + m.caption + "] " + m.text;
        if (m.caption == QLatin1String("Hata"))
          errors << c.id + ": " + m.text;
        if (m.text == QLatin1String("Bu ekran henüz hazır değil."))
          notReady << c.id;
      }
    }
    qInfo("%s", qPrintable("Açılan pencereler:\n  " + closer.met.join("\n  ")));
    qInfo("%s", qPrintable("Mesajlar:\n  " + said.join("\n  ")));
    if (!notReady.isEmpty())
      qInfo("%s", qPrintable("Henüz olmayan ekranlar:\n  " + notReady.join("\n  ")));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join('\n')));

    // The user card of the demo's teacher, for its picture.
    {
      TfrmKullanicilar users(dm, &w);
      QVERIFY(users.list()->locate("ADI", QStringLiteral("Öğretmen")));
      users.runCard = [](TfrmKullaniciEkle &card) {
        card.show();
        shot(&card, "kullanici_karti");
        card.reject();
      };
      users.Incele();
    }

    // Leaving: the question, then the backup screen, whose backup lands in
    // the dated folder.
    ui::msg::script({true});
    closer.current = "cikis";
    closer.special = [](QWidget *win) {
      if (auto *y = qobject_cast<TfrmYedekleme *>(win)) {
        y->Yedekle();
        return true;
      }
      return false;
    };
    w.close();
    QTRY_VERIFY(!w.isVisible());
    const QString folder = backupFolder(program.programDir(), QDate::currentDate());
    QCOMPARE(QDir(folder).entryList({"*_y_.fbk"}, QDir::Files).size(), 1);
    QVERIFY(!dm.db.isOpen());
  }
};

QTEST_MAIN(TestTour)
#include "tst_tour.moc"
