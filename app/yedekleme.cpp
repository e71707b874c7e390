/*
 * Backs the database up into a dated folder under the program directory and can check the result
 * by restoring it. The folder and connection details are settled when the dialog opens. Yedekle
 * closes the program's own connection, runs the backup service and reports each output line. If
 * the box is ticked, verify() then restores the file into a temporary database and counts its
 * rows. The connection is not reopened here, so the dialog belongs at the end of the program's
 * run.
 */
#include "app/yedekleme.h"

#include "app/geriyukle.h"
#include "app/session.h"
#include "data/dbcreate.h"
#include "data/fb/backupservice.h"
#include "data/fb/error.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

namespace kres {

// Returns a null string outside 1 to 12, which includes the month 0 of an invalid date. The names
// become folder names, so their spelling and case matter: changing one would start a second folder
// on a case-sensitive file system.
QString monthFolderName(int month) {
  static const char *const names[] = {"Ocak",   "Subat",   "Mart",  "Nisan", "Mayis", "Haziran",
                                      "Temmuz", "AGustos", "EylUl", "Ekim",  "Kasim", "Aralik"};
  if (month < 1 || month > 12)
    return {};
  return QString::fromLatin1(names[month - 1]);
}

// For the program directory /opt/kres and a day in March 2030 this gives
// /opt/kres/Datayedek/2030/Mart. The cleaned form matters to makeBackupFolder, which compares
// paths as text.
QString backupFolder(const QString &programDir, const QDate &date) {
  QDir d(programDir);
  return QDir::cleanPath(d.filePath(QStringLiteral("Datayedek/") + QString::number(date.year()) +
                                    QLatin1Char('/') + monthFolderName(date.month())));
}

// 14:05:09 on 7 March 2030 becomes 140509.07.03.2030_y_.fbk. The seconds keep backups of the same
// day apart. As the time comes first, sorting by name does not sort by date.
QString backupFileName(const QDateTime &when) {
  return when.toString(QStringLiteral("HHmmss.dd.MM.yyyy")) + QStringLiteral("_y_.fbk");
}

// Creates missing parents too, and an existing folder is fine. Without ownerOnly the permissions
// are left as they are.
void makeBackupFolder(const QString &folder, const QString &programDir, bool ownerOnly) {
  QDir().mkpath(folder);
  if (!ownerOnly)
    return;
  // Datayedek and each level under it.
  const QString top = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("Datayedek")));
  // Climbs from the month folder through the year to Datayedek and stops there, so the program
  // directory keeps its permissions. A folder outside Datayedek fails the prefix test and is not
  // touched.
  for (QString d = folder; d.startsWith(top); d = QFileInfo(d).path()) {
    // The execute bit lets the owner enter the directory.
    QFile::setPermissions(d,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (d == top)
      break;
  }
}

} // namespace kres

