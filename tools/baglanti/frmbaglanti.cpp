/*
 * Lets the user view and change the stored database location. The constructor works out the
 * settings file from the tool folder, builds the widgets and loads the current location into the
 * edit field. Choosing a folder changes only that field; the file is written when Tamam is
 * pressed, and the window closes only if that succeeds. The first showEvent() centres the window
 * and fills in this computer's address.
 */
#include "tools/baglanti/frmbaglanti.h"

#include "data/settingsfile.h"
#include "tools/baglanti/mesaj.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kBaslik = QStringLiteral("Veri Tabanı Ayarları");
}

// The order matters: the constructor makes one label per entry and sets the first in bold as the
// heading.
QStringList TfrmBaglanti::yardimMetinleri() {
  return {
      QStringLiteral("Veri Tabanı Ayarları :"),
      QStringLiteral("Bu bölümde program veri tabanı yolu tanımlanır."),
      QStringLiteral("Programın varsayılan yolu harici tanımlar yapılır."),
      QStringLiteral("Program çoklu ortamda kullanıcak ise Ana bilgisayar"),
      QStringLiteral("veri tabanı yolu tanımlanır."),
      QStringLiteral("* Programı ağ ortamında kullanmak için (...) butona tıklayınız."),
      QStringLiteral("* Ana bilgisayardaki program yolunu şeçiniz."),
      QStringLiteral("* Değişiklikleri onaylamak için (Tamam) butonuna tıklayınız."),
      QStringLiteral("* Ana bilgisyarın İp adresini aşağıdaki  gibi giriniz."),
      QStringLiteral("192.168.0.1:/opt/yuva/data/kres.fdb"),
      QStringLiteral("Örnekteki 192.168.0.1 ana bilgisayarın İp adresidir."),
      QStringLiteral("İp adresi yerine ana bilgisayarın adını da kullanabilirsiniz."),
  };
}

// Takes the first match in the order the system lists the interfaces, so a computer on several
// networks shows just one of its addresses. With IPv6 alone the result is empty.
QString TfrmBaglanti::ipAdresi() {
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface &nic : interfaces) {
    const auto flags = nic.flags();
    // Both flags are needed: an interface can be enabled (up) without being operational (running),
    // for example with its cable unplugged.
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        (flags & QNetworkInterface::IsLoopBack))
      continue;
    const auto entries = nic.addressEntries();
    for (const QNetworkAddressEntry &e : entries)
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
        return e.ip().toString();
  }
  return {};
}

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close button
// asked for here are requested. The settings path is fixed at construction from toolDir.
TfrmBaglanti::TfrmBaglanti(const QString &toolDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_toolDir(toolDir), m_settingsPath(kres::settingsFileBesideTool(toolDir)) {
  setWindowTitle(kBaslik);
  setAccessibleName(kBaslik);
  setObjectName(QStringLiteral("frmBaglanti"));

  auto *root = new QVBoxLayout(this);

  auto *help = new QVBoxLayout;
  help->setSpacing(2);
  const QStringList lines = yardimMetinleri();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    auto *l = new QLabel(lines[i], this);
    // Keeps QLabel from guessing the format, so the text is shown literally.
    l->setTextFormat(Qt::PlainText);
    if (i == 0) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    help->addWidget(l);
  }
  root->addLayout(help);
  root->addSpacing(8);

  auto *grid = new QGridLayout;
  auto *lblYol = new QLabel(QStringLiteral("Program Veri Tabanı Yolu :"), this);
  m_edtYol = new QLineEdit(this);
  m_edtYol->setObjectName(QStringLiteral("edtYol"));
  m_edtYol->setAccessibleName(lblYol->text());
  m_edtYol->setMinimumWidth(360);
  lblYol->setBuddy(m_edtYol);
  m_btnSec = new QPushButton(QStringLiteral("Seç"), this);
  m_btnSec->setObjectName(QStringLiteral("btnSec"));
  grid->addWidget(lblYol, 0, 0);
  grid->addWidget(m_edtYol, 0, 1);
  grid->addWidget(m_btnSec, 0, 2);

  auto *lblIp = new QLabel(QStringLiteral("Bilgisayar İp Adresi : "), this);
  m_edtIp = new QLineEdit(this);
  m_edtIp->setObjectName(QStringLiteral("edtIp"));
  m_edtIp->setReadOnly(true);
  m_edtIp->setAccessibleName(lblIp->text());
  // Leaves the read-only address out of the Tab order, while a click still allows its text to be
  // selected and copied.
  m_edtIp->setFocusPolicy(Qt::ClickFocus);
  lblIp->setBuddy(m_edtIp);
  grid->addWidget(lblIp, 1, 0);
  grid->addWidget(m_edtIp, 1, 1);
  root->addLayout(grid);
  root->addSpacing(8);

  auto *buttons = new QHBoxLayout;
  m_btnKlasor = new QPushButton(QStringLiteral("Programın Çalıştığı Klasör"), this);
  m_btnKlasor->setObjectName(QStringLiteral("btnKlasor"));
  m_btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
  m_btnTamam->setObjectName(QStringLiteral("btnTamam"));
  m_btnIptal = new QPushButton(QStringLiteral("İ&ptal"), this);
  m_btnIptal->setObjectName(QStringLiteral("btnIptal"));
  buttons->addWidget(m_btnKlasor);
  buttons->addStretch(1);
  buttons->addWidget(m_btnTamam);
  buttons->addWidget(m_btnIptal);
  root->addLayout(buttons);

  // The '&' marks the shortcut letter and should not reach a screen reader: "İ&ptal" becomes
  // "İptal".
  for (QPushButton *b : {m_btnSec, m_btnKlasor, m_btnTamam, m_btnIptal})
    b->setAccessibleName(QString(b->text()).remove(u'&'));

  connect(m_btnSec, &QPushButton::clicked, this, &TfrmBaglanti::btnSecClick);
  connect(m_btnKlasor, &QPushButton::clicked, this, &TfrmBaglanti::btnKlasorClick);
  connect(m_btnTamam, &QPushButton::clicked, this, &TfrmBaglanti::btnTamamClick);
  // Cancelling goes straight to close(), so nothing is written and kaydedildi() is not emitted.
  connect(m_btnIptal, &QPushButton::clicked, this, &QWidget::close);

  m_edtYol->setText(kres::readDatabaseLocation(m_settingsPath));

  // Has to stay last: the size hint covers only what has been added to the layouts by now, and the
  // user cannot enlarge the window afterwards.
  setFixedSize(sizeHint());
}

