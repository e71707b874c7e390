/*
 * Finds out whether the program has a database to open and, when it has none, runs the dialog that
 * gets it one. The state of the configured location picks the explanation, and the presence of a
 * file at the default place picks between creating a database and taking over the one found there.
 * Olustur makes or adopts that default file, while BaglantiAyarlari leaves the choice to an
 * external tool and judges what it left behind. Both hand their result on through the settings
 * file, so after an accepted dialog the location has to be read from there.
 */
#include "app/ilkbaslangic.h"

#include "data/dbcreate.h"
#include "data/fb/error.h"
#include "data/settingsfile.h"
#include "ui/msg.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kres {

// A location that isLocalLocation turns down is reported as Hazir without contacting anything,
// because QFileInfo can look only at paths this computer sees. Hazir therefore means worth trying,
// not that a connection will succeed.
VeritabaniDurumu veritabaniDurumu(const QString &location) {
  // Blanks alone count as no setting: "   " gives AyarYok and not a missing file.
  if (location.trimmed().isEmpty())
    return VeritabaniDurumu::AyarYok;
  if (isLocalLocation(location) && !QFileInfo::exists(location))
    return VeritabaniDurumu::VeritabaniYok;
  return VeritabaniDurumu::Hazir;
}

// cleanPath folds the dots out of the result, so a programDir of "/opt/kres/bin/.." gives
// "/opt/kres/data/kres.fdb". The text is shown to the user and written to the settings as it is.
QString varsayilanVeritabaniYeri(const QString &programDir) {
  return QDir::cleanPath(QDir(programDir).absoluteFilePath(QStringLiteral("data/kres.fdb")));
}

} // namespace kres

// m_target is worked out once here and stays the same for the life of the dialog; the label, the
// test for an existing file and Olustur all use this one path.
TfrmIlkBaslangic::TfrmIlkBaslangic(const QString &programDir, const QString &location,
                                   const QString &baglantiProgram, const QString &dbUser,
                                   const QString &dbPassword, QWidget *parent)
    : QDialog(parent), m_programDir(programDir),
      m_target(kres::varsayilanVeritabaniYeri(programDir)), m_baglanti(baglantiProgram),
      m_dbUser(dbUser), m_dbPassword(dbPassword) {
  setWindowTitle(QStringLiteral("Veritabanı Bulunamadı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmIlkBaslangic"));

  m_reason = new QLabel(this);
  m_reason->setWordWrap(true);
  m_reason->setAccessibleName(QStringLiteral("Neden"));
  // Any state but AyarYok gets the not-found text, so the wording fits only when the given
  // location has failed the check.
  if (kres::veritabaniDurumu(location) == kres::VeritabaniDurumu::AyarYok)
    m_reason->setText(QStringLiteral("Programın çalışacağı veritabanı henüz belirlenmemiş "
                                     "(Ayarlar/baglanti.ini yok ya da boş)."));
  else
    m_reason->setText(QStringLiteral("Bağlantı ayarındaki veritabanı bulunamadı:\n%1")
                          .arg(QDir::toNativeSeparators(location)));

  // This answer shapes the form only. Olustur looks at the disk again when the button is pressed,
  // so a file that turns up in between is adopted and not created over.
  const bool exists = QFileInfo::exists(m_target);
  auto *create = new QGroupBox(exists ? QStringLiteral("Bu bilgisayardaki veritabanını kullan")
                                      : QStringLiteral("Yeni boş veritabanı oluştur"),
                               this);
  auto *form = new QFormLayout(create);
  auto *where = new QLabel(QDir::toNativeSeparators(m_target), create);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  where->setAccessibleName(QStringLiteral("Veritabanı Yeri"));
  form->addRow(QStringLiteral("Veritabanı Yeri"), where);
  m_user = new QLineEdit(QStringLiteral("ADMIN"), create);
  m_user->setMaxLength(50);
  m_user->setAccessibleName(QStringLiteral("Kullanıcı Adı"));
  m_password = new QLineEdit(create);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setAccessibleName(QStringLiteral("Şifre"));
  m_again = new QLineEdit(create);
  m_again->setEchoMode(QLineEdit::Password);
  m_again->setAccessibleName(QStringLiteral("Şifre (Tekrar)"));
  auto *createButton = new QPushButton(exists ? QStringLiteral("Bu Veritabanını &Kullan")
                                              : QStringLiteral("Veritabanını &Oluştur"),
                                       create);
  // The accessible name drops the shortcut mark: "Veritabanını &Oluştur" is announced as
  // "Veritabanını Oluştur".
  createButton->setAccessibleName(createButton->text().remove(QLatin1Char('&')));
  createButton->setDefault(true);
  if (exists) {
    form->addRow(
        new QLabel(QStringLiteral("Bu yerde bir veritabanı var; program ona bağlanır."), create));
  } else {
    form->addRow(new QLabel(QStringLiteral("İlk kullanıcı tüm yetkilerle oluşturulur."), create));
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_user);
    form->addRow(QStringLiteral("Şifre"), m_password);
    form->addRow(QStringLiteral("Şifre (Tekrar)"), m_again);
  }
  // The three boxes are children of the group even when they get no row in the form. Left visible
  // without a layout place, they would be drawn over its top left corner.
  m_user->setVisible(!exists);
  m_password->setVisible(!exists);
  m_again->setVisible(!exists);
  form->addRow(QString(), createButton);
  connect(createButton, &QPushButton::clicked, this, [this] { Olustur(); });

  auto *other = new QLabel(QStringLiteral("Veritabanı bir sunucuda ya da başka bir yerdeyse "
                                          "bağlantı ayarlarından yerini belirtiniz."),
                           this);
  other->setWordWrap(true);
  auto *baglanti = new QPushButton(QStringLiteral("&Bağlantı Ayarları"), this);
  baglanti->setAccessibleName(QStringLiteral("Bağlantı Ayarları"));
  // An empty or wrong tool path is not executable either, which leaves the button greyed.
  baglanti->setEnabled(QFileInfo(m_baglanti).isExecutable());
  connect(baglanti, &QPushButton::clicked, this, [this] { BaglantiAyarlari(); });
  auto *later = new QPushButton(QStringLiteral("&Vazgeç"), this);
  later->setAccessibleName(QStringLiteral("Vazgeç"));
  connect(later, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(baglanti);
  buttons->addStretch();
  buttons->addWidget(later);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(m_reason);
  lay->addWidget(create);
  lay->addWidget(other);
  lay->addLayout(buttons);
  setMinimumWidth(520);
  (exists ? static_cast<QWidget *>(createButton) : m_password)->setFocus();
}

