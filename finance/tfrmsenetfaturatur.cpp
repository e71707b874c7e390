/*
 * Asks how one contract note is invoiced and records that its invoice was issued. The dialog fills
 * its two inputs from the current row of the caller's dataset, and Kaydet writes them back to the
 * row that is current then, so that row must not change while the dialog is open. Closing without
 * saving writes nothing.
 */
#include "finance/tfrmsenetfaturatur.h"

#include "data/fb/abstractdataset.h"
#include "data/fb/transaction.h"
#include "finance/finansortak.h"
#include "ui/enternavigation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmSenetFaturaTur::TfrmSenetFaturaTur(fb::AbstractDataset &senetler, fb::Transaction &tr,
                                       QWidget *parent)
    : QDialog(parent), m_senetler(senetler), m_tr(tr) {
  setWindowTitle(QStringLiteral("Faturalama Şekli"));
  setAccessibleName(windowTitle());
  auto *f = new QFormLayout(this);
  m_sekil = new QComboBox(this);
  m_sekil->setAccessibleName(QStringLiteral("Faturalama Şekli"));
  m_sekil->addItem(QStringLiteral("Kapalı"), QStringLiteral("K"));
  m_sekil->addItem(QStringLiteral("Açık"), QStringLiteral("A"));
  const int i = m_sekil->findData(m_senetler.value(QStringLiteral("FATURALAMATURU")).toString());
  // findData() gives -1 for a note with no stored kind or an unknown one; max() turns that into
  // row 0, "Kapalı".
  m_sekil->setCurrentIndex(std::max(i, 0));
  m_aciklama = new QLineEdit(m_senetler.value(QStringLiteral("ACIKLAMA")).toString(), this);
  m_aciklama->setAccessibleName(QStringLiteral("Satır Açıklaması"));
  m_aciklama->setMaxLength(250);
  f->addRow(QStringLiteral("Faturalama Şekli"), m_sekil);
  f->addRow(QStringLiteral("Satır Açıklaması"), m_aciklama);
  auto *h = new QHBoxLayout;
  h->addStretch();
  auto *kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  for (QPushButton *b : {kaydet, kapat}) {
    b->setAccessibleName(b->text());
    b->setAutoDefault(false);
    h->addWidget(b);
  }
  connect(kaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  f->addRow(h);
  ui::installEnterNavigation(this);
}

bool TfrmSenetFaturaTur::Kaydet() {
  return finans::komut(this, [this] {
    m_senetler.setValue(QStringLiteral("FATURALAMATURU"), m_sekil->currentData());
    const QString aciklama = m_aciklama->text();
    // An emptied text is stored as null, not as an empty string.
    m_senetler.setValue(QStringLiteral("ACIKLAMA"),
                        aciklama.isEmpty() ? QVariant() : QVariant(aciklama));
    m_senetler.post();
    m_senetler.setValue(QStringLiteral("FATURADURUM"), 1);
    m_senetler.post();
    // Makes both posts permanent together, with whatever else is pending on the caller's
    // transaction. accept() comes after it, so a commit that throws does not accept the dialog.
    m_tr.commitRetaining();
    accept();
  });
}
