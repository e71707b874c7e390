/*
 * Shows monthly student counts as a pivot of terms and years against months, with an optional
 * branch filter. A listing reads the education log once and keeps the totals in a member. Filling
 * the pivot works from that member alone, so changing the branch does not touch the database. The
 * export writes the pivot as it stands, filter included.
 */
#include "reporting/tfrmraporogrencisayisi.h"

#include "finance/finansortak.h"
#include "finance/pivot.h"
#include "finance/raporortak.h"
#include "ui/gridexport.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

TfrmRaporOgrenciSayisi::TfrmRaporOgrenciSayisi(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Aylara Göre Öğrenci Sayıları"));
  setAccessibleName(windowTitle());
  m_pivot = new finans::PivotModel(this);
  // The field names given here must match the keys of the records that doldur() builds. The month
  // column names both the text ayyaziyla and the number ay, so each record carries both.
  m_pivot->kur({{QStringLiteral("Dönem"), QStringLiteral("donem")},
                {QStringLiteral("Yıl"), QStringLiteral("yil")}},
               {{QStringLiteral("Ay"), QStringLiteral("ayyaziyla"), QStringLiteral("ay")}},
               {{QStringLiteral("Öğrenci Sayısı"), QStringLiteral("sayi")}});
  auto *v = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  m_sube = new QComboBox(this);
  m_sube->setAccessibleName(QStringLiteral("Şube "));
  form->addRow(QStringLiteral("Şube "), m_sube);
  v->addLayout(form);
  connect(m_sube, &QComboBox::currentIndexChanged, this, [this] { doldur(); });
  m_tablo = new QTableView(this);
  m_tablo->setAccessibleName(windowTitle());
  m_tablo->setModel(m_pivot);
  m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tablo->horizontalHeader()->setDefaultSectionSize(70);
  v->addWidget(m_tablo, 1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  finans::raporDugmesi(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 560);
}

TfrmRaporOgrenciSayisi::~TfrmRaporOgrenciSayisi() = default;

void TfrmRaporOgrenciSayisi::Listele() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  finans::komut(this, [this] {
    // An unset m_bugun falls back to the current date; setBugun() makes the counts run up to a
    // fixed day instead.
    m_sayilar = raporlar::aylikToplamlar(raporlar::egitimLoguOku(m_tr),
                                         m_bugun.isValid() ? m_bugun : QDate::currentDate());
    // The set reduces the totals to one entry per branch, and sorting is needed because QSet has
    // no defined order.
    QSet<QString> subeler;
    for (const raporlar::AySayisi &s : m_sayilar)
      subeler.insert(s.sube);
    QStringList l(subeler.begin(), subeler.end());
    l.sort();
    // Clearing and refilling the combo would fire currentIndexChanged and run doldur() on a
    // half-built list. The blocker lasts until the lambda ends, and the single doldur() below then
    // does the work.
    const QSignalBlocker b(m_sube);
    m_sube->clear();
    // The empty first item becomes the current one, so each listing starts again with all
    // branches.
    m_sube->addItem(QString());
    m_sube->addItems(l);
  });
  doldur();
  QApplication::restoreOverrideCursor();
}

void TfrmRaporOgrenciSayisi::doldur() {
  const QString sube = m_sube->currentText();
  QList<QVariantMap> kayitlar;
  kayitlar.reserve(m_sayilar.size());
  for (const raporlar::AySayisi &s : m_sayilar) {
    // An empty choice lets every record through. Records of different branches for the same month
    // are then passed on separately, not added up here.
    if (!sube.isEmpty() && s.sube != sube)
      continue;
    kayitlar.append({{QStringLiteral("donem"), s.donem},
                     {QStringLiteral("yil"), s.yil},
                     {QStringLiteral("ay"), s.ay},
                     {QStringLiteral("ayyaziyla"), raporlar::ayAdi(s.ay)},
                     {QStringLiteral("sayi"), s.sayi},
                     {QStringLiteral("sube"), s.sube}});
  }
  m_pivot->doldur(kayitlar);
}

void TfrmRaporOgrenciSayisi::ExceleAktar() {
  ui::exportPivot(*m_pivot, this);
}
