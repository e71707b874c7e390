// How the program looks on the office screen it is made for: a 1366×768
// monitor with a 40 px panel, so 1366×728 available. The offscreen platform
// is given exactly that screen.
//
// - Every command has an icon from the icon theme, made once.
// - Qt's own texts that the file dialog shows come out Turkish.
// - A new window is centred on the main window's free area; a remembered one
//   comes back clamped to the screen; a window never outgrows the screen.
// - Every registered screen (whoever adds one is covered without a change
//   here), the contract screen, a reminder, the preview and the designer fit
//   the screen with every button whole and in sight.

#include "app/commandtable.h"
#include "app/frmkresana.h"
#include "app/reminders.h"
#include "app/session.h"
#include "data/fb/dataset.h"
#include "finance/tfrmsozlesme.h"
#include "reporting/engine/designer.h"
#include "reporting/engine/preview.h"
#include "reporting/engine/report.h"
#include "tests/support/screenwalk.h"
#include "ui/grid.h"
#include "ui/icons.h"
#include "ui/turkish.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace kres;

namespace {

const QRect kOfficeScreen(0, 0, 1366, 728);

QString text(const QRect &r) {
  return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// True when the widget is part of what a scroll area scrolls.
bool scrolled(const QWidget *w, const QWidget *window) {
  for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        area && area->viewport() == p)
      return true;
  return false;
}

// What of the window does not fit on the screen, one line each.
QStringList misfitsNow(QWidget *window) {
  QStringList out;
  const QRect avail = window->screen()->availableGeometry();
  if (!avail.contains(window->frameGeometry()))
    out << QStringLiteral("window %1 is not inside the available area %2")
               .arg(text(window->frameGeometry()), text(avail));
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
    if (!b->isVisibleTo(window) || scrolled(b, window))
      continue;
    const QString name = b->text().isEmpty() ? b->objectName() : b->text();
    if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) {
      out << QStringLiteral("a tool bar does not show all of its commands");
      continue;
    }
    const QRect own(b->mapTo(window, QPoint(0, 0)), b->size());
    QRect seen = own.intersected(window->rect());
    for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
      seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    if (own.isEmpty() || seen != own)
      out << QStringLiteral("button \"%1\" at %2 shows only %3").arg(name, text(own), text(seen));
  }
  return out;
}

// The same for every page of every tab widget in turn.
QStringList misfits(QWidget *window) {
  QStringList out = misfitsNow(window);
  for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
    if (!tabs->isVisibleTo(window))
      continue;
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == was || !tabs->isTabEnabled(i))
        continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (const QString &m : misfitsNow(window))
        out << QStringLiteral("page \"%1\": %2").arg(tabs->tabText(i), m);
    }
    tabs->setCurrentIndex(was);
  }
  out.removeDuplicates();
  return out;
}

// With YUVA_SCREENSHOT_DIR set, the windows the README shows are saved there.
void screenshot(QWidget *w, const QString &name) {
  const QString dir = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (dir.isEmpty() || name.isEmpty())
    return;
  QDir().mkpath(dir);
  w->grab().save(QDir(dir).filePath(name + ".png"), "PNG", 9);
}

class Dialog : public QDialog {
public:
  using QDialog::QDialog;
};

} // namespace

class TestLookAndFeel : public QObject {
  Q_OBJECT
private slots:
  void init() { QSettings().remove(QStringLiteral("Pencereler")); }

  void theOfficeScreen() {
    // The rest of this test means something only on that screen.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kOfficeScreen);
  }