TfrmYedekleme::TfrmYedekleme(TdModulKres &dm, const QString &settingsLocation,
                             const QString &password, const QString &programDir, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_location(settingsLocation), m_password(password) {
  setWindowTitle(QStringLiteral("Yedekleme"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmYedekleme"));
  // The database exactly as the program's connection names it, and the same user.
  m_dbLocation = dm.db.location().isEmpty() ? settingsLocation : dm.db.location();
  // Location and user are taken while the dialog is being built, before Yedekle closes the
  // connection; the backup service logs in with these copies.
  m_user = dm.db.user();

  // The folder is made when the screen opens, also when no backup follows.
  // The backups hold every family's data and the password verifiers: when
  // this program writes them itself (the embedded engine) the folders are
  // its user's alone; a server writes as its own user into a folder it must
  // be able to enter.
  m_folder = kres::backupFolder(programDir, QDate::currentDate());
  kres::makeBackupFolder(m_folder, programDir, kres::isLocalLocation(m_dbLocation));

  auto *heading = new QLabel(QStringLiteral("Veri Tabanı Yedekleme İşlemi :"), this);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  heading->setFont(f);
  auto *intro = new QLabel(QStringLiteral("Veritabanı yedekleme işlemi ile şu anda üzerinde "
                                          "çalıştığınız veritabanının tüm bilgilerini "
                                          "yedekleyebilirsiniz."),
                           this);
  intro->setWordWrap(true);

  auto *info = new QFormLayout;
  auto addInfo = [&](const QString &caption, const QString &value) {
    auto *v = new QLabel(value, this);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setAccessibleName(caption);
    info->addRow(caption, v);
  };
  addInfo(QStringLiteral("Yedeklenecek Dosya :"), settingsLocation);
  addInfo(QStringLiteral("Dosya Yolu :"), m_dbLocation);
  addInfo(QStringLiteral("Yedekleme Dosya Yolu :"), QDir::toNativeSeparators(m_folder));

  m_status = new QLabel(this);
  m_status->setAccessibleName(QStringLiteral("Durum"));
  m_status->setMinimumWidth(420);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);

  m_yedekle = new QPushButton(QStringLiteral("&Yedekle"), this);
  m_yedekle->setAccessibleName(QStringLiteral("Yedekle"));
  m_yedekle->setDefault(true);
  auto *iptal = new QPushButton(QStringLiteral("İ&ptal"), this);
  iptal->setAccessibleName(QStringLiteral("İptal"));
  connect(m_yedekle, &QPushButton::clicked, this, [this] { Yedekle(); });
  connect(iptal, &QPushButton::clicked, this, &QDialog::reject);

  m_verify = new QCheckBox(QStringLiteral("Yedeği doğrula"), this);
  m_verify->setAccessibleName(QStringLiteral("Yedeği doğrula"));
  m_verify->setChecked(false);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(m_verify);
  buttons->addStretch();
  buttons->addWidget(m_yedekle);
  buttons->addWidget(iptal);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(heading);
  lay->addWidget(intro);
  lay->addSpacing(8);
  lay->addLayout(info);
  lay->addSpacing(8);
  lay->addWidget(m_status);
  lay->addWidget(m_progress);
  lay->addLayout(buttons);
}

// Returns true once the backup is written and the dialog accepted. On fb::Error it shows the
// message, enables the button again and returns false. A retry needs no connection of the
// program's own and gets a new file name from the clock.
bool TfrmYedekleme::Yedekle() {
  m_yedekle->setEnabled(false);
  // The name takes the time of the click, but the folder stays the one fixed at opening, even if
  // the month has changed since.
  m_file = QDir(m_folder).filePath(kres::backupFileName(QDateTime::currentDateTime()));
  // The backup is taken by name, so the program's own attachment goes first;
  // the program is ending and does not open it again.
  m_dm.closeConnection();
  try {
    // The file is made readable by its owner only from its first byte.
    const mode_t oldMask = ::umask(077);
    // The umask belongs to the whole process, so the destructor puts it back on success and on an
    // exception alike. As it sits inside the try block, the old mask is back before the catch
    // shows its message.
    struct RestoreMask {
      mode_t mask;
      ~RestoreMask() { ::umask(mask); }
    } restore{oldMask};
    fb::BackupService service(m_dbLocation, m_user, m_password);
    service.backup(m_file, [this](const QString &line) {
      m_lines.append(line);
      m_status->setText(line);
      // The number of lines is not known beforehand, so the bar shows activity, not a share done.
      // It climbs to 100 and starts over at 0: from an empty bar, 250 lines leave it at 48.
      m_progress->setValue(m_progress->value() >= 100 ? 0 : m_progress->value() + 1);
      // Lets the labels repaint while the backup runs. Mouse and key events are held back, so
      // nobody can press İptal in the middle of it.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Whoever wrote it: owner only, where this program may say so.
    if (QFileInfo(m_file).ownerId() == ::geteuid())
      QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  } catch (const fb::Error &e) {
    m_yedekle->setEnabled(true);
    ui::msg::hata(e, this);
    return false;
  }
  m_progress->setValue(0);
  m_status->clear();
  // verify() catches fb::Error itself. A failed check therefore warns the user, but the file is
  // kept and the backup still ends as completed.
  if (m_verify->isChecked())
    verify();
  ui::msg::goster(QStringLiteral("Bilgi"), QStringLiteral("Yedekleme Tamamlandı"),
                  ui::msg::Icon::Warning, this);
  accept();
  return true;
}

// Restores m_file into a temporary database, removes that database and reports what was counted.
// The real database is not written to.
void TfrmYedekleme::verify() {
  m_status->setText(QStringLiteral("Yedek doğrulanıyor..."));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // A database of its own beside the real one, deleted again at once.
  const QString check = kres::geriYuklemeYeri(m_dbLocation, QDateTime::currentDateTime());
  try {
    const mode_t oldMask = ::umask(077);
    struct RestoreMask {
      mode_t mask;
      ~RestoreMask() { ::umask(mask); }
    } restore{oldMask};
    const QList<kres::TabloSayisi> counts =
        kres::geriYukle(m_file, check, m_user, m_password, nullptr, [this](const QString &) {
          // Moves the bar just as the backup does, but the lines are not added to m_lines, which
          // keeps the backup's output alone.
          m_progress->setValue(m_progress->value() >= 100 ? 0 : m_progress->value() + 1);
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    kres::geriYuklenenVeritabaniniSil(check, m_user, m_password);
    qint64 rows = 0;
    // One entry per table. Backup counts of 12, 30 and 0 are reported as 3 tables and 42 records.
    for (const kres::TabloSayisi &c : counts)
      rows += c.backup;
    m_status->setText(
        QStringLiteral("Yedek doğrulandı: %1 tablo, %2 kayıt.").arg(counts.size()).arg(rows));
  } catch (const fb::Error &e) {
    // The label has room for the first line of the error; the message box shows it whole.
    m_status->setText(QStringLiteral("Yedek doğrulanamadı: ") +
                      e.message().section(QLatin1Char('\n'), 0, 0));
    ui::msg::uyari(QStringLiteral("Yedek doğrulanamadı.\n") + e.message(), this);
  }
  m_progress->setValue(0);
}
