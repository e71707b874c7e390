#pragma once

// Restore of a backup: "Yedekten Geri Yükle" (help tab, full rights only) and
// the check of a fresh backup on the backup screen ("Yedeği doğrula").
//
// A backup is always restored into a new database beside the current one
// ("kres.fdb" -> "kres_20261214_143005.fdb", on the same server for a server
// location); the current database is never overwritten. The restored
// database is opened, checked to be one of this program, and its tables
// counted; only on the user's confirmation does baglanti.ini point at it.

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TdModulKres;

namespace fb {
class Connection;
}

namespace kres {

struct YedekDosyasi {
  QString path;
  QDateTime time; // last written
  qint64 size = 0;
};

// Every .fbk under <programDir>/Datayedek, newest first.
QList<YedekDosyasi> yedekDosyalari(const QString &programDir);

// The new database a restore of `location` goes to at `when`: the same
// folder (on the same server), the name with "_yyyyMMdd_HHmmss" added.
QString geriYuklemeYeri(const QString &location, const QDateTime &when);

struct TabloSayisi {
  QString table;
  qint64 backup = 0;   // rows in the restored backup
  qint64 current = -1; // rows in the current database; -1 = no such table there
};

// Restores backupFile into the new database `target` through the server's
// service, opens it, checks that it is a database of this program and counts
// the rows of every table (beside the counts of `current` when given).
// Throws fb::Error with a message for the user; the target is then removed
// again and nothing else has changed.
QList<TabloSayisi> geriYukle(const QString &backupFile, const QString &target, const QString &user,
                             const QString &password, fb::Connection *current,
                             const std::function<void(const QString &line)> &verbose = {});

// Deletes a database this program restored (a check copy, or a restore the
// user did not take). Throws fb::Error.
void geriYuklenenVeritabaniniSil(const QString &location, const QString &user,
                                 const QString &password);

// Attachments to the connection's database other than its own (other
// computers, other copies of the program).
int digerBaglantiSayisi(fb::Connection &c);

} // namespace kres

// "Yedekten Geri Yükle".
class TfrmGeriYukle : public QDialog {
  Q_OBJECT
public:
  // password: the one the connection was opened with (never shown).
  // restart: ends the program and starts it again (on the new database).
  TfrmGeriYukle(TdModulKres &dm, const QString &programDir, const QString &password,
                std::function<void()> restart, QWidget *parent = nullptr);
  ~TfrmGeriYukle() override;

  QTreeWidget *yedekler() const { return m_files; }
  QTreeWidget *sayilar() const { return m_counts; }
  QLabel *durum() const { return m_status; }
  QPushButton *gecDugmesi() const { return m_switch; }
  QString geriYuklenen() const { return m_restored; }

  // "Geri Yükle": restores the chosen backup and shows the row counts.
  bool GeriYukle();
  // "Bu Veritabanına Geç": on confirmation points baglanti.ini at the
  // restored database and restarts the program.
  bool Gec();

  void reject() override;

private:
  void dropRestored();

  TdModulKres &m_dm;
  QString m_programDir;
  QString m_password;
  std::function<void()> m_restart;
  QList<kres::YedekDosyasi> m_list;
  QString m_restored;
  QTreeWidget *m_files = nullptr;
  QTreeWidget *m_counts = nullptr;
  QLabel *m_status = nullptr;
  QProgressBar *m_progress = nullptr;
  QPushButton *m_restore = nullptr;
  QPushButton *m_switch = nullptr;
};
