// The camera module is found only in the folder it is asked for, and a
// missing or damaged module means "no camera", never a crash.
#include "ui/kamera.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstKamera : public QObject {
  Q_OBJECT
private slots:
  void programKlasorundekiModul() {
#ifndef YUVA_KAMERA_MODULU_VAR
    QSKIP("the camera module is not built here (no qt6-multimedia-dev)");
#endif
    const QString klasor = qEnvironmentVariable("YUVA_PROGRAM_DIR");
    if (klasor.isEmpty())
      QSKIP("YUVA_PROGRAM_DIR is not set");
    const ui::KameraModulu *m = ui::kameraModulu(klasor);
    QVERIFY(m);
    QVERIFY(m->kameraVar && m->ac);
    // Asked again, the same module.
    QCOMPARE(ui::kameraModulu(klasor), m);
    // A build machine has no camera; the question must still be answered.
    const bool var = m->kameraVar();
    Q_UNUSED(var);
  }

  void eksikVeBozukModul() {
    QTemporaryDir bos;
    QVERIFY(bos.isValid());
    QVERIFY(!ui::kameraModulu(bos.path()));

    QTemporaryDir bozuk;
    QFile f(bozuk.filePath(QString::fromLatin1(ui::kKameraModuluDosyasi)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("bu bir kitaplık değil");
    f.close();
    QVERIFY(!ui::kameraModulu(bozuk.path()));
  }
};

QTEST_MAIN(TstKamera)
#include "tst_kamera.moc"
