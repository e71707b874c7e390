/*
 * Restores a chosen backup into a new database file beside the current one, checks it, and lets
 * the user move the program over to it; the current database is not the target of the restore. The
 * dialog lists the backups, passes the selected one to the restore function, and shows the row
 * counts it returns next to the current ones. Between a successful restore and the switch, the
 * path of the new database is held in m_restored, which marks it as the dialog's to delete.
 * Switching writes that path to the settings file, gives up this ownership and calls the restart
 * callback; closing the dialog or starting another restore removes the database instead.
 */
#include "app/geriyukle.h"

#include "data/dbcreate.h"
#include "data/dmodulkres.h"
#include "data/fb/backupservice.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/settingsfile.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kres {

namespace {

// The tables every database of this program has.
const char *const kOwnTables[] = {"KULLANICILAR", "PARAMETRELER", "KURUM",    "DONEM",
                                  "OGRENCI",      "SOZLESME",     "SENETLER", "KASA"};

// Doubles each quote inside the name, so A"B becomes "A""B". Quoted identifiers are matched
// exactly as stored, which suits names read straight from the system tables.
QString quoted(const QString &name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// RDB$RELATION_NAME is padded with blanks, so without TRIM the later lookups by table name would
// fail. A null system flag counts as 0, and views are left out because their RDB$VIEW_BLR is set.
QStringList userTables(fb::Transaction &t) {
  QStringList tables;
  fb::Query q(t, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
                                " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"
                                " ORDER BY 1"));
  q.exec();
  while (q.next())
    tables << q.value(0).toString();
  return tables;
}

qint64 rowCount(fb::Transaction &t, const QString &table) {
  return fb::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table)).toLongLong();
}

