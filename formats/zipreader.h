#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace formats::detail {

// Reads the members of a ZIP archive (stored or deflated, ZIP64 sizes
// included) held in memory. The .xlsx reader uses it; a ZIP library with the
// usual minizip symbols cannot share the process with libxlsxwriter, which
// links the system minizip.
class ZipReader {
public:
  // Takes the whole archive; false with a reason when it is not a ZIP file.
  bool open(const QByteArray &archive, QString *error);
  // A member's contents by its name (letter case ignored); nullopt when there
  // is no such member or it cannot be unpacked.
  std::optional<QByteArray> entry(const QString &name) const;

private:
  struct Member {
    quint16 method = 0;
    quint32 crc = 0;
    quint64 packedSize = 0;
    quint64 size = 0;
    quint64 localHeader = 0;
  };
  QByteArray m_archive;
  QHash<QString, Member> m_members; // by lower-case name
};

} // namespace formats::detail
