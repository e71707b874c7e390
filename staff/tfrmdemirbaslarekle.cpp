/*
 * Edits the current row of a fixtures dataset that the caller owns. The form is bound straight to
 * that dataset, so typing changes the caller's row and no copy is kept. Kaydet posts the row and
 * commits in the dataset's transaction; closing any other way leaves the pending edit for the
 * caller to cancel. The caller must have the wanted row current, or appended, before the dialog is
 * built.
 */
#include "staff/tfrmdemirbaslarekle.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/raporortak.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

// Reads in the fixtures' own transaction the classes that are active or have no status, and that
// belong to the session's term or to none. The same name may come from several rows, so repeats
// are skipped, as are empty names; the order of the query is kept.
QStringList TfrmDemirbaslarEkle::siniflar(fb::Dataset &demirbas) {
  QStringList l;
  fb::Query q(demirbas.transaction(),
              QStringLiteral("select SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                             " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"));
  q.bind(QStringLiteral("donem"), kres::session().term);
  q.exec();
  while (q.next())
    if (const QString ad = q.value(0).toString(); !ad.isEmpty() && !l.contains(ad))
      l << ad;
  return l;
}

TfrmDemirbaslarEkle::TfrmDemirbaslarEkle(fb::Dataset &demirbas, QWidget *parent)
    : QDialog(parent), m_demirbas(demirbas) {
  setWindowTitle(s("Demirbaş Ekle"));
  setAccessibleName(windowTitle());
  QStringList sinifAdlari;
  // When the classes cannot be read the choice is empty but the dialog still opens, and a name can
  // be typed since the field takes free text.
  ui::guard(this, [&] { sinifAdlari = siniflar(m_demirbas); });
  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {s("Sınıf Adı"),
       QStringLiteral("SINIFADI"),
       FieldKind::Choice,
       {.items = sinifAdlari, .freeText = true}},
      {s("Demirbaş Adı"), QStringLiteral("DEMIRBASADI")},
      {s("Marka"), QStringLiteral("MARKA")},
      {s("Model"), QStringLiteral("MODEL")},
      {s("Seri No"), QStringLiteral("SERINO")},
      {s("Durumu"),
       QStringLiteral("DURUMU"),
       FieldKind::Choice,
       {.items = {s("Sağlam"), s("Bozuk")}, .freeText = true}},
      {s("Açıklamalar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo},
  });
  m_form->setDataset(&m_demirbas);
  v->addWidget(m_form, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(460);
  ui::installEnterNavigation(this);
  m_form->focusField(QStringLiteral("SINIFADI"));
}

TfrmDemirbaslarEkle::~TfrmDemirbaslarEkle() {
  delete m_form;
}

bool TfrmDemirbaslarEkle::Kaydet() {
  const bool tamam = ui::guard(this, [this] {
    // An untouched row has nothing to post. The dialog closes only when both steps succeed; after
    // an error it stays open with the entry.
    if (m_demirbas.isModified())
      m_demirbas.post();
    m_demirbas.transaction().commitRetaining();
  });
  if (tamam)
    accept();
  return tamam;
}