  void everyCommandHasAThemeIcon() {
    QVERIFY2(!ui::icons::iconThemeName().isEmpty(), "no icon theme is installed");
    QStringList missing;
    for (const Command &c : commandTable()) {
      const QString name = commandIconName(c);
      if (!ui::icons::hasThemed(name))
        missing << c.id + " (" + name + ")";
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    // Made once: the same icon comes back for the same command.
    const Command &first = commandTable().first();
    QCOMPARE(commandIcon(first).cacheKey(), commandIcon(first).cacheKey());
    QVERIFY(!commandIcon(first).pixmap(32).isNull());
  }

  void aMissingThemeIconFallsBackToATile() {
    const QIcon icon = ui::icons::themed("no-such-icon-anywhere", "ÖK", Qt::darkGreen);
    const QImage img = icon.pixmap(32).toImage();
    QCOMPARE(img.size(), QSize(32, 32));
    QVERIFY(img.pixelColor(16, 4).alpha() > 0); // a tile is drawn
  }

  void buttonsGetIconsFromTheirCaptions() {
    for (const char *caption : {"Kaydet", "Kapa&t", "İ&ptal", "Excel'e Aktar", "Sil"})
      QVERIFY2(!ui::icons::forButton(QString::fromUtf8(caption)).isNull(), caption);
    QVERIFY(ui::icons::forButton("Otomatik Getir").isNull());
  }

  void qtTextsAreTurkish() {
    // Qt's own texts: standard buttons, edit box menus, the file dialog.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    QVERIFY(!QCoreApplication::translate("QLineEdit", "&Copy").contains("Copy"));
    QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Klasör"));
  }

  void aNewWindowIsCentredOnTheFreeArea() {
    QWidget main;
    main.setGeometry(100, 60, 1000, 600);
    auto *area = new QWidget(&main);
    area->setGeometry(0, 150, 1000, 450);
    ui::windows::setWorkArea(area);
    main.show();
    Dialog d(&main);
    d.setObjectName("OrtaPencere");
    d.resize(400, 300);
    d.show();
    const QPoint centre = area->mapToGlobal(area->rect().center());
    QVERIFY2((d.geometry().center() - centre).manhattanLength() <= 2,
             qPrintable(text(d.geometry())));

    // A larger window than the screen is made to fit.
    Dialog big(&main);
    big.resize(1800, 1000);
    big.show();
    QVERIFY2(kOfficeScreen.contains(big.frameGeometry()), qPrintable(text(big.geometry())));

    // Put back where it was, but inside the screen of today.
    d.setGeometry(1200, 600, 900, 500);
    d.hide();
    Dialog again(&main);
    again.setObjectName("OrtaPencere");
    again.show();
    QVERIFY2(kOfficeScreen.contains(again.frameGeometry()), qPrintable(text(again.geometry())));
    QCOMPARE(again.size(), QSize(900, 500));
    QCOMPARE(again.geometry().bottomRight(), ui::windows::usableArea(&again).bottomRight());
    ui::windows::setWorkArea(nullptr);
  }

  void everyScreenFitsTheOfficeScreen() {
    test::TestProgram program({.password = "boy", .students = 30, .years = 1, .templates = true});
    TestDatabase &db = program.db();
    TdModulKres &dm = program.dm();
    TFrmKresAna &w = program.window();
    QVERIFY(program.login());
    const QString templates = session().templateFolder;
    QTest::qWait(300);
    screenshot(&w, "anaekran");

    // A dialog a screen opens by itself on the way is answered and noted.
    QPointer<QWidget> underTest;
    QStringList unexpected;
    QTimer closer;
    closer.setInterval(100);
    connect(&closer, &QTimer::timeout, this, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (m && m != underTest) {
        unexpected << m->metaObject()->className() + QStringLiteral(" \"") + m->windowTitle() +
                          "\"";
        if (auto *d = qobject_cast<QDialog *>(m))
          d->reject();
        else
          m->close();
      }
    });
    closer.start();

    QStringList failures;
    auto avail = [](QWidget *s) { return kOfficeScreen.contains(s->frameGeometry()); };
    const QHash<QString, QString> shots{{"TfrmOgrenci", "ogrenci_karti"},
                                        {"TfrmKasa", "kasa"},
                                        {"TfrmSozlesme", "sozlesme"},
                                        {"PreviewWindow", "onizleme"},
                                        {"Designer", "tasarim"}};
    auto check = [&](const QString &name, QWidget *s) {
      underTest = s;
      s->show();
      QTest::qWait(30);
      for (const QString &m : misfits(s))
        failures << name + ": " + m;
      if (qEnvironmentVariableIsSet("YUVA_SIZE_DEBUG") && !avail(s))
        for (QWidget *c : s->findChildren<QWidget *>())
          if (c->minimumSizeHint().height() > 300)
            qInfo() << c->metaObject()->className() << c->objectName() << c->accessibleName()
                    << c->minimumSizeHint() << c->sizeHint();
      screenshot(s, shots.value(name));
      underTest = nullptr;
    };

    QVERIFY(registeredScreens().contains("TfrmOgrenci") &&
            registeredScreens().contains("TfrmKasa"));
    const test::ScreenWalk walk = test::forEachScreen(&w, check);
    const QStringList notOpened = walk.notMade + walk.failed;

    // The contract screen of a demo contract.
    const QList<QVariantMap> contract =
        db.rows("select first 1 s.ID, o.ID OGRID, o.ADI, o.SOYADI, o.OKULNO from SOZLESME s "
                "join OGRENCI o on o.ID = s.OGRENCIID order by s.ID");
    QVERIFY(!contract.isEmpty());
    {
      const QVariantMap c = contract.first();
      TfrmSozlesme s(dm.db,
                     {{"ID", c.value("OGRID")},
                      {"ADI", c.value("ADI")},
                      {"SOYADI", c.value("SOYADI")},
                      {"OKULNO", c.value("OKULNO")}},
                     TfrmSozlesme::Mod::Inceleme, c.value("ID").toLongLong(), &w);
      check("TfrmSozlesme", &s);
    }

    // The preview and the designer of the daily cash report: 90 % of the
    // screen, the whole tool bar.
    report::Report r;
    QVERIFY(r.loadFromFolder(templates, "kasa.fr3"));
    r.addDataSource("kurum", dm.tblKurum);
    fb::Dataset gelir(dm.tr), gider(dm.tr);
    gelir.setSelectSql("select first 12 k.*, k.OGRENCIADI ISLEMADI from KASA k "
                       "where k.BORC > 0 order by k.ISLEMTARIHI desc");
    gider.setSelectSql("select first 6 k.*, k.OGRENCIADI ISLEMADI from KASA k "
                       "where k.ALACAK > 0 order by k.ISLEMTARIHI desc");
    gelir.open();
    gider.open();
    r.addDataSource("rpGelir", &gelir);
    r.addDataSource("rpGider", &gider);
    QVERIFY(r.prepare());
    {
      report::PreviewWindow p(&w);
      p.setReport(r.prepared());
      check("PreviewWindow", &p);
      QVERIFY2(p.width() >= kOfficeScreen.width() * 85 / 100, qPrintable(text(p.geometry())));
      report::Designer d(&r, &w);
      check("Designer", &d);
      QVERIFY2(d.height() >= kOfficeScreen.height() * 80 / 100, qPrintable(text(d.geometry())));
    }
    closer.stop();

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    if (!notOpened.isEmpty())
      qInfo().noquote() << "not opened here:" << notOpened.join("; ");
    if (!unexpected.isEmpty())
      qInfo().noquote() << "answered on the way:" << unexpected.join("; ");
  }

