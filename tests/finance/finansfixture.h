/*
 * Builds the world the finance tests run in: it resets the global session, inserts the base rows
 * through the test database's own connection, then lets the data module open a second connection
 * to the same database. Rows added by the helpers are committed at once, which makes them visible
 * to screens working on the module's connection. Message boxes are scripted from the end of the
 * constructor until the destructor, and mesajlar() hands over what was shown.
 */
#pragma once

// A branch "1" with the active term, a student of it and the main data module
// attached to a fresh database; contracts, notes and cash rows are added with
// plain SQL.

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QDate>
#include <QStringList>
#include <QtTest>
#include <memory>

// Rounding is needed because a product such as 847.46 * 100 may land just beside the whole number;
// truncation could lose a cent.
inline Money tl(double lira) {
  return Money::fromCents(qRound64(lira * 100));
}

struct FinansFixture {
  TestDatabase db;
  std::unique_ptr<TdModulKres> dm;
  int donem = 0;
  int ogrenciId = 0;

  FinansFixture() {
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    // The term has to exist before the student, because ogrenci() links the new student to donem.
    kres::session().term = donem;
    ogrenciId = ogrenci(QStringLiteral("Ayşe"), QStringLiteral("Çelik"));
    dm = std::make_unique<TdModulKres>();
    QString hata;
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    ui::msg::script();
  }
  ~FinansFixture() {
    ui::msg::endScript();
    // The module's connection is closed before the database member is destroyed.
    dm.reset();
  }

  fb::Connection &baglanti() { return dm->db; }

  // Expects a statement with "returning ID"; the commit makes the row visible to the other
  // connection.
  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }

  int ogrenci(const QString &adi, const QString &soyadi, const QString &sube = "1") {
    const int id = ekle("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU, OKULNO)"
                        " values (:a, :s, :sube, 1, '42') returning ID",
                        {{"a", adi}, {"s", soyadi}, {"sube", sube}});
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", donem}, {"o", id}});
    return id;
  }

  // The remainder is derived as total minus down payment; an ogr of 0 means the fixture's own
  // student.
  int sozlesme(Money toplam, Money pesinat = Money(), int ogr = 0) {
    return ekle("insert into SOZLESME (OGRENCIID, SOZLESMETARIHI, TOPLAMTUTAR, PESINAT,"
                " KALANTUTAR, SUBENO, DONEMID, KAYDIALAN) values (:o, :t, :top, :pes, :kal,"
                " '1', :d, 'MERVE') returning ID",
                {{"o", ogr ? ogr : ogrenciId},
                 {"t", QDate(2024, 9, 1)},
                 {"top", QVariant::fromValue(toplam)},
                 {"pes", QVariant::fromValue(pesinat)},
                 {"kal", QVariant::fromValue(toplam - pesinat)},
                 {"d", donem}});
  }

  int senet(int soz, const QDate &vade, Money tutar, Money odenen = Money(), int iptal = 0) {
    // A paid amount of zero is stored as NULL, so an unpaid note has no payment value at all.
    return ekle("insert into SENETLER (OGRENCIID, SOZLESMENO, VADETARIHI, VADEMIKTARI,"
                " ODEMEMIKTARI, IPTAL, SENETTURU, SUBENO, DONEMID) values (:o, :s, :v, :m,"
                " :p, :i, 'Sözleşme Senedi', '1', :d) returning ID",
                {{"o", ogrenciId},
                 {"s", soz},
                 {"v", vade},
                 {"m", QVariant::fromValue(tutar)},
                 {"p", odenen.isZero() ? QVariant() : QVariant::fromValue(odenen)},
                 {"i", iptal},
                 {"d", donem}});
  }

  QList<qint64> senetleri(int soz) {
    QList<qint64> l;
    for (const auto &r : db.rows("select ID from SENETLER where SOZLESMENO = :s"
                                 " order by VADETARIHI, ID",
                                 {{"s", soz}}))
      l << r.value("ID").toLongLong();
    return l;
  }

  Money para(const QVariant &v) { return Money::fromVariant(v).value_or(Money()); }
  Money odenen(qint64 senetId) {
    return para(db.scalar("select ODEMEMIKTARI from SENETLER where ID = :i", {{"i", senetId}}));
  }
  int kasaSayisi() { return db.scalar("select count(*) from KASA").toInt(); }

  // Reading also empties the log, so a call returns only the messages shown since the previous
  // one.
  QStringList mesajlar() {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    ui::msg::clearShown();
    return l;
  }
};
