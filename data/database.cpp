/*
 * Runs the embedded .sql resources through one script runner in file-name order, so the names must
 * sort such that a script comes after those it depends on.
 */
#include "data/database.h"

#include "data/fb/error.h"
#include "data/fb/scriptrunner.h"
#include "data/fb/transaction.h"

#include <QDir>
#include <QFile>

namespace kres {

void applySchema(fb::Transaction &t) {
  const QDir dir(QStringLiteral(":/schema"));
  const QStringList files =
      dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  if (files.isEmpty())
    throw fb::Error(QStringLiteral("Veritabanı şeması programda bulunamadı"));
  fb::ScriptRunner runner(t);
  for (const QString &file : files) {
    QFile f(dir.filePath(file));
    if (!f.open(QIODevice::ReadOnly))
      throw fb::Error(QStringLiteral("%1 okunamadı").arg(file));
    runner.run(QString::fromUtf8(f.readAll()), file);
  }
  // A throw above skips this, leaving the schema uncommitted.
  t.commit();
}

} // namespace kres
