/*
 * Reads members of a ZIP archive held in memory. open finds the end record, walks the central
 * directory and records where each member lies and how it is packed; entry then looks up one name,
 * unpacks that member and checks its CRC. Call entry only after open has returned true. It gives
 * nullopt for an unknown name as well as for a damaged member or an unsupported method.
 */
#include "formats/zipreader.h"

#include <QtEndian>
#include <zlib.h>

namespace formats::detail {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint32 kZip64EndOfDirectory = 0x06064b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint64 kLargestMember = quint64(1) << 30; // refuse to unpack more than 1 GB

// Bounds checks and little-endian reads over an array it only refers to, so the array must outlive
// it. The readers check nothing themselves; callers establish the range first, mostly through
// has().
struct Bytes {
  const QByteArray &a;
  bool has(quint64 at, quint64 n) const {
    // Subtracting instead of adding at and n avoids wrap-around with huge offsets. For 100 bytes,
    // at 90 and n 20, it compares 20 with 10 and fails.
    return at <= quint64(a.size()) && n <= quint64(a.size()) - at;
  }
  quint16 u16(quint64 at) const { return qFromLittleEndian<quint16>(a.constData() + at); }
  quint32 u32(quint64 at) const { return qFromLittleEndian<quint32>(a.constData() + at); }
  quint64 u64(quint64 at) const { return qFromLittleEndian<quint64>(a.constData() + at); }
};

} // namespace

bool ZipReader::open(const QByteArray &archive, QString *error) {
  m_archive = archive;
  m_members.clear();
  const Bytes b{m_archive};
  auto fail = [error](const char *why) {
    if (error)
      *error = QString::fromUtf8(why);
    return false;
  };

  // The end-of-directory record sits at the end, before a comment of at most
  // 65,535 bytes.
  qint64 end = -1;
  // The search runs backwards from the last place where the 22-byte record fits: offset 78 in an
  // archive of 100 bytes, or 68 if a 10-byte comment follows. Under 22 bytes the loop never runs.
  for (qint64 at = qint64(archive.size()) - 22;
       at >= 0 && at >= qint64(archive.size()) - 22 - 65535; --at) {
    if (b.u32(quint64(at)) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end < 0)
    return fail("Dosya bir ZIP arşivi değil.");
  quint64 count = b.u16(quint64(end) + 10);
  quint64 dirOffset = b.u32(quint64(end) + 16);
  // Full 16-bit or 32-bit fields hint at ZIP64, whose 20-byte locator sits right before the end
  // record. Without a locator the values are taken literally, since 65,535 members is also a valid
  // count.
  if ((count == 0xFFFF || dirOffset == 0xFFFFFFFF) && end >= 20 &&
      b.u32(quint64(end) - 20) == kZip64Locator) {
    const quint64 at = b.u64(quint64(end) - 20 + 8);
    if (!b.has(at, 56) || b.u32(at) != kZip64EndOfDirectory)
      return fail("ZIP arşivinin dizini bozuk.");
    count = b.u64(at + 32);
    dirOffset = b.u64(at + 48);
  }

  quint64 at = dirOffset;
  for (quint64 i = 0; i < count; ++i) {
    // Each pass needs 46 more bytes inside the archive, so a wrong count cannot keep the loop
    // running past the data.
    if (!b.has(at, 46) || b.u32(at) != kDirectoryEntry)
      return fail("ZIP arşivinin dizini bozuk.");
    Member m;
    m.method = b.u16(at + 10);
    m.crc = b.u32(at + 16);
    m.packedSize = b.u32(at + 20);
    m.size = b.u32(at + 24);
    const quint16 nameLength = b.u16(at + 28), extraLength = b.u16(at + 30),
                  commentLength = b.u16(at + 32);
    m.localHeader = b.u32(at + 42);
    if (!b.has(at + 46, quint64(nameLength) + extraLength + commentLength))
      return fail("ZIP arşivinin dizini bozuk.");
    const QString name = QString::fromUtf8(archive.constData() + at + 46, nameLength);
    // ZIP64 sizes and offset, in that order, for the fields that overflowed.
    for (quint64 e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;) {
      const quint16 id = b.u16(e), length = b.u16(e + 2);
      if (id == 0x0001) {
        quint64 f = e + 4;
        const quint64 fieldsEnd = e + 4 + length;
        // Only overflowed fields are present in the block, so f moves on only when one is read. If
        // just the offset overflowed, both sizes are skipped and the offset comes from the first 8
        // bytes.
        auto take = [&](quint64 &value) {
          if (value == 0xFFFFFFFF && f + 8 <= fieldsEnd && b.has(f, 8)) {
            value = b.u64(f);
            f += 8;
          }
        };
        take(m.size);
        take(m.packedSize);
        take(m.localHeader);
      }
      e += 4 + quint64(length);
    }
    // Lower-case keys let entry find a name whatever its case.
    m_members.insert(name.toLower(), m);
    at += 46 + quint64(nameLength) + extraLength + commentLength;
  }
  return true;
}

std::optional<QByteArray> ZipReader::entry(const QString &name) const {
  const auto it = m_members.constFind(name.toLower());
  if (it == m_members.constEnd())
    return std::nullopt;
  const Member &m = *it;
  const Bytes b{m_archive};
  if (!b.has(m.localHeader, 30) || b.u32(m.localHeader) != kLocalHeader)
    return std::nullopt;
  // The local header has its own name and extra lengths, and the extra part may differ from the
  // directory's. With a header at 0, a name of 8 bytes and no extra, the data starts at 38.
  const quint64 data = m.localHeader + 30 + b.u16(m.localHeader + 26) + b.u16(m.localHeader + 28);
  // Checked before the output is allocated. The limit also keeps m.size within zlib's 32-bit
  // counters.
  if (!b.has(data, m.packedSize) || m.size > kLargestMember)
    return std::nullopt;
  const char *packed = m_archive.constData() + data;

  QByteArray out;
  if (m.method == 0) {
    out = QByteArray(packed, qsizetype(m.packedSize));
  } else if (m.method == 8) {
    out.resize(qsizetype(m.size));
    z_stream z{};
    // Negative window bits select raw deflate data, as ZIP members carry no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
      return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    z.avail_in = uInt(std::min<quint64>(m.packedSize, UINT_MAX));
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(m.size);
    // The output buffer already has the full expected size, so one call must finish the stream.
    // Data that unpacks to more or less than m.size is rejected.
    const int rc = inflate(&z, Z_FINISH);
    const bool complete = rc == Z_STREAM_END && z.total_out == m.size;
    inflateEnd(&z);
    if (!complete)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  // The checksum covers the unpacked bytes, so stored and deflated members share this check.
  if (crc32(0, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())) != m.crc)
    return std::nullopt;
  return out;
}

} // namespace formats::detail