// Each failure returns false with the dialog still open, so the user can correct the input and
// press again; true comes after accept().
bool TfrmIlkBaslangic::Olustur() {
  const QString settings = kres::settingsFilePath(m_programDir);
  QString error;
  // An existing file skips the input checks and the creation. This also serves a second try: if
  // the database was made but the settings could not be written, the next press goes straight on
  // to the settings, and m_created still holds the name for the closing message.
  if (!QFileInfo::exists(m_target)) {
    // The name is trimmed, so " ADMIN " becomes "ADMIN"; the password is taken exactly as typed,
    // blanks included.
    const QString user = m_user->text().trimmed();
    if (user.isEmpty()) {
      ui::msg::uyari(QStringLiteral("Kullanıcı adını boş bırakamazsınız!"), this);
      m_user->setFocus();
      return false;
    }
    if (m_password->text().isEmpty()) {
      ui::msg::uyari(QStringLiteral("Şifreyi boş bırakamazsınız!"), this);
      m_password->setFocus();
      return false;
    }
    if (m_password->text() != m_again->text()) {
      ui::msg::uyari(QStringLiteral("Girilen şifreler aynı değil."), this);
      // Only the repeat is emptied; the first password stays for comparison with the next attempt.
      m_again->clear();
      m_again->setFocus();
      return false;
    }
    // mkpath makes missing parent folders too and also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(m_target).absolutePath())) {
      ui::msg::hata(QStringLiteral("Klasör oluşturulamadı: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(m_target).absolutePath())),
                    this);
      return false;
    }
    kres::CreateOptions o;
    o.location = m_target;
    // Two accounts are involved: user and password are those of the database connection, adminUser
    // and adminPassword those of the program's first user.
    o.user = m_dbUser;
    o.password = m_dbPassword;
    o.adminUser = user;
    o.adminPassword = m_password->text();
    // Override cursors form a stack, so each way out of the creation has to restore exactly once.
    // The handlers do it before their message box, which would otherwise appear under the wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      kres::createDatabase(o);
    } catch (const fb::Error &e) {
      QApplication::restoreOverrideCursor();
      ui::msg::hata(e, this);
      return false;
    } catch (const std::exception &e) {
      QApplication::restoreOverrideCursor();
      ui::msg::hata(QString::fromUtf8(e.what()), this);
      return false;
    }
    QApplication::restoreOverrideCursor();
    // From here on the database exists and the typed passwords are no longer needed, even if a
    // later step fails.
    m_password->clear();
    m_again->clear();
    m_created = user;
  }
  // The result is not tested here; the write that follows reports its own error.
  QDir().mkpath(QFileInfo(settings).path());
  if (!kres::writeDatabaseLocation(settings, m_target, &error)) {
    ui::msg::hata(error, this);
    return false;
  }
  // m_created is empty when an existing database was adopted, and then no first user is announced.
  if (!m_created.isEmpty())
    ui::msg::bilgi(QStringLiteral("Veritabanı oluşturuldu. \"%1\" kullanıcısıyla giriş yapınız; "
                                  "ilk girişte kurum, şube ve dönem tanımları istenecektir.")
                       .arg(m_created),
                   this);
  accept();
  return true;
}

bool TfrmIlkBaslangic::BaglantiAyarlari() {
  QProcess tool;
  QEventLoop wait;
  // Connected before the start, so that the end of a short run is not missed.
  connect(&tool, &QProcess::finished, &wait, &QEventLoop::quit);
  tool.start(m_baglanti, {});
  if (!tool.waitForStarted()) {
    ui::msg::hata(QStringLiteral("Bağlantı ayarları programı başlatılamadı: %1")
                      .arg(QDir::toNativeSeparators(m_baglanti)),
                  this);
    return false;
  }
  // A tool that has already ended has sent its signal, and a loop entered afterwards would wait
  // for good. While the loop runs the window still repaints, but clicks and keys are held back, so
  // neither button can be pressed a second time.
  if (tool.state() == QProcess::Running)
    wait.exec(QEventLoop::ExcludeUserInputEvents);
  // The exit code plays no part: what counts is the location now in the settings file. Closing the
  // tool without a change still accepts the dialog if that location passes the check.
  const QString location = kres::readDatabaseLocation(kres::settingsFilePath(m_programDir));
  if (kres::veritabaniDurumu(location) != kres::VeritabaniDurumu::Hazir) {
    m_reason->setText(location.isEmpty()
                          ? QStringLiteral("Bağlantı ayarlarında veritabanı yeri verilmedi.")
                          : QStringLiteral("Bağlantı ayarındaki veritabanı bulunamadı:\n%1")
                                .arg(QDir::toNativeSeparators(location)));
    return false;
  }
  accept();
  return true;
}
