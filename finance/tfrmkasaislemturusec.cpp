/*
 * Lets the user pick one income kind and stores its ID in the parameters table. Both datasets
 * share the dialog's transaction: the parameters row is bound to the form, and the income kinds
 * serve as the list of its only field. Saving commits, then refreshes the application-wide copy of
 * the parameters.
 */
#include "finance/tfrmkasaislemturusec.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKasaIslemTuruSec::TfrmKasaIslemTuruSec(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Kasa İşlem Türü"));
  setAccessibleName(windowTitle());
  m_parametre = new fb::Dataset(m_tr, this);
  m_parametre->setSelectSql(QStringLiteral("select * from PARAMETRELER order by ID"));
  m_gelir = new fb::Dataset(m_tr, this);
  m_gelir->setSelectSql(QStringLiteral("select ID, GELIRADI from GELIRTAN order by GELIRADI"));
  // Both are opened before the form is bound, so the lookup can show the stored ID by its name at
  // once.
  ui::guard(this, [this] {
    m_parametre->open();
    m_gelir->open();
  });

  auto *v = new QVBoxLayout(this);
  auto *etiket =
      new QLabel(QStringLiteral("Peşinat Ödemelerinde Kullanılacak Kasa İşlem Türü"), this);
  v->addWidget(etiket);
  m_form = new ui::FieldForm(this);
  ui::FieldOptions o;
  o.lookup = m_gelir;
  o.lookupDisplay = QStringLiteral("GELIRADI");
  m_form->setFields({{QStringLiteral("Gelir Adı"), QStringLiteral("PESINSATIS_KASAGELIRID"),
                      ui::FieldKind::Lookup, o}});
  m_form->setDataset(m_parametre);
  v->addWidget(m_form);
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
  v->addLayout(h);
  ui::installEnterNavigation(this);
}

TfrmKasaIslemTuruSec::~TfrmKasaIslemTuruSec() {
  // The form is released before its datasets, and these before m_tr, which as a member is
  // destroyed ahead of Qt's cleanup of child objects.
  delete m_form;
  delete m_parametre;
  delete m_gelir;
}

bool TfrmKasaIslemTuruSec::Kaydet() {
  return finans::komut(this, [this] {
    // The commit comes before the refresh below, because the shared dataset is not part of this
    // transaction and could not see an uncommitted change.
    m_parametre->post();
    m_tr.commitRetaining();
    // The shared copy of the parameters shows the new choice.
    if (TdModulKres *dm = TdModulKres::instance(); dm && dm->tblParametre->isOpen())
      dm->tblParametre->refresh();
    accept();
  });
}
