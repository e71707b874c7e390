/*
 * Builds the data an attendance test starts from and keeps it for the life of one object. The
 * constructor resets the global session, inserts the base rows, then connects the data module to
 * the same database and starts the message script; the destructor ends the scripts and drops the
 * module. The helpers write through the test database, while the screens under test work on the
 * module's connection, so a screen must be gone before the fixture is.
 */
#pragma once

// Branch "1" with two terms (the active one and the year before), two
// classes, an education type and the main data module on a fresh database;
// students and their rows are added with plain SQL.

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/msg.h"

#include <QDate>
#include <QDir>
#include <QWidget>
#include <QtTest>
#include <memory>

// With YUVA_SCREENSHOT_DIR set, a screen as the user sees it, at its size.
inline void ekranGoruntusu(QWidget *w, const QString &ad) {
  const QString klasor = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (klasor.isEmpty())
    return;
  QDir().mkpath(klasor);
  // The window is shown only when pictures are wanted, so no check may rely on it being visible.
  // The short wait lets layout and painting run before the grab.
  w->show();
  QTest::qWait(50);
  w->grab().save(QDir(klasor).filePath(ad + QStringLiteral(".png")));
}

struct DevamsizlikFixture {
  TestDatabase db;
  std::unique_ptr<TdModulKres> dm;
  int donem = 0, eskiDonem = 0, digerSubeDonem = 0;
  int papatya = 0, gul = 0, tamGun = 0;

  DevamsizlikFixture() {
    // The session is global: a class restriction or template folder set by an earlier test would
    // otherwise reach this one.
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    digerSubeDonem =
        ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '2') returning ID");
    kres::session().term = donem;
    papatya = ekle("insert into SINIFLAR (SINIFADI, DURUMU) values ('Papatya', 1) returning ID");
    gul = ekle("insert into SINIFLAR (SINIFADI, DURUMU) values ('Gül', 1) returning ID");
    tamGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Tam Gün') returning ID");
    dm = std::make_unique<TdModulKres>();
    QString hata;
    // A QVERIFY here would only leave the constructor and let the test go on without a connection.
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    ui::msg::script();
  }
  ~DevamsizlikFixture() {
    ui::msg::endScript();
    ui::dialogs::endScript();
    dm.reset();
  }

  fb::Connection &baglanti() { return dm->db; }

  int ekle(const QString &sql, const QVariantMap &p = {}) {
    // Committed at once, so that the screens' connection can see the row.
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }

  // A registered student of branch 1 enrolled in the active term, in a class.
  int ogrenci(const QString &adi, const QString &soyadi, const QVariant &okulNo, int sinif = 0,
              const QString &durum = QStringLiteral("Devam Ediyor"), int kayitTuru = 1,
              const QString &sube = QStringLiteral("1")) {
    const int id =
        ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU, OKULNO)"
             " values (:a, :s, :sube, :k, :no) returning ID",
             {{"a", adi}, {"s", soyadi}, {"sube", sube}, {"k", kayitTuru}, {"no", okulNo}});
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", sube == QLatin1String("1") ? donem : digerSubeDonem}, {"o", id}});
    // Class 0 means no education row. A branch 2 child given a class still gets a row with branch
    // 1's active term; OGRENCI.SUBENO and DONEMOGRENCI tell that child apart.
    if (sinif)
      egitim(id, donem, sinif, durum);
    return id;
  }

  void egitim(int ogrenciId, int donemId, int sinif, const QString &durum) {
    db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU, SUBENO)"
               " values (:o, :d, :s, :t, :du, '1')",
               {{"o", ogrenciId}, {"d", donemId}, {"s", sinif}, {"t", tamGun}, {"du", durum}});
  }

  void devamsizlik(int ogrenciId, const QDate &tarih, const QVariant &tur, int donemId = 0) {
    // Term 0 stands for the active term.
    db.execute("insert into DEVAMSIZLIK (OGRENCIID, TARIH, DEVAMSIZLIKTURU, DONEM, SUBENO)"
               " values (:o, :t, :tur, :d, '1')",
               {{"o", ogrenciId}, {"t", tarih}, {"tur", tur}, {"d", donemId ? donemId : donem}});
  }

  int sayi(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
};
