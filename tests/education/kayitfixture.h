#pragma once

// Branch "1" with two terms (the active one is the later), three students,
// two staff members and the main data module on a fresh database; rows are
// added with plain SQL and read back the same way (what is committed).

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/msg.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// With YUVA_SCREENSHOT_DIR set, a screen as the user sees it, at its size.
inline void ekranGoruntusu(QWidget *w, const QString &ad) {
  const QString klasor = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (klasor.isEmpty())
    return;
  QDir().mkpath(klasor);
  w->show();
  QTest::qWait(50);
  w->grab().save(QDir(klasor).filePath(ad + QStringLiteral(".png")));
}

// Runs `f` on the modal window of type T that the next command opens (the
// command blocks in its exec()). The window is closed afterwards if `f` left
// it open.
template <typename T> void acilinca(std::function<void(T *)> f) {
  QTimer::singleShot(0, [f] {
    T *d = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!d) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
          d = t;
    }
    if (!d) {
      qWarning("beklenen pencere açılmadı");
      if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        m->reject();
      return;
    }
    f(d);
    if (d->isVisible())
      d->reject();
  });
}

struct KayitFixture {
  TestDatabase db;
  std::unique_ptr<TdModulKres> dm;
  int eskiDonem = 0, donem = 0;
  int ali = 0, ayse = 0, can = 0;
  int ogretmen = 0, mudur = 0;

  KayitFixture() {
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    kres::session().term = donem;
    ali = ogrenci("Ali", "Şen");
    ayse = ogrenci("Ayşe", "Öztürk");
    can = ogrenci("Can", "Işık");
    ogretmen = ekle("insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                    " ('Gülşen Çelik', 0, 1) returning ID");
    mudur = ekle("insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                 " ('İpek Ağaoğlu', 0, 0) returning ID");
    dm = std::make_unique<TdModulKres>();
    QString hata;
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    ui::msg::script();
  }
  ~KayitFixture() {
    ui::msg::endScript();
    ui::dialogs::endScript();
    dm.reset();
  }

  fb::Connection &baglanti() { return dm->db; }

  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }
  int ogrenci(const QString &adi, const QString &soyadi) {
    return ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU) values (:a, :s, '1', 1)"
                " returning ID",
                {{"a", adi}, {"s", soyadi}});
  }
  int sayi(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }

  // The last message shown, "" when none.
  static QString sonMesaj() {
    const auto l = ui::msg::shown();
    return l.isEmpty() ? QString() : l.last().text;
  }
};
