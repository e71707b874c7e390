/*
 * Drives the report designer and the preview window as a user would, on a fresh copy of a sample
 * layout made before each test. Edits go through the designer's calls, key and mouse events or the
 * undo stack, and the results are read back from its model, from the saved file or from prepared
 * pages. Message and question handlers replace the dialogs, so the tests need no one to answer
 * them and can read what would have been shown.
 */
#include "reporting/engine/designer.h"
#include "reporting/engine/preview.h"
#include "reporting/engine/report.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace report;

namespace {

// A variable that is set but empty counts as unset, so the path compiled in is used then.
QString sourceDir() {
  const QString env = qEnvironmentVariable("YUVA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(YUVA_SOURCE_DIR_DEFAULT) : env;
}

// The first n / 2 rows form one class and the rest the other, so 10 rows split 5 and 5, and 3
// would split 1 and 2. Each class stays in one run, which grouping by SINIFADIX needs.
std::shared_ptr<MemoryDataSource> students(int n) {
  auto s = std::make_shared<MemoryDataSource>(
      QStringLiteral("rpOgrencirapor"),
      QStringList{QStringLiteral("SINIFADIX"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                  QStringLiteral("DOGUMTARIHI"), QStringLiteral("AYLIKUCRET")});
  for (int i = 0; i < n; ++i)
    s->appendRow({i < n / 2 ? QStringLiteral("Ayıcıklar") : QStringLiteral("Kelebekler"),
                  QStringLiteral("Öğrenci%1").arg(i), QStringLiteral("Şahin"), QDate(2020, 1, 1),
                  1500.0});
  return s;
}

QStringList texts(const PreparedReport &r) {
  QStringList l;
  for (const PreparedPage &p : r.pages)
    for (const PreparedItem &it : p.items)
      if (it.kind == PreparedItem::Text)
        l << p.itemText(it);
  return l;
}

} // namespace

class TestReportDesigner : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString m_file;
  QStringList m_messages;

private slots:
  // Runs before each test. QFile::copy does not overwrite, so the last test's file is removed
  // first, and the copy may take over read-only permissions from the sample, so writing is allowed
  // explicitly.
  void init() {
    m_file = m_dir.filePath(QStringLiteral("ogrencilistesi.fr3"));
    QFile::remove(m_file);
    QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/taslak/ornek_liste.fr3"), m_file));
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    m_messages.clear();
    setMessageHandler([this](QWidget *, const QString &caption, const QString &text) {
      m_messages << caption + QStringLiteral(": ") + text;
    });
    // Questions are answered with 0 and no dialog; closing the changed designer in the read-only
    // test depends on it.
    setQuestionHandler([](QWidget *, const QString &) { return 0; });
  }

  // Four edits lie on the undo stack by the time undo starts: the add at (5, 2), Right to (6, 2),
  // Down to (6, 3) and the move to (26, 3).
  void addMoveUndoSaveAndPreviewTheSavedLayout() {
    Report r;
    QVERIFY(r.load(m_file));
    r.addDataSource(students(10));
    Designer d(&r);
    d.show();
    const QString name =
        d.addObject(ObjectKind::Text, QStringLiteral("ReportTitle1"), QPointF(5, 2),
                    QStringLiteral("Kayıt sayısı: [COUNT(MasterData1)]"));
    QVERIFY(!name.isEmpty());
    QCOMPARE(d.selectedObjects(), QStringList(name));
    QCOMPARE(d.model().findObject(name)->rect.topLeft(), QPointF(5, 2));

    // The keyboard moves the selection a millimetre at a time.
    d.canvas()->setFocus();
    QTest::keyClick(d.canvas(), Qt::Key_Right);
    QTest::keyClick(d.canvas(), Qt::Key_Down);
    QCOMPARE(d.model().findObject(name)->rect.topLeft(), QPointF(6, 3));
    d.moveObjects({name}, QPointF(20, 0));
    QCOMPARE(d.model().findObject(name)->rect.topLeft(), QPointF(26, 3));
    d.undoStack()->undo();
    QCOMPARE(d.model().findObject(name)->rect.topLeft(), QPointF(6, 3));
    // Takes back Down, Right and the add, since each key press is a step of its own.
    d.undoStack()->undo();
    d.undoStack()->undo();
    d.undoStack()->undo();
    QVERIFY(!d.model().findObject(name)); // back to the file as it was
    QVERIFY(!d.isModified());
    // Brings back the add and Right but not Down, so the text rests at (6, 2), and that is what
    // gets saved.
    d.undoStack()->redo();
    d.undoStack()->redo();
    QVERIFY(d.isModified());
    QCOMPARE(d.model().findObject(name)->rect.topLeft(), QPointF(6, 2));

    QVERIFY(d.save());
    QVERIFY(!d.isModified());
    QVERIFY(m_messages.isEmpty());

    // The next run reads the saved file.
    Report again;
    QVERIFY(again.load(m_file));
    QCOMPARE(again.layout().findObject(name)->rect.topLeft(), QPointF(6, 2));
    again.addDataSource(students(10));
    QVERIFY(again.prepare());
    QVERIFY(texts(again.prepared()).contains(QStringLiteral("Kayıt sayısı: 10")));
    // and the designer's own preview uses the same layout and data
    QVERIFY(texts(d.prepareCurrent()).contains(QStringLiteral("Kayıt sayısı: 10")));
  }

  void mouseDragsAnObjectIntoAnotherBand() {
    Report r;
    QVERIFY(r.load(m_file));
    Designer d(&r);
    d.resize(1200, 900);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    DesignerCanvas *canvas = d.canvas();
    QWidget *vp = canvas->viewport();
    // From the middle of the title text down into the data band.
    const QRectF before = d.model().findObject(QStringLiteral("DonemYazi"))->rect;
    const QPointF grab = canvas->bandOrigin(QStringLiteral("ReportTitle1")) + before.center();
    const QPointF drop =
        canvas->bandOrigin(QStringLiteral("MasterData1")) + QPointF(before.center().x(), 3);
    const QPoint from = canvas->mapFromScene(grab), to = canvas->mapFromScene(drop);
    // sendEvent delivers at once, so the drag is finished when the last call returns. The buttons
    // argument is the state after the event, hence NoButton on release.
    auto send = [&](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
      QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Ten equal steps make a drag out of one press; step 10 lands exactly on the drop point.
    for (int i = 1; i <= 10; ++i)
      send(QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(d.selectedObjects(), QStringList(QStringLiteral("DonemYazi")));
    Band *data = d.page().bands.data();
    while (data->name != u"MasterData1")
      ++data;
    QCOMPARE(data->objects.last().name, QStringLiteral("DonemYazi"));
    // The rect is relative to the band. The text was held by its middle, so a drop at 3 mm puts
    // its top at 3 minus half its height, 0 for a 6 mm text; the half millimetre below allows for
    // rounding to pixels.
    const QRectF moved = data->objects.last().rect;
    QVERIFY2(std::abs(moved.left() - before.left()) <= 0.5 && moved.top() <= 0.5,
             qPrintable(QStringLiteral("%1,%2").arg(moved.left()).arg(moved.top())));
    // One undo takes back the whole drag, not just its last mouse step.
    d.undoStack()->undo();
    QVERIFY(d.model().findObject(QStringLiteral("DonemYazi")));
    QCOMPARE(d.page().bands.first().objects.last().name, QStringLiteral("DonemYazi"));
  }

  void objectsMoveBetweenBandsAndBandsAreAdded() {
    Report r;
    QVERIFY(r.load(m_file));
    Designer d(&r);
    d.placeObjects({{QStringLiteral("Tarih"), QStringLiteral("ReportTitle1"), QPointF(100, 40)}});
    // Points into the model's band list, so it is used up before addBand() changes that list.
    const Band *title = nullptr;
    for (const Band &b : d.model().pages.first().bands)
      if (b.name == u"ReportTitle1")
        title = &b;
    QVERIFY(title);
    QCOMPARE(title->objects.last().name, QStringLiteral("Tarih"));
    QCOMPARE(title->height, 45.0); // grew to hold it
    const QString band = d.addBand(BandType::Footer);
    // a data footer goes after the group footer, before the summary
    QStringList order;
    for (const Band &b : d.model().pages.first().bands)
      order << b.name;
    QCOMPARE(order.indexOf(band), order.indexOf(QStringLiteral("GroupFooter1")) + 1);
    d.removeBand(band);
    d.removeObjects({QStringLiteral("Baslik")});
    QVERIFY(!d.model().findObject(QStringLiteral("Baslik")));
    d.undoStack()->undo();
    QVERIFY(d.model().findObject(QStringLiteral("Baslik")));
  }

  // A failed save has to leave three things alone: the bytes on disk, the open window and the
  // modified mark.
  void readOnlyFileShowsTheMessageAndKeepsTheDesignerOpen() {
    Report r;
    QVERIFY(r.load(m_file));
    const QByteArray before = [&] {
      QFile f(m_file);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    // Done after loading, so that only the save meets the read-only file.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadUser);
    Designer d(&r);
    d.show();
    d.addObject(ObjectKind::Line, QStringLiteral("ReportTitle1"), QPointF(0, 15));
    QVERIFY(!d.save());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(QStringLiteral("Uyarı: ")),
             qPrintable(m_messages.first()));
    QVERIFY(m_messages.first().contains(QStringLiteral("salt okunur")));
    QVERIFY(d.isVisible());
    QVERIFY(d.isModified());
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Closing with unsaved changes asks first; "Hayır" closes without saving.
    d.reject();
    QVERIFY(!d.isVisible());
  }

  void previewNavigatesAndFinds() {
    Report r;
    QVERIFY(r.load(m_file));
    r.addDataSource(students(120));
    QVERIFY(r.prepare());
    PreviewWindow w;
    w.setReport(r.prepared());
    w.show();
    const int pages = r.prepared().pageCount();
    QVERIFY(pages >= 3);
    QCOMPARE(w.pageText(), QStringLiteral("Sayfa 1 / %1").arg(pages));
    // goToPage() counts from 0 while the page label counts from 1.
    w.view()->goToPage(pages - 1);
    QCOMPARE(w.pageText(), QStringLiteral("Sayfa %1 / %1").arg(pages));
    int lastRowPage = -1;
    for (int i = 0; i < pages; ++i)
      if (r.prepared().pages.at(i).text.contains(QStringLiteral("Öğrenci119")))
        lastRowPage = i;
    QVERIFY(lastRowPage > 0);
    w.view()->goToPage(0);
    // Matches despite the lower-case ö, so case is ignored.
    QVERIFY(w.findNext(QStringLiteral("öğrenci119")));
    QCOMPARE(w.currentPage(), lastRowPage);
    // The search stands on a later page here and has to wrap round to reach page 0.
    QVERIFY(w.findNext(QStringLiteral("Sınıf: Ayıcıklar")));
    QCOMPARE(w.currentPage(), 0);
    QVERIFY(!w.findNext(QStringLiteral("bulunmayan metin")));
    w.view()->setZoomMode(PageView::ZoomMode::Percent, 200);
    QCOMPARE(qRound(w.view()->zoomPercent()), 200);
  }
};

QTEST_MAIN(TestReportDesigner)
#include "test_report_designer.moc"
