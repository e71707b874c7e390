#pragma once

// The demo databases the benchmarks share.

#include "data/fb/connection.h"
#include "data/fb/scriptrunner.h"
#include "data/fb/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace bench {

// <build>/bench-data or $YUVA_BENCH_DIR; made when missing.
inline QString dataDir() {
  const QString env = qEnvironmentVariable("YUVA_BENCH_DIR");
  const QString dir =
      env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                    : env;
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}

// Runs the update scripts of data/guncelle/ (each one may run again), so that
// a database made by an earlier program has today's indexes, as a user's
// database gets them from guncelle.tnm.
inline void bringUpToDate(fb::Connection &c) {
  const QDir dir(QStringLiteral(YUVA_SOURCE_DIR_DEFAULT "/data/guncelle"));
  for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
      continue;
    fb::Transaction t(c);
    fb::ScriptRunner(t).run(QString::fromUtf8(f.readAll()), name);
  }
}

} // namespace bench
