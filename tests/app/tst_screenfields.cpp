// The fields of every screen, on demo data: every registered screen is made
// and shown the way the main window opens it, together with the dialogs that
// screens open themselves with lookups of their own. Then
// - each lookup box opens its list, which must show its rows with the text
//   the box stands for (not an empty strip, not the ID column);
// - each text box of a field form and each filter box of a grid takes no
//   more characters than the column it is bound to or compared with holds.

#include "app/frmkresana.h"
#include "app/kullanicilar.h"
#include "app/session.h"
#include "finance/tfrmtopluodeme.h"
#include "students/tfrmdonemogrenci.h"
#include "tests/support/screenwalk.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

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
    test::TestProgram program({.password = "sinama", .students = 20, .branches = 1, .years = 1});
    TestDatabase &db = program.db();
    TdModulKres &dm = program.dm();
    TFrmKresAna &w = program.window();
    QVERIFY(program.login());

    QStringList faults, withLookups;
    auto check = [&](QWidget *window, const QString &name) {
      window->show();
      QCoreApplication::processEvents();
      faults << lookupFaults(window, name) << lengthFaults(window, name);
      if (!window->findChildren<ui::LookupCombo *>().isEmpty())
        withLookups << name;
    };
    const test::ScreenWalk walk =
        test::forEachScreen(&w, [&](const QString &name, QWidget *screen) { check(screen, name); });
    QVERIFY2(walk.failed.isEmpty(), qPrintable(walk.failed.join('\n')));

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
  }
};

QTEST_MAIN(TestScreenFields)
#include "tst_screenfields.moc"
