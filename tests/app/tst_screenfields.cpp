// The fields of every screen, on demo data: every registered screen is made
// and shown the way the main window opens it, together with the dialogs that
// screens open themselves with lookups of their own. Then
// - each lookup box opens its list, which must show its rows with the text
//   the box stands for (not an empty strip, not the ID column);
// - each text box of a field form and each filter box of a grid takes no
//   more characters than the column it is bound to or compared with holds.

#include "app/frmkresana.h"
#include "app/kullanicilar.h"
#include "app/reminders.h"
#include "app/session.h"
#include "app/subesec.h"
#include "data/demodata.h"
#include "data/password.h"
#include "data/settingsfile.h"
#include "finance/tfrmtopluodeme.h"
#include "students/tfrmdonemogrenci.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QtTest>

using namespace kres;

namespace {

// What is wrong with the lookups of one window, one line each.
QStringList lookupFaults(QWidget *window, const QString &name) {
  QStringList faults;
  const QList<ui::LookupCombo *> boxes = window->findChildren<ui::LookupCombo *>();
  for (ui::LookupCombo *box : boxes) {
    // Fixed lists ("Ödeme Türü") hold their own items; the lookups have a dataset.
    if (!qobject_cast<fb::AbstractDataset *>(box->model()))
      continue;
    const QString where = name + " / " + box->accessibleName();
    box->setEnabled(true);
    box->showPopup();
    auto *list = qobject_cast<QListView *>(box->view());
    if (!list || !list->isVisible()) {
      faults << where + ": liste açılmadı";
      continue;
    }
    const int rows = list->model()->rowCount(list->rootIndex());
    if (rows == 0)
      faults << where + ": satır yok";
    if (list->modelColumn() != box->modelColumn())
      faults << where + QStringLiteral(": liste %1. sütunu, kutu %2. sütunu gösteriyor")
                            .arg(list->modelColumn())
                            .arg(box->modelColumn());
    for (int r = 0; r < rows; ++r) {
      const QModelIndex at = list->model()->index(r, list->modelColumn(), list->rootIndex());
      const QString text = at.data().toString();
      if (text.trimmed().isEmpty() || text != box->itemText(r)) {
        faults << where + QStringLiteral(": %1. satır \"%2\", kutu \"%3\"")
                              .arg(r + 1)
                              .arg(text, box->itemText(r));
        break;
      }
    }
    box->hidePopup();
  }
  return faults;
}

// Text boxes that take more than their column holds.
QStringList lengthFaults(QWidget *window, const QString &name) {
  QStringList faults;
  for (ui::FieldForm *form : window->findChildren<ui::FieldForm *>()) {
    fb::AbstractDataset *ds = form->dataset();
    if (!ds)
      continue;
    for (const QString &column : form->columns()) {
      auto *line = qobject_cast<QLineEdit *>(form->editor(column));
      const int n = ds->fieldLength(column);
      if (line && n > 0 && line->maxLength() > n)
        faults
            << name + " / " + line->accessibleName() +
                   QStringLiteral(": %1 karakter alıyor, sütun %2").arg(line->maxLength()).arg(n);
    }
  }
  for (ui::Grid *grid : window->findChildren<ui::Grid *>()) {
    fb::AbstractDataset *ds = grid->dataset();
    if (!ds)
      continue;
    const QList<QLineEdit *> filters =
        grid->view()->horizontalHeader()->findChildren<QLineEdit *>();
    for (const ui::GridColumn &c : grid->columns()) {
      const int n = ds->fieldLength(c.field);
      if (n <= 0)
        continue;
      for (QLineEdit *line : filters)
        if (line->accessibleName() == c.caption + QStringLiteral(" süzgeci") &&
            line->maxLength() > n)
          faults
              << name + " / " + line->accessibleName() +
                     QStringLiteral(": %1 karakter alıyor, sütun %2").arg(line->maxLength()).arg(n);
    }
  }
  return faults;
}

} // namespace