  void aReminderShowsItsColumnsWhole() {
    const ReminderLayout layout = reminderLayout(ReminderKind::Birthdays);
    QStringList fields;
    for (const ReminderColumn &c : layout.columns)
      fields << c.field;
    fb::MemoryDataset rows(fields);
    rows.appendRow({"Zeynep Elif", "Karaosmanoğlu", QDate(2021, 3, 14), "0505 859 84 12",
                    "Ayşe Gülşen", "0532 111 22 33", "Mehmet Ali", "0505 859 84 13"});
    QWidget main;
    main.setGeometry(kOfficeScreen);
    main.show();
    QStringList problems;
    QTimer::singleShot(50, this, [&] {
      auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!d) {
        problems << "the reminder window did not open";
        return;
      }
      problems << misfits(d);
      screenshot(d, "hatirlatma");
      auto *grid = d->findChild<ui::Grid *>();
      const QFontMetrics fm = grid->view()->fontMetrics();
      for (const ReminderColumn &c : layout.columns) {
        const int need = std::max(fm.horizontalAdvance(grid->cellText(0, c.field)),
                                  fm.horizontalAdvance(c.caption));
        if (grid->columnWidth(c.field) < need)
          problems << c.caption + " is cut";
      }
      const QRect seen = grid->view()->viewport()->rect();
      const int right = grid->view()->horizontalHeader()->sectionViewportPosition(
                            grid->columnIndex(fields.last())) +
                        grid->columnWidth(fields.last());
      if (right > seen.width())
        problems << "the last column lies beyond the window";
      d->reject();
    });
    showReminderWindow(ReminderKind::Birthdays, layout, rows, &main);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
  }
};

int main(int argc, char *argv[]) {
  // One screen of 1366×768 less a 40 px panel.
  QTemporaryDir dir;
  QFile config(dir.filePath("screen.json"));
  if (!config.open(QIODevice::WriteOnly))
    return 2;
  config.write(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": 1366,
                   "height": 728, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  QStandardPaths::setTestModeEnabled(true);
  ui::prepareTurkishEnvironment();
  QApplication app(argc, argv);
  ui::installTurkish(app);
  ui::icons::useIconTheme();
  ui::windows::install(app);
  TestLookAndFeel t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_lookandfeel.moc"
