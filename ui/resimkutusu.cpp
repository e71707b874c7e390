/*
 * Shows the photo named in one column of a dataset's current row and lets the user replace, remove
 * or enlarge it. A new photo, picked as a file or taken with the camera, is first copied into the
 * picture store, and resmiYaz() then writes its name there to the row. yenile() reads the picture
 * back through the row and the store, and ciz() fits it to the label. Row changes, model resets
 * and changes of the column also lead to yenile(), so the picture follows the dataset.
 */
#include "ui/resimkutusu.h"

#include "data/dosyadeposu.h"
#include "data/fb/abstractdataset.h"
#include "data/fb/error.h"
#include "ui/dialogs.h"
#include "ui/kamera.h"
#include "ui/msg.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace ui {

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

QPushButton *dugme(const QString &metin, QWidget *parent, QLayout *l) {
  auto *b = new QPushButton(metin, parent);
  b->setAccessibleName(metin);
  // Reached by Tab but not by a click, so pressing the button leaves the focus in the field being
  // edited.
  b->setFocusPolicy(Qt::TabFocus);
  l->addWidget(b);
  return b;
}

} // namespace

ResimKutusu::ResimKutusu(fb::AbstractDataset &ds, QString sutun, const QString &baslik,
                         const ResimDugmeleri &dugmeler, QWidget *parent)
    : QWidget(parent), m_ds(ds), m_sutun(std::move(sutun)) {
  setAccessibleName(baslik);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  m_alan = new QLabel(this);
  m_alan->setAccessibleName(baslik);
  m_alan->setAlignment(Qt::AlignCenter);
  m_alan->setFrameShape(QFrame::StyledPanel);
  // An explicit minimum replaces the label's own, which would follow the pixmap's size and keep
  // the box from shrinking again.
  m_alan->setMinimumSize(60, 70);
  m_alan->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  v->addWidget(m_alan, 1);
  auto *h = new QHBoxLayout;
  connect(dugme(s("Resim Ekle"), this, h), &QPushButton::clicked, this, &ResimKutusu::ResimEkle);
  connect(dugme(dugmeler.silMetni, this, h), &QPushButton::clicked, this, &ResimKutusu::ResimSil);
  if (dugmeler.kamera)
    connect(dugme(s("Kamera"), this, h), &QPushButton::clicked, this, &ResimKutusu::Kamera);
  else
    connect(dugme(s("Göster"), this, h), &QPushButton::clicked, this, &ResimKutusu::Goster);
  v->addLayout(h);

  m_menu = new QMenu(this);
  connect(m_menu->addAction(s("Resim Ekle")), &QAction::triggered, this, &ResimKutusu::ResimEkle);
  connect(m_menu->addAction(s("Resim Sil")), &QAction::triggered, this, &ResimKutusu::ResimSil);
  connect(m_menu->addAction(s("Göster")), &QAction::triggered, this, &ResimKutusu::Goster);
  m_alan->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_alan, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &p) { m_menu->popup(m_alan->mapToGlobal(p)); });

  fb::AbstractDataset &ogr = m_ds;
  connect(&ogr, &fb::AbstractDataset::currentRowChanged, this, &ResimKutusu::yenile);
  connect(&ogr, &QAbstractItemModel::modelReset, this, &ResimKutusu::yenile);
  // A value of the photo's own column set (a photo chosen, another row's
  // value read back), not every keystroke in the row's other fields.
  connect(&ogr, &QAbstractItemModel::dataChanged, this,
          [this, &ogr](const QModelIndex &ust, const QModelIndex &alt) {
            // With the column at 4, a change of columns 2 to 3 is ignored and one of 3 to 5
            // reloads the photo. An unknown column (-1) reloads on every change.
            const int sutun = ogr.fieldIndex(m_sutun);
            if (sutun < 0 || (sutun >= ust.column() && sutun <= alt.column()))
              yenile();
          });
}

bool ResimKutusu::satirVar() const {
  return m_ds.currentRow() >= 0;
}

void ResimKutusu::yenile() {
  // Starts from an empty image, so a missing row, a missing file or a failed load clears the box
  // instead of leaving the previous row's photo.
  QImage resim;
  if (satirVar()) {
    const QString ad = m_ds.value(m_sutun).toString();
    const kres::DosyaDeposu depo = kres::DosyaDeposu::resimler();
    if (depo.var(ad))
      resim.load(depo.yol(ad));
  }
  m_resim = resim;
  ciz();
}

