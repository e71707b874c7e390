// The workbook readers: .xls through FreeXL, .xlsx through our ZIP reader
// and QXmlStreamReader.
#include "formats/reader.h"
#include "formats/table.h"
#include "formats/zipreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <optional>

namespace formats {

// Rows differ in length, because setCell grows each one only as far as its last filled column, so
// the column is checked against its own row. Positions count from 1: cell(1, 1) reads rows[0][0],
// and cell(0, 1) gives null.
QVariant Sheet::cell(int row, int column) const {
  if (row < 1 || row > rows.size())
    return {};
  const QVariantList &r = rows.at(row - 1);
  if (column < 1 || column > r.size())
    return {};
  return r.at(column - 1);
}

// The stored type picks the form.
QString Sheet::cellText(const QVariant &value) {
  if (!value.isValid() || value.isNull())
    return {};
  switch (value.metaType().id()) {
  case QMetaType::Bool:
    return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
    return value.toString();
  case QMetaType::Double: {
    const double v = value.toDouble();
    // Below 1e15 every whole double converts to qint64 exactly, and the integer prints without an
    // exponent. The finite test comes first because infinity has no integer form.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
      return QString::number(qint64(v));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0,3" and not
    // "0,30000000000000004".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
  }
  case QMetaType::QDate:
    return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  case QMetaType::QTime:
    return value.toTime().toString(QStringLiteral("hh:mm:ss"));
  case QMetaType::QDateTime:
    return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
  default:
    return value.toString();
  }
}

namespace {

// Being [[noreturn]], it can end a function that returns a value, as in readWorkbook, and code
// after a failed check may rely on the check having passed.
[[noreturn]] void cannotRead(const QString &path, const QString &reason) {
  throw Error(
      QStringLiteral("\"%1\" dosyası okunamadı.\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// Positions count from 0 and must not be negative. Gaps are filled as the lists grow: writing row
// 2, column 3 into an empty list gives two empty rows and a third with three null cells before the
// value.
void setCell(QList<QVariantList> &rows, qsizetype row, qsizetype column, const QVariant &v) {
  if (rows.size() <= row)
    rows.resize(row + 1);
  QVariantList &r = rows[row];
  if (r.size() <= column)
    r.resize(column + 1);
  r[column] = v;
}

// ---- .xls ------------------------------------------------------------------

QList<Sheet> readXls(const QString &path) {
  const void *handle = nullptr;
  const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
  if (rc != FREEXL_OK) {
    // A failed open may still leave a handle. Closer does not exist yet at this point, so the
    // handle is closed by hand before the throw.
    if (handle)
      freexl_close(handle);
    cannotRead(path, QStringLiteral("Dosya geçerli bir Excel 97-2003 dosyası değil."));
  }
  // Closes the workbook on every way out, including the exceptions thrown by cannotRead below. It
  // is built only after a successful open, so the handle is closed once.
  struct Closer {
    const void *h;
    ~Closer() { freexl_close(h); }
  } closer{handle};

  unsigned int sheetCount = 0, password = 0;
  // Asked before the sheets are touched, so that a protected file gets its own message. A query
  // that fails is not taken as a sign of protection.
  if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED)
    cannotRead(path, QStringLiteral("Dosya parola ile korunuyor."));
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
    cannotRead(path, QStringLiteral("Sayfalar okunamadı."));
  QList<Sheet> sheets;
  for (unsigned short s = 0; s < sheetCount; ++s) {
    Sheet sheet;
    const char *name = nullptr;
    if (freexl_get_worksheet_name(handle, s, &name) == FREEXL_OK && name)
      sheet.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, s) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
      cannotRead(path, QStringLiteral("Sayfa okunamadı: %1").arg(sheet.name));
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        // One unreadable cell stays empty; it does not fail the whole workbook.
        if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
          continue;
        QVariant v;
        switch (cell.type) {
        case FREEXL_CELL_INT:
          // Widened to qlonglong, the integer type that Sheet promises to its callers.
          v = qlonglong(cell.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          v = cell.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          v = QString::fromUtf8(cell.value.text_value);
          break;
        case FREEXL_CELL_DATE:
          // FreeXL delivers dates and times as text, so they are parsed back into Qt values here
          // and in the two cases below.
          v = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
          break;
        case FREEXL_CELL_DATETIME:
          v = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                    QStringLiteral("yyyy-MM-dd HH:mm:ss"));
          break;
        case FREEXL_CELL_TIME:
          v = QTime::fromString(QString::fromLatin1(cell.value.text_value),
                                QStringLiteral("HH:mm:ss"));
          break;
        default:
          // This continues the column loop, not the switch: empty cells never reach setCell, and a
          // row ends at its last cell with a value.
          continue;
        }
        setCell(sheet.rows, r, c, v);
      }
    }
    // Sheets without any cell are added too, so list positions match the workbook's sheet order.
    sheets.append(sheet);
  }
  return sheets;
}

// ---- .xlsx -----------------------------------------------------------------

enum class DateKind { None, Date, Time, DateTime };

// Whether a number format shows a date, a time or both.
DateKind dateKindOf(int id, const QString &code) {
  // Built-in formats are known by number and need no entry in the styles part, so they are decided
  // by id before the code is looked at.
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
    return DateKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
    return DateKind::Time;
  if (id == 22)
    return DateKind::DateTime;
  if (code.isEmpty())
    return DateKind::None;
  // Leave out quoted texts, escaped characters and bracketed parts other than
  // elapsed time ([h], [mm], [ss]).
  QString bare;
  bool quoted = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code.at(i);
    if (quoted) {
      quoted = c != QLatin1Char('"');
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      // The character after a backslash, "_" or "*" is a literal, a width or a filler, never a
      // date letter. In "0\d" the "d" must not make the number a date.
      ++i;
    } else if (c == QLatin1Char('[')) {
      const qsizetype end = code.indexOf(QLatin1Char(']'), i);
      const QString inner = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
      // "[h]:mm" keeps its "h" and counts as a time, while "[Red]0" loses the bracket, whose "d"
      // would otherwise look like a day.
      if (!inner.isEmpty() && (inner.at(0) == QLatin1Char('h') || inner.at(0) == QLatin1Char('m') ||
                               inner.at(0) == QLatin1Char('s')))
        bare += inner;
      // An unclosed bracket takes the rest of the code with it.
      if (end < 0)
        break;
      i = end;
    } else {
      bare += c.toLower();
    }
  }
  if (bare.contains(QLatin1String("general")))
    return DateKind::None;
  // The letter "m" means month or minute, so it decides nothing while other letters are present:
  // "dd.mm.yyyy" is a date by its "d" and "hh:mm" a time by its "h".
  const bool date = bare.contains(QLatin1Char('d')) || bare.contains(QLatin1Char('y'));
  const bool time = bare.contains(QLatin1Char('h')) || bare.contains(QLatin1Char('s'));
  if (date && time)
    return DateKind::DateTime;
  // With neither hours nor seconds around it, "m" can only be a month, as in "mmm".
  if (date || (bare.contains(QLatin1Char('m')) && !time))
    return DateKind::Date;
  if (time)
    return DateKind::Time;
  return DateKind::None;
}

