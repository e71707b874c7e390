#pragma once

// The backup screen shown when the program closes: a full backup of the
// database by the server's own backup service into a dated file under
// Datayedek/ of the program folder.

#include <QDateTime>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TdModulKres;

namespace kres {

// The month folder of the backups: the Turkish month name with its letters
// folded the way the backup folders have always been named.
QString monthFolderName(int month);
// <programDir>/Datayedek/<year>/<month folder>
QString backupFolder(const QString &programDir, const QDate &date);
// "HHmmss.dd.MM.yyyy_y_.fbk", e.g. "143005.14.12.2026_y_.fbk".
QString backupFileName(const QDateTime &when);
// Makes the backup folder; with `ownerOnly` Datayedek and every level under
// it are set to 0700.
void makeBackupFolder(const QString &folder, const QString &programDir, bool ownerOnly);

} // namespace kres

class TfrmYedekleme : public QDialog {
  Q_OBJECT
public:
  // settingsLocation: the database location of the settings file (shown);
  // password: the one the connection was opened with (never shown).
  TfrmYedekleme(TdModulKres &dm, const QString &settingsLocation, const QString &password,
                const QString &programDir, QWidget *parent = nullptr);

  QString folder() const { return m_folder; }
  QString lastBackupFile() const { return m_file; }
  QLabel *statusLine() const { return m_status; }
  QProgressBar *progressBar() const { return m_progress; }
  // "Yedeği doğrula": after the backup, restore it into a temporary database,
  // check it and delete it again; the result goes to the status line.
  QCheckBox *verifyBox() const { return m_verify; }
  // The lines the backup service reported, in order.
  QStringList reportedLines() const { return m_lines; }

  // "&Yedekle": closes the connection and backs the database up. True when
  // the backup was made (the screen then closes).
  bool Yedekle();

private:
  void verify();

  TdModulKres &m_dm;
  QString m_location;
  QString m_password;
  QString m_dbLocation;
  QString m_user;
  QString m_folder;
  QString m_file;
  QStringList m_lines;
  QLabel *m_status = nullptr;
  QProgressBar *m_progress = nullptr;
  QCheckBox *m_verify = nullptr;
  QPushButton *m_yedekle = nullptr;
};
