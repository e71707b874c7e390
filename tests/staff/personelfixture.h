/*
 * Builds the surroundings the staff screens need and records what they open, print and say. A test
 * queues dialog handlers with sonra(), calls a command on a screen, then checks kapatilanlar,
 * raporlar, mesajlar() or the database. The session, handlers and scripts are global to the
 * process, so keep one fixture alive at a time and declare it before the screens, which are then
 * destroyed first.
 */
#pragma once

// A branch "1" with the active term and a class, the main data module on a
// fresh database, a program folder for the attached files and photos, every
// message, file dialog and desktop request scripted, dialogs worked by
// handlers and report previews exported to PDF instead.

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/finansortak.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/masaustu.h"
#include "ui/msg.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

// Returns the text of a PDF through the external pdftotext program, which must be on the path; the
// last "-" sends the text to standard output.
inline QString pdfMetni(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // False after 60 seconds or if the program could not start; the caller then gets an empty string
  // and fails on the missing text.
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The installed handlers hold this, so the object must stay where it was built. db is declared
// first and therefore destroyed last.
struct PersonelFixture {
  TestDatabase db;
  std::unique_ptr<TdModulKres> dm;
  QTemporaryDir klasor;
  int donem = 0;
  int papatya = 0;
  // Handlers for the dialogs the commands open, in order; a dialog with no
  // handler left is closed with "Kapat" and its class noted.
  std::deque<std::function<int(QDialog &)>> diyaloglar;
  QStringList kapatilanlar;
  // Reports run: the template's title and the PDF made of it.
  struct Rapor {
    QString baslik;
    QString pdf;
    // True for a report opened in design mode. No PDF is exported then, although pdf still holds a
    // path.
    bool tasarim = false;
  };
  QList<Rapor> raporlar;

  PersonelFixture() {
    // Clears whatever an earlier test left in the global session.
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    kres::session().templateFolder = QStringLiteral(YUVA_TEMPLATE_DIR);
    kres::session().pictureFolder = klasor.filePath(QStringLiteral("resim"));
    // The term comes first because both the session and the class row need its ID.
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    kres::session().term = donem;
    papatya = ekle("insert into SINIFLAR (SINIFADI, DONEMID) values ('Papatya', :d) returning ID",
                   {{"d", donem}});
    db.execute("insert into KURUM (ID, SUBENO, SUBE, RESMIKURUMADI) values (1, '1', 'Merkez',"
               " 'Minik Adımlar Anaokulu')");
    // A second branch, so that a lookup ignoring the branch can pick a wrong name.
    db.execute("insert into KURUM (ID, SUBENO, SUBE, RESMIKURUMADI) values (2, '2', 'Karşıyaka',"
               " 'Minik Adımlar Karşıyaka')");
    dm = std::make_unique<TdModulKres>();
    QString hata;
    // Stops the program, since a failed QVERIFY would only leave the constructor and the test
    // would go on without a connection.
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    dm->tblKurum->open();
    kres::DosyaDeposu::setEkDosyaKlasoru(klasor.filePath(QStringLiteral("dosya")));
    ui::msg::script();
    ui::masaustu::script();
    finans::setDiyalogIsleyici([this](QDialog &d) {
      if (diyaloglar.empty()) {
        kapatilanlar << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
      }
      // Taken off the queue before it runs, so a dialog opened from inside the handler gets the
      // next one.
      auto f = std::move(diyaloglar.front());
      diyaloglar.pop_front();
      return f(d);
    });
    finans::setRaporIsleyici([this](report::Report &r, finans::RaporModu mod) {
      // Numbered from the current list: the first is rapor1.pdf, and after raporlar.clear() the
      // count starts there again.
      const QString pdf = klasor.filePath(QStringLiteral("rapor%1.pdf").arg(raporlar.size() + 1));
      // A failed export only warns; the run is still recorded below, so the size of raporlar
      // counts runs, not finished PDFs.
      if (mod == finans::RaporModu::Onizleme && !r.exportPdf(pdf))
        qWarning("PDF yazılamadı: %s", qPrintable(r.errorString()));
      // A copy to look at, on request.
      if (const QString d = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
          !d.isEmpty() && QFile::exists(pdf))
        QFile::copy(pdf, QDir(d).filePath(QFileInfo(r.fileName()).completeBaseName() +
                                          QStringLiteral(".pdf")));
      raporlar << Rapor{r.layout().title, pdf, mod == finans::RaporModu::Tasarim};
    });
  }
  ~PersonelFixture() {
    // The handlers go first because they point into this object; dm is released at the end, while
    // db still exists.
    finans::setDiyalogIsleyici({});
    finans::setRaporIsleyici({});
    kres::DosyaDeposu::setEkDosyaKlasoru({});
    ui::dialogs::endScript();
    ui::masaustu::endScript();
    ui::msg::endScript();
    dm.reset();
  }

  // Runs an insert with "returning ID" and commits, so other connections can see the row. Returns
  // 0 if no ID comes back.
  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }
  int say(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }

  // An empty sube, an empty durum or an invalid ayrilis is stored as NULL: personel("Ayşegül Şen",
  // "") belongs to no branch.
  int personel(const QString &ad, const QString &sube = QStringLiteral("1"),
               const QVariant &durum = 0, const QDate &ayrilis = {}) {
    return ekle("insert into PERSONEL (ADISOYADI, SUBENO, DURUMU, AYRILISTARIHI) values (:a, :s,"
                " :d, :ay) returning ID",
                {{"a", ad},
                 {"s", sube.isEmpty() ? QVariant() : QVariant(sube)},
                 {"d", durum},
                 {"ay", ayrilis.isValid() ? QVariant(ayrilis) : QVariant()}});
  }
  // tarih is the first day and gun the length: 10.03.2024 with 3 covers the 10th to the 12th, and
  // 0.5 is half a day.
  int izin(int personelId, const QDate &tarih, double gun, const QString &tur = "Hastalık") {
    return ekle("insert into PERSONELIZIN (PERSONELID, IZINTURU, TARIH, GUNTURU) values (:p, :t,"
                " :d, :g) returning ID",
                {{"p", personelId}, {"t", tur}, {"d", tarih}, {"g", gun}});
  }

  // A file outside the program folder to attach.
  QString kaynak(const QString &ad, const QByteArray &icerik = "icerik") {
    QDir().mkpath(klasor.filePath(QStringLiteral("disari")));
    const QString yol = klasor.filePath(QStringLiteral("disari/") + ad);
    QFile f(yol);
    // Truncates, so a second call with the same ad replaces the content behind the path returned
    // earlier.
    f.open(QIODevice::WriteOnly);
    f.write(icerik);
    return yol;
  }
  // Only builds the path, in the folder the constructor gave to DosyaDeposu; the file need not
  // exist.
  QString dosya(const QString &ad) const { return klasor.filePath(QStringLiteral("dosya/") + ad); }

  // A handler for the next dialog, which must be of type D.
  template <typename D> void sonra(std::function<int(D &)> f) {
    // Wraps the typed handler so that handlers for different dialogs fit in one queue.
    diyaloglar.push_back([f = std::move(f)](QDialog &d) {
      auto *x = qobject_cast<D *>(&d);
      // A dialog of another type uses up this handler without running it and is closed as
      // rejected.
      if (!x) {
        qWarning("beklenmeyen pencere: %s", d.metaObject()->className());
        return int(QDialog::Rejected);
      }
      return f(*x);
    });
  }

  // Texts in the order shown; tests call ui::msg::clearShown() to look at the next step alone.
  QStringList mesajlar() const {
    QStringList l;
    for (const ui::msg::Shown &m : ui::msg::shown())
      l << m.text;
    return l;
  }
};