// Characters the file format escapes as "_xHHHH_".
QString unescapeXstring(const QString &s) {
  if (!s.contains(QLatin1String("_x")))
    return s;
  static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString out;
  qsizetype at = 0;
  auto it = escape.globalMatch(s);
  while (it.hasNext()) {
    const auto m = it.next();
    out += s.mid(at, m.capturedStart() - at);
    // Four hex digits fit one UTF-16 unit: "_x000A_" becomes a line break.
    out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
    at = m.capturedEnd();
  }
  // The tail after the last escape; when nothing matched, "at" is still 0 and the whole text comes
  // back.
  return out + s.mid(at);
}

// Column and row (both from 0) of a reference such as "AB12".
bool parseReference(QStringView ref, qsizetype &row, qsizetype &column) {
  // Letters are digits in base 26 without a zero, A being 1 and Z 26. "AB12" gives 1 * 26 + 2 =
  // 28, hence column 27 and row 11 counted from 0.
  qsizetype i = 0, col = 0;
  while (i < ref.size() && ref.at(i).isLetter()) {
    col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
    ++i;
  }
  // The format's limits of 16384 columns and, below, 1048576 rows also bound how far setCell can
  // be made to grow the lists.
  if (i == 0 || col > 16384)
    return false;
  bool ok = false;
  const qsizetype r = ref.mid(i).toLongLong(&ok);
  if (!ok || r < 1 || r > 1048576)
    return false;
  // The outputs are written only on success, so a refused reference leaves the caller's position
  // as it was.
  row = r - 1;
  column = col - 1;
  return true;
}

