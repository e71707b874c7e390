/*
 * Finds and fills the program folder, and reads and edits the INI files in it. Reading decodes the
 * whole file, cuts it into lines and lets lookup() search them. Writing works on raw bytes
 * instead: writeIniValue() decodes each line only to find the place to change, then puts the whole
 * file together again. Both ways judge a line with parseLine() and sameName(), so they agree on
 * what a section or key is. Nothing is cached between calls.
 */
#include "data/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace kres {

namespace {

constexpr char kCodePage[] = "windows-1254";

// One line of an INI file: its bytes without the line break, and the line break.
struct RawLine {
  QByteArray text;
  // Kept for each line, since a file may mix "\r\n" and "\n" and the writer must give both back.
  // Empty when the file ends without a line break.
  QByteArray eol;
};

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. Data that ends in a line break gets no extra empty
// line after it, and empty data gives no lines.
QList<RawLine> splitLines(const QByteArray &data) {
  QList<RawLine> lines;
  qsizetype start = 0;
  while (start < data.size()) {
    qsizetype nl = data.indexOf('\n', start);
    if (nl < 0) {
      lines.append({data.mid(start), {}});
      break;
    }
    qsizetype end = nl;
    if (end > start && data.at(end - 1) == '\r')
      --end;
    lines.append({data.mid(start, end - start), data.mid(end, nl + 1 - end)});
    start = nl + 1;
  }
  return lines;
}

QString decode1254(const QByteArray &bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder(bytes);
}

bool sameName(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line read as INI: a section header, a key line, or neither.
struct IniLine {
  enum Kind { Other, Section, Key } kind = Other;
  QString name;  // section or key name, trimmed
  QString value; // key lines only, trimmed
};

IniLine parseLine(const QString &line) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
    return {};
  // Text behind the first ']' is ignored: "[ DB_YOL ] x" is the section "DB_YOL". A '[' that is
  // never closed makes the line Other, even if it holds a '='.
  if (t.startsWith(u'[')) {
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
      return {};
    return {IniLine::Section, t.mid(1, close - 1).trimmed(), {}};
  }
  const qsizetype eq = t.indexOf(u'=');
  // Without '=' eq is -1, and with an empty name it is 0; neither is a key line. The first '='
  // divides, so a value may hold more of them: "a = b=c" gives "a" and "b=c".
  if (eq <= 0)
    return {};
  return {IniLine::Key, t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

// A key with nothing after '=' gives an empty string, a missing key gives nullopt. The callers
// here turn both into an empty string.
std::optional<QString> lookup(const QStringList &lines, const QString &section,
                              const QString &key) {
  bool inSection = false;
  for (const QString &line : lines) {
    const IniLine l = parseLine(line);
    if (l.kind == IniLine::Section) {
      if (inSection)
        return std::nullopt; // only the first section of that name counts
      inSection = sameName(l.name, section);
    } else if (l.kind == IniLine::Key && inSection && sameName(l.name, key)) {
      return l.value;
    }
  }
  return std::nullopt;
}

QStringList textLines(const QString &text) {
  QStringList lines = text.split(u'\n');
  for (QString &l : lines)
    if (l.endsWith(u'\r'))
      l.chop(1);
  return lines;
}

// When the file cannot be opened, *data stays as it was. An empty file counts as success.
bool readAll(const QString &path, QByteArray *data, QString *error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = f.errorString();
    return false;
  }
  *data = f.readAll();
  return true;
}

QString writeFailed(const QString &path, const QString &reason) {
  return QStringLiteral("Ayar dosyası yazılamadı: %1\n%2")
      .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString programFolder(const QString &installDir) {
  const QString chosen = qEnvironmentVariable("YUVA_HOME");
  // A relative YUVA_HOME is resolved against the current directory of the process.
  if (!chosen.isEmpty())
    return QDir::cleanPath(QDir(chosen).absolutePath());
  if (!QFileInfo::exists(QDir(installDir).filePath(QStringLiteral("Ayarlar/paket"))))
    return installDir;
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // The XDG rules make a relative path invalid, so "veri" is treated as if the variable were not
  // set.
  if (base.isEmpty() || QDir::isRelativePath(base))
    base = QDir::home().filePath(QStringLiteral(".local/share"));
  return QDir::cleanPath(QDir(base).filePath(QStringLiteral("yuva")));
}

bool prepareProgramFolder(const QString &installDir, const QString &programDir, QString *error) {
  const QDir from(installDir), to(programDir);
  // A program that runs in its own folder has nothing to create or copy, and the permissions of
  // that folder must stay as they are.
  if (QDir::cleanPath(from.absolutePath()) == QDir::cleanPath(to.absolutePath()))
    return true;
  // mkpath() also succeeds for a folder that exists, so this can run at each start. It makes
  // programDir itself on the way, which the permission change below relies on.
  for (const char *sub : {"Ayarlar", "taslak", "data", "dosya", "Datayedek"}) {
    if (!to.mkpath(QLatin1String(sub))) {
      if (error)
        *error = QStringLiteral("Program klasörü oluşturulamadı: %1")
                     .arg(QDir::toNativeSeparators(to.filePath(QLatin1String(sub))));
      return false;
    }
  }
  // The folder holds every family's data: its user's alone unless an office
  // chose a shared folder itself.
  if (qEnvironmentVariableIsEmpty("YUVA_HOME"))
    QFile::setPermissions(to.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QDir templates(from.filePath(QStringLiteral("taslak")));
  for (const QFileInfo &fi : templates.entryInfoList(QDir::Files)) {
    const QString target = to.filePath(QStringLiteral("taslak/") + fi.fileName());
    // QFile::copy() takes over the permissions of the source, which may be read-only, so the copy
    // is made writable for its user. A copy that fails does not change the result.
    if (!QFileInfo::exists(target) && QFile::copy(fi.absoluteFilePath(), target))
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  // These are copied once: a later change in the install folder does not reach a user who already
  // has the file. kurulum.ini can hold the database password, hence no rights for group and
  // others.
  for (const char *name : {"Ayarlar/baglanti.ini", "Ayarlar/kurulum.ini"}) {
    const QString source = from.filePath(QLatin1String(name));
    const QString target = to.filePath(QLatin1String(name));
    if (QFileInfo::exists(source) && !QFileInfo::exists(target) && QFile::copy(source, target))
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  return true;
}

QString settingsFilePath(const QString &programDir) {
  return QDir(programDir).filePath(QStringLiteral("Ayarlar/baglanti.ini"));
}

QString settingsFileBesideTool(const QString &toolDir) {
  return QDir(toolDir).filePath(QStringLiteral("baglanti.ini"));
}

QString installationFilePath(const QString &programDir) {
  return QDir(programDir).filePath(QStringLiteral("Ayarlar/kurulum.ini"));
}

QString readIniValue(const QString &path, const QString &section, const QString &key) {
  QByteArray data;
  if (!readAll(path, &data, nullptr))
    return {};
  return lookup(textLines(decode1254(data)), section, key).value_or(QString());
}

// The checks on the value come before any file access. The file is then read, one line is changed
// or added in memory, and everything is written out.
bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value, QString *error) {
  auto fail = [&](const QString &reason) {
    if (error)
      *error = writeFailed(path, reason);
    return false;
  };
  // "x\n[Y]" would read back as the value "x" followed by a new section Y.
  if (value.contains(u'\n') || value.contains(u'\r'))
    return fail(QStringLiteral("Değer satır sonu içeremez."));
  QStringEncoder encoder(kCodePage);
  const QByteArray encodedValue = encoder(value);
  const QByteArray encodedSection = encoder(section);
  const QByteArray encodedKey = encoder(key);
  // All three texts went through the same encoder, so this one check covers the section and key
  // names too.
  if (encoder.hasError())
    return fail(QStringLiteral("Değerde Türkçe kod sayfasında (Windows-1254) olmayan bir "
                               "karakter var."));

  // An existing file is edited in place; one that cannot be read is left alone
  // rather than replaced by a file holding only our key.
  QByteArray data;
  const QFileInfo info(path);
  // exists() follows links and is false for a link whose target is missing. Such a link goes to
  // readAll() as well, which fails, so it is not replaced by a new file.
  if (info.exists() || info.isSymLink()) {
    QString reason;
    if (!readAll(path, &data, &reason))
      return fail(reason);
  }

  QList<RawLine> lines = splitLines(data);
  QByteArray eol = "\r\n";
  // New lines use "\n" only when the file has no "\r\n" at all; a new or mixed file gets "\r\n".
  if (data.contains('\n') && !data.contains("\r\n"))
    eol = "\n";

  qsizetype sectionLine = -1; // header of the first section of that name
  qsizetype lastContent = -1; // last non-blank line of that section
  qsizetype keyLine = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString text = decode1254(lines[i].text);
    const IniLine l = parseLine(text);
    if (l.kind == IniLine::Section) {
      // The next header ends the search even if it has the same name, as in lookup(). A key
      // written further down would not be read back.
      if (sectionLine >= 0)
        break;
      // Starting lastContent at the header puts the first key of an empty section right below it.
      if (sameName(l.name, section))
        sectionLine = lastContent = i;
      continue;
    }
    if (sectionLine < 0)
      continue;
    // Blank lines at the end of a section stay below a new key. With "[A]", "x=1", "", "[B]"
    // lastContent is 1, so the key goes in at index 2, before the blank line.
    if (!text.trimmed().isEmpty())
      lastContent = i;
    if (l.kind == IniLine::Key && sameName(l.name, key)) {
      keyLine = i;
      break;
    }
  }

  if (keyLine >= 0) {
    // Keep the key as it is spelled in the file, up to and including '='.
    RawLine &line = lines[keyLine];
    // parseLine() has found a '=' in this line, so indexOf() cannot fail here. Blanks after it are
    // dropped: "Yol = eski" becomes "Yol =yeni". The line break is kept in eol.
    line.text = line.text.left(line.text.indexOf('=') + 1) + encodedValue;
  } else {
    const RawLine keyRaw{encodedKey + '=' + encodedValue, eol};
    if (sectionLine >= 0) {
      // A last line without a break needs one first, or "x=1" and "k=v" would run together as
      // "x=1k=v".
      if (lines[lastContent].eol.isEmpty())
        lines[lastContent].eol = eol;
      lines.insert(lastContent + 1, keyRaw);
    } else {
      if (!lines.isEmpty() && lines.last().eol.isEmpty())
        lines.last().eol = eol;
      lines.append({'[' + encodedSection + ']', eol});
      lines.append(keyRaw);
    }
  }

  QByteArray out;
  out.reserve(data.size() + encodedValue.size() + 64);
  for (const RawLine &l : lines)
    out += l.text + l.eol;

  // When a temporary file can be made, the old file stays in place until commit(), and leaving
  // early through fail() discards the new text.
  QSaveFile file(path);
  // Some folders let us change the file but not create the temporary one beside it.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    return fail(file.errorString());
  if (file.write(out) != out.size())
    return fail(file.errorString());
  if (!file.commit())
    return fail(file.errorString());
  return true;
}

QString readDatabaseLocation(const QString &settingsPath) {
  return readIniValue(settingsPath, QString::fromUtf16(kLocationSection),
                      QString::fromUtf16(kLocationKey));
}

bool writeDatabaseLocation(const QString &settingsPath, const QString &location, QString *error) {
  return writeIniValue(settingsPath, QString::fromUtf16(kLocationSection),
                       QString::fromUtf16(kLocationKey), location, error);
}

// A file that cannot be read leaves lines empty, so each value() is empty and the fallbacks below
// still apply.
InstallationSettings InstallationSettings::read(const QString &path) {
  QByteArray data;
  QStringList lines;
  if (readAll(path, &data, nullptr))
    lines = textLines(QStringDecoder(QStringConverter::Utf8)(data)); // drops a leading BOM
  auto value = [&](const char *section, const char *key) {
    return lookup(lines, QLatin1String(section), QLatin1String(key)).value_or(QString());
  };

  InstallationSettings s;
  s.dbUser = value("Baglanti", "Kullanici");
  // Testing for empty rather than missing lets a bare "Kullanici=" fall through too. The order is
  // file, ISC_USER, SYSDBA.
  if (s.dbUser.isEmpty())
    s.dbUser = qEnvironmentVariable("ISC_USER");
  if (s.dbUser.isEmpty())
    s.dbUser = QStringLiteral("SYSDBA");
  s.dbPassword = value("Baglanti", "Sifre");
  if (s.dbPassword.isEmpty())
    s.dbPassword = qEnvironmentVariable("ISC_PASSWORD");
  s.smsGateway = value("Sms", "Adres");
  s.webSite = value("Yardim", "WebSitesi");
  s.facebook = value("Yardim", "Facebook");
  s.twitter = value("Yardim", "Twitter");
  s.supportPhone = value("Yardim", "DestekTelefonu");
  return s;
}

} // namespace kres
