/*
 * Prepares the global session and a TestDatabase on construction, keeping the returned IDs as
 * members for later inserts and for the tests. A test describes a student in an OgrenciSatiri and
 * hands it to ogrenci(), which writes the student and, depending on the flags, the enrolment and
 * education rows. Messages are scripted for the fixture's whole life and read back through
 * mesajlar() or sonMesaj().
 */
#pragma once

// A branch "1" with the active term, an earlier term, two classes and an
// education type; students are added row by row with plain SQL.

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QDate>
#include <QStringList>

struct OgrenciSatiri {
  // Takes the fields that vary most; the others are set on the object before it is passed on. An
  // empty d is stored as a null DURUMU, which is not the same as "-".
  OgrenciSatiri(const QString &a, const QString &s, const QString &d = {}, int sn = 0)
      : adi(a), soyadi(s), durumu(d), sinif(sn) {}
  QString adi, soyadi;
  QString durumu;         // EGITIMLER.DURUMU of the active term; "-" = no EGITIMLER row
  int sinif = 0;          // 0 = the fixture's first class
  bool kayitli = true;    // DONEMOGRENCI of the active term
  bool eskiDonem = false; // also enrolled in the earlier term
  QString sube = QStringLiteral("1");
  int kayitTuru = 1;
  QString cinsiyet = QStringLiteral("Kız");
  QString tc;
  QDate kayitTarihi; // KRESBASLANGICTARIHI
  QDate ayrilis;     // AYRILISTARIHI
};

struct OgrenciFixture {
  TestDatabase db;
  int donem = 0, eskiDonem = 0, digerSubeDonemi = 0;
  int papatya = 0, lale = 0, tamGun = 0;

  OgrenciFixture() {
    // The session is global, so anything an earlier test put there, such as user rights, has to be
    // wiped first.
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    digerSubeDonemi =
        ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025 Merkez', '2') returning ID");
    // Possible only now, once the insert has returned the term's ID.
    kres::session().term = donem;
    papatya = ekle("insert into SINIFLAR (SINIFADI, DURUMU) values ('Papatya', 1) returning ID");
    lale = ekle("insert into SINIFLAR (SINIFADI) values ('Lale') returning ID");
    tamGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Tam Gün') returning ID");
    ui::msg::script();
  }
  ~OgrenciFixture() { ui::msg::endScript(); }

  // Runs an "insert ... returning ID" and commits it.
  int ekle(const QString &sql, const QVariantMap &p = {}) {
    // Commits each insert in its own transaction, so the row is there for transactions started
    // later.
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }

  int ogrenci(const OgrenciSatiri &o) {
    const int id = ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU, CINSIYETI,"
                        " TCKIMLIKNO, KRESBASLANGICTARIHI) values (:adi, :soyadi, :sube, :tur,"
                        " :cins, :tc, :kt) returning ID",
                        {{"adi", o.adi},
                         {"soyadi", o.soyadi},
                         {"sube", o.sube},
                         {"tur", o.kayitTuru},
                         {"cins", o.cinsiyet},
                         {"tc", o.tc.isEmpty() ? QVariant() : QVariant(o.tc)},
                         {"kt", o.kayitTarihi.isValid() ? QVariant(o.kayitTarihi) : QVariant()}});
    if (o.kayitli)
      db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
                 {{"d", donem}, {"o", id}});
    // Independent of kayitli: with both flags set, the student is enrolled in two terms.
    if (o.eskiDonem)
      db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
                 {{"d", eskiDonem}, {"o", id}});
    // Written even when kayitli is false, which gives an education row without an enrolment.
    if (o.durumu != QLatin1String("-"))
      db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU,"
                 " AYRILISTARIHI, SUBENO) values (:o, :d, :s, :os, :du, :ay, '1')",
                 {{"o", id},
                  {"d", donem},
                  {"s", o.sinif ? o.sinif : papatya},
                  {"os", tamGun},
                  {"du", o.durumu.isEmpty() ? QVariant() : QVariant(o.durumu)},
                  {"ay", o.ayrilis.isValid() ? QVariant(o.ayrilis) : QVariant()}});
    return id;
  }

  // Texts of the messages shown since the last call.
  QStringList mesajlar() {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    ui::msg::clearShown();
    return l;
  }
  // Leaves the messages in place, so call it before mesajlar(), which clears them; with none shown
  // it returns an empty Shown.
  ui::msg::Shown sonMesaj() {
    const auto l = ui::msg::shown();
    return l.isEmpty() ? ui::msg::Shown{} : l.last();
  }
};
