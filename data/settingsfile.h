#pragma once

#include <QString>

// The settings files of the program folder.
//
// Ayarlar/baglanti.ini holds where the database lives. It is written by the
// tool `baglanti` (which sits in Ayarlar/ itself) and read by `yuva` when its
// main window is shown. It is INI text in Windows-1254: a section line in
// brackets, then "key=value" lines. The one key either program uses is
// "Veri Tabanı Yol" in section "DB_YOL" (the dotless ı is byte 0xFD).
//
// Ayarlar/kurulum.ini holds the installation settings that are not the
// database location (see InstallationSettings). It is UTF-8 INI text, edited
// by whoever installs the program.
//
// Both readers follow the usual INI rules: section and key names are matched
// without regard to letter case, blanks around names and values are dropped,
// lines starting with ';' or '#' are comments, and the first matching section
// and key win. A missing file, section or key reads as an empty value.
//
// These routines need Qt Core only, so `baglanti` builds them without the
// database client.
namespace kres {

inline constexpr char16_t kLocationSection[] = u"DB_YOL";
inline constexpr char16_t kLocationKey[] = u"Veri Tabanı Yol";

// The program folder: where Ayarlar/, taslak/, data/, dosya/ and Datayedek/
// live. It is the folder of the program itself (installDir: where `yuva` is,
// e.g. build/bin), except when
//   - YUVA_HOME names a folder: that one (an office may give every user
//     of a computer one shared, group-writable folder this way), or
//   - the program was installed from the package (the file Ayarlar/paket
//     beside it; its folder belongs to root): the user's own folder
//     $XDG_DATA_HOME/yuva, i.e. ~/.local/share/yuva.
QString programFolder(const QString &installDir);
// Makes the folders of a program folder that is not the install folder and
// copies into it what it lacks of the installed files: the shipped report
// templates (a template the user changed is never replaced) and the
// installation's own Ayarlar/baglanti.ini and Ayarlar/kurulum.ini (an
// administrator's settings for every user; the copy is readable by the user
// only). False with *error when the folder cannot be made.
bool prepareProgramFolder(const QString &installDir, const QString &programDir,
                          QString *error = nullptr);

// <programDir>/Ayarlar/baglanti.ini: the file as `yuva` finds it.
QString settingsFilePath(const QString &programDir);
// <toolDir>/baglanti.ini: the file as `baglanti` (living in Ayarlar/) finds it.
QString settingsFileBesideTool(const QString &toolDir);
// <programDir>/Ayarlar/kurulum.ini
QString installationFilePath(const QString &programDir);

// A value of a Windows-1254 INI file; empty when the file, section or key is missing.
QString readIniValue(const QString &path, const QString &section, const QString &key);

// Sets key=value in section of a Windows-1254 INI file, creating the file (not
// its folder) when it does not exist. Every other line keeps its bytes, and so
// does the key's own spelling when the key is already there; a new section goes
// to the end of the file, a new key after the last line of its section. The
// file is replaced in one step, so a failed write leaves the old file as it was.
// Refuses (returns false) a value holding a line break or a character that
// Windows-1254 cannot hold, since either would not read back as written.
// On failure *error gets a message for the user that ends with the system's
// own error text.
bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value, QString *error = nullptr);

// The database location of baglanti.ini (empty when it is not set).
QString readDatabaseLocation(const QString &settingsPath);
// Stores the location exactly as given (no check, no connection attempt).
bool writeDatabaseLocation(const QString &settingsPath, const QString &location,
                           QString *error = nullptr);

// The installation settings of kurulum.ini (UTF-8):
//
//   [Baglanti]
//   Kullanici=SYSDBA        ; database user for a server location
//   Sifre=...               ; its password
//   [Sms]
//   Adres=https://host:port ; SMS gateway: scheme, host and port
//   [Yardim]
//   WebSitesi=...
//   Facebook=...
//   Twitter=...
//   DestekTelefonu=...
//
// A user or password that the file leaves empty comes from the environment
// (ISC_USER, ISC_PASSWORD); the user finally defaults to SYSDBA. The password
// has no default and must never be shown or logged.
struct InstallationSettings {
  QString dbUser;
  QString dbPassword;
  QString smsGateway;
  QString webSite;
  QString facebook;
  QString twitter;
  QString supportPhone;

  static InstallationSettings read(const QString &path);
};

} // namespace kres