void TfrmBaglanti::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Later shows return here, so a window the user has moved keeps its place and an edited field
  // keeps its focus state.
  if (m_shownOnce)
    return;
  m_shownOnce = true;
  if (QScreen *screen = this->screen()) {
    // The frame rectangle includes the title bar, and move() also places the frame's corner, so
    // the whole window is centred in the area left free by panels.
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  m_edtYol->setFocus();
  m_edtIp->setText(ipAdresi());
}

void TfrmBaglanti::btnSecClick() {
  QString start = m_edtYol->text();
  // The field may hold a host:path location, a database file or nothing. None of these is a local
  // folder, so the chooser then starts in the home folder.
  if (!QFileInfo(start).isDir())
    start = QDir::homePath();
  const std::optional<QString> dir = baglanti::klasorSec(this, QStringLiteral("Klasor Sec"), start);
  // No value means the choice was cancelled; the field keeps its text.
  if (!dir) {
    baglanti::mesaj(this, baglanti::Icon::None, kBaslik, QStringLiteral("Islem iptal edildi"));
    return;
  }
  // Replaces the whole text, including any host part typed before. It is not saved until Tamam is
  // pressed.
  m_edtYol->setText(QDir::toNativeSeparators(*dir));
}

// Shows the folder given to the constructor, for information; neither the field nor the file
// changes.
void TfrmBaglanti::btnKlasorClick() {
  baglanti::mesaj(this, baglanti::Icon::Information, QStringLiteral("Bilgi"),
                  QDir::toNativeSeparators(m_toolDir));
}

void TfrmBaglanti::btnTamamClick() {
  QString error;
  // The text goes in as typed. On failure the window stays open with the text intact, so the user
  // can correct it and try again.
  if (!kres::writeDatabaseLocation(m_settingsPath, m_edtYol->text(), &error)) {
    baglanti::mesaj(this, baglanti::Icon::Warning, QStringLiteral("Uyarı"), error);
    return;
  }
  // Emitted only after a successful write, and before close(), so directly connected slots run
  // while the window is still open.
  emit kaydedildi();
  close();
}
