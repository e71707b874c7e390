// The Excel 97-2003 workbook (BIFF8) writer: a "Workbook" stream of records
// in a compound document.
#include "formats/compoundfile.h"
#include "formats/sheets.h"
#include "formats/writer.h"

#include <QHash>
#include <QtEndian>
#include <cstring>

namespace formats {

namespace {

using detail::SheetPart;

constexpr qsizetype kMaxRecordData = 8224;
constexpr qsizetype kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr int kRowBlock = 32;

// Record types.
enum : quint16 {
  rtBof = 0x0809,
  rtEof = 0x000A,
  rtCodepage = 0x0042,
  rtWindow1 = 0x003D,
  rtDateMode = 0x0022,
  rtFont = 0x0031,
  rtFormat = 0x041E,
  rtXf = 0x00E0,
  rtStyle = 0x0293,
  rtBoundSheet = 0x0085,
  rtCountry = 0x008C,
  rtSst = 0x00FC,
  rtContinue = 0x003C,
  rtExtSst = 0x00FF,
  rtIndex = 0x020B,
  rtDefColWidth = 0x0055,
  rtColInfo = 0x007D,
  rtDimensions = 0x0200,
  rtRow = 0x0208,
  rtLabelSst = 0x00FD,
  rtNumber = 0x0203,
  rtBlank = 0x0201,
  rtDbCell = 0x00D7,
  rtWindow2 = 0x023E,
};

// Cell formats (XF indexes): 0-14 are the built-in style formats, 15 the
// default cell format, then ours.
enum : quint16 { xfGeneral = 15, xfHeader, xfDate, xfDateTime, xfTime, xfMoney, xfCount };
// Number formats of our own (user formats start at 164).
enum : quint16 { fmtMoney = 164, fmtDate, fmtDateTime, fmtTime };

void u8(QByteArray &b, quint8 v) {
  b.append(char(v));
}
void u16(QByteArray &b, quint16 v) {
  char p[2];
  qToLittleEndian(v, p);
  b.append(p, 2);
}
void u32(QByteArray &b, quint32 v) {
  char p[4];
  qToLittleEndian(v, p);
  b.append(p, 4);
}
void f64(QByteArray &b, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  char p[8];
  qToLittleEndian(bits, p);
  b.append(p, 8);
}
void utf16(QByteArray &b, const QString &s) {
  for (QChar c : s)
    u16(b, c.unicode());
}
void patch32(QByteArray &b, qsizetype at, quint32 v) {
  qToLittleEndian(v, b.data() + at);
}

void record(QByteArray &out, quint16 type, const QByteArray &data) {
  u16(out, type);
  u16(out, quint16(data.size()));
  out.append(data);
}

QByteArray bof(quint16 kind) {
  QByteArray d;
  u16(d, 0x0600); // BIFF8
  u16(d, kind);   // 0x0005 workbook globals, 0x0010 worksheet
  u16(d, 0x0DBB); // build
  u16(d, 0x07CC); // year
  u32(d, 0);      // file history
  u32(d, 0x06);   // lowest version that can read the file
  return d;
}

QByteArray font(bool bold) {
  QByteArray d;
  u16(d, 200);    // 10 points, in twips
  u16(d, 0);      // no italic, strike-out...
  u16(d, 0x7FFF); // automatic colour
  u16(d, bold ? 700 : 400);
  u16(d, 0);  // no super/subscript
  u8(d, 0);   // no underline
  u8(d, 0);   // family
  u8(d, 162); // Turkish character set
  u8(d, 0);
  const QByteArray name = QByteArrayLiteral("Arial");
  u8(d, quint8(name.size()));
  u8(d, 0); // 8-bit characters
  d.append(name);
  return d;
}

QByteArray format(quint16 index, const QString &code) {
  QByteArray d;
  u16(d, index);
  u16(d, quint16(code.size()));
  u8(d, 1); // UTF-16
  utf16(d, code);
  return d;
}

QByteArray xf(quint16 fontIndex, quint16 formatIndex, bool style) {
  QByteArray d;
  u16(d, fontIndex);
  u16(d, formatIndex);
  u16(d, style ? 0xFFF5 : 0x0001); // locked; a style format has no parent
  u8(d, 0x20);                     // bottom aligned
  u8(d, 0);
  u8(d, 0);
  u8(d, style ? 0xF4 : 0xF8); // which attributes this format sets
  u32(d, 0);                  // no borders
  u32(d, 0);
  u16(d, 0x20C0); // default pattern colours
  return d;
}

// The shared string table.
class StringTable {
public:
  quint32 add(const QString &s) {
    ++m_references;
    const auto it = m_index.constFind(s);
    if (it != m_index.constEnd())
      return *it;
    const quint32 i = quint32(m_strings.size());
    m_strings.append(s);
    m_index.insert(s, i);
    return i;
  }