class TestScreenFields : public QObject {
  Q_OBJECT
private slots:
  void everyLookupAndTextBoxOnDemoData() {
    TestDatabase db;
    QString cols = "ADI, SIFRESI, SUBENO", vals = ":adi, :sifre, '1'";
    for (const UserRight &r : userRights()) {
      cols += ", " + r.column;
      vals += ", 1";
    }
    db.execute("insert into KULLANICILAR (" + cols + ") values (" + vals + ")",
               {{"adi", "ADMIN"}, {"sifre", makeVerifier("sinama")}});
    DemoOptions demo;
    demo.students = 20;
    demo.branches = 1;
    demo.years = 1;
    demo.userPassword = "sinama";
    fillDemoData(db.connection(), demo);

    session() = Session{};
    ui::msg::script();
    ui::dialogs::script({});
    QTemporaryDir programDir;
    QDir(programDir.path()).mkdir("Ayarlar");
    QVERIFY(writeDatabaseLocation(settingsFilePath(programDir.path()), db.location()));
    QDir::setCurrent(programDir.path());

    TdModulKres dm;
    TFrmKresAna w(dm, programDir.path());
    setReminderPresenter(
        [](ReminderKind, const ReminderLayout &, fb::AbstractDataset &, QWidget *) {});
    w.loginController().hooks.selectBranch = [&dm] {
      applyBranchChoice(dm, "1");
      return true;
    };
    w.show();
    w.userNameBox()->setText("ADMIN");
    w.passwordBox()->setText("sinama");
    QCOMPARE(w.btnTamamClick(), LoginResult::LoggedIn);

    const QVariantMap args{{"sube", session().branch},
                           {"donem", session().term},
                           {"secilidonem", session().term},
                           {"bugun", QDate::currentDate()}};
    QStringList faults, withLookups;
    auto check = [&](QWidget *window, const QString &name) {
      window->show();
      QCoreApplication::processEvents();
      faults << lookupFaults(window, name) << lengthFaults(window, name);
      if (!window->findChildren<ui::LookupCombo *>().isEmpty())
        withLookups << name;
    };
    for (const QString &name : registeredScreens()) {
      const ScreenFactory *f = screenFactory(name);
      if (!f || !f->create)
        continue;
      QWidget *screen = f->create(&w, args);
      if (!screen)
        continue;
      if (f->activate)
        f->activate(screen, args);
      check(screen, name);
      screen->hide();
      delete screen;
    }

    // Dialogs the screens open themselves.
    const qint64 student = db.scalar("select first 1 OGRENCIID from DONEMOGRENCI"
                                     " where DONEM = :donem order by OGRENCIID",
                                     {{"donem", session().term}})
                               .toLongLong();
    QVERIFY(student > 0);
    {
      TfrmDonemOgrenci terms(dm.db, student, &w);
      check(&terms, "TfrmDonemOgrenci");
    }
    {
      TfrmTopluOdeme payment(dm.db, {}, 0, {}, Money(), QString(), &w);
      check(&payment, "TfrmTopluOdeme");
    }
    {
      TfrmKullanicilar users(dm, &w);
      QVERIFY(users.list()->locate("ADI", QStringLiteral("ADMIN")));
      users.runCard = [&](TfrmKullaniciEkle &card) {
        check(&card, "TfrmKullaniciEkle");
        card.reject();
      };
      users.Incele();
    }

    qInfo("%s", qPrintable("Açılır listesi olan ekranlar: " + withLookups.join(", ")));
    // The screens the faults were first seen on are among those looked at.
    for (const char *name : {"TfrmOgrenciSec", "TfrmOgrenci", "TfrmDonemOgrenci"})
      QVERIFY2(withLookups.contains(QString::fromLatin1(name)), name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    setReminderPresenter({});
    ui::dialogs::endScript();
    ui::msg::endScript();
  }
};

QTEST_MAIN(TestScreenFields)
#include "tst_screenfields.moc"