// A missing attribute gives an empty string, which toInt turns into 0.
QString attribute(const QXmlStreamReader &x, const char *name) {
  return x.attributes().value(QLatin1String(name)).toString();
}

// A relationship id attribute ("r:id"), whatever the prefix.
QString relationshipId(const QXmlStreamReader &x) {
  // The prefix is the document's own choice, so the attribute is recognised by its local name
  // together with having a namespace at all.
  for (const QXmlStreamAttribute &a : x.attributes())
    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
      return a.value().toString();
  return {};
}

// The text of a string item (<si> or <is>): its <t> parts, without the
// phonetic runs.
QString stringItem(QXmlStreamReader &x) {
  QString text;
  // The reader must stand on the opening tag. Its name is kept because both <si> and <is> come
  // here, and the loop stops on the matching end tag, where the caller goes on.
  const QString end = x.name().toString();
  int phonetic = 0;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (x.name() == QLatin1String("rPh"))
        ++phonetic;
      else if (x.name() == QLatin1String("t") && phonetic == 0)
        text += x.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (x.isEndElement()) {
      if (x.name() == QLatin1String("rPh"))
        --phonetic;
      else if (x.name() == end)
        break;
    }
  }
  return unescapeXstring(text);
}

// One open .xlsx package. Cells hold only indexes into the shared strings and the cell formats, so
// read() loads both tables before it reads a sheet.
class XlsxFile {
public:
  XlsxFile(const QString &path, const QByteArray &bytes) : m_path(path) {
    QString reason;
    if (!m_zip.open(bytes, &reason))
      cannotRead(path, reason);
  }

  std::optional<QByteArray> entry(const QString &name) { return m_zip.entry(name); }

  // For parts the workbook cannot be read without; optional ones go through entry() and are tested
  // by the caller.
  QByteArray required(const QString &name) {
    auto bytes = entry(name);
    if (!bytes)
      cannotRead(m_path, QStringLiteral("Dosyada \"%1\" bölümü yok.").arg(name));
    return *bytes;
  }