void ResimKutusu::ciz() {
  if (m_resim.isNull()) {
    m_alan->setPixmap(QPixmap());
    return;
  }
  // Scaled from the full picture each time, so repeated resizing loses no detail. An area of 64 x
  // 84 leaves 60 x 80, which a 300 x 400 photo fills exactly; the 1 x 1 bound keeps the size valid
  // in a tiny label.
  const QSize alan = m_alan->contentsRect().size() - QSize(4, 4);
  m_alan->setPixmap(QPixmap::fromImage(
      m_resim.scaled(alan.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ResimKutusu::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  ciz();
}

void ResimKutusu::resmiYaz(const QString &ad) {
  try {
    // No photo is written as null, not as an empty text. When the dataset refuses the value, the
    // yenile() below still runs and shows what the row really holds.
    m_ds.setValue(m_sutun, ad.isEmpty() ? QVariant() : QVariant(ad));
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  yenile();
}

void ResimKutusu::ResimEkle() {
  if (!satirVar())
    return;
  const QString yol = ui::dialogs::openFile(this, s("Resim Seç"), ui::dialogs::pictureFilter());
  if (yol.isEmpty())
    return;
  // Checked before the copy, so a file Qt has no reader for is turned away before it reaches the
  // picture folder.
  QImageReader okuyucu(yol);
  if (!okuyucu.canRead()) {
    ui::msg::uyari(s("Seçilen dosya bir resim değil!"), this);
    return;
  }
  QString hata;
  const QString ad = kres::DosyaDeposu::resimler().kopyala(yol, &hata);
  if (ad.isEmpty()) {
    ui::msg::uyari(hata, this);
    return;
  }
  resmiYaz(ad);
}

void ResimKutusu::ResimSil() {
  if (!satirVar())
    return;
  // Only the row forgets the photo: the file may be another row's too.
  resmiYaz(QString());
}

void ResimKutusu::Goster() {
  ResimGosterici g(m_resim, this);
  g.exec();
}

void ResimKutusu::Kamera() {
  if (!satirVar())
    return;
  if (!KameraPenceresi::kameraVar()) {
    ui::msg::bilgi(s("Bu bilgisayarda kullanılabilir bir kamera bulunamadı."), this);
    return;
  }
  KameraPenceresi k(this);
  if (k.exec() != QDialog::Accepted || k.cekilen().isNull())
    return;
  // The photo goes through the same copy as a chosen file.
  QTemporaryDir gecici;
  const QString yol = gecici.filePath(QStringLiteral("kamera.png"));
  QString hata;
  // If the temporary file cannot be written, hata stays empty and the general message below is
  // used. The copy has to happen before gecici goes out of scope, which deletes its folder.
  const QString ad =
      k.cekilen().save(yol, "PNG") ? kres::DosyaDeposu::resimler().kopyala(yol, &hata) : QString();
  if (ad.isEmpty()) {
    ui::msg::uyari(hata.isEmpty() ? s("Fotoğraf kaydedilemedi!") : hata, this);
    return;
  }
  resmiYaz(ad);
}

// ---------------------------------------------------------------- viewer

ResimGosterici::ResimGosterici(const QImage &resim, QWidget *parent)
    : QDialog(parent), m_resim(resim) {
  setWindowTitle(s("Resim"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  v->addStretch(1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  connect(dugme(s("Kapat"), this, h), &QPushButton::clicked, this, &QDialog::accept);
  v->addLayout(h);
  resize(520, 600);
}

void ResimGosterici::paintEvent(QPaintEvent *e) {
  QDialog::paintEvent(e);
  if (m_resim.isNull())
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Stretched to the window above the button row.
  const int alt = layout()->itemAt(1)->geometry().top() - 6;
  // Item 1 of the layout is the button row, after the stretch. With its top at 560, alt is 554 and
  // the picture takes 548 pixels from y = 6; its proportions are not kept.
  p.drawImage(QRect(6, 6, width() - 12, qMax(1, alt - 6)), m_resim);
}

// ---------------------------------------------------------------- camera

bool KameraPenceresi::kameraVar() {
  const KameraModulu *m = kameraModulu();
  return m && m->kameraVar();
}

KameraPenceresi::KameraPenceresi(QWidget *parent) : QDialog(parent) {
  setWindowTitle(s("Kamera"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *aciklama = new QLabel(s("Bilgisayarınızda yüklü kamera varsa kamera ile fotoğraf çekimi\n"
                                "yapabilirsiniz. Görüntü aşağıda göründüğünde \"Fotoğraf Çek\"\n"
                                "düğmesine basın; çekilen fotoğraf kartın resmi olur."),
                              this);
  v->addWidget(aciklama);
  m_alan = new QLabel(this);
  m_alan->setAccessibleName(s("Görüntü"));
  m_alan->setMinimumSize(320, 240);
  m_alan->setAlignment(Qt::AlignCenter);
  m_alan->setFrameShape(QFrame::StyledPanel);
  v->addWidget(m_alan, 1);
  // Without the module the empty label stays and m_kamera is null, so FotografCek() does nothing.
  // Otherwise the live picture takes the label's place in the layout; the label remains a child of
  // the dialog and has to be hidden.
  if (const KameraModulu *m = kameraModulu()) {
    m_kamera.reset(m->ac(this));
    v->replaceWidget(m_alan, m_kamera->goruntu());
    m_alan->hide();
    // A photo closes the dialog, while an error leaves it open for another try.
    m_kamera->cekildi = [this](const QImage &resim) {
      m_cekilen = resim;
      accept();
    };
    m_kamera->hata = [this](const QString &metin) { ui::msg::uyari(metin, this); };
  }
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  connect(dugme(s("Fotoğraf Çek"), this, h), &QPushButton::clicked, this,
          &KameraPenceresi::FotografCek);
  connect(dugme(s("Kapat"), this, h), &QPushButton::clicked, this, &QDialog::reject);
  v->addLayout(h);
}

// Defined here because unique_ptr needs the full KameraOturumu type to delete it, and the header
// only declares that class.
KameraPenceresi::~KameraPenceresi() = default;

void KameraPenceresi::FotografCek() {
  if (m_kamera)
    m_kamera->cek();
}

} // namespace ui