  // Appends the SST record with its CONTINUE records and the EXTSST record to
  // out, which starts at the stream's beginning.
  void write(QByteArray &out) const {
    const quint32 perBucket = std::max<quint32>(8, quint32((m_strings.size() + 127) / 128));
    QByteArray ext;
    u16(ext, quint16(perBucket));

    QByteArray rec;
    quint16 recType = rtSst;
    u32(rec, m_references);
    u32(rec, quint32(m_strings.size()));
    auto flush = [&] {
      record(out, recType, rec);
      rec.clear();
      recType = rtContinue;
    };
    for (qsizetype i = 0; i < m_strings.size(); ++i) {
      const QString &s = m_strings.at(i);
      // A string's header and first character never part.
      if (rec.size() + 3 + (s.isEmpty() ? 0 : 2) > kMaxRecordData)
        flush();
      if (i % perBucket == 0) {
        u32(ext, quint32(out.size()));     // where the record starts
        u16(ext, quint16(4 + rec.size())); // where in it the string starts
        u16(ext, 0);
      }
      u16(rec, quint16(s.size()));
      u8(rec, 1); // UTF-16
      qsizetype done = 0;
      while (done < s.size()) {
        qsizetype room = (kMaxRecordData - rec.size()) / 2;
        if (room == 0) {
          // The rest continues in the next record after a new flags byte.
          flush();
          u8(rec, 1);
          room = (kMaxRecordData - rec.size()) / 2;
        }
        const qsizetype n = std::min(room, s.size() - done);
        utf16(rec, s.mid(done, n));
        done += n;
      }
    }
    flush();
    record(out, rtExtSst, ext);
  }

private:
  QList<QString> m_strings;
  QHash<QString, quint32> m_index;
  quint32 m_references = 0;
};

struct SheetStream {
  QByteArray data;
  QList<qsizetype> relativeOffsets; // uint32 fields that need the sheet's stream position added
};

quint16 xfOf(Cell::Type type) {
  switch (type) {
  case Cell::Date:
    return xfDate;
  case Cell::DateTime:
    return xfDateTime;
  case Cell::Time:
    return xfTime;
  case Cell::Money:
    return xfMoney;
  default:
    return xfGeneral;
  }
}

SheetStream sheetStream(const SheetPart &part, StringTable &sst, bool selected) {
  const Table &table = *part.table;
  const int columns = int(table.columns.size());
  const quint32 rows = quint32(1 + part.rowCount);
  const int blocks = int((rows + kRowBlock - 1) / kRowBlock);

  SheetStream s;
  QByteArray &out = s.data;
  record(out, rtBof, bof(0x0010));

  // INDEX: the positions of DEFCOLWIDTH and of every DBCELL, filled in below.
  const qsizetype indexAt = out.size() + 4;
  {
    QByteArray d;
    u32(d, 0);
    u32(d, 0);
    u32(d, rows);
    u32(d, 0);
    for (int b = 0; b < blocks; ++b)
      u32(d, 0);
    record(out, rtIndex, d);
  }
  patch32(out, indexAt + 12, quint32(out.size()));
  s.relativeOffsets.append(indexAt + 12);
  {
    QByteArray d;
    u16(d, 8);
    record(out, rtDefColWidth, d);
  }
  const QList<double> widths = detail::columnWidths(table);
  for (int c = 0; c < columns; ++c) {
    QByteArray d;
    u16(d, quint16(c));
    u16(d, quint16(c));
    u16(d, quint16(std::min(255.0, widths.at(c)) * 256));
    u16(d, xfGeneral);
    u16(d, 0);
    u16(d, 0);
    record(out, rtColInfo, d);
  }
  {
    QByteArray d;
    u32(d, 0);
    u32(d, rows);
    u16(d, 0);
    u16(d, quint16(columns));
    u16(d, 0);
    record(out, rtDimensions, d);
  }

  // The cells, in blocks of 32 rows: the blocks' ROW records, their cells,
  // then a DBCELL pointing back at them.
  QList<QByteArray> rowCells(kRowBlock);
  QList<int> firstCol(kRowBlock), lastCol(kRowBlock);
  for (int b = 0; b < blocks; ++b) {
    const quint32 r0 = quint32(b) * kRowBlock;
    const quint32 r1 = std::min(rows, r0 + kRowBlock);
    for (quint32 r = r0; r < r1; ++r) {
      QByteArray &cells = rowCells[r - r0];
      cells.clear();
      int &first = firstCol[r - r0];
      int &last = lastCol[r - r0];
      first = -1;
      last = -1;
      auto cellHeader = [&](int c, quint16 xfIndex) {
        if (first < 0)
          first = c;
        last = c;
        u16(cells, quint16(r));
        u16(cells, quint16(c));
        u16(cells, xfIndex);
      };
      auto label = [&](int c, quint16 xfIndex, const QString &text) {
        u16(cells, rtLabelSst);
        u16(cells, 10);
        cellHeader(c, xfIndex);
        u32(cells, sst.add(detail::cellTextLimit(text)));
      };
      if (r == 0) {
        for (int c = 0; c < columns; ++c)
          if (!table.columns.at(c).caption.isEmpty())
            label(c, xfHeader, table.columns.at(c).caption);
        continue;
      }
      const QVariantList &values = table.rows.at(part.firstRow + r - 1);
      for (int c = 0; c < columns && c < values.size(); ++c) {
        const Cell cell = cellOf(values.at(c), table.columns.at(c).kind);
        switch (cell.type) {
        case Cell::Empty:
          break;
        case Cell::Text:
          // An empty text is a blank cell: a shared string of no characters
          // makes some readers (FreeXL 1.0) refuse the whole file.
          if (cell.text.isEmpty()) {
            u16(cells, rtBlank);
            u16(cells, 6);
            cellHeader(c, xfGeneral);
          } else {
            label(c, xfGeneral, cell.text);
          }
          break;
        default:
          u16(cells, rtNumber);
          u16(cells, 14);
          cellHeader(c, xfOf(cell.type));
          f64(cells, cell.number);
          break;
        }
      }
    }
    const qsizetype blockStart = out.size();
    for (quint32 r = r0; r < r1; ++r) {
      QByteArray d;
      u16(d, quint16(r));
      u16(d, quint16(std::max(0, firstCol[r - r0])));
      u16(d, quint16(lastCol[r - r0] + 1));
      u16(d, 0x00FF); // default height
      u16(d, 0);
      u16(d, 0);
      u16(d, 0x0100);
      u16(d, xfGeneral);
      record(out, rtRow, d);
    }
    // DBCELL offsets: the first from the second ROW record to the first
    // row's cells, the others from one row's cells to the next row's.
    QByteArray db;
    qsizetype previous = blockStart + 20;
    QList<qsizetype> cellStarts;
    for (quint32 r = r0; r < r1; ++r) {
      cellStarts.append(out.size());
      out.append(rowCells[r - r0]);
    }
    const qsizetype dbAt = out.size();
    u32(db, quint32(dbAt - blockStart));
    for (quint32 r = r0; r < r1; ++r) {
      const bool hasCells = !rowCells[r - r0].isEmpty();
      u16(db, hasCells ? quint16(cellStarts[r - r0] - previous) : 0);
      if (hasCells)
        previous = cellStarts[r - r0];
    }
    record(out, rtDbCell, db);
    patch32(out, indexAt + 16 + 4 * b, quint32(dbAt));
    s.relativeOffsets.append(indexAt + 16 + 4 * b);
  }

  {
    QByteArray d;
    u16(d, selected ? 0x06B6 : 0x00B6); // grid, headers, zeros; the first sheet selected
    u16(d, 0);
    u16(d, 0);
    u16(d, 0x40); // automatic grid colour
    u16(d, 0);
    u16(d, 0);
    u16(d, 0);
    u32(d, 0);
    record(out, rtWindow2, d);
  }
  record(out, rtEof, {});
  return s;
}

} // namespace

QByteArray xlsBytes(const QList<Table> &tables) {
  for (const Table &t : tables)
    if (t.columns.size() > kMaxColumns)
      throw Error(QStringLiteral("Excel 97-2003 sayfası en fazla %1 sütun alabilir; tabloda %2 "
                                 "sütun var.")
                      .arg(kMaxColumns)
                      .arg(t.columns.size()));
  QList<Table> all = tables;
  if (all.isEmpty())
    all.append(Table{});
  const QList<SheetPart> parts = detail::splitIntoSheets(all, kMaxRows);

  StringTable sst;
  QList<SheetStream> sheets;
  for (qsizetype i = 0; i < parts.size(); ++i)
    sheets.append(sheetStream(parts.at(i), sst, i == 0));

  QByteArray g;
  record(g, rtBof, bof(0x0005));
  {
    QByteArray d;
    u16(d, 1200); // UTF-16
    record(g, rtCodepage, d);
  }
  {
    QByteArray d;
    u16(d, 0);
    u16(d, 0);
    u16(d, 0x3000);
    u16(d, 0x1E00);
    u16(d, 0x0038);
    u16(d, 0); // active sheet
    u16(d, 0);
    u16(d, 1);
    u16(d, 0x0258);
    record(g, rtWindow1, d);
  }
  {
    QByteArray d;
    u16(d, 0); // 1900 date system
    record(g, rtDateMode, d);
  }
  // Fonts 0-3 are the standard ones (index 4 does not exist); 5 is bold.
  for (int i = 0; i < 4; ++i)
    record(g, rtFont, font(false));
  record(g, rtFont, font(true));
  record(g, rtFormat, format(fmtMoney, QStringLiteral("#,##0.00\\ \"TL\"")));
  record(g, rtFormat, format(fmtDate, QStringLiteral("dd.mm.yyyy")));
  record(g, rtFormat, format(fmtDateTime, QStringLiteral("dd.mm.yyyy hh:mm")));
  record(g, rtFormat, format(fmtTime, QStringLiteral("hh:mm")));
  for (int i = 0; i < 15; ++i)
    record(g, rtXf, xf(0, 0, true));
  record(g, rtXf, xf(0, 0, false));       // xfGeneral
  record(g, rtXf, xf(5, 0, false));       // xfHeader
  record(g, rtXf, xf(0, fmtDate, false)); // xfDate
  record(g, rtXf, xf(0, fmtDateTime, false));
  record(g, rtXf, xf(0, fmtTime, false));
  record(g, rtXf, xf(0, fmtMoney, false));
  static_assert(xfCount == 21);
  {
    QByteArray d;
    u16(d, 0x8000); // built-in style of XF 0
    u8(d, 0);       // "Normal"
    u8(d, 0xFF);
    record(g, rtStyle, d);
  }
  QList<qsizetype> sheetOffsetAt;
  for (const SheetPart &p : parts) {
    QByteArray d;
    u32(d, 0); // position of the sheet's BOF, filled in below
    u8(d, 0);  // visible
    u8(d, 0);  // worksheet
    u8(d, quint8(p.name.size()));
    u8(d, 1); // UTF-16
    utf16(d, p.name);
    sheetOffsetAt.append(g.size() + 4);
    record(g, rtBoundSheet, d);
  }
  {
    QByteArray d;
    u16(d, 90); // Turkey
    u16(d, 90);
    record(g, rtCountry, d);
  }
  sst.write(g);
  record(g, rtEof, {});

  QByteArray stream = g;
  for (qsizetype i = 0; i < sheets.size(); ++i) {
    SheetStream &s = sheets[i];
    const quint32 base = quint32(stream.size());
    patch32(stream, sheetOffsetAt.at(i), base);
    for (qsizetype at : s.relativeOffsets)
      patch32(s.data, at, qFromLittleEndian<quint32>(s.data.constData() + at) + base);
    stream.append(s.data);
  }
  return compoundFile(QStringLiteral("Workbook"), stream);
}

} // namespace formats