// The folder part of a path on this computer or on a server ('/' or '\').
int lastSeparator(const QString &path) {
  // A server may use the other kind of slash than this computer, so the later of the two wins.
  // With neither present the result is -1, and a caller that adds 1 gets the start of the string.
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// From 1048576 bytes on the size is given in MB, below that in KB, with one decimal: 1572864 bytes
// give 1.5 MB and 512 bytes give 0.5 KB, written with the decimal sign of the Turkish locale.
QString sizeText(qint64 bytes) {
  const QLocale tr = ui::turkishLocale();
  if (bytes >= 1024 * 1024)
    return tr.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
  return tr.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

} // namespace

// Searches Datayedek and its subfolders. A missing folder gives an empty list, which the dialog
// handles like a folder without backups.
QList<YedekDosyasi> yedekDosyalari(const QString &programDir) {
  QList<YedekDosyasi> files;
  QDirIterator it(QDir(programDir).filePath(QStringLiteral("Datayedek")), {QStringLiteral("*.fbk")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo fi = it.nextFileInfo();
    files.append({fi.absoluteFilePath(), fi.lastModified(), fi.size()});
  }
  std::sort(files.begin(), files.end(), [](const YedekDosyasi &a, const YedekDosyasi &b) {
    // Newest first; files with the same time are ordered by path, descending, so their order
    // doesn't depend on how the folder was read.
    return a.time != b.time ? a.time > b.time : a.path > b.path;
  });
  return files;
}

// Builds the new path in the same folder, or on the same server, by putting the time stamp between
// base name and extension: C:/data/kres.fdb becomes C:/data/kres, the stamp, then .fdb. The stamp
// goes down to seconds, which keeps the name apart from the current database and from earlier
// restores.
QString geriYuklemeYeri(const QString &location, const QDateTime &when) {
  const QString stamp = when.toString(QStringLiteral("_yyyyMMdd_HHmmss"));
  const int sep = lastSeparator(location);
  // In a local path a colon belongs to the drive, so it is ignored. In a server location it can be
  // the only thing before the name: for srv:kres.fdb the colon is at 3 and the name starts at 4,
  // while srv:/db/kres.fdb has its last slash at 7 and the name starts at 8.
  const int colon = isLocalLocation(location) ? -1 : location.indexOf(QLatin1Char(':'));
  const int nameStart = std::max(sep, colon) + 1;
  const QString name = location.mid(nameStart);
  // Only a dot after the first character starts an extension. A name without one, such as a server
  // alias, gets .fdb, and a name that begins with its only dot is kept whole as the base.
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString ext = dot > 0 ? name.mid(dot) : QStringLiteral(".fdb");
  return location.left(nameStart) + base + stamp + ext;
}

// Removes a restored database for good. A failure is thrown as fb::Error in both branches, so
// callers need only one kind of catch.
void geriYuklenenVeritabaniniSil(const QString &location, const QString &user,
                                 const QString &password) {
  if (isLocalLocation(location)) {
    // A file that is already gone counts as removed; only an existing file that can't be deleted
    // is an error.
    if (QFileInfo::exists(location) && !QFile::remove(location))
      throw fb::Error(QStringLiteral("Geri yüklenen dosya silinemedi: %1").arg(location));
    return;
  }
  // A database on a server can't be reached as a file from here, so it is opened and dropped
  // through the connection.
  fb::Connection c;
  c.open(location, user, password);
  c.drop();
}

// Restores backupFile into target, then opens the result and compares it with the current
// database. Returns one entry for each user table of the restored database; tables found only in
// the current one are not listed. Problems are thrown as fb::Error, and verbose receives the
// progress lines of the backup service.
QList<TabloSayisi> geriYukle(const QString &backupFile, const QString &target, const QString &user,
                             const QString &password, fb::Connection *current,
                             const std::function<void(const QString &line)> &verbose) {
  const bool local = isLocalLocation(target);
  const QFileInfo backup(backupFile);
  if (!backup.isFile() || !backup.isReadable())
    throw fb::Error(QStringLiteral("Yedek dosyası okunamıyor: %1").arg(backupFile));
  if (backup.size() == 0)
    throw fb::Error(QStringLiteral("Yedek dosyası boş: %1").arg(backupFile));
  // Folder rights and free space can be looked up only for a disk of this computer; for a server
  // target these checks are skipped and the restore itself has to report such problems.
  if (local) {
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isWritable())
      throw fb::Error(QStringLiteral("Veritabanı klasörüne yazılamıyor: %1\n"
                                     "Şu anki veritabanı değiştirilmedi.")
                          .arg(QDir::toNativeSeparators(folder)));
    // The restored database with its indexes takes about twice the backup.
    const QStorageInfo disk(folder);
    // A 30 MB backup needs 60 MB free. The check is passed over when the disk can't be determined,
    // so an unknown size doesn't block the restore.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < 2 * backup.size())
      throw fb::Error(QStringLiteral("Diskte yeterli boş yer yok: %1 gerekli, %2 boş.\n"
                                     "Şu anki veritabanı değiştirilmedi.")
                          .arg(sizeText(2 * backup.size()), sizeText(disk.bytesAvailable())));
  }

  // The service's own message is kept inside a longer one that names the likely causes and tells
  // the user that the current database is unchanged.
  try {
    fb::BackupService(target, user, password).restore(backupFile, verbose);
  } catch (const fb::Error &e) {
    throw fb::Error(QStringLiteral("Yedek geri yüklenemedi. Dosya bozuk, bir veritabanı yedeği "
                                   "değil ya da diskte yer kalmadı.\n%1\n"
                                   "Şu anki veritabanı değiştirilmedi.")
                        .arg(e.message()));
  }

  QList<TabloSayisi> counts;
  // An fb::Error from here on deletes the restored database. The connection and transactions are
  // declared inside the try block, so they are destroyed before the handler runs and don't hold
  // the file open while it is being removed.
  try {
    fb::Connection restored;
    restored.open(target, user, password);
    fb::Transaction t(restored);
    // A restore cut short (a backup file that ends early) leaves the new
    // database shut down.
    if (fb::Query::scalar(t, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))
            .toInt() != 0)
      throw fb::Error(QStringLiteral("Yedek geri yüklenemedi. Yedek dosyası eksik ya da bozuk; "
                                     "geri yüklenen dosya silindi.\n"
                                     "Şu anki veritabanı değiştirilmedi."));
    const QStringList tables = userTables(t);
    // A valid Firebird backup of some other program would restore without error, so the presence
    // of these tables decides whether it belongs here.
    for (const char *own : kOwnTables)
      if (!tables.contains(QLatin1String(own)))
        throw fb::Error(QStringLiteral("Bu yedek bu programın veritabanına ait değil (%1 tablosu "
                                       "yok); geri yüklenen dosya silindi.\n"
                                       "Şu anki veritabanı değiştirilmedi.")
                            .arg(QLatin1String(own)));
    QStringList currentTables;
    // Stays null when no open connection was passed in; then only the counts of the backup are
    // filled in.
    std::unique_ptr<fb::Transaction> ct;
    if (current && current->isOpen()) {
      ct = std::make_unique<fb::Transaction>(*current);
      currentTables = userTables(*ct);
    }
    for (const QString &table : tables) {
      TabloSayisi s;
      s.table = table;
      s.backup = rowCount(t, table);
      // A table the current database doesn't have must not be counted there, as the query would
      // fail and discard a good restore. Its current count keeps the default value.
      if (ct && currentTables.contains(table))
        s.current = rowCount(*ct, table);
      counts.append(s);
    }
    t.commit();
    if (ct)
      ct->commit();
    // Both transactions are finished before this, so the new database is released before the
    // caller may delete it or switch to it.
    restored.close();
  } catch (const fb::Error &) {
    try {
      geriYuklenenVeritabaniniSil(target, user, password);
    } catch (const fb::Error &) {
      // The first failure is the one to report.
    }
    // Passes on the original error, even when the clean-up above has failed as well.
    throw;
  }
  return counts;
}

