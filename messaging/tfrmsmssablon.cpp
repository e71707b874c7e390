/*
 * Edits the stored message templates in a modal dialog where a read-only list and a field form
 * share one dataset owned by the data module. Yeni starts a row, Kaydet posts it and commits, and
 * Sil cancels or removes it. These commands and the clean-up on closing do their dataset work
 * inside ui::guard, and the three commands return its result. Since the dataset outlives the
 * dialog, done() cancels a pending edit before the window goes.
 */
#include "messaging/tfrmsmssablon.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "messaging/smsistegi.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/icons.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmSmsSablon::TfrmSmsSablon(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("SMS Şablonları"));
  setAccessibleName(windowTitle());
  setModal(true);
  TdModulKres *dm = TdModulKres::instance();
  m_tbl = dm->tblSmsSablon;
  // The dataset is shared and may already be open, so it is opened only when needed and is not
  // closed again by this dialog.
  ui::guard(this, [this] {
    if (!m_tbl->isOpen())
      m_tbl->open();
  });

  m_liste = new ui::Grid(this);
  m_liste->setCaption(QStringLiteral("Şablonlar"));
  m_liste->setColumns({{QStringLiteral("Şablon Adı"), QStringLiteral("KONU")}});
  m_liste->setReadOnly(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setColumnsFillWidth(true);
  m_liste->setDataset(m_tbl);

  m_form = new ui::FieldForm(this);
  ui::FieldOptions konu;
  konu.maxLength = 100;
  ui::FieldOptions sablon;
  sablon.wide = true;
  m_form->setFields({
      {QStringLiteral("Şablon Adı"), QStringLiteral("KONU"), ui::FieldKind::Text, konu},
      {QStringLiteral("Şablon"), QStringLiteral("SABLON"), ui::FieldKind::Memo, sablon},
  });
  m_form->setDataset(m_tbl);
  ui::installEnterNavigation(m_form);
  auto *ipucu = new QLabel(sms::yerTutucuIpucu(), this);
  ipucu->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ipucu->setWordWrap(true);

  auto *sag = new QVBoxLayout;
  sag->addWidget(m_form);
  sag->addWidget(ipucu);
  sag->addStretch(1);
  auto *ust = new QHBoxLayout;
  ust->addWidget(m_liste, 2);
  ust->addLayout(sag, 3);

  auto *komutlar = new QHBoxLayout;
  auto dugmeYap = [this](const QString &caption, QStyle::StandardPixmap simge, auto komut) {
    auto *b = new QPushButton(ui::icons::standard(simge), caption, this);
    b->setAccessibleName(caption);
    // QDialog would otherwise let Enter press an auto-default button, which would clash with the
    // Enter navigation installed on the form.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, komut);
    m_dugmeler << b;
    return b;
  };
  komutlar->addWidget(dugmeYap(QStringLiteral("Yeni"), QStyle::SP_FileIcon, [this] { Yeni(); }));
  komutlar->addWidget(
      dugmeYap(QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton, [this] { Kaydet(); }));
  komutlar->addWidget(dugmeYap(QStringLiteral("Sil"), QStyle::SP_TrashIcon, [this] { Sil(); }));
  komutlar->addStretch(1);
  komutlar->addWidget(
      dugmeYap(QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, [this] { reject(); }));

  auto *duzen = new QVBoxLayout(this);
  duzen->addLayout(ust, 1);
  duzen->addLayout(komutlar);
  resize(860, 520);
}

TfrmSmsSablon::~TfrmSmsSablon() = default;

// Compares the exact button text, letter case included, and gives null when no button carries that
// caption.
QPushButton *TfrmSmsSablon::dugme(const QString &caption) const {
  for (QPushButton *b : m_dugmeler)
    if (b->text() == caption)
      return b;
  return nullptr;
}

bool TfrmSmsSablon::Yeni() {
  return ui::guard(this, [this] {
    // A pending edit is posted before the new row begins, so it is kept, but it is not committed
    // here. The next Kaydet, or a Sil that removes a row, commits it.
    if (m_tbl->isModified())
      m_tbl->post();
    m_tbl->append();
    m_form->focusField(QStringLiteral("KONU"));
  });
}

bool TfrmSmsSablon::Kaydet() {
  return ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->post();
    // The commit also runs with no edit pending, because Yeni may have posted an earlier row
    // without committing it.
    TdModulKres::instance()->tr.commitRetaining();
  });
}

bool TfrmSmsSablon::Sil() {
  return ui::guard(this, [this] {
    if (m_tbl->currentRow() < 0)
      return;
    if (!ui::msg::silmeOnayi(this))
      return;
    // A row still being inserted has not been posted, so cancelling drops it and there is nothing
    // to delete or commit.
    if (m_tbl->state() == fb::AbstractDataset::State::Insert) {
      m_tbl->cancel();
      return;
    }
    m_tbl->remove();
    TdModulKres::instance()->tr.commitRetaining();
  });
}

// QDialog brings accept(), reject() and therefore Kapat and Escape through done(), which makes
// this the one place for dropping the pending edit.
void TfrmSmsSablon::done(int result) {
  ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->cancel();
  });
  QDialog::done(result);
}
