/*
 * Translates between format keys and kinds, and writes tables to disk. writeTable wraps its table
 * in a list of one and passes it to writeWorkbook, which has the contents built for the kind and
 * hands the bytes to saveFile. The contents are complete in memory before the target is opened, so
 * an exception while building them leaves an existing file as it was.
 */
#include "formats/writer.h"

#include <QDir>
#include <QSaveFile>

namespace formats {

std::optional<Kind> kindFromKey(const QString &key) {
  static const QList<std::pair<QString, Kind>> keys = {
      {QStringLiteral("xls"), Kind::Xls},   {QStringLiteral("xlsx"), Kind::Xlsx},
      {QStringLiteral("txt"), Kind::Txt},   {QStringLiteral("csv"), Kind::Csv},
      {QStringLiteral("html"), Kind::Html}, {QStringLiteral("xml"), Kind::Xml}};
  for (const auto &[name, kind] : keys)
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      return kind;
  return std::nullopt;
}

QString extension(Kind kind) {
  switch (kind) {
  case Kind::Xls:
    return QStringLiteral("xls");
  case Kind::Xlsx:
    return QStringLiteral("xlsx");
  case Kind::Txt:
    return QStringLiteral("txt");
  case Kind::Csv:
    return QStringLiteral("csv");
  case Kind::Html:
    return QStringLiteral("html");
  case Kind::Xml:
    return QStringLiteral("xml");
  }
  return {};
}

namespace {

// Both values go into one arg() call, so a "%2" inside the path is not taken for the second
// placeholder.
[[noreturn]] void cannotWrite(const QString &path, const QString &reason) {
  throw Error(
      QStringLiteral("\"%1\" dosyası yazılamadı.\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// Writes under a temporary name in the same folder, renamed over the target
// only once everything is on disk.
void saveFile(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    cannotWrite(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    // The message is saved first because cancelWriting sets an error text of its own.
    const QString reason = file.errorString();
    file.cancelWriting();
    cannotWrite(path, reason);
  }
  // The rename happens in commit, so some failures show up only here.
  if (!file.commit())
    cannotWrite(path, file.errorString());
}

} // namespace

void writeTable(const Table &table, const QString &path, Kind kind) {
  writeWorkbook({table}, path, kind);
}

void writeWorkbook(const QList<Table> &tables, const QString &path, Kind kind) {
  switch (kind) {
  case Kind::Xls:
    saveFile(path, xlsBytes(tables));
    return;
  case Kind::Xlsx:
    saveFile(path, xlsxBytes(tables));
    return;
  default:
    if (tables.size() != 1)
      throw std::invalid_argument("writeWorkbook: a text file holds exactly one table");
    saveFile(path, textBytes(tables.first(), kind));
    return;
  }
}

} // namespace formats
