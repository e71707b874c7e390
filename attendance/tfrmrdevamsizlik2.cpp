/*
 * Lists the absences of one student and prices them with a daily fee. The constructor builds the
 * window, reads the fee once and then calls Listele, which the button calls again after the dates
 * change. Listele rebuilds the query from the range row, reopens the dataset the grid is bound to
 * and rewrites both total labels.
 */
#include "attendance/tfrmrdevamsizlik2.h"

#include "attendance/devamsizlik.h"
#include "attendance/ortak.h"
#include "data/fb/dataset.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace devamsizlik;

TfrmRDevamsizlik2::TfrmRDevamsizlik2(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenciId(ogrenciId) {
  setWindowTitle(QStringLiteral("Devamsızlıklar"));
  setAccessibleName(windowTitle());
  m_aralik = new fb::MemoryDataset({QStringLiteral("ILK"), QStringLiteral("SON")}, this);
  // Both dates start as null, which leaves the range open at both ends, so the first list covers
  // the whole term.
  m_aralik->appendRow({QVariant(), QVariant()});
  m_aralik->setCurrentRow(0);
  m_tbl = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  auto *kutu = new QGroupBox(QStringLiteral("Sorgulanacak Tarih Aralığı"), this);
  kutu->setAccessibleName(kutu->title());
  auto *kl = new QHBoxLayout(kutu);
  auto *form = new ui::FieldForm(kutu);
  form->setColumns(2);
  form->setFields({{QStringLiteral("Başlangıç"), QStringLiteral("ILK"), ui::FieldKind::Date},
                   {QStringLiteral("Bitiş"), QStringLiteral("SON"), ui::FieldKind::Date}});
  form->setDataset(m_aralik);
  ui::installEnterNavigation(form);
  kl->addWidget(form);
  ust->addWidget(kutu, 1);
  komut(this, ust, QStringLiteral("Listele"), [this] { Listele(); });
  v->addLayout(ust);

  m_ucretEtiketi = new QLabel(this);
  v->addWidget(m_ucretEtiketi);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setColumns({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date},
                      {QStringLiteral("Devamsızlık Sebebi"),
                       QStringLiteral("DEVAMSIZLIKSEBEBI"),
                       ui::ColumnFormat::Text,
                       {.width = 260}},
                      {QStringLiteral("Devamsızlık Türü"), QStringLiteral("DEVAMSIZLIKTURU")}});
  // The grid stays bound to this one dataset; Listele closes and reopens it instead of making a
  // new one.
  m_grid->setDataset(m_tbl);
  m_grid->setColumnsFillWidth(true);
  v->addWidget(m_grid, 1);
  auto *alt = new QHBoxLayout;
  m_toplam = new QLabel(this);
  m_tutar = new QLabel(this);
  for (QLabel *l : {m_toplam, m_tutar}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    alt->addWidget(l);
    alt->addSpacing(30);
  }
  alt->addStretch();
  komut(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);
  resize(620, 480);

  // Must come before the first Listele, which multiplies m_ucret by the number of rows. The fee is
  // not read again while the dialog is open.
  ui::guard(this, [this] { m_ucret = gunlukUcret(m_tr); });
  m_ucretEtiketi->setText(QStringLiteral("Günlük Devamsızlık Ücreti : ") + genelSayi(m_ucret));
  m_ucretEtiketi->setAccessibleName(m_ucretEtiketi->text());
  Listele();
}

QString TfrmRDevamsizlik2::ucretMetni() const {
  return m_ucretEtiketi->text();
}
QString TfrmRDevamsizlik2::toplamMetni() const {
  return m_toplam->text();
}
QString TfrmRDevamsizlik2::tutarMetni() const {
  return m_tutar->text();
}

bool TfrmRDevamsizlik2::Listele() {
  return ui::guard(this, [this] {
    QString sql = QStringLiteral("select ID, TARIH, DEVAMSIZLIKSEBEBI, DEVAMSIZLIKTURU from"
                                 " DEVAMSIZLIK where OGRENCIID = :oid and DONEM = :donem");
    // Closed first because both the statement and its parameters change with the range.
    m_tbl->close();
    m_tbl->setParam(QStringLiteral("oid"), m_ogrenciId);
    m_tbl->setParam(QStringLiteral("donem"), oturum().donem);
    const QDate ilk = m_aralik->value(0, QStringLiteral("ILK")).toDate();
    const QDate son = m_aralik->value(0, QStringLiteral("SON")).toDate();
    // A null value turns into an invalid QDate and adds no condition, so either end can be used
    // alone. Both ends are inclusive: from the 1st to the 31st takes in both days.
    if (ilk.isValid()) {
      sql += QStringLiteral(" and TARIH >= :ilk");
      m_tbl->setParam(QStringLiteral("ilk"), ilk);
    }
    if (son.isValid()) {
      sql += QStringLiteral(" and TARIH <= :son");
      m_tbl->setParam(QStringLiteral("son"), son);
    }
    m_tbl->setSelectSql(sql + QStringLiteral(" order by TARIH, ID"));
    m_tbl->open();
    // Counts records, not days: two absences on the same date count as two, and the type of
    // absence makes no difference.
    const int n = m_tbl->rowCount();
    m_toplam->setText(QStringLiteral("Toplam Devamsızlık : ") + QString::number(n));
    // The product is formed in cents: a fee of 25 is 2500, times 3 rows is 7500, shown as 75 TL.
    // With no rows the amount is zero.
    m_tutar->setText(QStringLiteral("Devamsızlık Tutarı : ") +
                     genelSayi(Money::fromCents(m_ucret.cents() * n)) + QStringLiteral(" TL"));
    // Screen readers use the accessible name, so it has to follow the label text on every run.
    m_toplam->setAccessibleName(m_toplam->text());
    m_tutar->setAccessibleName(m_tutar->text());
  });
}