// Counts the connections other than this one. The system flag leaves out the server's own
// background attachments, which would otherwise make the database look occupied when nobody else
// is using it.
int digerBaglantiSayisi(fb::Connection &c) {
  fb::Transaction t(c);
  const int n = fb::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"
                                                    " WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                                                    " AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"))
                    .toInt();
  t.commit();
  return n;
}

} // namespace kres

namespace {

QString othersAttachedText(int n) {
  return QStringLiteral("Veritabanına şu anda %1 başka bağlantı var (başka bilgisayarlar ya da "
                        "programın başka kopyaları). Önce onlarda programı kapatınız.\n"
                        "Şu anki veritabanı değiştirilmedi.")
      .arg(n);
}

} // namespace

// Reads the list of backups once, so files added to the folder while the dialog is open don't
// appear. Items are added in the order of m_list, and GeriYukle relies on this to use the row
// number as the index.
TfrmGeriYukle::TfrmGeriYukle(TdModulKres &dm, const QString &programDir, const QString &password,
                             std::function<void()> restart, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_programDir(programDir), m_password(password),
      m_restart(std::move(restart)) {
  setWindowTitle(QStringLiteral("Yedekten Geri Yükle"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmGeriYukle"));

  auto *intro = new QLabel(
      QStringLiteral("Seçtiğiniz yedek, şu anki veritabanının yanına yeni bir dosya olarak geri "
                     "yüklenir ve denetlenir; şu anki veritabanının üzerine yazılmaz. Tablo kayıt "
                     "sayılarını karşılaştırdıktan sonra \"Bu Veritabanına Geç\" ile program yeni "
                     "dosyayla yeniden başlar."),
      this);
  intro->setWordWrap(true);

  m_files = new QTreeWidget(this);
  m_files->setAccessibleName(QStringLiteral("Yedekler"));
  m_files->setRootIsDecorated(false);
  m_files->setHeaderLabels(
      {QStringLiteral("Yedek Dosyası"), QStringLiteral("Tarih"), QStringLiteral("Boyut")});
  m_list = kres::yedekDosyalari(programDir);
  const QString top = QDir(programDir).filePath(QStringLiteral("Datayedek"));
  for (const kres::YedekDosyasi &f : std::as_const(m_list)) {
    auto *item = new QTreeWidgetItem(m_files);
    item->setText(0, QDir::toNativeSeparators(QDir(top).relativeFilePath(f.path)));
    item->setText(1, f.time.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    item->setText(2, kres::sizeText(f.size));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The first row is the newest backup, so that one is offered by default.
  if (!m_list.isEmpty())
    m_files->setCurrentItem(m_files->topLevelItem(0));
  m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);

  m_counts = new QTreeWidget(this);
  m_counts->setAccessibleName(QStringLiteral("Kayıt Sayıları"));
  m_counts->setRootIsDecorated(false);
  m_counts->setHeaderLabels({QStringLiteral("Tablo"), QStringLiteral("Yedekteki Kayıt"),
                             QStringLiteral("Şu Anki Kayıt")});
  m_counts->header()->setSectionResizeMode(0, QHeaderView::Stretch);

  m_status = new QLabel(this);
  m_status->setAccessibleName(QStringLiteral("Durum"));
  m_status->setWordWrap(true);
  m_progress = new QProgressBar(this);
  // The number of progress lines isn't known beforehand, so the bar only shows activity and its
  // percentage text is turned off.
  m_progress->setRange(0, 100);
  m_progress->setTextVisible(false);

  m_restore = new QPushButton(QStringLiteral("&Geri Yükle"), this);
  m_restore->setAccessibleName(QStringLiteral("Geri Yükle"));
  m_restore->setEnabled(!m_list.isEmpty());
  m_switch = new QPushButton(QStringLiteral("Bu Veritabanına &Geç"), this);
  m_switch->setAccessibleName(QStringLiteral("Bu Veritabanına Geç"));
  // Stays off until a restore has succeeded, since before that there is nothing to switch to.
  m_switch->setEnabled(false);
  auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
  close->setAccessibleName(QStringLiteral("Kapat"));
  connect(m_restore, &QPushButton::clicked, this, [this] { GeriYukle(); });
  connect(m_switch, &QPushButton::clicked, this, [this] { Gec(); });
  // Closing goes through the overridden reject, which also removes a restored database that was
  // not taken.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_restore);
  buttons->addWidget(m_switch);
  buttons->addWidget(close);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(intro);
  lay->addWidget(m_files, 2);
  lay->addWidget(m_counts, 3);
  lay->addWidget(m_status);
  lay->addWidget(m_progress);
  lay->addLayout(buttons);
  if (m_list.isEmpty())
    m_status->setText(QStringLiteral("Datayedek klasöründe yedek dosyası yok."));
  resize(760, 620);
}

TfrmGeriYukle::~TfrmGeriYukle() = default;

// Runs one restore from the selected row and fills the table of counts. Returns true only when the
// new database has been restored and checked; from then on m_restored holds its path.
bool TfrmGeriYukle::GeriYukle() {
  const int row =
      m_files->currentItem() ? m_files->indexOfTopLevelItem(m_files->currentItem()) : -1;
  if (row < 0 || row >= m_list.size()) {
    ui::msg::uyari(QStringLiteral("Geri yüklenecek yedeği seçiniz."), this);
    return false;
  }
  const QString location = m_dm.db.location();
  const QString user = m_dm.db.user();
  try {
    // Checked before anything is removed or restored, so a refusal leaves an earlier restored
    // database and its counts as they were.
    if (const int others = kres::digerBaglantiSayisi(m_dm.db); others > 0) {
      ui::msg::uyari(othersAttachedText(others), this);
      return false;
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return false;
  }
  // A restore the user did not take goes before the next one.
  dropRestored();
  // Events are processed during the restore, so both buttons are off until it ends. After a
  // failure only the restore button comes back, because the earlier result has been dropped.
  m_restore->setEnabled(false);
  m_switch->setEnabled(false);
  m_counts->clear();
  const QString target = kres::geriYuklemeYeri(location, QDateTime::currentDateTime());
  QList<kres::TabloSayisi> counts;
  try {
    counts = kres::geriYukle(
        m_list.at(row).path, target, user, m_password, &m_dm.db, [this](const QString &line) {
          m_status->setText(line);
          // Moves one step for each line and starts again at 0 after 100, so a round takes 101
          // lines.
          m_progress->setValue(m_progress->value() >= 100 ? 0 : m_progress->value() + 1);
          // The restore runs on the interface thread, so the label and bar are repainted only
          // through this call. User input is held back, which keeps a click or key from closing
          // the dialog in the middle of the restore.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
  } catch (const fb::Error &e) {
    m_progress->setValue(0);
    m_status->clear();
    m_restore->setEnabled(true);
    ui::msg::hata(e, this);
    return false;
  }
  // Set only after geriYukle has returned, as on a failed check that function has already handled
  // the removal itself.
  m_restored = target;
  m_progress->setValue(0);
  const QLocale tr = ui::turkishLocale();
  int differ = 0;
  for (const kres::TabloSayisi &c : std::as_const(counts)) {
    auto *item = new QTreeWidgetItem(m_counts);
    item->setText(0, c.table);
    item->setText(1, tr.toString(c.backup));
    // A negative count stands for a table that was not counted in the current database and is
    // shown as a dash. Such a table also adds to the number of differing ones, since a real count
    // is never negative.
    item->setText(2, c.current < 0 ? QStringLiteral("-") : tr.toString(c.current));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    if (c.current != c.backup)
      ++differ;
  }
  m_status->setText(
      QStringLiteral("Yedek geri yüklendi ve açıldı: %1 (%2 tablo, %3 tabloda kayıt sayısı şu "
                     "ankinden farklı).")
          .arg(QDir::toNativeSeparators(target))
          .arg(counts.size())
          .arg(differ));
  m_restore->setEnabled(true);
  m_switch->setEnabled(true);
  return true;
}

// Makes the restored database the program's own. Each step that can refuse or fail comes before
// m_restored is cleared, so after a false result the user can try again or close the dialog and
// have the database removed.
bool TfrmGeriYukle::Gec() {
  if (m_restored.isEmpty())
    return false;
  if (!ui::msg::sor(QStringLiteral("Onay"),
                    QStringLiteral("Program bundan sonra geri yüklenen veritabanıyla çalışacak:\n"
                                   "%1\nProgram yeniden başlatılacak. Devam etmek istiyor musunuz?")
                        .arg(QDir::toNativeSeparators(m_restored)),
                    ui::msg::Icon::Warning, this))
    return false;
  try {
    // Asked again because other computers may have connected while the user was comparing the
    // counts; they would go on writing to the old database after the switch.
    if (const int others = kres::digerBaglantiSayisi(m_dm.db); others > 0) {
      ui::msg::uyari(othersAttachedText(others), this);
      return false;
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return false;
  }
  QString error;
  const QString settings = kres::settingsFilePath(m_programDir);
  // The settings folder may not exist yet, and the file can't be created without it.
  QDir().mkpath(QFileInfo(settings).path());
  if (!kres::writeDatabaseLocation(settings, m_restored, &error)) {
    ui::msg::hata(error + QStringLiteral("\nŞu anki veritabanı değiştirilmedi."), this);
    return false;
  }
  m_restored.clear(); // taken: kept when the screen closes
  // The dialog is finished before the restart is asked for, and accept doesn't pass through
  // reject, which would try to drop the restored database.
  accept();
  // An empty callback is allowed; calling an empty std::function would throw.
  if (m_restart)
    m_restart();
  return true;
}

// Escape and the window's close button also end up here in a QDialog, so each way of cancelling
// drops an untaken database.
void TfrmGeriYukle::reject() {
  dropRestored();
  QDialog::reject();
}

void TfrmGeriYukle::dropRestored() {
  // A restored database the user did not take is removed again.
  if (!m_restored.isEmpty()) {
    // A failed removal is shown but not passed on, and the path is cleared afterwards in either
    // case, so the dialog can still close or start the next restore.
    try {
      kres::geriYuklenenVeritabaniniSil(m_restored, m_dm.db.user(), m_password);
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
    m_restored.clear();
  }
}
