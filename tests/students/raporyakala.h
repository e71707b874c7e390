#pragma once

// Reports run by the screens are caught instead of shown: each run is printed
// to PDF and its text (read back by pdftotext) kept, with the template's file
// name. The templates are the program's own, from the source tree.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "reporting/dmodulrapor.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct RaporYakala {
  struct Calisma {
    QString sablon;
    QString metin;
    QStringList kaynaklar;
  };
  QList<Calisma> calismalar;
  QTemporaryDir klasor;

  // The program's data module on the test's database, for the institution
  // rows ("kurum") the templates print in their titles.
  TdModulKres dm;

  explicit RaporYakala(TestDatabase &db) {
    QString hata;
    if (!dm.Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    dm.tblKurum->open();
    kres::session().templateFolder = QStringLiteral(YUVA_TEMPLATE_DIR);
    kres::reports::setRunHook([this](report::Report &r, TdmodulRapor::Kip) {
      Calisma c;
      c.sablon = QFileInfo(r.fileName()).fileName();
      for (report::DataSource *d : r.dataSources())
        c.kaynaklar << d->name();
      const QString pdf = klasor.filePath(QStringLiteral("r%1.pdf").arg(calismalar.size()));
      if (r.exportPdf(pdf)) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        c.metin = QString::fromUtf8(p.readAllStandardOutput());
        const QString kopya = qEnvironmentVariable("YUVA_SABLON_CIKTI");
        if (!kopya.isEmpty())
          QFile::copy(pdf, QDir(kopya).filePath(c.sablon + QStringLiteral(".pdf")));
      }
      calismalar << c;
    });
  }
  ~RaporYakala() { kres::reports::setRunHook({}); }
};
