#pragma once

#include <QByteArray>
#include <QString>

namespace formats {

// A compound document (the container of the Excel 97-2003 formats) holding a
// single stream under the root storage, in 512-byte sectors. A stream shorter
// than 4096 bytes is padded with zeros to that size so that it lives in
// regular sectors and the file needs no mini stream.
QByteArray compoundFile(const QString &streamName, const QByteArray &stream);

} // namespace formats