  // Targets of the relationships of a part, by id, as paths inside the file.
  QHash<QString, QString> relationships(const QString &part) {
    QHash<QString, QString> targets;
    // The relationships lie in a "_rels" folder beside the part: "xl/workbook.xml" has
    // "xl/_rels/workbook.xml.rels", and the empty name, meaning the package itself, has
    // "_rels/.rels".
    const QString folder =
        part.contains(QLatin1Char('/')) ? part.section(QLatin1Char('/'), 0, -2) : QString();
    const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) +
                             QStringLiteral("_rels/") + part.section(QLatin1Char('/'), -1) +
                             QStringLiteral(".rels");
    const auto bytes = entry(relsName);
    if (!bytes)
      return targets;
    QXmlStreamReader x(*bytes);
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
        continue;
      QString target = attribute(x, "Target");
      // A leading slash counts from the package root, anything else from the part's folder:
      // "worksheets/sheet1.xml" in the workbook's list becomes "xl/worksheets/sheet1.xml".
      if (target.startsWith(QLatin1Char('/')))
        target = target.mid(1);
      else if (!folder.isEmpty())
        target = folder + QLatin1Char('/') + target;
      target = QDir::cleanPath(target);
      targets.insert(attribute(x, "Id"), target);
      // A second key, made of the last piece of the type, such as "type:styles", lets read() find
      // a part by its role. When a type occurs more than once the last one wins, so worksheets are
      // looked up by id.
      targets.insert(QStringLiteral("type:") + attribute(x, "Type").section(QLatin1Char('/'), -1),
                     target);
    }
    return targets;
  }

  QList<Sheet> read() {
    // The package's own relationships name the workbook part; the usual path is tried when they do
    // not.
    QString workbookPart = relationships(QString()).value(QStringLiteral("type:officeDocument"));
    if (workbookPart.isEmpty())
      workbookPart = QStringLiteral("xl/workbook.xml");
    const QHash<QString, QString> rels = relationships(workbookPart);

    struct SheetRef {
      QString name, part;
    };
    QList<SheetRef> refs;
    bool date1904 = false;
    {
      QXmlStreamReader x(required(workbookPart));
      while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
          continue;
        if (x.name() == QLatin1String("workbookPr")) {
          const QString v = attribute(x, "date1904");
          // The flag changes the day that every serial number counts from, so it has to be known
          // before any sheet is read.
          date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet")) {
          refs.append({unescapeXstring(attribute(x, "name")), rels.value(relationshipId(x))});
        }
      }
      if (x.hasError())
        cannotRead(m_path, x.errorString());
    }
    // Both tables must be complete before the loop over the sheets, since readSheet resolves
    // indexes against them at once.
    readSharedStrings(rels.value(QStringLiteral("type:sharedStrings")));
    readStyles(rels.value(QStringLiteral("type:styles")));

    QList<Sheet> sheets;
    for (const SheetRef &ref : refs) {
      Sheet sheet;
      sheet.name = ref.name;
      // A sheet whose id leads to no part stays in the list, empty but named. A part that is named
      // and absent is an error.
      if (!ref.part.isEmpty())
        readSheet(required(ref.part), sheet, date1904);
      sheets.append(sheet);
    }
    return sheets;
  }

