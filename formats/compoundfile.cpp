#include "formats/compoundfile.h"

#include <QtEndian>
#include <cstring>

namespace formats {

namespace {

constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;  // FAT sector numbers held by the header
constexpr int kIdsPerSector = 128; // 32-bit entries in one sector

void put16(char *p, quint16 v) {
  qToLittleEndian(v, p);
}
void put32(char *p, quint32 v) {
  qToLittleEndian(v, p);
}

// One 128-byte directory entry.
void directoryEntry(char *e, const QString &name, quint8 type, quint32 child, quint32 start,
                    quint32 size) {
  std::memset(e, 0, 128);
  const int chars = int(qMin<qsizetype>(name.size(), 31));
  for (int i = 0; i < chars; ++i)
    put16(e + 2 * i, name.at(i).unicode());
  put16(e + 64, quint16(name.isEmpty() ? 0 : (chars + 1) * 2));
  e[66] = char(type);
  e[67] = 1;                // black
  put32(e + 68, kNoStream); // left sibling
  put32(e + 72, kNoStream); // right sibling
  put32(e + 76, child);
  put32(e + 116, start);
  put32(e + 120, size);
}

} // namespace

QByteArray compoundFile(const QString &streamName, const QByteArray &stream) {
  QByteArray data = stream;
  if (data.size() < 4096)
    data.append(QByteArray(4096 - data.size(), '\0'));
  const quint32 streamSectors = quint32((data.size() + kSector - 1) / kSector);
  const quint32 dirSectors = 1;

  // FAT sectors must map every sector, themselves and the DIFAT sectors
  // included; grow the counts until they settle.
  quint32 fatSectors = 1, difSectors = 0;
  for (;;) {
    const quint32 total = streamSectors + dirSectors + fatSectors + difSectors;
    const quint32 needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
    const quint32 needDif = needFat > kHeaderDifat
                                ? (needFat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1)
                                : 0;
    if (needFat == fatSectors && needDif == difSectors)
      break;
    fatSectors = needFat;
    difSectors = needDif;
  }

  // Sector order: stream, directory, FAT, DIFAT.
  const quint32 dirStart = streamSectors;
  const quint32 fatStart = dirStart + dirSectors;
  const quint32 difStart = fatStart + fatSectors;
  const quint32 totalSectors = difStart + difSectors;

  QByteArray out(kSector * qsizetype(1 + totalSectors), '\0');
  char *header = out.data();
  static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(header, signature, 8);
  put16(header + 24, 0x003E); // minor version
  put16(header + 26, 0x0003); // major version 3: 512-byte sectors
  put16(header + 28, 0xFFFE); // little-endian
  put16(header + 30, 9);      // sector size 2^9
  put16(header + 32, 6);      // mini sector size 2^6
  put32(header + 44, fatSectors);
  put32(header + 48, dirStart);
  put32(header + 56, 4096);        // mini stream cutoff
  put32(header + 60, kEndOfChain); // no mini FAT
  put32(header + 64, 0);
  put32(header + 68, difSectors ? difStart : kEndOfChain);
  put32(header + 72, difSectors);
  for (int i = 0; i < kHeaderDifat; ++i)
    put32(header + 76 + 4 * i, quint32(i) < fatSectors ? fatStart + quint32(i) : kFree);

  auto sector = [&](quint32 n) { return out.data() + kSector * qsizetype(n + 1); };

  std::memcpy(sector(0), data.constData(), size_t(data.size()));

  char *dir = sector(dirStart);
  directoryEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
  directoryEntry(dir + 128, streamName, 2, kNoStream, 0, quint32(data.size()));
  for (int i = 2; i < 4; ++i) {
    directoryEntry(dir + 128 * i, QString(), 0, kNoStream, 0, 0);
  }

  // FAT: the stream's chain, the directory's, then the FAT and DIFAT marks.
  std::memset(sector(fatStart), 0xFF, size_t(kSector) * fatSectors);
  auto setFat = [&](quint32 n, quint32 next) {
    put32(sector(fatStart + n / kIdsPerSector) + 4 * (n % kIdsPerSector), next);
  };
  for (quint32 i = 0; i < streamSectors; ++i)
    setFat(i, i + 1 < streamSectors ? i + 1 : kEndOfChain);
  setFat(dirStart, kEndOfChain);
  for (quint32 i = 0; i < fatSectors; ++i)
    setFat(fatStart + i, kFatSector);
  for (quint32 i = 0; i < difSectors; ++i)
    setFat(difStart + i, kDifSector);

  // DIFAT sectors: the FAT sector numbers beyond the header's 109, 127 to a
  // sector, each sector ending with the number of the next.
  for (quint32 d = 0; d < difSectors; ++d) {
    char *s = sector(difStart + d);
    std::memset(s, 0xFF, kSector);
    for (int i = 0; i < kIdsPerSector - 1; ++i) {
      const quint32 fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + quint32(i);
      if (fatIndex < fatSectors)
        put32(s + 4 * i, fatStart + fatIndex);
    }
    put32(s + 4 * (kIdsPerSector - 1), d + 1 < difSectors ? difStart + d + 1 : kEndOfChain);
  }
  return out;
}

} // namespace formats
