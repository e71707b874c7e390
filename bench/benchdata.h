#pragma once

// The demo databases the benchmarks share.

#include "data/fb/connection.h"
#include "data/fb/scriptrunner.h"
#include "data/fb/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// <dataDir>/<name>.fdb, copied once from <dataDir>/<source>.fdb under the
// lock <dataDir>.lock that every copy of the shared demo databases takes: the
// embedded engine lets one process at a time open a file, so a benchmark that
// writes works on a copy of its own. Stops when the source is missing.
inline QString copyOf(const QString &source, const QString &name) {
  const QString dir = dataDir();
  const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".fdb");
  const QString from = dir + QLatin1Char('/') + source + QStringLiteral(".fdb");
  const int lock = ::open(QFile::encodeName(dir + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
    qFatal("cannot lock %s.lock", qPrintable(dir));
  bool ok = QFileInfo::exists(file);
  if (!ok && QFileInfo::exists(from)) {
    std::fprintf(stderr, "copying %s to %s\n", qPrintable(from), qPrintable(file));
    QFile::remove(file + QStringLiteral(".new"));
    ok = QFile::copy(from, file + QStringLiteral(".new")) &&
         QFile::rename(file + QStringLiteral(".new"), file);
  }
  ::close(lock);
  if (!ok)
    qFatal("%s is missing (bench_queries makes the demo databases)", qPrintable(from));
  return file;
}

} // namespace bench