private:
  void readSharedStrings(const QString &part) {
    const auto bytes = entry(part.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : part);
    // A workbook without shared texts may lack this part altogether.
    if (!bytes)
      return;
    QXmlStreamReader x(*bytes);
    while (!x.atEnd()) {
      x.readNext();
      // The position in m_strings is the index that cells use, so empty items have to be added as
      // well.
      if (x.isStartElement() && x.name() == QLatin1String("si"))
        m_strings.append(stringItem(x));
    }
    if (x.hasError())
      cannotRead(m_path, x.errorString());
  }

  void readStyles(const QString &part) {
    const auto bytes = entry(part.isEmpty() ? QStringLiteral("xl/styles.xml") : part);
    if (!bytes)
      return;
    // Codes by format id. The format definitions stand before the cell formats in the part, so one
    // pass is enough to resolve them.
    QHash<int, QString> codes;
    QXmlStreamReader x(*bytes);
    // The part holds <xf> elements in other lists too, but a cell's "s" attribute counts only
    // those under <cellXfs>.
    bool inCellXfs = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement()) {
        if (x.name() == QLatin1String("numFmt"))
          codes.insert(attribute(x, "numFmtId").toInt(), attribute(x, "formatCode"));
        else if (x.name() == QLatin1String("cellXfs"))
          inCellXfs = true;
        else if (inCellXfs && x.name() == QLatin1String("xf")) {
          const int id = attribute(x, "numFmtId").toInt();
          m_styleDates.append(dateKindOf(id, codes.value(id)));
        }
      } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
        inCellXfs = false;
      }
    }
  }

  // Nothing is lost on the way: text that is not a number comes back as text, and a number with an
  // unknown style or without a valid date stays a number.
  QVariant numberValue(const QString &v, int style, bool date1904) const {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
      return v;
    const DateKind kind =
        style >= 0 && style < m_styleDates.size() ? m_styleDates.at(style) : DateKind::None;
    if (kind == DateKind::None)
      return d;
    const QDateTime dt = fromExcelSerial(d, date1904);
    if (!dt.isValid())
      return d;
    switch (kind) {
    case DateKind::Date:
      return dt.date();
    case DateKind::Time:
      return dt.time();
    default:
      return dt;
    }
  }

  void readSheet(const QByteArray &bytes, Sheet &sheet, bool date1904) {
    QXmlStreamReader x(bytes);
    qsizetype row = -1, column = -1;
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement())
        continue;
      if (x.name() == QLatin1String("row")) {
        bool ok = false;
        const qsizetype r = attribute(x, "r").toLongLong(&ok);
        // The row number is optional. After a row numbered 5 (index 4) an unnumbered one gets
        // index 5, and the first of a sheet gets 0, as "row" starts at -1.
        row = ok && r >= 1 ? r - 1 : row + 1;
        column = -1;
      } else if (x.name() == QLatin1String("c")) {
        // Without a reference the cell follows the previous one; parseReference replaces both
        // values when there is one.
        qsizetype r = row, c = column + 1;
        const QString ref = attribute(x, "r");
        if (!ref.isEmpty() && !parseReference(ref, r, c))
          cannotRead(m_path, QStringLiteral("Geçersiz hücre adresi: %1").arg(ref));
        if (r < 0)
          r = 0;
        // Recorded before the empty cells are passed over below, so that the next cell without a
        // reference still lands one column further on.
        row = r;
        column = c;
        const QString type = attribute(x, "t");
        // A missing style reads as 0, the first cell format.
        const int style = attribute(x, "s").toInt();
        QString raw;
        QVariant value;
        bool haveInline = false;
        while (!x.atEnd()) {
          x.readNext();
          if (x.isStartElement()) {
            if (x.name() == QLatin1String("v")) {
              raw = x.readElementText();
            } else if (x.name() == QLatin1String("is")) {
              value = stringItem(x);
              haveInline = true;
            } else {
              // Passes over a formula with everything inside it, leaving the stored result in <v>
              // as the value.
              x.skipCurrentElement();
            }
          } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            break;
          }
        }
        if (type == QLatin1String("inlineStr")) {
          if (!haveInline)
            continue;
        } else if (raw.isNull()) {
          // A cell without a value, for instance one that only carries a format, leaves no entry
          // in the row.
          continue;
        } else if (type == QLatin1String("s")) {
          // The value is an index into m_strings; one out of range gives an empty text instead of
          // an error.
          const int i = raw.toInt();
          value = i >= 0 && i < m_strings.size() ? m_strings.at(i) : QString();
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
          // Text results of formulas and error codes such as "#N/A" are both kept as text.
          value = unescapeXstring(raw);
        } else if (type == QLatin1String("b")) {
          value = raw.trimmed() == QLatin1String("1");
        } else if (type == QLatin1String("d")) {
          const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
          // Midnight is taken to mean a date without a time; text that does not parse is kept as
          // it stands.
          value = dt.isValid() ? (dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt))
                               : QVariant(raw);
        } else {
          value = numberValue(raw, style, date1904);
        }
        setCell(sheet.rows, r, c, value);
      }
    }
    if (x.hasError())
      cannotRead(m_path, x.errorString());
  }

  QString m_path;
  detail::ZipReader m_zip;
  // In file order, since cells refer to the texts by position.
  QStringList m_strings;
  // One entry for each <xf> of <cellXfs>, in order.
  QList<DateKind> m_styleDates;
};

} // namespace

QList<Sheet> readWorkbook(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    cannotRead(path, file.errorString());
  // Peeking leaves the position at the start, so readAll below still returns the whole file.
  const QByteArray magic = file.peek(8);
  if (magic.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
    // FreeXL opens the path itself, so this handle is given up first.
    file.close();
    return readXls(path);
  }
  if (magic.startsWith(QByteArrayLiteral("PK\x03\x04")))
    return XlsxFile(path, file.readAll()).read();
  cannotRead(path, QStringLiteral("Dosya bir Excel çalışma kitabı değil."));
}

Sheet readFirstSheet(const QString &path) {
  // Plain text has no signature to test, so here the name decides, in upper or lower case.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
    return readCsv(path);
  const QList<Sheet> sheets = readWorkbook(path);
  // A workbook without sheets gives an unnamed, empty sheet, not an error.
  return sheets.isEmpty() ? Sheet{} : sheets.first();
}

} // namespace formats
