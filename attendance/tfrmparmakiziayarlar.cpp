/*
 * Edits the single settings row of PARMAKIZIAYARLAR through a form bound to a live dataset. The
 * constructor opens the table, or appends a row with defaults when it is empty, and the form works
 * on that row. Tamam checks the positions, posts and commits. On any other way out the destructor
 * rolls back, so m_kaydedildi decides what happens to the open transaction.
 */
#include "attendance/tfrmparmakiziayarlar.h"

#include "attendance/ortak.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The order gives a new row its defaults: CIHAZNO gets 1, OGRENCINO 2, and so on up to SAAT with
// 5.
const char *const kSutunlar[] = {"CIHAZNO", "OGRENCINO", "ISLEM", "TARIH", "SAAT"};

} // namespace

TfrmParmakIziAyarlar::TfrmParmakIziAyarlar(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Parmak izi okuyucu ayarları"));
  setAccessibleName(windowTitle());
  m_tbl = new fb::Dataset(m_tr, this);
  m_tbl->setSelectSql(QStringLiteral("select * from PARMAKIZIAYARLAR order by ID"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_PARMAKIZIAYARLAR_ID"));
  // Has to be in place before the append() below, which relies on it to fill the first row.
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    for (int i = 0; i < 5; ++i)
      d.setValue(QString::fromLatin1(kSutunlar[i]), i + 1);
    d.setValue(QStringLiteral("OGRENCINOBASINDAKISIFIRLARISIL"), 0);
  };

  auto *v = new QVBoxLayout(this);
  auto *kutu = new QGroupBox(QStringLiteral("Sütun No"), this);
  kutu->setAccessibleName(kutu->title());
  auto *kv = new QVBoxLayout(kutu);
  m_form = new ui::FieldForm(kutu);
  const ui::FieldOptions konum{.minimum = 1, .maximum = 5};
  m_form->setFields(
      {{QStringLiteral("Cihaz No"), QStringLiteral("CIHAZNO"), ui::FieldKind::Integer, konum},
       {QStringLiteral("Öğrenci No"), QStringLiteral("OGRENCINO"), ui::FieldKind::Integer, konum},
       {QStringLiteral("İşlem"), QStringLiteral("ISLEM"), ui::FieldKind::Integer, konum},
       {QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::FieldKind::Integer, konum},
       {QStringLiteral("Saat"), QStringLiteral("SAAT"), ui::FieldKind::Integer, konum},
       {QStringLiteral("Öğrenci Numarasının Başındaki Sıfırları Sil"),
        QStringLiteral("OGRENCINOBASINDAKISIFIRLARISIL"), ui::FieldKind::Flag}});
  kv->addWidget(m_form);
  v->addWidget(kutu);
  auto *h = new QHBoxLayout;
  h->addStretch();
  devamsizlik::komut(this, h, QStringLiteral("Tamam"), [this] { Tamam(); });
  devamsizlik::komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  ui::installEnterNavigation(this);

  ui::guard(this, [this] {
    m_tbl->open();
    if (m_tbl->isEmpty())
      m_tbl->append();
    else
      m_tbl->first();
  });
  m_form->setDataset(m_tbl);
}

TfrmParmakIziAyarlar::~TfrmParmakIziAyarlar() {
  // An exception leaving a destructor would end the program, so a failed rollback is swallowed.
  if (!m_kaydedildi && m_tr.isActive()) {
    try {
      m_tr.rollback();
    } catch (const fb::Error &) {
    }
  }
}

bool TfrmParmakIziAyarlar::Tamam() {
  for (const char *sutun : kSutunlar) {
    const QVariant v = m_tbl->value(QString::fromLatin1(sutun));
    // toInt() gives 0 for text that is no number, so such a value is refused just like 0 or 6.
    if (v.isNull() || v.toInt() < 1 || v.toInt() > 5) {
      ui::msg::uyari(QStringLiteral("Sütun numaraları 1 ile 5 arasında olmalıdır!"), this);
      m_form->focusField(QString::fromLatin1(sutun));
      return false;
    }
  }
  const bool ok = ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->post();
    m_tr.commit();
  });
  if (!ok)
    return false;
  // Reached only after a successful commit. When the commit fails, the dialog stays open and the
  // destructor still rolls back.
  m_kaydedildi = true;
  accept();
  return true;
}
